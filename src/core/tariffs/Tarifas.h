// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

/**
 * The tariff module: the variables of the running call and the operations that
 * turn it into money, billed seconds and band colours. Every figure comes from
 * the one schedule table (TablaTarifas.h).
 */
namespace Tarifas {

// Module variables shared with the meter.
extern QString Tarifa;
extern quint8 IVA;
extern quint8 CuantoIVA;
extern quint8 Negociacion;
extern QDateTime MomentoInicio;
extern Dinero SegundosLlamada;
extern qint32 Facturados;

/** Band colours, &H00BBGGRR (red in the low byte). */
inline constexpr quint32 ColorReducida = 0xC0FFC0;
inline constexpr quint32 ColorNormal = 0xC0FFFF;
inline constexpr quint32 ColorPunta = 0xC0C0FF;

/**
 * Cost of the seconds Inicio … Fin − 1 of one day numbered Dia (1 = Monday …
 * 7 = Sunday), initial charge included, tax added when ConIVA is 1. Reads
 * SegundosLlamada (the 160 seconds of "Metropolitana") and CuantoIVA.
 */
Dinero CosteLlamada(qint32 Inicio, qint32 Fin, quint8 Dia, const QString& Tarifa, quint8 ConIVA);

/** Billed seconds of the running call; also sets Facturados. Reads Tarifa and SegundosLlamada. */
qint32 SegundosFacturados();

/** Colour of the band in force during an hour (0 when the tariff, day or hour is none). */
quint32 ColorFranja(quint8 Hora, quint8 Dia, const QString& Tarifa);

/** The figures of a running call at one moment. */
struct EstadoLlamada
{
    Dinero SegundosLlamada; ///< real elapsed seconds plus the negotiation seconds
    Dinero Coste;           ///< pesetas so far, tax included when asked
    qint32 Mostrados = 0;   ///< billed-seconds figure to show (counts down for "Metropolitana")
    qint32 Facturados = 0;  ///< billed seconds to store
    /** Charged seconds in each band: reduced, normal, peak (beyond the covered ones). */
    std::array<qint64, 3> SegundosFranja{};
};

/**
 * The meter's computation at every tick: counts the real seconds elapsed from
 * inicio to ahora (not the difference of two wall-clock readings) plus the
 * negotiation seconds, and charges each second in the band and under the day
 * schedule of its own local wall-clock time, so that a call across midnight or
 * across a change of summer time is charged right. The charged seconds are the
 * whole seconds from the one inicio falls in, less the negotiation seconds (plus
 * the 160 covered ones of "Metropolitana"), up to the one before ahora's. For a
 * call within one day and one UTC offset the figures are exactly those of
 * CosteLlamada and SegundosFacturados. Nothing is read from or written to the
 * module variables, and nothing is kept between two calls: each computes the call
 * from its start. A caller that ticks keeps a CalculoLlamada (CalculoLlamada.h),
 * whose ticks give the same figures at a few operations each, whatever the length
 * of the call. An invalid moment gives an empty state. With festivos on, the
 * seconds of a national public holiday are charged as a Sunday's.
 */
EstadoLlamada CalcularLlamada(const QDateTime& inicio, const QDateTime& ahora, quint8 negociacion,
                              const QString& tarifa, quint8 conIVA, quint8 cuantoIVA,
                              bool festivos = false);

/** Whether the name is one of the three tariffs (exact comparison). */
bool EsTarifaValida(const QString& nombre);

} // namespace Tarifas
