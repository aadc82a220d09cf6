// SPDX-License-Identifier: GPL-3.0-or-later
#include "period/PeriodoFechas.h"

#include "settings/Ajustes.h"

namespace PeriodoFechas {

Fallo Comprobar(const QString& inicio, const QString& final)
{
    // The start is checked first, so when both texts are wrong only the start is reported.
    // ConvertirFecha also reads the stored dates, so a text accepted here can be read back later.
    const auto desde = Ajustes::ConvertirFecha(inicio);
    if (!desde)
        return Fallo::InicioNoEsFecha;
    const auto hasta = Ajustes::ConvertirFecha(final);
    if (!hasta)
        return Fallo::FinalNoEsFecha;
    // Equal dates are accepted and make a period of one day.
    if (*hasta < *desde)
        return Fallo::FinalAnterior;
    return Fallo::Ninguno;
}

QString Mensaje(Fallo fallo, const QString& inicio, const QString& final)
{
    const QString eleccion =
        QStringLiteral("Elija un día en el calendario y pulse sobre el campo para ponerlo.");
    switch (fallo) {
    case Fallo::Ninguno:
        break;
    case Fallo::InicioNoEsFecha:
        return QStringLiteral("La fecha inicial no es una fecha válida.\n") + eleccion;
    case Fallo::FinalNoEsFecha:
        return QStringLiteral("La fecha final no es una fecha válida.\n") + eleccion;
    case Fallo::FinalAnterior:
        // The markers are numbered by argument, not by position: %1 is the start although %2, the
        // end, appears first in the sentence.
        return QStringLiteral("La fecha final (%2) es anterior a la fecha inicial (%1).\n"
                              "El periodo no se ha guardado.")
            .arg(inicio.trimmed(), final.trimmed());
    }
    return QString();
}

} // namespace PeriodoFechas
