// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogoImpresion.h"

#include <QPrinter>

DialogoImpresion::DialogoImpresion(QPrinter* impresora, QWidget* padre)
    : QPrintDialog(impresora, padre)
{
    setOptions(options() &
               ~(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                 QAbstractPrintDialog::PrintCurrentPage));
}

void DialogoImpresion::setVisible(bool visible)
{
    QPrintDialog::setVisible(visible);
    if (visible)
        QuitarRango();
}

void DialogoImpresion::QuitarRango()
{
    // The names of the parts of Qt's own dialog; a dialog of the platform has none of them.
    for (const char* nombre : {"gbPrintRange", "printRange", "from", "to", "pagesRadioButton",
                               "pagesLineEdit", "printCurrentPage", "printSelection"}) {
        for (QWidget* parte : findChildren<QWidget*>(QLatin1String(nombre)))
            parte->hide();
    }
}
