// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QDate>
#include <QTime>

// A week of May 1999: Monday the 17th … Sunday the 23rd.
inline QDate DiaDeLaSemana(int dia)
{
    return QDate(1999, 5, 16 + dia);
}

inline Llamada UnaLlamada(QDate fecha, QTime hora, double importe,
                          const QString& tarifa = QStringLiteral("Provincial"), int duracion = 60,
                          int segundos = 60)
{
    Llamada llamada;
    llamada.Fecha = ValorFecha::DesdeFecha(fecha);
    llamada.Hora = ValorFecha::DesdeHora(hora);
    llamada.Duracion = ValorFecha::DesdeSegundos(duracion);
    llamada.Segundos = static_cast<qint16>(segundos);
    llamada.Importe = Dinero::DesdeDouble(importe);
    llamada.Tarifa = tarifa;
    return llamada;
}

/** Calls of the given amounts, one a minute from Tuesday 10:00. */
inline Llamadas ConImportes(std::initializer_list<double> importes)
{
    Llamadas lista;
    int minuto = 0;
    for (const double importe : importes)
        lista.append(UnaLlamada(DiaDeLaSemana(2), QTime(10, 0).addSecs(60 * minuto++), importe));
    return lista;
}
