// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill/ExportacionCotejo.h"

#include "common/Formatos.h"

#include <QTime>

namespace {

using Formatos::CadenaJson;

// Turns a finished comparison of bill and call log into bytes for other programs, as JSON or CSV.
// Both writers walk the pairs in the order they come and take day, time, state name and the two
// sides' values from the same helpers, so the formats agree on each pair. A side that is absent
// travels as an empty string: the CSV leaves the field empty and the JSON turns it into null.
// Unreadable bill lines and totals go only into the JSON.
QString Fecha(const ParCotejo& par)
{
    return par.Fecha().toString(Qt::ISODate);
}

QString Hora(const ParCotejo& par)
{
    // Hora() counts seconds from midnight: 3725 gives "01:02:05".
    return QTime(0, 0).addSecs(par.Hora()).toString(QStringLiteral("HH:mm:ss"));
}

/** The four values of a line, as text, empty where that side has none. */
struct Valores
{
    QString DuracionFactura, DuracionRegistro, ImporteFactura, ImporteRegistro;
};

Valores ValoresDe(const ParCotejo& par)
{
    // Each side is filled only if present, since its optional must not be dereferenced otherwise.
    // The bill's amount is converted to pesetas here, so both amounts of a line are in one unit.
    Valores v;
    if (par.Facturada) {
        v.DuracionFactura = QString::number(par.Facturada->Duracion);
        v.ImporteFactura = par.Facturada->ImportePesetas().TextoArchivo();
    }
    if (par.Registrada) {
        v.DuracionRegistro = QString::number(Cotejo::SegundosDuracion(*par.Registrada));
        v.ImporteRegistro = par.Registrada->Importe.TextoArchivo();
    }
    return v;
}

QString ONulo(const QString& valor)
{
    // The value goes into the JSON without quotes, so it has to be a number already.
    return valor.isEmpty() ? QStringLiteral("null") : valor;
}

QString Suma(Dinero pesetas)
{
    // QString::number writes a decimal point whatever the user's locale, as JSON needs.
    return QStringLiteral("{\"pesetas\": %1, \"euros\": %2}")
        .arg(pesetas.TextoArchivo(), QString::number(pesetas.ADouble() / PesetasPorEuro, 'f', 2));
}

} // namespace

QString ExportacionCotejo::NombreEstado(ParCotejo::Estado estado)
{
    switch (estado) {
    case ParCotejo::Estado::Coincide:
        return QStringLiteral("coincide");
    case ParCotejo::Estado::Difiere:
        return QStringLiteral("difiere");
    case ParCotejo::Estado::SoloFactura:
        return QStringLiteral("solo_factura");
    // Leaves the switch for the final return, which also gives the function a result after the
    // last case.
    case ParCotejo::Estado::SoloRegistro:
        break;
    }
    return QStringLiteral("solo_registro");
}

QByteArray ExportacionCotejo::Json(const ResultadoCotejo& cotejo)
{
    QString json = QStringLiteral("{\n  \"lineas\": [");
    for (qsizetype i = 0; i < cotejo.Lineas.size(); ++i) {
        const ParCotejo& par = cotejo.Lineas.at(i);
        const Valores v = ValoresDe(par);
        json +=
            (i ? QStringLiteral(",\n    ") : QStringLiteral("\n    ")) +
            QStringLiteral("{\"estado\": \"%1\", \"fecha\": \"%2\", \"hora\": \"%3\", "
                           "\"duracion_factura\": %4, \"duracion_registro\": %5, "
                           "\"importe_factura\": %6, \"importe_registro\": %7}")
                .arg(NombreEstado(par.Tipo), Fecha(par), Hora(par), ONulo(v.DuracionFactura),
                     ONulo(v.DuracionRegistro), ONulo(v.ImporteFactura), ONulo(v.ImporteRegistro));
    }
    // An empty list closes on its own line as "[]"; otherwise the bracket goes on a new one.
    json += cotejo.Lineas.isEmpty() ? QStringLiteral("],\n") : QStringLiteral("\n  ],\n");
    json += QStringLiteral("  \"ilegibles\": [");
    for (qsizetype i = 0; i < cotejo.Ilegibles.size(); ++i) {
        const LineaIlegible& l = cotejo.Ilegibles.at(i);
        // The reason may quote the bill and so hold a "%1" of its own. It is inserted last, so
        // that no later arg() replaces anything inside it.
        json += (i ? QStringLiteral(",\n    ") : QStringLiteral("\n    ")) +
                QStringLiteral("{\"linea\": %1, \"motivo\": %2}")
                    .arg(l.Linea)
                    .arg(CadenaJson(l.Motivo));
    }
    json += cotejo.Ilegibles.isEmpty() ? QStringLiteral("],\n") : QStringLiteral("\n  ],\n");
    const TotalesCotejo& t = cotejo.Totales;
    json += QStringLiteral("  \"totales\": {\"factura\": %1, \"registro\": %2, \"diferencia\": %3, "
                           "\"coincide\": %4, \"difiere\": %5, \"solo_factura\": %6, "
                           "\"solo_registro\": %7, \"ilegibles\": %8}\n}\n")
                .arg(Suma(t.Factura), Suma(t.Registro), Suma(t.Diferencia()))
                .arg(t.Coinciden)
                .arg(t.Difieren)
                .arg(t.SoloFactura)
                .arg(t.SoloRegistro)
                .arg(cotejo.Ilegibles.size());
    return json.toUtf8();
}

QByteArray ExportacionCotejo::Csv(const ResultadoCotejo& cotejo)
{
    QString csv = QStringLiteral("estado,fecha,hora,duracion_factura,duracion_registro,"
                                 "importe_factura,importe_registro\r\n");
    for (const ParCotejo& par : cotejo.Lineas) {
        const Valores v = ValoresDe(par);
        // Fields are joined without quoting, so none of them may contain a comma, a quote or a
        // line break.
        csv += QStringList{NombreEstado(par.Tipo), Fecha(par),         Hora(par),
                           v.DuracionFactura,      v.DuracionRegistro, v.ImporteFactura,
                           v.ImporteRegistro}
                   .join(QLatin1Char(',')) +
               QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}
