// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

/** The money a bill is written in. */
enum class Moneda { Pesetas, Euros };

/** One call of the operator's list, as the bill gives it. */
struct LlamadaFactura
{
    int Linea = 0; ///< its line in the file (1-based)
    QDate Fecha;
    int Hora = 0;        ///< seconds after midnight at which the exchange saw it start
    qint64 Duracion = 0; ///< seconds
    Dinero Importe;      ///< in Unidad: ten-thousandths of a peseta or of a euro
    Moneda Unidad = Moneda::Pesetas;
    QStringList Otros; ///< the other columns, in the order of Factura::Otras

    /** Seconds since the start of the Julian calendar: what is compared with the log's start. */
    qint64 Momento() const { return Fecha.toJulianDay() * 86400 + Hora; }
    /** The amount in pesetas: a euro amount times 166.386, to the nearest ten-thousandth. */
    Dinero ImportePesetas() const
    {
        if (Unidad == Moneda::Pesetas)
            return Importe;
        const qint64 milesimas = Importe.Diezmilesimas() * 166386;
        const qint64 redondeo = milesimas < 0 ? -500 : 500;
        return Dinero::DesdeDiezmilesimas((milesimas + redondeo) / 1000);
    }
};

/** A line of the bill that could not be read, and why. */
struct LineaIlegible
{
    int Linea = 0;
    QString Motivo; ///< in Spanish, for the user; any text of the file in it is made printable

    bool operator==(const LineaIlegible& o) const { return Linea == o.Linea && Motivo == o.Motivo; }
};

/** A bill's list of calls. */
struct Factura
{
    Moneda Unidad = Moneda::Pesetas; ///< the header's, else that of the first amount that names one
    QStringList Otras;               ///< names of the columns that are kept and shown, not needed
    QVector<LlamadaFactura> Llamadas;
    QVector<LineaIlegible> Ilegibles;
};
