// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ArchivoLlamadas.h"

#include <QByteArray>

/**
 * A plain reader of the log format, for the tests of the program's reader: the lines split
 * first, each field taken apart with regular expressions and converted with QDate, QTime,
 * ValorFecha and Dinero::DesdeTextoArchivo. Slow, and meant to be plainly right; it gives the
 * same reasons and line numbers for a failure as the program.
 */
namespace LectorDeReferencia {

ArchivoLlamadas::Lectura Leer(const QByteArray& bytes);

} // namespace LectorDeReferencia
