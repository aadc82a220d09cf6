// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/ReferenciaTarifas.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Tarifas;

namespace {

// Checks what a phone call costs, how many seconds are shown and billed, and which band colour
// each hour gets. Fixed figures come first, then two broad sweeps: one compares colours with a
// table written out in this file, the other compares random calls with a reference calculation.
// CosteLlamada and SegundosFacturados take part of their input from globals in Tarifas
// (SegundosLlamada, CuantoIVA, Tarifa), so a test has to set those before the call. Amounts are
// compared exactly, to four decimals.
Dinero Pesetas(double valor)
{
    return Dinero::DesdeDouble(valor);
}

// Gives seconds since midnight, the unit of the range limits passed to CosteLlamada: Hora(16, 59,
// 30) is 57600 + 3540 + 30 = 61170. Nothing is range-checked or wrapped at midnight.
constexpr qint32 Hora(int h, int m = 0, int s = 0)
{
    return h * 3600 + m * 60 + s;
}

// The whole-hour table of band colours, written out as published.
quint32 ColorPublicado(const QString& tarifa, int hora, int dia)
{
    const bool metropolitana = tarifa == QLatin1String("Metropolitana");
    // An unknown name has to be turned away before the Sunday rule below, otherwise an empty
    // tariff on day 7 would get the reduced colour instead of 0. The comparison is exact, so small
    // letters do not match.
    if (!metropolitana && tarifa != QLatin1String("Provincial") &&
        tarifa != QLatin1String("Interprovincial"))
        return 0;
    // Sunday is settled before the hour is checked, which is why hours 24 to 255 still come out as
    // reduced on day 7 but as 0 on the other days.
    if (dia == 7)
        return 0xC0FFC0;
    if (dia < 1 || dia > 7 || hora > 23)
        return 0;
    // Saturday has no normal band: hours 8 to 13 are peak, so peak ends at 14:00, and an hour such
    // as 17 is already reduced.
    if (dia == 6)
        return hora >= 8 && hora <= 13 ? 0xC0C0FF : 0xC0FFC0;
    if (hora >= 8 && hora <= 21) {
        // Metropolitana stays at peak for the whole of 8 to 21. The other two tariffs are at peak
        // up to 16 and fall through to normal from 17 to 21.
        if (metropolitana || hora <= 16)
            return 0xC0C0FF;
        return 0xC0FFFF;
    }
    return 0xC0FFC0;
}

} // namespace

