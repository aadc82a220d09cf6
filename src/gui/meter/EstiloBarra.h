// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

/**
 * The desktop's style for the buttons of the main window's toolbar: a button with its
 * caption under the icon is as wide as the caption and a little room, where the style
 * would add a space on each side and its own margins too. So the five captions fit the
 * narrow main window.
 */
class EstiloBarra : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcion, const QSize& contenido,
                           const QWidget* widget = nullptr) const override;
};
