// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QDate>
#include <QString>
#include <QVector>

/**
 * The figures of a year and the dearest calls and days worked out the plain way,
 * straight from the log files: every file of the history folder named as a period,
 * then "llamadas.rdl", each read by the plain reader (LectorDeReferencia), each
 * call put in the year of its date. The yardstick for what the history's
 * selections, the terminal and the window show.
 */
namespace ReferenciaHistorial {

struct LlamadaEn
{
    Llamada Datos;
    QString Periodo; ///< "2026-11-20_2026-12-19"; the current period by its dates as well
};

/**
 * The calls of the year from the logs of the history folder, in the order of their
 * periods, then from the current log (its period the dates given); every call
 * when anio is 0.
 */
QVector<LlamadaEn> Llamadas(const QString& carpetaHistorial, const QString& actual,
                            QDate inicioActual, QDate finalActual, int anio);

struct Suma
{
    qint64 Llamadas = 0;
    qint64 Segundos = 0;
    qint64 Conexion = 0;
    Dinero Importe;
};

Suma Sumar(const QVector<LlamadaEn>& llamadas);

/** The n dearest: the dearer first; the earlier in the list first between equals. */
QVector<LlamadaEn> MasCaras(const QVector<LlamadaEn>& llamadas, int n);

struct Dia
{
    QDate Fecha;
    qint64 Llamadas = 0;
    qint64 Conexion = 0;
    Dinero Importe;
};

/** The n dearest days: the dearer first; the earlier day first between equals. */
QVector<Dia> DiasMasCaros(const QVector<LlamadaEn>& llamadas, int n);

} // namespace ReferenciaHistorial
