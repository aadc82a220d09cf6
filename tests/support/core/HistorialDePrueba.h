// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QDate>
#include <QString>
#include <QStringList>

/**
 * A history of monthly periods (20th to 19th) kept as the rollover keeps them,
 * from `desde` for `meses` periods, each with random calls of its days (some of
 * them costing the same, to the ten-thousandth), and a current period after them
 * in "llamadas.rdl" with its dates in the settings; every other period has a
 * budget, unless presupuestos is false. Every third summary is
 * removed, so that its log is read again. The calls are always the same for one
 * seed.
 */
namespace HistorialDePrueba {

struct Creado
{
    bool Correcto = false;
    QStringList Rutas; ///< the logs of the ended periods, in order
    QDate InicioActual;
    QDate FinalActual;
};

Creado Crear(QDate desde, int meses, quint32 semilla, int llamadasPorPeriodo = 25,
             bool presupuestos = true);

/** Calls on the days inicio … final, some of them of the same amount. */
Llamadas DelPeriodo(QDate inicio, QDate final, quint32 semilla, int cuantas);

} // namespace HistorialDePrueba
