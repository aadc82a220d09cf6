// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QByteArray>
#include <QString>

#include <optional>

/**
 * Reading and writing call log files. A log is Latin-1 text, one call a line,
 * every line ended by CR LF:  #1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,"Provincial"
 * Each operation opens, works and closes its file before returning.
 */
namespace ArchivoLlamadas {

struct Lectura
{
    bool Correcta = false;
    Llamadas Lista;
    int Linea = 0;  ///< line of the failure (1-based), 0 when the file could not be opened
    QString Motivo; ///< why the read failed, in Spanish, for the user
};

struct Escritura
{
    bool Correcta = false;
    QString Motivo; ///< why the write failed, in Spanish, for the user
};

/**
 * Reads a whole log; fails as a whole. A file of more than MaximoLlamadas
 * calls is refused, since no list can hold it.
 */
Lectura Leer(const QString& ruta);
Lectura LeerBytes(const QByteArray& bytes);

/** The bytes of one line (CR LF included), or empty with a reason when the call cannot be written.
 */
std::optional<QByteArray> CodificarLinea(const Llamada& llamada, QString* motivo = nullptr);
std::optional<QByteArray> Codificar(const Llamadas& lista, QString* motivo = nullptr);

/**
 * Appends one line in one write, flushed to disk; creates the file when
 * missing. A last line left without its CR LF is closed first, so the new call
 * gets a line of its own. Refused when the file already holds MaximoLlamadas lines.
 */
Escritura Anadir(const QString& ruta, const Llamada& llamada);
/** Writes a whole list atomically: the old file stays whole if anything fails. */
Escritura Escribir(const QString& ruta, const Llamadas& lista);
/** Creates the file or cuts it to zero bytes (atomically, like Escribir). */
Escritura Vaciar(const QString& ruta);
/** Copies origen over destino atomically; a failed copy leaves destino as it was. */
Escritura Copiar(const QString& origen, const QString& destino);

/** Billed seconds as a record holds them: limited to −32 768 … 32 767. */
qint16 SegundosRegistrables(qint64 segundos);
/** A length in seconds as a record holds it: a time of day, 24 hours or more as 23:59:59. */
ValorFecha DuracionRegistrable(qint64 segundos);

} // namespace ArchivoLlamadas
