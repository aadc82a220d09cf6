// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/OrdenesHistorial.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "calllog/Estadisticas.h"
#include "commandline/ExportacionLlamadas.h"
#include "commandline/ResumenLlamadas.h"
#include "commandline/TextosMasCaras.h"
#include "common/Formatos.h"
#include "history/SeleccionHistorial.h"
#include "settings/Ajustes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace OrdenesHistorial {

namespace {

using LineaOrdenes::Eco;
using LineaOrdenes::Fallo;
using LineaOrdenes::Respuesta;
using LineaOrdenes::Uso;
using Periodo = Historial::Periodo;
using Suma = ResumenPeriodo::Suma;

// Answers the commands on past and current calls: the list of periods, the comparison of tariffs,
// the dearest calls and the export of one year. Atender refuses bad mixtures of options first,
// then passes control to one branch, which loads its data and returns a finished Respuesta. Work
// on one log goes through LeerRegistro; work on a year goes through LeerAnioEntero, which joins
// the current period to the history and picks the calls of that year. The history has three
// writers, for text, CSV and JSON, fed with the same periods. Failures travel as an optional
// Respuesta: empty means carry on.
const QString Programa = QStringLiteral("tarimetro");
// Wide enough for two dates and a one-digit number: "01/01/2024 al 31/01/2024 (2)" is 28
// characters. leftJustified does not cut, so a longer label pushes the rest of its row to the
// right.
constexpr int AnchoPeriodo = 28;

QString Fecha(QDate fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

// The current period has no end to show, and its start may be unknown too, hence the wording
// without a date. For the others the number is added only from 2 up, so a first period reads as
// plain dates.
QString TextoPeriodo(const Periodo& p)
{
    if (p.EnCurso)
        return p.Inicio.isValid() ? QStringLiteral("en curso desde ") + Fecha(p.Inicio)
                                  : QStringLiteral("periodo en curso");
    QString texto = Fecha(p.Inicio) + QStringLiteral(" al ") + Fecha(p.Final);
    if (p.Numero > 1)
        texto += QStringLiteral(" (%1)").arg(p.Numero);
    return texto;
}

double Euros(Dinero pesetas)
{
    return pesetas.ADouble() / PesetasPorEuro;
}

// The widths 9, 12, 14 and 11 after the label are those of the heading in TextoHistorial; change
// them in both places.
QString Cifras(const QString& etiqueta, const Suma& s, const QLocale& local)
{
    return QStringLiteral("  ") + etiqueta.leftJustified(AnchoPeriodo) +
           QString::number(s.Llamadas).rightJustified(9) +
           Estadisticas::TextoDuracion(s.Conexion).rightJustified(12) +
           s.Importe.TextoPlano(local).rightJustified(14) +
           Formatos::FormatoFijo(Euros(s.Importe), local).rightJustified(11) + QLatin1Char('\n');
}

// These words go into the CSV and JSON output, so changing one changes the data that other
// programs read. Ajeno leaves the switch for the last return, which gives every path a value.
QString Estado(const Periodo& p)
{
    switch (p.Tipo) {
    case Periodo::Estado::Correcto:
        return QStringLiteral("correcto");
    case Periodo::Estado::Danado:
        return QStringLiteral("dañado");
    case Periodo::Estado::Pendiente:
        return QStringLiteral("pendiente");
    case Periodo::Estado::Ajeno:
        break;
    }
    return QStringLiteral("ajeno");
}

// Reasons may hold line ends; each becomes a space, so "a\nb" reads "a b" and neither a table row
// nor the line of standard error is broken.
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
        // The reason is optional: without one the message ends at the path, with no stray colon.
        if (!lectura.Motivo.isEmpty())
            mensaje += QStringLiteral(": ") + lectura.Motivo;
        return Fallo(1, Linea(mensaje));
    }
    // The caller's list is set only on success; every failure above leaves it as it was.
    lista = lectura.Lista;
    return std::nullopt;
}

