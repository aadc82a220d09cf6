// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

/**
 * The figures of "Cálculo total" and of "Estimado" for a terminal: the same
 * texts the call log window shows, as aligned columns, and the budget of the
 * period as the period bar's tooltip gives it.
 */
namespace ResumenLlamadas {

struct Datos
{
    QString Ruta; ///< the log, as the user reads its name
    Llamadas Lista;
    /** The stored period, as the call log window reads it. */
    std::optional<QDate> Inicio;
    std::optional<QDate> Fin;
    QDate Hoy;
    /** FestivosSINO: a call on a public holiday goes into the band of a Sunday. */
    bool Festivos = false;
    /** False for the log of a period already over: its totals only, no estimate, no budget. */
    bool PeriodoActual = true;
    /** The setting Presupuesto as read (empty when unreadable); 0 or less is off. */
    std::optional<qint32> Presupuesto;
};

QString Texto(const Datos& datos, const QLocale& local = QLocale());

/**
 * Lines of "label<tabs>value" as two columns, the values from column ancho + 4;
 * a line without a tab is a sentence of its own, indented only.
 */
QString Alinear(const QString& lineas, qsizetype ancho);

} // namespace ResumenLlamadas
