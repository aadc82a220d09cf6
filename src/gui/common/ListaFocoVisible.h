// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

/**
 * A drop-down list that shows when it holds the focus, as such a list does on Windows:
 * its current item in the selection's colours (some styles only tint its frame). Left
 * and Right choose the item before and after, as Up and Down do, so that no arrow key
 * falls on it without an effect.
 */
class ListaFocoVisible : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};
