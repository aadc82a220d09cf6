// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Festivos.h"

#include <QTest>

// Checks the holiday calendar that decides which day a call is charged as. Easter is computed for
// a year, Good Friday follows from it, and together with the fixed dates they decide whether a
// date is a holiday. DiaDeTarifa then turns a date into a day from 1 to 7, with holidays counted
// as Sunday when the switch is on. The functions under test get all their input as arguments, so
// the rows need no set-up.
class PruebaFestivos : public QObject
{
    Q_OBJECT

private slots:
    // Includes both limits of the Gregorian Easter, 22 March and 25 April, where a faulty
    // correction in the calculation is most likely to show.
    void DomingoDePascua_data()
    {
        QTest::addColumn<int>("anio");
        QTest::addColumn<QDate>("pascua");
        QTest::newRow("1583, the first Gregorian Easter") << 1583 << QDate(1583, 4, 10);
        QTest::newRow("1818, the earliest possible") << 1818 << QDate(1818, 3, 22);
        QTest::newRow("1943, the latest possible") << 1943 << QDate(1943, 4, 25);
        QTest::newRow("1999") << 1999 << QDate(1999, 4, 4);
        QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
        QTest::newRow("2008, in March") << 2008 << QDate(2008, 3, 23);
        QTest::newRow("2011") << 2011 << QDate(2011, 4, 24);
        QTest::newRow("2019") << 2019 << QDate(2019, 4, 21);
        QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
        QTest::newRow("2027, the day the clocks go forward") << 2027 << QDate(2027, 3, 28);
        QTest::newRow("2038") << 2038 << QDate(2038, 4, 25);
        QTest::newRow("2285, the earliest again") << 2285 << QDate(2285, 3, 22);
        // Years before 1583 must give an invalid date, which sends the test below into its other
        // branch.
        QTest::newRow("before the Gregorian calendar") << 1582 << QDate();
    }

    void DomingoDePascua()
    {
        QFETCH(int, anio);
        QFETCH(QDate, pascua);
        QCOMPARE(Festivos::DomingoDePascua(anio), pascua);
        if (pascua.isValid()) {
            QCOMPARE(pascua.dayOfWeek(), 7);
            // Good Friday is checked against the expected date from the row, not against the
            // computed Easter, so each function is tested on its own.
            QCOMPARE(Festivos::ViernesSanto(anio), pascua.addDays(-2));
            QVERIFY(Festivos::EsFestivo(pascua.addDays(-2)));
            // Holy Thursday and Easter Monday are regional holidays, not national ones.
            QVERIFY(!Festivos::EsFestivo(pascua.addDays(-3)));
            // Easter Monday falls on 26 April at the latest, so it cannot coincide with 1 May and
            // be a holiday for another reason.
            QVERIFY(!Festivos::EsFestivo(pascua.addDays(1)));
        } else {
            QVERIFY(!Festivos::ViernesSanto(anio).isValid());
        }
    }

    void EsFestivo_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("festivo");
        QTest::newRow("1 January") << QDate(1999, 1, 1) << true;
        QTest::newRow("2 January") << QDate(1999, 1, 2) << false;
        QTest::newRow("6 January") << QDate(1999, 1, 6) << true;
        QTest::newRow("Good Friday 1999") << QDate(1999, 4, 2) << true;
        QTest::newRow("Good Friday 2000 falls on 21 April") << QDate(2000, 4, 21) << true;
        // The same day and month as Good Friday 1999 two rows above: the date has to be worked out
        // for each year.
        QTest::newRow("2 April 2000 is not Good Friday") << QDate(2000, 4, 2) << false;
        QTest::newRow("1 May") << QDate(1999, 5, 1) << true;
        QTest::newRow("2 May, a regional holiday") << QDate(1999, 5, 2) << false;
        // This is a Sunday in 2027, so a holiday is reported by its date whatever the weekday.
        QTest::newRow("15 August") << QDate(2027, 8, 15) << true;
        QTest::newRow("12 October") << QDate(2027, 10, 12) << true;
        QTest::newRow("1 November") << QDate(2027, 11, 1) << true;
        QTest::newRow("6 December") << QDate(2027, 12, 6) << true;
        QTest::newRow("7 December") << QDate(2027, 12, 7) << false;
        QTest::newRow("8 December") << QDate(2027, 12, 8) << true;
        QTest::newRow("24 December") << QDate(2027, 12, 24) << false;
        QTest::newRow("25 December") << QDate(2027, 12, 25) << true;
        QTest::newRow("26 December") << QDate(2027, 12, 26) << false;
        QTest::newRow("31 December") << QDate(2027, 12, 31) << false;
        QTest::newRow("an invalid date") << QDate() << false;
    }

    void EsFestivo()
    {
        QFETCH(QDate, fecha);
        QFETCH(bool, festivo);
        QCOMPARE(Festivos::EsFestivo(fecha), festivo);
    }

    void DiaDeTarifa_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("festivos");
        QTest::addColumn<int>("dia");
        // Each switch value is tried on the same date: 12 October 2027 stays 2 when off and
        // becomes 7 when on.
        QTest::newRow("Tuesday 12 October, switch off") << QDate(2027, 10, 12) << false << 2;
        QTest::newRow("Tuesday 12 October, switch on") << QDate(2027, 10, 12) << true << 7;
        QTest::newRow("Saturday 1 May 1999, switch on") << QDate(1999, 5, 1) << true << 7;
        QTest::newRow("Saturday 1 May 1999, switch off") << QDate(1999, 5, 1) << false << 6;
        QTest::newRow("Good Friday 2027, switch on") << QDate(2027, 3, 26) << true << 7;
        QTest::newRow("a working day, switch on") << QDate(2027, 10, 13) << true << 3;
        QTest::newRow("a Sunday, switch off") << QDate(2027, 10, 17) << false << 7;
        // An invalid date gives 0, outside the 1 to 7 of real days, even with the switch on.
        QTest::newRow("an invalid date") << QDate() << true << 0;
    }

    void DiaDeTarifa()
    {
        QFETCH(QDate, fecha);
        QFETCH(bool, festivos);
        QFETCH(int, dia);
        QCOMPARE(Festivos::DiaDeTarifa(fecha, festivos), dia);
    }
};

QTEST_GUILESS_MAIN(PruebaFestivos)
#include "PruebaFestivos.moc"
