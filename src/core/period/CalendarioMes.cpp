// SPDX-License-Identifier: GPL-3.0-or-later
#include "period/CalendarioMes.h"

#include <QDate>

#include <algorithm>

namespace CalendarioMes {

bool EsBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

int DiasDelMes(int anio, int mes)
{
    switch (mes) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return EsBisiesto(anio) ? 29 : 28;
    default:
        return 31;
    }
}

int PrimerDia(int anio, int mes)
{
    // An impossible month makes the QDate invalid, and dayOfWeek then gives 0, outside 1 to 7.
    return QDate(anio, mes, 1).dayOfWeek();
}

int DiaDeCelda(int primerDia, int diasMes, int celda)
{
    // The inverse of CeldaDelDia. For a month starting on Wednesday (3), cell 3 gives day 1, while
    // cell 2 gives 0 and counts as outside.
    const int dia = celda - primerDia + 1;
    return dia >= 1 && dia <= diasMes ? dia : 0;
}

int LimitarDia(int dia, int diasMes)
{
    // diasMes must be at least 1, as std::clamp requires ordered bounds.
    return std::clamp(dia, 1, diasMes);
}

std::optional<int> LeerAnio(const QString& texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.size() != 4)
        return std::nullopt;
    for (const QChar c : limpio) {
        // Only ASCII digits pass, so "+199" is refused although toInt would accept it.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int anio = limpio.toInt();
    // "0999" has four digits but would be written back as 999.
    if (anio < 1000)
        return std::nullopt;
    return anio;
}

QString TextoFecha(int dia, int mes, int anio)
{
    return QStringLiteral("%1/%2/%3").arg(dia).arg(mes).arg(anio);
}

} // namespace CalendarioMes
