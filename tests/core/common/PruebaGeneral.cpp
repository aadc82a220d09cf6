// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/General.h"

#include <QTest>

// Checks the arithmetic helpers of General: rounded integer division, durations as text, seconds
// of the day, counting weekdays in a period and projecting an amount over them. Most tests read
// their cases from a table filled by the slot with the same name ending in _data. The weekday
// count and the projection share one period, 1 March to 30 April 1999, so the nine or eight days
// counted in the first are the factors expected in the second. The macro lets QTest keep optional
// amounts in a column.
Q_DECLARE_METATYPE(std::optional<Dinero>)

class PruebaGeneral : public QObject
{
    Q_OBJECT

private slots:
    void DivisionRedondeada_data()
    {
        QTest::addColumn<qint64>("numerador");
        QTest::addColumn<qint64>("divisor");
        // The next two columns hold both ways of settling a half: away from zero in the first, to
        // the even neighbour in the second. They differ only where the quotient is exactly a half
        // and the neighbour nearer to zero is even.
        QTest::addColumn<qint64>("lejos");
        QTest::addColumn<qint64>("par");
        // 819 / 26 is 31.5, and both rules give 32, because 32 is also the even neighbour.
        QTest::newRow("13 × 63 / 26 = 31,5")
            << qint64(13 * 63) << qint64(26) << qint64(32) << qint64(32);
        QTest::newRow("5 / 2 = 2,5") << qint64(5) << qint64(2) << qint64(3) << qint64(2);
        QTest::newRow("-5 / 2") << qint64(-5) << qint64(2) << qint64(-3) << qint64(-2);
        // A negative divisor must give the same result as a negative numerator: -2.5 goes to -3 or
        // to -2.
        QTest::newRow("5 / -2") << qint64(5) << qint64(-2) << qint64(-3) << qint64(-2);
        // The half between -1 and 0, where a sign taken from a quotient truncated to 0 would be
        // lost.
        QTest::newRow("-1 / 2") << qint64(-1) << qint64(2) << qint64(-1) << qint64(0);
        QTest::newRow("7 / 3 below half") << qint64(7) << qint64(3) << qint64(2) << qint64(2);
        QTest::newRow("8 / 3 above half") << qint64(8) << qint64(3) << qint64(3) << qint64(3);
        QTest::newRow("3600 × 61 / 7")
            << qint64(3600 * 61) << qint64(7) << qint64(31371) << qint64(31371);
        QTest::newRow("0") << qint64(0) << qint64(7) << qint64(0) << qint64(0);
    }

    void DivisionRedondeada()
    {
        QFETCH(qint64, numerador);
        QFETCH(qint64, divisor);
        QFETCH(qint64, lejos);
        QFETCH(qint64, par);
        QCOMPARE(General::DivisionRedondeada(numerador, divisor), lejos);
        QCOMPARE(General::DivisionRedondeadaPar(numerador, divisor), par);
    }

