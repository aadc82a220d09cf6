// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QRandomGenerator>
#include <QStringList>

/**
 * A full log of 32 766 calls, always the same: 300 calls a day from 1 March 1999,
 * random hours, lengths up to two hours and amounts with two decimals. With
 * tarifasAlternas no call has the tariff of the call before it, as where local and
 * provincial calls take turns; the first `cuantas` calls of a full log otherwise.
 */
inline Llamadas LogCompleto(int cuantas = MaximoLlamadas, bool tarifasAlternas = false)
{
    const QStringList tarifas{QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                              QStringLiteral("Interprovincial")};
    QRandomGenerator azar(32766);
    Llamadas lista;
    lista.reserve(cuantas);
    const QDate inicio(1999, 3, 1);
    qsizetype anterior = -1;
    for (int i = 0; i < cuantas; ++i) {
        Llamada llamada;
        llamada.Fecha = ValorFecha::DesdeFecha(inicio.addDays(i / 300));
        llamada.Hora = ValorFecha::DesdeSegundos(azar.bounded(86400));
        const int duracion = azar.bounded(1, 7200);
        llamada.Duracion = ValorFecha::DesdeSegundos(duracion);
        llamada.Segundos = static_cast<qint16>(duracion);
        llamada.Importe = Dinero::DesdeDiezmilesimas(azar.bounded(1, 5000000) / 100 * 100);
        qsizetype tarifa = azar.bounded(tarifas.size());
        if (tarifasAlternas && tarifa == anterior)
            tarifa = (tarifa + 1 + azar.bounded(tarifas.size() - 1)) % tarifas.size();
        anterior = tarifa;
        llamada.Tarifa = tarifas.at(tarifa);
        lista.append(llamada);
    }
    return lista;
}