/** The comparison of the tariffs for a list of calls, under the line that names where they are. */
Respuesta CompararLista(const QString& origen, const Llamadas& lista, const QLocale& local)
{
    // The IVA and the holidays as the windows apply them.
    const quint8 iva = Ajustes::LeerByte(Ajuste::IVA).value_or(0);
    // A setting with no value counts as 0, as for the IVA above.
    const quint8 cuantoIVA = Ajustes::LeerByte(Ajuste::CuantoIVA).value_or(0);
    const bool festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);
    const QString lineas = ComparacionTarifas::Texto(
        ComparacionTarifas::Comparar(lista, iva, cuantoIVA, festivos), local);
    // Finds the longest label, the text before the tab, so that Alinear can set the figures in a
    // column. A line without a tab gives -1, which never beats the starting 0.
    qsizetype ancho = 0;
    for (const QString& linea : lineas.split(QLatin1Char('\n')))
        ancho = qMax(ancho, linea.indexOf(QLatin1Char('\t')));
    const QString texto = origen +
                          QStringLiteral("\n\nComparación de tarifas, llamada a llamada\n") +
                          ResumenLlamadas::Alinear(lineas, ancho);
    return Respuesta{0, texto.toUtf8(), QByteArray()};
}

// Takes any log by its path: the two usual ones and the one named by the user all come through
// here, and a failed read is returned as the answer.
Respuesta Comparar(const QString& ruta, const QLocale& local)
{
    Llamadas lista;
    if (const std::optional<Respuesta> fallo = LeerRegistro(ruta, lista))
        return *fallo;
    return CompararLista(QStringLiteral("Registro: ") + QDir::toNativeSeparators(ruta), lista,
                         local);
}

// Written into the JSON without quotes, so the text must stay a plain number.
QString NumeroJson(Dinero d)
{
    return d.TextoArchivo();
}

// QString::number ignores the locale: it writes a point and two decimals, as in 12.50. A decimal
// comma would split the CSV field in two and break the JSON.
QString EurosDatos(Dinero pesetas)
{
    return QString::number(Euros(pesetas), 'f', 2);
}

/** The years of the data: every one, or the one asked for alone. */
QMap<int, Suma> Anios(const QVector<Periodo>& periodos, std::optional<int> anio)
{
    if (!anio)
        return Historial::TotalesPorAnio(periodos);
    // With a year asked for, the map has exactly one entry, even when the sum is zero, so the data
    // always carry a row for that year.
    return {{*anio, SeleccionHistorial::SumaDelAnio(periodos, *anio)}};
}

// What --top takes when no number follows it.
constexpr int CuantasPorOmision = 10;
// The upper limit accepted for --top.
constexpr int MaximoCuantas = MaximoLlamadas;
/** How much of what the user typed a message repeats. */
std::optional<Respuesta> LeerAnio(const QCommandLineParser& lector, std::optional<int>& anio)
{
    // Call this only when --anio is set: first() below needs at least one value.
    const QStringList valores = lector.values(QStringLiteral("anio"));
    if (valores.size() > 1)
        return Uso(QStringLiteral("--anio se da una sola vez"));
    // Exactly four digits: "2026" passes, while "26", "-026" and "02026" are refused. The pattern
    // is static, so it is compiled once.
    static const QRegularExpression cuatroCifras(QStringLiteral("^[0-9]{4}$"));
    if (!cuatroCifras.match(valores.first()).hasMatch())
        return Uso(QStringLiteral("año no válido: «") + Eco(valores.first()) +
                   QStringLiteral("»; escríbalo con cuatro cifras, como 2026"));
    // The pattern has already matched, so the conversion needs no check of its own.
    anio = valores.first().toInt();
    return std::nullopt;
}

// Needs --exportar to be set, since first() is read. On success formato holds "csv" or "json" in
// lower case, and the code that uses it relies on there being no third value.
std::optional<Respuesta> LeerFormato(const QCommandLineParser& lector, QString& formato)
{
    const QStringList formatos = lector.values(QStringLiteral("exportar"));
    if (formatos.size() > 1)
        return Uso(QStringLiteral("--exportar se da una sola vez"));
    formato = formatos.first().toLower();
    if (formato != QLatin1String("csv") && formato != QLatin1String("json"))
        return Uso(QStringLiteral("formato de exportación desconocido: «") + Eco(formatos.first()) +
                   QStringLiteral("»; use csv o json"));
    return std::nullopt;
}

