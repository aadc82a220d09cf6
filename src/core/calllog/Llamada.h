// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"
#include "common/ValorFecha.h"

#include <QString>
#include <QVector>

/** One stored call, in the order of its fields in a log line and in the grid. */
struct Llamada
{
    ValorFecha Fecha;    ///< the day the call started (may carry a time after an edit)
    ValorFecha Hora;     ///< time of day at which charging started
    ValorFecha Duracion; ///< length, negotiation seconds included, below 24 hours
    qint16 Segundos = 0; ///< billed seconds
    Dinero Importe;      ///< pesetas
    QString Tarifa;

    bool operator==(const Llamada& o) const
    {
        return Fecha == o.Fecha && Hora == o.Hora && Duracion == o.Duracion &&
               Segundos == o.Segundos && Importe == o.Importe && Tarifa == o.Tarifa;
    }
    bool operator!=(const Llamada& o) const { return !(*this == o); }
};

using Llamadas = QVector<Llamada>;

/** The most calls a list holds. */
inline constexpr int MaximoLlamadas = 32766;
