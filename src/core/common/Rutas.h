// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/**
 * Where the program keeps its files. The two fixed logs live in the user's data
 * folder (~/.local/share/Tarimetro), the settings in ~/.config/Tarimetro.
 */
namespace Rutas {

/** The folder of "llamadas.rdl" and "antiguas.rdl", created when missing. */
QString CarpetaDatos();
QString ArchivoLlamadas();
QString ArchivoAntiguas();
/**
 * The folder "historial" in the data folder: one log per ended period. Not
 * created here (the command line only reads); Historial::PrepararCarpeta does.
 */
QString CarpetaHistorial();

/** The settings file (INI). */
QString ArchivoAjustes();

/**
 * A folder of the user's own in the session's runtime folder (in memory, mode
 * 0700), for a running call the data folder cannot take; empty when the runtime
 * folder is missing or not private to this user.
 */
QString CarpetaReserva();

} // namespace Rutas
