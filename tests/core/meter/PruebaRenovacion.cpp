// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Renovacion.h"

#include <QtTest>

// Checks the date arithmetic of billing periods: which period follows one that has ended, and what
// percentage of a period has passed on a given day. Both functions take plain dates and return an
// optional, so the tests need no clock or files and share no state. Rows with a result and rows
// without one are both covered, the latter for progress in a separate pair of slots.
class PruebaRenovacion : public QObject
{
    Q_OBJECT

private slots:
    void periodoSiguiente_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<bool>("renueva");
        QTest::addColumn<QDate>("nuevoInicio");
        QTest::addColumn<QDate>("nuevoFinal");
        QTest::newRow("March 1999 ended on 2 April")
            << QDate(1999, 3, 1) << QDate(1999, 3, 31) << QDate(1999, 4, 2) << true
            << QDate(1999, 4, 1) << QDate(1999, 4, 30);
        // The next period starts the day after the old end and covers as many days as lie from old
        // start to old end. From 1 to 31 January that is 30, so 1 February plus 29 days gives 2
        // March.
        QTest::newRow("January followed by 1 February - 2 March (28-day February)")
            << QDate(1999, 1, 1) << QDate(1999, 1, 31) << QDate(1999, 2, 1) << true
            << QDate(1999, 2, 1) << QDate(1999, 3, 2);
        // The end date still belongs to the period, so today must be later than it.
        QTest::newRow("last day of the period: no rollover")
            << QDate(1999, 3, 1) << QDate(1999, 3, 31) << QDate(1999, 3, 31) << false << QDate()
            << QDate();
        // The result may itself be over already: here it ends on 2 March although today is 1
        // December.
        QTest::newRow("far beyond: one period on, no more")
            << QDate(1999, 1, 1) << QDate(1999, 1, 31) << QDate(1999, 12, 1) << true
            << QDate(1999, 2, 1) << QDate(1999, 3, 2);
        // Start to end is 0 days here, and -10 in the next row; both are raised to one day, so the
        // new period never ends before it starts.
        QTest::newRow("one-day period: one day follows")
            << QDate(1999, 5, 10) << QDate(1999, 5, 10) << QDate(1999, 5, 11) << true
            << QDate(1999, 5, 11) << QDate(1999, 5, 11);
        QTest::newRow("stored backwards: one day follows")
            << QDate(1999, 5, 20) << QDate(1999, 5, 10) << QDate(1999, 5, 11) << true
            << QDate(1999, 5, 11) << QDate(1999, 5, 11);
        QTest::newRow("invalid end: nothing")
            << QDate(1999, 5, 20) << QDate() << QDate(1999, 5, 11) << false << QDate() << QDate();
    }

    void periodoSiguiente()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, final);
        QFETCH(QDate, hoy);
        QFETCH(bool, renueva);
        QFETCH(QDate, nuevoInicio);
        QFETCH(QDate, nuevoFinal);
        const std::optional<Renovacion::Periodo> nuevo =
            Renovacion::PeriodoSiguiente(inicio, final, hoy);
        QCOMPARE(nuevo.has_value(), renueva);
        // Rows without a rollover carry null dates, which are not compared.
        if (nuevo) {
            QCOMPARE(nuevo->Inicio, nuevoInicio);
            QCOMPARE(nuevo->Final, nuevoFinal);
        }
    }

    void progreso_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<double>("esperado");
        // Both ends count, so 1 May to 30 June is 61 days and the first day already counts as one
        // of them.
        QTest::newRow("first day of 61")
            << QDate(1999, 5, 1) << QDate(1999, 6, 30) << QDate(1999, 5, 1) << 100.0 / 61;
        QTest::newRow("last day: full")
            << QDate(1999, 3, 1) << QDate(1999, 3, 31) << QDate(1999, 3, 31) << 100.0;
        QTest::newRow("one-day period on its day")
            << QDate(1999, 3, 1) << QDate(1999, 3, 1) << QDate(1999, 3, 1) << 100.0;
        // Day 15 of a 10-day period gives 150: the value is not capped at 100.
        QTest::newRow("after the end: beyond 100")
            << QDate(1999, 3, 1) << QDate(1999, 3, 10) << QDate(1999, 3, 15) << 150.0;
    }

    void progreso()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, final);
        QFETCH(QDate, hoy);
        QFETCH(double, esperado);
        const std::optional<double> p = Renovacion::Progreso(inicio, final, hoy);
        // Stops the test here when there is no value, since reading an empty optional below would
        // be undefined.
        QVERIFY(p.has_value());
        QCOMPARE(*p, esperado);
    }

    void progresoSinValor_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("final");
        // Counting both ends, 10 to 9 March is 0 days long, which would be the divisor of the
        // percentage.
        QTest::newRow("end the day before the start: no length")
            << QDate(1999, 3, 10) << QDate(1999, 3, 9);
        QTest::newRow("end long before the start") << QDate(1999, 3, 10) << QDate(1999, 1, 9);
        QTest::newRow("invalid start") << QDate() << QDate(1999, 1, 9);
    }

    void progresoSinValor()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, final);
        QVERIFY(!Renovacion::Progreso(inicio, final, QDate(1999, 3, 10)).has_value());
    }
};

QTEST_GUILESS_MAIN(PruebaRenovacion)
#include "PruebaRenovacion.moc"
