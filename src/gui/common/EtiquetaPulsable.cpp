// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EtiquetaPulsable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

// Turns clicks and key presses on a label into the signal Pulsada. A left press just arms
// m_Pulsando; the signal goes out on the release, if the pointer is still over the label. The keys
// emit it at once, on their press. PonerFondo keeps the colour twice: in the palette, which fills
// the background, and in m_Fondo, which paintEvent hands to the focus frame.
EtiquetaPulsable::EtiquetaPulsable(const QString& texto, QWidget* padre)
    : QLabel(texto, padre)
{
    setAutoFillBackground(true);
}

void EtiquetaPulsable::PonerFondo(const QColor& color)
{
    m_Fondo = color;
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, color);
    setPalette(paleta);
}

void EtiquetaPulsable::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        m_Pulsando = true;
        evento->accept();
        return;
    }
    QLabel::mousePressEvent(evento);
}

void EtiquetaPulsable::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && m_Pulsando) {
        m_Pulsando = false;
        evento->accept();
        // Letting go outside the label cancels the click: m_Pulsando is cleared already, so
        // nothing stays armed.
        if (rect().contains(evento->position().toPoint()))
            emit Pulsada();
        return;
    }
    QLabel::mouseReleaseEvent(evento);
}

void EtiquetaPulsable::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        evento->accept();
        emit Pulsada();
        return;
    default:
        QLabel::keyPressEvent(evento);
    }
}

void EtiquetaPulsable::focusInEvent(QFocusEvent* evento)
{
    QLabel::focusInEvent(evento);
    update();
}

void EtiquetaPulsable::focusOutEvent(QFocusEvent* evento)
{
    QLabel::focusOutEvent(evento);
    update();
}

void EtiquetaPulsable::paintEvent(QPaintEvent* evento)
{
    QLabel::paintEvent(evento);
    // A label draws no focus of its own.
    if (!hasFocus())
        return;
    QPainter pintor(this);
    QStyleOptionFocusRect opcion;
    opcion.initFrom(this);
    // One pixel inside on each side: contents of 100 by 20 give a frame of 98 by 18.
    opcion.rect = contentsRect().adjusted(1, 1, -1, -1);
    opcion.backgroundColor = m_Fondo;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opcion, &pintor, this);
}
