// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Dinero.h"

#include "common/Formatos.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// Shorthand that keeps the tables in whole ten-thousandths: D(10000) is 1 and D(5) is 0.0005.
// Amounts built this way do not pass through a double.
Dinero D(qint64 diezmilesimas)
{
    return Dinero::DesdeDiezmilesimas(diezmilesimas);
}

// One locale with a decimal comma and one with a decimal point, so that a text written or read
// with the wrong separator shows up.
const QLocale Espana(QLocale::Spanish, QLocale::Spain);
const QLocale EstadosUnidos(QLocale::English, QLocale::UnitedStates);

} // namespace

// Pins down the arithmetic, rounding and texts of Dinero, mostly as tables of whole
// ten-thousandths. Two rounding rules must stay apart: reading a double or a file text to four
// decimals sends ties to the even neighbour, while rounding to two decimals, to whole units or to
// euro cents sends halves away from zero.
class PruebaDinero : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests. The calls to TextoPlano and TextoFijo without a
    // locale expect a comma because of it.
    void initTestCase() { QLocale::setDefault(Espana); }

    // Ties go to the even neighbour: 0.00025 is 2.5 ten-thousandths and gives 2, while 0.00035 is
    // 3.5 and gives 4. Most of these decimals have no exact double, yet they must still be treated
    // as the ties they are when written.
    void DesdeDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::newRow("whole") << 100.0 << qint64(1000000);
        QTest::newRow("four decimals") << 12.3456 << qint64(123456);
        QTest::newRow("nearest below") << 0.00004 << qint64(0);
        QTest::newRow("nearest above") << 0.00006 << qint64(1);
        QTest::newRow("tie 0.00005 to even 0") << 0.00005 << qint64(0);
        QTest::newRow("tie 0.00025 to even 2") << 0.00025 << qint64(2);
        QTest::newRow("tie 0.00035 to even 4") << 0.00035 << qint64(4);
        QTest::newRow("tie 2.00015 to even") << 2.00015 << qint64(20002);
        QTest::newRow("tie 0.12345 to even") << 0.12345 << qint64(1234);
        QTest::newRow("negative tie to even") << -0.00025 << qint64(-2);
        QTest::newRow("negative tie -0.00035") << -0.00035 << qint64(-4);
        QTest::newRow("negative") << -3.25 << qint64(-32500);
        // The division and product may leave an error in the last bits of the double; the result
        // must still be exactly 1.64.
        QTest::newRow("1.64 / 60 over 60 seconds") << 60 * (1.64 / 60) << qint64(16400);
        // The parts are 15, 6.7 and 7.725, which add up to 29.425.
        QTest::newRow("Provincial 29.425")
            << 15 + 30 * (13.4 / 60) + 30 * (15.45 / 60) << qint64(294250);
    }

    void DesdeDouble()
    {
        QFETCH(double, valor);
        QFETCH(qint64, diezmilesimas);
        QCOMPARE(Dinero::DesdeDouble(valor).Diezmilesimas(), diezmilesimas);
    }

    void UnEuro()
    {
        // QCOMPARE allows doubles a small relative difference, so the next line checks the stored
        // integer exactly.
        QCOMPARE(Dinero::DesdeDouble(166.386).ADouble() / PesetasPorEuro, 1.0);
        QCOMPARE(Dinero::DesdeDouble(166.386).Diezmilesimas(), qint64(1663860));
    }

    void SumasYProductosExactos()
    {
        Dinero total;
        // In doubles, 0.0001 is not exact and the error would grow with each addition. Here the
        // sum must be exactly 10.
        for (int i = 0; i < 100000; ++i)
            total += D(1); // 0.0001 a hundred thousand times
        QCOMPARE(total, Dinero::DesdeEntero(10));
        // 29.425 times 16 is 470.8, with the factor on either side.
        QCOMPARE(D(294250) * 16, D(4708000));
        QCOMPARE(16 * D(294250), D(4708000));
        QCOMPARE(D(5) - D(7), D(-2));
        QCOMPARE(-D(5), D(-5));
    }

    // The result is still in ten-thousandths, so it is a multiple of 100: 26750 (2.675) becomes
    // 26800 (2.68). The double nearest to 2.675 lies just below it and would round down to 2.67.
    void RedondeadoADos_data()
    {
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("half up") << qint64(50) << qint64(100);
        QTest::newRow("below half") << qint64(49) << qint64(0);
        QTest::newRow("negative half away from zero") << qint64(-50) << qint64(-100);
        QTest::newRow("negative below half") << qint64(-49) << qint64(0);
        QTest::newRow("2.675 up, not through a double") << qint64(26750) << qint64(26800);
        QTest::newRow("-2.675") << qint64(-26750) << qint64(-26800);
        QTest::newRow("1.005") << qint64(10050) << qint64(10100);
        QTest::newRow("34.133") << qint64(341330) << qint64(341300);
        QTest::newRow("already two decimals") << qint64(12300) << qint64(12300);
    }

    void RedondeadoADos()
    {
        QFETCH(qint64, diezmilesimas);
        QFETCH(qint64, esperado);
        QCOMPARE(D(diezmilesimas).RedondeadoADos().Diezmilesimas(), esperado);
    }

    // The quotient is rounded once, to two decimals, with halves away from zero: 322300 / 2 is
    // 161150, which gives 161200. The sign of the quotient decides the direction, whether it comes
    // from the amount or from the divisor.
    void DivididoADos_data()
    {
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::addColumn<qint64>("divisor");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("32,23 / 2 = 16,115 up") << qint64(322300) << qint64(2) << qint64(161200);
        QTest::newRow("8,37 / 62 = 0,135 up") << qint64(83700) << qint64(62) << qint64(1400);
        QTest::newRow("-32,23 / 2 away from zero")
            << qint64(-322300) << qint64(2) << qint64(-161200);
        QTest::newRow("32,23 / -2") << qint64(322300) << qint64(-2) << qint64(-161200);
        // The exact quotient is 161149.5. Rounding it first to 161150 and then to two decimals
        // would give 161200, so this row fails if the division rounds twice.
        QTest::newRow("just below half") << qint64(322299) << qint64(2) << qint64(161100);
        QTest::newRow("6100 / 61") << qint64(61000000) << qint64(61) << qint64(1000000);
    }

    void DivididoADos()
    {
        QFETCH(qint64, diezmilesimas);
        QFETCH(qint64, divisor);
        QFETCH(qint64, esperado);
        QCOMPARE(D(diezmilesimas).DivididoADos(divisor).Diezmilesimas(), esperado);
    }

    // A euro is 1663860 ten-thousandths of a peseta, so a cent is 16638.6 and one and a half cents
    // are 24957.9. The rows take the whole amounts on either side of each half.
    void CentimosDeEuro_data()
    {
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::addColumn<qint64>("centimos");
        QTest::newRow("one euro") << qint64(1663860) << qint64(100);
        QTest::newRow("nothing") << qint64(0) << qint64(0);
        // Half a cent is 8319.3 ten-thousandths: the nearest amounts on either side of it.
        QTest::newRow("just below half a cent") << qint64(8319) << qint64(0);
        QTest::newRow("just above half a cent") << qint64(8320) << qint64(1);
        QTest::newRow("just below 1.5 cents") << qint64(24957) << qint64(1);
        QTest::newRow("just above 1.5 cents") << qint64(24958) << qint64(2);
        QTest::newRow("negative, away from zero") << qint64(-8320) << qint64(-1);
        QTest::newRow("negative, towards zero") << qint64(-8319) << qint64(0);
        // 1000 / 166.386 is about 6.0101 euros, hence 601 cents.
        QTest::newRow("1000 pesetas") << qint64(10000000) << qint64(601);
    }

    void CentimosDeEuro()
    {
        QFETCH(qint64, diezmilesimas);
        QFETCH(qint64, centimos);
        QCOMPARE(D(diezmilesimas).CentimosDeEuro(), centimos);
    }

    // The euros of the running call are written from the integer; every window and command
    // that shows euros writes them from the double. Both must show the same figure.
    void CentimosDeEuroComoElDouble()
    {
        // The fixed seed gives the same amounts on each run, so a failure can be repeated.
        QRandomGenerator azar(1998);
        // Returns an empty text when both figures agree and the difference otherwise. QVERIFY2
        // leaves the function it stands in with a plain return, so it has to stay in the test
        // itself and not in this lambda.
        const auto comprobar = [](qint64 diezmilesimas) {
            const Dinero importe = D(diezmilesimas);
            for (const QLocale& local : {Espana, EstadosUnidos}) {
                const QString entero =
                    Formatos::FormatoEscalado(importe.CentimosDeEuro(), 2, local);
                const QString doble =
                    Formatos::FormatoFijo(importe.ADouble() / PesetasPorEuro, local);
                if (entero != doble)
                    return QStringLiteral("%1: %2 frente a %3")
                        .arg(diezmilesimas)
                        .arg(entero, doble);
            }
            return QString();
        };
        // Up to 10^12 ten-thousandths (a hundred million pesetas), amounts of every size.
        for (int i = 0; i < 200000; ++i) {
            // The shift runs from 0 to 36, so the limit goes from 10 to 687194767360. Choosing the
            // shift at random gives small amounts as good a chance as large ones; a single wide
            // range would yield almost only large ones.
            const qint64 tope = qint64(10) << azar.bounded(37);
            // The remainder is taken unsigned and is below tope, so the sign comes only from i:
            // odd passes are positive, even ones negative or zero.
            const qint64 d = qint64(azar.generate64() % quint64(tope)) * (i % 2 ? 1 : -1);
            // As the call shows them too: rounded to two decimals first.
            for (const qint64 valor : {d, D(d).RedondeadoADos().Diezmilesimas()}) {
                const QString diferencia = comprobar(valor);
                QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
            }
        }
        // Where the double comes nearest to half a cent.
        for (qint64 i = 0; i < 60000; ++i) {
            // The first 30000 passes take each k in turn, from 0 to 29999; the others pick one at
            // random below 60000000.
            const qint64 k = i < 30000 ? i : qint64(azar.bounded(60000000));
            // Multiplying before dividing keeps the tenth until the end: k = 0 gives 8319 (from
            // 8319.3) and k = 1 gives 24957 (from 24957.9). The product of two odd numbers is
            // never a multiple of 10, so the half never falls on a whole ten-thousandth.
            const qint64 mitad = (k * 2 + 1) * 83193 / 10; // (k + 0.5) cents, ten-thousandths
            // Two amounts on each side of the half: for k = 0 they are 8318, 8319, 8320 and 8321,
            // and the figure must change between the second and the third.
            for (qint64 d = mitad - 1; d <= mitad + 2; ++d) {
                const QString diferencia = comprobar(i % 2 ? d : -d);
                QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
            }
        }
    }

    // Halves go away from zero here too: 174.5 gives 175, -0.5 gives -1 and -150.5 gives -151,
    // while one ten-thousandth less in magnitude rounds towards zero.
    void RedondeadoAEntero()
    {
        QCOMPARE(D(1745000).RedondeadoAEntero(), qint64(175));
        QCOMPARE(D(1744999).RedondeadoAEntero(), qint64(174));
        QCOMPARE(D(-5000).RedondeadoAEntero(), qint64(-1));
        QCOMPARE(D(-4999).RedondeadoAEntero(), qint64(0));
        QCOMPARE(D(-1505000).RedondeadoAEntero(), qint64(-151));
    }

    // The file text has a decimal point although the default locale set above writes a comma, and
    // it drops trailing zeros but keeps inner ones. The last rows are the two ends of qint64.
    void TextoArchivo_data()
    {
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("whole") << qint64(1000000) << "100";
        QTest::newRow("one decimal") << qint64(456000) << "45.6";
        QTest::newRow("four decimals") << qint64(123456) << "12.3456";
        QTest::newRow("half") << qint64(5000) << "0.5";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("smallest") << qint64(1) << "0.0001";
        QTest::newRow("negative") << qint64(-32500) << "-3.25";
        QTest::newRow("negative below one") << qint64(-1) << "-0.0001";
        QTest::newRow("inner zeros kept") << qint64(10203) << "1.0203";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "922337203685477.5807";
        QTest::newRow("smallest negative")
            << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
    }

    void TextoArchivo()
    {
        QFETCH(qint64, diezmilesimas);
        QFETCH(QString, texto);
        QCOMPARE(D(diezmilesimas).TextoArchivo(), texto);
        // The smallest value is only written, not read back: its magnitude is one more than the
        // largest qint64.
        if (diezmilesimas != std::numeric_limits<qint64>::min()) {
            const std::optional<Dinero> leido = Dinero::DesdeTextoArchivo(texto);
            // Must come before the next line, which reads the value inside the optional.
            QVERIFY(leido);
            QCOMPARE(leido->Diezmilesimas(), diezmilesimas);
        }
    }

    // Covers what a file may contain: a sign, a missing zero before the point and outer spaces are
    // accepted; exponents, commas and inner spaces are not. Rows marked false carry a 0 that is
    // not compared.
    void LeerTextoArchivo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::newRow("whole") << "100" << true << qint64(1000000);
        QTest::newRow("0.5") << "0.5" << true << qint64(5000);
        QTest::newRow(".5") << ".5" << true << qint64(5000);
        QTest::newRow("-.5") << "-.5" << true << qint64(-5000);
        QTest::newRow("plus sign") << "+2" << true << qint64(20000);
        QTest::newRow("surrounding spaces") << " 45.6 " << true << qint64(456000);
        QTest::newRow("trailing zeros") << "1.2500" << true << qint64(12500);
        // 123456.5 ten-thousandths is a tie and goes to 123456; the next row, 123457.5, goes to
        // 123458.
        QTest::newRow("five decimals tie to even down") << "12.34565" << true << qint64(123456);
        QTest::newRow("five decimals tie to even up") << "12.34575" << true << qint64(123458);
        // The digits past the fifth decimal count: this one is above the half and rounds up, the
        // next is below it and rounds down, and trailing zeros leave a tie as it is.
        QTest::newRow("more than half") << "12.345651" << true << qint64(123457);
        QTest::newRow("less than half") << "12.345649999" << true << qint64(123456);
        QTest::newRow("tie with trailing zeros") << "1.000050000" << true << qint64(10000);
        // 1.5 ten-thousandths goes to the even 2, and the sign is put back afterwards.
        QTest::newRow("negative rounds by magnitude") << "-0.00015" << true << qint64(-2);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("spaces only") << "   " << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("trailing letter") << "12a" << false << qint64(0);
        QTest::newRow("comma is not the file separator") << "1,5" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("point alone") << "." << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("inner space") << "1 000" << false << qint64(0);
        QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
        // One ten-thousandth more than the largest amount, which the table of TextoArchivo reads
        // back correctly. Text out of range must give no value instead of wrapping round.
        QTest::newRow("just too large") << "922337203685477.5808" << false << qint64(0);
    }

    void LeerTextoArchivo()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, diezmilesimas);
        const std::optional<Dinero> leido = Dinero::DesdeTextoArchivo(texto);
        QCOMPARE(leido.has_value(), valido);
        if (leido)
            QCOMPARE(leido->Diezmilesimas(), diezmilesimas);
    }

    // TextoPlano writes only the decimals needed, while TextoFijo writes two. Neither puts a
    // separator between thousands, in either locale.
    void TextosDelUsuario()
    {
        QCOMPARE(D(456000).TextoPlano(Espana), QStringLiteral("45,6"));
        QCOMPARE(D(456000).TextoPlano(EstadosUnidos), QStringLiteral("45.6"));
        QCOMPARE(D(12345000).TextoPlano(EstadosUnidos), QStringLiteral("1234.5"));
        QCOMPARE(D(456000).TextoPlano(), QStringLiteral("45,6"));

        QCOMPARE(D(12345000).TextoFijo(Espana), QStringLiteral("1234,50"));
        QCOMPARE(D(12345000).TextoFijo(EstadosUnidos), QStringLiteral("1234.50"));
        QCOMPARE(D(50).TextoFijo(Espana), QStringLiteral("0,01"));
        // An amount that rounds to zero loses its minus sign.
        QCOMPARE(D(-49).TextoFijo(Espana), QStringLiteral("0,00"));
        QCOMPARE(D(-26750).TextoFijo(Espana), QStringLiteral("-2,68"));
        QCOMPARE(D(341330).TextoFijo(), QStringLiteral("34,13"));
        QCOMPARE(Dinero().TextoFijo(EstadosUnidos), QStringLiteral("0.00"));

        // The expected value is wrapped in an optional because QCOMPARE needs the same type on
        // both sides; an empty result then fails the comparison.
        QCOMPARE(Dinero::DesdeTextoLocal(QStringLiteral("45,6"), Espana),
                 std::optional<Dinero>(D(456000)));
        QCOMPARE(Dinero::DesdeTextoLocal(QStringLiteral("45.6"), EstadosUnidos),
                 std::optional<Dinero>(D(456000)));
        // With the Spanish locale a point is not the decimal mark, and the text must be refused
        // rather than read as some other amount.
        QVERIFY(!Dinero::DesdeTextoLocal(QStringLiteral("45.6"), Espana));
    }
};

QTEST_GUILESS_MAIN(PruebaDinero)
#include "PruebaDinero.moc"
