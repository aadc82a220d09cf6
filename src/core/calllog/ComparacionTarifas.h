// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QLocale>
#include <QString>

#include <array>

/**
 * What the calls of a log would have cost under each of the three tariffs,
 * recomputed call by call by the engine of the bills (Tarifas::CalcularLlamada)
 * from each call's start and length, beside what was stored. Each call keeps the
 * IVA its stored amount tells (as the row's tooltip reads it) under every tariff.
 */
namespace ComparacionTarifas {

struct Comparacion
{
    qint64 Llamadas = 0;
    Dinero Guardado; ///< the stored amounts, summed as "Cálculo total" sums them
    /** In the order of the tariff table: "Metropolitana", "Provincial", "Interprovincial". */
    std::array<Dinero, 3> PorTarifa{};
    /** Calls whose start cannot be told: in Guardado, in no tariff. */
    qint64 SinComienzo = 0;
};

/**
 * One call under tarifa: from its Hora for its Duración (negotiation already in
 * both), with IVA when conIVA, to two decimals as the meter stores it.
 */
Dinero CosteCon(const Llamada& llamada, const QString& tarifa, bool conIVA, quint8 cuantoIVA,
                bool festivos);

/**
 * Whether the stored amount includes IVA: it does when it equals the recomputation
 * under its own tariff with cuantoIVA added and not the one without; otherwise the
 * setting conIVA decides.
 */
bool LlevaIVA(const Llamada& llamada, quint8 conIVA, quint8 cuantoIVA, bool festivos);

Comparacion Comparar(const Llamadas& lista, quint8 conIVA, quint8 cuantoIVA, bool festivos);

/** Lines of "label:<tab>value": the calls, the stored amount and each tariff's, with euros. */
QString Texto(const Comparacion& comparacion, const QLocale& local = QLocale());

} // namespace ComparacionTarifas
