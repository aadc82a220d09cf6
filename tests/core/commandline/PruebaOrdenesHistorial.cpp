// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's history (--historial, with --exportar) and comparison of tariffs (--comparar).
#include "support/core/AyudaLlamadas.h"
#include "support/core/AyudaOrdenes.h"
#include "support/core/EntornoPrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "charts/Graficos.h"
#include "commandline/LineaOrdenes.h"
#include "commandline/OrdenesHistorial.h"
#include "commandline/ResumenLlamadas.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "settings/Ajustes.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace AyudaLlamadas;

namespace {

using AyudaOrdenes::Contenido;
using AyudaOrdenes::Espanol;
using AyudaOrdenes::Orden;

// Calls on the first and last days of the period 20/11 to 19/12, the last one starting in its
// final second. The sums the tests rely on are 300 + 3600 + 61 = 3961 seconds, or 01:06:01, and
// 45,60 + 402 + 16,1234 = 463,7234 pesetas. Changing a call here means changing the expected texts
// below.
Llamadas DeNoviembre()
{
    return {
        Hacer(QDate(2026, 11, 20), QTime(10, 0), 300, 300, Dinero::DesdeDiezmilesimas(456000)),
        Hacer(QDate(2026, 12, 1), QTime(22, 30), 3600, 3600, Dinero::DesdeEntero(402),
              QStringLiteral("Metropolitana")),
        Hacer(QDate(2026, 12, 19), QTime(23, 59, 59), 61, 61, Dinero::DesdeDiezmilesimas(161234))};
}

// One call on each side of New Year, so the period's 720 seconds and 130,50 pesetas split between
// two years: 120 seconds and 30 pesetas go to 2026, 600 seconds and 100,50 to 2027.
Llamadas DeDiciembre()
{
    return {Hacer(QDate(2026, 12, 20), QTime(9, 0), 120, 120, Dinero::DesdeEntero(30)),
            Hacer(QDate(2027, 1, 2), QTime(18, 0), 600, 600, Dinero::DesdeDiezmilesimas(1005000))};
}

/** Two rollovers in a row, as the rollover keeps each period that ends. */
void DosRenovaciones()
{
    // Both periods pass through the same log file, so each must be saved before the next calls
    // overwrite it. The first gets a budget of 400 and the second none, which the exports show as
    // 400 and as null or an empty cell.
    const QString llamadas = Rutas::ArchivoLlamadas();
    QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeNoviembre()).Correcta);
    QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 11, 20), QDate(2026, 12, 19), 400)
                .Correcta);
    QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeDiciembre()).Correcta);
    QVERIFY(
        Historial::GuardarPeriodo(llamadas, QDate(2026, 12, 20), QDate(2027, 1, 18), std::nullopt)
            .Correcta);
    // Leaves the log empty, so the calls remain in the history alone. A test that needs calls in
    // the current log must write them afterwards.
    QVERIFY(ArchivoLlamadas::Vaciar(llamadas).Correcta);
}

// The exact spacing matters: the whole output is compared as one string, so a change in a column's
// width has to be made here and in the expected rows.
const QString Cabecera = QStringLiteral(
    "  Periodo                      Llamadas    Conexión       Pesetas      Euros\n");

} // namespace

// Runs --historial and --comparar on logs stored in a fresh environment and checks output, errors
// and exit status. The history tests start from DosRenovaciones, then spoil, remove or add files
// to see what the command makes of them. Damage in the history is shown as part of the answer with
// status 0, while a log that --comparar cannot read ends it with 1 and refused options with 2.
class PruebaOrdenesHistorial : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;

