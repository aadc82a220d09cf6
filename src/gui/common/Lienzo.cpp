// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Lienzo.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

// Shows a stored image and answers tooltip requests from a function tied to that image. A caller
// draws on the result of ImagenNueva, hands it over with PonerImagen and only then calls
// PonerConsejos, because a new image drops the old tooltips.
Lienzo::Lienzo(QWidget* padre)
    : QWidget(padre)
{
    // Qt no longer clears the background first, so paintEvent has to cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage Lienzo::ImagenNueva() const
{
    // At least 1x1, since a painter cannot open the null image that an empty size gives.
    QImage imagen(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

void Lienzo::PonerImagen(const QImage& imagen)
{
    m_Imagen = imagen;
    m_Consejo = nullptr;
    update();
}

void Lienzo::PonerConsejos(Consejo consejo)
{
    m_Consejo = std::move(consejo);
}

QString Lienzo::ConsejoEn(const QPoint& punto) const
{
    if (!m_Consejo || m_Imagen.isNull() || !m_Imagen.rect().contains(punto))
        return QString();
    return m_Consejo(punto);
}

bool Lienzo::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        const auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QString texto = ConsejoEn(ayuda->pos());
        if (texto.isEmpty()) {
            QToolTip::hideText();
            evento->ignore();
        } else {
            // Shown while the pointer stays within a few pixels: moving on asks again.
            QToolTip::showText(ayuda->globalPos(), texto, this,
                               QRect(ayuda->pos() - QPoint(2, 2), QSize(5, 5)));
        }
        return true;
    }
    return QWidget::event(evento);
}

void Lienzo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // Where the widget has outgrown the image, the rest takes the colour of its top left pixel.
    pintor.fillRect(rect(), m_Imagen.isNull() ? QColor(Qt::white) : QColor(m_Imagen.pixel(0, 0)));
    if (!m_Imagen.isNull())
        pintor.drawImage(QPoint(0, 0), m_Imagen);
}
