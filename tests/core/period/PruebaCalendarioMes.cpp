// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the month calendar and the check of a period before it is stored.
#include "period/CalendarioMes.h"
#include "period/PeriodoFechas.h"

#include <QtTest>

// Checks the pure arithmetic of a month grid and the validation of a start and end date before
// they are kept. Each test reads its inputs and expected results from the rows of its data
// function and compares them with what CalendarioMes or PeriodoFechas returns. The tests share no
// state, so they can run alone or in any order. Registering the failure enum as a metatype is what
// lets it be a column of the period rows.
Q_DECLARE_METATYPE(PeriodoFechas::Fallo)

class PruebaCalendarioMes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it
    // fills the rows for the slot of the same name, so the two names must change together.
    void diasDelMes_data();
    void diasDelMes();
    void celdas_data();
    void celdas();
    void limitarDia_data();
    void limitarDia();
    void leerAnio_data();
    void leerAnio();
    void textoFecha();
    void comprobarPeriodo_data();
    void comprobarPeriodo();
};

void PruebaCalendarioMes::diasDelMes_data()
{
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("dias");

    QTest::newRow("February 2000, divisible by 400") << 2000 << 2 << 29;
    QTest::newRow("February 2004, divisible by 4") << 2004 << 2 << 29;
    QTest::newRow("February 1999") << 1999 << 2 << 28;
    QTest::newRow("February 2100, divisible by 100") << 2100 << 2 << 28;
    QTest::newRow("January") << 1999 << 1 << 31;
    QTest::newRow("April") << 1999 << 4 << 30;
    QTest::newRow("June") << 1999 << 6 << 30;
    QTest::newRow("September") << 1999 << 9 << 30;
    QTest::newRow("November") << 1999 << 11 << 30;
    QTest::newRow("December") << 1999 << 12 << 31;
    QTest::newRow("August") << 2037 << 8 << 31;
}

// The leap year check shares the rows: a year counts as leap only where the row expects 29 days.
// That holds because the rows for other months use years that are not leap; a row such as January
// 2000 with 31 days would fail here.
void PruebaCalendarioMes::diasDelMes()
{
    QFETCH(int, anio);
    QFETCH(int, mes);
    QFETCH(int, dias);
    QCOMPARE(CalendarioMes::DiasDelMes(anio, mes), dias);
    QCOMPARE(CalendarioMes::EsBisiesto(anio), dias == 29);
}

void PruebaCalendarioMes::celdas_data()
{
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("primera");
    QTest::addColumn<int>("ultima");

    // Cells count from 1 and a week begins on Monday, so the first cell is 1 for Monday and 7 for
    // Sunday. The last cell is the first plus the days minus 1: August 1999 gives 7 + 31 - 1 = 37,
    // the furthest a month can reach.
    QTest::newRow("March 1999 begins on Monday: cells 1 to 31") << 1999 << 3 << 1 << 31;
    QTest::newRow("February 1999 begins on Monday: cells 1 to 28") << 1999 << 2 << 1 << 28;
    QTest::newRow("November 1999 begins on Monday: cells 1 to 30") << 1999 << 11 << 1 << 30;
    QTest::newRow("August 1999 begins on Sunday and ends at cell 37") << 1999 << 8 << 7 << 37;
    QTest::newRow("February 2004 begins on Sunday: cells 7 to 35") << 2004 << 2 << 7 << 35;
    QTest::newRow("May 1999 begins on Saturday") << 1999 << 5 << 6 << 36;
}

void PruebaCalendarioMes::celdas()
{
    QFETCH(int, anio);
    QFETCH(int, mes);
    QFETCH(int, primera);
    QFETCH(int, ultima);

    const int primerDia = CalendarioMes::PrimerDia(anio, mes);
    const int dias = CalendarioMes::DiasDelMes(anio, mes);
    QCOMPARE(primerDia, primera);
    QCOMPARE(CalendarioMes::CeldaDelDia(primerDia, 1), primera);
    QCOMPARE(CalendarioMes::CeldaDelDia(primerDia, dias), ultima);
    QVERIFY(ultima <= CalendarioMes::Celdas);
    // Walks the whole grid, so the blank cells before day 1 and after the last day are checked as
    // well as the filled ones.
    for (int celda = 1; celda <= CalendarioMes::Celdas; ++celda) {
        // A blank cell must give 0. For August 1999, cell 6 gives 0, cell 7 gives 1 and cell 37
        // gives 31.
        const int esperado = celda >= primera && celda <= ultima ? celda - primera + 1 : 0;
        QCOMPARE(CalendarioMes::DiaDeCelda(primerDia, dias, celda), esperado);
    }
}

