// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/LineaOrdenes.h"

#include "calllog/ArchivoLlamadas.h"
#include "commandline/ExportacionLlamadas.h"
#include "commandline/OrdenesCotejo.h"
#include "commandline/OrdenesHistorial.h"
#include "commandline/ResumenLlamadas.h"
#include "common/Reloj.h"
#include "common/Version.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <vector>

namespace LineaOrdenes {

namespace {

const QString Programa = QStringLiteral("tarimetro");

/** How much of what the user typed a message repeats. */
constexpr qsizetype MaximoEco = 60;

// The table of options ---------------------------------------------------------------

enum class Clase {
    Informacion, ///< answers at once, whatever else is given (--help, --version)
    Orden,       ///< reads the logs and answers; one at a time
    Modificador, ///< changes what an Orden reads (--antiguas)
};

struct Peticion
{
    // A reference to the parser that lives in Atender, so a Peticion must not be kept after that
    // call returns.
    const QCommandLineParser& Lector;
    QString Valor; ///< the value of the Orden's option, when it takes one
    QLocale Local;

    bool Con(const QString& modificador) const { return Lector.isSet(modificador); }
};

using Atencion = Respuesta (*)(const Peticion&);

struct Opcion
{
    Clase Tipo;
    QStringList Nombres; ///< the first is the one messages name; one letter is a short option
    QString Valor;       ///< the value as the help shows it ("<csv|json>"); empty: no value
    QString Ayuda;       ///< lines of the help, separated by "\n"
    // Stays null for a Modificador. Atender calls it only on the entries of the other two classes,
    // which must set it.
    Atencion Atender = nullptr;
    QStringList Admite = {}; ///< for an Orden: the Modificadores it takes
};

// Declared ahead because the two need each other: the table points to Ayuda, and the help text
// walks the table.
const std::vector<Opcion>& Tabla();

QString Escrito(const QString& nombre)
{
    return (nombre.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nombre;
}

QString RutaEnDatos(const QString& nombre)
{
    // The same place as Rutas, without creating the folder: a command writes nothing.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarimetro/") + nombre;
}

QString TextoAyuda()
{
    // The left part is padded to 26 and has two spaces before and one after, so the help starts
    // after 29 characters; the following lines are indented by the same Columna + 2. "--exportar
    // <csv|json>" takes 21 of the 26. A longer left part would not be cut, but would push its
    // first line to the right.
    constexpr qsizetype Columna = 27;
    QString opciones;
    for (const Opcion& opcion : Tabla()) {
        QStringList nombres;
        for (const QString& nombre : opcion.Nombres)
            nombres << Escrito(nombre);
        QString izquierda = nombres.join(QStringLiteral(", "));
        if (!opcion.Valor.isEmpty())
            izquierda += QLatin1Char(' ') + opcion.Valor;
        const QStringList lineas = opcion.Ayuda.split(QLatin1Char('\n'));
        opciones += QStringLiteral("  ") + izquierda.leftJustified(Columna - 1) + QLatin1Char(' ') +
                    lineas.first() + QLatin1Char('\n');
        for (qsizetype i = 1; i < lineas.size(); ++i)
            opciones += QString(Columna + 2, QLatin1Char(' ')) + lineas.at(i) + QLatin1Char('\n');
    }
    // The arg at the end applies to the last literal alone, so a percent sign in the help of an
    // option is left untouched.
    return QStringLiteral(
               "Uso: tarimetro [opción]\n"
               "Contador del tiempo y del coste de las llamadas de acceso a Internet por la línea\n"
               "telefónica. Sin opciones abre el programa en el área de notificación.\n"
               "\n"
               "Opciones:\n") +
           opciones + OrdenesHistorial::TextoAyuda() + OrdenesCotejo::TextoAyuda() +
           QStringLiteral("\nLos registros están en %1.\n")
               .arg(QDir::toNativeSeparators(QFileInfo(RutaLlamadas()).path()));
}

Respuesta Ayuda(const Peticion&)
{
    // The exit status, what goes to standard output and what goes to standard error, here nothing.
    return Respuesta{0, TextoAyuda().toUtf8(), QByteArray()};
}

Respuesta Version(const Peticion&)
{
    return Respuesta{0, QByteArrayLiteral("Tarimetro " TARIMETRO_VERSION_TEXTO "\n"), QByteArray()};
}

// What the Ordenes share ---------------------------------------------------------------

struct [[nodiscard]] Registro : Resultado
{
    QString Ruta; ///< as the user reads it
    Llamadas Lista;
};

Registro LeerRegistro(const Peticion& peticion)
{
    const QString ruta = peticion.Con(QStringLiteral("antiguas")) ? RutaAntiguas() : RutaLlamadas();
    Registro registro;
    registro.Ruta = QDir::toNativeSeparators(ruta);
    // Tested before reading, so that a log not yet created gets a message of its own and not the
    // reader's.
    if (!QFileInfo::exists(ruta)) {
        registro.Motivo = QStringLiteral("no existe el registro ") + registro.Ruta;
        return registro;
    }
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    if (!lectura.Correcta) {
        registro.Motivo = QStringLiteral("no se pudo leer el registro ") + registro.Ruta;
        if (!lectura.Motivo.isEmpty())
            registro.Motivo += QStringLiteral(": ") + lectura.Motivo;
        return registro;
    }
    // Set only here, after a successful read; callers look at it before they use Lista. An empty
    // log is a success with no calls.
    registro.Correcta = true;
    registro.Lista = lectura.Lista;
    return registro;
}

// The Ordenes ------------------------------------------------------------------------

Respuesta Resumen(const Peticion& peticion)
{
    // Comes before any setting is read, so that a summary is never worked out from a settings file
    // that fails its check. Exportar uses no setting and goes without it.
    const Resultado ajustes = ComprobarAjustes();
    if (!ajustes.Correcta)
        return Fallo(1, ajustes.Motivo);
    const Registro registro = LeerRegistro(peticion);
    if (!registro.Correcta)
        return Fallo(1, registro.Motivo);

    // The period and the switches as the call log window reads them.
    ResumenLlamadas::Datos datos;
    datos.Ruta = registro.Ruta;
    datos.Lista = registro.Lista;
    datos.Inicio = Ajustes::ConvertirFecha(Ajustes::Leer(Ajuste::FechaInicio));
    datos.Fin = Ajustes::LeerFecha(Ajuste::FechaFinal);
    datos.Hoy = Reloj::Actual().Hoy();
    datos.Festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);
    // "antiguas.rdl" holds the period before the stored one: it has ended.
    datos.PeriodoActual = !peticion.Con(QStringLiteral("antiguas"));
    // Without a stored budget the field keeps its initial value.
    if (const auto presupuesto = Ajustes::LeerAcotado(Ajuste::Presupuesto))
        datos.Presupuesto = static_cast<qint32>(*presupuesto);
    return Respuesta{0, ResumenLlamadas::Texto(datos, peticion.Local).toUtf8(), QByteArray()};
}

Respuesta Exportar(const Peticion& peticion)
{
    // "CSV" is taken like "csv", while the message repeats the word as it was typed. The format is
    // checked before the log is touched, so a wrong one ends with the status of a usage error, 2,
    // even if the log is missing.
    const QString formato = peticion.Valor.toLower();
    if (formato != QLatin1String("csv") && formato != QLatin1String("json"))
        return Uso(QStringLiteral("formato de exportación desconocido: «") + Eco(peticion.Valor) +
                   QStringLiteral("»; use csv o json"));
    const Registro registro = LeerRegistro(peticion);
    if (!registro.Correcta)
        return Fallo(1, registro.Motivo);
    return Respuesta{0,
                     formato == QLatin1String("csv") ? ExportacionLlamadas::Csv(registro.Lista)
                                                     : ExportacionLlamadas::Json(registro.Lista),
                     QByteArray()};
}

const std::vector<Opcion>& Tabla()
{
    // Built once, on the first call, and constant from then on: Atender keeps pointers to its
    // entries. The order is the one of the help, and it also settles which answer wins when --help
    // and --version come together.
    static const std::vector<Opcion> tabla = {
        {Clase::Informacion,
         {QStringLiteral("h"), QStringLiteral("help")},
         QString(),
         QStringLiteral("Muestra esta ayuda y termina."),
         Ayuda},
        {Clase::Informacion,
         {QStringLiteral("v"), QStringLiteral("version")},
         QString(),
         QStringLiteral("Muestra la versión y termina."),
         Version},
        {Clase::Orden,
         {QStringLiteral("resumen")},
         QString(),
         QStringLiteral("Muestra el cálculo total de \"llamadas.rdl\", el estimado del\n"
                        "periodo de facturación y el presupuesto, si lo hay."),
         Resumen,
         {QStringLiteral("antiguas")}},
        {Clase::Orden,
         {QStringLiteral("exportar")},
         QStringLiteral("<csv|json>"),
         QStringLiteral("Escribe las llamadas de \"llamadas.rdl\" en la salida\n"
                        "estándar, en CSV o en JSON."),
         Exportar,
         {QStringLiteral("antiguas")}},
        {Clase::Modificador,
         {QStringLiteral("antiguas")},
         QString(),
         QStringLiteral("--resumen y --exportar leen \"antiguas.rdl\", el registro\n"
                        "del periodo anterior.")},
    };
    return tabla;
}

/** Qt's own options, which a desktop session or a user may pass to the windows. */
QList<QCommandLineOption> OpcionesQt()
{
    // They are declared only so that the parser does not refuse them as unknown; nothing here
    // reads their values.
    QList<QCommandLineOption> opciones;
    // These take a value. Declared without one, the word after "-platform" would count as a loose
    // argument and be refused. The name "x" only tells the parser that a value follows.
    for (const char* nombre : {"platform", "platformpluginpath", "platformtheme", "plugin",
                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                               "display", "geometry", "style", "stylesheet", "name", "title"})
        opciones.append(QCommandLineOption(QLatin1String(nombre), QString(), QStringLiteral("x")));
    // These stand alone; given a value name, they would swallow the next argument.
    for (const char* nombre : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        opciones.append(QCommandLineOption(QLatin1String(nombre)));
    for (QCommandLineOption& opcion : opciones)
        opcion.setFlags(QCommandLineOption::HiddenFromHelp);
    return opciones;
}

/** "--a", "--a o a --b", "--a, a --b o a --c". */
QString Enumerar(const QStringList& nombres)
{
    QStringList escritos;
    for (const QString& nombre : nombres)
        escritos << Escrito(nombre);
    // takeLast needs an element, and with a single name there is nothing to join.
    if (escritos.size() < 2)
        return escritos.join(QString());
    const QString ultimo = escritos.takeLast();
    return escritos.join(QStringLiteral(", a ")) + QStringLiteral(" o a ") + ultimo;
}

} // namespace

/** One line for standard error: a reason given in paragraphs is joined. */
QString EnUnaLinea(QString texto)
{
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto.simplified();
}

Respuesta Fallo(int estado, const QString& mensaje)
{
    // The line end is added after EnUnaLinea, which would remove it.
    return Respuesta{estado, QByteArray(),
                     (Programa + QStringLiteral(": ") + EnUnaLinea(mensaje)).toUtf8() + '\n'};
}

Respuesta Uso(const QString& mensaje)
{
    // Status 2 marks a command line that cannot be understood; 1 is what the commands above give
    // when a file fails them.
    return Fallo(2, mensaje + QStringLiteral(" (véase «tarimetro --help»)"));
}

/**
 * What the user typed, as a message repeats it: control characters shown as "?",
 * and no more than MaximoEco characters, so that a wrong argument of any length
 * gives one short line.
 */
QString Eco(const QString& texto)
{
    // left counts UTF-16 units and can cut a character in two. If unit 60 is the first half of a
    // pair it is dropped, and 59 remain.
    QString eco = texto.left(MaximoEco);
    if (!eco.isEmpty() && eco.back().isHighSurrogate())
        eco.chop(1);
    // Done after the cut and one for one, so the lengths compared below still tell whether
    // anything was left out.
    for (QChar& c : eco)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    if (eco.size() < texto.size())
        eco += QStringLiteral("…");
    return eco;
}

// Lets whole UTF-8 characters, line ends and tabs through and turns into visible text the bytes a
// terminal might obey or could not show. The escape byte 1B comes out as the four characters \x1b.
QByteArray ParaTerminal(const QByteArray& bytes)
{
    static constexpr char Cifras[] = "0123456789abcdef";
    // Writes the prefix and the two hexadecimal digits of the byte, the high half first.
    const auto escapar = [](QByteArray& salida, const char* prefijo, uchar valor) {
        salida += prefijo;
        salida += Cifras[valor >> 4];
        salida += Cifras[valor & 0xf];
    };
    // False past the end as well, so a sequence cut off by the end of the bytes does not count as
    // whole.
    const auto continuacion = [&bytes](qsizetype i) {
        return i < bytes.size() && (uchar(bytes.at(i)) & 0xc0) == 0x80;
    };
    QByteArray salida;
    salida.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes.at(i));
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
                escapar(salida, "\\x", c);
            else
                salida += char(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence, neither overlong nor a surrogate nor past U+10FFFF.
        qsizetype largo = 0;
        // The limits of the second byte, narrowed after four lead bytes: E0 needs A0 or more and
        // F0 needs 90 or more, or the form would be overlong; ED stops at 9F, before the
        // surrogates; F4 stops at 8F, the end of Unicode. Lead bytes 80 to C1 and F5 to FF match
        // no branch and leave largo at 0.
        uchar minimo = 0x80, maximo = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            largo = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            largo = 3;
            if (c == 0xe0)
                minimo = 0xa0;
            else if (c == 0xed)
                maximo = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            largo = 4;
            if (c == 0xf0)
                minimo = 0x90;
            else if (c == 0xf4)
                maximo = 0x8f;
        }
        bool entera = largo > 0 && i + 1 < bytes.size() && uchar(bytes.at(i + 1)) >= minimo &&
                      uchar(bytes.at(i + 1)) <= maximo;
        // From the third byte on the plain continuation range is enough. The loop stops at the
        // first byte that fails.
        for (qsizetype k = 2; entera && k < largo; ++k)
            entera = continuacion(i + k);
        // Only the lead byte is escaped and the scan moves on by one, so a good character after a
        // broken sequence is not lost: E2 82 41 gives \xe2\x82A.
        if (!entera) {
            escapar(salida, "\\x", c);
            ++i;
            continue;
        }
        // The C1 controls (U+0080 to U+009F): some terminals obey them too.
        if (c == 0xc2 && uchar(bytes.at(i + 1)) <= 0x9f)
            escapar(salida, "\\u00", uchar(bytes.at(i + 1)));
        else
            salida += bytes.mid(i, largo);
        i += largo;
    }
    return salida;
}