/** The ended periods and, after them, the current one when its log is there. */
QVector<Periodo> ConActual(QVector<Periodo> periodos)
{
    const QString registro = LineaOrdenes::RutaLlamadas();
    if (QFileInfo::exists(registro)) {
        // Looks for the first foreign file, to put the current period before it. With two ended
        // periods and one foreign file the current one goes in at position 2; with no foreign file
        // find_if gives the end and it is appended.
        const auto ajeno = std::find_if(periodos.begin(), periodos.end(), [](const Periodo& p) {
            return p.Tipo == Periodo::Estado::Ajeno;
        });
        periodos.insert(ajeno, Historial::Actual(registro));
    }
    return periodos;
}

/** Every call of the year, from every period; the periods that cannot be read are named. */
struct Anio
{
    // The periods kept for the year; OrigenAnio counts the ones that gave calls.
    QVector<Periodo> Periodos;
    // The calls chosen, the period of each, and the names of the damaged periods. Lista and
    // PeriodoDe are handed on together and must stay in step.
    SeleccionHistorial::Seleccion Elegidas;
};

// Gathers in three steps: list the ended periods, add the current one, and keep those of the year.
// Only then are the calls read, from the periods that remain.
Anio LeerAnioEntero(int anio)
{
    Anio a;
    // Asks for Resumenes::Leer, not for LeerYActualizar as the plain --historial does.
    a.Periodos =
        SeleccionHistorial::DelAnio(ConActual(Historial::Listar(Historial::Resumenes::Leer)), anio);
    a.Elegidas = SeleccionHistorial::Leer(a.Periodos, anio);
    return a;
}

/** A warning for standard error when a damaged period leaves calls of the year out. */
QByteArray AvisoDanados(const SeleccionHistorial::Seleccion& seleccion, int anio)
{
    // An empty answer leaves standard error silent, so callers can assign the result without
    // testing it.
    if (seleccion.Danados.isEmpty())
        return QByteArray();
    // The names go in with the last arg, so a "%1" in a file name is not taken for a place to
    // fill. The number picks the wording: 1 gives "un periodo", 3 gives "3 periodos".
    return (Programa +
            QStringLiteral(": aviso: no se cuentan las llamadas de %1 de %2, que no se pueden "
                           "leer: %3")
                .arg(anio)
                .arg(seleccion.Danados.size() == 1
                         ? QStringLiteral("un periodo")
                         : QStringLiteral("%1 periodos").arg(seleccion.Danados.size()))
                .arg(seleccion.Danados.join(QStringLiteral(", "))))
               .toUtf8() +
           '\n';
}

QString OrigenAnio(int anio, const Anio& a)
{
    // Only periods read correctly whose figures include the year are counted: a damaged one is
    // named in the warning instead. One gives the singular; zero, like two or more, takes the
    // plural.
    qsizetype leidos = 0;
    for (const Periodo& p : a.Periodos)
        if (p.Tipo == Periodo::Estado::Correcto && p.Figuras.PorAnio.contains(anio))
            ++leidos;
    return QStringLiteral("Año %1: %2")
        .arg(anio)
        .arg(leidos == 1 ? QStringLiteral("las llamadas de 1 periodo")
                         : QStringLiteral("las llamadas de %1 periodos").arg(leidos));
}

// CompararLista leaves Error empty, so the warning is added afterwards. The status stays 0 even
// when damaged periods leave calls out.
Respuesta CompararAnio(int anio, const QLocale& local)
{
    const Anio a = LeerAnioEntero(anio);
    Respuesta respuesta = CompararLista(OrigenAnio(anio, a), a.Elegidas.Lista, local);
    respuesta.Error = AvisoDanados(a.Elegidas, anio);
    return respuesta;
}

// Whatever is not "csv" is written as JSON, which holds because LeerFormato lets only those two
// through. Damaged periods give a warning beside the data, not inside it, so the output can still
// be parsed.
Respuesta ExportarAnio(int anio, const QString& formato)
{
    const Anio a = LeerAnioEntero(anio);
    const Llamadas& lista = a.Elegidas.Lista;
    return Respuesta{0,
                     formato == QLatin1String("csv")
                         ? ExportacionLlamadas::Csv(lista, a.Elegidas.PeriodoDe)
                         : ExportacionLlamadas::Json(lista, a.Elegidas.PeriodoDe),
                     AvisoDanados(a.Elegidas, anio)};
}

