// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/OrdenesHistorial.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "calllog/Estadisticas.h"
#include "commandline/ExportacionLlamadas.h"
#include "commandline/ResumenLlamadas.h"
#include "common/Formatos.h"
#include "settings/Ajustes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace OrdenesHistorial {

namespace {

using LineaOrdenes::Respuesta;
using Periodo = Historial::Periodo;
using Suma = ResumenPeriodo::Suma;

const QString Programa = QStringLiteral("tarimetro");
// Fits two dates joined by " al " (24 characters) and a one-digit number such as " (2)" (4 more).
// A longer label is not cut; it pushes the rest of its row to the right.
constexpr int AnchoPeriodo = 28;

// The message goes to standard error alone and standard output stays empty. Line ends are not
// joined here, so a caller passing a reason that may span lines runs it through Linea first.
Respuesta Fallo(int estado, const QString& mensaje)
{
    return Respuesta{estado, QByteArray(),
                     (Programa + QStringLiteral(": ") + mensaje).toUtf8() + '\n'};
}

// Status 2 marks a wrong command line, as against the 1 of a log that could not be read.
Respuesta Uso(const QString& mensaje)
{
    return Fallo(2, mensaje + QStringLiteral(" (véase «tarimetro --help»)"));
}

// A fixed pattern, the same whatever locale the rest of the table is written in.
QString Fecha(QDate fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TextoPeriodo(const Periodo& p)
{
    QString texto = Fecha(p.Inicio) + QStringLiteral(" al ") + Fecha(p.Final);
    // The number is shown from 2 up, as in "15/01/1999 al 14/03/1999 (2)".
    if (p.Numero > 1)
        texto += QStringLiteral(" (%1)").arg(p.Numero);
    return texto;
}

double Euros(Dinero pesetas)
{
    return pesetas.ADouble() / PesetasPorEuro;
}

// One row of the table, for a period or for a year depending on the label. The widths 9, 12, 14
// and 11 are repeated in the heading that TextoHistorial writes, and both must change together.
QString Cifras(const QString& etiqueta, const Suma& s, const QLocale& local)
{
    return QStringLiteral("  ") + etiqueta.leftJustified(AnchoPeriodo) +
           QString::number(s.Llamadas).rightJustified(9) +
           Estadisticas::TextoDuracion(s.Conexion).rightJustified(12) +
           s.Importe.TextoPlano(local).rightJustified(14) +
           Formatos::FormatoFijo(Euros(s.Importe), local).rightJustified(11) + QLatin1Char('\n');
}

QString Estado(const Periodo& p)
{
    switch (p.Tipo) {
    case Periodo::Estado::Correcto:
        return QStringLiteral("correcto");
    case Periodo::Estado::Danado:
        return QStringLiteral("dañado");
    // Leaves the switch for the return below it, which also gives the function a result for a
    // value outside the enumeration.
    case Periodo::Estado::Ajeno:
        break;
    }
    return QStringLiteral("ajeno");
}

// Keeps a reason of several lines within one table row or one error line. Each line end becomes
// one space, so a blank line between paragraphs leaves two.
QString Linea(const QString& texto)
{
    QString linea = texto;
    linea.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return linea;
}

/** A log named by the command line, read whole; the answer of the failure otherwise. */
std::optional<Respuesta> LeerRegistro(const QString& ruta, Llamadas& lista)
{
    const QString visible = QDir::toNativeSeparators(ruta);
    // Checked before reading so that a missing log gets its own message instead of a read error.
    if (!QFileInfo::exists(ruta))
        return Fallo(1, QStringLiteral("no existe el registro ") + visible);
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    if (!lectura.Correcta) {
        QString mensaje = QStringLiteral("no se pudo leer el registro ") + visible;
        if (!lectura.Motivo.isEmpty())
            mensaje += QStringLiteral(": ") + lectura.Motivo;
        return Fallo(1, Linea(mensaje));
    }
    // The caller's list is filled only on success; every failure returns earlier and leaves it as
    // it was.
    lista = lectura.Lista;
    return std::nullopt;
}

Respuesta Comparar(bool antiguas, const QLocale& local)
{
    const QString ruta = antiguas ? LineaOrdenes::RutaAntiguas() : LineaOrdenes::RutaLlamadas();
    Llamadas lista;
    // A value here means failure, and that answer is passed on unchanged; an empty optional means
    // lista is ready.
    if (const std::optional<Respuesta> fallo = LeerRegistro(ruta, lista))
        return *fallo;
    // The IVA and the holidays as the windows apply them.
    const quint8 iva = Ajustes::LeerByte(Ajuste::IVA).value_or(0);
    const quint8 cuantoIVA = Ajustes::LeerByte(Ajuste::CuantoIVA).value_or(0);
    const bool festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);
    const QString lineas = ComparacionTarifas::Texto(
        ComparacionTarifas::Comparar(lista, iva, cuantoIVA, festivos), local);
    // Finds the longest label, measured up to its tab, for Alinear: tabs at 8 and 12 give 12. A
    // line without a tab yields -1, which the starting 0 outweighs.
    qsizetype ancho = 0;
    for (const QString& linea : lineas.split(QLatin1Char('\n')))
        ancho = qMax(ancho, linea.indexOf(QLatin1Char('\t')));
    const QString texto = QStringLiteral("Registro: ") + QDir::toNativeSeparators(ruta) +
                          QStringLiteral("\n\nComparación de tarifas, llamada a llamada\n") +
                          ResumenLlamadas::Alinear(lineas, ancho);
    return Respuesta{0, texto.toUtf8(), QByteArray()};
}

// Taken from the stored digits, without passing through a double, and placed in the JSON without
// quotes as a number.
QString NumeroJson(Dinero d)
{
    return d.TextoArchivo();
}

QString EurosDatos(Dinero pesetas)
{
    // QString::number ignores the locale and writes a decimal point, so the figure needs no quotes
    // in CSV and is a valid JSON number.
    return QString::number(Euros(pesetas), 'f', 2);
}

} // namespace

