// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QRandomGenerator>
#include <QStringList>

/**
 * A full log of 32 766 calls, always the same: 300 calls a day from 1 March 1999,
 * random hours, lengths up to two hours and amounts with two decimals.
 */
inline Llamadas LogCompleto()
{
    const QStringList tarifas{QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                              QStringLiteral("Interprovincial")};
    QRandomGenerator azar(32766);
    Llamadas lista;
    lista.reserve(MaximoLlamadas);
    const QDate inicio(1999, 3, 1);
    for (int i = 0; i < MaximoLlamadas; ++i) {
        Llamada llamada;
        llamada.Fecha = ValorFecha::DesdeFecha(inicio.addDays(i / 300));
        llamada.Hora = ValorFecha::DesdeSegundos(azar.bounded(86400));
        const int duracion = azar.bounded(1, 7200);
        llamada.Duracion = ValorFecha::DesdeSegundos(duracion);
        llamada.Segundos = static_cast<qint16>(duracion);
        llamada.Importe = Dinero::DesdeDiezmilesimas(azar.bounded(1, 5000000) / 100 * 100);
        llamada.Tarifa = tarifas.at(azar.bounded(tarifas.size()));
        lista.append(llamada);
    }
    return lista;
}
