// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ListaFocoVisible.h"

#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

// Paints the focused, non-editable list with its current item highlighted, and turns Left and
// Right into Up and Down. Editable lists keep the behaviour of QComboBox in both, since there the
// arrows move the text cursor.
void ListaFocoVisible::paintEvent(QPaintEvent* evento)
{
    if (isEditable() || !hasFocus()) {
        QComboBox::paintEvent(evento);
        return;
    }
    QStylePainter pintor(this);
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcion);
    const QRect campo =
        style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, this);
    // Drawn after the frame, which would cover it, and before the label, which it would cover.
    pintor.fillRect(campo, opcion.palette.brush(QPalette::Highlight));
    const QBrush resaltado = opcion.palette.brush(QPalette::HighlightedText);
    opcion.palette.setBrush(QPalette::ButtonText, resaltado);
    opcion.palette.setBrush(QPalette::Text, resaltado);
    pintor.setPen(resaltado.color());
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcion);
}

void ListaFocoVisible::keyPressEvent(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (isEditable() || (tecla != Qt::Key_Left && tecla != Qt::Key_Right) ||
        (evento->modifiers() & ~Qt::KeypadModifier)) {
        QComboBox::keyPressEvent(evento);
        return;
    }
    // Left goes back in a left-to-right layout and forward in a right-to-left one; Right does the
    // opposite.
    const bool antes = (tecla == Qt::Key_Left) == (layoutDirection() == Qt::LeftToRight);
    // Up and Down as the list itself takes them: disabled items skipped, "activated" sent.
    QKeyEvent igual(evento->type(), antes ? Qt::Key_Up : Qt::Key_Down, evento->modifiers());
    QComboBox::keyPressEvent(&igual);
    // The caller looks only at the original event, so it takes over the copy's answer.
    evento->setAccepted(igual.isAccepted());
}
