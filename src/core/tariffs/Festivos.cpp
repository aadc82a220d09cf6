// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Festivos.h"

namespace Festivos {

// Decides which day of the week a date is charged as, with holidays counted as Sundays on request.
// DiaDeTarifa asks EsFestivo, which compares the date with a fixed list and with Good Friday,
// itself derived from Easter Sunday.
QDate DomingoDePascua(int anio)
{
    if (anio < 1583)
        return QDate();
    // The Gregorian computus in whole numbers (Meeus, Jones and Butcher).
    const int a = anio % 19;
    const int b = anio / 100;
    const int c = anio % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2000, h is 29, l is 3 and m is 0; the sum 146 gives month 4 and day 23, so 23 April.
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(anio, mes, dia);
}

QDate ViernesSanto(int anio)
{
    const QDate pascua = DomingoDePascua(anio);
    return pascua.isValid() ? pascua.addDays(-2) : QDate();
}

bool EsFestivo(QDate fecha)
{
    if (!fecha.isValid())
        return false;
    struct DiaMes
    {
        int Dia;
        int Mes;
    };
    static constexpr DiaMes Fijos[] = {{1, 1},  {6, 1},  {1, 5},  {15, 8}, {12, 10},
                                       {1, 11}, {6, 12}, {8, 12}, {25, 12}};
    for (const DiaMes& fijo : Fijos) {
        if (fecha.day() == fijo.Dia && fecha.month() == fijo.Mes)
            return true;
    }
    // Before 1583 Good Friday is an invalid date, which never equals the valid fecha, so only the
    // fixed days count.
    return fecha == ViernesSanto(fecha.year());
}

int DiaDeTarifa(QDate fecha, bool festivos)
{
    if (!fecha.isValid())
        return 0;
    if (festivos && EsFestivo(fecha))
        return 7;
    return fecha.dayOfWeek();
}

} // namespace Festivos
