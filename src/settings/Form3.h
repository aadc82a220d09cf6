// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Form3 : public QDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget* padre = nullptr);

signals:
    /** Automatic detection was switched on or off by "Aceptar". */
    void DeteccionCambiada(bool activa);
};
