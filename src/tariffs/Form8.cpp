// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form8.h"

// Titles the dialog; its parent, if given, owns it.
Form8::Form8(QWidget* padre)
    : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Tarifas"));
}
