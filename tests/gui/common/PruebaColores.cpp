// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Colores.h"
#include "tariffs/Tarifas.h"

#include <QTest>

// Checks the conversion of a 32-bit colour number, with red in its low byte, into a QColor. One
// comparison runs for each row of the data table, which covers the three band colours, the byte
// order, a set top byte and zero.
class PruebaColores : public QObject
{
    Q_OBJECT

private slots:
    void DesdeBgr_data()
    {
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<QColor>("color");
        QTest::newRow("reduced, light green") << Tarifas::ColorReducida << QColor(192, 255, 192);
        QTest::newRow("normal, light yellow") << Tarifas::ColorNormal << QColor(255, 255, 192);
        QTest::newRow("peak, light red") << Tarifas::ColorPunta << QColor(255, 192, 192);
        // Three different bytes, so that a swapped order shows: 0x56 must come out as red and 0x12
        // as blue.
        QTest::newRow("red in the low byte") << quint32(0x123456) << QColor(0x56, 0x34, 0x12);
        QTest::newRow("the top byte ignored") << quint32(0xFF0000FF) << QColor(255, 0, 0);
        QTest::newRow("no band, black") << quint32(0) << QColor(0, 0, 0);
    }

    void DesdeBgr()
    {
        QFETCH(quint32, bgr);
        QFETCH(QColor, color);
        QCOMPARE(Colores::DesdeBgr(bgr), color);
    }
};

QTEST_GUILESS_MAIN(PruebaColores)
#include "PruebaColores.moc"
