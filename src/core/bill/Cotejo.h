// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Factura.h"
#include "calllog/Llamada.h"

#include <QDate>
#include <QVector>

#include <optional>

/** One line of the check: a billed call with its logged one, or a call on one side only. */
struct ParCotejo
{
    enum class Estado { Coincide, Difiere, SoloFactura, SoloRegistro };
    Estado Tipo = Estado::Coincide;
    std::optional<LlamadaFactura> Facturada;
    std::optional<Llamada> Registrada;

    /** The start the line is shown at: the bill's, else the log's. */
    QDate Fecha() const;
    int Hora() const;
    /** The log's start minus the bill's, in seconds, for a pair. */
    qint64 Desfase() const;
};

struct TotalesCotejo
{
    Dinero Factura;  ///< every billed call, in pesetas
    Dinero Registro; ///< every stored call of the bill's days, in pesetas
    Dinero Diferencia() const { return Factura - Registro; }
    int Coinciden = 0;
    int Difieren = 0;
    int SoloFactura = 0;
    int SoloRegistro = 0;
};

struct ResultadoCotejo
{
    QDate Primero; ///< the first billed day
    QDate Ultimo;  ///< the last billed day
    Moneda Unidad = Moneda::Pesetas;
    QVector<ParCotejo> Lineas; ///< by their start
    QVector<LineaIlegible> Ilegibles;
    TotalesCotejo Totales;

    /** Every billed call coincides, no stored call is missing from the bill, no line was lost. */
    bool TodoCoincide() const;
};

/**
 * Pairs the bill's calls with the stored ones. The bill covers its days from the first
 * to the last billed one, whole; every stored call of those days counts. A billed call
 * pairs with the stored call whose start is nearest, within MaximoDesfase seconds (the
 * exchange's clock and the computer's differ), each call used once: of all the pairs in
 * reach the nearest are taken first. A pair coincides when the durations differ by at most
 * ToleranciaDuracion seconds and the amounts by at most a peseta (0,01 € for an amount the
 * bill gives in euros).
 */
class Cotejo
{
public:
    static constexpr qint64 MaximoDesfase = 90;
    static constexpr qint64 ToleranciaDuracion = 2;

    static ResultadoCotejo Cotejar(const Factura& factura, const Llamadas& guardadas);

    /** The stored call's start in the bill's terms: its day and its time of charging. */
    static qint64 Momento(const Llamada& llamada);
    static qint64 SegundosDuracion(const Llamada& llamada);
    static bool Coinciden(const LlamadaFactura& facturada, const Llamada& registrada);
};