class PruebaCosteLlamada : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and again before each data row, so globals left
    // behind by one row cannot change the result of the next.
    void init()
    {
        Tarifas::Tarifa.clear();
        CuantoIVA = 0;
        SegundosLlamada = Dinero();
        Facturados = 0;
    }

    // Expected costs are the initial charge plus price per minute ÷ 60 for each charged second.
    // Metropolitana starts at 11.4, which covers the first 160 s; the other two start at 15 and
    // cover none. The day follows QDate, from 1 for Monday to 7 for Sunday.
    void CifrasDeEjemplo_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<int>("conIVA");
        QTest::addColumn<int>("cuantoIVA");
        QTest::addColumn<Dinero>("coste");

        const QString metro = QStringLiteral("Metropolitana");
        const QString prov = QStringLiteral("Provincial");
        const QString inter = QStringLiteral("Interprovincial");
        QTest::newRow("Metropolitana 100 s covered by the initial charge")
            << metro << 2 << Hora(10) << 100 << 0 << 0 << Pesetas(11.4);
        QTest::newRow("Metropolitana exactly 160 s")
            << metro << 2 << Hora(10) << 160 << 0 << 0 << Pesetas(11.4);
        // One second past the covered 160 adds 4.52 ÷ 60 = 0.0753 to 11.4, which fixes the limit:
        // 160 s are still covered, the 161st is charged.
        QTest::newRow("Metropolitana 161 s charges one peak second")
            << metro << 2 << Hora(10) << 161 << 0 << 0 << Pesetas(11.4753);
        QTest::newRow("Metropolitana 200 s, 40 peak seconds")
            << metro << 2 << Hora(10) << 200 << 0 << 0 << Pesetas(14.4133);
        QTest::newRow("Metropolitana 220 s from 23:00, 60 reduced seconds")
            << metro << 2 << Hora(23) << 220 << 0 << 0 << Pesetas(13.04);
        // The call is split at 17:00: 30 × 15.45 ÷ 60 = 7.725 at peak and 30 × 13.4 ÷ 60 = 6.7 at
        // normal, so 15 + 14.425 = 29.425.
        QTest::newRow("Provincial 16:59:30 crosses into normal")
            << prov << 2 << Hora(16, 59, 30) << 60 << 0 << 0 << Pesetas(29.425);
        QTest::newRow("Provincial 16:59:30 with 16% IVA")
            << prov << 2 << Hora(16, 59, 30) << 60 << 1 << 16 << Pesetas(34.133);
        // Tax is added for switch value 1 alone; 2 has to behave like 0 even though the percentage
        // is 16.
        QTest::newRow("Provincial IVA switch 2 adds no tax")
            << prov << 2 << Hora(16, 59, 30) << 60 << 2 << 16 << Pesetas(29.425);
        QTest::newRow("Provincial IVA 0 percent")
            << prov << 2 << Hora(16, 59, 30) << 60 << 1 << 0 << Pesetas(29.425);
        // 3145 reduced seconds from 07:07:35 and 35 peak ones: exactly 100 before tax.
        QTest::newRow("Metropolitana cost of 100 without IVA")
            << metro << 2 << Hora(7, 4, 55) << 3340 << 0 << 16 << Pesetas(100);
        QTest::newRow("Metropolitana cost of 100 becomes 116 with 16% IVA")
            << metro << 2 << Hora(7, 4, 55) << 3340 << 1 << 16 << Pesetas(116);
        QTest::newRow("Metropolitana cost of 100 with 0% IVA")
            << metro << 2 << Hora(7, 4, 55) << 3340 << 1 << 0 << Pesetas(100);
        // 15 + 3600 × 10.44 ÷ 60 = 641.4. The next row expects the same at 02:00, because Sunday
        // has a single band.
        QTest::newRow("Interprovincial Sunday one hour")
            << inter << 7 << Hora(10) << 3600 << 0 << 0 << Pesetas(641.4);
        QTest::newRow("Interprovincial Sunday one hour at night")
            << inter << 7 << Hora(2) << 3600 << 0 << 0 << Pesetas(641.4);
        QTest::newRow("Interprovincial single second 12:00:00")
            << inter << 2 << Hora(12) << 1 << 0 << 0 << Pesetas(15.6575);
        QTest::newRow("Metropolitana 60 reduced seconds add exactly 1.64")
            << metro << 3 << Hora(3) << 220 << 0 << 0 << Pesetas(13.04);
        QTest::newRow("Provincial empty range is the initial charge")
            << prov << 2 << Hora(10) << 0 << 0 << 0 << Pesetas(15);
        // 255 is the largest percentage a quint8 can hold. With an empty range the tax falls on
        // the initial charge: 15 + 38.25 = 53.25.
        QTest::newRow("Provincial with 255% IVA")
            << prov << 2 << Hora(10) << 0 << 1 << 255 << Pesetas(53.25);
        // An unknown tariff or a day outside 1 to 7 gives zero, without even the initial charge,
        // and the tax switch does not alter that.
        QTest::newRow("Unknown tariff costs nothing")
            << QStringLiteral("provincial") << 2 << Hora(10) << 600 << 1 << 16 << Dinero();
        QTest::newRow("Day 0 costs nothing") << prov << 0 << Hora(10) << 600 << 1 << 16 << Dinero();
        QTest::newRow("Day 8 costs nothing") << metro << 8 << Hora(10) << 600 << 0 << 0 << Dinero();
    }

    void CifrasDeEjemplo()
    {
        QFETCH(QString, tarifa);
        QFETCH(int, dia);
        QFETCH(int, inicio);
        QFETCH(int, segundos);
        QFETCH(int, conIVA);
        QFETCH(int, cuantoIVA);
        QFETCH(Dinero, coste);
        // The length of the call is passed twice, as this global and as the distance between the
        // two limits. The rows keep both equal, as in an ordinary call.
        SegundosLlamada = Dinero::DesdeEntero(segundos);
        CuantoIVA = static_cast<quint8>(cuantoIVA);
        // The end of the range is not charged: a call from 12:00:00 with 1 second covers 43200
        // alone, and an empty range charges no seconds.
        QCOMPARE(CosteLlamada(inicio, inicio + segundos, static_cast<quint8>(dia), tarifa,
                              static_cast<quint8>(conIVA)),
                 coste);
    }

    void ImpuestoRedondeadoAntesDeSumarlo()
    {
        // Provincial on a Sunday, 85 s: 15 + 85 × 6.71 ÷ 60 = 24.50583… → 24.5058, whose
        // 16 % is 3.920928 → 3.9209.
        SegundosLlamada = Dinero::DesdeEntero(85);
        CuantoIVA = 16;
        QCOMPARE(CosteLlamada(0, 85, 7, QStringLiteral("Provincial"), 0), Pesetas(24.5058));
        // This row depends on rounding the cost before the tax is worked out. With full precision
        // up to the end, 24.505833… × 1.16 = 28.426766… would round to 28.4268 instead of 28.4267.
        QCOMPARE(CosteLlamada(0, 85, 7, QStringLiteral("Provincial"), 1), Pesetas(28.4267));
    }

    void NegociacionAntesDelInicio()
    {
        // The meter ran 131 s after 30 s of negotiation: one second beyond the covered 160.
        SegundosLlamada = Dinero::DesdeEntero(161);
        // The range begins 30 s before 10:00, and the covered 160 s are counted from there. They
        // end at 10:02:10, leaving second 36130 as the one charged, at 4.52 ÷ 60.
        const qint32 inicio = Hora(10) - 30;
        QCOMPARE(CosteLlamada(inicio, Hora(10) + 131, 2, QStringLiteral("Metropolitana"), 0),
                 Pesetas(11.4753));
    }

    // Each row names one second and the price per minute it must be charged at. The rows come
    // mostly in pairs on either side of a band change, so a boundary moved by one second makes one
    // of them fail.
    void SegundoCobradoEnSuFranja_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("segundo");
        QTest::addColumn<double>("precio");

        QTest::newRow("Provincial Monday 07:59:59 reduced")
            << "Provincial" << 1 << Hora(7, 59, 59) << 6.71;
        QTest::newRow("Provincial Monday 08:00:00 peak") << "Provincial" << 1 << Hora(8) << 15.45;
        QTest::newRow("Provincial Friday 16:59:59 peak")
            << "Provincial" << 5 << Hora(16, 59, 59) << 15.45;
        QTest::newRow("Provincial Friday 17:00:00 normal") << "Provincial" << 5 << Hora(17) << 13.4;
        QTest::newRow("Interprovincial 21:59:59 normal")
            << "Interprovincial" << 3 << Hora(21, 59, 59) << 25.01;
        QTest::newRow("Interprovincial 22:00:00 reduced")
            << "Interprovincial" << 3 << Hora(22) << 10.44;
        // Metropolitana has no change at 17:00, unlike the Provincial row above for the same time
        // of day.
        QTest::newRow("Metropolitana 17:00:00 peak") << "Metropolitana" << 4 << Hora(17) << 4.52;
        QTest::newRow("Metropolitana 21:59:59 peak")
            << "Metropolitana" << 4 << Hora(21, 59, 59) << 4.52;
        QTest::newRow("Metropolitana 22:00:00 reduced") << "Metropolitana" << 4 << Hora(22) << 1.64;
        QTest::newRow("Metropolitana Saturday 08:00:00 peak")
            << "Metropolitana" << 6 << Hora(8) << 4.52;
        QTest::newRow("Provincial Saturday 13:59:59 peak")
            << "Provincial" << 6 << Hora(13, 59, 59) << 15.45;
        QTest::newRow("Provincial Saturday 14:00:00 reduced")
            << "Provincial" << 6 << Hora(14) << 6.71;
        QTest::newRow("Interprovincial Saturday 17:00:00 reduced, no normal")
            << "Interprovincial" << 6 << Hora(17) << 10.44;
        QTest::newRow("Interprovincial Sunday 12:00:00 reduced")
            << "Interprovincial" << 7 << Hora(12) << 10.44;
        QTest::newRow("Provincial Monday 23:59:59 reduced")
            << "Provincial" << 1 << Hora(23, 59, 59) << 6.71;
        // Seconds before 0 or from 86400 on are charged on Sunday and ignored on the other days
        // tried here. A price of 0.0 means that just the initial charge remains.
        QTest::newRow("Provincial Sunday second before midnight counts")
            << "Provincial" << 7 << -1 << 6.71;
        QTest::newRow("Provincial Monday second before midnight counts not")
            << "Provincial" << 1 << -1 << 0.0;
        QTest::newRow("Provincial Tuesday second 86400 counts not")
            << "Provincial" << 2 << 86400 << 0.0;
        QTest::newRow("Provincial Sunday second 86400 counts")
            << "Provincial" << 7 << 86400 << 6.71;
    }

    // Isolates a single charged second. The range ends just after it and, for Metropolitana,
    // starts 160 s earlier, so that the covered part stops right before it. For 22:00:00 the range
    // is 79040 to 79201 and the cost 11.4 + 1.64 ÷ 60 = 11.4273.
    void SegundoCobradoEnSuFranja()
    {
        QFETCH(QString, tarifa);
        QFETCH(int, dia);
        QFETCH(int, segundo);
        QFETCH(double, precio);
        // Any length well above 160 would do. It is deliberately not the length of the range,
        // which is 161 s or 1 s here.
        SegundosLlamada = Dinero::DesdeEntero(1000);
        const bool metro = tarifa == QLatin1String("Metropolitana");
        const double inicial = metro ? 11.4 : 15;
        const qint32 inicio = segundo - (metro ? 160 : 0);
        QCOMPARE(CosteLlamada(inicio, segundo + 1, static_cast<quint8>(dia), tarifa, 0),
                 Pesetas(inicial + precio / 60));
    }

    // Two results are expected per row: the returned seconds and the value left in Facturados. For
    // Metropolitana the first is the distance to 160 in either direction, so 10 s shows 150 still
    // to go and 175 s shows 15 used, while Facturados stays at 0 until the 160 are exceeded.
    void SegundosFacturados_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<Dinero>("segundos");
        QTest::addColumn<int>("mostrados");
        QTest::addColumn<int>("facturados");
        QTest::newRow("Metropolitana 10 s counts down 150")
            << "Metropolitana" << Pesetas(10) << 150 << 0;
        QTest::newRow("Metropolitana 160 s") << "Metropolitana" << Pesetas(160) << 0 << 0;
        QTest::newRow("Metropolitana 175 s") << "Metropolitana" << Pesetas(175) << 15 << 15;
        // Halves round away from zero on both sides of 160: 160.5 and 159.5 both show 1, but just
        // the former is billed.
        QTest::newRow("Metropolitana 160.5 rounds away to 1")
            << "Metropolitana" << Pesetas(160.5) << 1 << 1;
        QTest::newRow("Metropolitana 159.5 rounds away to 1 still covered")
            << "Metropolitana" << Pesetas(159.5) << 1 << 0;
        QTest::newRow("Metropolitana 159.4999") << "Metropolitana" << Pesetas(159.4999) << 1 << 0;
        QTest::newRow("Metropolitana 0 s") << "Metropolitana" << Dinero() << 160 << 0;
        QTest::newRow("Provincial 175 s") << "Provincial" << Pesetas(175) << 175 << 175;
        QTest::newRow("Provincial 174.5 rounds up") << "Provincial" << Pesetas(174.5) << 175 << 175;
        QTest::newRow("Interprovincial 174.4999")
            << "Interprovincial" << Pesetas(174.4999) << 174 << 174;
        // A name that does not match exactly loses the 160 covered seconds and is merely rounded,
        // so 10.5 gives 11 for both results.
        QTest::newRow("Unknown tariff rounds the seconds")
            << "metropolitana" << Pesetas(10.5) << 11 << 11;
        QTest::newRow("Empty tariff") << "" << Pesetas(42) << 42 << 42;
    }

    void SegundosFacturados()
    {
        QFETCH(QString, tarifa);
        QFETCH(Dinero, segundos);
        QFETCH(int, mostrados);
        QFETCH(int, facturados);
        Tarifas::Tarifa = tarifa;
        SegundosLlamada = segundos;
        // A value no row expects. Several rows expect 0, which init() has already stored, so
        // without this they would pass even if Facturados were not written.
        Facturados = -7;
        // This call has to come before the check of Facturados, which it fills in as a side
        // effect.
        QCOMPARE(Tarifas::SegundosFacturados(), mostrados);
        QCOMPARE(Facturados, facturados);
    }

    // Covers the edges of the bands and the odd inputs: hours past 23, days 0 and 8, and names
    // that do not match. A colour of 0 stands for no band.
    void ColorFranja_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<int>("hora");
        QTest::addColumn<int>("dia");
        QTest::addColumn<quint32>("color");
        QTest::newRow("Metropolitana 21 Tuesday peak") << "Metropolitana" << 21 << 2 << 0xC0C0FFu;
        QTest::newRow("Provincial 21 Tuesday normal") << "Provincial" << 21 << 2 << 0xC0FFFFu;
        QTest::newRow("Provincial 22 Tuesday reduced") << "Provincial" << 22 << 2 << 0xC0FFC0u;
        QTest::newRow("Interprovincial 16 Friday peak")
            << "Interprovincial" << 16 << 5 << 0xC0C0FFu;
        QTest::newRow("Interprovincial 17 Friday normal")
            << "Interprovincial" << 17 << 5 << 0xC0FFFFu;
        QTest::newRow("Metropolitana Saturday 13 peak") << "Metropolitana" << 13 << 6 << 0xC0C0FFu;
        QTest::newRow("Metropolitana Saturday 14 reduced")
            << "Metropolitana" << 14 << 6 << 0xC0FFC0u;
        QTest::newRow("Sunday hour 24 reduced") << "Provincial" << 24 << 7 << 0xC0FFC0u;
        QTest::newRow("Sunday hour 255 reduced") << "Interprovincial" << 255 << 7 << 0xC0FFC0u;
        QTest::newRow("Provincial hour 24 Monday none") << "Provincial" << 24 << 1 << 0u;
        QTest::newRow("Provincial day 0 none") << "Provincial" << 10 << 0 << 0u;
        QTest::newRow("Provincial day 8 none") << "Provincial" << 10 << 8 << 0u;
        QTest::newRow("Empty tariff on Sunday none") << "" << 10 << 7 << 0u;
        QTest::newRow("Small letters none") << "provincial" << 10 << 2 << 0u;
    }

    void ColorFranja()
    {
        QFETCH(QString, tarifa);
        QFETCH(int, hora);
        QFETCH(int, dia);
        QFETCH(quint32, color);
        QCOMPARE(Tarifas::ColorFranja(static_cast<quint8>(hora), static_cast<quint8>(dia), tarifa),
                 color);
    }

    // Compares 5 names × 10 days × 256 hours with ColorPublicado. The null name and "X" must give
    // 0 on all days, Sunday included.
    void ColorFranjaEnTodasLasHoras()
    {
        const QString nombres[] = {QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                   QStringLiteral("Interprovincial"), QString(),
                                   QStringLiteral("X")};
        for (const QString& tarifa : nombres) {
            for (int dia = 0; dia <= 9; ++dia) {
                // The counter is an int because a quint8 would wrap from 255 to 0 and the loop
                // would not end.
                for (int hora = 0; hora <= 255; ++hora) {
                    const quint32 color = Tarifas::ColorFranja(static_cast<quint8>(hora),
                                                               static_cast<quint8>(dia), tarifa);
                    if (color != ColorPublicado(tarifa, hora, dia))
                        QFAIL(qPrintable(
                            QStringLiteral("%1 hour %2 day %3").arg(tarifa).arg(hora).arg(dia)));
                    // Checked apart from the table, so that a mistake repeated in ColorPublicado
                    // could not hide a normal band for Metropolitana.
                    if (tarifa == QLatin1String("Metropolitana"))
                        QVERIFY(color != 0xC0FFFF);
                }
            }
        }
    }

    // Runs 20000 random calls through CosteLlamada and the reference, and stops at the first
    // difference. Invalid days, wrong names and reversed ranges are included on purpose, since
    // both must agree on those too.
    void IgualQueSegundoASegundo()
    {
        const QString nombres[] = {
            QStringLiteral("Metropolitana"),   QStringLiteral("Provincial"),
            QStringLiteral("Interprovincial"), QStringLiteral("metropolitana"),
            QStringLiteral("Provincial "),     QString()};
        // The fixed seed repeats the same cases on each run, so a reported case number can be
        // found again. Adding or removing a draw changes the cases that follow it.
        QRandomGenerator azar(20240229);
        // Picks a range limit, favouring the places where an error of one second would show: both
        // ends of the day, up to 300 s outside it, and the band changes. The remaining draws fall
        // between -300 and 86699.
        const auto extremo = [&azar]() -> qint32 {
            switch (azar.bounded(10)) {
            case 0:
                return 0;
            case 1:
                return 86399;
            case 2:
                return 86400;
            case 3:
                return -1 - azar.bounded(300);
            case 4:
                return 86400 + azar.bounded(300);
            case 5: // near a band boundary
            {
                // These are 08:00, 14:00, 17:00 and 22:00. The upper bound of bounded() is
                // excluded, so the offset runs from -3 to 3.
                const qint32 fronteras[] = {28800, 50400, 61200, 79200};
                return fronteras[azar.bounded(4)] + azar.bounded(-3, 4);
            }
            default:
                return azar.bounded(-300, 86700);
            }
        };
        for (int caso = 0; caso < 20000; ++caso) {
            const QString& tarifa = nombres[azar.bounded(6)];
            const quint8 dia = static_cast<quint8>(azar.bounded(9));
            qint32 inicio = extremo();
            // One end in four is drawn independently and may lie far before the start. The others
            // fall from 20 s before it to 3999 s after it, which also yields empty ranges.
            qint32 fin = azar.bounded(4) == 0 ? extremo() : inicio + azar.bounded(-20, 4000);
            const quint8 conIVA = static_cast<quint8>(azar.bounded(3));
            const quint8 cuanto =
                static_cast<quint8>(azar.bounded(4) == 0 ? azar.bounded(256) : 16);
            // Half of the lengths are whole seconds from 155 to 165, around the 160 covered by
            // Metropolitana. They are unrelated to the range, so both inputs are tested
            // separately.
            qint64 diezmilesimas = azar.bounded(2) == 0 ? qint64(azar.bounded(155, 166)) * 10000
                                                        : qint64(azar.bounded(0, 100000)) * 10000;
            // A third of the cases move by up to half a second, to exercise rounding. Starting
            // from 0 s this can give a slightly negative length.
            diezmilesimas += azar.bounded(3) == 0 ? azar.bounded(-5000, 5000) : 0;
            const Dinero segundos = Dinero::DesdeDiezmilesimas(diezmilesimas);

            SegundosLlamada = segundos;
            CuantoIVA = cuanto;
            const Dinero obtenido = CosteLlamada(inicio, fin, dia, tarifa, conIVA);
            // The reference receives the seconds and the percentage as arguments, while
            // CosteLlamada reads them from the globals set just above.
            const Dinero esperado =
                Referencia::CosteLlamada(inicio, fin, dia, tarifa, conIVA, segundos, cuanto);
            if (obtenido != esperado)
                QFAIL(qPrintable(
                    QStringLiteral(
                        "case %1: \"%2\" day %3 %4..%5 IVA %6/%7 seconds %8: %9, expected %10")
                        .arg(caso)
                        .arg(tarifa)
                        .arg(dia)
                        .arg(inicio)
                        .arg(fin)
                        .arg(conIVA)
                        .arg(cuanto)
                        .arg(segundos.TextoArchivo(), obtenido.TextoArchivo(),
                             esperado.TextoArchivo())));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaCosteLlamada)
#include "PruebaCosteLlamada.moc"
