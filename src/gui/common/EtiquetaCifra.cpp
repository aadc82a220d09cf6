// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EtiquetaCifra.h"

#include "common/NombresAccesibles.h"

EtiquetaCifra::EtiquetaCifra(const QString& titulo, const QString& texto, QWidget* padre)
    : QLabel(padre)
{
    // Named before its first text, so that the reader never hears the bare figure.
    NombresAccesibles::Cifra(this, titulo);
    setText(texto);
}