// Both sources fill the same Datos, so the three formats below need not know where the calls came
// from. An empty formato means text.
Respuesta Top(int cuantas, std::optional<int> anio, const QString& formato, const QLocale& local)
{
    TextosMasCaras::Datos datos;
    datos.Cuantas = cuantas;
    QString origen;
    QByteArray aviso;
    if (anio) {
        // For a year each call also carries its period. Damaged periods only give a warning here,
        // whereas in the other branch a log that cannot be read ends the command with status 1.
        const Anio a = LeerAnioEntero(*anio);
        datos.Lista = a.Elegidas.Lista;
        datos.PeriodoDe = a.Elegidas.PeriodoDe;
        origen = OrigenAnio(*anio, a);
        aviso = AvisoDanados(a.Elegidas, *anio);
    } else {
        const QString ruta = LineaOrdenes::RutaLlamadas();
        if (const std::optional<Respuesta> fallo = LeerRegistro(ruta, datos.Lista))
            return *fallo;
        origen = QStringLiteral("Registro: ") + QDir::toNativeSeparators(ruta);
    }
    if (formato == QLatin1String("csv"))
        return Respuesta{0, TextosMasCaras::Csv(datos), aviso};
    if (formato == QLatin1String("json"))
        return Respuesta{0, TextosMasCaras::Json(datos), aviso};
    return Respuesta{0, TextosMasCaras::Texto(origen, datos, local).toUtf8(), aviso};
}
} // namespace

// --historial, --comparar and --top have no value name, so the parser treats them as plain
// switches. In "--top 5" the 5 therefore arrives as a positional argument, which is how the number
// and the log can be left out; Atender picks them up. --anio does have a value name and must be
// followed by its value.
QList<QCommandLineOption> Opciones()
{
    return {QCommandLineOption(QStringLiteral("historial"), QString()),
            QCommandLineOption(QStringLiteral("comparar"), QString()),
            QCommandLineOption(QStringLiteral("top"), QString()),
            QCommandLineOption(QStringLiteral("anio"), QString(), QStringLiteral("x"))};
}

QString TextoAyuda()
{
    return QStringLiteral(
        "  --historial                Muestra cada periodo concluido del historial y los\n"
        "                             totales de cada año; con --exportar, como datos.\n"
        "  --comparar [ARCHIVO]       Muestra lo que habrían costado las llamadas de\n"
        "                             \"llamadas.rdl\" (de \"antiguas.rdl\" con --antiguas, o\n"
        "                             del registro ARCHIVO) con cada una de las tres tarifas.\n"
        "  --top [N]                  Muestra las N llamadas y los N días más caros del\n"
        "                             periodo actual (10 si no se da N); con --exportar,\n"
        "                             como datos.\n"
        "  --anio <año>               --historial, --comparar, --top y --exportar toman las\n"
        "                             llamadas de ese año de todos los periodos, los\n"
        "                             concluidos y el actual.\n");
}

// The periods must come already filtered when a year is given: here it only chooses the wording
// and the totals, and drops no row.
QString TextoHistorial(const QString& carpeta, const QVector<Periodo>& periodos,
                       const QLocale& local, std::optional<int> anio)
{
    QString texto =
        QStringLiteral("Historial: ") + QDir::toNativeSeparators(carpeta) + QStringLiteral("\n\n");
    // Nothing to list: the answer ends here, without heading or totals, and says whether it is the
    // year or the whole history that is empty.
    if (periodos.isEmpty())
        return texto + (anio ? QStringLiteral("  Ningún periodo tiene llamadas de %1.\n").arg(*anio)
                             : QStringLiteral("  Aún no hay ningún periodo concluido en el "
                                              "historial.\n"));
    texto += QStringLiteral("  ") + QStringLiteral("Periodo").leftJustified(AnchoPeriodo) +
             QStringLiteral("Llamadas").rightJustified(9) +
             QStringLiteral("Conexión").rightJustified(12) +
             QStringLiteral("Pesetas").rightJustified(14) +
             QStringLiteral("Euros").rightJustified(11) + QLatin1Char('\n');
    for (const Periodo& p : periodos) {
        switch (p.Tipo) {
        // Only a period read correctly has figures to show; the other cases put a note where the
        // numbers would be, so the file is still seen in the list.
        case Periodo::Estado::Correcto:
            texto += Cifras(TextoPeriodo(p), p.Figuras.Total, local);
            break;
        case Periodo::Estado::Danado:
            texto += QStringLiteral("  ") + TextoPeriodo(p).leftJustified(AnchoPeriodo) +
                     QStringLiteral("archivo dañado (%1): %2\n").arg(p.Nombre, Linea(p.Motivo));
            break;
        // A foreign file has no period to name, so its file name takes the place of the dates.
        case Periodo::Estado::Ajeno:
            texto += QStringLiteral("  ") + QStringLiteral("archivo ajeno: %1\n").arg(p.Nombre);
            break;
        case Periodo::Estado::Pendiente: // the command reads every log: it lists none of these
            texto += QStringLiteral("  ") + TextoPeriodo(p).leftJustified(AnchoPeriodo) +
                     QStringLiteral("sin leer todavía\n");
            break;
        }
    }
    // One total for the year asked for, and return before the table of all the years.
    if (anio) {
        texto += QStringLiteral("\nTotal de %1, según la fecha de cada llamada\n").arg(*anio);
        return texto + Cifras(QString::number(*anio),
                              SeleccionHistorial::SumaDelAnio(periodos, *anio), local);
    }
    const QMap<int, Suma> anios = Historial::TotalesPorAnio(periodos);
    if (!anios.isEmpty()) {
        texto += QStringLiteral("\nTotales por año, según la fecha de cada llamada\n");
        for (auto it = anios.cbegin(); it != anios.cend(); ++it)
            texto += Cifras(QString::number(it.key()), it.value(), local);
    }
    return texto;
}

