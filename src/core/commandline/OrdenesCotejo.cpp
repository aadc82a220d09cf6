// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/OrdenesCotejo.h"

#include "bill/ExportacionCotejo.h"
#include "bill/LectorFactura.h"
#include "bill/LlamadasGuardadas.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "history/Historial.h"

#include <QDir>
#include <QTime>

namespace OrdenesCotejo {

namespace {

using LineaOrdenes::EnUnaLinea;
using LineaOrdenes::Fallo;
using LineaOrdenes::Respuesta;
using LineaOrdenes::Uso;
using Estado = ParCotejo::Estado;

// Compares an operator's bill with the calls kept on disk and gives the result as terminal text,
// CSV or JSON. Atender checks the options first, then reads the bill, gathers the calls of the two
// logs and the history, and hands both to Cotejo::Cotejar. The one ResultadoCotejo that comes back
// decides the exit status and feeds the chosen output, so the two cannot disagree. Texto builds
// the form for people, with the small functions above it for its dates, amounts and table rows.
const QString Programa = QStringLiteral("tarimetro");

QString Fecha(QDate fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

// Seconds since midnight as a time of day: 3661 gives 01:01:01. QTime wraps at midnight, so 86400
// would show as 00:00:00.
QString Hora(int segundos)
{
    return QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss"));
}

// The seconds are capped at the largest qint32 before the cast; without the cap, 2147483648 would
// turn negative.
QString Duracion(qint64 segundos)
{
    return General::FormatoHora(qint32(std::min<qint64>(segundos, 2147483647)));
}

/** An amount as the bill gives it: pesetas, or euros for a bill in euros. */
QString Importe(Dinero pesetas, Moneda unidad, const QLocale& local)
{
    // The amount comes in pesetas whatever the unit, so a bill in euros needs the division here.
    if (unidad == Moneda::Euros)
        return Formatos::FormatoFijo(pesetas.ADouble() / PesetasPorEuro, local) +
               QStringLiteral(" €");
    return pesetas.TextoFijo(local) + QStringLiteral(" pts");
}

// Unlike the overload above, the amount of a bill line is already in that line's own unit: it is
// printed as it is, and dividing it would convert it twice.
QString Importe(const LlamadaFactura& l, const QLocale& local)
{
    if (l.Unidad == Moneda::Euros)
        return Formatos::FormatoFijo(l.Importe.ADouble(), local) + QStringLiteral(" €");
    return l.Importe.TextoFijo(local) + QStringLiteral(" pts");
}

QString Inicio(const ParCotejo& par)
{
    return QStringLiteral("  ") + Fecha(par.Fecha()) + QStringLiteral("  ") + Hora(par.Hora());
}

// The sign tells the side: 5 gives "(en el registro 5 s después)" and -5 the same with "antes".
// Zero gives nothing, so a row whose start agrees carries no note.
QString Desfase(qint64 segundos)
{
    if (segundos == 0)
        return QString();
    return QStringLiteral(" (en el registro %1 s %2)")
        .arg(std::abs(segundos))
        .arg(segundos > 0 ? QStringLiteral("después") : QStringLiteral("antes"));
}

// A row is two spaces, a label of 14, pesetas in 14 and euros in 12. The heading in Texto is laid
// out by hand to these widths, so both must change together.
QString Fila(const QString& etiqueta, Dinero pesetas, const QLocale& local)
{
    return QStringLiteral("  ") + etiqueta.leftJustified(14) +
           pesetas.TextoFijo(local).rightJustified(14) +
           Formatos::FormatoFijo(pesetas.ADouble() / PesetasPorEuro, local).rightJustified(12) +
           QLatin1Char('\n');
}

} // namespace

// The value name is what makes QCommandLineParser demand a value after --cotejar.
QList<QCommandLineOption> Opciones()
{
    return {QCommandLineOption(QStringLiteral("cotejar"), QString(), QStringLiteral("factura"))};
}

QString TextoAyuda()
{
    return QStringLiteral(
        "  --cotejar <factura>        Coteja la lista de llamadas de la factura con las\n"
        "                             guardadas (\"llamadas.rdl\", \"antiguas.rdl\" y el\n"
        "                             historial): las que difieren, las que solo están en\n"
        "                             un lado, las líneas ilegibles y los totales; con\n"
        "                             --exportar, como datos. Termina con 0 si todo\n"
        "                             coincide y con 3 si algo difiere.\n");
}

QString Texto(const QString& factura, const ResultadoCotejo& cotejo, const QLocale& local)
{
    const TotalesCotejo& t = cotejo.Totales;
    QString texto = QStringLiteral("Factura: ") +
                    LectorFactura::Visible(QDir::toNativeSeparators(factura), 4096) +
                    QLatin1Char('\n');
    if (cotejo.Primero.isValid())
        texto += QStringLiteral("Días facturados: del %1 al %2\n")
                     .arg(Fecha(cotejo.Primero), Fecha(cotejo.Ultimo));

    // One pass sorts the pairs into three texts, so the sections come out in a fixed order while
    // each keeps the order of cotejo.Lineas.
    QString difieren, soloFactura, soloRegistro;
    for (const ParCotejo& par : cotejo.Lineas) {
        switch (par.Tipo) {
        case Estado::Coincide:
            break;
        case Estado::Difiere:
            // Both sides of the pair are read here, so Difiere needs both Facturada and
            // Registrada. The log's amount is shown in the unit of the bill line, to stand beside
            // it in like terms.
            difieren += Inicio(par) +
                        QStringLiteral("  duración %1 / %2, importe %3 / %4%5\n")
                            .arg(Duracion(par.Facturada->Duracion),
                                 Duracion(Cotejo::SegundosDuracion(*par.Registrada)),
                                 Importe(*par.Facturada, local),
                                 Importe(par.Registrada->Importe, par.Facturada->Unidad, local),
                                 Desfase(par.Desfase()));
            break;
        case Estado::SoloFactura:
            // Only Facturada is read: there is no call of the log in this case.
            soloFactura += Inicio(par) + QStringLiteral("  duración %1, importe %2 (línea %3)\n")
                                             .arg(Duracion(par.Facturada->Duracion),
                                                  Importe(*par.Facturada, local))
                                             .arg(par.Facturada->Linea);
            break;
        case Estado::SoloRegistro:
            // With no bill line to take the unit from, the unit of the whole comparison is used.
            soloRegistro +=
                Inicio(par) + QStringLiteral("  duración %1, importe %2\n")
                                  .arg(Duracion(Cotejo::SegundosDuracion(*par.Registrada)),
                                       Importe(par.Registrada->Importe, cotejo.Unidad, local));
            break;
        }
    }
    if (!difieren.isEmpty())
        texto += QStringLiteral("\nLlamadas que difieren (factura / registro):\n") + difieren;
    if (!soloFactura.isEmpty())
        texto += QStringLiteral("\nLlamadas que solo están en la factura:\n") + soloFactura;
    if (!soloRegistro.isEmpty())
        texto += QStringLiteral("\nLlamadas que solo están en el registro:\n") + soloRegistro;
    if (!cotejo.Ilegibles.isEmpty()) {
        texto += QStringLiteral("\nLíneas de la factura que no se han podido leer:\n");
        // The reason goes in with the last arg, so a "%1" inside it is left alone, and it is
        // joined to keep one row for each line.
        for (const LineaIlegible& l : cotejo.Ilegibles)
            texto += QStringLiteral("  línea %1: %2\n").arg(l.Linea).arg(EnUnaLinea(l.Motivo));
    }

    // "Totales" and 9 spaces make 16 characters, the two spaces and the label of 14 that Fila
    // writes.
    texto += QStringLiteral("\nTotales") + QString(9, QLatin1Char(' ')) +
             QStringLiteral("Pesetas").rightJustified(14) +
             QStringLiteral("Euros").rightJustified(12) + QLatin1Char('\n');
    texto += Fila(QStringLiteral("Factura"), t.Factura, local);
    texto += Fila(QStringLiteral("Registro"), t.Registro, local);
    texto += Fila(QStringLiteral("Diferencia"), t.Diferencia(), local);
    texto += QStringLiteral("\nCoinciden %1, difieren %2, solo en la factura %3, solo en el "
                            "registro %4, líneas ilegibles %5.\n")
                 .arg(t.Coinciden)
                 .arg(t.Difieren)
                 .arg(t.SoloFactura)
                 .arg(t.SoloRegistro)
                 .arg(cotejo.Ilegibles.size());
    if (cotejo.TodoCoincide())
        texto += QStringLiteral("La factura coincide con el registro.\n");
    return texto;
}

// Empty means that --cotejar was not given and the caller may try other commands. Wrong options
// end with status 2 before any file is opened.
std::optional<Respuesta> Atender(const QCommandLineParser& lector, const QLocale& local)
{
    if (!lector.isSet(QStringLiteral("cotejar")))
        return std::nullopt;
    // OrdenesHistorial::Atender does not look at --cotejar, so these mixtures are refused only if
    // this function is asked first.
    for (const char* otra : {"resumen", "historial", "comparar", "top", "anio", "antiguas"})
        if (lector.isSet(QLatin1String(otra)))
            return Uso(QStringLiteral("--cotejar y --%1 no van juntas").arg(QLatin1String(otra)));
    const QStringList facturas = lector.values(QStringLiteral("cotejar"));
    if (facturas.size() > 1)
        return Uso(QStringLiteral("--cotejar se da una sola vez"));
    // Stays empty without --exportar, which selects the text at the end.
    QString formato;
    if (lector.isSet(QStringLiteral("exportar"))) {
        const QStringList formatos = lector.values(QStringLiteral("exportar"));
        if (formatos.size() > 1)
            return Uso(QStringLiteral("--exportar se da una sola vez"));
        // Lower case lets "CSV" through; the message below repeats the format as it was typed.
        formato = formatos.first().toLower();
        if (formato != QLatin1String("csv") && formato != QLatin1String("json"))
            return Uso(QStringLiteral("formato de exportación desconocido: «") +
                       LectorFactura::Visible(formatos.first()) +
                       QStringLiteral("»; use csv o json"));
    }

    const QString ruta = facturas.first();
    // A bill that cannot be read ends the command with status 1, before the logs are touched.
    const ResultadoDe<Factura> factura = LectorFactura::Leer(ruta);
    if (!factura.Correcta)
        return Fallo(1, QStringLiteral("no se pudo leer la factura ") +
                            LectorFactura::Visible(QDir::toNativeSeparators(ruta), 4096) +
                            QStringLiteral(": ") + factura.Motivo);
    const LlamadasGuardadas::Reunion guardadas =
        LlamadasGuardadas::Reunir(LlamadasGuardadas::Archivos(
            LineaOrdenes::RutaLlamadas(), LineaOrdenes::RutaAntiguas(), Historial::Carpeta()));
    const ResultadoCotejo cotejo = Cotejo::Cotejar(factura.Valor, guardadas.Lista);

    Respuesta respuesta;
    // The status follows the comparison alone: a warning from the logs goes to standard error and
    // does not change it by itself.
    respuesta.Estado = cotejo.TodoCoincide() ? EstadoCoincide : EstadoDifiere;
    // A log that could not be read leaves its calls out: said beside any form of the answer.
    for (const QString& aviso : guardadas.Avisos)
        respuesta.Error += (Programa + QStringLiteral(": ") + EnUnaLinea(aviso)).toUtf8() + '\n';
    if (formato == QLatin1String("csv"))
        respuesta.Salida = ExportacionCotejo::Csv(cotejo);
    else if (formato == QLatin1String("json"))
        respuesta.Salida = ExportacionCotejo::Json(cotejo);
    else
        respuesta.Salida = Texto(ruta, cotejo, local).toUtf8();
    return respuesta;
}

} // namespace OrdenesCotejo
