// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

/**
 * Spain's national public holidays and the day under whose schedule a date is
 * charged. With the switch FestivosSINO on, a holiday is charged as a Sunday.
 */
namespace Festivos {

/** Easter Sunday of a Gregorian year (1583 on); an invalid date before. */
QDate DomingoDePascua(int anio);

/** Good Friday: two days before Easter Sunday. */
QDate ViernesSanto(int anio);

/**
 * 1 and 6 January, Good Friday, 1 May, 15 August, 12 October, 1 November,
 * 6, 8 and 25 December.
 */
bool EsFestivo(QDate fecha);

/**
 * The day number (1 = Monday … 7 = Sunday) whose schedule charges the date:
 * 7 for a holiday when festivos is on, else its day of the week; 0 for an
 * invalid date.
 */
int DiaDeTarifa(QDate fecha, bool festivos);

} // namespace Festivos
