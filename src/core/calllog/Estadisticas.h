// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

/** The figures of a list of calls: its totals, today's calls and the estimates for the period. */
namespace Estadisticas {

struct Totales
{
    Dinero TotalImporte;
    double TotalSegundos = 0.0;
    /** Seconds of connection; 64 bits, so that a full log of long calls cannot overflow. */
    qint64 TotalConexion = 0;
};

Totales CalcularTotales(const Llamadas& lista);

/** Length of a call in seconds: the time of day of its Duracion, any date part ignored. */
qint32 DuracionSegundos(const Llamada& llamada);

/** FormatoHora, also for a count of seconds beyond 32 bits. */
QString TextoDuracion(qint64 segundos);

struct DatosDia
{
    qint64 Llamadas = 0;
    Totales Suma;
};

/** The calls whose Fecha is exactly hoy (a Fecha carrying a time of day never is). */
DatosDia CalcularDatosHoy(const Llamadas& lista, QDate hoy);
/** The four lines of "Cálculo día de hoy". */
QString TextoDatosHoy(const DatosDia& datos, const QLocale& local = QLocale());

/**
 * The amount the whole period will have cost on the day of the week dia (1 … 7):
 * the calls of that weekday projected with General::ProyectarDia. Empty when that
 * weekday has not yet occurred between inicio and hoy.
 */
std::optional<Dinero> ImporteEstimadoDia(const Llamadas& lista, int dia, QDate inicio, QDate fin,
                                         QDate hoy);

struct Estimado
{
    Dinero ImporteEstimado; ///< two decimals
    Dinero ImporteDiario;   ///< two decimals
    Dinero ImporteSemanal;
    Dinero ImporteMensual;
    qint64 LlamadasDiaDecimas = 0; ///< calls per day in tenths, rounded
    qint64 LlamadasEstimadas = 0;  ///< rounded
    qint64 TiempoEstimado = 0;     ///< seconds
    Dinero ImporteLlamada;         ///< two decimals
};

/**
 * The estimates for the period inicio … fin as seen on hoy. Empty wherever a step
 * would divide by zero (no calls, a weekday not yet occurred, hoy the day before
 * inicio), when a date is missing, and when the period ends before it starts.
 */
std::optional<Estimado> CalcularEstimado(const Llamadas& lista, std::optional<QDate> inicio,
                                         std::optional<QDate> fin, QDate hoy);
/** The eight lines of "Estadística de las llamadas". */
QString TextoEstimado(const Estimado& estimado, const QLocale& local = QLocale());
/**
 * Why CalcularEstimado gives no figures for the period inicio … fin, in the user's words:
 * the period stored is not a valid one, or it has no calls yet or has not run seven days.
 */
QString MotivoSinEstimado(std::optional<QDate> inicio, std::optional<QDate> fin);

} // namespace Estadisticas
