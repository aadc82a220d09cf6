// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal commands: help, version, summary and export, and every refusal.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"

#include "support/core/LogCompleto.h"
#include "calllog/ArchivoLlamadas.h"
#include "calllog/Estadisticas.h"
#include "charts/Graficos.h"
#include "commandline/ExportacionLlamadas.h"
#include "commandline/LineaOrdenes.h"
#include "commandline/ResumenLlamadas.h"
#include "common/Rutas.h"
#include "common/Version.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using namespace AyudaLlamadas;

namespace {

const QLocale Espanol(QLocale::Spanish, QLocale::Spain);

std::optional<LineaOrdenes::Respuesta> Orden(const QStringList& argumentos)
{
    return LineaOrdenes::Atender(QStringList{QStringLiteral("tarimetro")} + argumentos, Espanol);
}

/** Every file and folder under the test's home, to see that a command left nothing behind. */
QStringList Contenido(const QString& carpeta)
{
    QStringList nombres;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        nombres << it.next();
    nombres.sort();
    return nombres;
}

/** One call on each day of the first week of March 1999, 100 pesetas each. */
Llamadas Semana()
{
    Llamadas lista;
    for (int d = 0; d < 7; ++d)
        lista << Hacer(QDate(1999, 3, 1).addDays(d), QTime(10, 0), 600, 600,
                       Dinero::DesdeEntero(100));
    lista[6].Hora = ValorFecha::DesdeHora(QTime(23, 0));
    lista[2].Duracion = ValorFecha::DesdeSegundos(3600);
    return lista;
}

/** The value of each "label<tab>value" line of a window's message, in order. */
QStringList Valores(const QString& mensaje)
{
    QStringList valores;
    for (const QString& linea : mensaje.split(QLatin1Char('\n')))
        valores << linea.mid(linea.lastIndexOf(QLatin1Char('\t')) + 1);
    return valores;
}

/** The value column of the summary lines that follow the heading titulo. */
QStringList ValoresResumen(const QString& resumen, const QString& titulo, int cuantos)
{
    const QStringList lineas = resumen.split(QLatin1Char('\n'));
    qsizetype i = lineas.indexOf(titulo);
    if (i < 0)
        return {};
    if (titulo == QLatin1String("Estimado"))
        ++i; // the period's dates
    QStringList valores;
    for (int k = 1; k <= cuantos && i + k < lineas.size(); ++k)
        valores << lineas.at(i + k).section(QRegularExpression(QStringLiteral(":  +")), 1);
    return valores;
}

} // namespace

class PruebaLineaOrdenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(Espanol); }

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
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY(respuesta->Error.isEmpty());
        QVERIFY2(QString::fromUtf8(respuesta->Salida).contains(debeContener),
                 respuesta->Salida.constData());
        QCOMPARE(Contenido(entorno.Carpeta()),
                 QStringList(
                     {entorno.CarpetaAjustes(), entorno.CarpetaDatos(), entorno.CarpetaSesion()}));
    }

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
        QTest::newRow("dos formatos")
            << QStringList{"--exportar=csv", "--exportar=json"} << 2 << "una sola vez";
        QTest::newRow("dos órdenes")
            << QStringList{"--resumen", "--exportar", "csv"} << 2 << "no van juntas";
        QTest::newRow("antiguas sola") << QStringList{"--antiguas"} << 2 << "--antiguas acompaña";
        QTest::newRow("argumento suelto")
            << QStringList{"--resumen", "llamadas.rdl"} << 2 << "argumento de más: llamadas.rdl";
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
        if (QByteArray(QTest::currentDataTag()).startsWith("registro dañado")) {
            // The data folder exists here, as after any start of the program.
            QVERIFY(EscribirBytes(
                Rutas::ArchivoLlamadas(),
                "#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n"
                "#1999-05-23#,#14:05:03#,#00:05:23#,ochenta,45.6,\"Provincial\"\r\n"));
            antes = Contenido(entorno.Carpeta());
        }
        const auto respuesta = Orden(argumentos);
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, estado);
        QVERIFY(respuesta->Salida.isEmpty());
        const QString error = QString::fromUtf8(respuesta->Error);
        QVERIFY2(error.startsWith(QLatin1String("tarimetro: ")), qPrintable(error));
        QVERIFY2(error.contains(mensaje), qPrintable(error));
        QVERIFY2(error.endsWith(QLatin1Char('\n')) && error.count(QLatin1Char('\n')) == 1,
                 qPrintable(error));
        QCOMPARE(Contenido(entorno.Carpeta()), antes);
    }

    void resumenDeUnaSemana()
    {
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 7), QTime(20, 0)));
        PonerPeriodo();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana()).Correcta);
        const QStringList antes = Contenido(entorno.Carpeta());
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
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Semana().mid(0, 2)).Correcta);
        const QStringList antes = Contenido(entorno.Carpeta());
        const auto respuesta = Orden({QStringLiteral("--resumen")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString texto = QString::fromUtf8(respuesta->Salida);
        QVERIFY2(texto.contains(QStringLiteral("  Llamadas efectuadas:    2\n")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("El periodo de facturación guardado no es válido")),
                 qPrintable(texto));
        QVERIFY(!QFileInfo::exists(Rutas::ArchivoAjustes()));
        QCOMPARE(Contenido(entorno.Carpeta()), antes);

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
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoAntiguas(), Tres()).Correcta);
        const QString texto = QString::fromUtf8(
            Orden({QStringLiteral("--resumen"), QStringLiteral("--antiguas")})->Salida);
        QVERIFY2(texto.startsWith(QStringLiteral("Registro: ") + Rutas::ArchivoAntiguas() + '\n'),
                 qPrintable(texto));
        QCOMPARE(ValoresResumen(texto, QStringLiteral("Cálculo total"), 8),
                 Valores(Graficos::TextoTotales(Tres(), Espanol)));
    }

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
        lista << Hacer(QDate(1999, 5, 26), QTime(0, 0, 59), 1, -5, Dinero::DesdeDiezmilesimas(5000),
                       QStringLiteral("Con, coma"));
        lista << Hacer(QDate(1999, 5, 27), QTime(23, 59, 59), 86399, 32767,
                       Dinero::DesdeDiezmilesimas(123456), QStringLiteral("Añadida"));
        lista.last().Fecha = ValorFecha::DesdeFechaHora(QDate(1999, 5, 27), QTime(10, 30));
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta);
        const auto respuesta = Orden({QStringLiteral("--exportar"), QStringLiteral("csv")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        QVERIFY(respuesta->Error.isEmpty());
        QCOMPARE(respuesta->Salida,
                 QByteArray("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n"
                            "1999-05-23,14:05:03,00:05:23,323,45.6,Provincial\r\n"
                            "1999-05-24,09:30:00,00:01:01,61,20,Metropolitana\r\n"
                            "1999-05-25,22:00:00,01:00:00,3600,123.45,Interprovincial\r\n"
                            "1999-05-26,00:00:59,00:00:01,-5,0.5,\"Con, coma\"\r\n"
                            "1999-05-27T10:30:00,23:59:59,23:59:59,32767,12.3456,A\xc3\xb1"
                            "adida\r\n"));
        QCOMPARE(Orden({QStringLiteral("--exportar=CSV")})->Salida, respuesta->Salida);
    }

    void csvDoblaLasComillas()
    {
        Llamadas lista{Hacer(QDate(1999, 5, 23), QTime(1, 2, 3), 4, 4, Dinero::DesdeEntero(1),
                             QStringLiteral("Dice \"hola\"\nadiós"))};
        QCOMPARE(
            ExportacionLlamadas::Csv(lista),
            QByteArray("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n"
                       "1999-05-23,01:02:03,00:00:04,4,1,\"Dice \"\"hola\"\"\nadi\xc3\xb3s\"\r\n"));
        QCOMPARE(ExportacionLlamadas::Csv({}),
                 QByteArray("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n"));
    }

    void exportarJson()
    {
        EntornoPrueba entorno;
        Llamadas lista = Tres();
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
        QVERIFY(respuesta->Salida.contains("\"Importe\": 123.45,"));
        QVERIFY(respuesta->Salida.contains("\"Importe\": -0.0005,"));
        QVERIFY(respuesta->Salida.contains("\"Segundos\": -5,"));
        QCOMPARE(ExportacionLlamadas::Json({}), QByteArray("[]\n"));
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
        const auto estimado = Estadisticas::CalcularEstimado(lista, QDate(1999, 3, 1),
                                                             QDate(1999, 4, 30), reloj.Hoy());
        QVERIFY(estimado);
        QCOMPARE(ValoresResumen(resumen, QStringLiteral("Estimado"), 8),
                 Valores(Estadisticas::TextoEstimado(*estimado, Espanol)));
        QVERIFY2(resumen.contains(QStringLiteral("  Llamadas efectuadas:     32766\n")),
                 qPrintable(resumen));

        const QByteArray csv = Orden({QStringLiteral("--exportar"), QStringLiteral("csv")})->Salida;
        QCOMPARE(csv.count('\n'), MaximoLlamadas + 1);
        const QJsonArray json =
            QJsonDocument::fromJson(
                Orden({QStringLiteral("--exportar"), QStringLiteral("json")})->Salida)
                .array();
        QCOMPARE(json.size(), MaximoLlamadas);
        // Every amount of the log has two decimals at most: a double holds them exactly enough
        // to compare the sum in ten-thousandths.
        qint64 suma = 0;
        for (const QJsonValue& llamada : json)
            suma += qRound64(llamada.toObject().value("Importe").toDouble() * 10000);
        QCOMPARE(suma, Estadisticas::CalcularTotales(lista).TotalImporte.Diezmilesimas());
        const QList<QByteArray> filas = csv.split('\n');
        for (int i : {0, 1, 12345, MaximoLlamadas - 1}) {
            const Llamada& l = lista.at(i);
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

QTEST_GUILESS_MAIN(PruebaLineaOrdenes)
#include "PruebaLineaOrdenes.moc"
