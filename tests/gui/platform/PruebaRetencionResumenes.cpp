// SPDX-License-Identifier: GPL-3.0-or-later
// The history's summaries held back while a file exists, as the end-to-end tests hold them.
#include "history/ResumenesPendientes.h"
#include "platform/RetencionResumenes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class PruebaRetencionResumenes : public QObject
{
    Q_OBJECT

private slots:
    void RetieneMientrasExisteElArchivo();
    void SinArchivoNoRetiene();
};

namespace {

QString Registro(const QTemporaryDir& carpeta)
{
    const QString ruta = carpeta.filePath(QStringLiteral("2026-01-01_2026-01-31.rdl"));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) ||
        archivo.write("#2026-01-10#,#10:00:00#,#00:05:00#,300,12.50,\"Metropolitana\"\r\n") < 0)
        return QString();
    return ruta;
}

} // namespace

void PruebaRetencionResumenes::RetieneMientrasExisteElArchivo()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString registro = Registro(carpeta);
    QVERIFY(!registro.isEmpty());
    const QString senal = carpeta.filePath(QStringLiteral("retener"));
    {
        QFile archivo(senal);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
    }
    RetencionResumenes retencion(senal);
    QVERIFY(retencion.Retenidos());

    ResumenesPendientes pendientes({registro});
    pendientes.start();
    // Held: the log waits to be read (a while given to a reader that would not wait).
    QTest::qWait(200);
    QCOMPARE(pendientes.Hechos(), 0);

    // The file removed: the next look lets them go, and they read the log.
    QVERIFY(QFile::remove(senal));
    QTRY_VERIFY(!retencion.Retenidos());
    QTRY_COMPARE(pendientes.Hechos(), 1);
    QVERIFY(pendientes.wait(5000));

    // Let go for good: the file made again holds nothing.
    {
        QFile archivo(senal);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
    }
    retencion.Mirar();
    QVERIFY(!retencion.Retenidos());
}

void PruebaRetencionResumenes::SinArchivoNoRetiene()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString registro = Registro(carpeta);
    QVERIFY(!registro.isEmpty());
    RetencionResumenes retencion(carpeta.filePath(QStringLiteral("no-existe")));
    QVERIFY(!retencion.Retenidos());
    ResumenesPendientes pendientes({registro});
    pendientes.start();
    QVERIFY(pendientes.wait(5000));
    QCOMPARE(pendientes.Hechos(), 1);
}

QTEST_GUILESS_MAIN(PruebaRetencionResumenes)
#include "PruebaRetencionResumenes.moc"
