// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Form10 : public QDialog
{
    Q_OBJECT

public:
    explicit Form10(QWidget* padre = nullptr);

signals:
    /** The period was stored: the main window redraws its progress bar. */
    void PeriodoCambiado();
};
