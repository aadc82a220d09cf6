// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EstiloTarimetro.h"

#include "common/IconoSvg.h"

#include <QIcon>

// Swaps the two toolbar extension icons, horizontal and vertical, for the program's own SVG
// resources and passes every other icon on to the base style, whose look is kept.
QIcon EstiloTarimetro::standardIcon(StandardPixmap icono, const QStyleOption* opcion,
                                    const QWidget* widget) const
{
    switch (icono) {
    case SP_ToolBarHorizontalExtensionButton:
        return IconoSvg::Crear(QStringLiteral(":/meter/iconos/extension-h.svg"));
    case SP_ToolBarVerticalExtensionButton:
        return IconoSvg::Crear(QStringLiteral(":/meter/iconos/extension-v.svg"));
    default:
        return QProxyStyle::standardIcon(icono, opcion, widget);
    }
}
