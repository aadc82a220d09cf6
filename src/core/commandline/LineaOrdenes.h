// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include <optional>

/**
 * The commands that answer in a terminal and end: --help, --version, --resumen
 * and --exportar. They need no display, read the logs and the settings, and
 * write nothing but their answer (no settings file, no data folder).
 */
namespace LineaOrdenes {

struct Respuesta
{
    int Estado = 0;    ///< exit status: 0 done, 1 the log could not be read, 2 a bad command line,
                       ///< 3 a bill that differs from the log (--cotejar)
    QByteArray Salida; ///< for standard output (UTF-8)
    QByteArray Error;  ///< for standard error: one line
};

/**
 * The answer to the command line (the program's name first), or empty when it
 * names no command and the windows open. Qt's own options (-platform, -style …)
 * are let through to the windows.
 */
std::optional<Respuesta> Atender(const QStringList& argumentos, const QLocale& local = QLocale());

/**
 * The settings file as the windows take it, for every command that reads a setting: a FIFO,
 * a device or a file far too big for one is refused before anything reads it (reading a
 * FIFO would never end). Motivo is the one line to say, without the program's name.
 */
Resultado ComprobarAjustes();

/**
 * What goes to a terminal: the control characters but the line end and the tab, the C1
 * controls and the bytes that are no UTF-8 written out as \xHH (\u0080 … \u009f for C1),
 * so that text read from a file (a damaged log, a file's name) cannot move the cursor,
 * retitle or clear the terminal. Anything else stays as it is.
 */
QByteArray ParaTerminal(const QByteArray& bytes);

/** One line for standard error: a reason given in paragraphs is joined. */
QString EnUnaLinea(QString texto);
/** The answer of a command that failed: "tarimetro: " and the reason, in one line. */
Respuesta Fallo(int estado, const QString& mensaje);
/** A command line that cannot be taken: status 2, and where the options are told. */
Respuesta Uso(const QString& mensaje);
/**
 * What the user typed, as a message repeats it: control characters shown as "?",
 * and a short piece of it, so that a wrong argument of any length gives one short line.
 */
QString Eco(const QString& texto);

/** Where the two logs are, without creating their folder. */
QString RutaLlamadas();
QString RutaAntiguas();

} // namespace LineaOrdenes