// Each row has the same 12 fields, whether it is a period or a year; the first field tells them
// apart. Fields that do not apply are left empty, never dropped, so the columns stay in place.
QByteArray CsvHistorial(const QVector<Periodo>& periodos, std::optional<int> anio)
{
    using ExportacionLlamadas::CampoCsv;
    QString texto = QStringLiteral("Tipo,Inicio,Final,Archivo,Estado,Llamadas,Segundos,Conexion,"
                                   "Importe,Euros,Presupuesto,Motivo\r\n");
    // Gives the five fields from Llamadas to Euros, with no comma at either end: the callers add
    // those.
    const auto cifras = [](const Suma& s) {
        return QString::number(s.Llamadas) + QLatin1Char(',') + QString::number(s.Segundos) +
               QLatin1Char(',') + QString::number(s.Conexion) + QLatin1Char(',') +
               s.Importe.TextoArchivo() + QLatin1Char(',') + EurosDatos(s.Importe);
    };
    for (const Periodo& p : periodos) {
        // A foreign file leaves both date fields empty.
        const bool fechas = p.Tipo != Periodo::Estado::Ajeno;
        texto += QStringLiteral("periodo,") +
                 (fechas ? p.Inicio.toString(Qt::ISODate) : QString()) + QLatin1Char(',') +
                 (fechas ? p.Final.toString(Qt::ISODate) : QString()) + QLatin1Char(',') +
                 CampoCsv(p.Nombre) + QLatin1Char(',') + CampoCsv(Estado(p)) + QLatin1Char(',');
        // Four commas stand for the five empty figures of a period that was not read; an empty
        // field is not the same as a zero.
        texto +=
            p.Tipo == Periodo::Estado::Correcto ? cifras(p.Figuras.Total) : QStringLiteral(",,,,");
        // The budget is optional: no value gives an empty field, so it cannot be mistaken for a
        // budget of 0.
        texto += QLatin1Char(',') + (p.Presupuesto ? QString::number(*p.Presupuesto) : QString()) +
                 QLatin1Char(',') + CampoCsv(p.Motivo) + QStringLiteral("\r\n");
    }
    const QMap<int, Suma> anios = Anios(periodos, anio);
    for (auto it = anios.cbegin(); it != anios.cend(); ++it) {
        // The same year fills both dates: 2024 gives 2024-01-01 and 2024-12-31. The commas after
        // them leave Archivo and Estado empty, and the two at the end do so for Presupuesto and
        // Motivo.
        texto += QStringLiteral("anio,%1-01-01,%1-12-31,,,").arg(it.key()) + cifras(it.value()) +
                 QStringLiteral(",,\r\n");
    }
    return texto.toUtf8();
}

