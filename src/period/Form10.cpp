// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form10.h"

// Sets the window title and leaves everything else to QDialog.
Form10::Form10(QWidget* padre)
    : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Periodo de fechas"));
}
