// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disk/Disco.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

/**
 * A record of fixed size kept in a file of its own and changed in place many
 * times a second if need be: the running call's checkpoint. It is created and
 * put on disk as a whole; afterwards a change is a store into a shared mapping
 * of the file, which the kernel keeps when the process dies, and it reaches the
 * disk itself (against a power cut) when a flush is asked for, on a thread of
 * the record's own so that the caller does not wait for the disk.
 */
class RegistroFijo
{
public:
    RegistroFijo() = default;
    /** Waits for a flush under way and closes; the file stays. */
    ~RegistroFijo();

    RegistroFijo(const RegistroFijo&) = delete;
    RegistroFijo& operator=(const RegistroFijo&) = delete;

    /**
     * Creates ruta with bytes (never over a file already there), puts it on disk
     * with its folder entry and maps it.
     */
    Disco::Resultado Crear(const QString& ruta, const QByteArray& bytes);
    bool Abierto() const { return m_Mapa != nullptr; }
    QString Ruta() const { return m_Ruta; }

    /**
     * Stores valor at desplazamiento (a multiple of 8, inside the record) in one
     * store: a process killed meanwhile leaves the old value or the new one,
     * never a mix of both.
     */
    void PonerEntero(qsizetype desplazamiento, qint64 valor)
    {
        __atomic_store_n(reinterpret_cast<qint64*>(m_Mapa + desplazamiento), valor,
                         __ATOMIC_RELAXED);
    }

    /** Asks for a flush to disk and returns at once; a failure is told by the next call. */
    void PedirSincronizacion();
    /** The failure of a flush asked before, once (Correcta when there was none). */
    Disco::Resultado FalloPendiente();
    /** Flushes now and waits, a flush asked before included. */
    Disco::Resultado Sincronizar();
    /** Waits for a flush under way, unmaps and closes; the file stays. */
    void Cerrar();

    int Sincronizaciones() const { return m_Sincronizaciones.load(); }

private:
    int Volcar();
    void Trabajar();

    QString m_Ruta;
    int m_Descriptor = -1;
    char* m_Mapa = nullptr;
    qsizetype m_Tamano = 0;

    std::thread m_Hilo;
    std::mutex m_Cerrojo;
    std::condition_variable m_Aviso;
    bool m_Pedida = false;
    bool m_EnCurso = false;
    bool m_Salir = false;
    int m_Error = 0; ///< of a flush on the thread, not told yet
    std::atomic<bool> m_HayError{false};
    std::atomic<int> m_Sincronizaciones{0};
};
