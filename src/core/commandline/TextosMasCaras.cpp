// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/TextosMasCaras.h"

#include "calllog/Estadisticas.h"
#include "calllog/MasCaras.h"
#include "commandline/ExportacionLlamadas.h"
#include "common/Formatos.h"

namespace TextosMasCaras {

namespace {

// Writes the dearest calls and the dearest days as a terminal table, as CSV and as JSON. Each
// writer asks MasCaras for both rankings with the same list and limit, so the three forms hold the
// same entries in the same order. A ranked call is an index into Lista, through which its fields
// and its period are reached, whereas a ranked day carries its own sums. The table follows the
// reader's locale for amounts; the two data forms take fixed formats that do not depend on it.
double Euros(Dinero pesetas)
{
    return pesetas.ADouble() / PesetasPorEuro;
}

QString EurosDatos(Dinero pesetas)
{
    // QString::number ignores the locale and writes a decimal point; a decimal comma would split
    // the CSV field and break the JSON number.
    return QString::number(Euros(pesetas), 'f', 2);
}

QString Hora(ValorFecha valor)
{
    // Serves for times of day and for durations alike. The eight characters it gives are what the
    // table's headings allow for.
    return valor.Hora().toString(QStringLiteral("HH:mm:ss"));
}

QString Fecha(QDate fecha)
{
    // Ten characters for a valid date with a four-digit year, matching the space under the heading
    // "Fecha".
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Titulo(qsizetype cuantas, const char* una, const char* varias)
{
    if (cuantas == 1)
        return QLatin1String(una);
    // The plural text arrives as UTF-8 and must contain %1, which takes the count.
    return QString::fromUtf8(varias).arg(cuantas);
}

} // namespace

QString Texto(const QString& origen, const Datos& d, const QLocale& local)
{
    const QVector<qsizetype> llamadas = MasCaras::Llamadas(d.Lista, d.Cuantas);
    const QVector<MasCaras::Dia> dias = MasCaras::Dias(d.Lista, d.Cuantas);
    QString texto = origen + QStringLiteral("\n\n");
    // Returning here leaves out both headings and the table of days, so only the origin and this
    // sentence are printed.
    if (llamadas.isEmpty())
        return texto + QStringLiteral("  No hay ninguna llamada.\n");

    texto += Titulo(llamadas.size(), "La llamada más cara", "Las %1 llamadas más caras") +
             QLatin1Char('\n');
    // These widths are repeated in the rows below and must change together: "Fecha" plus seven
    // spaces fills the 10 characters of a date and the gap of 2, and "Hora" plus six fills 8 and
    // 2.
    texto += QStringLiteral("  ") + QStringLiteral("N.º").rightJustified(4) +
             QStringLiteral("  Fecha       Hora      Duración") +
             QStringLiteral("Pesetas").rightJustified(14) +
             QStringLiteral("Euros").rightJustified(11) + QStringLiteral("  Tarifa\n");
    for (qsizetype i = 0; i < llamadas.size(); ++i) {
        // The ranking holds positions in Lista, not calls; i is only the rank, printed from 1.
        const Llamada& l = d.Lista.at(llamadas.at(i));
        texto += QStringLiteral("  ") + QString::number(i + 1).rightJustified(4) +
                 QStringLiteral("  ") + Fecha(l.Fecha.Fecha()) + QStringLiteral("  ") +
                 Hora(l.Hora) + QStringLiteral("  ") + Hora(l.Duracion) +
                 l.Importe.TextoPlano(local).rightJustified(14) +
                 Formatos::FormatoFijo(Euros(l.Importe), local).rightJustified(11) +
                 QStringLiteral("  ") + l.Tarifa + QLatin1Char('\n');
    }

    texto += QLatin1Char('\n') + Titulo(dias.size(), "El día más caro", "Los %1 días más caros") +
             QLatin1Char('\n');
    // Calls and days have different columns, so this heading has its own widths: 8, 12, 14 and 11
    // after the date, as in the loop below.
    texto += QStringLiteral("  ") + QStringLiteral("N.º").rightJustified(4) +
             QStringLiteral("  Fecha       ") + QStringLiteral("Llamadas").rightJustified(8) +
             QStringLiteral("Conexión").rightJustified(12) +
             QStringLiteral("Pesetas").rightJustified(14) +
             QStringLiteral("Euros").rightJustified(11) + QLatin1Char('\n');
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const MasCaras::Dia& dia = dias.at(i);
        texto += QStringLiteral("  ") + QString::number(i + 1).rightJustified(4) +
                 QStringLiteral("  ") + Fecha(dia.Fecha) + QStringLiteral("  ") +
                 QString::number(dia.Llamadas).rightJustified(8) +
                 Estadisticas::TextoDuracion(dia.Conexion).rightJustified(12) +
                 dia.Importe.TextoPlano(local).rightJustified(14) +
                 Formatos::FormatoFijo(Euros(dia.Importe), local).rightJustified(11) +
                 QLatin1Char('\n');
    }
    return texto;
}

QByteArray Csv(const Datos& d)
{
    using ExportacionLlamadas::CampoCsv;
    using ExportacionLlamadas::TextoFechaIso;
    // Decided once for the heading and all the rows, so that each line has the same number of
    // fields.
    const bool conPeriodo = !d.PeriodoDe.isEmpty();
    // Calls and days share one heading, and Tipo tells them apart. Each row leaves empty the
    // fields that belong to the other kind.
    QString texto = QStringLiteral("Tipo,Puesto,Fecha,Hora,Duracion,Segundos,Importe,Tarifa,"
                                   "Euros,Llamadas,Conexion");
    texto += conPeriodo ? QStringLiteral(",Periodo\r\n") : QStringLiteral("\r\n");
    const QVector<qsizetype> llamadas = MasCaras::Llamadas(d.Lista, d.Cuantas);
    for (qsizetype i = 0; i < llamadas.size(); ++i) {
        const Llamada& l = d.Lista.at(llamadas.at(i));
        // arg acts on this literal alone, before the joining, so a tariff name containing %1 stays
        // as it is. The two commas that close the row leave Llamadas and Conexion empty.
        texto += QStringLiteral("llamada,%1,").arg(i + 1) + TextoFechaIso(l.Fecha) +
                 QLatin1Char(',') + Hora(l.Hora) + QLatin1Char(',') + Hora(l.Duracion) +
                 QLatin1Char(',') + QString::number(l.Segundos) + QLatin1Char(',') +
                 l.Importe.TextoArchivo() + QLatin1Char(',') + CampoCsv(l.Tarifa) +
                 QLatin1Char(',') + EurosDatos(l.Importe) + QStringLiteral(",,");
        if (conPeriodo)
            texto += QLatin1Char(',') + CampoCsv(d.PeriodoDe.value(llamadas.at(i)));
        texto += QStringLiteral("\r\n");
    }
    const QVector<MasCaras::Dia> dias = MasCaras::Dias(d.Lista, d.Cuantas);
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const MasCaras::Dia& dia = dias.at(i);
        // The four commas after the date skip Hora, Duracion and Segundos, and the two after the
        // amount skip Tarifa. Conexion goes out as the plain number, not as the text the table
        // shows.
        texto += QStringLiteral("dia,%1,").arg(i + 1) + dia.Fecha.toString(Qt::ISODate) +
                 QStringLiteral(",,,,") + dia.Importe.TextoArchivo() + QStringLiteral(",,") +
                 EurosDatos(dia.Importe) + QLatin1Char(',') + QString::number(dia.Llamadas) +
                 QLatin1Char(',') + QString::number(dia.Conexion);
        // No period is given for a day; the comma keeps the field count equal to the heading's.
        if (conPeriodo)
            texto += QLatin1Char(',');
        texto += QStringLiteral("\r\n");
    }
    return texto.toUtf8();
}

