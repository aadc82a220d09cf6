// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

/**
 * The desktop's style, with the toolbar's overflow arrows drawn from our own
 * pictures. The style's own arrows are bitmaps whose loading makes Qt open every
 * image-format plugin it has, which would add that to every start-up.
 */
class EstiloTarimetro : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icono, const QStyleOption* opcion = nullptr,
                       const QWidget* widget = nullptr) const override;
};