Resultado ComprobarAjustes()
{
    const Resultado comprobado = Ajustes::ComprobarArchivoAjustes();
    if (comprobado.Correcta)
        return comprobado;
    // Its first paragraph names the file and the reason; the rest is for the windows.
    QString motivo = comprobado.Motivo.section(QStringLiteral("\n\n"), 0, 0);
    // The reason follows "tarimetro: " in the same line, hence the small letter. The test for
    // empty text protects the index.
    if (!motivo.isEmpty())
        motivo[0] = motivo.at(0).toLower();
    return Resultado::Fallo(motivo);
}

QString RutaLlamadas()
{
    return RutaEnDatos(QStringLiteral("llamadas.rdl"));
}

QString RutaAntiguas()
{
    return RutaEnDatos(QStringLiteral("antiguas.rdl"));
}

std::optional<Respuesta> Atender(const QStringList& argumentos, const QLocale& local)
{
    QCommandLineParser lector;
    // Makes "-platform" one long name; by default Qt would read it as a row of one-letter options.
    lector.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty because TextoAyuda writes the help from the same table, not the
    // parser.
    for (const Opcion& opcion : Tabla())
        lector.addOption(opcion.Valor.isEmpty()
                             ? QCommandLineOption(opcion.Nombres, QString())
                             : QCommandLineOption(opcion.Nombres, QString(), QStringLiteral("x")));
    // The options of the other commands must be known before parse, or it would refuse them as
    // unknown.
    lector.addOptions(OpcionesQt());
    lector.addOptions(OrdenesHistorial::Opciones());
    lector.addOptions(OrdenesCotejo::Opciones());

    if (!lector.parse(argumentos)) {
        // Only the first unknown name is reported, shortened by Eco since it can be of any length.
        const QStringList desconocidas = lector.unknownOptionNames();
        if (!desconocidas.isEmpty())
            return Uso(QStringLiteral("opción desconocida: ") + Eco(Escrito(desconocidas.first())));
        return Uso(QStringLiteral("a una opción le falta su valor"));
    }
    // --comparar names a log after it and --top a count: the history's commands take those.
    const bool conArgumento =
        lector.isSet(QStringLiteral("comparar")) || lector.isSet(QStringLiteral("top"));
    if (!lector.positionalArguments().isEmpty() && !conArgumento)
        return Uso(QStringLiteral("argumento de más: ") +
                   Eco(lector.positionalArguments().first()));

    const Peticion sinValor{lector, QString(), local};
    // Asking for the first name is enough: the parser treats the names of an option as one, so
    // --help also sets "h". This comes before the commands, so help is given even if several of
    // them are present.
    for (const Opcion& opcion : Tabla())
        if (opcion.Tipo == Clase::Informacion && lector.isSet(opcion.Nombres.first()))
            return opcion.Atender(sinValor);

    // The check of a bill and the history's commands take --exportar and --antiguas in their
    // own way.
    if (std::optional<Respuesta> cotejo = OrdenesCotejo::Atender(lector, local))
        return cotejo;
    // An empty result means that none of its commands was given, and the search goes on with the
    // table.
    if (std::optional<Respuesta> historial = OrdenesHistorial::Atender(lector, local))
        return historial;

    std::vector<const Opcion*> ordenes;
    for (const Opcion& opcion : Tabla())
        if (opcion.Tipo == Clase::Orden && lector.isSet(opcion.Nombres.first()))
            ordenes.push_back(&opcion);
    // The names come in table order, not as typed: "--exportar csv --resumen" is answered with
    // --resumen first.
    if (ordenes.size() > 1)
        return Uso(Escrito(ordenes.at(0)->Nombres.first()) + QStringLiteral(" y ") +
                   Escrito(ordenes.at(1)->Nombres.first()) + QStringLiteral(" no van juntas"));

    for (const Opcion& modificador : Tabla()) {
        const QString nombre = modificador.Nombres.first();
        if (modificador.Tipo != Clase::Modificador || !lector.isSet(nombre))
            continue;
        // The test for empty guards front(). A modifier is refused both when it comes alone and
        // when the command does not admit it, and is not silently ignored. "--antiguas" alone is
        // told that it goes with "--resumen, a --exportar o a --comparar".
        if (ordenes.empty() || !ordenes.front()->Admite.contains(nombre)) {
            QStringList admiten;
            for (const Opcion& orden : Tabla())
                if (orden.Tipo == Clase::Orden && orden.Admite.contains(nombre))
                    admiten << orden.Nombres.first();
            // Added by hand because --comparar is not in the table; its command has been dealt
            // with above.
            if (nombre == QLatin1String("antiguas"))
                admiten << QStringLiteral("comparar");
            return Uso(Escrito(nombre) + QStringLiteral(" acompaña a ") + Enumerar(admiten));
        }
    }
    // No command was given; Qt's own options alone end here too. The caller gets no answer to
    // print.
    if (ordenes.empty())
        return std::nullopt;

    const Opcion& orden = *ordenes.front();
    Peticion peticion{lector, QString(), local};
    if (!orden.Valor.isEmpty()) {
        // The parser accepts a repeated option and keeps every value, so "--exportar csv
        // --exportar json" would otherwise silently use one of them. An option that is set and
        // takes a value has at least one, so last() is valid.
        const QStringList valores = lector.values(orden.Nombres.first());
        if (valores.size() > 1)
            return Uso(Escrito(orden.Nombres.first()) + QStringLiteral(" se da una sola vez"));
        peticion.Valor = valores.last();
    }
    return orden.Atender(peticion);
}

} // namespace LineaOrdenes
