// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/Historial.h"

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

/**
 * The summaries that a history written before them lacks, made once and off the thread of
 * the window that shows it: each log named is read (a few side by side), its summary written
 * beside it (Historial::LeerEntrada with Resumenes::LeerYActualizar) and its entry kept for
 * Tomar. Avance tells that there is something to take. Destroying it stops it after the logs
 * it is reading, and waits for them.
 */
class ResumenesPendientes : public QThread
{
    Q_OBJECT

public:
    explicit ResumenesPendientes(const QStringList& rutas, QObject* padre = nullptr);
    ~ResumenesPendientes() override;

    /** Asks it to stop after the log it is reading; returns at once. */
    void Parar();
    /** The entries read since the last call, in the order they were read. */
    QVector<Historial::Periodo> Tomar();
    /** How many logs it was given, and how many of them have been read. */
    int Total() const { return static_cast<int>(m_Rutas.size()); }
    int Hechos() const { return m_Hechos.load(); }

    /**
     * For tests: while held, every worker waits before reading each log (Parar still stops
     * it at once).
     */
    static void Retener(bool retener);

signals:
    /** Something to take; queued to the thread of whoever listens. */
    void Avance();

protected:
    void run() override;

private:
    /** Waits while the workers are held; false when asked to stop. */
    bool Seguir();

    const QStringList m_Rutas;
    std::atomic_bool m_Parar{false};
    std::atomic_int m_Hechos{0};
    QMutex m_Cerrojo; ///< guards m_Leidos
    QVector<Historial::Periodo> m_Leidos;
};
