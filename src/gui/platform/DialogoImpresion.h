// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPrintDialog>

/**
 * The print dialog without page range, selection or current page. Qt 6.4's own
 * dialog still offers "Páginas desde … a" when those options are off, and shows
 * its range box again each time it is shown: it is hidden here after every show.
 */
class DialogoImpresion : public QPrintDialog
{
    Q_OBJECT

public:
    explicit DialogoImpresion(QPrinter* impresora, QWidget* padre = nullptr);

    void setVisible(bool visible) override;

private:
    void QuitarRango();
};
