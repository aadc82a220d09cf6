// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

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

/**
 * What carpeta.entryList(filtros, orden) lists whose name begins with comienzo (letter case
 * aside unless filtros holds QDir::CaseSensitive, as QDir's name filters take it) followed by
 * exactly resto characters more, or by any number when resto is negative: the name filter
 * comienzo + "??…" or comienzo + "*", without the regular expression QDir builds for one at
 * each call.
 */
QStringList EntradasQueEmpiezan(const QDir& carpeta, const QString& comienzo, qsizetype resto,
                                QDir::Filters filtros, QDir::SortFlags orden = QDir::NoSort);

} // namespace Rutas
