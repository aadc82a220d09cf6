// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErroresArchivo.h"
#include "disk/ErroresInyectados.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

// Checks the texts that explain a failed file operation and the tool that fakes such failures. A
// message is built from a template, a path and a reason, and the reasons come either from an errno
// value or from finding that the path is not a regular file. Injected errors are registered for
// one operation and one file name, then looked up with a full path.
class PruebaErroresArchivo : public QObject
{
    Q_OBJECT

private slots:
    void Mensaje_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("esperado");
        const QString ruta = QDir::toNativeSeparators(QStringLiteral("/datos/mis llamadas.rdl"));
        QTest::newRow("con motivo")
            << QStringLiteral("No se ha podido guardar el archivo %1")
            << QStringLiteral("No queda espacio en el disco.")
            << QStringLiteral("No se ha podido guardar el archivo \"%1\":\nNo queda espacio en el "
                              "disco.")
                   .arg(ruta);
        // With an empty reason the message ends at the quoted name, with no colon or line break
        // left hanging.
        QTest::newRow("sin motivo") << QStringLiteral("No existe %1") << QString()
                                    << QStringLiteral("No existe \"%1\"").arg(ruta);
    }

    void Mensaje()
    {
        QFETCH(QString, texto);
        QFETCH(QString, motivo);
        QFETCH(QString, esperado);
        QCOMPARE(ErroresArchivo::Mensaje(texto, QStringLiteral("/datos/mis llamadas.rdl"), motivo),
                 esperado);
    }

    // Looks for one telling word per code, so the rest of the sentence can be reworded.
    void MotivosEnCastellano_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("contiene");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("espacio");
        QTest::newRow("EIO") << EIO << QStringLiteral("entrada/salida");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("solo lectura");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("permiso");
    }

    void MotivosEnCastellano()
    {
        QFETCH(int, error);
        QFETCH(QString, contiene);
        const QString motivo = ErroresArchivo::Motivo(error);
        QVERIFY2(motivo.contains(contiene), qPrintable(motivo));
        // The reason opens its own line in Mensaje, hence the capital. Reading at(0) is valid
        // because the check above has already found text in it.
        QVERIFY(motivo.at(0).isUpper());
    }

    void Inyectados()
    {
        using Op = ErroresInyectados::Operacion;
        // Registered by bare name yet found under /a/. The next two checks change one thing at a
        // time, the operation and then the file, and expect 0.
        ErroresInyectados::Inyectar(Op::Sincronizacion, EIO, QStringLiteral("llamadas.rdl"));
        QCOMPARE(ErroresInyectados::Error(Op::Sincronizacion, QStringLiteral("/a/llamadas.rdl")),
                 EIO);
        QCOMPARE(ErroresInyectados::Error(Op::Escritura, QStringLiteral("/a/llamadas.rdl")), 0);
        QCOMPARE(ErroresInyectados::Error(Op::Sincronizacion, QStringLiteral("/a/antiguas.rdl")),
                 0);
        // The injection outlives the lookups until it is removed, after which the same query that
        // gave EIO gives 0.
        ErroresInyectados::Quitar();
        QCOMPARE(ErroresInyectados::Error(Op::Sincronizacion, QStringLiteral("/a/llamadas.rdl")),
                 0);
    }

    void NoRegular()
    {
        QTemporaryDir carpeta;
        QVERIFY(
            ErroresArchivo::MotivoNoRegular(carpeta.path()).contains(QStringLiteral("carpeta")));
        const QString fifo = carpeta.filePath(QStringLiteral("tuberia"));
        // A named pipe exists and is no folder, so it reaches the general wording and not the one
        // for folders.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(ErroresArchivo::MotivoNoRegular(fifo).contains(QStringLiteral("no es un archivo")));
    }
};

QTEST_GUILESS_MAIN(PruebaErroresArchivo)
#include "PruebaErroresArchivo.moc"
