// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// A dialog that, built without a parent, has no QObject owning it.
class Form6 : public QDialog
{
    Q_OBJECT

public:
    explicit Form6(QWidget* padre = nullptr);

};
