// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"
#include "tariffs/TablaTarifas.h"

#include <array>

/**
 * The steps that the cost of a stretch of one day (CosteLlamada) and the cost of
 * a running call (CalculoLlamada) share, so that both give the same figure to the
 * ten-thousandth: charged seconds counted by band, their price, the tax and the
 * billed seconds.
 */
namespace Tarifas {

/** Charged seconds found in each band, indexed by Franja. */
using Cuentas = std::array<qint64, 3>;

/**
 * Adds to the counts the seconds desde … hasta (both included) of one day of
 * that kind. On a Sunday every second counts as reduced, even outside the day;
 * on the other days a second outside 0 … 86399 falls in no band.
 */
void ContarSegundos(const DatosTarifa& tarifa, TipoDia tipo, qint64 desde, qint64 hasta,
                    Cuentas& cuentas);

/** The cost before tax of the counted seconds, initial charge included. */
Dinero Importe(const DatosTarifa& tarifa, const Cuentas& cuentas);

/** The cost with cuantoIVA percent added when conIVA is exactly 1. */
Dinero ConImpuesto(Dinero coste, quint8 conIVA, quint8 cuantoIVA);

/** Whether a call of that many seconds is still wholly paid by the initial charge. */
bool CubiertoPorCosteInicial(const DatosTarifa& tarifa, Dinero segundos);

/** Billed seconds to show (no tariff: nullptr); facturados receives those to store. */
qint32 Facturacion(const DatosTarifa* tarifa, Dinero segundos, qint32& facturados);

} // namespace Tarifas
