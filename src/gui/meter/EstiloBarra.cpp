// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/EstiloBarra.h"

#include <QStyleOptionToolButton>

namespace {

/** Pixels between a caption and each side of its button. */
constexpr int Holgura = 2;

} // namespace

// Narrows a text-under-icon tool button to its icon or caption, whichever is wider, plus the
// margins; the base style's height is kept.
QSize EstiloBarra::sizeFromContents(ContentsType tipo, const QStyleOption* opcion,
                                    const QSize& contenido, const QWidget* widget) const
{
    const QSize propio = QProxyStyle::sizeFromContents(tipo, opcion, contenido, widget);
    const auto* boton = qstyleoption_cast<const QStyleOptionToolButton*>(opcion);
    if (tipo != CT_ToolButton || !boton || boton->toolButtonStyle != Qt::ToolButtonTextUnderIcon)
        return propio;
    // The flag keeps the "&" of a mnemonic out of the measured width.
    const int leyenda = boton->fontMetrics.size(Qt::TextShowMnemonic, boton->text).width();
    const int ancho = qMax(boton->iconSize.width(), leyenda) + 2 * Holgura;
    // Only ever narrows: icon 32 and caption 50 give 54, so 60 becomes 54 but 48 stays.
    return QSize(qMin(propio.width(), ancho), propio.height());
}
