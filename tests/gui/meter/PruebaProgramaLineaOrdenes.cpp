// SPDX-License-Identifier: GPL-3.0-or-later
// The built program answering its terminal commands with no display at all.
#include "support/core/AyudaLlamadas.h"

#include "common/Version.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Salida
{
    int Estado = -1;
    QByteArray Normal;
    QByteArray Error;
};

/** A home of its own, no X, no Wayland, no Qt platform chosen. */
QProcessEnvironment SinPantalla(const QString& casa)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        entorno.remove(QLatin1String(variable));
    entorno.insert(QStringLiteral("HOME"), casa);
    entorno.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
    return entorno;
}

Salida Ejecutar(const QString& casa, const QStringList& argumentos,
                const QString& archivoSalida = QString())
{
    QProcess programa;
    programa.setProcessEnvironment(SinPantalla(casa));
    if (!archivoSalida.isEmpty())
        programa.setStandardOutputFile(archivoSalida);
    programa.start(QStringLiteral(TARIMETRO_PROGRAMA), argumentos);
    Salida salida;
    if (!programa.waitForFinished(30000) || programa.exitStatus() != QProcess::NormalExit) {
        programa.kill();
        programa.waitForFinished();
        return salida;
    }
    salida.Estado = programa.exitCode();
    salida.Normal = programa.readAllStandardOutput();
    salida.Error = programa.readAllStandardError();
    return salida;
}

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

} // namespace

class PruebaProgramaLineaOrdenes : public QObject
{
    Q_OBJECT

private slots:
    void ayudaYVersionSinPantalla_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QByteArray>("debeContener");
        QTest::newRow("--help") << "--help" << QByteArray("--resumen");
        QTest::newRow("-h") << "-h" << QByteArray("--exportar <csv|json>");
        QTest::newRow("--version")
            << "--version" << QByteArray("Tarimetro " TARIMETRO_VERSION_TEXTO);
        QTest::newRow("-v") << "-v" << QByteArray("Tarimetro " TARIMETRO_VERSION_TEXTO);
    }
    void ayudaYVersionSinPantalla()
    {
        QFETCH(QString, opcion);
        QFETCH(QByteArray, debeContener);
        QTemporaryDir casa;
        const Salida salida = Ejecutar(casa.path(), {opcion});
        QCOMPARE(salida.Estado, 0);
        QVERIFY2(salida.Normal.contains(debeContener), salida.Normal.constData());
        QVERIFY2(salida.Error.isEmpty(), salida.Error.constData());
        QCOMPARE(Contenido(casa.path()), QStringList());
    }

    void erroresSinPantalla_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::newRow("opción desconocida") << QStringList{"--nada"} << 2;
        QTest::newRow("formato desconocido") << QStringList{"--exportar", "xls"} << 2;
        QTest::newRow("sin registro") << QStringList{"--resumen"} << 1;
        QTest::newRow("sin antiguas") << QStringList{"--exportar", "json", "--antiguas"} << 1;
    }
    void erroresSinPantalla()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QTemporaryDir casa;
        const Salida salida = Ejecutar(casa.path(), argumentos);
        QCOMPARE(salida.Estado, estado);
        QVERIFY(salida.Normal.isEmpty());
        QVERIFY2(salida.Error.startsWith("tarimetro: ") && salida.Error.endsWith('\n') &&
                     salida.Error.count('\n') == 1,
                 salida.Error.constData());
        // Neither the settings file nor the data folder is created.
        QCOMPARE(Contenido(casa.path()), QStringList());
    }

    void exportaSinPantalla()
    {
        QTemporaryDir casa;
        const QString datos = casa.path() + QStringLiteral("/.local/share/Tarimetro");
        QVERIFY(QDir().mkpath(datos));
        QVERIFY(ArchivoLlamadas::Escribir(datos + QStringLiteral("/llamadas.rdl"),
                                          AyudaLlamadas::Tres())
                    .Correcta);
        const QStringList antes = Contenido(casa.path());
        const Salida salida =
            Ejecutar(casa.path(), {QStringLiteral("--exportar"), QStringLiteral("csv")});
        QCOMPARE(salida.Estado, 0);
        QVERIFY2(salida.Error.isEmpty(), salida.Error.constData());
        QCOMPARE(salida.Normal.count('\n'), 4);
        QVERIFY(salida.Normal.contains("1999-05-23,14:05:03,00:05:23,323,45.6,Provincial\r\n"));
        QCOMPARE(Contenido(casa.path()), antes);
    }

    void salidaQueNoSeEscribe()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("No hay /dev/full en esta máquina");
        QTemporaryDir casa;
        const Salida salida =
            Ejecutar(casa.path(), {QStringLiteral("--help")}, QStringLiteral("/dev/full"));
        QVERIFY(salida.Estado != 0);
        QCOMPARE(salida.Error, QByteArray("tarimetro: no se pudo escribir la salida\n"));
    }
};

QTEST_GUILESS_MAIN(PruebaProgramaLineaOrdenes)
#include "PruebaProgramaLineaOrdenes.moc"
