// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a bill in the terminal: --cotejar FACTURA, its text, its data and its exit status.
#include "support/core/AyudaLlamadas.h"
#include "support/core/AyudaOrdenes.h"
#include "support/core/EntornoPrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Rutas.h"
#include "history/Historial.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace AyudaLlamadas;

namespace {

using AyudaOrdenes::Contenido;
using AyudaOrdenes::Orden;

const QByteArray FacturaMayo = "Telefónica\r\nDetalle de llamadas\r\n"
                               "Fecha;Hora;Número;Duración;Importe\r\n"
                               "23/05/1999;14:04:00;912345678;00:05:23;45,60\r\n"
                               "23/05/1999;18:00:00;912345678;00:02:00;30,00\r\n"
                               "24/05/1999;09:30:00;915550000;00:01:01;25,00\r\n"
                               "24/05/1999;25:00:00;915550000;00:01:01;25,00\r\n"
                               "Total;;;;125,60\r\n";

} // namespace

// Runs --cotejar on bills written by each test and checks standard output, standard error and the
// exit status. The statuses expected here are 0 when bill and log agree, 3 when a call differs or
// is on one side alone, 1 when the bill cannot be read and 2 when the options are refused. Tests
// that compare calls need Guardar and Escribir to have run before Orden.
class PruebaOrdenesCotejo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;
    // Lies inside the environment's folder, so init can set it only after creating m_Entorno.
    QString m_Factura;

    // Replaces the whole bill, so a test can call it again for a second case. The file is closed
    // when the local QFile goes out of scope, so the bytes are on disk before the command opens
    // it. A failed QVERIFY here leaves only this helper; the calling test goes on.
    void Escribir(const QByteArray& bytes)
    {
        QFile archivo(m_Factura);
        QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(bytes);
    }

    /**
     * Stored: the 23rd at 14:05:03 (in the log and again in the history), the 24th at 09:30:00
     * (20 pta, where the bill says 25), the 25th at 22:00 (in the log alone), the 22nd (a day
     * the bill does not cover, in "antiguas.rdl").
     */
    void Guardar()
    {
        // The calls come in date order, so at(0) is the 23rd's, the one stored a second time
        // below.
        const Llamadas mayo = Tres();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), mayo).Correcta);
        const Llamada otroDia =
            Hacer(QDate(1999, 5, 22), QTime(12, 0), 60, 60, Dinero::DesdeEntero(11));
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoAntiguas(), {otroDia}).Correcta);
        // The period the rollover kept, with the 23rd's call that "llamadas.rdl" also holds.
        const QString periodo = m_Entorno->Carpeta() + QStringLiteral("/periodo.rdl");
        // The repeated call must be counted once. Counted twice, the log's total for the billed
        // days would be 45,60 + 45,60 + 20,00 = 111,20 instead of the 65,60 the text test expects.
        QVERIFY(ArchivoLlamadas::Escribir(periodo, {otroDia, mayo.at(0)}).Correcta);
        // The dates 24/04 to 23/05 take in both calls of the file, the 22nd's and the 23rd's. The
        // period is kept without a budget.
        QVERIFY(
            Historial::GuardarPeriodo(periodo, QDate(1999, 4, 24), QDate(1999, 5, 23), std::nullopt)
                .Correcta);
    }

