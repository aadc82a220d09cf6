// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BotonFocoVisible.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

// Lets the base class paint the button, then, only while it has the focus, draws the focus frame
// on top.
void BotonFocoVisible::paintEvent(QPaintEvent* evento)
{
    QPushButton::paintEvent(evento);
    if (!hasFocus())
        return;
    QStylePainter pintor(this);
    QStyleOptionButton boton;
    initStyleOption(&boton);
    QStyleOptionFocusRect foco;
    // Copies just the common base, state and palette among it; the rectangle is replaced next.
    foco.QStyleOption::operator=(boton);
    foco.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &boton, this);
    foco.backgroundColor = palette().color(QPalette::Button);
    pintor.drawPrimitive(QStyle::PE_FrameFocusRect, foco);
}
