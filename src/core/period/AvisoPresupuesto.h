// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "period/Presupuesto.h"

#include <QDate>
#include <QLocale>
#include <QString>

/**
 * When to tell the user about the budget: once each time the spend passes it
 * (and, when asked for, once each time it reaches 50 % and 80 % of it), and once a
 * day while the period runs and its estimate exceeds it, but not on a day one
 * of those marks was told. A new period (one that shares no day with the period
 * told about: the rollover's) or a new budget starts afresh; dates moved within the
 * same period keep what was told. A spend that falls back under a mark (a call
 * deleted) makes passing it news again. The caller keeps one for the life of the
 * program, asks it whenever the figures may have changed (a stored call, a new day,
 * each second of a call) and keeps its Memoria across starts.
 */
class AvisoPresupuesto
{
public:
    enum class Aviso { Ninguno, Superado, Estimado, Cincuenta, Ochenta };

    /** The notice due now for these figures, remembered as given; parciales adds 50 % and 80 %. */
    Aviso Comprobar(const Presupuesto::Cifras& cifras, bool parciales = false);
    /**
     * The marks alone (50 %, 80 %, the budget), not the estimate: for the running call's
     * figures at each second, whose estimate is the log's and was looked at already.
     */
    Aviso ComprobarMarcas(const Presupuesto::Cifras& cifras, bool parciales = false);

    /** The notice's message; empty for Aviso::Ninguno. */
    static QString Texto(Aviso aviso, const Presupuesto::Cifras& cifras,
                         const QLocale& local = QLocale());

    /** The highest mark passed, as remembered: 0, 50, 80 or 100 (per cent). */
    int Nivel() const { return m_Nivel; }

    /** What has been told, as one line of text to store:
     * "2026-11-20;2026-12-19;3000;80;2026-12-01". */
    QString Memoria() const;
    /** The memory of Memoria; a text that is none starts with nothing told. */
    static AvisoPresupuesto DesdeMemoria(const QString& texto);

private:
    /** Takes the figures' period and budget; a new one forgets what was told. */
    void TomarPeriodo(const Presupuesto::Cifras& cifras);

    // The period and budget the memory below belongs to: another one starts afresh.
    QDate m_Inicio;
    QDate m_Fin;
    qint64 m_Pesetas = 0;
    int m_Nivel = 0;     ///< the highest mark passed: 0, 50, 80 or 100 (per cent)
    QDate m_UltimoAviso; ///< the day of the last notice
};
