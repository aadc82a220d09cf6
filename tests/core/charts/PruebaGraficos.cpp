// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/Graficos.h"
#include "support/core/LlamadasDePrueba.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Graficos;

// Checks the figures behind the charts and the totals text: line width, extremes, sums by hour and
// weekday, row colours, tariff bands, and the bar or point under the pointer. Table-driven tests
// take their rows from the matching _data method, while others build a log in place or draw one at
// random from a fixed seed. Expected results are either written out by hand or worked out again
// inside the test. The default locale and Tarifas::Tarifa are shared by all of them, so
// initTestCase sets both first and a test that changes the tariff puts it back.
Q_DECLARE_METATYPE(Llamada)
Q_DECLARE_METATYPE(Llamadas)

namespace {

// Expected amounts go through Dinero::DesdeDouble, so the comparisons are between two Dinero
// values and not between doubles.
Dinero Pesetas(double valor)
{
    return Dinero::DesdeDouble(valor);
}

// The labels include their tabs, two here and one in the other two, because CuotaDe takes whatever
// follows the label as the number. They have to match the output of TextoTotales character by
// character.
const QString Punta = QStringLiteral("Importe hora punta:\t\t");
const QString Normal = QStringLiteral("Importe hora normal:\t");
const QString Reducida = QStringLiteral("Importe hora reducida:\t");

/** The share that one line of the text shows, read back as a number. */
double CuotaDe(const QString& texto, const QString& etiqueta)
{
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        if (linea.startsWith(etiqueta)) {
            // From "Importe hora punta:\t\t15,15 %" this leaves "15,15 %", and dropping two
            // characters leaves "15,15".
            QString valor = linea.mid(etiqueta.size());
            valor.chop(2); // " %"
            bool bien = false;
            // The number is read with the default locale, so the decimal comma is understood
            // because initTestCase has set Spanish.
            const double cuota = QLocale().toDouble(valor, &bien);
            // A share that can't be read gives -1, the same as a missing line below.
            // CuotasSumanCien relies on this when it requires the shares to be 0 or more.
            return bien ? cuota : -1.0;
        }
    }
    return -1.0;
}

} // namespace

