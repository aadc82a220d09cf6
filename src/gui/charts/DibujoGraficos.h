// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

/** Drawing of the charts into retained images, in the user coordinates of each chart. */
namespace Graficos {

/** The background of the charts: the band in force now for that tariff (white for none), a
 *  public holiday as a Sunday with festivos on. */
QColor ColorFondoActual(const QString& tarifa, bool festivos = false);

/** The line of the amount of every call, over the size of the image. */
void DibujarRegularidad(QImage& imagen, const Llamadas& lista, const QColor& fondo);

/** The bars by hour (into horas) and by day of the week (into dias). */
void DibujarImportes(QImage& horas, QImage& dias, const Llamadas& lista, const QColor& fondo);

/** One bar per sum, as the amount charts draw theirs (Graficos::BarraEn finds them). */
void DibujarBarras(QImage& imagen, const QVector<Dinero>& sumas, const QColor& fondo);

} // namespace Graficos
