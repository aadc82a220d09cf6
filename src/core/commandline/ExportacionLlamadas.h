// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QByteArray>
#include <QStringList>

/**
 * A list of calls for other programs, in UTF-8: CSV (a header row, then one call
 * a line, RFC 4180) or a JSON array of objects with the same fields. Dates and
 * times are ISO 8601, amounts carry a decimal point and keep every stored decimal.
 */
namespace ExportacionLlamadas {

QByteArray Csv(const Llamadas& lista);
QByteArray Json(const Llamadas& lista);
/** The same, each call with the period it belongs to ("Periodo", the last field): a list
 *  gathered from several periods, periodos[i] naming the period of lista[i]. */
QByteArray Csv(const Llamadas& lista, const QStringList& periodos);
QByteArray Json(const Llamadas& lista, const QStringList& periodos);

/** A CSV field: between double quotes, its quotes doubled, when it holds a comma, a quote or a
 *  line end. */
QString CampoCsv(const QString& texto);

/** Fecha as ISO 8601: the date alone, or date "T" time when an edit gave it a time of day. */
QString TextoFechaIso(ValorFecha fecha);

} // namespace ExportacionLlamadas
