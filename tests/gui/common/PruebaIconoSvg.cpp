// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's and the tray's icons, drawn without Qt's icon plugins, look as Qt's
// own SVG engine draws them.
#include "common/IconoSvg.h"

#include <QIcon>
#include <QImage>
#include <QtTest>

// Draws each icon twice, through IconoSvg::Crear and through a plain QIcon on the same resource,
// and requires identical pixels. The data table crosses icons, sizes and modes, while separate
// tests cover a device pixel ratio of 2 and a file that does not exist. The plain QIcon is the
// reference, so the comparison needs Qt's SVG support at run time.
class PruebaIconoSvg : public QObject
{
    Q_OBJECT

private slots:
    void comoElMotorDeQt_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("lado");
        QTest::addColumn<QIcon::Mode>("modo");
        for (const char* icono : {"reposo", "parpadeo", "opciones", "extension-h"}) {
            for (int lado : {16, 22, 24, 48}) {
                for (QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    QTest::addRow("%s %d px mode %d", icono, lado, int(modo))
                        << QStringLiteral(":/meter/iconos/%1.svg").arg(QLatin1String(icono)) << lado
                        << modo;
                }
            }
        }
    }

    void comoElMotorDeQt()
    {
        QFETCH(QString, archivo);
        QFETCH(int, lado);
        QFETCH(QIcon::Mode, modo);
        const QIcon propio = IconoSvg::Crear(archivo);
        const QIcon deQt(archivo);
        const QImage esperada = deQt.pixmap(QSize(lado, lado), modo).toImage();
        // Without this check, two null images would compare as equal and the row would pass with
        // nothing drawn.
        QVERIFY(!esperada.isNull());
        const QImage dibujada = propio.pixmap(QSize(lado, lado), modo).toImage();
        QCOMPARE(dibujada.size(), esperada.size());
        // Images in different formats never compare as equal, so both go to the same one;
        // premultiplied, a fully transparent pixel also has a single value, whatever colour lay
        // under it.
        QCOMPARE(dibujada.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 esperada.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Drawn once: asked again, the same pixmap.
        QCOMPARE(propio.pixmap(QSize(lado, lado), modo).cacheKey(),
                 propio.pixmap(QSize(lado, lado), modo).cacheKey());
    }

    void dobleEscala()
    {
        const QIcon propio = IconoSvg::Crear(QStringLiteral(":/meter/iconos/reposo.svg"));
        const QPixmap doble = propio.pixmap(QSize(16, 16), 2.0);
        // QPixmap::size counts device pixels: 16 logical pixels at ratio 2 make 32.
        QCOMPARE(doble.size(), QSize(32, 32));
        QCOMPARE(doble.devicePixelRatio(), 2.0);
        QCOMPARE(doble.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QIcon(QStringLiteral(":/meter/iconos/reposo.svg"))
                     .pixmap(QSize(16, 16), 2.0)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void archivoQueNoExiste()
    {
        const QIcon propio = IconoSvg::Crear(QStringLiteral(":/meter/iconos/no-existe.svg"));
        // A missing file must give a null pixmap, not a blank one of the size asked for.
        QVERIFY(propio.pixmap(QSize(16, 16)).isNull());
    }
};

QTEST_MAIN(PruebaIconoSvg)
#include "PruebaIconoSvg.moc"
