// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"
#include "tariffs/TablaTarifas.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

/**
 * The band of the schedule in force at a moment, how long it lasts and what
 * follows it, and how long the initial charge still covers a running call: what
 * the main window's figures and the tariff panel of the status bar tell on hover.
 */
namespace FranjaVigente {

struct Estado
{
    bool Valida = false; ///< the tariff is one of the three and the moment is valid
    Tarifas::Franja Banda = Tarifas::Franja::Reducida;
    Dinero PrecioMinuto;
    /** First moment of the next band; invalid when the band does not end within a week. */
    QDateTime Fin;
    Tarifas::Franja Siguiente = Tarifas::Franja::Reducida;
    Dinero PrecioSiguiente;
    /** End of the seconds covered by the initial charge; invalid when it covers nothing now. */
    QDateTime FinCosteInicial;
};

/**
 * The band of tarifa at momento, with the day charged as a Sunday when it is a
 * public holiday and festivos is on. With the start of a running call
 * (inicioLlamada, when the meter started, and its negotiation seconds), also
 * until when its initial charge covers it, by the same rule as the cost.
 */
Estado Calcular(const QString& tarifa, const QDateTime& momento, bool festivos,
                const QDateTime& inicioLlamada = QDateTime(), quint8 negociacion = 0);

/**
 * "Hora punta, 15,45 pts/min", "hasta las 17:00", "después hora normal, 13,4 pts/min",
 * one a line, with "el coste inicial cubre la llamada" and "hasta las 10:02:40" while
 * it does. Empty for an invalid state. momento is the moment the state was computed for.
 */
QString Texto(const Estado& estado, const QDateTime& momento, const QLocale& local = QLocale());

/** "hora reducida", "hora normal" or "hora punta". */
QString NombreFranja(Tarifas::Franja franja);

} // namespace FranjaVigente