// Both are plain switches without a value. Their descriptions stay empty because TextoAyuda writes
// the help by hand. Atender also asks for --resumen, --exportar and --antiguas, which LineaOrdenes
// adds to the same parser from its own table.
QList<QCommandLineOption> Opciones()
{
    return {QCommandLineOption(QStringLiteral("historial"), QString()),
            QCommandLineOption(QStringLiteral("comparar"), QString())};
}

QString TextoAyuda()
{
    // Spaced by hand so that the descriptions start after 29 characters, where the help of
    // LineaOrdenes puts its own (2 of margin, 26 for the names and 1 space). A change of column
    // there has to be repeated here.
    return QStringLiteral(
        "  --historial                Muestra cada periodo concluido del historial y los\n"
        "                             totales de cada año; con --exportar, como datos.\n"
        "  --comparar                 Muestra lo que habrían costado las llamadas de\n"
        "                             \"llamadas.rdl\" (o de \"antiguas.rdl\" con --antiguas)\n"
        "                             con cada una de las tres tarifas.\n");
}

QString TextoHistorial(const QString& carpeta, const QVector<Periodo>& periodos,
                       const QLocale& local)
{
    QString texto =
        QStringLiteral("Historial: ") + QDir::toNativeSeparators(carpeta) + QStringLiteral("\n\n");
    // Returns before the heading, so an empty history shows one sentence and no empty table.
    if (periodos.isEmpty())
        return texto + QStringLiteral("  Aún no hay ningún periodo concluido en el historial.\n");
    texto += QStringLiteral("  ") + QStringLiteral("Periodo").leftJustified(AnchoPeriodo) +
             QStringLiteral("Llamadas").rightJustified(9) +
             QStringLiteral("Conexión").rightJustified(12) +
             QStringLiteral("Pesetas").rightJustified(14) +
             QStringLiteral("Euros").rightJustified(11) + QLatin1Char('\n');
    for (const Periodo& p : periodos) {
        switch (p.Tipo) {
        case Periodo::Estado::Correcto:
            texto += Cifras(TextoPeriodo(p), p.Figuras.Total, local);
            break;
        // A damaged period still shows its dates, but the file name and the reason take the place
        // of the figures.
        case Periodo::Estado::Danado:
            texto += QStringLiteral("  ") + TextoPeriodo(p).leftJustified(AnchoPeriodo) +
                     QStringLiteral("archivo dañado (%1): %2\n").arg(p.Nombre, Linea(p.Motivo));
            break;
        case Periodo::Estado::Ajeno:
            // For a file of this kind the name is all that is shown; its dates are not used here
            // or in the two data formats.
            texto += QStringLiteral("  ") + QStringLiteral("archivo ajeno: %1\n").arg(p.Nombre);
            break;
        }
    }
    // QMap walks its keys in ascending order, so the years come out from the oldest to the newest.
    const QMap<int, Suma> anios = Historial::TotalesPorAnio(periodos);
    if (!anios.isEmpty()) {
        texto += QStringLiteral("\nTotales por año, según la fecha de cada llamada\n");
        for (auto it = anios.cbegin(); it != anios.cend(); ++it)
            texto += Cifras(QString::number(it.key()), it.value(), local);
    }
    return texto;
}

