// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "period/Presupuesto.h"

#include <QDate>
#include <QLocale>
#include <QString>

/**
 * When to tell the user about the budget: once when the spend passes it, and
 * once a day while the period runs and its estimate exceeds it, but not on the
 * day the passing was told. The caller keeps one for the life of the program and
 * asks it whenever the figures may have changed (a stored call, a new day).
 */
class AvisoPresupuesto
{
public:
    enum class Aviso { Ninguno, Superado, Estimado };

    /** The notice due now for these figures, remembered as given. */
    Aviso Comprobar(const Presupuesto::Cifras& cifras);

    /** The notice's message; empty for Aviso::Ninguno. */
    static QString Texto(Aviso aviso, const Presupuesto::Cifras& cifras,
                         const QLocale& local = QLocale());

private:
    // The period and budget the memory below belongs to: another one starts afresh.
    QDate m_Inicio;
    QDate m_Fin;
    qint64 m_Pesetas = 0;
    bool m_Superado = false; ///< the spend above the budget was told
    QDate m_UltimoAviso;     ///< the day of the last notice
};