void PruebaCalendarioMes::limitarDia_data()
{
    QTest::addColumn<int>("dia");
    QTest::addColumn<int>("diasMes");
    QTest::addColumn<int>("limitado");

    // The second column is the length of the month, not its number. A day too large drops to the
    // last day of the month and does not spill into the next one.
    QTest::newRow("31 in a month of 30") << 31 << 30 << 30;
    QTest::newRow("31 in February of a leap year") << 31 << 29 << 29;
    QTest::newRow("30 in February") << 30 << 28 << 28;
    QTest::newRow("a day that fits stays") << 15 << 28 << 15;
    QTest::newRow("the last day stays") << 31 << 31 << 31;
}

void PruebaCalendarioMes::limitarDia()
{
    QFETCH(int, dia);
    QFETCH(int, diasMes);
    QFETCH(int, limitado);
    QCOMPARE(CalendarioMes::LimitarDia(dia, diasMes), limitado);
}

void PruebaCalendarioMes::leerAnio_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("anio"); // 0 = not a year

    QTest::newRow("1999") << QStringLiteral("1999") << 1999;
    QTest::newRow("2037") << QStringLiteral("2037") << 2037;
    QTest::newRow("2100") << QStringLiteral("2100") << 2100;
    QTest::newRow("spaces around") << QStringLiteral(" 2004 ") << 2004;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("being typed") << QStringLiteral("19") << 0;
    QTest::newRow("two digits would read back as another century") << QStringLiteral("99") << 0;
    // This text and the two below are four characters long, like a real year, so a check of the
    // length alone would let them through.
    QTest::newRow("letters") << QStringLiteral("19a9") << 0;
    QTest::newRow("sign") << QStringLiteral("+999") << 0;
    QTest::newRow("leading zero") << QStringLiteral("0999") << 0;
}

void PruebaCalendarioMes::leerAnio()
{
    QFETCH(QString, texto);
    QFETCH(int, anio);
    const std::optional<int> leido = CalendarioMes::LeerAnio(texto);
    // An empty result is turned into 0 to match the column, so a year 0 returned as valid would
    // look the same as a refusal.
    QCOMPARE(leido.value_or(0), anio);
}

void PruebaCalendarioMes::textoFecha()
{
    // Day and month are written without leading zeros, in the order day, month, year.
    QCOMPARE(CalendarioMes::TextoFecha(5, 3, 1999), QStringLiteral("5/3/1999"));
    QCOMPARE(CalendarioMes::TextoFecha(31, 12, 2037), QStringLiteral("31/12/2037"));
}

void PruebaCalendarioMes::comprobarPeriodo_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("final");
    QTest::addColumn<PeriodoFechas::Fallo>("fallo");

    using F = PeriodoFechas::Fallo;
    QTest::newRow("a period of a month") << "9/3/1999"
                                         << "8/4/1999" << F::Ninguno;
    QTest::newRow("a period of one day") << "9/3/1999"
                                         << "9/3/1999" << F::Ninguno;
    QTest::newRow("dates written at start-up, with zeros") << "01/05/1999"
                                                           << "30/06/1999" << F::Ninguno;
    QTest::newRow("end the day before the start") << "9/3/1999"
                                                  << "8/3/1999" << F::FinalAnterior;
    // As plain text "1/1/2000" sorts before "31/12/1999" for the wrong reason, and by day number 1
    // is below 31; the rows with a lower end day in a later month, such as 9/3 to 8/4, make sure
    // that whole dates are compared.
    QTest::newRow("end a year before") << "1/1/2000"
                                       << "31/12/1999" << F::FinalAnterior;
    QTest::newRow("empty start") << ""
                                 << "8/4/1999" << F::InicioNoEsFecha;
    QTest::newRow("start not a date") << "31/2/1999"
                                      << "8/4/1999" << F::InicioNoEsFecha;
    QTest::newRow("end not a date") << "9/3/1999"
                                    << "mañana" << F::FinalNoEsFecha;
    QTest::newRow("empty end") << "9/3/1999"
                               << "" << F::FinalNoEsFecha;
}

void PruebaCalendarioMes::comprobarPeriodo()
{
    QFETCH(QString, inicio);
    QFETCH(QString, final);
    QFETCH(PeriodoFechas::Fallo, fallo);
    QCOMPARE(PeriodoFechas::Comprobar(inicio, final), fallo);
    // A message must exist exactly when there is a failure, so a caller may use either one to
    // decide whether the period is accepted.
    QCOMPARE(PeriodoFechas::Mensaje(fallo, inicio, final).isEmpty(),
             fallo == PeriodoFechas::Fallo::Ninguno);
}

QTEST_GUILESS_MAIN(PruebaCalendarioMes)
#include "PruebaCalendarioMes.moc"
