// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"
#include "tariffs/Tarifas.h"

#include <QDate>
#include <QString>

/** The record the meter appends to the log when a call stops. */
namespace RegistroLlamada {

/**
 * The call begun on diaLlamada, charged from the second of the day inicioLlamada
 * (the press of the button minus the negotiation seconds; negative when charging
 * began the day before), with the figures of its last tick.
 */
Llamada Construir(QDate diaLlamada, qint32 inicioLlamada, const Tarifas::EstadoLlamada& estado,
                  const QString& tarifa);

/**
 * Whether a call of segundosLlamada is stored under the setting NoAceptar: only
 * when it is longer. A setting that is no number keeps every call.
 */
bool SeGuarda(Dinero segundosLlamada, const QString& noAceptar);

/** "23/05/1999 a las 14:05:03, duración 00:05:23, 45,60 pesetas": a call in a message. */
QString Texto(const Llamada& llamada);

} // namespace RegistroLlamada
