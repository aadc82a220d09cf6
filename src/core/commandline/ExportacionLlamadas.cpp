// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/ExportacionLlamadas.h"

#include <QStringList>

namespace ExportacionLlamadas {

namespace {

// The header row of Csv, in the order in which Csv writes the values of each call. Json spells the
// same names out itself, so a new or moved field has to be changed in all three places.
const char* const Campos[] = {"Fecha", "Hora", "Duracion", "Segundos", "Importe", "Tarifa"};

QString TextoHoraIso(ValorFecha hora)
{
    // An invalid time gives an empty text, which leaves an empty CSV field or an empty JSON
    // string.
    return hora.Hora().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString CampoCsv(const QString& texto)
{
    const bool comillas = texto.contains(QLatin1Char(',')) || texto.contains(QLatin1Char('"')) ||
                          texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'));
    if (!comillas)
        return texto;
    QString doblado = texto;
    // The inner quotes are doubled before the outer ones are added, or the outer ones would be
    // doubled too. The text a"b becomes "a""b".
    doblado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doblado + QLatin1Char('"');
}

QString CadenaJson(const QString& texto)
{
    QString salida = QStringLiteral("\"");
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '"':
            salida += QStringLiteral("\\\"");
            break;
        case '\\':
            salida += QStringLiteral("\\\\");
            break;
        case '\n':
            salida += QStringLiteral("\\n");
            break;
        case '\r':
            salida += QStringLiteral("\\r");
            break;
        case '\t':
            salida += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                salida += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                salida += c;
        }
    }
    return salida + QLatin1Char('"');
}

QString TextoFechaIso(ValorFecha fecha)
{
    const QString dia = fecha.Fecha().toString(Qt::ISODate);
    // With a time of day the result reads like 1999-03-14T10:05:00, without one like 1999-03-14.
    if (!fecha.TieneHora())
        return dia;
    return dia + QLatin1Char('T') + TextoHoraIso(fecha);
}

QByteArray Csv(const Llamadas& lista)
{
    QStringList cabecera;
    for (const char* campo : Campos)
        cabecera << QLatin1String(campo);
    // Written before the loop, so an empty list still gives the header row.
    QString texto = cabecera.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const Llamada& llamada : lista) {
        // Only the tariff is free text and goes through CampoCsv; the dates, times and numbers
        // hold no comma, quote or line end.
        texto += TextoFechaIso(llamada.Fecha) + QLatin1Char(',') + TextoHoraIso(llamada.Hora) +
                 QLatin1Char(',') + TextoHoraIso(llamada.Duracion) + QLatin1Char(',') +
                 QString::number(llamada.Segundos) + QLatin1Char(',') +
                 llamada.Importe.TextoArchivo() + QLatin1Char(',') + CampoCsv(llamada.Tarifa) +
                 QStringLiteral("\r\n");
    }
    return texto.toUtf8();
}

QByteArray Json(const Llamadas& lista)
{
    QString texto = QStringLiteral("[");
    bool primera = true;
    for (const Llamada& llamada : lista) {
        // The comma goes before each object except the first, so none is left hanging after the
        // last, which JSON would reject.
        texto += primera ? QStringLiteral("\n  {") : QStringLiteral(",\n  {");
        primera = false;
        // The amount is written from its fixed-point digits, never through a double.
        texto += QStringLiteral("\"Fecha\": ") + CadenaJson(TextoFechaIso(llamada.Fecha)) +
                 QStringLiteral(", \"Hora\": ") + CadenaJson(TextoHoraIso(llamada.Hora)) +
                 QStringLiteral(", \"Duracion\": ") + CadenaJson(TextoHoraIso(llamada.Duracion)) +
                 QStringLiteral(", \"Segundos\": ") + QString::number(llamada.Segundos) +
                 QStringLiteral(", \"Importe\": ") + llamada.Importe.TextoArchivo() +
                 QStringLiteral(", \"Tarifa\": ") + CadenaJson(llamada.Tarifa) + QLatin1Char('}');
    }
    // With no calls primera is still true and the result is a plain [] on one line.
    texto += primera ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
    return texto.toUtf8();
}

} // namespace ExportacionLlamadas
