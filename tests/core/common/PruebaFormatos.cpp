// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Formatos.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <limits>

// Checks how Formatos writes and reads dates, times and numbers under Spanish and United States
// locales. Where there are many cases, a _data slot fills a table and the slot of the same name
// runs once per row. initTestCase() makes Spanish the default locale, and the Spanish texts
// expected from calls that pass no locale rest on it, so a slot that changes the default must put
// it back. Date reading is checked twice: against a table, and against a regular expression over
// random texts. The declaration here lets an optional date be a table column.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {
const QLocale Espana(QLocale::Spanish, QLocale::Spain);
const QLocale EstadosUnidos(QLocale::English, QLocale::UnitedStates);
} // namespace

class PruebaFormatos : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, so the expected texts don't depend on the locale of the
    // machine that runs them.
    void initTestCase() { QLocale::setDefault(Espana); }

    void FechaCortaConAnioDeCuatroCifras()
    {
        QCOMPARE(Formatos::FormatoFechaCorta(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(Formatos::TextoFecha(QDate(2027, 2, 19)), QStringLiteral("19/02/2027"));
        QCOMPARE(Formatos::TextoFecha(QDate(1999, 3, 1)), QStringLiteral("01/03/1999"));
        // The order of day and month follows the locale, while the two-digit padding and the
        // four-digit year stay.
        QCOMPARE(Formatos::FormatoFechaCorta(EstadosUnidos), QStringLiteral("MM/dd/yyyy"));
        // 1927 and 2027 would both end in 27 if the year were cut to two digits, so the century
        // has to show.
        QCOMPARE(Formatos::TextoFecha(QDate(1927, 2, 19), EstadosUnidos),
                 QStringLiteral("02/19/1927"));
    }

    void HoraLargaSinZona()
    {
        // A single H leaves the hour unpadded, while minutes and seconds keep two digits: 9:05:07.
        QCOMPARE(Formatos::FormatoHoraLarga(), QStringLiteral("H:mm:ss"));
        QCOMPARE(Formatos::TextoHora(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
        QCOMPARE(Formatos::TextoHora(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
        // In Qt's time formats a "t" stands for the time zone, which a locale's long format
        // normally carries.
        QVERIFY(!Formatos::FormatoHoraLarga(EstadosUnidos).contains(QLatin1Char('t')));
        QCOMPARE(Formatos::TextoHora(QTime(21, 5, 7), EstadosUnidos), QStringLiteral("9:05:07 PM"));
    }

    void ValorFechaSegunLoQueGuarda()
    {
        // The text has just the parts the value holds: a date alone gets no midnight after it, and
        // a time alone, even one just after midnight, gets no date before it.
        QCOMPARE(Formatos::TextoValorFecha(ValorFecha::DesdeFecha(QDate(1999, 3, 7))),
                 QStringLiteral("07/03/1999"));
        QCOMPARE(Formatos::TextoValorFecha(ValorFecha::DesdeHora(QTime(0, 2, 40))),
                 QStringLiteral("0:02:40"));
        QCOMPARE(
            Formatos::TextoValorFecha(ValorFecha::DesdeFechaHora(QDate(1999, 3, 7), QTime(18, 30))),
            QStringLiteral("07/03/1999 18:30:00"));
    }

    void LeerFechaDMA_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<QDate>>("fecha");
        QTest::newRow("leading zeros") << "01/03/1999" << std::optional<QDate>(QDate(1999, 3, 1));
        QTest::newRow("without leading zeros")
            << "1/3/1999" << std::optional<QDate>(QDate(1999, 3, 1));
        QTest::newRow("day beyond twelve")
            << "19/2/2027" << std::optional<QDate>(QDate(2027, 2, 19));
        // Two-digit years turn at 30: 30 to 99 belong to the 1900s and 00 to 29 to the 2000s. The
        // next rows check both sides of that edge.
        QTest::newRow("two-digit year 99") << "1/3/99" << std::optional<QDate>(QDate(1999, 3, 1));
        QTest::newRow("two-digit year 30 is 1930")
            << "1/3/30" << std::optional<QDate>(QDate(1930, 3, 1));
        QTest::newRow("two-digit year 29 is 2029")
            << "1/3/29" << std::optional<QDate>(QDate(2029, 3, 1));
        // 2000 was a leap year and 1900 was not, so this day exists only if the century is added
        // before the date is checked.
        QTest::newRow("two-digit year 00 is 2000")
            << "29/2/00" << std::optional<QDate>(QDate(2000, 2, 29));
        QTest::newRow("surrounding spaces")
            << " 19/02/2027 " << std::optional<QDate>(QDate(2027, 2, 19));
        // A day or month that doesn't exist gives no date; it is not carried over into the next
        // month or year.
        QTest::newRow("31 February") << "31/02/2027" << std::optional<QDate>();
        QTest::newRow("29 February of a common year") << "29/02/2027" << std::optional<QDate>();
        QTest::newRow("day zero") << "0/1/2000" << std::optional<QDate>();
        QTest::newRow("month thirteen") << "1/13/2000" << std::optional<QDate>();
        QTest::newRow("three-digit year") << "1/1/999" << std::optional<QDate>();
        // The hyphen is an accepted separator; what rules this text out is a first field of four
        // digits, where a day has one or two.
        QTest::newRow("ISO order") << "2027-02-19" << std::optional<QDate>();
        QTest::newRow("empty") << "" << std::optional<QDate>();
        QTest::newRow("words") << "hoy" << std::optional<QDate>();
        QTest::newRow("trailing text") << "1/3/1999x" << std::optional<QDate>();
    }

    void LeerFechaDMA()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<QDate>, fecha);
        QCOMPARE(Formatos::LeerFechaDMA(texto), fecha);
    }

    // The dates of the settings are read without a regular expression where the text is
    // ASCII; the expression they were read with before must find the same date in any text.
    void LeerFechaDMAComoLaExpresion()
    {
        // The year tries two digits first and falls back to four when the rest doesn't fit: in
        // "1/3/1999" it takes "19", finds "99" before the end and retries with "1999". Three
        // digits fit neither. Without the Unicode option, \d and \s match ASCII characters alone.
        const QRegularExpression patron(QStringLiteral(
            "^\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{2}|\\d{4})\\s*$"));
        const auto conExpresion = [&patron](const QString& texto) -> std::optional<QDate> {
            const QRegularExpressionMatch m = patron.match(texto);
            if (!m.hasMatch())
                return std::nullopt;
            int anio = m.captured(3).toInt();
            // The length decides, not the value: "30" becomes 1930 and "29" becomes 2029, but
            // "0030" has four digits and stays the year 30.
            if (m.captured(3).size() == 2)
                anio += anio < 30 ? 2000 : 1900;
            // The text runs day, month, year and QDate takes year, month, day, hence the groups in
            // reverse. The pattern lets 31/02 through, so isValid() has to turn it down.
            const QDate fecha(anio, m.captured(2).toInt(), m.captured(1).toInt());
            return fecha.isValid() ? std::optional<QDate>(fecha) : std::nullopt;
        };
        // Every ASCII space and separator, neighbours of them, and a few characters beyond
        // ASCII: a no-break space, an Arabic-Indic three, a next line.
        const QString piezas =
            QStringLiteral("0123456789/-. \t\n\v\f\r\x1c\x1f,:x\u00a0\u0663\u0085");
        // A fixed seed repeats the same draws on each run of a build, so a text that fails can be
        // met again.
        QRandomGenerator azar(1930);
        int fechas = 0;
        for (int i = 0; i < 100000; ++i) {
            QString texto;
            // Odd rounds build something shaped like a date, and even rounds string together
            // random characters. Purely random text would seldom be a date, and date-like text
            // alone would miss odd input.
            if (i % 2) {
                // Around a date: its fields mostly of the lengths a date has, sometimes of 0
                // to 5 digits; a separator with spaces between them, sometimes anything.
                const bool cercana = azar.bounded(4) != 0;
                // In a near date the first digit is 0 to 3 and the others 0 to 9, so two-digit
                // fields run from 00 to 39. That makes many days and months valid, and puts
                // two-digit years on both sides of 30.
                const auto cifras = [&](int largo) {
                    QString c;
                    for (int n = cercana ? largo : int(azar.bounded(6)); n > 0; --n)
                        c += QChar(u'0' + azar.bounded(cercana && n == largo ? 4 : 10));
                    return c;
                };
                // Adds none to two characters from positions 13 to 20 of piezas. These include
                // \x1c and \x1f, which \s does not match, so some near dates must still be
                // refused.
                const auto espacios = [&] {
                    QString c;
                    for (int n = int(azar.bounded(3)); n > 0; --n)
                        c += piezas.at(13 + int(azar.bounded(8)));
                    return c;
                };
                // Positions 10 to 12 of piezas are the three separators. A near date gets one of
                // them, with spaces on both sides; otherwise any character from position 10 on may
                // stand there. Changing the order of piezas breaks these offsets.
                const auto entre = [&] {
                    if (!cercana)
                        return espacios() + piezas.at(10 + int(azar.bounded(piezas.size() - 10)));
                    return espacios() + piezas.at(10 + int(azar.bounded(3))) + espacios();
                };
                texto = espacios() + cifras(1 + int(azar.bounded(2))) + entre() +
                        cifras(1 + int(azar.bounded(2))) + entre() +
                        cifras(azar.bounded(2) ? 2 : 4) + espacios();
            } else {
                // Zero to 13 characters, so the empty text turns up too.
                for (int n = int(azar.bounded(14)); n > 0; --n)
                    texto += piezas.at(int(azar.bounded(piezas.size())));
            }
            const std::optional<QDate> esperada = conExpresion(texto);
            // A bool adds 0 or 1, which counts the texts that hold a date.
            fechas += esperada.has_value();
            QVERIFY2(Formatos::LeerFechaDMA(texto) == esperada,
                     qPrintable(QStringLiteral("«%1»").arg(texto)));
        }
        // If nearly every text were refused, both readers would agree on "no date" and prove
        // little. This asks for over 1000 real dates among the 100000 texts.
        QVERIFY2(fechas > 1000, "pocas fechas válidas entre los textos probados");
    }

    void EscribirFechaDMAEnCualquierIdioma()
    {
        QLocale::setDefault(EstadosUnidos);
        const QString texto = Formatos::EscribirFechaDMA(QDate(1999, 3, 1));
        // The default goes back before the comparisons, for a failed QCOMPARE leaves the function
        // at once and the later tests would run under the United States locale.
        QLocale::setDefault(Espana);
        QCOMPARE(texto, QStringLiteral("01/03/1999"));
        // Reading the text back must give 1 March; with day and month swapped it would be 3
        // January.
        QCOMPARE(Formatos::LeerFechaDMA(texto), std::optional<QDate>(QDate(1999, 3, 1)));
    }

    void LocalEnLugarDe_data()
    {
        QTest::addColumn<QLocale>("sistema");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("importe");
        // What the program writes under each: the C locale's English never comes out.
        QTest::newRow("C") << QLocale::c() << "01/12/2026"
                           << "45,60";
        QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << "01/12/2026"
                               << "45,60";
        QTest::newRow("C.UTF-8") << QLocale(QStringLiteral("C.UTF-8")) << "01/12/2026"
                                 << "45,60";
        // A real locale is the user's choice, and the windows keep showing it.
        QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain) << "01/12/2026"
                               << "45,60";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "12/01/2026"
                               << "45.60";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "01.12.2026"
                               << "45,60";
    }
    void LocalEnLugarDe()
    {
        QFETCH(QLocale, sistema);
        QFETCH(QString, fecha);
        QFETCH(QString, importe);
        // An empty result means that the system's locale stays in use, so value_or() yields the
        // locale the program would show.
        const std::optional<QLocale> otro = Formatos::LocalEnLugarDe(sistema);
        QCOMPARE(otro.has_value(), sistema.language() == QLocale::C);
        const QLocale local = otro.value_or(sistema);
        QCOMPARE(Formatos::TextoFecha(QDate(2026, 12, 1), local), fecha);
        QCOMPARE(Formatos::FormatoFijo(45.6, local), importe);
        // A replacement must be Spanish throughout, not just in its separators: the hour loses its
        // leading zero and the month has its Spanish name.
        if (otro) {
            QCOMPARE(Formatos::TextoHora(QTime(9, 5, 3), local), QStringLiteral("9:05:03"));
            QCOMPARE(local.monthName(12), QStringLiteral("diciembre"));
        }
    }

    void FormatoFijo_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("espana");
        QTest::addColumn<QString>("ingles");
        QTest::newRow("no thousands separator") << 1234567.5 << "1234567,50"
                                                << "1234567.50";
        QTest::newRow("at least one digit") << 0.5 << "0,50"
                                            << "0.50";
        // 0.125 is exact in binary, so this is a true half: rounding to the even digit would give
        // 0,12.
        QTest::newRow("rounded half away from zero") << 0.125 << "0,13"
                                                     << "0.13";
        QTest::newRow("negative") << -1.5 << "-1,50"
                                  << "-1.50";
        // Rounding leaves zero, and the minus sign has to go with it: "-0,00" would be wrong.
        QTest::newRow("tiny negative is zero") << -0.001 << "0,00"
                                               << "0.00";
        // The quotient is about 0.20514, so it rounds up to 0,21 on its third decimal.
        QTest::newRow("euros of 34.133 pesetas") << 34.133 / 166.386 << "0,21"
                                                 << "0.21";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << ""
                                      << "";
        // Halves that a double holds just below: the decimal value is what rounds.
        QTest::newRow("16.115 exact half") << 16.115 << "16,12"
                                           << "16.12";
        QTest::newRow("-16.115 exact half") << -16.115 << "-16,12"
                                            << "-16.12";
        // The nearest double to 1.005 lies slightly below it, so rounding the stored value would
        // give 1,00.
        QTest::newRow("1.005 exact half") << 1.005 << "1,01"
                                          << "1.01";
        QTest::newRow("2.675 exact half") << 2.675 << "2,68"
                                          << "2.68";
        QTest::newRow("9.995 carries into the units") << 9.995 << "10,00"
                                                      << "10.00";
        // The counterpart of the rows above: making up for the binary error must not lift 0.49 of
        // a hundredth to a whole one.
        QTest::newRow("0.0049 below half") << 0.0049 << "0,00"
                                           << "0.00";
    }

    void FormatoFijo()
    {
        QFETCH(double, valor);
        QFETCH(QString, espana);
        QFETCH(QString, ingles);
        QCOMPARE(Formatos::FormatoFijo(valor), espana);
        QCOMPARE(Formatos::FormatoFijo(valor, EstadosUnidos), ingles);
    }

    void FormatoDecimalesEnMitades_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        // 819 / 26 is exactly 31.5. With the next row it shows halves moving away from zero on
        // both sides: 32 and -32, not -31.
        QTest::newRow("31,5 calls") << 13.0 * 63.0 / 26.0 << 0 << "32";
        QTest::newRow("-31,5") << -31.5 << 0 << "-32";
        QTest::newRow("0,45 calls a day") << 0.45 << 1 << "0,5";
        QTest::newRow("8,25 a day") << 8.25 << 1 << "8,3";
        // 1e20 is beyond a 64-bit integer, whose limit is about 9.2e18, so rounding by way of one
        // would overflow. The text also has no exponent.
        QTest::newRow("huge") << 1e20 << 0 << "100000000000000000000";
    }

    void FormatoDecimalesEnMitades()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        QCOMPARE(Formatos::FormatoDecimales(valor, decimales), texto);
    }

    void FormatoEscalado_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        // The integer counts units of the last decimal: 5 with one decimal is 0,5 and -21 is -2,1.
        // With no decimals the separator goes as well.
        QTest::newRow("tenths") << qint64(5) << 1 << "0,5";
        QTest::newRow("whole") << qint64(122) << 0 << "122";
        QTest::newRow("negative tenths") << qint64(-21) << 1 << "-2,1";
        QTest::newRow("zero") << qint64(0) << 2 << "0,00";
    }

    void FormatoEscalado()
    {
        QFETCH(qint64, valor);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        QCOMPARE(Formatos::FormatoEscalado(valor, decimales), texto);
    }

    void FormatoDecimales()
    {
        QCOMPARE(Formatos::FormatoDecimales(2.04, 1), QStringLiteral("2,0"));
        // Another exact half: rounding to even would give 1234. No thousands separator appears
        // either.
        QCOMPARE(Formatos::FormatoDecimales(1234.5, 0), QStringLiteral("1235"));
        QCOMPARE(Formatos::FormatoDecimales(122.0, 0, EstadosUnidos), QStringLiteral("122"));
    }
};

QTEST_GUILESS_MAIN(PruebaFormatos)
#include "PruebaFormatos.moc"
