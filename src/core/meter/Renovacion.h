// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

#include <optional>

/** The billing period at start-up: its rollover and how much of it has gone by. */
namespace Renovacion {

struct Periodo
{
    QDate Inicio;
    QDate Final;
};

/**
 * The period that begins when hoy is later than final: it starts the day after
 * final and ends final − inicio days after final, but never before its own start.
 * Empty when the period has not ended (or a date is invalid).
 */
std::optional<Periodo> PeriodoSiguiente(QDate inicio, QDate final, QDate hoy);

/**
 * Percentage of the period gone by on hoy, counting both ends: (hoy − inicio + 1) ÷
 * (final − inicio + 1) × 100, not bounded. Empty when a date is invalid or the
 * period has no length.
 */
std::optional<double> Progreso(QDate inicio, QDate final, QDate hoy);

} // namespace Renovacion
