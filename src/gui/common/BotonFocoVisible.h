// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

/**
 * A push button that draws the style's focus frame inside itself while it holds the
 * focus: some styles draw a window's default button alike with the focus or without it.
 */
class BotonFocoVisible : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* evento) override;
};
