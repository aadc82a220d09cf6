// SPDX-License-Identifier: GPL-3.0-or-later
// The real player of wave files: the program finds its sound module beside it, and the
// module's effect tells when a file cannot be played.
#include "support/gui/DialogosDePrueba.h"

#include "platform/EfectoSonido.h"
#include "platform/ReproductorOndas.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {
int Fallos = 0;
} // namespace

class PruebaReproductorOndas : public QObject
{
    Q_OBJECT

private slots:
    void moduloJuntoAlPrograma()
    {
        const QFileInfo modulo(ReproductorOndas::RutaModulo(QStringLiteral(CARPETA_PROGRAMA)));
        QVERIFY2(modulo.isFile(), qPrintable(modulo.filePath()));
        QCOMPARE(modulo.canonicalFilePath(),
                 QFileInfo(QStringLiteral(MODULO_SONIDO)).canonicalFilePath());
    }

    void efectoDelModulo()
    {
        QLibrary modulo(QStringLiteral(MODULO_SONIDO));
        const auto crear =
            reinterpret_cast<CrearEfectoSonido>(modulo.resolve(NombreCrearEfectoSonido));
        QVERIFY2(crear, qPrintable(modulo.errorString()));
        QObject padre;
        QObject* efecto = crear(&padre, [] { ++Fallos; });
        QVERIFY(efecto);
        QCOMPARE(efecto->parent(), &padre);

        // Not a wave file: the effect says so, and its user beeps.
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("no-es-una-onda.wav"));
        QFile texto(archivo);
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write(QByteArray(4096, 'x'));
        texto.close();
        QVERIFY(efecto->setProperty("source", QUrl::fromLocalFile(archivo)));
        QCOMPARE(efecto->property("source").toUrl(), QUrl::fromLocalFile(archivo));
        QVERIFY(QMetaObject::invokeMethod(efecto, "play"));
        QTRY_COMPARE(Fallos, 1);
        QVERIFY(QMetaObject::invokeMethod(efecto, "stop"));
    }

    void archivoQueNoExistePita()
    {
        DialogosDePrueba dialogos;
        ReproductorOndas::Actual().Reproducir(QStringLiteral("/no/existe/inicio.wav"));
        QCOMPARE(dialogos.Pitidos, 1);
    }
};

QTEST_MAIN(PruebaReproductorOndas)
#include "PruebaReproductorOndas.moc"
