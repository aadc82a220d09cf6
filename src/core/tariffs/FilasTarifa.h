// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"
#include "tariffs/TablaTarifas.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

/**
 * The four rows of the tariff window for a tariff and a kind of day, written out
 * from the schedule table. A cell or colour left empty here keeps what the
 * window showed before.
 */
namespace FilasTarifa {

/** Background of a row without a band. */
inline constexpr quint32 ColorSinFranja = 0xFFFFFF;

struct Fila
{
    std::optional<QString> Inicio;
    std::optional<QString> Final;
    std::optional<QString> CosteIni;
    std::optional<QString> CosteMin;
    /** &H00BBGGRR */
    std::optional<quint32> Color;
};

using Filas = std::array<Fila, 4>;

/**
 * What the window writes for that tariff and kind of day. For a name that is no
 * tariff, only what is common to every tariff is written: nothing on working
 * days, the colours and the empty rows on Saturdays, and on Sundays also the
 * hours of the one band.
 */
Filas Calcular(const QString& tarifa, Tarifas::TipoDia tipo, const QLocale& local = QLocale());

/** "hh:mm" of the first second of an interval. */
QString TextoInicio(qint32 segundo);
/** "hh:mm" of the last minute of an interval; "24:00" for one that ends the day. */
QString TextoFinal(qint32 segundo);
/** Shortest decimal form with the locale's separator, then " pts". */
QString TextoImporte(Dinero importe, const QLocale& local = QLocale());

} // namespace FilasTarifa
