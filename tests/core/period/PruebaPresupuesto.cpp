// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/Estadisticas.h"
#include "charts/Graficos.h"
#include "period/Presupuesto.h"
#include "support/core/AyudaLlamadas.h"

#include <QRandomGenerator>
#include <QTest>

// Turns a call log, a budget, two period dates and a day into figures with Presupuesto::Calcular,
// then checks the sentences TextoBarra and TextoBandeja make of them, with and without the cost of
// a running call laid on by ConLlamada. Table tests pin exact Spanish texts for one period of 30
// days. Two tests over random logs instead compare the figures with another route to the same
// result: a log that already holds the call, or the totals and estimate of Estadisticas and
// Graficos. The tests share no changing state, so their order does not matter. The macro lets a
// list of calls be a column of test data.
Q_DECLARE_METATYPE(Llamadas)

namespace {

// Passed explicitly to the text functions, so the decimal commas and the dd/MM/yyyy dates expected
// below do not depend on the locale of the machine.
const QLocale Espana(QLocale::Spanish, QLocale::Spain);

// Amounts here may carry four decimals, finer than a céntimo: the rounding rows need 1499,9001 to
// arrive intact.
Dinero Pesetas(double valor)
{
    return Dinero::DesdeDouble(valor);
}

// One call per amount, all at the same date and time, because the rows that use it depend on the
// sum alone. The date stays 20 January 2027 whatever day the row takes as today.
Llamadas Importes(std::initializer_list<double> importes)
{
    Llamadas lista;
    for (double importe : importes) {
        lista.append(
            AyudaLlamadas::Hacer(QDate(2027, 1, 20), QTime(10, 0), 60, 60, Pesetas(importe)));
    }
    return lista;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row, so the
// two must be renamed together. The slots without such a partner run once.
class PruebaPresupuesto : public QObject
{
    Q_OBJECT

private slots:
    void TextoBarra_data()
    {
        // Each row streams its values in this column order and with these exact types; Qt Test
        // stops the run on a mismatch.
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<int>("presupuesto");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("texto");

        // The period of 30 days from 20 January to 18 February 2027.
        const QDate primero(2027, 1, 20);
        // 3000 − 1233 = 1767, shared among 30 days with today and the last day both counted:
        // 58,90.
        QTest::newRow("30 days left, 1767 pts left")
            << Importes({1000, 233}) << 3000 << primero
            << QStringLiteral("Gastado 1233,00 de 3000 pts; quedan 58,90 pts al día hasta el "
                              "18/02/2027");
        // 1765,44 / 30 = 58,848, so the share is rounded to the nearest céntimo and not cut to
        // 58,84.
        QTest::newRow("58,848 per day shows 58,85")
            << Importes({1234.56}) << 3000 << primero
            << QStringLiteral("Gastado 1234,56 de 3000 pts; quedan 58,85 pts al día hasta el "
                              "18/02/2027");
        // The spend is 2999,9001, which leaves 0,0999 for the 20 days from 30 January to 18
        // February. Rounding first to three decimals would give 0,005 and then a false 0,01.
        QTest::newRow("one rounding: 0,004995 per day is 0,00, not 0,005 then 0,01")
            << Importes({1500, 1499.9001}) << 3000 << QDate(2027, 1, 30)
            << QStringLiteral("Gastado 2999,90 de 3000 pts; quedan 0,00 pts al día hasta el "
                              "18/02/2027");
        // 0,05 left over two days is 0,025 each, a tie that must give 0,03.
        QTest::newRow("a half céntimo per day goes up")
            << Importes({2999.95}) << 3000 << QDate(2027, 2, 17)
            << QStringLiteral("Gastado 2999,95 de 3000 pts; quedan 0,03 pts al día hasta el "
                              "18/02/2027");
        QTest::newRow("the last day has all that is left")
            << Importes({1000}) << 3000 << QDate(2027, 2, 18)
            << QStringLiteral("Gastado 1000,00 de 3000 pts; quedan 2000,00 pts al día hasta el "
                              "18/02/2027");
        // The boundary: a budget used up to the last céntimo still reads as 0,00 left, and the
        // overspent wording starts above it.
        QTest::newRow("spent exactly")
            << Importes({3000}) << 3000 << QDate(2027, 2, 1)
            << QStringLiteral("Gastado 3000,00 de 3000 pts; quedan 0,00 pts al día hasta el "
                              "18/02/2027");
        QTest::newRow("overspent")
            << Importes({2000, 1100.5}) << 3000 << QDate(2027, 2, 1)
            << QStringLiteral("Gastado 3100,50 de 3000 pts; presupuesto superado en 100,50 pts");
        // 2000 pts are left, but with no days to share them the daily figure gives way to the date
        // the period ended.
        QTest::newRow("the day after the end")
            << Importes({1000}) << 3000 << QDate(2027, 2, 19)
            << QStringLiteral("Gastado 1000,00 de 3000 pts; el periodo terminó el 18/02/2027");
        // Today is ten days before the start, yet the division is 3000 / 30 and not 3000 / 40:
        // days before the period do not count.
        QTest::newRow("before the start, the whole period is left")
            << Llamadas() << 3000 << QDate(2027, 1, 10)
            << QStringLiteral("Gastado 0,00 de 3000 pts; quedan 100,00 pts al día hasta el "
                              "18/02/2027");
        QTest::newRow("no budget") << Importes({1000}) << 0 << primero << QString();
        // Zero and negative budgets both give inactive figures, and those give an empty text.
        QTest::newRow("a negative budget is none")
            << Importes({1000}) << -5 << primero << QString();
    }

    void TextoBarra()
    {
        QFETCH(Llamadas, lista);
        QFETCH(int, presupuesto);
        QFETCH(QDate, hoy);
        QFETCH(QString, texto);
        const Presupuesto::Cifras cifras =
            Presupuesto::Calcular(lista, presupuesto, QDate(2027, 1, 20), QDate(2027, 2, 18), hoy);
        QCOMPARE(Presupuesto::TextoBarra(cifras, Espana), texto);
        // An empty text and inactive figures must go together, so a row without text also checks
        // the flag.
        QCOMPARE(cifras.Activo, !texto.isEmpty());
    }

    void TextoBandeja_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<int>("presupuesto");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("texto");
        QTest::newRow("what is left") << Importes({1000, 234.56}) << 3000 << QDate(2027, 1, 20)
                                      << QStringLiteral("Presupuesto: quedan 1765,44 de 3000 pts");
        QTest::newRow("spent exactly") << Importes({3000}) << 3000 << QDate(2027, 2, 1)
                                       << QStringLiteral("Presupuesto: quedan 0,00 de 3000 pts");
        QTest::newRow("overspent") << Importes({3020.5}) << 3000 << QDate(2027, 2, 1)
                                   << QStringLiteral("Presupuesto superado en 20,50 pts");
        // Unlike the bar, the tray text does not mention the end of the period: on 1 March it
        // still gives 3000 − 1000.
        QTest::newRow("after the end, still what was left")
            << Importes({1000}) << 3000 << QDate(2027, 3, 1)
            << QStringLiteral("Presupuesto: quedan 2000,00 de 3000 pts");
        QTest::newRow("no budget") << Importes({1000}) << 0 << QDate(2027, 1, 20) << QString();
    }

    void TextoBandeja()
    {
        QFETCH(Llamadas, lista);
        QFETCH(int, presupuesto);
        QFETCH(QDate, hoy);
        QFETCH(QString, texto);
        const Presupuesto::Cifras cifras =
            Presupuesto::Calcular(lista, presupuesto, QDate(2027, 1, 20), QDate(2027, 2, 18), hoy);
        QCOMPARE(Presupuesto::TextoBandeja(cifras, Espana), texto);
    }

    void ConLaLlamadaEnCurso_data()
    {
        QTest::addColumn<Llamadas>("lista");
        // A double column needs double literals in the rows, hence 10.0 and not 10.
        QTest::addColumn<double>("llamada");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("barra");
        QTest::addColumn<QString>("bandeja");
        // 1233 + 17,40 = 1250,40 spent; the 1749,60 left over 30 days is 58,32, so the daily share
        // is worked out again with the call in it.
        QTest::newRow("under the budget")
            << Importes({1000, 233}) << 17.4 << QDate(2027, 1, 20)
            << QStringLiteral("Gastado 1250,40 de 3000 pts (con la llamada en curso); quedan "
                              "58,32 pts al día hasta el 18/02/2027")
            << QStringLiteral("Presupuesto: quedan 1749,60 de 3000 pts (con la llamada en curso)");
        // 2990 + 10,01 passes the budget by one céntimo, enough to change both texts to the
        // overspent wording.
        QTest::newRow("the call takes it over")
            << Importes({2990}) << 10.01 << QDate(2027, 2, 1)
            << QStringLiteral("Gastado 3000,01 de 3000 pts (con la llamada en curso); "
                              "presupuesto superado en 0,01 pts")
            << QStringLiteral("Presupuesto superado en 0,01 pts (con la llamada en curso)");
        QTest::newRow("exactly the budget with the call")
            << Importes({2990}) << 10.0 << QDate(2027, 2, 18)
            << QStringLiteral("Gastado 3000,00 de 3000 pts (con la llamada en curso); quedan "
                              "0,00 pts al día hasta el 18/02/2027")
            << QStringLiteral("Presupuesto: quedan 0,00 de 3000 pts (con la llamada en curso)");
        // The cost is added even when today is past the end: 1000 + 15,52, with 1984,48 left.
        QTest::newRow("a call after the period's end")
            << Importes({1000}) << 15.52 << QDate(2027, 2, 19)
            << QStringLiteral("Gastado 1015,52 de 3000 pts (con la llamada en curso); el periodo "
                              "terminó el 18/02/2027")
            << QStringLiteral("Presupuesto: quedan 1984,48 de 3000 pts (con la llamada en curso)");
    }

    void ConLaLlamadaEnCurso()
    {
        QFETCH(Llamadas, lista);
        QFETCH(double, llamada);
        QFETCH(QDate, hoy);
        QFETCH(QString, barra);
        QFETCH(QString, bandeja);
        const QDate inicio(2027, 1, 20);
        const QDate fin(2027, 2, 18);
        // These figures are kept apart from those with the call, so that the checks further down
        // can show the log's own texts carry no mark.
        const Presupuesto::Cifras registro = Presupuesto::Calcular(lista, 3000, inicio, fin, hoy);
        QVERIFY(!registro.ConLlamada);
        const Presupuesto::Cifras cifras = Presupuesto::ConLlamada(registro, Pesetas(llamada));
        QVERIFY(cifras.ConLlamada);
        QCOMPARE(Presupuesto::TextoBarra(cifras, Espana), barra);
        QCOMPARE(Presupuesto::TextoBandeja(cifras, Espana), bandeja);
        // The texts without the call are those of the log, unmarked.
        QVERIFY(!Presupuesto::TextoBarra(registro, Espana).contains(QStringLiteral("en curso")));
        QVERIFY(!Presupuesto::TextoBandeja(registro, Espana).contains(QStringLiteral("en curso")));
        // No budget: nothing to add a call to.
        QVERIFY(!Presupuesto::ConLlamada(Presupuesto::Calcular(lista, 0, inicio, fin, hoy),
                                         Pesetas(llamada))
                     .Activo);
    }

    void ConLaLlamadaComoSiEstuvieraGuardada()
    {
        // The running call added to the log's figures gives what the log with that call
        // stored gives (the estimate aside, which stays the log's), whatever the figures.
        QRandomGenerator azar(26);
        // 61 days, up to and including 30 April.
        const QDate inicio(1999, 3, 1);
        const QDate fin(1999, 4, 30);
        for (int caso = 0; caso < 500; ++caso) {
            Llamadas lista;
            const int cuantas = azar.bounded(0, 60);
            // The upper bound of bounded() is excluded: up to 59 calls of less than 200 pts each,
            // so the logs fall on both sides of 3000 pts. A log may also be empty.
            for (int i = 0; i < cuantas; ++i)
                lista.append(
                    AyudaLlamadas::Hacer(inicio.addDays(azar.bounded(0, 40)), QTime(10, 0), 60, 60,
                                         Dinero::DesdeDiezmilesimas(azar.bounded(1, 2000000))));
            // From three days before the start to four after the end, so the cases before, during
            // and after the period all come up.
            const QDate hoy = inicio.addDays(azar.bounded(-3, 65));
            const Dinero llamada =
                Dinero::DesdeDiezmilesimas(qint64(azar.bounded(0, 50000000)) * 100);
            const Presupuesto::Cifras cifras = Presupuesto::ConLlamada(
                Presupuesto::Calcular(lista, 3000, inicio, fin, hoy), llamada);
            Llamadas guardada = lista;
            // Stored under today's date, which may lie outside the period; the figures still have
            // to agree, since a call counts whatever its date.
            guardada.append(AyudaLlamadas::Hacer(hoy, QTime(12, 0), 60, 60, llamada));
            const Presupuesto::Cifras esperadas =
                Presupuesto::Calcular(guardada, 3000, inicio, fin, hoy);
            QCOMPARE(cifras.Gastado, esperadas.Gastado);
            QCOMPARE(cifras.DiasQuedan, esperadas.DiasQuedan);
            QCOMPARE(cifras.PorDia, esperadas.PorDia);
            QString barra = Presupuesto::TextoBarra(esperadas, Espana);
            // In the bar the mark goes straight after the spend, before the first semicolon; in
            // the tray it closes the text. The expected strings are built from the unmarked ones
            // accordingly.
            barra.insert(barra.indexOf(QLatin1Char(';')),
                         QStringLiteral(" (con la llamada en curso)"));
            QCOMPARE(Presupuesto::TextoBarra(cifras, Espana), barra);
            QCOMPARE(Presupuesto::TextoBandeja(cifras, Espana),
                     Presupuesto::TextoBandeja(esperadas, Espana) +
                         QStringLiteral(" (con la llamada en curso)"));
        }
    }

    // Takes away the start, the end and the budget one at a time, the other two being valid:
    // lacking any one of them is enough to make the figures inactive.
    void SinFechasNoHayPresupuesto()
    {
        const Llamadas lista = Importes({10});
        QVERIFY(!Presupuesto::Calcular(lista, 3000, std::nullopt, QDate(2027, 2, 18),
                                       QDate(2027, 1, 25))
                     .Activo);
        QVERIFY(!Presupuesto::Calcular(lista, 3000, QDate(2027, 1, 20), std::nullopt,
                                       QDate(2027, 1, 25))
                     .Activo);
        QVERIFY(!Presupuesto::Calcular(lista, std::nullopt, QDate(2027, 1, 20), QDate(2027, 2, 18),
                                       QDate(2027, 1, 25))
                     .Activo);
    }

    void MismasCifrasQueEstimadoYCalculoTotal()
    {
        // Amounts with four decimals too (edited rows), calls outside the period too.
        QRandomGenerator azar(3000);
        const QDate inicio(1999, 3, 1);
        const QDate fin(1999, 4, 30);
        for (int caso = 0; caso < 200; ++caso) {
            Llamadas lista;
            const int cuantas = azar.bounded(1, 120);
            for (int i = 0; i < cuantas; ++i) {
                lista.append(AyudaLlamadas::Hacer(
                    inicio.addDays(azar.bounded(-5, 40)), QTime(azar.bounded(24), 0), 60, 60,
                    Dinero::DesdeDiezmilesimas(azar.bounded(1, 20000000)),
                    QStringLiteral("Metropolitana")));
            }
            const QDate hoy = inicio.addDays(azar.bounded(0, 70));
            const Presupuesto::Cifras cifras = Presupuesto::Calcular(lista, 3000, inicio, fin, hoy);

            // Some calls are dated up to five days before the start, and the spend must still
            // equal the total of the whole log.
            QCOMPARE(cifras.Gastado, Estadisticas::CalcularTotales(lista).TotalImporte);
            const QString totales = Graficos::TextoTotales(lista, Espana);
            QVERIFY(totales.endsWith(QStringLiteral("\t\t") + cifras.Gastado.TextoPlano(Espana) +
                                     QStringLiteral(" pts")));
            const auto estimado = Estadisticas::CalcularEstimado(lista, inicio, fin, hoy);
            // The estimate can be absent; both routes must then agree that there is none.
            QCOMPARE(cifras.Estimado.has_value(), estimado.has_value());
            if (estimado) {
                QCOMPARE(*cifras.Estimado, estimado->ImporteEstimado);
                QVERIFY(Estadisticas::TextoEstimado(*estimado, Espana)
                            .endsWith(cifras.Estimado->TextoFijo(Espana) + QStringLiteral(" pts")));
            }
            // What is left per day, times the days, gives back what is left within half a
            // céntimo a day.
            if (cifras.PorDia) {
                // Worked in whole ten-thousandths of a peseta to keep the comparison exact. With
                // 1765,44 left over 30 days, 588500 × 30 = 17655000 against 17654400: a gap of
                // 600, within 50 × 30 = 1500.
                const qint64 queda = (Dinero::DesdeEntero(3000) - cifras.Gastado).Diezmilesimas();
                const qint64 reparto = cifras.PorDia->Diezmilesimas() * cifras.DiasQuedan;
                QVERIFY(std::abs(reparto - queda) <= 50 * cifras.DiasQuedan);
                // 100 ten-thousandths make a céntimo, so the share is already rounded in the
                // figures and not just in the text.
                QCOMPARE(cifras.PorDia->Diezmilesimas() % 100, qint64(0));
            }
        }
    }
};

// Runs the tests without a GUI application. The moc file has to be included after the class,
// because Q_OBJECT is used in a .cpp.
QTEST_GUILESS_MAIN(PruebaPresupuesto)
#include "PruebaPresupuesto.moc"
