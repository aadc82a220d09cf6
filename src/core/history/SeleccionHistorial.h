// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "history/Historial.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

/**
 * The calls of several periods taken together: a year of the history (each call
 * by the calendar year of its Fecha, whatever period holds it), or the periods a
 * user chose. The window, the terminal and the exports all take their figures of
 * a year from here, so that they agree.
 */
namespace SeleccionHistorial {

/** Whether the entry can hold calls of the year: its dates meet the year, or its figures do. */
bool Toca(const Historial::Periodo& periodo, int anio);

/** The entries of periodos that Toca the year, in their order. */
QVector<Historial::Periodo> DelAnio(const QVector<Historial::Periodo>& periodos, int anio);

/** The figures of the year over the entries: the sum of each readable one's part of it. */
ResumenPeriodo::Suma SumaDelAnio(const QVector<Historial::Periodo>& periodos, int anio);

/**
 * The budget of the year, in pesetas: each period's budget for its days in the year
 * (a period of 30 days with 6 of them in the year gives a fifth of its budget).
 * Empty unless every readable entry that Toca the year had one; a damaged one
 * leaves it empty too, its figures unknown.
 */
std::optional<double> PresupuestoDelAnio(const QVector<Historial::Periodo>& periodos, int anio);

struct Extremos
{
    qsizetype MasCaro = -1;   ///< the position in periodos of the dearest ended period
    qsizetype MasBarato = -1; ///< and of the cheapest; the earlier of two that cost the same
};

/** Among the readable ended periods (not the current one), when there are two or more. */
Extremos PeriodosExtremos(const QVector<Historial::Periodo>& periodos);

/**
 * The period as data names it: "2026-11-20_2026-12-19" ("…-2" for the second with
 * those dates), the current one by its dates as well; by its file name when it has
 * no dates.
 */
QString NombreDe(const Historial::Periodo& periodo);

struct Seleccion
{
    Llamadas Lista;
    QStringList PeriodoDe; ///< NombreDe the period of each call of Lista
    /** The entries that could not be read (named as NombreDe gives them): none of their calls is
     *  in Lista. */
    QStringList Danados;
};

/**
 * The calls of the entries, read from their logs in order; with anio only those of
 * that year (an entry whose summary tells it holds none of them is not read).
 * Foreign files are left out.
 */
Seleccion Leer(const QVector<Historial::Periodo>& periodos, std::optional<int> anio);

} // namespace SeleccionHistorial