QByteArray Json(const Datos& d)
{
    using ExportacionLlamadas::TextoFechaIso;
    using Formatos::CadenaJson;
    QString texto = QStringLiteral("{\n  \"Llamadas\": [");
    const QVector<qsizetype> llamadas = MasCaras::Llamadas(d.Lista, d.Cuantas);
    for (qsizetype i = 0; i < llamadas.size(); ++i) {
        const Llamada& l = d.Lista.at(llamadas.at(i));
        // The comma goes before each object but the first, so none is left after the last, which
        // JSON does not allow.
        texto += i == 0 ? QStringLiteral("\n    {") : QStringLiteral(",\n    {");
        // Texts pass through CadenaJson, while Puesto, Segundos, Importe and Euros go in bare as
        // numbers; whatever TextoArchivo returns must therefore be a valid JSON number.
        texto += QStringLiteral("\"Puesto\": %1").arg(i + 1) + QStringLiteral(", \"Fecha\": ") +
                 CadenaJson(TextoFechaIso(l.Fecha)) + QStringLiteral(", \"Hora\": ") +
                 CadenaJson(Hora(l.Hora)) + QStringLiteral(", \"Duracion\": ") +
                 CadenaJson(Hora(l.Duracion)) + QStringLiteral(", \"Segundos\": ") +
                 QString::number(l.Segundos) + QStringLiteral(", \"Importe\": ") +
                 l.Importe.TextoArchivo() + QStringLiteral(", \"Tarifa\": ") +
                 CadenaJson(l.Tarifa) + QStringLiteral(", \"Euros\": ") + EurosDatos(l.Importe);
        // Without periods the key is missing altogether, not present with an empty text.
        if (!d.PeriodoDe.isEmpty())
            texto +=
                QStringLiteral(", \"Periodo\": ") + CadenaJson(d.PeriodoDe.value(llamadas.at(i)));
        texto += QLatin1Char('}');
    }
    // An empty list closes on the same line, as []; otherwise the bracket goes on a line of its
    // own. The key of the second list is opened here in both cases.
    texto += llamadas.isEmpty() ? QStringLiteral("],\n  \"Dias\": [")
                                : QStringLiteral("\n  ],\n  \"Dias\": [");
    const QVector<MasCaras::Dia> dias = MasCaras::Dias(d.Lista, d.Cuantas);
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const MasCaras::Dia& dia = dias.at(i);
        texto += i == 0 ? QStringLiteral("\n    {") : QStringLiteral(",\n    {");
        texto += QStringLiteral("\"Puesto\": %1, \"Fecha\": ").arg(i + 1) +
                 CadenaJson(dia.Fecha.toString(Qt::ISODate)) +
                 QStringLiteral(", \"Llamadas\": %1, \"Conexion\": %2, \"Importe\": ")
                     .arg(dia.Llamadas)
                     .arg(dia.Conexion) +
                 dia.Importe.TextoArchivo() + QStringLiteral(", \"Euros\": ") +
                 EurosDatos(dia.Importe) + QLatin1Char('}');
    }
    // Closes the list of days by the same rule, and then the outer object.
    texto += dias.isEmpty() ? QStringLiteral("]\n}\n") : QStringLiteral("\n  ]\n}\n");
    return texto.toUtf8();
}

} // namespace TextosMasCaras
