// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>

/**
 * The bill of one stored call, recomputed by the tariff engine from its Fecha,
 * Hora, Duración and Tarifa: what the call log window shows on hover over a row.
 * Hora and Duración already hold the negotiation seconds (charging began at Hora),
 * so the call is charged from Hora for Duración with no negotiation on top.
 */
namespace DesgloseLlamada {

struct Desglose
{
    bool Valido = false; ///< the row's tariff is one of the three
    /** Charged seconds and their pesetas by band: reduced, normal, peak. */
    std::array<qint64, 3> Segundos{};
    std::array<Dinero, 3> Importes{};
    Dinero CosteInicial;
    qint32 SegundosCubiertos = 0; ///< covered by the initial charge ("Metropolitana")
    bool ConIVA = false;          ///< whether the total includes IVA
    quint8 CuantoIVA = 0;
    Dinero Impuesto;
    Dinero Total;    ///< recomputed, to two decimals as the meter stores it
    Dinero Guardado; ///< the row's Importe
    bool Coincide = false;
};

/** The moment charging began: Fecha at Hora, local time. */
QDateTime Comienzo(const Llamada& llamada);

/**
 * The row's bill. The stored amount tells whether it includes IVA: it does when
 * it equals the total with cuantoIVA percent added and not the one without; when
 * it equals neither, the total follows the current setting conIVA. With festivos
 * on, a public holiday is charged as a Sunday.
 */
Desglose Calcular(const Llamada& llamada, quint8 conIVA, quint8 cuantoIVA, bool festivos);

/** The lines of the row's tooltip. */
QString Texto(const Desglose& desglose, const Llamada& llamada, const QLocale& local = QLocale());

} // namespace DesgloseLlamada
