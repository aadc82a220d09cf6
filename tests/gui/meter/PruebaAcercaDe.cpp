// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/General.h"
#include "meter/AcercaDe.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QTextOption>

#include <cmath>
#include <optional>

// Checks that the values in the about text line up in one column when a message box draws it, at
// several font sizes. For each line with a tab it works out, from the font's widths and the tab
// stops, the x where the value begins, and compares it with that of the first such line.
class PruebaAcercaDe : public QObject
{
    Q_OBJECT

private slots:
    void ValoresAlineados_data()
    {
        QTest::addColumn<int>("puntos");
        QTest::newRow("8 puntos") << 8;
        QTest::newRow("9 puntos") << 9;
        QTest::newRow("10 puntos") << 10;
        QTest::newRow("12 puntos") << 12;
    }

    void ValoresAlineados()
    {
        QFETCH(int, puntos);
        QFont fuente = QApplication::font("QMessageBox");
        fuente.setPointSize(puntos);
        const QFontMetricsF medidas(fuente);
        // A label draws a tab as a move to the next stop, every 80 pixels by default.
        const qreal distancia = QTextOption().tabStopDistance();
        const qreal parada = distancia > 0 ? distancia : 80.0;
        const QStringList lineas = General::TextoAcercaDe(fuente).split(QLatin1Char('\n'));
        QCOMPARE(lineas.first(), General::TituloVersion());
        int conValor = 0;
        std::optional<qreal> comienzo;
        for (const QString& linea : lineas) {
            const qsizetype tab = linea.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            ++conValor;
            qreal x = medidas.horizontalAdvance(linea.left(tab));
            qsizetype i = tab;
            // A tab moves to the next stop even from a position exactly on one: with stops at 80,
            // a label 95 wide and one tab give 160, and so does a label of 80.
            for (; i < linea.size() && linea.at(i) == QLatin1Char('\t'); ++i)
                x = (std::floor(x / parada) + 1.0) * parada;
            QVERIFY2(!linea.mid(i).contains(QLatin1Char('\t')), qPrintable(linea));
            if (!comienzo)
                comienzo = x;
            QVERIFY2(qFuzzyCompare(x, *comienzo), qPrintable(linea));
        }
        QVERIFY(conValor >= 3);
    }
};

QTEST_MAIN(PruebaAcercaDe)
#include "PruebaAcercaDe.moc"
