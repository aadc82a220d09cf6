// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/**
 * A small file of the program's own (not a log) replaced as a whole and flushed
 * to disk: on any failure the file keeps what it held. Failures can be injected
 * with ErroresInyectados, as for the logs.
 */
namespace Reemplazo {

struct Resultado
{
    bool Correcta = false;
    QString Motivo; ///< why the write failed, in Spanish, for the user
};

/** Writes bytes as the whole of ruta; a target that is not a regular file is refused. */
Resultado Escribir(const QString& ruta, const QByteArray& bytes);

} // namespace Reemplazo
