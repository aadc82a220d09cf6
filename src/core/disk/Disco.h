// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** What makes a change of the files survive a power cut. */
namespace Disco {

/**
 * Flushes to disk the entries of the folder that holds ruta, so that a file
 * created, renamed or removed there stays so after a power cut. False when the
 * folder could not be opened or flushed.
 */
bool SincronizarCarpetaDe(const QString& ruta);

} // namespace Disco
