// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

/**
 * --top: the n dearest calls and the n dearest days of a list of calls (MasCaras),
 * as columns for a terminal, or as data with the fields of --exportar.
 */
namespace TextosMasCaras {

struct Datos
{
    Llamadas Lista;
    /** The period of each call, when the list gathers several; empty otherwise. */
    QStringList PeriodoDe;
    int Cuantas = 10;
};

/** Both lists under their titles, after the line `origen` ("Registro: …"). */
QString Texto(const QString& origen, const Datos& datos, const QLocale& local = QLocale());
/** One row a call ("llamada") and one a day ("dia"), ranked by "Puesto". */
QByteArray Csv(const Datos& datos);
/** {"Llamadas": [...], "Dias": [...]}. */
QByteArray Json(const Datos& datos);

} // namespace TextosMasCaras
