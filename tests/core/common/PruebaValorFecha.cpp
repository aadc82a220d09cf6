// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ValorFecha.h"

#include <QTest>

// Checks ValorFecha, which keeps a moment as a double: the whole part counts days from 30 December
// 1899 and the fraction is the time of day. The tests build values from dates, times, seconds or
// raw doubles and read the parts back, so both directions of the conversion are covered. Below
// zero the whole part counts backwards while the size of the fraction still counts forwards from
// midnight. Reading a time rounds to the whole second, which can carry into the next day, and
// equality ignores differences smaller than that.
class PruebaValorFecha : public QObject
{
    Q_OBJECT

private slots:
    void Fechas_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<double>("dias");
        QTest::addColumn<int>("numeroDia");
        QTest::newRow("base 30 December 1899, a Saturday") << QDate(1899, 12, 30) << 0.0 << 6;
        QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << 2.0 << 1;
        QTest::newRow("Monday 1 March 1999") << QDate(1999, 3, 1) << 36220.0 << 1;
        QTest::newRow("Sunday 7 March 1999") << QDate(1999, 3, 7) << 36226.0 << 7;
        // The day before the base is -1, and the weekday must still come out right, Friday as 5.
        QTest::newRow("29 December 1899, before the base") << QDate(1899, 12, 29) << -1.0 << 5;
        QTest::newRow("leap day 2000") << QDate(2000, 2, 29) << 36585.0 << 2;
    }

    void Fechas()
    {
        QFETCH(QDate, fecha);
        QFETCH(double, dias);
        QFETCH(int, numeroDia);
        const ValorFecha valor = ValorFecha::DesdeFecha(fecha);
        QCOMPARE(valor.Dias(), dias);
        QCOMPARE(valor.Fecha(), fecha);
        QCOMPARE(valor.NumeroDia(), numeroDia);
        // A date alone gives a whole number, and a zero fraction reads as having no time. Midnight
        // therefore cannot be told from no time at all.
        QVERIFY(!valor.TieneHora());
        QCOMPARE(valor.Hora(), QTime(0, 0));
    }

    void FechaYHora()
    {
        const ValorFecha valor = ValorFecha::DesdeFechaHora(QDate(1999, 3, 1), QTime(12, 0));
        // Noon is half a day, added to the 36220 days of 1 March 1999.
        QCOMPARE(valor.Dias(), 36220.5);
        QCOMPARE(valor.Fecha(), QDate(1999, 3, 1));
        QCOMPARE(valor.Hora(), QTime(12, 0));
        QCOMPARE(valor.SegundosDelDia(), 43200);
        QVERIFY(valor.TieneFecha());
        QVERIFY(valor.TieneHora());
        QCOMPARE(valor.SoloFecha().Dias(), 36220.0);
        QCOMPARE(valor.FechaHora(), QDateTime(QDate(1999, 3, 1), QTime(12, 0)));

        // 86399 / 86400 has no exact double, so this round trip only holds if reading the time
        // rounds to the second.
        const QDateTime momento(QDate(2027, 10, 31), QTime(23, 59, 59));
        QCOMPARE(ValorFecha::DesdeQDateTime(momento).FechaHora(), momento);
    }

    void SoloHora()
    {
        const ValorFecha valor = ValorFecha::DesdeHora(QTime(6, 0));
        QCOMPARE(valor.Dias(), 0.25);
        QVERIFY(!valor.TieneFecha());
        QVERIFY(valor.TieneHora());
        // Without a whole part the date read is the base itself, which is why TieneFecha has to be
        // asked first.
        QCOMPARE(valor.Fecha(), QDate(1899, 12, 30));
        // Building from a time drops the milliseconds; rounding them would carry into the next
        // day.
        QCOMPARE(ValorFecha::DesdeHora(QTime(23, 59, 59, 999)).SegundosDelDia(), 86399);
        QCOMPARE(ValorFecha::DesdeSegundos(86399).Hora(), QTime(23, 59, 59));
        QCOMPARE(ValorFecha::DesdeSegundos(0).Dias(), 0.0);
        // A null QTime gives the same value as midnight.
        QCOMPARE(ValorFecha::DesdeHora(QTime()).Dias(), 0.0);
    }

    void AntesDeLaFechaBase()
    {
        // Before the base the day counts backwards and the time still forwards.
        const ValorFecha valor = ValorFecha::DesdeFechaHora(QDate(1899, 12, 29), QTime(6, 0));
        // The day is -1 and six hours are 0.25 of a day, joined as -(1 + 0.25). Plain addition
        // would give -0.75.
        QCOMPARE(valor.Dias(), -1.25);
        QCOMPARE(valor.Fecha(), QDate(1899, 12, 29));
        QCOMPARE(valor.Hora(), QTime(6, 0));
        // With a whole part of zero the sign changes nothing: -0.25 is six o'clock on the base
        // day, as 0.25 is.
        QCOMPARE(ValorFecha(-0.25).Fecha(), QDate(1899, 12, 30));
        QCOMPARE(ValorFecha(-0.25).Hora(), QTime(6, 0));
    }

    void SegundoRedondeadoPasaAlDiaSiguiente()
    {
        // 23:59:59.9 of a day rounds to midnight of the next day, before the base too.
        const double casiUnDia = 86399.9 / 86400;
        QCOMPARE(ValorFecha(36220 + casiUnDia).Fecha(), QDate(1999, 3, 2));
        QCOMPARE(ValorFecha(36220 + casiUnDia).Hora(), QTime(0, 0));
        // The day is -1, 29 December, and the carried second makes it the 30th. The carry goes
        // forward in time although the number is negative.
        QCOMPARE(ValorFecha(-(1 + casiUnDia)).Fecha(), QDate(1899, 12, 30));
        QCOMPARE(ValorFecha(-(1 + casiUnDia)).Hora(), QTime(0, 0));
        QCOMPARE(ValorFecha(-casiUnDia).Fecha(), QDate(1899, 12, 31));
        // A half second goes up: 12.5 becomes 13.
        QCOMPARE(ValorFecha(12.5 / 86400).SegundosDelDia(), 13);
    }

    void Igualdad()
    {
        const ValorFecha a = ValorFecha::DesdeFechaHora(QDate(1999, 3, 1), QTime(10, 0, 1));
        // A fifth of a second still falls in the same second, so the values are equal; a whole
        // second more makes them differ.
        QVERIFY(a == ValorFecha(a.Dias() + 0.2 / 86400));
        QVERIFY(a != ValorFecha(a.Dias() + 1.0 / 86400));
        QVERIFY(ValorFecha::DesdeFecha(QDate(1999, 3, 1)) !=
                ValorFecha::DesdeFecha(QDate(1999, 3, 2)));
    }
};

QTEST_GUILESS_MAIN(PruebaValorFecha)
#include "PruebaValorFecha.moc"
