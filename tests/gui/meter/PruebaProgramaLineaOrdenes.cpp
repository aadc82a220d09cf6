// SPDX-License-Identifier: GPL-3.0-or-later
// The built program answering its terminal commands with no display at all.
#include "support/core/AyudaLlamadas.h"
#include "support/core/AyudaOrdenes.h"

#include "common/Version.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

using AyudaOrdenes::Contenido;

// Holds what one run of the program left behind, for the tests to compare.
struct Salida
{
    // Stays at -1 when the run did not end normally, a value no exit code takes on Unix, so a
    // comparison with 0, 1 or 2 then fails.
    int Estado = -1;
    QByteArray Normal;
    QByteArray Error;
};

/** A home of its own, no X, no Wayland, no Qt platform chosen, a Spanish locale. */
QProcessEnvironment SinPantalla(const QString& casa)
{
    // Starting from the real environment keeps what the program may need to run, such as PATH. The
    // XDG folders go because they would take precedence over HOME, and the LC variables because
    // they would override LANG.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CONFIG_HOME",
          "XDG_DATA_HOME", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
        entorno.remove(QLatin1String(variable));
    // The tests place their files in .config and .local/share under this folder, so the user's own
    // settings and calls are neither read nor changed.
    entorno.insert(QStringLiteral("HOME"), casa);
    entorno.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
    return entorno;
}

/** SinPantalla with some variables changed: an empty value removes the variable. */
QProcessEnvironment Cambiado(const QString& casa, const QStringList& cambios)
{
    QProcessEnvironment entorno = SinPantalla(casa);
    for (const QString& cambio : cambios) {
        const QString nombre = cambio.section(QLatin1Char('='), 0, 0);
        // Takes all that follows the first equals sign, so a value may contain others.
        // "DISPLAY=:4711" gives ":4711"; "LANG=" gives an empty value and so removes LANG.
        const QString valor = cambio.section(QLatin1Char('='), 1);
        if (valor.isEmpty())
            entorno.remove(nombre);
        else
            entorno.insert(nombre, valor);
    }
    return entorno;
}

// Runs the program to its end and returns its exit code and both outputs. With archivoSalida,
// standard output goes to that file and Normal comes back empty.
Salida Ejecutar(const QString& casa, const QStringList& argumentos,
                const QString& archivoSalida = QString(), const QStringList& cambios = {})
{
    QProcess programa;
    programa.setProcessEnvironment(Cambiado(casa, cambios));
    if (!archivoSalida.isEmpty())
        programa.setStandardOutputFile(archivoSalida);
    programa.start(QStringLiteral(TARIMETRO_PROGRAMA), argumentos);
    Salida salida;
    // A failed start, a run over 30 seconds and a crash all end here and return the untouched
    // Salida, so the code of a crashed process is never taken for an exit status.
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

} // namespace

