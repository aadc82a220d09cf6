// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Cotejo.h"
#include "commandline/LineaOrdenes.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

/**
 * The check of the operator's bill in the terminal: --cotejar FACTURA, with --exportar
 * csv|json. It reads the bill, "llamadas.rdl", "antiguas.rdl" and the history, and writes
 * nothing. Exit status 0 when everything coincides, 3 when anything differs, 1 when the
 * bill cannot be read, 2 for a bad command line.
 */
namespace OrdenesCotejo {

/** Everything coincides; anything differs (a pair, a call on one side only, a line unread). */
inline constexpr int EstadoCoincide = 0;
inline constexpr int EstadoDifiere = 3;

QList<QCommandLineOption> Opciones();
QString TextoAyuda();

/** The answer when the command line asks for --cotejar, empty otherwise. */
std::optional<LineaOrdenes::Respuesta> Atender(const QCommandLineParser& lector,
                                               const QLocale& local);

/**
 * The pairs that differ, the calls on one side only, the unreadable lines and the totals
 * (the bill's, the log's, the difference, in pesetas and euros).
 */
QString Texto(const QString& factura, const ResultadoCotejo& cotejo, const QLocale& local);

} // namespace OrdenesCotejo