    void FormatoHora_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero") << 0 << "00:00:00";
        QTest::newRow("59 seconds") << 59 << "00:00:59";
        QTest::newRow("160 seconds") << 160 << "00:02:40";
        QTest::newRow("one hour") << 3600 << "01:00:00";
        QTest::newRow("last second of a day") << 86399 << "23:59:59";
        // Hours do not wrap at a day, and they widen beyond two digits when needed: 360000 seconds
        // are 100:00:00.
        QTest::newRow("a day") << 86400 << "24:00:00";
        QTest::newRow("hundred hours") << 360000 << "100:00:00";
        // 31371 is 8 × 3600 + 42 × 60 + 51.
        QTest::newRow("31371 seconds") << 31371 << "08:42:51";
        // The largest 32-bit integer: 596523 hours take 2147482800 seconds, and the remaining 847
        // are 14 minutes and 7 seconds.
        QTest::newRow("largest") << 2147483647 << "596523:14:07";
    }

    void FormatoHora()
    {
        QFETCH(int, segundos);
        QFETCH(QString, texto);
        QCOMPARE(General::FormatoHora(segundos), texto);
    }

    void SegundosDelDia()
    {
        QCOMPARE(General::SegundosDelDia(QTime(0, 0)), 0);
        QCOMPARE(General::SegundosDelDia(QTime(16, 59, 30)), 61170);
        // Milliseconds are cut and not rounded; rounding would give 86400, which is no second of
        // this day.
        QCOMPARE(General::SegundosDelDia(QTime(23, 59, 59, 999)), 86399);
        // The date part does not count: 8 × 3600 = 28800.
        QCOMPARE(
            General::SegundosDelDia(ValorFecha::DesdeFechaHora(QDate(1999, 3, 1), QTime(8, 0))),
            28800);
        QCOMPARE(General::SegundosDelDia(ValorFecha(0.5)), 43200);
    }

    void ContarDias_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<int>("dia");
        QTest::addColumn<qint64>("cuantos");
        // The period runs from a Monday to a Friday and has 61 days, eight weeks and five days.
        // Monday to Friday therefore occur nine times, Saturday and Sunday eight.
        const QDate marzo(1999, 3, 1);
        const QDate abril(1999, 4, 30);
        QTest::newRow("Mondays of March and April 1999") << marzo << abril << 1 << qint64(9);
        QTest::newRow("Thursdays of March and April 1999") << marzo << abril << 4 << qint64(9);
        QTest::newRow("Fridays, the last day included") << marzo << abril << 5 << qint64(9);
        QTest::newRow("Saturdays") << marzo << abril << 6 << qint64(8);
        QTest::newRow("Sundays") << marzo << abril << 7 << qint64(8);
        QTest::newRow("one day, its own day") << marzo << marzo << 1 << qint64(1);
        QTest::newRow("one day, another day") << marzo << marzo << 2 << qint64(0);
        // A reversed period and a day number outside 1 to 7 count zero instead of failing.
        QTest::newRow("end before start") << abril << marzo << 1 << qint64(0);
        QTest::newRow("day number 0") << marzo << abril << 0 << qint64(0);
        QTest::newRow("day number 8") << marzo << abril << 8 << qint64(0);
        QTest::newRow("first week up to Sunday") << marzo << QDate(1999, 3, 7) << 7 << qint64(1);
    }

    void ContarDias()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(int, dia);
        QFETCH(qint64, cuantos);
        QCOMPARE(General::ContarDias(desde, hasta, dia), cuantos);
        // A plain walk over the days checks the expected numbers of the table itself. Its
        // numbering is that of QDate::dayOfWeek, from 1 for Monday to 7 for Sunday.
        if (dia >= 1 && dia <= 7 && desde <= hasta) {
            qint64 contados = 0;
            for (QDate d = desde; d <= hasta; d = d.addDays(1))
                contados += d.dayOfWeek() == dia ? 1 : 0;
            QCOMPARE(contados, cuantos);
        }
    }

    void ProyectarDia_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("dia");
        QTest::addColumn<std::optional<Dinero>>("esperado");
        const QDate domingo(1999, 3, 7);
        // QTest wants each value to have exactly the type of its column, so the amount is wrapped
        // in an optional here.
        const auto pesetas = [](qint64 p) { return std::optional<Dinero>(Dinero::DesdeEntero(p)); };
        // By 7 March each weekday has come once, so the 100 pesetas are the average of one day: 9
        // × 100 = 900.
        QTest::newRow("Monday, nine in the period") << domingo << 1 << pesetas(900);
        QTest::newRow("Friday, nine in the period") << domingo << 5 << pesetas(900);
        QTest::newRow("Saturday, eight in the period") << domingo << 6 << pesetas(800);
        QTest::newRow("Sunday, eight in the period") << domingo << 7 << pesetas(800);
        // 8 March is the second Monday and today counts, so 9 × (100 / 2) = 450.
        QTest::newRow("two Mondays so far") << QDate(1999, 3, 8) << 1 << pesetas(450);
        // 3 March is a Wednesday. With no Thursday so far there is nothing to divide by, and the
        // answer is empty rather than zero.
        QTest::newRow("Thursday not yet come") << QDate(1999, 3, 3) << 4 << std::optional<Dinero>();
        QTest::newRow("today before the period")
            << QDate(1999, 2, 28) << 1 << std::optional<Dinero>();
    }

    void ProyectarDia()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, dia);
        QFETCH(std::optional<Dinero>, esperado);
        QCOMPARE(General::ProyectarDia(QDate(1999, 3, 1), QDate(1999, 4, 30), hoy, dia,
                                       Dinero::DesdeEntero(100)),
                 esperado);
    }

    // The quotient must not be cut to four decimals before multiplying: 9 × 3.3333 would give
    // 29.9997, and 8 × 0.3333 would give 2.6664.
    void ProyectarDiaRedondeaACuatroDecimales()
    {
        // Nine Mondays, three so far, 10 pesetas: 9 × (10 ÷ 3) = 30 after rounding.
        QCOMPARE(General::ProyectarDia(QDate(1999, 3, 1), QDate(1999, 4, 30), QDate(1999, 3, 15), 1,
                                       Dinero::DesdeEntero(10)),
                 std::optional<Dinero>(Dinero::DesdeEntero(30)));
        // Eight Sundays, three so far: 8 × (1 ÷ 3) = 2.6667.
        QCOMPARE(General::ProyectarDia(QDate(1999, 3, 1), QDate(1999, 4, 30), QDate(1999, 3, 21), 7,
                                       Dinero::DesdeEntero(1)),
                 std::optional<Dinero>(Dinero::DesdeDiezmilesimas(26667)));
    }

    void TituloVersion()
    {
        // Only the start of the title is compared, so a new version number does not break the
        // test.
        QVERIFY(General::TituloVersion().startsWith(QStringLiteral("Tarimetro ")));
    }
};

QTEST_GUILESS_MAIN(PruebaGeneral)
#include "PruebaGeneral.moc"