QByteArray CsvHistorial(const QVector<Periodo>& periodos)
{
    using ExportacionLlamadas::CampoCsv;
    // Twelve columns shared by two kinds of row, told apart by Tipo: "periodo" and "anio". Each
    // row has to fill or skip all twelve, so a new column must be added in both loops.
    QString texto = QStringLiteral("Tipo,Inicio,Final,Archivo,Estado,Llamadas,Segundos,Conexion,"
                                   "Importe,Euros,Presupuesto,Motivo\r\n");
    // Five fields, from Llamadas to Euros, with no comma before or after; the callers write those.
    const auto cifras = [](const Suma& s) {
        return QString::number(s.Llamadas) + QLatin1Char(',') + QString::number(s.Segundos) +
               QLatin1Char(',') + QString::number(s.Conexion) + QLatin1Char(',') +
               s.Importe.TextoArchivo() + QLatin1Char(',') + EurosDatos(s.Importe);
    };
    for (const Periodo& p : periodos) {
        const bool fechas = p.Tipo != Periodo::Estado::Ajeno;
        texto += QStringLiteral("periodo,") +
                 (fechas ? p.Inicio.toString(Qt::ISODate) : QString()) + QLatin1Char(',') +
                 (fechas ? p.Final.toString(Qt::ISODate) : QString()) + QLatin1Char(',') +
                 CampoCsv(p.Nombre) + QLatin1Char(',') + CampoCsv(Estado(p)) + QLatin1Char(',');
        // Four commas make five empty fields, the same number cifras writes, so the columns after
        // them stay in place.
        texto +=
            p.Tipo == Periodo::Estado::Correcto ? cifras(p.Figuras.Total) : QStringLiteral(",,,,");
        // An absent budget leaves the field empty, while a budget of 0 is written as 0. The reason
        // keeps its line ends, which CampoCsv puts between quotes.
        texto += QLatin1Char(',') + (p.Presupuesto ? QString::number(*p.Presupuesto) : QString()) +
                 QLatin1Char(',') + CampoCsv(p.Motivo) + QStringLiteral("\r\n");
    }
    const QMap<int, Suma> anios = Historial::TotalesPorAnio(periodos);
    for (auto it = anios.cbegin(); it != anios.cend(); ++it) {
        // The three commas close the final date and skip Archivo and Estado; the two after the
        // figures leave Presupuesto and Motivo empty.
        texto += QStringLiteral("anio,%1-01-01,%1-12-31,,,").arg(it.key()) + cifras(it.value()) +
                 QStringLiteral(",,\r\n");
    }
    return texto.toUtf8();
}

