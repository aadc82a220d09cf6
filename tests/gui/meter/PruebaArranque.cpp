// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started with the start-up measurement hook.
#include "support/core/EntornoPrueba.h"

#include "platform/Impresora.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class PruebaArranque : public QObject
{
    Q_OBJECT

private slots:
    void medicionDeArranque()
    {
        EntornoPrueba entorno;
        QProcess programa;
        QProcessEnvironment entornoProceso = QProcessEnvironment::systemEnvironment();
        entornoProceso.insert(QStringLiteral("TARIMETRO_MEDIR_ARRANQUE"), QStringLiteral("1"));
        entornoProceso.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The first start's notice goes to no desktop's notification service.
        entornoProceso.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                              QStringLiteral("unix:path=") + entorno.CarpetaDatos() +
                                  QStringLiteral("/sin-bus"));
        programa.setProcessEnvironment(entornoProceso);
        programa.start(QStringLiteral(TARIMETRO_PROGRAMA), {});
        QVERIFY(programa.waitForFinished(60000));
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
        const QString salida = QString::fromLatin1(programa.readAllStandardOutput());
        static const QRegularExpression linea(
            QStringLiteral("^arranque-listo rss_kib=[1-9]\\d*\\n$"));
        QVERIFY2(linea.match(salida).hasMatch(), qPrintable(salida));
        // A first run: the defaults and the empty log are in place.
        QVERIFY(QFile::exists(entorno.CarpetaDatos() + QStringLiteral("/Tarimetro/llamadas.rdl")));
    }

    void sinBibliotecaDeImpresion()
    {
        // Printing is a module loaded at the first print: the program needs no Qt PrintSupport.
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(TARIMETRO_PROGRAMA)});
        QVERIFY(ldd.waitForFinished(60000));
        QCOMPARE(ldd.exitCode(), 0);
        const QString bibliotecas = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(bibliotecas.contains(QStringLiteral("libQt6Widgets")), qPrintable(bibliotecas));
        QVERIFY2(!bibliotecas.contains(QStringLiteral("PrintSupport")), qPrintable(bibliotecas));
        // The module it loads then is the one built beside it.
        const QFileInfo modulo(
            Impresora::RutaModulo(QFileInfo(QStringLiteral(TARIMETRO_PROGRAMA)).absolutePath()));
        QVERIFY2(modulo.isFile(), qPrintable(modulo.filePath()));
        QCOMPARE(modulo.canonicalFilePath(),
                 QFileInfo(QStringLiteral(MODULO_IMPRESION)).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(PruebaArranque)
#include "PruebaArranque.moc"
