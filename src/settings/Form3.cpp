// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form3.h"

// Gives a plain QDialog its title and adds no controls.
Form3::Form3(QWidget* padre)
    : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Opciones"));
}