QByteArray JsonHistorial(const QVector<Periodo>& periodos)
{
    using ExportacionLlamadas::CadenaJson;
    // The text opens with a comma, so it has to follow a key already written: Estado or the dates
    // in a period, Anio in a year.
    const auto cifras = [](const Suma& s) {
        return QStringLiteral(", \"Llamadas\": %1, \"Segundos\": %2, \"Conexion\": %3, "
                              "\"Importe\": %4, \"Euros\": %5")
            .arg(s.Llamadas)
            .arg(s.Segundos)
            .arg(s.Conexion)
            .arg(NumeroJson(s.Importe), EurosDatos(s.Importe));
    };
    QString texto = QStringLiteral("{\n  \"Periodos\": [");
    bool primera = true;
    for (const Periodo& p : periodos) {
        texto += primera ? QStringLiteral("\n    {") : QStringLiteral(",\n    {");
        primera = false;
        texto += QStringLiteral("\"Archivo\": ") + CadenaJson(p.Nombre) +
                 QStringLiteral(", \"Estado\": ") + CadenaJson(Estado(p));
        // Dates and figures that do not apply are left out as keys, while Presupuesto is present
        // in each period, as null when there is none.
        if (p.Tipo != Periodo::Estado::Ajeno)
            texto += QStringLiteral(", \"Inicio\": ") + CadenaJson(p.Inicio.toString(Qt::ISODate)) +
                     QStringLiteral(", \"Final\": ") + CadenaJson(p.Final.toString(Qt::ISODate));
        if (p.Tipo == Periodo::Estado::Correcto)
            texto += cifras(p.Figuras.Total);
        texto += QStringLiteral(", \"Presupuesto\": ") +
                 (p.Presupuesto ? QString::number(*p.Presupuesto) : QStringLiteral("null"));
        if (!p.Motivo.isEmpty())
            texto += QStringLiteral(", \"Motivo\": ") + CadenaJson(p.Motivo);
        texto += QLatin1Char('}');
    }
    // If no period was written, the bracket closes on the same line and gives an empty array.
    texto +=
        primera ? QStringLiteral("],\n  \"Anios\": [") : QStringLiteral("\n  ],\n  \"Anios\": [");
    const QMap<int, Suma> anios = Historial::TotalesPorAnio(periodos);
    // Set again because the second array needs its own first element without a comma.
    primera = true;
    for (auto it = anios.cbegin(); it != anios.cend(); ++it) {
        texto += primera ? QStringLiteral("\n    {") : QStringLiteral(",\n    {");
        primera = false;
        texto +=
            QStringLiteral("\"Anio\": %1").arg(it.key()) + cifras(it.value()) + QLatin1Char('}');
    }
    texto += primera ? QStringLiteral("]\n}\n") : QStringLiteral("\n  ]\n}\n");
    return texto.toUtf8();
}

std::optional<Respuesta> Atender(const QCommandLineParser& lector, const QLocale& local)
{
    const bool historial = lector.isSet(QStringLiteral("historial"));
    const bool comparar = lector.isSet(QStringLiteral("comparar"));
    // The empty answer tells LineaOrdenes to go on with its own commands. It asks here before
    // checking those, so --exportar beside --historial is not taken for an export of the log.
    if (!historial && !comparar)
        return std::nullopt;
    if (historial && comparar)
        return Uso(QStringLiteral("--historial y --comparar no van juntas"));
    if (lector.isSet(QStringLiteral("resumen")))
        return Uso((historial ? QStringLiteral("--historial") : QStringLiteral("--comparar")) +
                   QStringLiteral(" y --resumen no van juntas"));

    if (comparar) {
        if (lector.isSet(QStringLiteral("exportar")))
            return Uso(QStringLiteral("--comparar y --exportar no van juntas"));
        // Comparar is the one command here that takes --antiguas, to choose the log; --historial
        // refuses it below.
        return Comparar(lector.isSet(QStringLiteral("antiguas")), local);
    }

    if (lector.isSet(QStringLiteral("antiguas")))
        return Uso(QStringLiteral("--historial y --antiguas no van juntas: el historial ya "
                                  "tiene cada periodo concluido"));
    // Without --exportar this matches neither csv nor json, and the answer falls through to the
    // text table at the end.
    QString formato;
    if (lector.isSet(QStringLiteral("exportar"))) {
        const QStringList formatos = lector.values(QStringLiteral("exportar"));
        // The parser collects every value given, so a repeated option is refused instead of one
        // value being picked silently.
        if (formatos.size() > 1)
            return Uso(QStringLiteral("--exportar se da una sola vez"));
        // Lower case makes "CSV" and "csv" the same; the error message repeats the value as it was
        // typed.
        formato = formatos.first().toLower();
        if (formato != QLatin1String("csv") && formato != QLatin1String("json"))
            return Uso(QStringLiteral("formato de exportación desconocido: «") + formatos.first() +
                       QStringLiteral("»; use csv o json"));
    }
    // Only read: a command writes no summary.
    const QVector<Periodo> periodos = Historial::Listar(Historial::Resumenes::Leer);
    if (formato == QLatin1String("csv"))
        return Respuesta{0, CsvHistorial(periodos), QByteArray()};
    if (formato == QLatin1String("json"))
        return Respuesta{0, JsonHistorial(periodos), QByteArray()};
    // Of the three forms only this one uses the locale; the data formats read the same everywhere.
    // Damaged files appear as rows of the answer, so the status is still 0.
    return Respuesta{0, TextoHistorial(Historial::Carpeta(), periodos, local).toUtf8(),
                     QByteArray()};
}

} // namespace OrdenesHistorial
