// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QLocale>
#include <QString>
#include <QVector>

#include <array>

/** What the charts, the grid colouring and the band totals compute from a list of calls. */
namespace Graficos {

struct Regularidad
{
    Dinero Maximo; ///< largest amount, 0 when none is above 0
    Dinero Minimo; ///< smallest amount, 11.4 when none is below it
    int Ancho = 5; ///< width of the data line in pixels
};

Regularidad CalcularRegularidad(const Llamadas& lista);
/** 5 up to 75 calls, 4 up to 100, 3 up to 125, 2 up to 150, then 1. */
int AnchoLinea(int n);

struct Importes
{
    std::array<Dinero, 24> PorHora{};
    std::array<Dinero, 7> PorDia{}; ///< index 0 = Monday … 6 = Sunday
    Dinero MaximoHora;
    Dinero MaximoDia;
};

Importes CalcularImportes(const Llamadas& lista);

struct TotalesFranja
{
    Dinero Punta;
    Dinero Normal;
    Dinero Reducida;
};

// With festivos on, a call made on a public holiday is classed by the Sunday schedule.
TotalesFranja CalcularFranjas(const Llamadas& lista, bool festivos = false);

/** The eight lines of "Cálculo total". */
QString TextoTotales(const Llamadas& lista, const QLocale& local = QLocale(),
                     bool festivos = false);

/** The colour (&H00BBGGRR) of each row by its own tariff, 0 when the tariff is none. */
QVector<quint32> ColoresFilas(const Llamadas& lista, bool festivos = false);

} // namespace Graficos
