// SPDX-License-Identifier: GPL-3.0-or-later
// A year of every period in the terminal (--anio with --historial, --comparar, --exportar and
// --top), the dearest calls and days (--top), and --comparar of any log, each figure against a
// plain recomputation from the log files.
#include "support/core/AyudaLlamadas.h"
#include "support/core/AyudaOrdenes.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/HistorialDePrueba.h"
#include "support/core/ReferenciaHistorial.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "calllog/Estadisticas.h"
#include "commandline/LineaOrdenes.h"
#include "commandline/OrdenesHistorial.h"
#include "common/Formatos.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace AyudaLlamadas;

namespace {

using AyudaOrdenes::Contenido;
using AyudaOrdenes::Espanol;
using AyudaOrdenes::Orden;
using ReferenciaHistorial::LlamadaEn;

// Name, without extension, of the unreadable log that init() writes. Its dates fall inside 2026,
// so of the years tested only 2026 has to report it; the same text is then looked for in the
// warnings of --exportar.
const QString Damaged = QStringLiteral("2026-03-20_2026-04-19-2");

// Hours, minutes and seconds with two digits each. It serves for times of day and also for
// durations, which the log keeps in the same kind of value.
QString Hora(ValorFecha v)
{
    return v.Hora().toString(QStringLiteral("HH:mm:ss"));
}

// Expected euros as the data formats give them: two decimals and a point, whatever the locale,
// because QString::number ignores it. At 166.386 pesetas to the euro, 100 pesetas become "0.60".
QString EurosDatos(Dinero d)
{
    return QString::number(d.ADouble() / PesetasPorEuro, 'f', 2);
}

/** The line of --historial for a figure: label, calls, connection, pesetas, euros. */
QString LineaCifras(const QString& etiqueta, const ReferenciaHistorial::Suma& s)
{
    // The widths add up to 76 columns: 2 + 28 + 9 + 12 + 14 + 11. The result is compared as a
    // whole line, so a change of one width in the program's table has to be repeated here. Text
    // longer than its column is not cut; it pushes the rest to the right.
    return QStringLiteral("  ") + etiqueta.leftJustified(28) +
           QString::number(s.Llamadas).rightJustified(9) +
           Estadisticas::TextoDuracion(s.Conexion).rightJustified(12) +
           s.Importe.TextoPlano(Espanol).rightJustified(14) +
           Formatos::FormatoFijo(s.Importe.ADouble() / PesetasPorEuro, Espanol).rightJustified(11);
}

// Output that ends in a line feed yields one empty string at the end, and the line counts in the
// tests include it.
QStringList Lineas(const QByteArray& salida)
{
    return QString::fromUtf8(salida).split(QLatin1Char('\n'));
}

} // namespace

// QtTest calls init() before every data row and cleanup() after it, so a row can empty, delete or
// replace logs without touching the next. The tests compute what they expect from the files
// through ReferenciaHistorial, run the command line with Orden, and compare text, JSON and CSV
// with that. The exit states they hold to are 0 for an answer, 1 for a log that is missing or
// can't be read, and 2 for arguments that are refused.
class PruebaOrdenesAnio : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;
    // Dates and paths of the history made by init(). The tests that return early from init() must
    // not use it, since it would be empty or left over from an earlier test.
    HistorialDePrueba::Creado m_Historial;

    // Reads the files at the moment of the call, so a test has to call it before it changes the
    // logs. Top() passes 0 when no year is asked for and then picks out the current period itself.
    QVector<LlamadaEn> Referencia(int anio) const
    {
        return ReferenciaHistorial::Llamadas(Historial::Carpeta(), Rutas::ArchivoLlamadas(),
                                             m_Historial.InicioActual, m_Historial.FinalActual,
                                             anio);
    }

