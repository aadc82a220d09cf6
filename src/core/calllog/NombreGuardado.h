// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** The name "Guardar" writes to, from what was typed in the save dialog. */
namespace NombreGuardado {

/**
 * The extension of a file-type filter in Qt's form: ".csv" for
 * "Documento de Microsoft Excel (*.csv)"; empty when the filter names no plain
 * "*.extension" pattern.
 */
QString ExtensionDelFiltro(const QString& filtro);

/**
 * `nombre` with the extension of the chosen filter added when the file name
 * typed has none ("informe" and "*.csv" give "informe.csv"); a name with any
 * extension of its own, an empty name, or a filter without an extension leave
 * it as typed. A leading dot (".informe") is no extension.
 */
QString ConExtension(const QString& nombre, const QString& filtroElegido);

} // namespace NombreGuardado
