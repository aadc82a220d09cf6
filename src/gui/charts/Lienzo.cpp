// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/Lienzo.h"

#include <QPainter>

// Shows the last image handed in, painting its whole area itself because WA_OpaquePaintEvent stops
// Qt from clearing it first.
Lienzo::Lienzo(QWidget* padre)
    : QWidget(padre)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage Lienzo::ImagenNueva() const
{
    // A widget of size 0 would otherwise give a null image.
    QImage imagen(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

void Lienzo::PonerImagen(const QImage& imagen)
{
    m_Imagen = imagen;
    update();
}

void Lienzo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // The area beyond a smaller image takes its top-left pixel's colour.
    pintor.fillRect(rect(), m_Imagen.isNull() ? QColor(Qt::white) : QColor(m_Imagen.pixel(0, 0)));
    if (!m_Imagen.isNull())
        pintor.drawImage(QPoint(0, 0), m_Imagen);
}
