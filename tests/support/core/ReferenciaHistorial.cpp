// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/ReferenciaHistorial.h"

#include "support/core/LectorDeReferencia.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <tuple>

namespace ReferenciaHistorial {

namespace {

// Reads the logs of the history and the current one into a single list, then adds it up or ranks
// it by plain search. Llamadas puts the files in order and Anadir appends the calls of the year
// wanted, each with its period. Sumar, MasCaras and DiasMasCaros work on that list alone, and its
// order settles ties between calls. A log that cannot be opened or read adds nothing and reports
// no error.
void Anadir(const QString& ruta, const QString& periodo, int anio, QVector<LlamadaEn>& salida)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    const ArchivoLlamadas::Lectura lectura = LectorDeReferencia::Leer(archivo.readAll());
    if (!lectura.Correcta)
        return;
    for (const Llamada& llamada : lectura.Lista)
        if (anio == 0 || llamada.Fecha.Fecha().year() == anio)
            salida.append(LlamadaEn{llamada, periodo});
}

} // namespace

QVector<LlamadaEn> Llamadas(const QString& carpetaHistorial, const QString& actual,
                            QDate inicioActual, QDate finalActual, int anio)
{
    // The number is optional: 2026-11-20_2026-12-19-2.rdl is the second of its dates, and a name
    // without one counts as 1. Other files are passed over.
    const QRegularExpression nombre(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})_(\\d{4}-\\d{2}-\\d{2})(?:-(\\d+))?\\.rdl$"));
    // By start, end and number, as the periods follow one another.
    std::map<std::tuple<QString, QString, int>, QString> periodos;
    // ISO dates sort rightly as text; the number is converted so that 10 comes after 2.
    for (const QString& archivo : QDir(carpetaHistorial).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = nombre.match(archivo);
        if (m.hasMatch())
            periodos[{m.captured(1), m.captured(2),
                      m.captured(3).isEmpty() ? 1 : m.captured(3).toInt()}] = archivo;
    }
    QVector<LlamadaEn> salida;
    for (const auto& [clave, archivo] : periodos) {
        QString periodo = archivo;
        // Takes off ".rdl"; a number in the name stays in the period.
        periodo.chop(4);
        Anadir(carpetaHistorial + QLatin1Char('/') + archivo, periodo, anio, salida);
    }
    Anadir(actual,
           inicioActual.toString(Qt::ISODate) + QLatin1Char('_') +
               finalActual.toString(Qt::ISODate),
           anio, salida);
    return salida;
}

Suma Sumar(const QVector<LlamadaEn>& llamadas)
{
    Suma s;
    for (const LlamadaEn& l : llamadas) {
        ++s.Llamadas;
        s.Segundos += l.Datos.Segundos;
        s.Conexion += l.Datos.Duracion.SegundosDelDia();
        s.Importe += l.Datos.Importe;
    }
    return s;
}

// Only a strictly dearer call replaces the best so far, and takeAt() keeps the rest in order, so
// the first of equals wins. With n above the size, all are returned.
QVector<LlamadaEn> MasCaras(const QVector<LlamadaEn>& llamadas, int n)
{
    // Picked one at a time: the dearest of what is left, the first of equals.
    QVector<LlamadaEn> quedan = llamadas;
    QVector<LlamadaEn> salida;
    while (salida.size() < n && !quedan.isEmpty()) {
        qsizetype mejor = 0;
        for (qsizetype i = 1; i < quedan.size(); ++i)
            if (quedan.at(i).Datos.Importe > quedan.at(mejor).Datos.Importe)
                mejor = i;
        salida.append(quedan.takeAt(mejor));
    }
    return salida;
}

QVector<Dia> DiasMasCaros(const QVector<LlamadaEn>& llamadas, int n)
{
    // The map adds up each day's calls and hands the days over by date, so the strict comparison
    // below prefers the earlier of two equal days, whatever the order of the calls.
    std::map<QDate, Dia> dias;
    for (const LlamadaEn& l : llamadas) {
        Dia& d = dias[l.Datos.Fecha.Fecha()];
        d.Fecha = l.Datos.Fecha.Fecha();
        ++d.Llamadas;
        d.Conexion += l.Datos.Duracion.SegundosDelDia();
        d.Importe += l.Datos.Importe;
    }
    QVector<Dia> quedan;
    for (const auto& [fecha, dia] : dias)
        quedan.append(dia);
    QVector<Dia> salida;
    while (salida.size() < n && !quedan.isEmpty()) {
        qsizetype mejor = 0;
        for (qsizetype i = 1; i < quedan.size(); ++i)
            if (quedan.at(i).Importe > quedan.at(mejor).Importe)
                mejor = i;
        salida.append(quedan.takeAt(mejor));
    }
    return salida;
}

} // namespace ReferenciaHistorial