// Builds the object by hand, with the arrays Periodos and Anios. Texts go through CadenaJson for
// their quotes, while numbers are written bare. Keys that do not apply are mostly left out, so a
// reader must allow for their absence.
QByteArray JsonHistorial(const QVector<Periodo>& periodos, std::optional<int> anio)
{
    using Formatos::CadenaJson;
    // Starts with a comma, so it can only follow another member of the same object: Archivo and
    // Estado for a period, Anio for a year.
    const auto cifras = [](const Suma& s) {
        return QStringLiteral(", \"Llamadas\": %1, \"Segundos\": %2, \"Conexion\": %3, "
                              "\"Importe\": %4, \"Euros\": %5")
            .arg(s.Llamadas)
            .arg(s.Segundos)
            .arg(s.Conexion)
            .arg(NumeroJson(s.Importe), EurosDatos(s.Importe));
    };
    QString texto = QStringLiteral("{\n  \"Periodos\": [");
    // True until the first element is written; it puts the comma before every element but the
    // first, as JSON allows none after the last.
    bool primera = true;
    for (const Periodo& p : periodos) {
        texto += primera ? QStringLiteral("\n    {") : QStringLiteral(",\n    {");
        primera = false;
        texto += QStringLiteral("\"Archivo\": ") + CadenaJson(p.Nombre) +
                 QStringLiteral(", \"Estado\": ") + CadenaJson(Estado(p));
        if (p.Tipo != Periodo::Estado::Ajeno)
            texto += QStringLiteral(", \"Inicio\": ") + CadenaJson(p.Inicio.toString(Qt::ISODate)) +
                     QStringLiteral(", \"Final\": ") + CadenaJson(p.Final.toString(Qt::ISODate));
        // Without this test a damaged period would show figures that were never read.
        if (p.Tipo == Periodo::Estado::Correcto)
            texto += cifras(p.Figuras.Total);
        // This key is present in every period, as null when there is no budget.
        texto += QStringLiteral(", \"Presupuesto\": ") +
                 (p.Presupuesto ? QString::number(*p.Presupuesto) : QStringLiteral("null"));
        if (!p.Motivo.isEmpty())
            texto += QStringLiteral(", \"Motivo\": ") + CadenaJson(p.Motivo);
        texto += QLatin1Char('}');
    }
    // If primera is still true the list was empty, and the bracket closes at once as "[]" instead
    // of on a line of its own.
    texto +=
        primera ? QStringLiteral("],\n  \"Anios\": [") : QStringLiteral("\n  ],\n  \"Anios\": [");
    const QMap<int, Suma> anios = Anios(periodos, anio);
    // Set again for the second array; otherwise its first element would start with a comma.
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

// The order matters: conflicts between options first, then the values, then the settings file, and
// only after that the logs. The branches at the end lean on these checks and do not repeat them.
// An empty result means none of these options was given; --exportar alone is left to the caller.
std::optional<Respuesta> Atender(const QCommandLineParser& lector, const QLocale& local)
{
    const bool historial = lector.isSet(QStringLiteral("historial"));
    const bool comparar = lector.isSet(QStringLiteral("comparar"));
    const bool top = lector.isSet(QStringLiteral("top"));
    const bool conAnio = lector.isSet(QStringLiteral("anio"));
    const bool exportar = lector.isSet(QStringLiteral("exportar"));
    if (!historial && !comparar && !top && !conAnio)
        return std::nullopt;

    // Only the real commands are gathered; --anio and --exportar modify them. The names come in
    // this fixed order, not as typed, so the message about a clash is the same either way.
    QStringList ordenes;
    for (const char* nombre : {"historial", "comparar", "top"})
        if (lector.isSet(QLatin1String(nombre)))
            ordenes << QStringLiteral("--") + QLatin1String(nombre);
    if (ordenes.size() > 1)
        return Uso(ordenes.at(0) + QStringLiteral(" y ") + ordenes.at(1) +
                   QStringLiteral(" no van juntas"));
    // A year by itself says nothing about what to do with it: it needs a command or an export.
    if (ordenes.isEmpty() && !exportar)
        return Uso(QStringLiteral("--anio acompaña a --historial, a --comparar, a --top o a "
                                  "--exportar"));
    // Used only in the message below. With no command in the list, the checks above leave
    // --exportar with --anio as the one case.
    const QString orden = ordenes.isEmpty() ? QStringLiteral("--exportar") : ordenes.first();
    if (lector.isSet(QStringLiteral("resumen")))
        return Uso(orden + QStringLiteral(" y --resumen no van juntas"));
    if (comparar && exportar)
        return Uso(QStringLiteral("--comparar y --exportar no van juntas"));

    std::optional<int> anio;
    // anio has a value from here on exactly when --anio was given, so the code below tests anio
    // itself.
    if (conAnio) {
        const std::optional<Respuesta> fallo = LeerAnio(lector, anio);
        if (fallo)
            return fallo;
        if (lector.isSet(QStringLiteral("antiguas")))
            return Uso(QStringLiteral("--anio y --antiguas no van juntas"));
    }
    QString formato;
    if (exportar) {
        const std::optional<Respuesta> fallo = LeerFormato(lector, formato);
        if (fallo)
            return fallo;
    }

    // Only --comparar (a log) and --top (how many) take a value after them.
    const QStringList sueltos = lector.positionalArguments();
    if (!sueltos.isEmpty() && !comparar && !top)
        return Uso(QStringLiteral("argumento de más: ") + Eco(sueltos.first()));
    // Even the two commands that take a value take just one; the second is the one named.
    if (sueltos.size() > 1)
        return Uso(QStringLiteral("argumento de más: ") + Eco(sueltos.at(1)));

    // The comparison reads the IVA and the holidays, a year the current period's dates: a
    // settings file that is no regular file is refused before anything reads it.
    if (comparar || anio) {
        if (const Resultado ajustes = LineaOrdenes::ComprobarAjustes(); !ajustes.Correcta)
            return Fallo(1, Linea(ajustes.Motivo));
    }

    if (comparar) {
        if (!sueltos.isEmpty()) {
            // A named log already settles which calls to read, so --antiguas or a year would
            // contradict it.
            if (lector.isSet(QStringLiteral("antiguas")) || anio)
                return Uso(QStringLiteral("--comparar con un registro no admite ") +
                           (anio ? QStringLiteral("--anio") : QStringLiteral("--antiguas")));
            return Comparar(sueltos.first(), local);
        }
        // No log named: a year reads all its periods, and otherwise --antiguas chooses between the
        // two usual logs.
        if (anio)
            return CompararAnio(*anio, local);
        return Comparar(lector.isSet(QStringLiteral("antiguas")) ? LineaOrdenes::RutaAntiguas()
                                                                 : LineaOrdenes::RutaLlamadas(),
                        local);
    }

    if (top) {
        if (lector.isSet(QStringLiteral("antiguas")))
            return Uso(QStringLiteral("--top y --antiguas no van juntas"));
        int cuantas = CuantasPorOmision;
        if (!sueltos.isEmpty()) {
            bool numero = false;
            // toInt takes the whole text or nothing: "12x" clears numero. The range test then
            // refuses 0 and negative numbers.
            cuantas = sueltos.first().toInt(&numero);
            if (!numero || cuantas < 1 || cuantas > MaximoCuantas)
                return Uso(
                    QStringLiteral("--top toma un número de 1 a %1, no «").arg(MaximoCuantas) +
                    Eco(sueltos.first()) + QStringLiteral("»"));
        }
        return Top(cuantas, anio, formato, local);
    }

    // Getting here without --historial means --exportar with --anio, by the checks at the top, so
    // *anio has a value and formato is set.
    if (!historial) // --exportar csv|json --anio
        return ExportarAnio(*anio, formato);

    if (lector.isSet(QStringLiteral("antiguas")))
        return Uso(QStringLiteral("--historial y --antiguas no van juntas: el historial ya "
                                  "tiene cada periodo concluido"));
    // A log read for want of a summary gets one, so that the next run reads no log.
    QVector<Periodo> periodos = Historial::Listar(Historial::Resumenes::LeerYActualizar);
    // The current period joins the list only when a year is asked for; the plain history shows
    // ended periods alone.
    if (anio)
        periodos = SeleccionHistorial::DelAnio(ConActual(periodos), *anio);
    // The same periods and year go to the three writers; an empty formato falls through to the
    // text.
    if (formato == QLatin1String("csv"))
        return Respuesta{0, CsvHistorial(periodos, anio), QByteArray()};
    if (formato == QLatin1String("json"))
        return Respuesta{0, JsonHistorial(periodos, anio), QByteArray()};
    return Respuesta{0, TextoHistorial(Historial::Carpeta(), periodos, local, anio).toUtf8(),
                     QByteArray()};
}

} // namespace OrdenesHistorial
