// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/ExportacionLlamadas.h"

#include "common/Formatos.h"
#include "common/TextoBytes.h"

#include <QStringList>

namespace ExportacionLlamadas {

using Formatos::CadenaJson;

namespace {

// The CSV header in the order in which CsvDe writes the values; the two must change together.
// JsonDe spells the names in its own literals.
const char* const Campos[] = {"Fecha", "Hora", "Duracion", "Segundos", "Importe", "Tarifa"};

QString TextoHoraIso(ValorFecha hora)
{
    return hora.Hora().toString(QStringLiteral("HH:mm:ss"));
}

/** TextoFechaIso, in place where the date has a year of four digits. */
void FechaIso(TextoBytes& linea, QByteArray& salida, ValorFecha fecha)
{
    const QDate dia = fecha.Fecha();
    if (!dia.isValid() || dia.year() < 1 || dia.year() > 9999) {
        // What linea has gathered goes out first, so the date lands after it and not before. The
        // buffer is then emptied, because the caller goes on writing into it and flushes it later;
        // the same bytes would otherwise appear twice.
        salida.append(linea.Datos(), linea.Largo());
        linea = TextoBytes();
        salida += TextoFechaIso(fecha).toUtf8();
        return;
    }
    linea.Fecha(dia);
    // A time of 0 seconds, midnight, writes the date alone.
    const int segundos = fecha.SegundosDelDia();
    if (segundos != 0) {
        linea.Caracter('T');
        linea.Hora(segundos);
    }
}

/** Text that no field form changes: printable ASCII without quotes, commas or backslashes. */
bool Sencillo(const QString& texto)
{
    // One test serves both formats: the comma matters to CSV, the backslash to JSON and the quote
    // to both. Empty text passes and gives an empty field.
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7f || u == '"' || u == ',' || u == '\\')
            return false;
    }
    return true;
}

// Only for text that Sencillo has accepted: the cast keeps the low byte, so U+20AC would come out
// as the single byte AC.
void AnadirLatin1(QByteArray& salida, const QString& texto)
{
    for (const QChar c : texto)
        salida += static_cast<char>(c.unicode());
}

} // namespace

QString CampoCsv(const QString& texto)
{
    const bool comillas = texto.contains(QLatin1Char(',')) || texto.contains(QLatin1Char('"')) ||
                          texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'));
    if (!comillas)
        return texto;
    // The inner quotes are doubled before the outer ones are added, or those would be doubled too:
    // a"b becomes "a""b".
    QString doblado = texto;
    doblado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doblado + QLatin1Char('"');
}

QString TextoFechaIso(ValorFecha fecha)
{
    const QString dia = fecha.Fecha().toString(Qt::ISODate);
    if (!fecha.TieneHora())
        return dia;
    return dia + QLatin1Char('T') + TextoHoraIso(fecha);
}

namespace {

// Both exports write each line's digits in place: through QString and QLocale a call cost
// many times what reading it does.
QByteArray CsvDe(const Llamadas& lista, const QStringList* periodos)
{
    QStringList cabecera;
    for (const char* campo : Campos)
        cabecera << QLatin1String(campo);
    if (periodos)
        cabecera << QStringLiteral("Periodo");
    QByteArray salida = cabecera.join(QLatin1Char(',')).toUtf8() + "\r\n";
    // An estimate for each row that avoids repeated growth; a longer row only makes the array
    // grow.
    salida.reserve(salida.size() + lista.size() * (periodos ? 88 : 64));
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Llamada& llamada = lista.at(i);
        TextoBytes linea;
        FechaIso(linea, salida, llamada.Fecha);
        linea.Caracter(',');
        linea.Hora(llamada.Hora.SegundosDelDia());
        linea.Caracter(',');
        linea.Hora(llamada.Duracion.SegundosDelDia());
        linea.Caracter(',');
        linea.Entero(llamada.Segundos);
        linea.Caracter(',');
        linea.Importe(llamada.Importe);
        linea.Caracter(',');
        // Flushed before the tariff, which goes straight to salida because its length has no fixed
        // limit. Whatever stayed in linea would be lost at the end of the turn.
        salida.append(linea.Datos(), linea.Largo());
        if (Sencillo(llamada.Tarifa))
            AnadirLatin1(salida, llamada.Tarifa);
        else
            salida += CampoCsv(llamada.Tarifa).toUtf8();
        // value(i) gives an empty text past the end, so a shorter periodos leaves the last fields
        // empty and does not fail.
        if (periodos)
            salida += ',' + CampoCsv(periodos->value(i)).toUtf8();
        salida += "\r\n";
    }
    return salida;
}

QByteArray JsonDe(const Llamadas& lista, const QStringList* periodos)
{
    QByteArray salida = "[";
    salida.reserve(lista.size() * (periodos ? 160 : 120) + 4);
    // Each object but the first writes the comma before itself, so none is left after the last
    // one. If it is still true after the loop there were no calls, and the result is "[]" and a
    // line end.
    bool primera = true;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Llamada& llamada = lista.at(i);
        TextoBytes linea;
        linea.Cadena(primera ? "\n  {\"Fecha\": \"" : ",\n  {\"Fecha\": \"");
        primera = false;
        FechaIso(linea, salida, llamada.Fecha);
        linea.Cadena("\", \"Hora\": \"");
        linea.Hora(llamada.Hora.SegundosDelDia());
        linea.Cadena("\", \"Duracion\": \"");
        linea.Hora(llamada.Duracion.SegundosDelDia());
        linea.Cadena("\", \"Segundos\": ");
        linea.Entero(llamada.Segundos);
        // The amount is written from its fixed-point digits, never through a double.
        linea.Cadena(", \"Importe\": ");
        linea.Importe(llamada.Importe);
        linea.Cadena(", \"Tarifa\": ");
        salida.append(linea.Datos(), linea.Largo());
        if (Sencillo(llamada.Tarifa)) {
            salida += '"';
            AnadirLatin1(salida, llamada.Tarifa);
            salida += '"';
        } else {
            salida += CadenaJson(llamada.Tarifa).toUtf8();
        }
        if (periodos)
            salida += ", \"Periodo\": " + CadenaJson(periodos->value(i)).toUtf8();
        salida += '}';
    }
    salida += primera ? "]\n" : "\n]\n";
    return salida;
}

} // namespace

QByteArray Csv(const Llamadas& lista)
{
    // A null pointer leaves the column out; an empty list passed by the other overload would keep
    // it, with empty values.
    return CsvDe(lista, nullptr);
}

QByteArray Json(const Llamadas& lista)
{
    return JsonDe(lista, nullptr);
}

QByteArray Csv(const Llamadas& lista, const QStringList& periodos)
{
    return CsvDe(lista, &periodos);
}

QByteArray Json(const Llamadas& lista, const QStringList& periodos)
{
    return JsonDe(lista, &periodos);
}

} // namespace ExportacionLlamadas