private slots:
    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        // The command line's refusals read nothing: they need no history.
        const QByteArray prueba = QTest::currentTestFunction();
        // The QByteArray makes == compare the text; two plain char pointers would be compared by
        // address. The names are those of the slots below, so renaming a slot means changing it
        // here too.
        if (prueba == "Rechazos" || prueba == "LaAyudaLasNombra")
            return;
        // Fourteen monthly periods from 20 November 2025 end on 19 January 2027, so this date lies
        // in the one that follows, the current period.
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 2, 1)));
        // November 2025 to January 2027 ended, February 2027 under way; a damaged log in 2026
        // and a foreign file beside them.
        m_Historial = HistorialDePrueba::Crear(QDate(2025, 11, 20), 14, 2026);
        QVERIFY(m_Historial.Correcto);
        // The name has the form of a period's log but the content is no call log, which is what
        // makes the period count as damaged instead of being passed over.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QLatin1Char('/') + Damaged +
                                  QStringLiteral(".rdl"),
                              "basura\r\n"));
        // The exact line count in Anio() would fail if this file got a row of its own in
        // --historial.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/notas.txt"), "hola"));
    }
    void cleanup() { m_Entorno.reset(); }

    // "danado" is true only for 2026, the year that the dates in Damaged belong to. The 2030 row
    // takes the branch for a year without calls.
    void Anio_data()
    {
        QTest::addColumn<int>("anio");
        QTest::addColumn<bool>("danado");
        QTest::newRow("2025: the history's first months") << 2025 << false;
        QTest::newRow("2026: a whole year, one log damaged") << 2026 << true;
        QTest::newRow("2027: ended periods and the current one") << 2027 << false;
        QTest::newRow("2030: no call at all") << 2030 << false;
    }

    // Asks for one year through four commands in turn and checks at the end what they left on
    // disk. The reference and the expected folder content are both taken before the first command
    // runs, because --historial writes summaries.
    void Anio()
    {
        QFETCH(int, anio);
        QFETCH(bool, danado);
        const QVector<LlamadaEn> referencia = Referencia(anio);
        const ReferenciaHistorial::Suma suma = ReferenciaHistorial::Sumar(referencia);
        // Guards the reference itself: if it came out empty for a year that has calls, the
        // comparisons below would have nothing to compare.
        QCOMPARE(referencia.isEmpty(), anio == 2030);
        // --historial writes the summaries its logs lacked, and nothing else changes.
        const QStringList antes = AyudaOrdenes::ConResumenesQueFaltan(m_Entorno->Carpeta());
        // Some summaries must really be missing at this point; otherwise the last check of the
        // test could not show that --historial wrote them.
        QVERIFY(antes != Contenido(m_Entorno->Carpeta()));
        const QString anioTexto = QString::number(anio);

        // --historial --anio: each period with calls of the year, then the year's total.
        const auto historial =
            Orden({QStringLiteral("--historial"), QStringLiteral("--anio"), anioTexto});
        QCOMPARE(historial->Estado, 0);
        const QStringList lineas = Lineas(historial->Salida);
        if (referencia.isEmpty()) {
            QCOMPARE(lineas.value(2),
                     QStringLiteral("  Ningún periodo tiene llamadas de %1.").arg(anio));
        } else {
            // Periods are counted by the calls they hold, not by their own dates. One that runs
            // from 20 December to 19 January can count for two years, so 2026 can draw on 13
            // periods, from December 2025 to December 2026.
            QStringList periodos;
            for (const LlamadaEn& l : referencia)
                if (!periodos.contains(l.Periodo))
                    periodos << l.Periodo;
            // The damaged period has no calls in the reference, yet it still gets a row in the
            // listing.
            const qsizetype filas = periodos.size() + (danado ? 1 : 0);
            // The heading, a line per period, a blank line, the title of the total and the total.
            QCOMPARE(lineas.size(), 2 + 1 + filas + 3 + 1);
            // Index 3 + filas is the blank line, so the title comes one further on and the total
            // two.
            QCOMPARE(lineas.value(3 + filas + 1),
                     QStringLiteral("Total de %1, según la fecha de cada llamada").arg(anio));
            QCOMPARE(lineas.value(3 + filas + 2), LineaCifras(anioTexto, suma));
            QCOMPARE(historial->Salida.count("archivo dañado"), danado ? 1 : 0);
            // The current period begins in January 2027, so only that year may list it as under
            // way.
            QCOMPARE(historial->Salida.count("en curso desde "), anio == 2027 ? 1 : 0);
        }

        // --exportar csv --anio: every call of the year, with its period.
        const auto csv = Orden({QStringLiteral("--exportar"), QStringLiteral("csv"),
                                QStringLiteral("--anio"), anioTexto});
        QCOMPARE(csv->Estado, 0);
        // The expected file is built whole and compared as one string, which fixes the column
        // order, the order of the calls, the CRLF line ends and the absence of quotes. For 2030 it
        // is the header alone.
        QString esperado =
            QStringLiteral("Fecha,Hora,Duracion,Segundos,Importe,Tarifa,Periodo\r\n");
        for (const LlamadaEn& l : referencia)
            esperado += l.Datos.Fecha.Fecha().toString(Qt::ISODate) + QLatin1Char(',') +
                        Hora(l.Datos.Hora) + QLatin1Char(',') + Hora(l.Datos.Duracion) +
                        QLatin1Char(',') + QString::number(l.Datos.Segundos) + QLatin1Char(',') +
                        l.Datos.Importe.TextoArchivo() + QLatin1Char(',') + l.Datos.Tarifa +
                        QLatin1Char(',') + l.Periodo + QStringLiteral("\r\n");
        QCOMPARE(QString::fromUtf8(csv->Salida), esperado);
        // A damaged period leaves its calls out, and says so.
        QCOMPARE(csv->Error.contains(Damaged.toUtf8()), danado);
        QCOMPARE(csv->Error.startsWith("tarimetro: aviso: "), danado);

        const auto json = Orden({QStringLiteral("--exportar"), QStringLiteral("json"),
                                 QStringLiteral("--anio"), anioTexto});
        QCOMPARE(json->Estado, 0);
        // With --anio the document is a bare array of calls, unlike --top, whose document is an
        // object with two lists.
        const QJsonArray llamadas = QJsonDocument::fromJson(json->Salida).array();
        QCOMPARE(llamadas.size(), referencia.size());
        for (qsizetype i = 0; i < referencia.size(); ++i) {
            const QJsonObject o = llamadas.at(i).toObject();
            QCOMPARE(o.value(QStringLiteral("Periodo")).toString(), referencia.at(i).Periodo);
            QCOMPARE(o.value(QStringLiteral("Importe")).toDouble(),
                     referencia.at(i).Datos.Importe.ADouble());
        }

        // --comparar --anio: the comparison of exactly the year's calls.
        const auto comparar =
            Orden({QStringLiteral("--comparar"), QStringLiteral("--anio"), anioTexto});
        QCOMPARE(comparar->Estado, 0);
        Llamadas lista;
        for (const LlamadaEn& l : referencia)
            lista.append(l.Datos);
        // The expected table comes from the program's own comparison, fed with the reference
        // calls. This shows that the command chose the right calls; the check against suma further
        // down ties the amount to an independent sum.
        const QStringList esperadas =
            ComparacionTarifas::Texto(
                ComparacionTarifas::Comparar(lista, Tarifas::IVA, Tarifas::CuantoIVA, false),
                Espanol)
                .split(QLatin1Char('\n'));
        // The first three lines are the command's own heading, which ComparacionTarifas::Texto
        // does not produce.
        const QStringList obtenidas = Lineas(comparar->Salida).mid(3);
        // The expected text separates fields with tabs and the terminal pads them with spaces, so
        // both are reduced to single spaces. The QString copy is needed because replace() changes
        // the string in place and at() gives a const reference.
        for (qsizetype i = 0; i < esperadas.size(); ++i)
            QCOMPARE(
                obtenidas.value(i).simplified(),
                QString(esperadas.at(i)).replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified());
        QVERIFY(obtenidas.value(1).contains(suma.Importe.TextoFijo(Espanol)));

        // Four commands have run by now, and the only difference allowed is the set of summaries
        // predicted at the start.
        QCOMPARE(Contenido(m_Entorno->Carpeta()), antes);
    }

    // A bare --top must behave as if 10 had been given. The row with 500 expects the list to stop
    // at the calls there are, and the last two rows put --anio after and before --top.
    void Top_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("anio"); // 0: the current period
        QTest::addColumn<int>("cuantas");
        QTest::newRow("the current period, ten") << QStringList{"--top"} << 0 << 10;
        QTest::newRow("the current period, three") << QStringList{"--top", "3"} << 0 << 3;
        QTest::newRow("more than there are") << QStringList{"--top", "500"} << 0 << 500;
        QTest::newRow("a year") << QStringList{"--top", "7", "--anio", "2026"} << 2026 << 7;
        QTest::newRow("the count after --anio")
            << QStringList{"--anio", "2027", "--top", "12"} << 2027 << 12;
    }

    // Checks one ranking in three forms, JSON, columns and CSV, against the same two reference
    // lists.
    void Top()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, anio);
        QFETCH(int, cuantas);
        QVector<LlamadaEn> todas = Referencia(anio);
        if (anio == 0) {
            // Periods are named by their first and last day joined with an underscore, as in the
            // name held by Damaged, so the current one can be picked out by comparing text.
            const QString actual = m_Historial.InicioActual.toString(Qt::ISODate) +
                                   QLatin1Char('_') + m_Historial.FinalActual.toString(Qt::ISODate);
            todas.erase(std::remove_if(todas.begin(), todas.end(),
                                       [&](const LlamadaEn& l) { return l.Periodo != actual; }),
                        todas.end());
        }
        const QVector<LlamadaEn> caras = ReferenciaHistorial::MasCaras(todas, cuantas);
        const QVector<ReferenciaHistorial::Dia> dias =
            ReferenciaHistorial::DiasMasCaros(todas, cuantas);
        // Keeps the loops from passing with nothing to compare, and makes the call to
        // caras.first() further down valid.
        QVERIFY(!caras.isEmpty());

        const auto json = Orden(argumentos + QStringList{"--exportar", "json"});
        QCOMPARE(json->Estado, 0);
        const QJsonObject documento = QJsonDocument::fromJson(json->Salida).object();
        const QJsonArray llamadas = documento.value(QStringLiteral("Llamadas")).toArray();
        QCOMPARE(llamadas.size(), caras.size());
        for (qsizetype i = 0; i < caras.size(); ++i) {
            const QJsonObject o = llamadas.at(i).toObject();
            const Llamada& l = caras.at(i).Datos;
            // Ranks start at 1, while the array index starts at 0.
            QCOMPARE(o.value(QStringLiteral("Puesto")).toInt(), i + 1);
            QCOMPARE(o.value(QStringLiteral("Fecha")).toString(),
                     l.Fecha.Fecha().toString(Qt::ISODate));
            QCOMPARE(o.value(QStringLiteral("Hora")).toString(), Hora(l.Hora));
            QCOMPARE(o.value(QStringLiteral("Importe")).toDouble(), l.Importe.ADouble());
            // The reference is rounded to two decimals as text and then read back, so it matches a
            // figure exported with two decimals, not the unrounded quotient.
            QCOMPARE(o.value(QStringLiteral("Euros")).toDouble(), EurosDatos(l.Importe).toDouble());
            // The period is given only when a year is asked for. Without one, a missing field and
            // an empty one both read as an empty string and pass.
            QCOMPARE(o.value(QStringLiteral("Periodo")).toString(),
                     anio ? caras.at(i).Periodo : QString());
        }
        const QJsonArray diasJson = documento.value(QStringLiteral("Dias")).toArray();
        QCOMPARE(diasJson.size(), dias.size());
        for (qsizetype i = 0; i < dias.size(); ++i) {
            const QJsonObject o = diasJson.at(i).toObject();
            QCOMPARE(o.value(QStringLiteral("Fecha")).toString(),
                     dias.at(i).Fecha.toString(Qt::ISODate));
            QCOMPARE(o.value(QStringLiteral("Llamadas")).toInteger(), dias.at(i).Llamadas);
            QCOMPARE(o.value(QStringLiteral("Conexion")).toInteger(), dias.at(i).Conexion);
            QCOMPARE(o.value(QStringLiteral("Importe")).toDouble(), dias.at(i).Importe.ADouble());
        }

        // The same lists as columns, and as CSV rows.
        const auto texto = Orden(argumentos);
        QCOMPARE(texto->Estado, 0);
        const QStringList lineas = Lineas(texto->Salida);
        // The title changes to the singular for a single call, and the count in it is that of the
        // calls found: asking for 500 must not print 500 if there are fewer.
        QCOMPARE(lineas.value(2),
                 caras.size() == 1 ? QStringLiteral("La llamada más cara")
                                   : QStringLiteral("Las %1 llamadas más caras").arg(caras.size()));
        for (qsizetype i = 0; i < caras.size(); ++i) {
            const Llamada& l = caras.at(i).Datos;
            // Splitting on spaces and dropping the empty parts leaves the column widths out of the
            // check. The field numbers hold as long as no earlier column contains a space.
            const QStringList campos =
                lineas.value(4 + i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(campos.value(0), QString::number(i + 1));
            QCOMPARE(campos.value(1), l.Fecha.Fecha().toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(campos.value(2), Hora(l.Hora));
            QCOMPARE(campos.value(4), l.Importe.TextoPlano(Espanol));
        }
        // The title of the days follows the call rows and a blank line. With ten calls it is at
        // index 4 + 10 + 1 = 15, the column headings at 16 and the first day at 17.
        const qsizetype inicioDias = 4 + caras.size() + 1;
        // Only the plural is expected here, so the data rows need a history that gives more than
        // one day.
        QCOMPARE(lineas.value(inicioDias),
                 QStringLiteral("Los %1 días más caros").arg(dias.size()));
        for (qsizetype i = 0; i < dias.size(); ++i) {
            const QStringList campos =
                lineas.value(inicioDias + 2 + i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(campos.value(1), dias.at(i).Fecha.toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(campos.value(2), QString::number(dias.at(i).Llamadas));
            QCOMPARE(campos.value(3), Estadisticas::TextoDuracion(dias.at(i).Conexion));
            QCOMPARE(campos.value(4), dias.at(i).Importe.TextoPlano(Espanol));
        }

        const auto csv = Orden(argumentos + QStringList{"--exportar", "csv"});
        QCOMPARE(csv->Estado, 0);
        const QStringList filas = QString::fromUtf8(csv->Salida).split(QStringLiteral("\r\n"));
        // Calls and days share one table under a single header. The final 1 is the empty string
        // after the last CRLF: 7 calls and 7 days give 16 parts.
        QCOMPARE(filas.size(), 1 + caras.size() + dias.size() + 1);
        // section() counts from 0, so 6 is the seventh field, the amount. It is taken from the
        // dearest call, which comes right after the header.
        QCOMPARE(filas.value(1).section(QLatin1Char(','), 6, 6),
                 caras.first().Datos.Importe.TextoArchivo());
        // The day rows start just after the last call, marked with "dia", and their ranks begin
        // again at 1.
        QCOMPARE(filas.value(1 + caras.size()).section(QLatin1Char(','), 0, 2),
                 QStringLiteral("dia,1,") + dias.first().Fecha.toString(Qt::ISODate));
    }

    // Tells an empty log from a missing one. Emptying it leaves a file with no calls, which is a
    // normal answer with state 0; deleting the file is an error with state 1.
    void TopSinLlamadas()
    {
        QVERIFY(ArchivoLlamadas::Vaciar(Rutas::ArchivoLlamadas()).Correcta);
        const auto texto = Orden({QStringLiteral("--top")});
        QCOMPARE(texto->Estado, 0);
        QCOMPARE(Lineas(texto->Salida).value(2), QStringLiteral("  No hay ninguna llamada."));
        const auto json =
            Orden({QStringLiteral("--top"), QStringLiteral("--exportar"), QStringLiteral("json")});
        // Compared byte for byte: both lists must be there even when empty, with this indentation
        // and a final line feed.
        QCOMPARE(json->Salida, QByteArray("{\n  \"Llamadas\": [],\n  \"Dias\": []\n}\n"));
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        const auto sinRegistro = Orden({QStringLiteral("--top")});
        QCOMPARE(sinRegistro->Estado, 1);
        QCOMPARE(QString::fromUtf8(sinRegistro->Error),
                 QStringLiteral("tarimetro: no existe el registro ") + Rutas::ArchivoLlamadas() +
                     QLatin1Char('\n'));
    }

    // Puts the same log in two places, the program's own path and a folder outside the test
    // environment, so that any difference between the two answers comes from how the log was
    // named.
    void CompararCualquierRegistro()
    {
        // A log anywhere, by the name the user gives: the same figures as its own command.
        const QString ruta = m_Historial.Rutas.at(3);
        QTemporaryDir otra;
        // The comma and the space in the name check that the path reaches the command whole.
        const QString copia = otra.filePath(QStringLiteral("mis, llamadas.rdl"));
        QVERIFY(QFile::copy(ruta, copia));
        // QFile::copy does not overwrite, so the current log has to go before the copy takes its
        // place.
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QFile::copy(ruta, Rutas::ArchivoLlamadas()));
        // Taken after the log has been replaced, so that only changes made by the commands can
        // show up in the final comparison.
        const QStringList antes = Contenido(m_Entorno->Carpeta());
        const auto propia = Orden({QStringLiteral("--comparar")});
        const auto otraRespuesta = Orden({QStringLiteral("--comparar"), copia});
        QCOMPARE(otraRespuesta->Estado, 0);
        QCOMPARE(Lineas(otraRespuesta->Salida).value(0), QStringLiteral("Registro: ") + copia);
        // The first line names the log and is bound to differ; from the second on, the two answers
        // must be identical.
        QCOMPARE(Lineas(otraRespuesta->Salida).mid(1), Lineas(propia->Salida).mid(1));
        QCOMPARE(Contenido(m_Entorno->Carpeta()), antes);

        const auto noHay =
            Orden({QStringLiteral("--comparar"), otra.filePath(QStringLiteral("x.rdl"))});
        QCOMPARE(noHay->Estado, 1);
        QCOMPARE(QString::fromUtf8(noHay->Error),
                 QStringLiteral("tarimetro: no existe el registro ") +
                     otra.filePath(QStringLiteral("x.rdl")) + QLatin1Char('\n'));
        // A folder exists but can't be read as a log, so it gets a different message from a
        // missing file. Only the start of the message is compared, and QVERIFY2 prints the whole
        // of it on failure.
        const auto carpeta = Orden({QStringLiteral("--comparar"), otra.path()});
        QCOMPARE(carpeta->Estado, 1);
        QVERIFY2(carpeta->Error.startsWith("tarimetro: no se pudo leer el registro "),
                 carpeta->Error.constData());
        const auto danado =
            Orden({QStringLiteral("--comparar"),
                   Historial::Carpeta() + QLatin1Char('/') + Damaged + QStringLiteral(".rdl")});
        QCOMPARE(danado->Estado, 1);
    }

    // Each message is the middle part only; Rechazos() adds the program name before it and the
    // pointer to --help after it.
    void Rechazos_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("--anio alone") << QStringList{"--anio", "2026"}
                                      << "--anio acompaña a --historial, a --comparar, a --top o "
                                         "a --exportar";
        QTest::newRow("--anio with --resumen")
            << QStringList{"--resumen", "--anio", "2026"}
            << "--anio acompaña a --historial, a --comparar, a --top o a --exportar";
        QTest::newRow("two digits")
            << QStringList{"--historial", "--anio", "26"}
            << "año no válido: «26»; escríbalo con cuatro cifras, como 2026";
        QTest::newRow("not a number") << QStringList{"--historial", "--anio", "dos mil"}
                                      << "año no válido: «dos mil»; escríbalo con cuatro cifras, "
                                         "como 2026";
        QTest::newRow("twice") << QStringList{"--historial", "--anio", "2026", "--anio", "2027"}
                               << "--anio se da una sola vez";
        QTest::newRow("a year of the old log")
            << QStringList{"--comparar", "--antiguas", "--anio", "2026"}
            << "--anio y --antiguas no van juntas";
        QTest::newRow("a log and a year") << QStringList{"--comparar", "x.rdl", "--anio", "2026"}
                                          << "--comparar con un registro no admite --anio";
        QTest::newRow("a log and the old one") << QStringList{"--comparar", "x.rdl", "--antiguas"}
                                               << "--comparar con un registro no admite --antiguas";
        QTest::newRow("two logs") << QStringList{"--comparar", "a.rdl", "b.rdl"}
                                  << "argumento de más: b.rdl";
        QTest::newRow("no count") << QStringList{"--top", "cinco"}
                                  << "--top toma un número de 1 a 32766, no «cinco»";
        QTest::newRow("zero") << QStringList{"--top", "0"}
                              << "--top toma un número de 1 a 32766, no «0»";
        // The dash makes this an option and not a count, so the message differs from those for
        // "cinco" and "0".
        QTest::newRow("negative") << QStringList{"--top", "-3"} << "opción desconocida: -3";
        QTest::newRow("top and compare")
            << QStringList{"--comparar", "--top"} << "--comparar y --top no van juntas";
        QTest::newRow("top of the old log")
            << QStringList{"--top", "--antiguas"} << "--top y --antiguas no van juntas";
        QTest::newRow("top and summary")
            << QStringList{"--top", "--resumen"} << "--top y --resumen no van juntas";
        // --historial takes no value: the year has to come through --anio, and a loose number is
        // one argument too many.
        QTest::newRow("history with a value")
            << QStringList{"--historial", "2026"} << "argumento de más: 2026";
        // The year here is well formed and --exportar does accept --anio, so the format is the
        // only thing left to refuse.
        QTest::newRow("a year in an unknown format")
            << QStringList{"--exportar", "xml", "--anio", "2026"}
            << "formato de exportación desconocido: «xml»; use csv o json";
    }

    // A refusal must leave the standard output empty, so that a script reading it gets no partial
    // data, and must end with state 2, apart from the 1 used for logs.
    void Rechazos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensaje);
        const auto respuesta = Orden(argumentos);
        // Checked before the first use of ->, since there has to be an answer to look into.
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
        // The two leading spaces and the trailing one tie the match to an option's own entry in
        // the list, so a passing mention in a sentence is not enough. fromUtf8 is there for the ñ
        // of <año>.
        for (const char* opcion : {"  --top [N] ", "  --anio <año> ", "  --comparar [ARCHIVO] "})
            QVERIFY2(ayuda.contains(QString::fromUtf8(opcion)), opcion);
    }
};

QTEST_GUILESS_MAIN(PruebaOrdenesAnio)
#include "PruebaOrdenesAnio.moc"
