// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// Declares a dialog that adds only a constructor to QDialog.
class Form8 : public QDialog
{
    Q_OBJECT

public:
    explicit Form8(QWidget* padre = nullptr);

};