class PruebaGraficos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // TextoTotales without a locale, QLocale() and CuotaDe all depend on this default. The
        // expected texts with decimal commas would not match under an English one.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        Tarifas::Tarifa = QStringLiteral("Provincial");
    }

    // The rows stand on both sides of each step: width 5 up to 75 calls, 4 up to 100, 3 up to 125,
    // 2 up to 150, and 1 from 151 to a full log.
    void AnchoPorNumeroDeLlamadas_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("ancho");
        QTest::newRow("no calls") << 0 << 5;
        QTest::newRow("one call") << 1 << 5;
        QTest::newRow("75 calls still 5") << 75 << 5;
        QTest::newRow("76 calls") << 76 << 4;
        QTest::newRow("100 calls") << 100 << 4;
        QTest::newRow("101 calls") << 101 << 3;
        QTest::newRow("125 calls") << 125 << 3;
        QTest::newRow("126 calls") << 126 << 2;
        QTest::newRow("150 calls") << 150 << 2;
        QTest::newRow("151 calls") << 151 << 1;
        QTest::newRow("full log") << MaximoLlamadas << 1;
    }

    void AnchoPorNumeroDeLlamadas()
    {
        QFETCH(int, n);
        QFETCH(int, ancho);
        QCOMPARE(AnchoLinea(n), ancho);
        // The same call repeated n times, since only the number matters here. The width stored by
        // CalcularRegularidad must agree with AnchoLinea, also for the empty list.
        Llamadas lista(n, UnaLlamada(DiaDeLaSemana(1), QTime(9, 0), 20));
        QCOMPARE(CalcularRegularidad(lista).Ancho, ancho);
    }

    // The maximum starts from 0 and the minimum from 11.4, and calls can only push them outwards.
    // A single call of 20 therefore gives 20 and 11.4, while -5 and -2 give 0 and -5.
    void MaximoYMinimo_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("minimo");
        QTest::newRow("empty log keeps 0 and 11.4") << Llamadas() << 0.0 << 11.4;
        QTest::newRow("one call above 11.4") << ConImportes({20}) << 20.0 << 11.4;
        QTest::newRow("amounts on both sides of 11.4") << ConImportes({30, 2.5, 15}) << 30.0 << 2.5;
        QTest::newRow("all below 11.4") << ConImportes({3, 7.5, 5}) << 7.5 << 3.0;
        QTest::newRow("all at 11.4") << ConImportes({11.4, 11.4}) << 11.4 << 11.4;
        QTest::newRow("only negative amounts") << ConImportes({-5, -2}) << 0.0 << -5.0;
        // The two amounts differ only in the fourth decimal, so rounding to fewer digits would
        // lose the right maximum.
        QTest::newRow("four decimals kept") << ConImportes({12.3456, 12.3457}) << 12.3457 << 11.4;
    }

    void MaximoYMinimo()
    {
        QFETCH(Llamadas, lista);
        QFETCH(double, maximo);
        QFETCH(double, minimo);
        const Regularidad r = CalcularRegularidad(lista);
        QCOMPARE(r.Maximo, Pesetas(maximo));
        QCOMPARE(r.Minimo, Pesetas(minimo));
    }

    // Each row lists the hours (0 to 23) and the weekdays (1 for Monday to 7 for Sunday) that must
    // end up with an amount; all the others must stay at zero.
    void SumasPorHoraYDia_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<QList<int>>("horasConImporte");
        QTest::addColumn<QList<int>>("diasConImporte");

        // The first call lasts 7200 seconds and runs on until 12:59, yet its whole amount belongs
        // to hour 10, where it started.
        QTest::newRow("10:59 and 11:00 in different hours")
            << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(10, 59), 30,
                                   QStringLiteral("Provincial"), 7200),
                        UnaLlamada(DiaDeLaSemana(2), QTime(11, 0), 40)}
            << QList<int>{10, 11} << QList<int>{2};
        QTest::newRow("10:00 and 10:59 in the same hour")
            << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 30),
                        UnaLlamada(DiaDeLaSemana(2), QTime(10, 59, 59), 40)}
            << QList<int>{10} << QList<int>{2};
        QTest::newRow("midnight and 23:59")
            << Llamadas{UnaLlamada(DiaDeLaSemana(1), QTime(0, 0), 30),
                        UnaLlamada(DiaDeLaSemana(7), QTime(23, 59, 59), 40)}
            << QList<int>{0, 23} << QList<int>{1, 7};
        // These sums take no notice of the tariff, unlike the bands of CalcularFranjas, which
        // leave out a call whose tariff is unknown.
        QTest::newRow("a call of unknown tariff still counts")
            << Llamadas{UnaLlamada(DiaDeLaSemana(6), QTime(14, 0), 30, QStringLiteral("otra"))}
            << QList<int>{14} << QList<int>{6};
    }

    void SumasPorHoraYDia()
    {
        QFETCH(Llamadas, lista);
        QFETCH(QList<int>, horasConImporte);
        QFETCH(QList<int>, diasConImporte);

        // Reference: the sums by hour and day written out call by call.
        std::array<Dinero, 24> porHora{};
        std::array<Dinero, 7> porDia{};
        for (const Llamada& llamada : lista) {
            porHora[static_cast<std::size_t>(llamada.Hora.Hora().hour())] += llamada.Importe;
            // dayOfWeek() counts from 1 for Monday, while the array counts from 0, so Sunday goes
            // to index 6.
            porDia[static_cast<std::size_t>(llamada.Fecha.Fecha().dayOfWeek() - 1)] +=
                llamada.Importe;
        }

        const Importes importes = CalcularImportes(lista);
        // Starts at zero like the maxima of CalcularImportes, so hours without a positive sum
        // leave it at zero.
        Dinero maximoHora;
        for (int h = 0; h < 24; ++h) {
            const Dinero suma = importes.PorHora[static_cast<std::size_t>(h)];
            QCOMPARE(suma, porHora[static_cast<std::size_t>(h)]);
            // Checks the sum against the hand-written list too, so a mistake shared by the
            // reference loop and CalcularImportes would still show. The amounts in the rows are
            // positive, so a used hour can't cancel out to zero.
            QCOMPARE(suma != Dinero(), horasConImporte.contains(h));
            maximoHora = std::max(maximoHora, suma);
        }
        Dinero maximoDia;
        for (int d = 1; d <= 7; ++d) {
            const Dinero suma = importes.PorDia[static_cast<std::size_t>(d - 1)];
            QCOMPARE(suma, porDia[static_cast<std::size_t>(d - 1)]);
            QCOMPARE(suma != Dinero(), diasConImporte.contains(d));
            maximoDia = std::max(maximoDia, suma);
        }
        QCOMPARE(importes.MaximoHora, maximoHora);
        QCOMPARE(importes.MaximoDia, maximoDia);
    }

    void MaximosSinImportePositivo()
    {
        const Importes vacio = CalcularImportes(Llamadas());
        QCOMPARE(vacio.MaximoHora, Dinero());
        QCOMPARE(vacio.MaximoDia, Dinero());
        // Both calls fall in hour 10, whose sum is -3 - 4 = -7. The sum keeps its sign, but the
        // maxima stay at zero and don't follow it down.
        const Importes negativos = CalcularImportes(ConImportes({-3, -4}));
        QCOMPARE(negativos.PorHora[10], Pesetas(-7));
        QCOMPARE(negativos.MaximoHora, Dinero());
        QCOMPARE(negativos.MaximoDia, Dinero());
    }

    // The same moment can change colour with the tariff: Tuesday at 18:00 is yellow for provincial
    // calls and red for metropolitan ones. The Saturday rows hold the change from red to green
    // between 13:30 and 14:00.
    void ColorDeCadaFila_data()
    {
        QTest::addColumn<Llamada>("llamada");
        QTest::addColumn<quint32>("color");
        const QString provincial = QStringLiteral("Provincial");
        const QString metropolitana = QStringLiteral("Metropolitana");
        QTest::newRow("provincial Tuesday 18:00 is yellow")
            << UnaLlamada(DiaDeLaSemana(2), QTime(18, 0), 10, provincial) << Tarifas::ColorNormal;
        QTest::newRow("metropolitan Tuesday 18:00 is red")
            << UnaLlamada(DiaDeLaSemana(2), QTime(18, 0), 10, metropolitana) << Tarifas::ColorPunta;
        QTest::newRow("interprovincial Friday 16:59 is red")
            << UnaLlamada(DiaDeLaSemana(5), QTime(16, 59), 10, QStringLiteral("Interprovincial"))
            << Tarifas::ColorPunta;
        QTest::newRow("provincial Tuesday 22:00 is green")
            << UnaLlamada(DiaDeLaSemana(2), QTime(22, 0), 10, provincial) << Tarifas::ColorReducida;
        QTest::newRow("Saturday 13:30 is red")
            << UnaLlamada(DiaDeLaSemana(6), QTime(13, 30), 10, provincial) << Tarifas::ColorPunta;
        QTest::newRow("Saturday 14:00 is green")
            << UnaLlamada(DiaDeLaSemana(6), QTime(14, 0), 10, provincial) << Tarifas::ColorReducida;
        QTest::newRow("Sunday noon is green")
            << UnaLlamada(DiaDeLaSemana(7), QTime(12, 0), 10, metropolitana)
            << Tarifas::ColorReducida;
        // The name is matched with its capital letter, so "provincial" in lower case is an unknown
        // tariff and gets 0, not one of the band colours.
        QTest::newRow("unknown tariff gives 0")
            << UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 10, QStringLiteral("provincial"))
            << quint32(0);
        // Sunday is green for a known tariff, so this row shows that the tariff is decided before
        // the day.
        QTest::newRow("empty tariff gives 0")
            << UnaLlamada(DiaDeLaSemana(7), QTime(10, 0), 10, QString()) << quint32(0);
    }

    void ColorDeCadaFila()
    {
        QFETCH(Llamada, llamada);
        QFETCH(quint32, color);
        // The row follows its own tariff, never the current one.
        for (const char* actual : {"Metropolitana", "Provincial", ""}) {
            Tarifas::Tarifa = QString::fromLatin1(actual);
            // The fixed Sunday call in front shows that the colours come one per call and in the
            // order of the list, so the call under test must be found at index 1.
            const Llamadas lista{UnaLlamada(DiaDeLaSemana(7), QTime(1, 0), 1), llamada};
            const QVector<quint32> colores = ColoresFilas(lista);
            QCOMPARE(colores.size(), 2);
            QCOMPARE(colores.at(0), Tarifas::ColorReducida);
            QCOMPARE(colores.at(1), color);
        }
        // Puts back the value from initTestCase, because the loop leaves the global tariff empty
        // for the tests that follow.
        Tarifas::Tarifa = QStringLiteral("Provincial");
    }

    void MetropolitanaNuncaAmarilla()
    {
        Llamadas lista;
        // Covers the whole week, 7 × 24 = 168 calls at half past each hour. None may be yellow,
        // and none may be 0, which would mean the tariff was not recognised.
        for (int d = 1; d <= 7; ++d)
            for (int h = 0; h < 24; ++h)
                lista.append(
                    UnaLlamada(DiaDeLaSemana(d), QTime(h, 30), 1, QStringLiteral("Metropolitana")));
        const QVector<quint32> colores = ColoresFilas(lista);
        QCOMPARE(colores.size(), lista.size());
        QVERIFY(!colores.contains(Tarifas::ColorNormal));
        QVERIFY(!colores.contains(0));
    }

    // No calls means an empty vector, with no filler colour in it.
    void SinLlamadasSinColores() { QVERIFY(ColoresFilas(Llamadas()).isEmpty()); }

    void SumasPorFranja()
    {
        const Llamadas lista{
            UnaLlamada(DiaDeLaSemana(2), QTime(16, 30), 100, QStringLiteral("Provincial"), 7200),
            UnaLlamada(DiaDeLaSemana(2), QTime(17, 0), 40),
            UnaLlamada(DiaDeLaSemana(2), QTime(7, 59), 25),
            UnaLlamada(DiaDeLaSemana(7), QTime(12, 0), 5),
            UnaLlamada(DiaDeLaSemana(2), QTime(12, 0), 1000, QStringLiteral("Nacional")),
        };
        const TotalesFranja franjas = CalcularFranjas(lista);
        // A call goes whole into the band of the hour it started in.
        QCOMPARE(franjas.Punta, Pesetas(100));
        // Only the call at 17:00 exactly counts here: the normal band begins on that minute, and
        // the call of 16:30 stays in the peak band although it lasts two hours.
        QCOMPARE(franjas.Normal, Pesetas(40));
        // 25 from 7:59, still before the peak hours, plus 5 from Sunday noon. The 1000 of the
        // unknown tariff appears in none of the three bands.
        QCOMPARE(franjas.Reducida, Pesetas(30));
    }

    void FestivosComoDomingos()
    {
        // Tuesday 12 October 2027 and Friday 2 April 1999 (Good Friday) are national holidays;
        // Wednesday 13 October is not.
        const Llamadas lista{
            UnaLlamada(QDate(2027, 10, 12), QTime(10, 0), 100),
            UnaLlamada(QDate(1999, 4, 2), QTime(18, 0), 40, QStringLiteral("Interprovincial")),
            UnaLlamada(QDate(2027, 10, 13), QTime(10, 0), 25, QStringLiteral("Metropolitana")),
            UnaLlamada(QDate(2027, 10, 12), QTime(10, 0), 1000, QStringLiteral("Nacional")),
        };
        // Without the switch, a holiday is an ordinary weekday: Tuesday at 10:00 is peak and
        // Friday at 18:00 is normal.
        QCOMPARE(ColoresFilas(lista), (QVector<quint32>{Tarifas::ColorPunta, Tarifas::ColorNormal,
                                                        Tarifas::ColorPunta, 0}));
        // With the switch, the two holidays turn green as a Sunday would, and the working
        // Wednesday stays red. The call of unknown tariff keeps 0 even on a holiday.
        QCOMPARE(ColoresFilas(lista, true),
                 (QVector<quint32>{Tarifas::ColorReducida, Tarifas::ColorReducida,
                                   Tarifas::ColorPunta, 0}));

        const TotalesFranja apagado = CalcularFranjas(lista);
        // 100 from the Tuesday and 25 from the Wednesday, both at 10:00.
        QCOMPARE(apagado.Punta, Pesetas(125));
        QCOMPARE(apagado.Normal, Pesetas(40));
        QCOMPARE(apagado.Reducida, Pesetas(0));
        const TotalesFranja encendido = CalcularFranjas(lista, true);
        QCOMPARE(encendido.Punta, Pesetas(25));
        QCOMPARE(encendido.Normal, Pesetas(0));
        // The holiday calls of 100 and 40 move here together, leaving only the Wednesday's 25 in
        // the peak band.
        QCOMPARE(encendido.Reducida, Pesetas(140));

        const QString texto = TextoTotales(lista, QLocale(), true);
        // The shares are taken over the 165 pesetas within the bands: 25 / 165 is 15.15 % and 140
        // / 165 is 84.85 %. Counting the 1000 of the unknown tariff would make both far smaller.
        QCOMPARE(CuotaDe(texto, Punta), 15.15);
        QCOMPARE(CuotaDe(texto, Normal), 0.0);
        QCOMPARE(CuotaDe(texto, Reducida), 84.85);
        // The switch off, the text is the one the program always gave.
        QCOMPARE(TextoTotales(lista, QLocale(), false), TextoTotales(lista));
    }

    // The texts are written out whole, tabs included, so any change of label, spacing or rounding
    // shows up. The last two numbers given to UnaLlamada are the seconds connected and the seconds
    // billed, which the text adds up separately.
    void TextoCompleto_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<QString>("texto");

        // Connected time is 605 + 300 + 120 + 3600 = 4625 seconds, or 01:17:05. The shares are
        // over the 200 pesetas of known tariffs, so 100 is 50 %, but the total still includes the
        // unknown call: 216.386 pesetas, or 1.30 euros at 166.386 each.
        QTest::newRow("three bands and a call of unknown tariff")
            << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 100,
                                   QStringLiteral("Provincial"), 605, 600),
                        UnaLlamada(DiaDeLaSemana(2), QTime(18, 0), 50, QStringLiteral("Provincial"),
                                   300, 300),
                        UnaLlamada(DiaDeLaSemana(2), QTime(23, 0), 50,
                                   QStringLiteral("Interprovincial"), 120, 120),
                        UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 16.386,
                                   QStringLiteral("Desconocida"), 3600, 60)}
            << QStringLiteral("Llamadas efectuadas: \t4\n"
                              "Segundos facturados: \t1080 \"\n"
                              "Tiempo de conexión: \t01:17:05\n"
                              "Importe hora punta:\t\t50,00 %\n"
                              "Importe hora normal:\t25,00 %\n"
                              "Importe hora reducida:\t25,00 %\n"
                              "Importe en euros:\t\t1,30 €\n"
                              "Importe en pesetas: \t\t216,386 pts");
        QTest::newRow("166,386 pesetas are one euro")
            << Llamadas{UnaLlamada(DiaDeLaSemana(3), QTime(9, 15), 166.386,
                                   QStringLiteral("Metropolitana"), 1800, 1800)}
            << QStringLiteral("Llamadas efectuadas: \t1\n"
                              "Segundos facturados: \t1800 \"\n"
                              "Tiempo de conexión: \t00:30:00\n"
                              "Importe hora punta:\t\t100,00 %\n"
                              "Importe hora normal:\t0,00 %\n"
                              "Importe hora reducida:\t0,00 %\n"
                              "Importe en euros:\t\t1,00 €\n"
                              "Importe en pesetas: \t\t166,386 pts");
        // With nothing to divide by, the shares are 0,00 %. Euros always show two decimals here,
        // while pesetas show only the decimals they have, hence a plain 0.
        QTest::newRow("empty log") << Llamadas()
                                   << QStringLiteral("Llamadas efectuadas: \t0\n"
                                                     "Segundos facturados: \t0 \"\n"
                                                     "Tiempo de conexión: \t00:00:00\n"
                                                     "Importe hora punta:\t\t0,00 %\n"
                                                     "Importe hora normal:\t0,00 %\n"
                                                     "Importe hora reducida:\t0,00 %\n"
                                                     "Importe en euros:\t\t0,00 €\n"
                                                     "Importe en pesetas: \t\t0 pts");
        // There is money, 332.772 + 0.5 = 333.272 pesetas, but none of it in a band. The shares
        // must then be zero, although the total is not.
        QTest::newRow("no call in any band")
            << Llamadas{UnaLlamada(DiaDeLaSemana(1), QTime(12, 0), 332.772, QString(), 59, 60),
                        UnaLlamada(DiaDeLaSemana(7), QTime(12, 0), 0.5, QStringLiteral("x"), 1, 1)}
            << QStringLiteral("Llamadas efectuadas: \t2\n"
                              "Segundos facturados: \t61 \"\n"
                              "Tiempo de conexión: \t00:01:00\n"
                              "Importe hora punta:\t\t0,00 %\n"
                              "Importe hora normal:\t0,00 %\n"
                              "Importe hora reducida:\t0,00 %\n"
                              "Importe en euros:\t\t2,00 €\n"
                              "Importe en pesetas: \t\t333,272 pts");
        // 25 in the peak band and -25 in the reduced one add up to zero. The bands are not empty,
        // yet there is no total to take a share of, so all three show 0,00 %.
        QTest::newRow("band sums cancelling out")
            << Llamadas{UnaLlamada(DiaDeLaSemana(1), QTime(9, 0), 25),
                        UnaLlamada(DiaDeLaSemana(1), QTime(23, 0), -25)}
            << QStringLiteral("Llamadas efectuadas: \t2\n"
                              "Segundos facturados: \t120 \"\n"
                              "Tiempo de conexión: \t00:02:00\n"
                              "Importe hora punta:\t\t0,00 %\n"
                              "Importe hora normal:\t0,00 %\n"
                              "Importe hora reducida:\t0,00 %\n"
                              "Importe en euros:\t\t0,00 €\n"
                              "Importe en pesetas: \t\t0 pts");
        // Each share is rounded on its own, so the three add up to 99.99 and nothing is adjusted
        // to reach 100. CuotasSumanCien allows for this.
        QTest::newRow("thirds rounded") << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(9, 0), 10),
                                                    UnaLlamada(DiaDeLaSemana(2), QTime(17, 0), 10),
                                                    UnaLlamada(DiaDeLaSemana(2), QTime(3, 0), 10)}
                                        << QStringLiteral("Llamadas efectuadas: \t3\n"
                                                          "Segundos facturados: \t180 \"\n"
                                                          "Tiempo de conexión: \t00:03:00\n"
                                                          "Importe hora punta:\t\t33,33 %\n"
                                                          "Importe hora normal:\t33,33 %\n"
                                                          "Importe hora reducida:\t33,33 %\n"
                                                          "Importe en euros:\t\t0,18 €\n"
                                                          "Importe en pesetas: \t\t30 pts");
        // 32766 calls of 86399 seconds make 2,830,949,634, more than the 2,147,483,647 a signed
        // 32-bit integer holds. The hours are not turned into days either: they grow to six
        // digits, 786374:53:54.
        QTest::newRow("full log of day-long calls, beyond 32 bits of seconds")
            << Llamadas(MaximoLlamadas, UnaLlamada(DiaDeLaSemana(7), QTime(0, 0), 1,
                                                   QStringLiteral("Provincial"), 86399, 32767))
            << QStringLiteral("Llamadas efectuadas: \t32766\n"
                              "Segundos facturados: \t1073643522 \"\n"
                              "Tiempo de conexión: \t786374:53:54\n"
                              "Importe hora punta:\t\t0,00 %\n"
                              "Importe hora normal:\t0,00 %\n"
                              "Importe hora reducida:\t100,00 %\n"
                              "Importe en euros:\t\t196,93 €\n"
                              "Importe en pesetas: \t\t32766 pts");
    }

    void TextoCompleto()
    {
        QFETCH(Llamadas, lista);
        QFETCH(QString, texto);
        QCOMPARE(TextoTotales(lista), texto);
    }

    void TextoConOtroSeparador()
    {
        const Llamadas lista{UnaLlamada(DiaDeLaSemana(2), QTime(9, 0), 166.386)};
        // The locale passed in wins over the Spanish default, but it changes only the decimal
        // separator; the labels stay in Spanish. The text is compared as strings because CuotaDe
        // would read it with the default locale.
        const QString texto =
            TextoTotales(lista, QLocale(QLocale::English, QLocale::UnitedKingdom));
        QVERIFY(texto.endsWith(QStringLiteral("Importe en euros:\t\t1.00 €\n"
                                              "Importe en pesetas: \t\t166.386 pts")));
        QVERIFY(texto.contains(QStringLiteral("Importe hora punta:\t\t100.00 %\n")));
    }

    // A bar also answers for half the gap on either side of it, so that the pointer needn't be
    // exactly on it. Positions beyond that, and those outside the chart, give -1.
    void BarraBajoElPuntero_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("barra");
        // 24 bars over 490 pixels: 10 pixels a unit, bar i from 20i + 10 to 20i + 20.
        QTest::newRow("left margin") << 4 << -1;
        // Bar 0 is drawn from 10 to 20 and reaches 5 pixels further each way, so it owns pixels 5
        // to 24. Bar 1 takes over at 25, with no dead pixel between them.
        QTest::newRow("half the gap before the first bar") << 5 << 0;
        QTest::newRow("on the first bar") << 15 << 0;
        QTest::newRow("half the gap after it") << 24 << 0;
        QTest::newRow("the next half gap") << 25 << 1;
        QTest::newRow("on the last bar") << 475 << 23;
        QTest::newRow("after it") << 484 << 23;
        // Bar 23 is drawn from 470 to 480 and reaches as far as pixel 484. The last five pixels
        // belong to no bar, like the first five on the left.
        QTest::newRow("right margin") << 485 << -1;
        QTest::newRow("outside on the right") << 490 << -1;
        QTest::newRow("outside on the left") << -1 << -1;
    }

    void BarraBajoElPuntero()
    {
        QFETCH(int, x);
        QFETCH(int, barra);
        QCOMPARE(BarraEn(x, 490, 24), barra);
    }

    void CadaBarraDibujadaSeEncuentra()
    {
        // At any width, the middle column of each bar as it is drawn (the user system of the
        // amount charts: bar i from 2i + 1 to 2i + 2 of 2n + 1) is that bar's.
        for (const int cuantas : {7, 24, 3}) {
            // From bars a pixel wide on: a narrower one has no column of its own.
            for (int ancho = 2 * cuantas + 1; ancho <= 1500; ancho += 7) {
                // Pixels per unit: n bars and the n + 1 gaps around them, each one unit wide, fill
                // the whole width.
                const double escala = ancho / (2.0 * cuantas + 1.0);
                for (int i = 0; i < cuantas; ++i) {
                    // The middle of bar i lies at 2i + 1.5 units. At 490 pixels and 24 bars a unit
                    // is 10 pixels, so bar 0 is tried at pixel 15.
                    const int medio = static_cast<int>(std::floor((2 * i + 1.5) * escala));
                    QCOMPARE(BarraEn(medio, ancho, cuantas), i);
                }
                // A margin of half a unit holds a whole pixel once a unit is two pixels wide.
                if (escala >= 2.0) {
                    QCOMPARE(BarraEn(0, ancho, cuantas), -1);
                    QCOMPARE(BarraEn(ancho - 1, ancho, cuantas), -1);
                }
            }
        }
        // A chart with no width or no bars has nothing to find, so the answer is -1 and not an
        // index.
        QCOMPARE(BarraEn(10, 0, 24), -1);
        QCOMPARE(BarraEn(10, 100, 0), -1);
    }

    // The reach is 5 pixels and a hit gives the index of the call, counted from 0.
    void PuntoBajoElPuntero_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("llamada");
        // 20, 50 and 35 pesetas over 200 × 100 pixels: from 50 at the top to 11,4 at the bottom,
        // the points at (0, 77,7), (100, 0) and (200, 38,9).
        QTest::newRow("the highest, at the top") << 99 << 0 << 1;
        // From the middle of the pixel, (2.5, 75.5), the point at (0, 77.7) is about 3.3 pixels
        // away, within the reach of 5.
        QTest::newRow("the first, near it") << 2 << 75 << 0;
        QTest::newRow("the last, at the right edge") << 199 << 38 << 2;
        // The line from the first point to the second passes right through here, but both points
        // are some 60 pixels away. Only the points count.
        QTest::newRow("the line between two points is no point") << 50 << 38 << -1;
        // The point at (100, 0) is about 6.5 pixels from the middle of this pixel, beyond the
        // reach of 5.
        QTest::newRow("just out of reach") << 99 << 6 << -1;
    }

    void PuntoBajoElPuntero()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, llamada);
        QCOMPARE(PuntoEn(ConImportes({20, 50, 35}), x, y, 200, 100, 5.0), llamada);
    }

    void SinLineaNoHayPuntos()
    {
        // One call, or every amount the same at 11,4 or below: nothing is drawn.
        QCOMPARE(PuntoEn(ConImportes({50}), 0, 0, 200, 100, 5.0), -1);
        // The highest and the lowest amount are both 5, so there is no vertical scale. The reach
        // of 500 covers the whole chart, which shows that -1 comes from the flat range and not
        // from the distance.
        QCOMPARE(PuntoEn(ConImportes({5, 5, 5}), 100, 50, 200, 100, 500.0), -1);
        // Equal amounts above 11.4 do have a line: the minimum stays at 11.4, so both calls lie
        // along the top edge and the first one is found in the left corner.
        QCOMPARE(PuntoEn(ConImportes({20, 20}), 0, 0, 200, 100, 5.0), 0);
    }

    void ElMasCercanoDeMuchos()
    {
        // A full chart of 2000 calls in 300 pixels: the point under the pointer is the nearest.
        QRandomGenerator azar(7);
        QVector<double> importes;
        Llamadas lista;
        for (int i = 0; i < 2000; ++i)
            lista.append(UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), azar.bounded(1, 5000) / 10.0));
        // The extremes give the vertical scale for the positions worked out below, so the test
        // places the points by the same range as the chart.
        const Regularidad r = CalcularRegularidad(lista);
        for (int vuelta = 0; vuelta < 200; ++vuelta) {
            const int k = azar.bounded(2000);
            // 2000 points have 1999 gaps between them, so call 0 lies at x = 0 and call 1999 at x
            // = 300. Several calls share each pixel column.
            const double x = k * 300.0 / 1999.0;
            // Pixels count downwards, so the highest amount is at 0 and the lowest at 200.
            const double y = (r.Maximo.ADouble() - lista[k].Importe.ADouble()) /
                             (r.Maximo.ADouble() - r.Minimo.ADouble()) * 200.0;
            // The last call lies exactly at 300 and the pixels end at 299, so it is brought back
            // inside; the same goes for the lowest amount in y.
            const int px = std::min(299, static_cast<int>(std::floor(x)));
            const int py = std::min(199, static_cast<int>(std::floor(y)));
            // The chosen pixel holds or touches point k, so its middle is at most about 0.7 pixels
            // away. With a reach of 3 there is always something to find.
            const int hallado = PuntoEn(lista, px, py, 300, 200, 3.0);
            QVERIFY(hallado >= 0);
            // Whatever it found lies no farther from the pixel's middle than call k does.
            const auto distancia = [&](int j) {
                const double dx = j * 300.0 / 1999.0 - (px + 0.5);
                const double dy = (r.Maximo.ADouble() - lista[j].Importe.ADouble()) /
                                      (r.Maximo.ADouble() - r.Minimo.ADouble()) * 200.0 -
                                  (py + 0.5);
                // The square is enough to compare two distances, so no root is taken.
                return dx * dx + dy * dy;
            };
            // The call found needn't be k, since with so many points another may lie closer. The
            // small margin only absorbs rounding in the doubles.
            QVERIFY(distancia(hallado) <= distancia(k) + 1e-9);
        }
    }

    void TextosDeLosConsejos()
    {
        const Llamadas lista{UnaLlamada(DiaDeLaSemana(2), QTime(10, 5), 100),
                             UnaLlamada(DiaDeLaSemana(2), QTime(10, 59), 50.5),
                             UnaLlamada(DiaDeLaSemana(7), QTime(23, 0), 25)};
        const Importes importes = CalcularImportes(lista);
        // The two calls of hour 10 add up to 100 + 50.5, shown with two decimals. One call takes
        // the singular, and none takes the plural, as the next lines show.
        QCOMPARE(TextoHora(importes, 10),
                 QStringLiteral("De 10:00 a 10:59: 2 llamadas, 150,50 pts"));
        QCOMPARE(TextoHora(importes, 23), QStringLiteral("De 23:00 a 23:59: 1 llamada, 25,00 pts"));
        QCOMPARE(TextoHora(importes, 0), QStringLiteral("De 00:00 a 00:59: 0 llamadas, 0,00 pts"));
        // The days are counted from 0 for Monday, so index 1 is Tuesday, although dayOfWeek()
        // would call it 2.
        QCOMPARE(TextoDia(importes, 1), QStringLiteral("Martes: 2 llamadas, 150,50 pts"));
        QCOMPARE(TextoDia(importes, 6), QStringLiteral("Domingo: 1 llamada, 25,00 pts"));
        // The index counts from 0 but the text from 1, so index 1 reads "Llamada 2". A single
        // amount keeps its own decimals, 50,5, unlike the sums above.
        QCOMPARE(TextoLlamada(lista, 1),
                 QStringLiteral("Llamada 2, del 18/05/1999 a las 10:59:00: 50,5 pts"));
        // An index outside the range gives an empty text: hour -1, day 7 when the last is 6, and
        // call 3 in a list of three.
        QCOMPARE(TextoHora(importes, -1), QString());
        QCOMPARE(TextoDia(importes, 7), QString());
        QCOMPARE(TextoLlamada(lista, 3), QString());
        QCOMPARE(importes.LlamadasHora[10], 2);
        QCOMPARE(importes.LlamadasDia[6], 1);
    }

    // Random logs: the shares add up to 100 % and take only calls of a known tariff.
    void CuotasSumanCien()
    {
        // The last name is no known tariff, so the logs mix calls that count towards the shares
        // with calls that don't.
        const QStringList tarifas{QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                  QStringLiteral("Interprovincial"), QStringLiteral("Ninguna")};
        QRandomGenerator azar(19990523);
        for (int vuelta = 0; vuelta < 300; ++vuelta) {
            Llamadas lista;
            Dinero conTarifa;
            // From 1 to 60 calls: a short log may well hold no call of a known tariff, which is
            // the zero case checked below.
            const int n = 1 + azar.bounded(60);
            for (int i = 0; i < n; ++i) {
                const QString tarifa = tarifas.at(azar.bounded(tarifas.size()));
                // Amounts from 0.0001 to 199.9999, using all four decimals, so that any rounding
                // in the sums would come to light.
                const double importe = azar.bounded(1, 2000000) / 10000.0;
                lista.append(UnaLlamada(DiaDeLaSemana(1 + azar.bounded(7)),
                                        QTime(azar.bounded(24), azar.bounded(60)), importe,
                                        tarifa));
                // The reference total asks EsTarifaValida about each call and adds up its amount
                // without looking at the bands.
                if (Tarifas::EsTarifaValida(tarifa))
                    conTarifa += lista.last().Importe;
            }
            const TotalesFranja franjas = CalcularFranjas(lista);
            // Each call of a known tariff must land in exactly one band. A call lost or counted
            // twice would break this equality, which is checked without any tolerance.
            QCOMPARE(franjas.Punta + franjas.Normal + franjas.Reducida, conTarifa);

            const QString texto = TextoTotales(lista);
            const double punta = CuotaDe(texto, Punta);
            const double normal = CuotaDe(texto, Normal);
            const double reducida = CuotaDe(texto, Reducida);
            // CuotaDe gives -1 for a line it can't find or read, so this stops before adding up
            // shares that aren't there, and shows the whole text.
            QVERIFY2(punta >= 0 && normal >= 0 && reducida >= 0, qPrintable(texto));
            // The amounts are all positive, so a zero total means no call had a known tariff, and
            // the shares must all be zero. Otherwise each share is rounded to two decimals and can
            // be off by 0.005, which makes 0.015 for the three together; the 1e-9 covers the
            // doubles themselves.
            if (conTarifa == Dinero())
                QCOMPARE(punta + normal + reducida, 0.0);
            else
                QVERIFY2(qAbs(punta + normal + reducida - 100.0) <= 0.015 + 1e-9,
                         qPrintable(texto));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaGraficos)
#include "PruebaGraficos.moc"
