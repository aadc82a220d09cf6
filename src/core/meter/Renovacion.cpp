// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Renovacion.h"

namespace Renovacion {

std::optional<Periodo> PeriodoSiguiente(QDate inicio, QDate final, QDate hoy)
{
    if (!inicio.isValid() || !final.isValid() || !hoy.isValid() || hoy <= final)
        return std::nullopt;
    const qint64 largo = inicio.daysTo(final);
    Periodo nuevo{final.addDays(1), final.addDays(largo)};
    // A period of one day (or stored backwards) would otherwise end before it begins,
    // and every later start would roll over again, setting the log aside each time.
    if (nuevo.Final < nuevo.Inicio)
        nuevo.Final = nuevo.Inicio;
    return nuevo;
}

std::optional<double> Progreso(QDate inicio, QDate final, QDate hoy)
{
    if (!inicio.isValid() || !final.isValid() || !hoy.isValid())
        return std::nullopt;
    const qint64 dias = inicio.daysTo(final) + 1;
    if (dias <= 0)
        return std::nullopt;
    return static_cast<double>(inicio.daysTo(hoy) + 1) / static_cast<double>(dias) * 100.0;
}

} // namespace Renovacion
