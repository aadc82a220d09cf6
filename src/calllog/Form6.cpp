// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form6.h"

// Hands the parent to QDialog, whose destruction then deletes this dialog.
Form6::Form6(QWidget* padre)
    : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Llamadas registradas"));
}
