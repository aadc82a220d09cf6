// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;

/**
 * The one room of the program that changes files so that the change survives a
 * crash or a power cut: every writer hands it bytes and gets an answer. The
 * failing-device seam (ErroresInyectados) is consulted here and in RegistroFijo,
 * nowhere else. A reason is a sentence in Spanish for the user, without the
 * file's name: the caller's message names the file.
 *
 * An ended period's log (a file "….rdl" of the history folder, reached by any
 * path: through links, "..", another hard link) is written once, by
 * EscribirConcluido, and never changed afterwards: every other operation here
 * refuses to rewrite, cut, append to, remove, rename it or create one, and so
 * refuses to remove or rename the history folder or a folder that holds it. A
 * refusal is a failure with its reason and the error EPERM.
 */
namespace Disco {

using Resultado = ::Resultado;

/**
 * Replaces ruta with bytes atomically: a new file beside it, flushed, renamed
 * over it, and the folder flushed. Should anything fail before the rename the
 * old file stays whole and no temporary file is left. Through a symbolic link
 * the link's target is replaced; a target that is not a regular file (a folder,
 * a device, a FIFO) is refused and left alone.
 */
Resultado Reemplazar(const QString& ruta, const QByteArray& bytes);

/**
 * Creates ruta with bytes, flushed with its folder entry. Never replaces what
 * is there (Error is EEXIST then); a file that could not be written whole is
 * removed again.
 */
Resultado CrearNuevo(const QString& ruta, const QByteArray& bytes);

/**
 * Appends bytes to archivo, open unbuffered for appending, in one write, and
 * flushes it. On failure the file is cut back to tamanoPrevio, so that no part
 * of a line stays behind.
 */
Resultado Anadir(QFileDevice& archivo, const QByteArray& bytes, qint64 tamanoPrevio);

/** Cuts archivo, open for writing, to tamano bytes and flushes it. */
Resultado Recortar(QFileDevice& archivo, qint64 tamano);

/** Removes ruta (nothing there is fine) and flushes its folder. */
Resultado Borrar(const QString& ruta);

/** Creates the folder ruta (and its parents) when missing, its entry flushed. */
Resultado CrearCarpeta(const QString& ruta);

/** Removes the folder ruta with all it holds (nothing there is fine), for good. */
Resultado BorrarCarpeta(const QString& ruta);

/**
 * Renames origen (a file or a folder) to destino, never over anything already
 * there, and flushes the folder.
 */
Resultado Renombrar(const QString& origen, const QString& destino);

/**
 * For a file another library writes (the settings store), which may not notice
 * that its write did not reach the disk (QSaveFile renames a file whose last
 * flush failed for want of room): escribir writes a draft, a copy of ruta
 * beside it, and tells whether it did; comprobar reads the draft afresh and
 * tells whether it holds what was written; then the draft's bytes replace ruta
 * as Reemplazar does. Should anything fail, ruta stays as it was, byte for
 * byte, and the draft goes.
 */
Resultado GuardarCon(const QString& ruta, const std::function<bool(const QString&)>& escribir,
                     const std::function<bool(const QString&)>& comprobar);

/** Whether ruta, followed through its links, is a regular file or nothing at all. */
bool SePuedeReemplazar(const QString& ruta);

/**
 * The one write of an ended period's log: creates ruta with bytes atomically (a
 * new file beside it, flushed, then put in place without replacing anything),
 * its folder flushed. A log already there is left as it is: with the same bytes
 * the write is done; when bytes are that log followed by more (the rollover
 * finished after an interruption, with calls recovered meanwhile) it is
 * replaced atomically; anything else is refused with EEXIST.
 */
Resultado EscribirConcluido(const QString& ruta, const QByteArray& bytes);

/**
 * Whether ruta, followed through its links and "..", is an ended period's log
 * (or the place of one): the file this module refuses to change.
 */
bool EsConcluido(const QString& ruta);

/** The reason of a refusal to change an ended period's log. */
QString MotivoConcluido();

} // namespace Disco
