// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/**
 * The arithmetic of the month calendar of the billing period window: 37 cells in
 * rows of seven, Monday first, day 1 in the cell of its day number.
 */
namespace CalendarioMes {

/** 31 days starting on a Sunday reach the last cell. */
inline constexpr int Celdas = 37;

/** Gregorian: divisible by 4 and not by 100, or divisible by 400. */
bool EsBisiesto(int anio);
/** 28 to 31. */
int DiasDelMes(int anio, int mes);
/** Day number (1 = Monday … 7 = Sunday) of day 1 of the month. */
int PrimerDia(int anio, int mes);

/** The cell (1 … 37) that shows that day of a month whose day 1 falls on primerDia. */
inline int CeldaDelDia(int primerDia, int dia)
{
    return primerDia + dia - 1;
}

/** The day shown in a cell, or 0 when the cell lies outside the month. */
int DiaDeCelda(int primerDia, int diasMes, int celda);

/** A day chosen in a longer month, kept within the month shown. */
int LimitarDia(int dia, int diasMes);

/**
 * The year held by the year box: a whole number of four digits, so that the date
 * text reads back as the same year.
 */
std::optional<int> LeerAnio(const QString& texto);

/** day "/" month "/" year, without leading zeros: 5 March 1999 is "5/3/1999". */
QString TextoFecha(int dia, int mes, int anio);

} // namespace CalendarioMes
