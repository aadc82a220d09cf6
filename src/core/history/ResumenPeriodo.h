// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"
#include "common/Resultado.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

/**
 * The figures of one period's log, summed as "Cálculo total" sums them, and the
 * summary kept beside the log ("2026-11-20_2026-12-19.resumen") so that the
 * history opens without reading every log. The summary belongs to the log's
 * size and modification time: once the log changes, the log is read again.
 */
namespace ResumenPeriodo {

struct Suma
{
    qint64 Llamadas = 0;
    Dinero Importe;
    qint64 Segundos = 0; ///< billed seconds
    qint64 Conexion = 0; ///< seconds of connection

    Suma& operator+=(const Suma& otra);
    bool operator==(const Suma& o) const
    {
        return Llamadas == o.Llamadas && Importe == o.Importe && Segundos == o.Segundos &&
               Conexion == o.Conexion;
    }
    bool operator!=(const Suma& o) const { return !(*this == o); }
};

struct Cifras
{
    Suma Total;
    /** By the calendar year of each call's Fecha. */
    QMap<int, Suma> PorAnio;

    bool operator==(const Cifras& o) const { return Total == o.Total && PorAnio == o.PorAnio; }
};

/** The figures of a list of calls: Estadisticas::CalcularTotales over all, and over each year. */
Cifras Calcular(const Llamadas& lista);

/** What a summary belongs to: the log's size and modification time (milliseconds). */
struct Clave
{
    qint64 Tamano = -1;
    qint64 Modificado = 0;

    bool operator==(const Clave& o) const
    {
        return Tamano == o.Tamano && Modificado == o.Modificado;
    }
    bool operator!=(const Clave& o) const { return !(*this == o); }
};

/** The key of the log as it is now; empty when it is no regular file. */
std::optional<Clave> ClaveDe(const QString& rutaRegistro);

struct Resumen
{
    Clave De;
    Cifras Figuras;
    /** The budget the period had when it ended (pesetas), when one was set. */
    std::optional<qint32> Presupuesto;
};

/** "<name>.resumen" beside "<name>.rdl". */
QString RutaResumen(const QString& rutaRegistro);

QByteArray Codificar(const Resumen& resumen);
/** Empty for anything that is not a summary written by Codificar. */
std::optional<Resumen> Decodificar(const QByteArray& bytes);

/** The summary beside the log, whatever log it belongs to; empty when there is none readable. */
std::optional<Resumen> Leer(const QString& rutaRegistro);

Resultado Escribir(const QString& rutaRegistro, const Resumen& resumen);

} // namespace ResumenPeriodo