// Each test makes a temporary home, fills it with what the case needs, runs the program through
// Ejecutar and compares exit status, standard output and standard error. Several also list the
// home with Contenido, to prove that the run left no new files. The tests share no state, since
// home and environment are built anew for each data row.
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
        // The expected text is joined at compile time, so TARIMETRO_VERSION_TEXTO has to be a
        // string literal.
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
        // The home started empty, so an empty list means that asking for help or the version
        // writes nothing.
        QCOMPARE(Contenido(casa.path()), QStringList());
    }

    void erroresSinPantalla_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        // Status 2 is for arguments the program does not accept; status 1 is for accepted ones
        // that find no calls in the empty home.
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
        // Together the three conditions demand exactly one line: the prefix, a final line break
        // and no other.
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
        // Listed after the log is written, so the comparison at the end shows only what the export
        // itself would add.
        const QStringList antes = Contenido(casa.path());
        const Salida salida =
            Ejecutar(casa.path(), {QStringLiteral("--exportar"), QStringLiteral("csv")});
        QCOMPARE(salida.Estado, 0);
        QVERIFY2(salida.Error.isEmpty(), salida.Error.constData());
        QCOMPARE(salida.Normal.count('\n'), 4);
        // The fourth field is the duration in seconds: 00:05:23 is 5 × 60 + 23 = 323. The amount
        // keeps a decimal point even under es_ES, where a comma would split the field.
        QVERIFY(salida.Normal.contains("1999-05-23,14:05:03,00:05:23,323,45.6,Provincial\r\n"));
        QCOMPARE(Contenido(casa.path()), antes);
    }

    void ventanasSinPantalla_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("ni X ni Wayland")
            << QStringList() << QStringList() << "no hay pantalla (ni DISPLAY ni WAYLAND_DISPLAY)";
        QTest::newRow("un DISPLAY que nadie atiende")
            << QStringList() << QStringList{"DISPLAY=:4711"}
            << "no se puede abrir la pantalla «:4711»";
        QTest::newRow("QT_QPA_PLATFORM que no existe")
            << QStringList() << QStringList{"QT_QPA_PLATFORM=ninguna"}
            << "no se puede abrir la plataforma gráfica «ninguna»";
        // A DISPLAY that nobody serves is set as well, yet the message must name the platform: the
        // one asked for on the command line is the reason given.
        QTest::newRow("-platform que no existe")
            << QStringList{"-platform", "ninguna"} << QStringList{"DISPLAY=:4711"}
            << "no se puede abrir la plataforma gráfica «ninguna»";
    }
    void ventanasSinPantalla()
    {
        // Qt aborts (status 134) after three lines in English; the program says why in one.
        QFETCH(QStringList, argumentos);
        QFETCH(QStringList, cambios);
        QFETCH(QString, motivo);
        // This socket belongs to X display 4711. If it exists a server may answer there, and the
        // error expected for an unattended display would not appear.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X4711")))
            QSKIP("Esta máquina tiene una pantalla :4711");
        QTemporaryDir casa;
        const Salida salida = Ejecutar(casa.path(), argumentos, QString(), cambios);
        QCOMPARE(salida.Estado, 1);
        QVERIFY(salida.Normal.isEmpty());
        const QString error = QString::fromUtf8(salida.Error);
        // Only the start and the end of the line are fixed; what lies between the reason and the
        // closing advice may vary.
        QVERIFY2(error.startsWith(QStringLiteral("tarimetro: ") + motivo + QStringLiteral(": ")),
                 qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("sesión gráfica; en una terminal, use «tarimetro "
                                               "--resumen» o «tarimetro --help»\n")),
                 qPrintable(error));
        QCOMPARE(error.count(QLatin1Char('\n')), 1);
        // Nothing was started: no settings, no data folder.
        QCOMPARE(Contenido(casa.path()), QStringList());
    }

    void resumenBajoLaLocalC_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::newRow("LANG=C") << QStringList{"LANG=C"};
        // LANG is still es_ES.UTF-8 here; LC_ALL overrides it.
        QTest::newRow("LC_ALL=C sobre es_ES") << QStringList{"LC_ALL=C"};
        QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"};
        QTest::newRow("POSIX") << QStringList{"LANG=POSIX"};
        QTest::newRow("sin LANG") << QStringList{"LANG="};
    }
    void resumenBajoLaLocalC()
    {
        // A cron job or a bare ssh session has no locale: the summary stays in Spanish.
        QFETCH(QStringList, cambios);
        QTemporaryDir casa;
        const QString datos = casa.path() + QStringLiteral("/.local/share/Tarimetro");
        const QString ajustes = casa.path() + QStringLiteral("/.config/Tarimetro");
        QVERIFY(QDir().mkpath(datos) && QDir().mkpath(ajustes));
        QVERIFY(ArchivoLlamadas::Escribir(datos + QStringLiteral("/llamadas.rdl"),
                                          AyudaLlamadas::Tres())
                    .Correcta);
        QVERIFY(AyudaLlamadas::EscribirBytes(ajustes + QStringLiteral("/Tarimetro.conf"),
                                             "[Datos]\nFechaInicio=01/12/1998\n"
                                             "FechaFinal=31/12/1998\n"));
        // Both runs use the same home, so the log and the settings are identical and only the
        // locale can make the texts differ.
        const Salida espanol = Ejecutar(casa.path(), {QStringLiteral("--resumen")});
        const Salida c = Ejecutar(casa.path(), {QStringLiteral("--resumen")}, QString(), cambios);
        QCOMPARE(espanol.Estado, 0);
        QCOMPARE(c.Estado, 0);
        QVERIFY2(c.Error.isEmpty(), c.Error.constData());
        const QString texto = QString::fromUtf8(c.Normal);
        QVERIFY2(texto.contains(QStringLiteral("\n  Periodo de facturación:  del 01/12/1998 al "
                                               "31/12/1998\n")),
                 qPrintable(texto));
        // The amounts agree with each other: 189,05 / 166,386 is 1,136, shown as 1,14 €, and
        // 189,05 over three calls is 63,017, shown as 63,02.
        QVERIFY2(texto.contains(QStringLiteral("\n  Importe en euros:        1,14 €\n"
                                               "  Importe en pesetas:      189,05 pts\n")),
                 qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("\n  Importe por llamada:     63,02 pts\n")));
        // Word for word what a Spanish locale gives (the estimate's figures move with today).
        const qsizetype corte = texto.indexOf(QStringLiteral("  Llamadas al día:"));
        // If the label were missing, indexOf would give -1 and left(-1) the whole text, so the
        // comparison would take in the figures that change with the date.
        QVERIFY(corte > 0);
        QCOMPARE(texto.left(corte), QString::fromUtf8(espanol.Normal).left(corte));
    }

    void resumenConAjustesEnUnaTuberia()
    {
        // A FIFO in place of the settings made the summary wait for ever.
        QTemporaryDir casa;
        const QString datos = casa.path() + QStringLiteral("/.local/share/Tarimetro");
        const QString ajustes = casa.path() + QStringLiteral("/.config/Tarimetro");
        QVERIFY(QDir().mkpath(datos) && QDir().mkpath(ajustes));
        // With a valid log in place, status 1 can only come from the settings and not from a lack
        // of calls.
        QVERIFY(ArchivoLlamadas::Escribir(datos + QStringLiteral("/llamadas.rdl"),
                                          AyudaLlamadas::Tres())
                    .Correcta);
        const QByteArray tuberia = QFile::encodeName(ajustes + QStringLiteral("/Tarimetro.conf"));
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. A program that waited would hit the limit in Ejecutar and give -1
        // instead of 1.
        QCOMPARE(::mkfifo(tuberia.constData(), 0600), 0);
        const Salida salida = Ejecutar(casa.path(), {QStringLiteral("--resumen")});
        QCOMPARE(salida.Estado, 1);
        QVERIFY(salida.Normal.isEmpty());
        QVERIFY2(salida.Error.startsWith("tarimetro: no se pueden leer los ajustes de Tarimetro "
                                         "en \"" +
                                         tuberia +
                                         "\": El archivo de ajustes no es un archivo "
                                         "normal") &&
                     salida.Error.endsWith('\n') && salida.Error.count('\n') == 1,
                 salida.Error.constData());
    }

    void salidaQueNoSeEscribe()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("No hay /dev/full en esta máquina");
        QTemporaryDir casa;
        // On Linux each write to /dev/full fails as if the disk were full. The option --help is
        // enough, since it prints text without needing a log or settings.
        const Salida salida =
            Ejecutar(casa.path(), {QStringLiteral("--help")}, QStringLiteral("/dev/full"));
        QVERIFY(salida.Estado != 0);
        // The check above would also accept the -1 of a run that never finished; this exact
        // message rules that out, because Error is empty in that case.
        QCOMPARE(salida.Error, QByteArray("tarimetro: no se pudo escribir la salida\n"));
    }
};

// Creates a QCoreApplication, so the test itself also runs on a machine without a display.
QTEST_GUILESS_MAIN(PruebaProgramaLineaOrdenes)
#include "PruebaProgramaLineaOrdenes.moc"
