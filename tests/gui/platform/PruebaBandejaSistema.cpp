// SPDX-License-Identifier: GPL-3.0-or-later
// What a click on the tray icon tells, from an XEmbed area or a StatusNotifierItem host.
#include "support/gui/EntornoVentanas.h"

#include "platform/BandejaSistema.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using Clic = QPair<int, QSystemTrayIcon::ActivationReason>; ///< ms since the start, reason

// Lets QTest::addColumn and QFETCH carry the list inside a QVariant. The Clic alias keeps QPair's
// comma out of the macro argument.
Q_DECLARE_METATYPE(QList<Clic>)

class PruebaBandejaSistema : public QObject
{
    Q_OBJECT

private slots:
    void dobleClic_data()
    {
        QTest::addColumn<QList<Clic>>("clics");
        QTest::addColumn<int>("dobles");
        // Both offsets follow the configured double-click interval. With an interval of 400 ms,
        // cerca is 200 and lejos 800, so a second click falls clearly inside or outside it.
        const int cerca = QApplication::doubleClickInterval() / 2;
        const int lejos = QApplication::doubleClickInterval() * 2;
        const auto T = QSystemTrayIcon::Trigger;
        const auto D = QSystemTrayIcon::DoubleClick;
        QTest::newRow("a host's single click does nothing") << QList<Clic>{{0, T}} << 0;
        QTest::newRow("a host's two clicks within the interval")
            << QList<Clic>{{0, T}, {cerca, T}} << 1;
        QTest::newRow("a host's two clicks apart") << QList<Clic>{{0, T}, {lejos, T}} << 0;
        // The third click is also within the interval of the second, yet it must not pair again:
        // clicks at 0, 200 and 400 ms count once.
        QTest::newRow("three quick clicks are one double click")
            << QList<Clic>{{0, T}, {cerca, T}, {2 * cerca, T}} << 1;
        QTest::newRow("two double clicks, one after the other")
            << QList<Clic>{{0, T}, {cerca, T}, {lejos, T}, {lejos + cerca, T}} << 2;
        QTest::newRow("XEmbed's double click") << QList<Clic>{{0, T}, {cerca, D}} << 1;
        QTest::newRow("XEmbed's double click with both clicks told")
            << QList<Clic>{{0, T}, {cerca, T}, {cerca, D}} << 1;
        // The Trigger 1 ms after the DoubleClick must neither count again nor complete another
        // pair.
        QTest::newRow("XEmbed's double click, then its release")
            << QList<Clic>{{0, T}, {cerca, D}, {cerca + 1, T}} << 1;
        QTest::newRow("the middle button")
            << QList<Clic>{{0, QSystemTrayIcon::MiddleClick}, {cerca, QSystemTrayIcon::MiddleClick}}
            << 0;
    }
    // Replays each row by setting the test clock to the click's offset and calling Activado
    // directly, so no row sleeps. The spy then counts the DobleClic signals.
    void dobleClic()
    {
        QFETCH(QList<Clic>, clics);
        QFETCH(int, dobles);
        EntornoVentanas entorno;
        const QDateTime inicio = entorno.Reloj().Ahora();
        BandejaSistema bandeja;
        QSignalSpy espia(&bandeja, &BandejaSistema::DobleClic);
        for (const Clic& clic : clics) {
            entorno.Reloj().Poner(inicio.addMSecs(clic.first));
            bandeja.Activado(clic.second);
        }
        QCOMPARE(espia.count(), dobles);
    }
};

QTEST_MAIN(PruebaBandejaSistema)
#include "PruebaBandejaSistema.moc"