private slots:
    // Called by Qt Test before each test function and each data row, so a log spoilt in one case
    // cannot reach another.
    void init() { m_Entorno = std::make_unique<EntornoPrueba>(); }
    void cleanup() { m_Entorno.reset(); }

    void DosPeriodosYSusAnios()
    {
        DosRenovaciones();
        const auto respuesta = Orden({QStringLiteral("--historial")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY(respuesta->Error.isEmpty());
        // The yearly lines go by each call's own date, not by its period. 2026 takes the three
        // November calls and the one of 20/12: 3961 + 120 = 4081 seconds, or 01:08:01, and
        // 463,7234 + 30 = 493,7234 pesetas. Pesetas keep their decimals without trailing zeros,
        // while euros are rounded to two: 463,7234 / 166,386 gives 2,79.
        QCOMPARE(QString::fromUtf8(respuesta->Salida),
                 QStringLiteral("Historial: ") + Historial::Carpeta() + QStringLiteral("\n\n") +
                     Cabecera +
                     QStringLiteral(
                         "  20/11/2026 al 19/12/2026            3    01:06:01      463,7234       "
                         "2,79\n"
                         "  20/12/2026 al 18/01/2027            2    00:12:00         130,5       "
                         "0,78\n"
                         "\n"
                         "Totales por año, según la fecha de cada llamada\n"
                         "  2026                                4    01:08:01      493,7234       "
                         "2,97\n"
                         "  2027                                1    00:10:00         100,5       "
                         "0,60\n"));
    }

    void LasCifrasSonLasDeCalculoTotal()
    {
        // Each period's line shows what "Cálculo total" shows for its log.
        DosRenovaciones();
        const QString salida = QString::fromUtf8(Orden({QStringLiteral("--historial")})->Salida);
        for (const Historial::Periodo& p : Historial::Listar(Historial::Resumenes::Leer)) {
            const Llamadas lista = LeerLista(p.Ruta);
            const QStringList total =
                Graficos::TextoTotales(lista, Espanol).split(QLatin1Char('\n'));
            // Each total is a label and a value separated by tabs; section with -1 takes the last
            // field, the value. The indexes used below are positions in that text, so a line added
            // to or moved in TextoTotales shifts them.
            const auto valor = [&](int i) { return total.at(i).section(QLatin1Char('\t'), -1); };
            // A start date picks out one row, since the first period ends on 19/12 and the second
            // starts on 20/12. With no match, value(0) gives an empty string and the comparisons
            // fail instead of reading out of range.
            const QString linea = salida.split(QLatin1Char('\n'))
                                      .filter(p.Inicio.toString(QStringLiteral("dd/MM/yyyy")))
                                      .value(0);
            // The two dates take the first 26 characters, 2 + 10 + 4 + 10, and blanks follow, so
            // cutting at 30 drops the dates and leaves the four figures to split at the spaces.
            const QStringList campos = linea.mid(30).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(campos.value(0), valor(0));                          // calls
            QCOMPARE(campos.value(1), valor(2));                          // connection
            QCOMPARE(campos.value(2) + QStringLiteral(" pts"), valor(7)); // pesetas
            QCOMPARE(campos.value(3) + QStringLiteral(" €"), valor(6));   // euros
        }
    }

    // An empty history is a normal answer with status 0, and asking for it must leave the folder's
    // listing as it was.
    void SinHistorial()
    {
        const QStringList antes = Contenido(m_Entorno->Carpeta());
        const auto respuesta = Orden({QStringLiteral("--historial")});
        QCOMPARE(respuesta->Estado, 0);
        QCOMPARE(
            QString::fromUtf8(respuesta->Salida),
            QStringLiteral("Historial: ") + Historial::Carpeta() +
                QStringLiteral("\n\n  Aún no hay ningún periodo concluido en el historial.\n"));
        QCOMPARE(Contenido(m_Entorno->Carpeta()), antes);
    }

    void DanadosYAjenosSeMuestranSinParar()
    {
        DosRenovaciones();
        // The name is that of a valid period, so the file is listed as a period whose content is
        // damaged. "notas.txt" fails on its name and is listed as foreign instead.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/2026-10-21_2026-11-19.rdl"),
                              "basura\r\n"));
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/notas.txt"), "hola"));
        // The one summary missing is written; the damaged log gets none, nothing else changes.
        const QString resumen = ResumenPeriodo::RutaResumen(
            Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19)));
        QVERIFY(QFile::remove(resumen));
        // The listing expected after the run, not the present one: the removed summary is already
        // in it although the file does not exist yet. The comparison below proves that it adds
        // that path alone, with no summary for the damaged log.
        const QStringList antes = AyudaOrdenes::ConResumenesQueFaltan(m_Entorno->Carpeta());
        QStringList conResumen = Contenido(m_Entorno->Carpeta()) << resumen;
        // The path was appended at the end, so the list must be sorted again before comparing.
        conResumen.sort();
        QCOMPARE(antes, conResumen);
        const auto respuesta = Orden({QStringLiteral("--historial")});
        QCOMPARE(respuesta->Estado, 0);
        const QStringList lineas = QString::fromUtf8(respuesta->Salida).split(QLatin1Char('\n'));
        // Index 3 because the heading, a blank line and the column titles come first. The damaged
        // period started on 21/10, so it goes before the two good ones, and the foreign file comes
        // after them at index 6.
        QCOMPARE(lineas.value(3),
                 QStringLiteral("  21/10/2026 al 19/11/2026    archivo dañado "
                                "(2026-10-21_2026-11-19.rdl): Está dañado. Línea 1: la fecha "
                                "«basura» no es válida."));
        QVERIFY2(lineas.value(4).startsWith(QStringLiteral("  20/11/2026 al 19/12/2026")),
                 qPrintable(lineas.value(4)));
        QCOMPARE(lineas.value(6), QStringLiteral("  archivo ajeno: notas.txt"));
        // Compares the real folder with the expected listing, so this is where the summary is
        // shown to have been written.
        QCOMPARE(Contenido(m_Entorno->Carpeta()), antes);
    }

    // Plain text, an export and a single year: each of these forms has to work from the summaries
    // alone.
    void LaSegundaVezLeeLosResumenes_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("--historial") << QStringList{"--historial"};
        QTest::newRow("--historial --exportar csv")
            << QStringList{"--historial", "--exportar", "csv"};
        QTest::newRow("--historial --anio 2026") << QStringList{"--historial", "--anio", "2026"};
    }

    void LaSegundaVezLeeLosResumenes()
    {
        // A history written before its summaries: the first run reads the logs and writes the
        // summaries; the next one reads the summaries alone. The logs are spoilt behind their
        // summaries' backs, size and time kept, and the answer stays the same.
        QFETCH(QStringList, argumentos);
        DosRenovaciones();
        QStringList registros;
        for (const Historial::Periodo& p : Historial::Listar(Historial::Resumenes::Leer)) {
            // Without a summary the first run has to read the log itself. The path is kept because
            // the loop after that run needs the same files.
            QVERIFY(QFile::remove(ResumenPeriodo::RutaResumen(p.Ruta)));
            registros << p.Ruta;
        }
        QCOMPARE(registros.size(), 2);
        const auto primera = Orden(argumentos);
        QCOMPARE(primera->Estado, 0);
        for (const QString& ruta : registros) {
            // Shows that the first run wrote the summary back; without it the second run would
            // have to read the spoilt log.
            QVERIFY(QFileInfo::exists(ResumenPeriodo::RutaResumen(ruta)));
            QFile registro(ruta);
            // Time and size are taken before the file is touched, as both must look unchanged once
            // its content is replaced.
            const QDateTime hora = QFileInfo(ruta).lastModified();
            const qint64 tamano = registro.size();
            // ReadWrite does not truncate, so writing exactly as many bytes as the file had
            // replaces its content and keeps its size.
            QVERIFY(registro.open(QIODevice::ReadWrite));
            QVERIFY(registro.write(QByteArray(tamano, 'x')) == tamano);
            // The bytes must reach the file before its time is set back; written later, on close,
            // they would give it a new modification time.
            QVERIFY(registro.flush());
            QVERIFY(registro.setFileTime(hora, QFileDevice::FileModificationTime));
            registro.close();
            QCOMPARE(QFileInfo(ruta).lastModified(), hora);
        }
        const auto segunda = Orden(argumentos);
        QCOMPARE(segunda->Estado, 0);
        // A log full of "x" cannot give the same figures, so equal output means that the second
        // run took them from the summaries.
        QCOMPARE(QString::fromUtf8(segunda->Salida), QString::fromUtf8(primera->Salida));
        QVERIFY(!segunda->Salida.contains("dañado"));
    }

    void ExportarComoDatos()
    {
        DosRenovaciones();
        // The quotes in the name force escaping in both formats: JSON must give the name back
        // unchanged, and CSV must double the quotes and enclose the field.
        QVERIFY(
            EscribirBytes(Historial::Carpeta() + QStringLiteral("/notas\"raras\".txt"), "hola"));
        const auto json = Orden(
            {QStringLiteral("--historial"), QStringLiteral("--exportar"), QStringLiteral("json")});
        QCOMPARE(json->Estado, 0);
        QJsonParseError error;
        const QJsonDocument documento = QJsonDocument::fromJson(json->Salida, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray periodos = documento.object().value(QStringLiteral("Periodos")).toArray();
        // The two periods and the foreign file, which comes last. The years have an array of their
        // own.
        QCOMPARE(periodos.size(), 3);
        const QJsonObject noviembre = periodos.at(0).toObject();
        QCOMPARE(noviembre.value(QStringLiteral("Inicio")).toString(),
                 QStringLiteral("2026-11-20"));
        QCOMPARE(noviembre.value(QStringLiteral("Final")).toString(), QStringLiteral("2026-12-19"));
        QCOMPARE(noviembre.value(QStringLiteral("Estado")).toString(), QStringLiteral("correcto"));
        QCOMPARE(noviembre.value(QStringLiteral("Llamadas")).toInt(), 3);
        QCOMPARE(noviembre.value(QStringLiteral("Conexion")).toInt(), 3961);
        QCOMPARE(noviembre.value(QStringLiteral("Segundos")).toInt(), 3961);
        QCOMPARE(noviembre.value(QStringLiteral("Importe")).toDouble(), 463.7234);
        QCOMPARE(noviembre.value(QStringLiteral("Euros")).toDouble(), 2.79);
        QCOMPARE(noviembre.value(QStringLiteral("Presupuesto")).toInt(), 400);
        // No budget is written as an explicit null; isNull would be false if the key were left
        // out.
        QVERIFY(periodos.at(1).toObject().value(QStringLiteral("Presupuesto")).isNull());
        const QJsonObject ajeno = periodos.at(2).toObject();
        QCOMPARE(ajeno.value(QStringLiteral("Archivo")).toString(),
                 QStringLiteral("notas\"raras\".txt"));
        QCOMPARE(ajeno.value(QStringLiteral("Estado")).toString(), QStringLiteral("ajeno"));
        // A foreign file has no dates, and here the key is absent altogether, unlike the null of a
        // missing budget.
        QVERIFY(!ajeno.contains(QStringLiteral("Inicio")));
        const QJsonArray anios = documento.object().value(QStringLiteral("Anios")).toArray();
        QCOMPARE(anios.size(), 2);
        QCOMPARE(anios.at(0).toObject().value(QStringLiteral("Anio")).toInt(), 2026);
        QCOMPARE(anios.at(1).toObject().value(QStringLiteral("Importe")).toDouble(), 100.5);

        const auto csv = Orden(
            {QStringLiteral("--historial"), QStringLiteral("--exportar"), QStringLiteral("csv")});
        QCOMPARE(csv->Estado, 0);
        // Periods, foreign files and years share one table of twelve columns, told apart by Tipo.
        // Cells that do not apply stay empty but keep their commas: a year has no file, state or
        // budget, and only the foreign file has a Motivo here. A year's row runs from 1 January to
        // 31 December even when its calls cover less.
        QCOMPARE(
            csv->Salida,
            QByteArray("Tipo,Inicio,Final,Archivo,Estado,Llamadas,Segundos,Conexion,Importe,"
                       "Euros,Presupuesto,Motivo\r\n"
                       "periodo,2026-11-20,2026-12-19,2026-11-20_2026-12-19.rdl,correcto,3,3961,"
                       "3961,463.7234,2.79,400,\r\n"
                       "periodo,2026-12-20,2027-01-18,2026-12-20_2027-01-18.rdl,correcto,2,720,"
                       "720,130.5,0.78,,\r\n"
                       "periodo,,,\"notas\"\"raras\"\".txt\",ajeno,,,,,,,Su nombre no es el de "
                       "ningún periodo.\r\n"
                       "anio,2026-01-01,2026-12-31,,,4,4081,4081,493.7234,2.97,,\r\n"
                       "anio,2027-01-01,2027-12-31,,,1,600,600,100.5,0.60,,\r\n"));
        // An empty history is an empty array, still valid JSON.
        QVERIFY(QDir(Historial::Carpeta()).removeRecursively());
        const auto vacio = Orden(
            {QStringLiteral("--historial"), QStringLiteral("--exportar"), QStringLiteral("json")});
        QCOMPARE(vacio->Salida, QByteArray("{\n  \"Periodos\": [],\n  \"Anios\": []\n}\n"));
    }

    // The rows without --historial export the current log, so both meanings of --exportar are
    // covered. The format must stay the last argument of each row, because the test lowers the
    // last one to get its reference.
    void FormatoEnMayusculas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("history in CSV") << QStringList{"--historial", "--exportar", "CSV"};
        QTest::newRow("history in Json") << QStringList{"--historial", "--exportar", "Json"};
        QTest::newRow("the log in CSV") << QStringList{"--exportar", "CSV"};
        QTest::newRow("the log in JSON") << QStringList{"--exportar", "JSON"};
    }
    void FormatoEnMayusculas()
    {
        // The format's name in any case, the same answer as in small letters.
        QFETCH(QStringList, argumentos);
        DosRenovaciones();
        // The two renewals leave the log empty, so it is filled again for the rows that export it.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), DeDiciembre()).Correcta);
        const auto mayusculas = Orden(argumentos);
        argumentos.last() = argumentos.last().toLower();
        const auto minusculas = Orden(argumentos);
        QCOMPARE(minusculas->Estado, 0);
        QCOMPARE(mayusculas->Estado, 0);
        QCOMPARE(mayusculas->Error, QByteArray());
        // Two empty outputs would be equal too, so the reference must hold something for the
        // comparison to mean anything.
        QVERIFY(!minusculas->Salida.isEmpty());
        QCOMPARE(mayusculas->Salida, minusculas->Salida);
    }

    void Comparar()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(1999, 5, 25)));
        // Starting at 16:59:30 and lasting 60 seconds, the call has half its time on each side of
        // 17:00. Its stored amount, 29,43, equals what the Provincial tariff gives, so that line
        // shows no difference; the others are 29,43 - 11,40 = 18,03 less and 47,23 - 29,43 = 17,80
        // more.
        const Llamadas lista{Hacer(QDate(1999, 5, 25), QTime(16, 59, 30), 60, 60,
                                   Dinero::DesdeDiezmilesimas(294300))};
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta);
        const QStringList antes = Contenido(m_Entorno->Carpeta());
        const auto respuesta = Orden({QStringLiteral("--comparar")});
        QCOMPARE(respuesta->Estado, 0);
        QCOMPARE(QString::fromUtf8(respuesta->Salida),
                 QStringLiteral("Registro: ") + Rutas::ArchivoLlamadas() +
                     QStringLiteral("\n\nComparación de tarifas, llamada a llamada\n"
                                    "  Llamadas comparadas:  1\n"
                                    "  Importe guardado:     29,43 pts (0,18 €)\n"
                                    "  Con Metropolitana:    11,40 pts (0,07 €), 18,03 pts menos\n"
                                    "  Con Provincial:       29,43 pts (0,18 €)\n"
                                    "  Con Interprovincial:  47,23 pts (0,28 €), 17,80 pts más\n"));
        // The comparison is only shown; no file appears or disappears.
        QCOMPARE(Contenido(m_Entorno->Carpeta()), antes);

        // --antiguas compares the previous period's log; a missing one says so.
        const auto sinAntiguas =
            Orden({QStringLiteral("--comparar"), QStringLiteral("--antiguas")});
        QCOMPARE(sinAntiguas->Estado, 1);
        QCOMPARE(QString::fromUtf8(sinAntiguas->Error),
                 QStringLiteral("tarimetro: no existe el registro ") + Rutas::ArchivoAntiguas() +
                     QLatin1Char('\n'));
        // The same log under the old name: the run now succeeds, and the path in the first line
        // shows that --antiguas changed which log was read.
        QVERIFY(
            ArchivoLlamadas::Copiar(Rutas::ArchivoLlamadas(), Rutas::ArchivoAntiguas()).Correcta);
        const auto antiguas = Orden({QStringLiteral("--comparar"), QStringLiteral("--antiguas")});
        QCOMPARE(antiguas->Estado, 0);
        QVERIFY(QString::fromUtf8(antiguas->Salida)
                    .startsWith(QStringLiteral("Registro: ") + Rutas::ArchivoAntiguas()));
        // Must come after the copy, since from here on the current log no longer holds a readable
        // call.
        QVERIFY(EscribirBytes(Rutas::ArchivoLlamadas(), "basura\r\n"));
        const auto danado = Orden({QStringLiteral("--comparar")});
        QCOMPARE(danado->Estado, 1);
        QVERIFY2(danado->Error.startsWith("tarimetro: no se pudo leer el registro "),
                 danado->Error.constData());
    }

    void Rechazos_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        // The rows below stream plain literals into this QString column; Qt Test turns a const
        // char* into a QString, read as UTF-8, so the accents and «» survive.
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("both") << QStringList{"--historial", "--comparar"}
                              << "--historial y --comparar no van juntas";
        QTest::newRow("history and summary")
            << QStringList{"--historial", "--resumen"} << "--historial y --resumen no van juntas";
        // The message names --comparar first although --resumen is given first, so the order of
        // the names is fixed and not taken from the command line.
        QTest::newRow("comparison and summary")
            << QStringList{"--resumen", "--comparar"} << "--comparar y --resumen no van juntas";
        QTest::newRow("comparison exported") << QStringList{"--comparar", "--exportar", "csv"}
                                             << "--comparar y --exportar no van juntas";
        QTest::newRow("history of the old log")
            << QStringList{"--historial", "--antiguas"}
            << "--historial y --antiguas no van juntas: el historial ya tiene cada periodo "
               "concluido";
        QTest::newRow("unknown format") << QStringList{"--historial", "--exportar", "xml"}
                                        << "formato de exportación desconocido: «xml»; use csv o "
                                           "json";
        QTest::newRow("two formats")
            << QStringList{"--historial", "--exportar", "csv", "--exportar", "json"}
            << "--exportar se da una sola vez";
        QTest::newRow("--antiguas alone names --comparar too")
            << QStringList{"--antiguas"}
            << "--antiguas acompaña a --resumen, a --exportar o a "
               "--comparar";
    }

    // No log or history is stored before these runs, and the refusal still comes with status 2 and
    // nothing on standard output.
    void Rechazos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensaje);
        const auto respuesta = Orden(argumentos);
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 2);
        QVERIFY(respuesta->Salida.isEmpty());
        QCOMPARE(QString::fromUtf8(respuesta->Error),
                 QStringLiteral("tarimetro: ") + mensaje +
                     QStringLiteral(" (véase «tarimetro --help»)\n"));
    }

    void LaAyudaLasNombra()
    {
        const QString ayuda = QString::fromUtf8(Orden({QStringLiteral("--help")})->Salida);
        // The help must include the commands' own text word for word, so a change made there
        // reaches --help without editing this test.
        QVERIFY(ayuda.contains(OrdenesHistorial::TextoAyuda()));
        QVERIFY(ayuda.contains(QStringLiteral("  --historial ")));
        QVERIFY(ayuda.contains(QStringLiteral("  --comparar ")));
        // The help still wins over any command.
        QCOMPARE(Orden({QStringLiteral("--historial"), QStringLiteral("--help")})->Salida,
                 Orden({QStringLiteral("--help")})->Salida);
    }
};

QTEST_GUILESS_MAIN(PruebaOrdenesHistorial)
#include "PruebaOrdenesHistorial.moc"
