// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ListadoLlamadas.h"

#include <QFont>
#include <QVector>

class QPrinter;

namespace ImpresionListado {

/**
 * Prints the heading section, the column headings and the call lines, one line
 * after another in the given font. When the next line would not fit, a new page
 * begins with the column headings again, so that no line falls off a page.
 * False when the printer could not be used or failed on the way.
 */
bool Imprimir(QPrinter& impresora, const QFont& fuente,
              const QVector<ListadoLlamadas::Linea>& cabecera,
              const QVector<ListadoLlamadas::Linea>& titulos,
              const QVector<ListadoLlamadas::Linea>& llamadas);

} // namespace ImpresionListado
