// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** The texts of file errors: every message names its file once, the same way. */
namespace ErroresArchivo {

/**
 * A message for the user: texto with its "%1" replaced by the path between
 * double quotes, then the reason on a line of its own when there is one.
 * Mensaje("No se ha podido guardar el archivo %1", ruta, "No queda espacio en el disco.")
 */
QString Mensaje(const QString& texto, const QString& ruta, const QString& motivo = QString());

/** The path as the user reads it, between double quotes. */
QString Nombre(const QString& ruta);

/** The reason of a failed system call, a sentence in Spanish ("No queda espacio en el disco."). */
QString Motivo(int error);

/** Why a path that exists is refused, to follow a colon: it is no regular file (a folder, a device,
 * a FIFO). */
QString MotivoNoRegular(const QString& ruta);

} // namespace ErroresArchivo
