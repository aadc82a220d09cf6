// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPalette>
#include <QWidget>

/** The share of the control's pixels, as it paints itself now, in its selection's colour. */
inline double PartResaltada(QWidget* control)
{
    const QImage imagen = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb resaltado = control->palette().color(QPalette::Highlight).rgb();
    qint64 cuantos = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x)
            cuantos += imagen.pixel(x, y) == resaltado;
    }
    return imagen.isNull() ? 0.0 : double(cuantos) / (double(imagen.width()) * imagen.height());
}
