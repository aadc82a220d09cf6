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
    /** The calls behind each sum. */
    std::array<int, 24> LlamadasHora{};
    std::array<int, 7> LlamadasDia{};
};

Importes CalcularImportes(const Llamadas& lista);

// What lies under the pointer, in the geometry the charts are drawn with: pixels of a
// picture of the given size, the pointer at a pixel's top-left corner.

/**
 * The bar (0 … cuantas − 1) of the hours (24) or the days (7) whose slot holds
 * the pixel column x: the bar and half the gap on each side, all the chart's
 * height; -1 in the margins and outside.
 */
int BarraEn(int x, int ancho, int cuantas);

/**
 * The call (0 … n − 1) of the regularity chart whose point lies nearest the pixel,
 * when within radio pixels of it; -1 for none, and for a chart that draws no line.
 */
int PuntoEn(const Llamadas& lista, int x, int y, int ancho, int alto, double radio);

/** The tooltips: "De 10:00 a 10:59: 3 llamadas, 245,60 pts", "Martes: …". */
QString TextoHora(const Importes& importes, int hora, const QLocale& local = QLocale());
QString TextoDia(const Importes& importes, int dia, const QLocale& local = QLocale());
/** "Llamada 12, del 14/03/1999 a las 10:05:00: 123,45 pts" (k from 0). */
QString TextoLlamada(const Llamadas& lista, int k, const QLocale& local = QLocale());

/**
 * What a screen reader gives for the whole chart: how many calls it draws and its highest
 * point or bar, in the words of its tooltips ("2 llamadas; la de mayor importe: Llamada 1, …").
 */
QString ResumenRegularidad(const Llamadas& lista, const QLocale& local = QLocale());
QString ResumenHoras(const Importes& importes, const QLocale& local = QLocale());
QString ResumenDias(const Importes& importes, const QLocale& local = QLocale());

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
