// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Impresion.h"

class QFont;
class QPrinter;

namespace ImpresionTabla {

/**
 * Prints the heading lines, the table and its picture, as Impresion::ImprimirTabla
 * tells, on the page the printer has. False when the printer could not be used or
 * failed on the way.
 */
bool Imprimir(QPrinter& impresora, const QFont& fuente, const Impresion::Tabla& tabla);

} // namespace ImpresionTabla
