// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Llamada.h"
#include "settings/Ajustes.h"

#include <QFile>
#include <QTest>

/** Calls and log files for the tests of the call log window. */
namespace AyudaLlamadas {

inline Llamada Hacer(QDate fecha, QTime hora, int duracion, qint16 segundos, Dinero importe,
                     const QString& tarifa = QStringLiteral("Provincial"))
{
    Llamada l;
    l.Fecha = ValorFecha::DesdeFecha(fecha);
    l.Hora = ValorFecha::DesdeHora(hora);
    l.Duracion = ValorFecha::DesdeSegundos(duracion);
    l.Segundos = segundos;
    l.Importe = importe;
    l.Tarifa = tarifa;
    return l;
}

/** Three calls of 23, 24 and 25 May 1999. */
inline Llamadas Tres()
{
    return {
        Hacer(QDate(1999, 5, 23), QTime(14, 5, 3), 323, 323, Dinero::DesdeDiezmilesimas(456000)),
        Hacer(QDate(1999, 5, 24), QTime(9, 30, 0), 61, 61, Dinero::DesdeEntero(20),
              QStringLiteral("Metropolitana")),
        Hacer(QDate(1999, 5, 25), QTime(22, 0, 0), 3600, 3600, Dinero::DesdeDiezmilesimas(1234500),
              QStringLiteral("Interprovincial"))};
}

inline QByteArray Bytes(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return QByteArray();
    return archivo.readAll();
}

/** The bytes of the file, or "<no existe>" when it cannot be read: a missing file is no empty one.
 */
inline QByteArray ContenidoOAusente(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<no existe>");
    return archivo.readAll();
}

inline bool EscribirBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           archivo.write(bytes) == bytes.size();
}

inline Llamadas LeerLista(const QString& ruta)
{
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    return lectura.Correcta ? lectura.Lista : Llamadas();
}

/** The billing period of the worked examples: 1 March to 30 April 1999. */
inline void PonerPeriodo(const QString& inicio = QStringLiteral("01/03/1999"),
                         const QString& final = QStringLiteral("30/04/1999"))
{
    QVERIFY(Ajustes::Escribir(Ajuste::FechaInicio, inicio).Correcta);
    QVERIFY(Ajustes::Escribir(Ajuste::FechaFinal, final).Correcta);
}

} // namespace AyudaLlamadas
