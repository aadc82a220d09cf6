// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandline/LineaOrdenes.h"
#include "history/Historial.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVector>

#include <optional>

/**
 * The terminal's history of ended periods and its comparison of the tariffs:
 * --historial (with --exportar csv|json), --comparar [--antiguas | ARCHIVO], the
 * dearest calls and days (--top [N]), and a whole year of every period (--anio with
 * each of them and with --exportar). Like the other commands they write nothing, but
 * for --historial: the summary of an ended period's log that has none that fits it, so
 * that its next run reads the summary and not the log.
 */
namespace OrdenesHistorial {

/** The options these commands add to the command line. */
QList<QCommandLineOption> Opciones();

/** Their lines of --help, in its column layout. */
QString TextoAyuda();

/**
 * The answer when the parsed command line asks for --historial or --comparar,
 * empty when it asks for neither. Other commands given with them are refused.
 */
std::optional<LineaOrdenes::Respuesta> Atender(const QCommandLineParser& lector,
                                               const QLocale& local);

/**
 * One line per period (dates, calls, connection time, pesetas, euros), then the years;
 * with anio (the periods given being those of the year) that year's total alone.
 */
QString TextoHistorial(const QString& carpeta, const QVector<Historial::Periodo>& periodos,
                       const QLocale& local, std::optional<int> anio = std::nullopt);
QByteArray CsvHistorial(const QVector<Historial::Periodo>& periodos,
                        std::optional<int> anio = std::nullopt);
QByteArray JsonHistorial(const QVector<Historial::Periodo>& periodos,
                         std::optional<int> anio = std::nullopt);

} // namespace OrdenesHistorial
