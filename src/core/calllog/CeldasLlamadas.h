// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

/**
 * The grid of calls as text: the seven headings, the text of every cell in the
 * user's regional formats, and the conversion of a value typed into a cell
 * back into the field of its call.
 */
namespace CeldasLlamadas {

inline constexpr int Columnas = 7;

/** "Nº", "Fecha", "Hora", "Duración", "Segundos", "Importe", "Tarifa". */
QStringList Cabeceras();

/** The text of column 0 … 6 for the call shown in row numero (1-based). */
QString TextoCelda(const Llamada& llamada, int numero, int columna,
                   const QLocale& local = QLocale());

/** A date in the order of the locale's short date, optionally followed by a time. */
std::optional<ValorFecha> LeerFecha(const QString& texto, const QLocale& local = QLocale());
/** A time of day, hours 0 … 23, with or without seconds. */
std::optional<ValorFecha> LeerHora(const QString& texto, const QLocale& local = QLocale());

/**
 * Puts the typed text into the field that column 1 … 6 holds. On failure the
 * reason is for the user, and the call is left as it was.
 */
Resultado ModificarCampo(Llamada& llamada, int columna, const QString& texto,
                         const QLocale& local = QLocale());

} // namespace CeldasLlamadas
