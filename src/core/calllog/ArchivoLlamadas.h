// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/**
 * Reading and writing call log files. A log is Latin-1 text, one call a line,
 * every line ended by CR LF:  #1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,"Provincial"
 * Each operation opens, works and closes its file before returning.
 */
namespace ArchivoLlamadas {

/**
 * The longest line a log can hold: three literals with date and time, the widest
 * seconds and amount, and a tariff name of up to LargoMaximoTarifa characters
 * (longer ones are neither written nor read). A file of more than MaximoLlamadas
 * such lines cannot be a log, and is refused before it is read.
 */
inline constexpr qint64 LargoMaximoLinea = 1024;
inline constexpr qint64 LargoMaximoTarifa = LargoMaximoLinea - 128;
inline constexpr qint64 MaximoBytesArchivo = MaximoLlamadas * LargoMaximoLinea;

/** Motivo: why the read failed, in Spanish, for the user, without the file's name. */
struct [[nodiscard]] Lectura : Resultado
{
    Llamadas Lista;
    int Linea = 0;   ///< line of the failure (1-based), 0 when the file could not be opened
    QString Archivo; ///< the file the failure concerns

    /** texto (its "%1" the file's name) followed by the reason: see ErroresArchivo::Mensaje. */
    QString Mensaje(const QString& texto) const;
};

/** Motivo: why the write failed, in Spanish, for the user, without the file's name. */
struct [[nodiscard]] Escritura : Resultado
{
    QString Archivo; ///< the file the failure concerns

    QString Mensaje(const QString& texto) const;
};

/**
 * Reads a whole log; fails as a whole. A file of more than MaximoLlamadas
 * calls, or larger than MaximoBytesArchivo, is refused, since no list can hold
 * it; so is anything that is not a regular file (a FIFO would never end).
 */
Lectura Leer(const QString& ruta);
Lectura LeerBytes(const QByteArray& bytes);

/** The bytes of one line (CR LF included); fails with a reason when the call cannot be written. */
ResultadoDe<QByteArray> CodificarLinea(const Llamada& llamada);
ResultadoDe<QByteArray> Codificar(const Llamadas& lista);

/**
 * Appends one line in one write, flushed to disk; creates the file when
 * missing. A last line left without its CR LF is closed first, so the new call
 * gets a line of its own; one that does not read as a call (torn by a crash) is
 * moved into "<log>.linea-cortada-AAAAMMDD-HHMMSS" beside the log, and the call
 * follows the last whole line. Refused when the file already holds MaximoLlamadas lines.
 */
Escritura Anadir(const QString& ruta, const Llamada& llamada);
/**
 * Writes a whole list atomically: the old file stays whole if anything fails.
 * Through a symbolic link the link's target is replaced; a target that is not a
 * regular file (a folder, a device, a FIFO) is refused and left alone.
 */
Escritura Escribir(const QString& ruta, const Llamadas& lista);
/** Creates the file or cuts it to zero bytes (atomically, like Escribir). */
Escritura Vaciar(const QString& ruta);
/** Copies origen over destino atomically; a failed copy leaves destino as it was. */
Escritura Copiar(const QString& origen, const QString& destino);
/**
 * Copies origen into destino, an ended period's log, in its one write
 * (Disco::EscribirConcluido): a log already there is never changed but by
 * whole calls added after it.
 */
Escritura CopiarConcluido(const QString& origen, const QString& destino);

/**
 * Removes what a rewrite killed half way leaves beside the log ruta: QSaveFile's
 * temporary files, "<log>.XXXXXX" (six ASCII letters), regular files only.
 * Holds the log's lock meanwhile, so that no rewrite under way loses its file.
 * Returns the names removed.
 */
QStringList QuitarTemporales(const QString& ruta);

/** Billed seconds as a record holds them: limited to −32 768 … 32 767. */
qint16 SegundosRegistrables(qint64 segundos);
/** A length in seconds as a record holds it: a time of day, 24 hours or more as 23:59:59. */
ValorFecha DuracionRegistrable(qint64 segundos);

} // namespace ArchivoLlamadas
