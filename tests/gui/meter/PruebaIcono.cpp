// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/BandejaDePrueba.h"

#include "meter/Icono.h"

#include <QMenu>
#include <QtTest>

// Drives the static calls of Icono and reads from BandejaDePrueba what reached the notification
// area. Three of the tests follow one order: the test tray and a menu are created, PonerIcono adds
// the icon, and later calls change it while the recorded texts and counts are compared. The limit
// of 62 characters for the first text runs through all three. The last test needs no tray and
// compares the two pictures themselves.
class PruebaIcono : public QObject
{
    Q_OBJECT

private slots:
    void consejoRecortado_data()
    {
        QTest::addColumn<QString>("consejo");
        QTest::addColumn<QString>("esperado");
        const QString sesenta = QString(60, QLatin1Char('x'));
        QTest::newRow("short text unchanged") << "Esperando conexión"
                                              << "Esperando conexión";
        QTest::newRow("62 characters unchanged") << sesenta + "ab" << sesenta + "ab";
        QTest::newRow("63 characters lose the last") << sesenta + "abc" << sesenta + "ab";
        // The text is 60 characters up to "pesetas" and 66 in all, so the cut at 62 falls among
        // the three spaces: two stay, and trailing spaces are not trimmed.
        QTest::newRow("a long tooltip keeps its first 62")
            << "Conectado:   123:45:06   445346 segundos   123456,78 pesetas   más"
            << "Conectado:   123:45:06   445346 segundos   123456,78 pesetas  ";
    }

    void consejoRecortado()
    {
        QFETCH(QString, consejo);
        QFETCH(QString, esperado);
        BandejaDePrueba bandeja;
        QMenu menu;
        Icono::PonerIcono(&menu, Icono::IconoReposo(), consejo);
        QCOMPARE(bandeja.Consejo, esperado);
        QCOMPARE(bandeja.Menu.data(), &menu);
        // Doubling tests the cut on the change path too: 18 characters become 36 and stay whole,
        // while 62 become 124 and lose half.
        Icono::CambiarIcono(Icono::IconoParpadeo(), consejo + consejo);
        QCOMPARE(bandeja.Consejo, (consejo + consejo).left(62));
        QVERIFY(bandeja.Consejo.size() <= 62);
        Icono::QuitarIcono();
        QCOMPARE(bandeja.Eliminados, 1);
        QVERIFY(!bandeja.Puesto);
    }

    void unaLineaDebajo()
    {
        // The budget's line goes below the first text, which keeps its 62 characters.
        BandejaDePrueba bandeja;
        QMenu menu;
        const QString largo = QString(70, QLatin1Char('x'));
        const QString linea = QStringLiteral("Presupuesto: quedan 1765,44 de 3000 pts");
        Icono::PonerIcono(&menu, Icono::IconoReposo(), QStringLiteral("Esperando conexión"), linea);
        QCOMPARE(bandeja.Consejo, QStringLiteral("Esperando conexión\n") + linea);
        // The limit counts the first text alone: 62 characters, the line break and the 39 of the
        // line make 102.
        Icono::CambiarIcono(Icono::IconoParpadeo(), largo, linea);
        QCOMPARE(bandeja.Consejo, largo.left(62) + QLatin1Char('\n') + linea);
        // An empty second line must leave no line break at the end.
        Icono::CambiarIcono(Icono::IconoParpadeo(), largo, QString());
        QCOMPARE(bandeja.Consejo, largo.left(62));
    }

    void soloLoQueCambia()
    {
        // The notification area is given a picture or a tooltip only when it changes: every
        // picture given is drawn again on the desktop.
        BandejaDePrueba bandeja;
        QMenu menu;
        const QString largo = QString(62, QLatin1Char('x'));
        Icono::PonerIcono(&menu, Icono::IconoReposo(), QStringLiteral("Esperando conexión"));
        Icono::CambiarIcono(Icono::IconoReposo(), QStringLiteral("Esperando conexión"));
        // The picture passed on adding is not counted in Iconos, but the first tooltip does enter
        // Consejos, hence 0 here and one entry below.
        QCOMPARE(bandeja.Iconos.size(), 0);
        QCOMPARE(bandeja.Consejos, QStringList{"Esperando conexión"});

        Icono::CambiarIcono(Icono::IconoParpadeo(), QStringLiteral("Esperando conexión"));
        QCOMPARE(bandeja.Iconos.size(), 1);
        QCOMPARE(bandeja.Consejos.size(), 1);
        Icono::CambiarConsejo(largo + QStringLiteral("a"));
        QCOMPARE(bandeja.Consejos.size(), 2);
        // What lies beyond the 62 characters is never seen: no change.
        Icono::CambiarConsejo(largo + QStringLiteral("b"));
        Icono::CambiarIcono(Icono::IconoParpadeo(), largo);
        QCOMPARE(bandeja.Consejos.size(), 2);
        QCOMPARE(bandeja.Iconos.size(), 1);

        // Added again, the icon is given everything anew.
        Icono::QuitarIcono();
        Icono::PonerIcono(&menu, Icono::IconoParpadeo(), largo);
        QCOMPARE(bandeja.Anadidos, 2);
        Icono::CambiarIcono(Icono::IconoParpadeo(), largo);
        // Adding again raised Consejos from 2 to 3 though the text was the same; Iconos stays at
        // 1.
        QCOMPARE(bandeja.Iconos.size(), 1);
        QCOMPARE(bandeja.Consejos.size(), 3);
        Icono::CambiarIcono(Icono::IconoReposo(), largo);
        QCOMPARE(bandeja.Iconos.size(), 2);
        // QIcon has no equality operator; equal cache keys show that both share the same icon
        // data.
        QCOMPARE(bandeja.Icono.cacheKey(), Icono::IconoReposo().cacheKey());
    }

    void iconosDistintos()
    {
        const QImage reposo = Icono::IconoReposo().pixmap(16).toImage();
        const QImage parpadeo = Icono::IconoParpadeo().pixmap(16).toImage();
        // A null image differs from a drawn one, so without these two checks a missing picture
        // would pass the comparison.
        QVERIFY(!reposo.isNull());
        QVERIFY(!parpadeo.isNull());
        QVERIFY(reposo != parpadeo);
    }
};

QTEST_MAIN(PruebaIcono)
#include "PruebaIcono.moc"
