// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ListadoLlamadas.h"

#include "calllog/CeldasLlamadas.h"
#include "common/Formatos.h"
#include "common/General.h"

namespace ListadoLlamadas {

namespace {

// Lays out the printed listing as data: a line is a set of texts, with their distance in
// centimetres from the left edge, or a rule, and drawing is left to the caller. The header, the
// headings and the call lines are built separately, so the headings can be repeated on further
// pages. Headings and call values take their positions from this one array, which keeps a value
// under its heading.
constexpr double Columnas[] = {1.5, 4.0, 6.5, 9.0, 11.5, 14.0, 16.5};
constexpr double Margen = 1.5;
constexpr double Valores = 6.5;

// A number printed with the place of its sign before it and one space after it.
QString Numero(const QString& texto)
{
    // "-5" gives "-5 " and "5" gives " 5 ", so the digits start at the same place whatever the
    // sign.
    return (texto.startsWith(QLatin1Char('-')) ? texto : QLatin1Char(' ') + texto) +
           QLatin1Char(' ');
}

Linea Raya()
{
    Linea linea;
    linea.Raya = true;
    return linea;
}

} // namespace

QVector<Linea> Cabecera(const QString& archivo, QDate hoy, const Estadisticas::Totales& totales,
                        int llamadas, const QLocale& local)
{
    QVector<Linea> lineas;
    lineas.append(Linea());
    lineas.append(
        {{{Margen, General::TituloVersion() + QStringLiteral(" para Windows 95/98/NT")}}});
    lineas.append({{{Margen, QStringLiteral("Listado imprimido el día: ") +
                                 Formatos::TextoFecha(hoy, local)}}});
    lineas.append({{{Margen, QStringLiteral("Llamadas registradas en el archivo: ") + archivo}}});
    lineas.append(Raya());
    lineas.append({{{Margen, QStringLiteral("Llamadas efectuadas ...:")},
                    {Valores, QString::number(llamadas) + QLatin1Char('.')}}});
    // The cast selects the integer form of QString::number, so the total prints with no decimals
    // and no exponent.
    lineas.append({{{Margen, QStringLiteral("Segundos facturados ...:")},
                    {Valores, QString::number(static_cast<qint64>(totales.TotalSegundos)) +
                                  QStringLiteral(" \"")}}});
    lineas.append({{{Margen, QStringLiteral("Tiempo de conexión .....:")},
                    {Valores, Estadisticas::TextoDuracion(totales.TotalConexion)}}});
    lineas.append({{{Margen, QStringLiteral("Importe total .................:")},
                    {Valores, totales.TotalImporte.TextoPlano(local) + QStringLiteral(" pts")}}});
    lineas.append(Raya());
    return lineas;
}

QVector<Linea> Titulos()
{
    const QStringList nombres = {QStringLiteral("Nº"),       QStringLiteral("Fecha"),
                                 QStringLiteral("Hora"),     QStringLiteral("Duracion"),
                                 QStringLiteral("Segundos"), QStringLiteral("Importe"),
                                 QStringLiteral("Tarifa")};
    Linea titulos;
    // The heading at index c stands at position c of the array, so there can be no more headings
    // than its seven positions.
    for (int c = 0; c < nombres.size(); ++c)
        titulos.Textos.append({Columnas[c], nombres.at(c)});
    return {titulos, Raya()};
}

Linea LineaLlamada(const Llamada& llamada, int numero, const QLocale& local)
{
    Linea linea;
    // The bound is the column count of CeldasLlamadas, while Columnas alone is the array of
    // positions above. That count must not pass seven, or the loop reads beyond the array.
    for (int c = 0; c < CeldasLlamadas::Columnas; ++c) {
        QString valor = CeldasLlamadas::TextoCelda(llamada, numero, c, local);
        // By the order of the headings these are Nº, Segundos and Importe, the numeric columns
        // that need the place for a sign.
        if (c == 0 || c == 4 || c == 5)
            valor = Numero(valor);
        linea.Textos.append({Columnas[c], valor});
    }
    return linea;
}

} // namespace ListadoLlamadas