private slots:
    // Qt Test calls init and cleanup around each test function, and around each row of those with
    // data, so no stored call or bill passes from one case to the next. The spaces in the bill's
    // name check that the path is taken as one argument.
    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        m_Factura = m_Entorno->Carpeta() + QStringLiteral("/factura de mayo.csv");
    }
    void cleanup() { m_Entorno.reset(); }

    void ElTextoDiceLoQueDifiere()
    {
        Guardar();
        Escribir(FacturaMayo);
        // Taken after the logs and the bill are written, so any difference found later comes from
        // the command itself.
        const QStringList antes = Contenido(m_Entorno->Carpeta());
        const auto respuesta = Orden({QStringLiteral("--cotejar"), m_Factura});
        QVERIFY(respuesta);
        // One call that differs, one that only the bill has and one unreadable line still make a
        // complete report: the status is 3 and the error stream stays empty.
        QCOMPARE(respuesta->Estado, 3);
        QCOMPARE(respuesta->Error, QByteArray());
        // The 14:04:00 call pairs with the log's 14:05:03 although they are 63 seconds apart, and
        // is only counted, not listed. The 09:30:00 call pairs too, but 25,00 against 20,00 makes
        // it differ. The log's total covers the billed days alone: 45,60 + 20,00 = 65,60, so the
        // difference is 100,60 - 65,60 = 35,00. The calls of the 22nd and the 25th fall outside
        // those days and are not reported as missing.
        QCOMPARE(QString::fromUtf8(respuesta->Salida),
                 QStringLiteral("Factura: ") + m_Factura +
                     QStringLiteral(
                         "\n"
                         "Días facturados: del 23/05/1999 al 24/05/1999\n"
                         "\n"
                         "Llamadas que difieren (factura / registro):\n"
                         "  24/05/1999  09:30:00  duración 00:01:01 / 00:01:01, importe 25,00 pts "
                         "/ 20,00 pts\n"
                         "\n"
                         "Llamadas que solo están en la factura:\n"
                         "  23/05/1999  18:00:00  duración 00:02:00, importe 30,00 pts (línea 5)\n"
                         "\n"
                         "Líneas de la factura que no se han podido leer:\n"
                         "  línea 7: La hora «25:00:00» no es una hora.\n"
                         "\n"
                         "Totales                Pesetas       Euros\n"
                         "  Factura               100,60        0,60\n"
                         "  Registro               65,60        0,39\n"
                         "  Diferencia             35,00        0,21\n"
                         "\n"
                         "Coinciden 1, difieren 1, solo en la factura 1, solo en el registro 0, "
                         "líneas ilegibles 1.\n"));
        // Read, nothing written: not the bill, not the logs, not a summary.
        QCOMPARE(Contenido(m_Entorno->Carpeta()), antes);
        // The listing compared above holds paths, so the bill's content needs a check of its own.
        QFile factura(m_Factura);
        QVERIFY(factura.open(QIODevice::ReadOnly));
        QCOMPARE(factura.readAll(), FacturaMayo);
    }

    // Also covers another layout of the bill: commas between fields, date and hour in one column,
    // durations in seconds and plain line feeds. The amount "46,10" is quoted because its decimal
    // comma would otherwise split the field; 123.45 shows that a decimal point is read as well.
    void TodoCoincideTerminaCon0()
    {
        Guardar();
        // The exchange's clock a minute behind, two seconds and half a peseta off.
        Escribir("Fecha y hora,Segundos,Importe (ptas)\n"
                 "23/05/1999 14:04:03,325,\"46,10\"\n24/05/1999 09:29:00,61,20\n"
                 "25/05/1999 21:59:00,3600,123.45\n");
        // The first call is 14:04:03 against 14:05:03, 325 seconds against 323 and 46,10 against
        // 45,60, and still counts as a match. The bill now reaches the 25th, so that day's stored
        // call enters the comparison and the count is 3.
        const auto respuesta = Orden({QStringLiteral("--cotejar"), m_Factura});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY2(respuesta->Salida.endsWith("Coinciden 3, difieren 0, solo en la factura 0, solo "
                                            "en el registro 0, líneas ilegibles 0.\nLa factura "
                                            "coincide con el registro.\n"),
                 respuesta->Salida.constData());
        // A call of those days the bill leaves out: 3.
        Escribir("Fecha y hora,Segundos,Importe (ptas)\n"
                 "23/05/1999 14:04:03,325,\"46,10\"\n25/05/1999 21:59:00,3600,123.45\n");
        // The 24th has no line in this bill but lies between its first and last days, the 23rd and
        // the 25th. The covered days are that whole range, so the stored call of the 24th is
        // reported as missing from the bill.
        const auto falta = Orden({QStringLiteral("--cotejar"), m_Factura});
        QCOMPARE(falta->Estado, 3);
        QVERIFY(falta->Salida.contains("Llamadas que solo están en el registro:\n  24/05/1999  "
                                       "09:30:00  duración 00:01:01, importe 20,00 pts\n"));
    }

    void ComoJson()
    {
        Guardar();
        Escribir(FacturaMayo);
        const auto respuesta =
            Orden({QStringLiteral("--cotejar"), m_Factura, QStringLiteral("--exportar=json")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 3);
        QJsonParseError error;
        // On a syntax error fromJson returns a null document, whose object is empty. Checking the
        // error first gives the parser's message instead of a puzzling failure on some value
        // below.
        const QJsonDocument documento = QJsonDocument::fromJson(respuesta->Salida, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonObject raiz = documento.object();
        const QJsonArray lineas = raiz.value(QStringLiteral("lineas")).toArray();
        QCOMPARE(lineas.size(), 3);
        const QJsonObject primera = lineas.at(0).toObject();
        QCOMPARE(primera.value(QStringLiteral("estado")).toString(), QStringLiteral("coincide"));
        QCOMPARE(primera.value(QStringLiteral("fecha")).toString(), QStringLiteral("1999-05-23"));
        // A matched call carries the bill's hour, 14:04:00, not the log's 14:05:03.
        QCOMPARE(primera.value(QStringLiteral("hora")).toString(), QStringLiteral("14:04:00"));
        // 00:05:23 is 5 × 60 + 23 = 323 seconds; the export gives durations as whole seconds.
        QCOMPARE(primera.value(QStringLiteral("duracion_factura")).toInt(), 323);
        QCOMPARE(primera.value(QStringLiteral("duracion_registro")).toInt(), 323);
        QCOMPARE(primera.value(QStringLiteral("importe_factura")).toDouble(), 45.6);
        QCOMPARE(primera.value(QStringLiteral("importe_registro")).toDouble(), 45.6);
        const QJsonObject solo = lineas.at(1).toObject();
        QCOMPARE(solo.value(QStringLiteral("estado")).toString(), QStringLiteral("solo_factura"));
        // isNull is false for a key that does not exist, so this demands the key to be present
        // with an explicit null.
        QVERIFY(solo.value(QStringLiteral("duracion_registro")).isNull());
        QVERIFY(solo.value(QStringLiteral("importe_registro")).isNull());
        QCOMPARE(lineas.at(2).toObject().value(QStringLiteral("estado")).toString(),
                 QStringLiteral("difiere"));
        const QJsonArray ilegibles = raiz.value(QStringLiteral("ilegibles")).toArray();
        QCOMPARE(ilegibles.size(), 1);
        QCOMPARE(ilegibles.at(0).toObject().value(QStringLiteral("linea")).toInt(), 7);
        QCOMPARE(ilegibles.at(0).toObject().value(QStringLiteral("motivo")).toString(),
                 QStringLiteral("La hora «25:00:00» no es una hora."));
        const QJsonObject totales = raiz.value(QStringLiteral("totales")).toObject();
        QCOMPARE(totales.value(QStringLiteral("factura")).toObject().value("pesetas").toDouble(),
                 100.6);
        QCOMPARE(totales.value(QStringLiteral("diferencia")).toObject().value("euros").toDouble(),
                 0.21);
        QCOMPARE(totales.value(QStringLiteral("difiere")).toInt(), 1);

        // A call only the log has: null on the bill's side, the log's start.
        Escribir("Fecha;Hora;Duracion;Importe\r\n23/05/1999;14:05:03;323;45,60\r\n"
                 "24/05/1999;12:00:00;60;11,40\r\n");
        // The format is given here as a separate argument and in capitals, where the first run
        // used --exportar=json; both forms must be accepted.
        const auto conFalta = Orden({QStringLiteral("--cotejar"), m_Factura,
                                     QStringLiteral("--exportar"), QStringLiteral("JSON")});
        QVERIFY(conFalta);
        const QJsonArray otras = QJsonDocument::fromJson(conFalta->Salida)
                                     .object()
                                     .value(QStringLiteral("lineas"))
                                     .toArray();
        // Three entries from two billed calls: the 23rd's matches, and the 24th's at 12:00 is too
        // far from the stored 09:30 to pair with it, so each stands alone. In order of time the
        // log's 09:30 call comes between the other two, at index 1.
        QCOMPARE(otras.size(), 3);
        const QJsonObject soloRegistro = otras.at(1).toObject();
        QCOMPARE(soloRegistro.value(QStringLiteral("estado")).toString(),
                 QStringLiteral("solo_registro"));
        QCOMPARE(soloRegistro.value(QStringLiteral("fecha")).toString(),
                 QStringLiteral("1999-05-24"));
        QCOMPARE(soloRegistro.value(QStringLiteral("hora")).toString(), QStringLiteral("09:30:00"));
        QVERIFY(soloRegistro.value(QStringLiteral("duracion_factura")).isNull());
        QVERIFY(soloRegistro.value(QStringLiteral("importe_factura")).isNull());
        QCOMPARE(soloRegistro.value(QStringLiteral("duracion_registro")).toInt(), 61);
        QCOMPARE(soloRegistro.value(QStringLiteral("importe_registro")).toDouble(), 20.0);
    }

    void ComoCsv()
    {
        Guardar();
        Escribir(FacturaMayo);
        const auto respuesta =
            Orden({QStringLiteral("--cotejar"), m_Factura, QStringLiteral("--exportar=csv")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 3);
        QCOMPARE(respuesta->Salida,
                 QByteArray("estado,fecha,hora,duracion_factura,duracion_registro,importe_factura,"
                            "importe_registro\r\n"
                            "coincide,1999-05-23,14:04:00,323,323,45.6,45.6\r\n"
                            "solo_factura,1999-05-23,18:00:00,120,,30,\r\n"
                            "difiere,1999-05-24,09:30:00,61,61,25,20\r\n"));
    }

    void UnRegistroIlegibleSeDice()
    {
        Guardar();
        QFile danado(Rutas::ArchivoLlamadas());
        QVERIFY(danado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        danado.write("#1999-05-23#,roto\r\n");
        // The file object lives until the end of the test, so without this close the bytes could
        // still be in its buffer when the command reads the log.
        danado.close();
        Escribir(FacturaMayo);
        const auto respuesta = Orden({QStringLiteral("--cotejar"), m_Factura});
        // A damaged log does not stop the comparison. The billed calls of 18:00 and of the 24th no
        // longer find a partner, so the status is 3, not the 1 of an unreadable bill.
        QCOMPARE(respuesta->Estado, 3);
        QVERIFY2(respuesta->Error.startsWith("tarimetro: No se han podido leer las llamadas de "),
                 respuesta->Error.constData());
        QVERIFY(respuesta->Error.contains("llamadas.rdl"));
        // One line feed means one warning line, which names the damaged file.
        QCOMPARE(respuesta->Error.count('\n'), 1);
        // The history still holds the 23rd's call.
        QVERIFY(respuesta->Salida.contains("Coinciden 1,"));
    }

    // The two rows fail at different points: the first has no header line that names the columns,
    // the second has the header but no call under it.
    void FacturaQueNoSeLee_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no es una tabla")
            << QByteArray("hola\n")
            << QStringLiteral("No es una lista de llamadas: ninguna línea nombra las columnas de "
                              "la fecha, la hora, la duración y el importe.");
        QTest::newRow("sin llamadas")
            << QByteArray("Fecha;Hora;Duracion;Importe\n")
            << QStringLiteral("La lista de llamadas está vacía: bajo la cabecera no hay ninguna "
                              "llamada.");
    }

    void FacturaQueNoSeLee()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, motivo);
        Escribir(bytes);
        // Runs each bad bill as text and as JSON. In both cases standard output must stay empty,
        // so a program that reads the JSON never gets half a document.
        for (const QStringList& extra :
             {QStringList(), QStringList{QStringLiteral("--exportar"), QStringLiteral("json")}}) {
            const auto respuesta =
                Orden(QStringList{QStringLiteral("--cotejar"), m_Factura} + extra);
            QVERIFY(respuesta);
            QCOMPARE(respuesta->Estado, 1);
            QCOMPARE(respuesta->Salida, QByteArray());
            QCOMPARE(QString::fromUtf8(respuesta->Error),
                     QStringLiteral("tarimetro: no se pudo leer la factura ") + m_Factura +
                         QStringLiteral(": ") + motivo + QLatin1Char('\n'));
        }
        // With the added "x" the path names a file that was not created; the status is the same 1,
        // with its own reason.
        const auto noExiste = Orden({QStringLiteral("--cotejar"), m_Factura + QStringLiteral("x")});
        QCOMPARE(noExiste->Estado, 1);
        QVERIFY(noExiste->Error.endsWith(": No existe el archivo.\n"));
    }

    void OpcionesMalas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensaje");
        // No test creates this file. A missing bill ends with 1, so the 2 expected of these rows
        // shows that the options are judged before the bill is opened.
        const QString f = QStringLiteral("f.csv");
        QTest::newRow("sin factura") << QStringList{QStringLiteral("--cotejar")}
                                     << QStringLiteral("a una opción le falta su valor");
        QTest::newRow("dos facturas")
            << QStringList{QStringLiteral("--cotejar"), f, QStringLiteral("--cotejar"), f}
            << QStringLiteral("--cotejar se da una sola vez");
        QTest::newRow("formato desconocido")
            << QStringList{QStringLiteral("--cotejar"), f, QStringLiteral("--exportar=xml")}
            << QStringLiteral("formato de exportación desconocido: «xml»; use csv o json");
        QTest::newRow("con --resumen")
            << QStringList{QStringLiteral("--cotejar"), f, QStringLiteral("--resumen")}
            << QStringLiteral("--cotejar y --resumen no van juntas");
        // The options come in the other order here, yet the message still names --cotejar first:
        // its wording does not follow the command line.
        QTest::newRow("con --historial")
            << QStringList{QStringLiteral("--historial"), QStringLiteral("--cotejar"), f}
            << QStringLiteral("--cotejar y --historial no van juntas");
        QTest::newRow("con --top")
            << QStringList{QStringLiteral("--cotejar"), f, QStringLiteral("--top")}
            << QStringLiteral("--cotejar y --top no van juntas");
        QTest::newRow("con --anio")
            << QStringList{QStringLiteral("--cotejar"), f, QStringLiteral("--anio=1999")}
            << QStringLiteral("--cotejar y --anio no van juntas");
        QTest::newRow("con --antiguas")
            << QStringList{QStringLiteral("--cotejar"), f, QStringLiteral("--antiguas")}
            << QStringLiteral("--cotejar y --antiguas no van juntas");
    }

    void OpcionesMalas()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensaje);
        const auto respuesta = Orden(argumentos);
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 2);
        QCOMPARE(respuesta->Salida, QByteArray());
        QCOMPARE(QString::fromUtf8(respuesta->Error),
                 QStringLiteral("tarimetro: ") + mensaje +
                     QStringLiteral(" (véase «tarimetro --help»)\n"));
    }

    void LaAyudaLoNombra()
    {
        const auto respuesta = Orden({QStringLiteral("--help")});
        // The spaces are part of the check: they hold the option's description in its column of
        // the help.
        QVERIFY(respuesta->Salida.contains("  --cotejar <factura>        Coteja la lista de "
                                           "llamadas de la factura con las\n"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed. The class
// has Q_OBJECT inside a .cpp file, so its moc output has to be included after the class.
QTEST_GUILESS_MAIN(PruebaOrdenesCotejo)
#include "PruebaOrdenesCotejo.moc"
