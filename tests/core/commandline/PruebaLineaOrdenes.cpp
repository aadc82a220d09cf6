// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal commands: help, version, summary and export, and every refusal.
#include "support/core/AyudaLlamadas.h"
#include "support/core/AyudaOrdenes.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Estadisticas.h"
#include "charts/Graficos.h"
#include "commandline/ExportacionLlamadas.h"
#include "commandline/LineaOrdenes.h"
#include "commandline/ResumenLlamadas.h"
#include "common/Rutas.h"
#include "common/Version.h"
#include "period/Presupuesto.h"
#include "support/core/LogCompleto.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

using namespace AyudaLlamadas;

namespace {

using AyudaOrdenes::Contenido;
using AyudaOrdenes::Espanol;
using AyudaOrdenes::Orden;

/** One call on each day of the first week of March 1999, 100 pesetas each. */
Llamadas Semana()
{
    // Hacer takes the duration and the billed seconds as separate arguments, both 600 here, so a
    // test can make them differ. The totals expected by the tests below rest on these figures: 7
    // calls, 7 × 600 = 4200 billed seconds and 7 × 100 = 700 pesetas.
    Llamadas lista;
    for (int d = 0; d < 7; ++d)
        lista << Hacer(QDate(1999, 3, 1).addDays(d), QTime(10, 0), 600, 600,
                       Dinero::DesdeEntero(100));
    // The seventh call, on Sunday 7 March, moves to 23:00. It is the reduced-rate share of the
    // summary: 100 of 700 pesetas is 14,29 %, and the other 600 are the 85,71 % of the peak hours.
    lista[6].Hora = ValorFecha::DesdeHora(QTime(23, 0));
    // Only the duration of the third call changes; its billed seconds stay at 600. Connection time
    // becomes 6 × 600 + 3600 = 7200 s, or 02:00:00, while the billed total stays at 4200, so a
    // summary that mixed up the two fields would fail.
    lista[2].Duracion = ValorFecha::DesdeSegundos(3600);
    return lista;
}

/** The value of each "label<tab>value" line of a window's message, in order. */
QStringList Valores(const QString& mensaje)
{
    // A line with no tab is kept whole, since lastIndexOf gives -1 and mid then starts at 0. Each
    // line yields one entry, so the number of lines is compared along with the values.
    QStringList valores;
    for (const QString& linea : mensaje.split(QLatin1Char('\n')))
        valores << linea.mid(linea.lastIndexOf(QLatin1Char('\t')) + 1);
    return valores;
}

/** The value column of the summary lines that follow the heading titulo. */
QStringList ValoresResumen(const QString& resumen, const QString& titulo, int cuantos)
{
    const QStringList lineas = resumen.split(QLatin1Char('\n'));
    // The heading must be the whole line, so the same word inside a longer line does not match.
    qsizetype i = lineas.indexOf(titulo);
    // A missing heading gives an empty list, which then fails the comparison with the window's
    // values.
    if (i < 0)
        return {};
    // The period line under this heading has no counterpart among the window's values. Stepping
    // over it makes k = 1 point at "Llamadas al día".
    if (titulo == QLatin1String("Estimado"))
        ++i; // the period's dates
    QStringList valores;
    // The separator is a colon followed by at least two spaces, so the colons inside a value such
    // as 02:00:00 do not split it. The loop also stops at the end of the text, and a block that is
    // too short gives a shorter list instead of reading past it.
    for (int k = 1; k <= cuantos && i + k < lineas.size(); ++k)
        valores << lineas.at(i + k).section(QRegularExpression(QStringLiteral(":  +")), 1);
    return valores;
}

} // namespace

