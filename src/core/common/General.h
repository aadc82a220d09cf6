// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"
#include "common/ValorFecha.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace General {

/** Seconds as hours ":" minutes ":" seconds, each at least two digits (360000 → "100:00:00"). */
QString FormatoHora(qint32 segundos);

/** hour × 3600 + minute × 60 + second of the time of day (0 … 86399). */
qint32 SegundosDelDia(QTime hora);
qint32 SegundosDelDia(ValorFecha valor);

/** How many dates from desde to hasta, both included, fall on the day number dia (1 … 7). */
qint64 ContarDias(QDate desde, QDate hasta, int dia);

/**
 * Projects the amount spent on one day of the week over the whole billing period:
 * the occurrences of that day in the period, times the amount per occurrence so far
 * (from the start to hoy). Empty when that day has not yet occurred in the period.
 */
std::optional<Dinero> ProyectarDia(QDate inicio, QDate fin, QDate hoy, int dia, Dinero suma);

/** numerador / divisor as a whole number, one rounding, half away from zero (divisor ≠ 0). */
qint64 DivisionRedondeada(qint64 numerador, qint64 divisor);
/** The same with halves to the even neighbour. */
qint64 DivisionRedondeadaPar(qint64 numerador, qint64 divisor);

/** "Tarimetro " + major version + "." + revision. */
QString TituloVersion();

} // namespace General
