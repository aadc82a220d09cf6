// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Estadisticas.h"
#include "calllog/Llamada.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVector>

/** The lines of the printed listing of a list of calls, with their positions in centimetres. */
namespace ListadoLlamadas {

struct Texto
{
    double Centimetros = 0.0; ///< from the left edge of the printable area
    QString Valor;
};

struct Linea
{
    QVector<Texto> Textos; ///< none for an empty line
    bool Raya = false;     ///< a 20 cm rule along the top of the line
};

inline constexpr double LargoRaya = 20.0;

/** The program, the date and the file, the totals of the list, each section closed by a rule. */
QVector<Linea> Cabecera(const QString& archivo, QDate hoy, const Estadisticas::Totales& totales,
                        int llamadas, const QLocale& local = QLocale());

/** The column headings and the rule under them; printed again at the top of every further page. */
QVector<Linea> Titulos();

/** The seven values of call numero (1-based). */
Linea LineaLlamada(const Llamada& llamada, int numero, const QLocale& local = QLocale());

} // namespace ListadoLlamadas