// Runs the terminal commands through Orden and checks the optional answer: no value means that the
// windows open; otherwise Estado is 0 for success, 1 when a needed file cannot be used and 2 for a
// command line that makes no sense, with the text in Salida or in Error. A test that runs a
// command first builds an EntornoPrueba, then fixes the clock if dates matter, and only then
// writes logs and settings, because the paths from Rutas have to point into the test folder by
// that time. Many tests list that folder before and after the command to prove that it leaves
// nothing behind.
class PruebaLineaOrdenes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first test. The expected texts carry Spanish decimal
    // commas, so they must not depend on the locale of the machine that runs them.
    void initTestCase() { QLocale::setDefault(Espanol); }

    // Qt's own options start with a single dash and some take a value. Neither the option nor its
    // value may be taken for a command or a stray argument, although an unknown letter such as -x
    // is refused in errores.
    void sinOrdenAbreLasVentanas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("nada") << QStringList();
        QTest::newRow("-platform de Qt") << QStringList{"-platform", "offscreen"};
        QTest::newRow("-style y -reverse") << QStringList{"-style", "fusion", "-reverse"};
        QTest::newRow("-session del gestor de sesiones") << QStringList{"-session", "1a2b3c"};
    }
    void sinOrdenAbreLasVentanas()
    {
        QFETCH(QStringList, argumentos);
        EntornoPrueba entorno;
        // An empty optional is the answer that lets the program go on to its windows; even an
        // error answer would be wrong here.
        QVERIFY(!Orden(argumentos).has_value());
    }

    void ayudaYVersion_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("debeContener");
        QTest::newRow("-h") << "-h"
                            << "--exportar <csv|json>";
        QTest::newRow("--help") << "--help"
                                << "--antiguas";
        // The line end is part of the expected text, so nothing may follow the version number on
        // its line.
        QTest::newRow("-v") << "-v"
                            << "Tarimetro " TARIMETRO_VERSION_TEXTO "\n";
        QTest::newRow("--version") << "--version"
                                   << "Tarimetro " TARIMETRO_VERSION_TEXTO "\n";
    }
    void ayudaYVersion()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, debeContener);
        EntornoPrueba entorno;
        const auto respuesta = Orden({opcion});
        // QVERIFY leaves the test function when it fails, so the lines below never dereference an
        // empty optional.
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY(respuesta->Error.isEmpty());
        QVERIFY2(QString::fromUtf8(respuesta->Salida).contains(debeContener),
                 respuesta->Salida.constData());
        // The folder holds just the three directories of the test environment: asking for help or
        // the version creates no settings file and no log.
        QCOMPARE(Contenido(entorno.Carpeta()),
                 QStringList(
                     {entorno.CarpetaAjustes(), entorno.CarpetaDatos(), entorno.CarpetaSesion()}));
    }

    // Status 2 marks a command line that is wrong in itself, whatever is on disk. Status 1 marks a
    // valid command whose log is missing or cannot be read.
    void errores_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("opción desconocida")
            << QStringList{"--resumir"} << 2 << "opción desconocida: --resumir";
        QTest::newRow("letra desconocida") << QStringList{"-x"} << 2 << "opción desconocida: -x";
        QTest::newRow("exportar sin formato")
            << QStringList{"--exportar"} << 2 << "a una opción le falta su valor";
        QTest::newRow("formato desconocido")
            << QStringList{"--exportar", "xml"} << 2 << "formato de exportación desconocido: «xml»";
        // The format is given here in the --exportar=csv form; the rows above and below give it as
        // a separate argument.
        QTest::newRow("dos formatos")
            << QStringList{"--exportar=csv", "--exportar=json"} << 2 << "una sola vez";
        QTest::newRow("dos órdenes")
            << QStringList{"--resumen", "--exportar", "csv"} << 2 << "no van juntas";
        QTest::newRow("antiguas sola") << QStringList{"--antiguas"} << 2 << "--antiguas acompaña";
        QTest::newRow("argumento suelto")
            << QStringList{"--resumen", "llamadas.rdl"} << 2 << "argumento de más: llamadas.rdl";
        // The test environment starts without any log, so these two rows need no preparation.
        QTest::newRow("sin registro") << QStringList{"--resumen"} << 1 << "no existe el registro";
        QTest::newRow("sin antiguas")
            << QStringList{"--exportar", "csv", "--antiguas"} << 1 << "antiguas.rdl";
        QTest::newRow("registro dañado") << QStringList{"--exportar", "json"} << 1 << "Línea 2";
        QTest::newRow("registro dañado, resumen") << QStringList{"--resumen"} << 1 << "Línea 2";
    }
    void errores()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, mensaje);
        EntornoPrueba entorno;
        QStringList antes = Contenido(entorno.Carpeta());
        // Both rows whose tag starts this way share the damaged log, so a new row that needs it
        // only has to keep the prefix.
        if (QByteArray(QTest::currentDataTag()).startsWith("registro dañado")) {
            // The data folder exists here, as after any start of the program.
            QVERIFY(EscribirBytes(
                Rutas::ArchivoLlamadas(),
                "#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n"
                "#1999-05-23#,#14:05:03#,#00:05:23#,ochenta,45.6,\"Provincial\"\r\n"));
            // Writing the log has just changed the folder. The list is taken again so that the
            // last comparison sees only what the command did.
            antes = Contenido(entorno.Carpeta());
        }
        const auto respuesta = Orden(argumentos);
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, estado);
        // Even with a damaged log whose first line is good, nothing goes to the output: a reader
        // of the export never gets half a file with an error after it.
        QVERIFY(respuesta->Salida.isEmpty());
        const QString error = QString::fromUtf8(respuesta->Error);
        QVERIFY2(error.startsWith(QLatin1String("tarimetro: ")), qPrintable(error));
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        // The message is a single line: its one line end is the last character.
        QVERIFY2(error.endsWith(QLatin1Char('\n')) && error.count(QLatin1Char('\n')) == 1,
                 qPrintable(error));
        QCOMPARE(Contenido(entorno.Carpeta()), antes);
    }

    void resumenDeUnaSemana()
    {
        EntornoPrueba entorno;
        // On 7 March seven days of the period have gone by, and every projection follows from
        // that: 7 calls / 7 days = 1,0 a day, and 61 days (31 + 30) give 61 calls. The time is
        // 7200 s × 61 / 7 = 62742,86 s, shown as 17:25:43.
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 7), QTime(20, 0)));
        PonerPeriodo();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana()).Correcta);
        const QStringList antes = Contenido(entorno.Carpeta());
        // The bytes are kept besides the folder listing, so that a rewrite of the settings with
        // other content is noticed too.
        const QByteArray ajustes = Bytes(Rutas::ArchivoAjustes());

        const auto respuesta = Orden({QStringLiteral("--resumen")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY(respuesta->Error.isEmpty());
        const QString texto = QString::fromUtf8(respuesta->Salida);
        const QString esperado =
            QStringLiteral("Registro: ") + Rutas::ArchivoLlamadas() +
            QStringLiteral("\n\n"
                           "Cálculo total\n"
                           "  Llamadas efectuadas:     7\n"
                           "  Segundos facturados:     4200 \"\n"
                           "  Tiempo de conexión:      02:00:00\n"
                           "  Importe hora punta:      85,71 %\n"
                           "  Importe hora normal:     0,00 %\n"
                           "  Importe hora reducida:   14,29 %\n"
                           "  Importe en euros:        4,21 €\n"
                           "  Importe en pesetas:      700 pts\n"
                           "\n"
                           "Estimado\n"
                           "  Periodo de facturación:  del 01/03/1999 al 30/04/1999\n"
                           "  Llamadas al día:         1,0\n"
                           "  Llamadas estimadas:      61\n"
                           "  Tiempo estimado:         17:25:43\n");
        QVERIFY2(texto.startsWith(esperado), qPrintable(texto));
        // The amounts continue the same projection: 700 / 7 = 100 pesetas a day, × 61 = 6100 for
        // the period and × 30 = 3000 for a month. They are searched one by one, so other lines may
        // stand between them.
        QVERIFY2(texto.contains(QStringLiteral("\n  Importe estimado:        6100,00 pts\n")),
                 qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("\n  Importe diario:          100,00 pts\n")));
        QVERIFY(texto.contains(QStringLiteral("\n  Importe mensual:         3000 pts\n")));
        QCOMPARE(Contenido(entorno.Carpeta()), antes);
        QCOMPARE(Bytes(Rutas::ArchivoAjustes()), ajustes);
    }

    void resumenSinEstimadoNiAjustes()
    {
        // Nothing stored yet: the settings are read, never given their defaults.
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 3), QTime(20, 0)));
        // Only the calls of 1 and 2 March are stored, too few for an estimate on 3 March; the
        // second half of the test depends on that.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana().mid(0, 2)).Correcta);
        const QStringList antes = Contenido(entorno.Carpeta());
        const auto respuesta = Orden({QStringLiteral("--resumen")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString texto = QString::fromUtf8(respuesta->Salida);
        // There are four spaces here and five in resumenDeUnaSemana because the value column
        // starts two spaces after the longest label. Without the 23 characters of "Periodo de
        // facturación:" the longest is "Importe hora reducida:", with 22, and the column moves one
        // place to the left.
        QVERIFY2(texto.contains(QStringLiteral("  Llamadas efectuadas:    2\n")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("El periodo de facturación guardado no es válido")),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("Aún no hay estimado")), qPrintable(texto));
        // Reading a setting that was never stored must not create the settings file.
        QVERIFY(!QFileInfo::exists(Rutas::ArchivoAjustes()));
        QCOMPARE(Contenido(entorno.Carpeta()), antes);

        // With the same log and the same clock, storing a valid period changes the reason given:
        // the dates are now shown, and what is lacking is enough data for an estimate.
        PonerPeriodo();
        const QString sinEstimado = QString::fromUtf8(Orden({QStringLiteral("--resumen")})->Salida);
        QVERIFY2(sinEstimado.contains(QStringLiteral("Aún no hay estimado")),
                 qPrintable(sinEstimado));
        QVERIFY(sinEstimado.contains(QStringLiteral("del 01/03/1999 al 30/04/1999")));
    }

    void resumenDeAntiguas()
    {
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 7), QTime(20, 0)));
        PonerPeriodo();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana()).Correcta);
        // The two logs hold different calls, so a summary made from the wrong one would show other
        // figures.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoAntiguas(), Tres()).Correcta);
        const QString texto = QString::fromUtf8(
            Orden({QStringLiteral("--resumen"), QStringLiteral("--antiguas")})->Salida);
        QVERIFY2(texto.startsWith(QStringLiteral("Registro: ") + Rutas::ArchivoAntiguas() + '\n'),
                 qPrintable(texto));
        // The eight totals must be the very values that the window's message shows, compared
        // without their labels, whose layout differs.
        QCOMPARE(ValoresResumen(texto, QStringLiteral("Cálculo total"), 8),
                 Valores(Graficos::TextoTotales(Tres(), Espanol)));
        // Its period is over: nothing is projected onto the current period's dates, and the
        // current period's budget is not its own.
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, QStringLiteral("3000")).Correcta);
        const QString sinEstimado = QString::fromUtf8(
            Orden({QStringLiteral("--resumen"), QStringLiteral("--antiguas")})->Salida);
        // This is compared with the end of the text, so no budget block can follow the sentence
        // although a budget has just been stored.
        QVERIFY2(sinEstimado.endsWith(QStringLiteral(
                     "\nEstimado\n"
                     "  Sin estimado: este registro es de un periodo de facturación ya "
                     "terminado.\n")),
                 qPrintable(sinEstimado));
        QVERIFY(!sinEstimado.contains(QStringLiteral("Llamadas estimadas")));
        QVERIFY(!sinEstimado.contains(QStringLiteral("Periodo de facturación:")));
        QVERIFY(!sinEstimado.contains(QStringLiteral("Presupuesto")));
        // The current log keeps both.
        const QString actual = QString::fromUtf8(Orden({QStringLiteral("--resumen")})->Salida);
        QVERIFY(actual.contains(QStringLiteral("\n  Llamadas estimadas:      61\n")));
        QVERIFY(actual.contains(QStringLiteral("\nPresupuesto\n")));
    }

    // The daily share divides what is left by the days that remain, today included. From 7 March
    // to 30 April there are 25 + 30 = 55, and 2300 / 55 gives 41,82.
    void resumenConPresupuesto_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("presupuesto");
        QTest::addColumn<QString>("bloque");
        // The week's calls, 700 pesetas, in the period 1 March to 30 April 1999.
        QTest::newRow("dentro: 2300 pts para 55 días")
            << QDate(1999, 3, 7) << "3000"
            << "\nPresupuesto\n"
               "  Presupuesto:             3000 pts\n"
               "  Gastado:                 700,00 pts\n"
               "  Queda:                   2300,00 pts\n"
               "  Queda al día:            41,82 pts hasta el 30/04/1999\n";
        // With 700 spent out of 500 the block reports the excess, 200, and has no daily share, as
        // nothing is left to divide.
        QTest::newRow("superado") << QDate(1999, 3, 7) << "500"
                                  << "\nPresupuesto\n"
                                     "  Presupuesto:             500 pts\n"
                                     "  Gastado:                 700,00 pts\n"
                                     "  Superado en:             200,00 pts\n";
        // 1 May is the first day after the period. No days remain, so the line that says when the
        // period ended takes the place of the share.
        QTest::newRow("periodo terminado") << QDate(1999, 5, 1) << "3000"
                                           << "\nPresupuesto\n"
                                              "  Presupuesto:             3000 pts\n"
                                              "  Gastado:                 700,00 pts\n"
                                              "  Queda:                   2300,00 pts\n"
                                              "  El periodo terminó el 30/04/1999.\n";
        // Before the start the whole period remains, not the days counted from today: 2300 / 61 =
        // 37,70.
        QTest::newRow("periodo por empezar: sus 61 días")
            << QDate(1999, 2, 20) << "3000"
            << "\nPresupuesto\n"
               "  Presupuesto:             3000 pts\n"
               "  Gastado:                 700,00 pts\n"
               "  Queda:                   2300,00 pts\n"
               "  Queda al día:            37,70 pts hasta el 30/04/1999\n";
        // An empty bloque means that no budget block is expected. A zero and a text that is not a
        // number both count as having no budget, and the command still succeeds.
        QTest::newRow("apagado") << QDate(1999, 3, 7) << "0" << QString();
        QTest::newRow("ilegible") << QDate(1999, 3, 7) << "mucho" << QString();
    }
    void resumenConPresupuesto()
    {
        QFETCH(QDate, hoy);
        QFETCH(QString, presupuesto);
        QFETCH(QString, bloque);
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(hoy, QTime(20, 0)));
        PonerPeriodo();
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, presupuesto).Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana()).Correcta);
        const auto respuesta = Orden({QStringLiteral("--resumen")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString texto = QString::fromUtf8(respuesta->Salida);
        // The word itself must be absent, which also rules out a heading left without figures.
        if (bloque.isEmpty()) {
            QVERIFY2(!texto.contains(QStringLiteral("Presupuesto")), qPrintable(texto));
            return;
        }
        // The last block, after the estimate.
        QVERIFY2(texto.endsWith(bloque), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("\nEstimado\n  Periodo de facturación:")));
        // Every figure of the period bar's tooltip is in it.
        const QString consejo = Presupuesto::TextoBarra(
            Presupuesto::Calcular(Semana(), Ajustes::LeerNumero(Ajuste::Presupuesto),
                                  QDate(1999, 3, 1), QDate(1999, 4, 30), hoy),
            Espanol);
        // Commas and slashes belong to the match, so 41,82 and 30/04/1999 are each taken as one
        // figure. The expression is static so that it is built once for all the rows.
        static const QRegularExpression cifra(QStringLiteral("[0-9][0-9,/]*"));
        int cifras = 0;
        // The count goes up in the loop header, once for each figure that passed. The search is by
        // substring, so a 700 in the tooltip is found in the 700,00 of the block.
        for (auto it = cifra.globalMatch(consejo); it.hasNext(); ++cifras) {
            const QString valor = it.next().captured();
            QVERIFY2(bloque.contains(valor), qPrintable(valor + QStringLiteral(" | ") + consejo));
        }
        // Without this minimum, a tooltip with no figures would pass the loop without checking
        // anything.
        QVERIFY2(cifras >= 3, qPrintable(consejo));
    }

    // Each row makes the period unusable in a different way: absent, a date that the calendar
    // lacks, only one of its ends, and both ends in the wrong order.
    void periodoNoValido_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("final");
        QTest::newRow("nada guardado") << QString() << QString();
        QTest::newRow("inicio imposible") << "31/02/1999"
                                          << "30/04/1999";
        QTest::newRow("sin final") << "01/03/1999" << QString();
        QTest::newRow("termina antes de empezar") << "30/04/1999"
                                                  << "01/03/1999";
    }
    void periodoNoValido()
    {
        // One reason, the right one: not also "Aún no hay estimado", which asks to wait.
        QFETCH(QString, inicio);
        // final is a keyword only in certain places of a class declaration, so it is a valid name
        // for a variable.
        QFETCH(QString, final);
        EntornoPrueba entorno;
        // By 20 March there are 20 days of period and 7 calls, so a lack of data cannot be the
        // reason for giving no estimate.
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 20), QTime(20, 0)));
        // An empty column means that the setting is not written at all, which is not the same as
        // storing an empty value.
        if (!inicio.isEmpty())
            QVERIFY(Ajustes::Escribir(Ajuste::FechaInicio, inicio).Correcta);
        if (!final.isEmpty())
            QVERIFY(Ajustes::Escribir(Ajuste::FechaFinal, final).Correcta);
        // The budget is stored only in the rows that already have a settings file, so "nada
        // guardado" truly runs without one. In the others it must stay out of the summary, since
        // it needs a valid period.
        if (!inicio.isEmpty() || !final.isEmpty())
            QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, QStringLiteral("3000")).Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana()).Correcta);
        const auto respuesta = Orden({QStringLiteral("--resumen")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString texto = QString::fromUtf8(respuesta->Salida);
        QVERIFY2(texto.endsWith(QStringLiteral(
                     "\nEstimado\n"
                     "  El periodo de facturación guardado no es válido: elíjalo de nuevo en la "
                     "ventana Periodo.\n")),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("Aún no hay estimado")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Presupuesto")));
        // The value column is the narrow one again, with four spaces, because the period line is
        // not shown.
        QVERIFY(texto.contains(QStringLiteral("  Llamadas efectuadas:    7\n")));
    }

    // Three kinds of unusable settings by fourteen commands make 42 rows. In this table --resumen
    // and --comparar read the settings in every form, while --exportar, --historial and --top read
    // them only with --anio.
    void ajustesQueNoSonUnArchivo_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("leeAjustes");
        const QList<std::pair<QString, QString>> clases = {
            {QStringLiteral("fifo"), QStringLiteral("no es un archivo normal")},
            {QStringLiteral("carpeta"), QStringLiteral("es una carpeta")},
            {QStringLiteral("grande"), QStringLiteral("más de los 1048576")}};
        // "{registro}" is the path of llamadas.rdl.
        const QList<std::pair<QStringList, bool>> ordenes = {
            {{"--resumen"}, true},
            {{"--resumen", "--antiguas"}, true},
            {{"--comparar"}, true},
            {{"--comparar", "--antiguas"}, true},
            {{"--comparar", "{registro}"}, true},
            {{"--comparar", "--anio", "1999"}, true},
            {{"--historial", "--anio", "1999"}, true},
            {{"--top", "--anio", "1999"}, true},
            {{"--exportar", "csv", "--anio", "1999"}, true},
            {{"--exportar", "csv"}, false},
            {{"--exportar", "json", "--antiguas"}, false},
            {{"--historial"}, false},
            {{"--historial", "--exportar", "json"}, false},
            {{"--top"}, false}};
        // The tag joins the kind and the whole command, so a failure names the exact combination.
        for (const auto& [clase, motivo] : clases)
            for (const auto& [argumentos, lee] : ordenes)
                QTest::addRow("%s %s", qPrintable(clase), qPrintable(argumentos.join(' ')))
                    << clase << motivo << argumentos << lee;
    }
    void ajustesQueNoSonUnArchivo()
    {
        // The windows refuse these settings files; so does every command that reads a
        // setting, at once (a FIFO would make it wait for ever), and the file stays as it
        // was. The commands that read no setting answer as usual.
        QFETCH(QString, clase);
        QFETCH(QString, motivo);
        QFETCH(QStringList, argumentos);
        QFETCH(bool, leeAjustes);
        EntornoPrueba entorno;
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Tres()).Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoAntiguas(), Tres()).Correcta);
        // The path belongs to the test environment just built, which did not exist when the rows
        // were made. That is why the table holds a mark that is replaced here.
        argumentos.replaceInStrings(QStringLiteral("{registro}"), Rutas::ArchivoLlamadas());
        const QString ajustes = Rutas::ArchivoAjustes();
        // mkfifo does not create missing folders, so the folder of the settings has to exist
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(ajustes).path()));
        // The oversized file starts with 31 bytes of well-formed settings and adds as many bytes
        // as the limit allows, so it exceeds the limit by 31 and only its size can be the reason
        // to refuse it.
        if (clase == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(ajustes).constData(), 0600), 0);
        else if (clase == QLatin1String("carpeta"))
            QVERIFY(entorno.NegarAjustes());
        else
            QVERIFY(EscribirBytes(ajustes, "[Datos]\nFechaInicio=01/03/1999\n" +
                                               QByteArray(Ajustes::MaximoBytesAjustes, '#')));
        // Taken once the odd settings file is in place, so that the comparison below covers the
        // command alone.
        const QStringList antes = Contenido(entorno.Carpeta());

        const auto respuesta = Orden(argumentos);
        QVERIFY(respuesta);
        QCOMPARE(Contenido(entorno.Carpeta()), antes);
        // isFile is false for a FIFO and for a folder. It would turn true if the command had
        // replaced either of them with a settings file of its own.
        QCOMPARE(QFileInfo(ajustes).isFile(), clase == QLatin1String("grande"));
        const QString error = QString::fromUtf8(respuesta->Error);
        if (!leeAjustes) {
            // The status is checked with QVERIFY2 instead of QCOMPARE so that a failure prints the
            // error text of the command.
            QVERIFY2(respuesta->Estado == 0, qPrintable(error));
            QVERIFY(!respuesta->Salida.isEmpty());
            return;
        }
        QCOMPARE(respuesta->Estado, 1);
        QVERIFY(respuesta->Salida.isEmpty());
        QVERIFY2(error.startsWith(QStringLiteral("tarimetro: no se pueden leer los ajustes de "
                                                 "Tarimetro en \"") +
                                  ajustes + QStringLiteral("\": ")),
                 qPrintable(error));
        QVERIFY2(error.contains(motivo), qPrintable(error));
        QVERIFY2(error.endsWith(QLatin1Char('\n')) && error.count(QLatin1Char('\n')) == 1,
                 qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("iniciarse")), qPrintable(error));
    }

    void paraTerminal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("escrito");
        // Only the ESC and BEL bytes turn into visible text. The printable rest of each sequence
        // stays as it was, harmless to a terminal once its ESC is gone.
        QTest::newRow("the title and the clearing of a hostile log")
            << QByteArray("\x1b]0;t\x07\x1b[2J") << QByteArray("\\x1b]0;t\\x07\\x1b[2J");
        QTest::newRow("line ends and tabs stay, a carriage return does not")
            << QByteArray("a\tb\nc\r\n") << QByteArray("a\tb\nc\\x0d\n");
        // The length is given because the text holds a NUL, at which the constructor without a
        // length would stop.
        QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7f", 4) << QByteArray("a\\x00b\\x7f");
        QTest::newRow("Spanish letters and the euro stay")
            << QByteArray("Cálculo año 1 €") << QByteArray("Cálculo año 1 €");
        QTest::newRow("a C1 control (CSI) as UTF-8") << QByteArray("a\xc2\x9b"
                                                                   "2J")
                                                     << QByteArray("a\\u009b2J");
        QTest::newRow("the first character past C1 stays")
            << QByteArray("\xc2\xa0") << QByteArray("\xc2\xa0");
        // Bytes that do not form valid UTF-8 are written one by one as \x and two digits, unlike
        // the control character of the row above.
        QTest::newRow("a lone byte that is no UTF-8 (CSI in Latin-1)")
            << QByteArray("a\x9b") << QByteArray("a\\x9b");
        // Decoded without care, these two bytes give 0x1b, the ESC character, in a longer form
        // that UTF-8 forbids. They must come out as two bad bytes and never as an ESC.
        QTest::newRow("an overlong ESC") << QByteArray("\xc0\x9b") << QByteArray("\\xc0\\x9b");
        // These are the first two of the three bytes of the euro sign. The end of the input must
        // not be taken for the rest of the character.
        QTest::newRow("a sequence cut short at the end")
            << QByteArray("\xe2\x82") << QByteArray("\\xe2\\x82");
        // The three bytes would be U+D800, half of a surrogate pair, which UTF-8 does not allow on
        // its own.
        QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
        QTest::newRow("four bytes stay")
            << QByteArray("\xf0\x9f\x93\x9e") << QByteArray("\xf0\x9f\x93\x9e");
    }
    void paraTerminal()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, escrito);
        QCOMPARE(LineaOrdenes::ParaTerminal(bytes), escrito);
    }

    void ecoRecortado_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensaje");
        const QString larga(128 * 1024, QLatin1Char('x'));
        // The echo keeps 60 characters. Each expected text writes the first two itself, the dashes
        // or "xx", and these 58 complete them.
        const QString sesenta(58, QLatin1Char('x'));
        QTest::newRow("opción de 128 KiB")
            << QStringList{QStringLiteral("--") + larga}
            << QStringLiteral("opción desconocida: --") + sesenta + QStringLiteral("… (véase");
        QTest::newRow("argumento de 128 KiB")
            << QStringList{QStringLiteral("--resumen"), larga}
            << QStringLiteral("argumento de más: xx") + sesenta + QStringLiteral("… (véase");
        QTest::newRow("formato de 128 KiB")
            << QStringList{QStringLiteral("--exportar"), larga}
            << QStringLiteral("formato de exportación desconocido: «xx") + sesenta +
                   QStringLiteral("…»; use csv o json");
        // The line end, the ESC and the carriage return each become one question mark, so the
        // message stays on one line and cannot drive the terminal.
        QTest::newRow("saltos de línea y escapes")
            << QStringList{QStringLiteral("--a\nb\x1b[2Jc\rd")}
            << QStringLiteral("opción desconocida: --a?b?[2Jc?d (véase");
        // The dashes and the 57 letters fill 59 places, and the next character takes two QChar
        // units, the 60th and the 61st. A cut at 60 would leave its first half, so the echo ends
        // at 59.
        QTest::newRow("corte entre dos mitades de un carácter")
            << QStringList{QStringLiteral("--") + QString(57, QLatin1Char('y')) +
                           QString::fromUcs4(U"\U0001F4DE\U0001F4DE")}
            << QStringLiteral("opción desconocida: --") + QString(57, QLatin1Char('y')) +
                   QStringLiteral("… (véase");
        // An argument within the limit is shown whole and without an ellipsis.
        QTest::newRow("corta, entera") << QStringList{QStringLiteral("--resumir")}
                                       << QStringLiteral("opción desconocida: --resumir (véase");
    }
    void ecoRecortado()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensaje);
        EntornoPrueba entorno;
        const auto respuesta = Orden(argumentos);
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 2);
        const QString error = QString::fromUtf8(respuesta->Error);
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        // The limit covers the whole message, so an argument of 131072 characters cannot come back
        // through some other part of it.
        QVERIFY2(error.size() < 160, qPrintable(error));
        QVERIFY2(error.endsWith(QLatin1Char('\n')) && error.count(QLatin1Char('\n')) == 1,
                 qPrintable(error));
        // Well-formed UTF-8: no half of a character is left at the cut.
        QCOMPARE(QString::fromUtf8(respuesta->Error).toUtf8(), respuesta->Error);
        QVERIFY(!error.contains(QChar::ReplacementCharacter));
    }

    // LineaOrdenes gives these paths through methods of its own. If they drifted from those of
    // Rutas, the commands and the windows would speak of different logs.
    void rutasComoElPrograma()
    {
        EntornoPrueba entorno;
        QCOMPARE(LineaOrdenes::RutaLlamadas(), Rutas::ArchivoLlamadas());
        QCOMPARE(LineaOrdenes::RutaAntiguas(), Rutas::ArchivoAntiguas());
    }

    void exportarCsv()
    {
        EntornoPrueba entorno;
        Llamadas lista = Tres();
        // The duration (1 s) and the billed seconds (-5) are unrelated, and the export must copy
        // each one as it is. 5000 ten-thousandths become 0.5 without trailing zeros, and the comma
        // in the tariff forces the quotes.
        lista << Hacer(QDate(1999, 5, 26), QTime(0, 0, 59), 1, -5, Dinero::DesdeDiezmilesimas(5000),
                       QStringLiteral("Con, coma"));
        lista << Hacer(QDate(1999, 5, 27), QTime(23, 59, 59), 86399, 32767,
                       Dinero::DesdeDiezmilesimas(123456), QStringLiteral("Añadida"));
        // The date now carries a time of day, which the export appends as T10:30:00. It is
        // independent of the Hora column, which still says 23:59:59.
        lista.last().Fecha = ValorFecha::DesdeFechaHora(QDate(1999, 5, 27), QTime(10, 30));
        // The list passes through the log file, so the test also needs the negative seconds, the
        // four decimals and the time in the date to survive writing and reading.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta);
        const auto respuesta = Orden({QStringLiteral("--exportar"), QStringLiteral("csv")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY(respuesta->Error.isEmpty());
        // Amounts use a point in spite of the Spanish default locale, since a comma would add a
        // column. The literal is broken after \xb1 because the a that follows is a hexadecimal
        // digit and would join the escape.
        QCOMPARE(respuesta->Salida,
                 QByteArray("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n"
                            "1999-05-23,14:05:03,00:05:23,323,45.6,Provincial\r\n"
                            "1999-05-24,09:30:00,00:01:01,61,20,Metropolitana\r\n"
                            "1999-05-25,22:00:00,01:00:00,3600,123.45,Interprovincial\r\n"
                            "1999-05-26,00:00:59,00:00:01,-5,0.5,\"Con, coma\"\r\n"
                            "1999-05-27T10:30:00,23:59:59,23:59:59,32767,12.3456,A\xc3\xb1"
                            "adida\r\n"));
        // The name of the format is accepted in capitals and after an equals sign, with the same
        // bytes as a result.
        QCOMPARE(Orden({QStringLiteral("--exportar=CSV")})->Salida, respuesta->Salida);
    }

    void csvDoblaLasComillas()
    {
        // Quotes and a line end in one field: the field is wrapped, each quote inside it is
        // doubled and the line end stays a bare \n, while the rows end in \r\n.
        Llamadas lista{Hacer(QDate(1999, 5, 23), QTime(1, 2, 3), 4, 4, Dinero::DesdeEntero(1),
                             QStringLiteral("Dice \"hola\"\nadiós"))};
        QCOMPARE(
            ExportacionLlamadas::Csv(lista),
            QByteArray("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n"
                       "1999-05-23,01:02:03,00:00:04,4,1,\"Dice \"\"hola\"\"\nadi\xc3\xb3s\"\r\n"));
        // With no calls the header is still written, so the columns can be read from an empty
        // export.
        QCOMPARE(ExportacionLlamadas::Csv({}),
                 QByteArray("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n"));
    }

    void exportarJson()
    {
        EntornoPrueba entorno;
        Llamadas lista = Tres();
        // Minus five ten-thousandths is the smallest kind of amount that needs all four decimals.
        // It has to be written as -0.0005, never with an exponent.
        lista << Hacer(QDate(1999, 5, 26), QTime(0, 0, 59), 1, -5, Dinero::DesdeDiezmilesimas(-5),
                       QStringLiteral("Con, coma \\ barra"));
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta);
        const auto respuesta = Orden({QStringLiteral("--exportar"), QStringLiteral("json")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QJsonParseError fallo;
        const QJsonDocument documento = QJsonDocument::fromJson(respuesta->Salida, &fallo);
        QCOMPARE(fallo.error, QJsonParseError::NoError);
        const QJsonArray llamadas = documento.array();
        QCOMPARE(llamadas.size(), 4);
        const QJsonObject primera = llamadas.at(0).toObject();
        // QJsonObject returns its keys in alphabetical order, not in the order of the text. The
        // outer parentheses keep the preprocessor from splitting the list at its commas.
        QCOMPARE(primera.keys(),
                 (QStringList{"Duracion", "Fecha", "Hora", "Importe", "Segundos", "Tarifa"}));
        QCOMPARE(primera.value("Fecha").toString(), QStringLiteral("1999-05-23"));
        QCOMPARE(primera.value("Hora").toString(), QStringLiteral("14:05:03"));
        QCOMPARE(primera.value("Duracion").toString(), QStringLiteral("00:05:23"));
        QCOMPARE(primera.value("Segundos").toInt(), 323);
        QCOMPARE(llamadas.at(3).toObject().value("Tarifa").toString(),
                 QStringLiteral("Con, coma \\ barra"));
        // Exact digits, as stored: no binary fraction creeps into the text.
        QVERIFY(respuesta->Salida.contains("\"Importe\": 45.6,"));
        // The comma that ends the search text matters: 123.4500001 would not match, so the digits
        // are checked to the last one.
        QVERIFY(respuesta->Salida.contains("\"Importe\": 123.45,"));
        QVERIFY(respuesta->Salida.contains("\"Importe\": -0.0005,"));
        QVERIFY(respuesta->Salida.contains("\"Segundos\": -5,"));
        QCOMPARE(ExportacionLlamadas::Json({}), QByteArray("[]\n"));
    }

    void jsonEscapaLosCaracteresDeControl()
    {
        // A tariff name edited by hand may hold any of them; JSON allows none of them raw.
        QString nombre;
        QByteArray escrito;
        // The loop puts all 32 control characters into the name and builds beside it the text that
        // each one should become.
        for (char16_t c = 0; c < 0x20; ++c) {
            nombre += QChar(c);
            switch (c) {
            case '\n':
                escrito += "\\n";
                break;
            case '\r':
                escrito += "\\r";
                break;
            case '\t':
                escrito += "\\t";
                break;
            default:
                escrito += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')).toLatin1();
            }
        }
        // The quote and the backslash must be escaped. DEL and é need not be, so they are expected
        // as plain UTF-8.
        nombre += QStringLiteral("\"\\\x7f\u00e9");
        escrito += "\\\"\\\\\x7f\xc3\xa9";
        const QByteArray json = ExportacionLlamadas::Json(
            {Hacer(QDate(1999, 5, 23), QTime(1, 2, 3), 4, 4, Dinero::DesdeEntero(1), nombre)});
        QVERIFY2(json.contains("\"Tarifa\": \"" + escrito + "\"}"), json.constData());
        // No control character is left but the line ends of the layout.
        for (const QByteArray& linea : json.split('\n'))
            for (const char c : linea)
                QVERIFY2(static_cast<unsigned char>(c) >= 0x20, linea.constData());
        // The three line ends follow the opening bracket, the only call and the closing bracket.
        QCOMPARE(json.count('\n'), 3);
        // Reading the text back must return the same name, including the NUL that it starts with.
        QCOMPARE(QJsonDocument::fromJson(json).array().at(0).toObject().value("Tarifa").toString(),
                 nombre);
    }

    void registroCompleto()
    {
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 4, 20), QTime(12, 0)));
        PonerPeriodo();
        const Llamadas lista = LogCompleto();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta);

        const QString resumen = QString::fromUtf8(Orden({QStringLiteral("--resumen")})->Salida);
        QCOMPARE(ValoresResumen(resumen, QStringLiteral("Cálculo total"), 8),
                 Valores(Graficos::TextoTotales(lista, Espanol)));
        // The estimate is worked out again from the same calls, the dates of the stored period and
        // the day of the simulated clock, so both sides must use the same inputs.
        const auto estimado = Estadisticas::CalcularEstimado(lista, QDate(1999, 3, 1),
                                                             QDate(1999, 4, 30), reloj.Hoy());
        // There may be no estimate, and the next line dereferences it.
        QVERIFY(estimado);
        QCOMPARE(ValoresResumen(resumen, QStringLiteral("Estimado"), 8),
                 Valores(Estadisticas::TextoEstimado(*estimado, Espanol)));
        QVERIFY2(resumen.contains(QStringLiteral("  Llamadas efectuadas:     32766\n")),
                 qPrintable(resumen));

        const QByteArray csv = Orden({QStringLiteral("--exportar"), QStringLiteral("csv")})->Salida;
        // One line end for each call and one for the header. The count is exact only because no
        // tariff of this log contains a line break.
        QCOMPARE(csv.count('\n'), MaximoLlamadas + 1);
        const QJsonArray json =
            QJsonDocument::fromJson(
                Orden({QStringLiteral("--exportar"), QStringLiteral("json")})->Salida)
                .array();
        QCOMPARE(json.size(), MaximoLlamadas);
        // Every amount of the log has two decimals at most: a double holds them exactly enough
        // to compare the sum in ten-thousandths.
        qint64 suma = 0;
        // Each amount is rounded to whole ten-thousandths before it is added, so 45.6 counts as
        // 456000. The sum is made of integers, and the small errors of the doubles cannot pile up
        // over thousands of calls.
        for (const QJsonValue& llamada : json)
            suma += qRound64(llamada.toObject().value("Importe").toDouble() * 10000);
        QCOMPARE(suma, Estadisticas::CalcularTotales(lista).TotalImporte.Diezmilesimas());
        // The rows end in \r\n, so splitting at \n leaves the \r at the end of each one, and the
        // expected text below ends with it.
        const QList<QByteArray> filas = csv.split('\n');
        // The first two calls, one from the middle and the last. Row 0 is the header, so call i is
        // in row i + 1.
        for (int i : {0, 1, 12345, MaximoLlamadas - 1}) {
            const Llamada& l = lista.at(i);
            // The tariff is added as it is, without CampoCsv, which holds only for names that need
            // no quotes.
            QCOMPARE(filas.at(i + 1),
                     (ExportacionLlamadas::TextoFechaIso(l.Fecha) + QLatin1Char(',') +
                      l.Hora.Hora().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(',') +
                      l.Duracion.Hora().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(',') +
                      QString::number(l.Segundos) + QLatin1Char(',') + l.Importe.TextoArchivo() +
                      QLatin1Char(',') + l.Tarifa + QLatin1Char('\r'))
                         .toUtf8());
        }
    }
};

// The main function it generates creates a QCoreApplication, so the tests run without a display.
// The .moc file is included because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(PruebaLineaOrdenes)
#include "PruebaLineaOrdenes.moc"
