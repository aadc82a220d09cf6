// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

/**
 * A label that shows a figure, read by a screen reader with its caption
 * ("Importe en pesetas: 45,60") and silent by itself when the figure changes.
 */
class EtiquetaCifra : public QLabel
{
    Q_OBJECT

public:
    EtiquetaCifra(const QString& titulo, const QString& texto, QWidget* padre = nullptr);
};
