// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/General.h"
#include "support/core/ReferenciaTarifas.h"
#include "tariffs/CalculoLlamada.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

#include <ctime>

using namespace Tarifas;

namespace {

/** A local moment given by its wall-clock reading and the UTC offset in force (hours). */
QDateTime Momento(int anio, int mes, int dia, int h, int m, int s = 0, int desfase = 1, int ms = 0)
{
    // The offset settles which instant is meant when the clock reads the same twice: 31 October
    // 2027 02:58 is 00:58 UTC with desfase 2 and 01:58 UTC with desfase 1. The default suits
    // winter dates; summer ones must pass 2. toLocalTime then gives the same instant as a local
    // time.
    return QDateTime(QDate(anio, mes, dia), QTime(h, m, s, ms), Qt::OffsetFromUTC, desfase * 3600)
        .toLocalTime();
}

Dinero Pesetas(double valor)
{
    return Dinero::DesdeDouble(valor);
}

/** Counts of real seconds [desde, hasta), extended as a call goes on. */
struct CuentaIncremental
{
    // Not owned. It has to be set before Extender counts anything, because the band of each second
    // is asked of it.
    const Referencia::Tarifa* Tarifa = nullptr;
    // Epoch second of the first one charged: the start less the negotiation, or the start plus 160
    // for Metropolitana.
    qint64 Desde = 0;
    // One past the last second already counted.
    qint64 Hasta = 0;
    Referencia::Cuentas Cuentas;

    // Adds only the seconds not yet counted, so a whole call costs one step per second instead of
    // a recount at every tick. An earlier hasta takes nothing away: when the clock goes back, the
    // caller must empty Cuentas and put Hasta back to Desde.
    void Extender(qint64 hasta)
    {
        // The larger of the two lets a Hasta left at 0 begin at Desde.
        for (qint64 e = std::max(Desde, Hasta); e < hasta; ++e)
            Cuentas.Sumar(Referencia::BandaReal(*Tarifa, e));
        Hasta = std::max(Hasta, hasta);
    }
};

} // namespace

// Holds CalcularLlamada to three yardsticks: sums worked out by hand, the reference that prices
// real seconds, and, for calls within one day, CosteLlamada.
class PruebaCalcularLlamada : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The cases are written for the Spanish mainland clock.
        qputenv("TZ", "Europe/Madrid");
        // The C library may have read the zone already; tzset makes it take the new TZ. This has
        // to come before the first local time is built.
        tzset();
        // Proves that the zone took effect in winter and in summer. If it did not, Qt Test runs
        // none of the tests after a failed initTestCase.
        QCOMPARE(Momento(2027, 1, 15, 12, 0).offsetFromUtc(), 3600);
        QCOMPARE(Momento(2027, 7, 15, 12, 0, 0, 2).offsetFromUtc(), 7200);
    }

    // The sums come from rates per minute plus an initial charge. Provincial Friday 23:00 to
    // Saturday 09:00 has nine reduced hours and one peak hour: 15 + 540 * 6.71 + 60 * 15.45 =
    // 4565.4. One reduced hour of Interprovincial is 15 + 60 * 10.44 = 641.4.
    void LlamadasLargas_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<int>("negociacion");
        QTest::addColumn<int>("conIVA");
        QTest::addColumn<Dinero>("coste");
        // Shown and billed seconds part while Metropolitana's 160 covered seconds last: after 120
        // s, 40 are still left to show and 0 are billed.
        QTest::addColumn<int>("mostrados");
        QTest::addColumn<int>("facturados");

        const QString metro = QStringLiteral("Metropolitana");
        const QString prov = QStringLiteral("Provincial");
        const QString inter = QStringLiteral("Interprovincial");

        QTest::newRow("Provincial Tuesday 23:50 to Wednesday 00:10")
            << prov << Momento(2027, 3, 2, 23, 50) << Momento(2027, 3, 3, 0, 10) << 0 << 0
            << Pesetas(15 + 1200 * 6.71 / 60) << 1200 << 1200;
        QTest::newRow("Provincial Friday 23:00 to Saturday 09:00, Saturday 08:00 peak")
            << prov << Momento(2027, 3, 5, 23, 0) << Momento(2027, 3, 6, 9, 0) << 0 << 0
            << Pesetas(4565.4) << 36000 << 36000;
        // The tax is laid on the whole sum, the initial charge included: 4565.4 * 1.16 = 5295.864.
        QTest::newRow("Provincial Friday 23:00 to Saturday 09:00 with 16% IVA")
            << prov << Momento(2027, 3, 5, 23, 0) << Momento(2027, 3, 6, 9, 0) << 0 << 1
            << Pesetas(5295.864) << 36000 << 36000;
        QTest::newRow("Interprovincial Saturday 23:30 to Sunday 00:30")
            << inter << Momento(2027, 3, 6, 23, 30) << Momento(2027, 3, 7, 0, 30) << 0 << 0
            << Pesetas(641.4) << 3600 << 3600;
        QTest::newRow("Provincial Saturday 23:30 to Sunday 09:00, Sunday reduced")
            << prov << Momento(2027, 3, 6, 23, 30) << Momento(2027, 3, 7, 9, 0) << 0 << 0
            << Pesetas(3839.7) << 34200 << 34200;
        QTest::newRow("Provincial Sunday 23:00 to Monday 09:00, Monday 08:00 peak")
            << prov << Momento(2027, 3, 7, 23, 0) << Momento(2027, 3, 8, 9, 0) << 0 << 0
            << Pesetas(4565.4) << 36000 << 36000;
        // The charge begins at 23:59:50 on Tuesday, 20 s before the start, which makes 50 + 20 =
        // 70 s.
        QTest::newRow("Provincial 10 s after midnight, negotiation 20 s on the day before")
            << prov << Momento(2027, 3, 3, 0, 0, 10) << Momento(2027, 3, 3, 0, 1) << 20 << 0
            << Pesetas(15 + 70 * 6.71 / 60) << 70 << 70;
        QTest::newRow("Metropolitana 160 s straddle midnight, still covered")
            << metro << Momento(2027, 3, 2, 23, 59) << Momento(2027, 3, 3, 0, 1) << 0 << 0
            << Pesetas(11.4) << 40 << 0;
        QTest::newRow("Metropolitana 160 s straddle midnight, 20 s charged")
            << metro << Momento(2027, 3, 2, 23, 58) << Momento(2027, 3, 3, 0, 1) << 0 << 0
            << Pesetas(11.4 + 20 * 1.64 / 60) << 20 << 20;
        // The cover runs from 23:58:00 to 00:00:40, so all of the 140 charged seconds belong to
        // the new day.
        QTest::newRow("Metropolitana covered seconds end after midnight")
            << metro << Momento(2027, 3, 2, 23, 58) << Momento(2027, 3, 3, 0, 3) << 0 << 0
            << Pesetas(11.4 + 140 * 1.64 / 60) << 140 << 140;
        // Reduced from 22:00 to 08:00, which is 7200 + 28800 s, and dearer in the hour before and
        // the hour after. The 160 covered seconds come off the first hour, so 43200 - 160 = 43040
        // are billed.
        QTest::newRow("Metropolitana Friday 21:00 to Saturday 09:00")
            << metro << Momento(2027, 3, 5, 21, 0) << Momento(2027, 3, 6, 9, 0) << 0 << 0
            << Pesetas((7200 + 28800) * 1.64 / 60 + 11.4 + (3600 - 160 + 3600) * 4.52 / 60) << 43040
            << 43040;
        QTest::newRow("Interprovincial spring change 01:30 to 03:30 is one hour")
            << inter << Momento(2027, 3, 28, 1, 30) << Momento(2027, 3, 28, 3, 30, 0, 2) << 0 << 0
            << Pesetas(641.4) << 3600 << 3600;
        QTest::newRow("Provincial Saturday 23:00 to Sunday 03:30 across spring change")
            << prov << Momento(2027, 3, 27, 23, 0) << Momento(2027, 3, 28, 3, 30, 0, 2) << 0 << 0
            << Pesetas(1424.1) << 12600 << 12600;
        // The hour from 02:00 to 03:00 happens twice: 15 + 180 * 10.44 = 1894.2.
        QTest::newRow("Interprovincial autumn change 01:30 to 03:30 is three hours")
            << inter << Momento(2027, 10, 31, 1, 30, 0, 2) << Momento(2027, 10, 31, 3, 30) << 0 << 0
            << Pesetas(1894.2) << 10800 << 10800;
        // From 00:58 to 01:02 UTC there are 240 s, 80 of them beyond the cover, though the clock
        // reads 56 minutes less at the end.
        QTest::newRow("Metropolitana inside the repeated hour, clock reads backwards")
            << metro << Momento(2027, 10, 31, 2, 58, 0, 2) << Momento(2027, 10, 31, 2, 2) << 0 << 0
            << Pesetas(11.4 + 80 * 1.64 / 60) << 80 << 80;
        // From Saturday 18:00 UTC to Monday 08:00 UTC there are 38 hours, 37 reduced and one peak:
        // 15 + 2220 * 6.71 + 60 * 15.45 = 15838.2.
        QTest::newRow("Provincial Saturday 20:00 to Monday 09:00 across autumn change")
            << prov << Momento(2027, 10, 30, 20, 0, 0, 2) << Momento(2027, 11, 1, 9, 0) << 0 << 0
            << Pesetas(15838.2) << 136800 << 136800;
        // The fractions are dropped from each moment before subtracting: 10:03:20 less 10:00:00
        // gives 200 s and 40 charged. Cutting the real 199.5 s down would give 39.
        QTest::newRow("Metropolitana fractions of a second")
            << metro << Momento(2027, 3, 2, 10, 0, 0, 1, 700)
            << Momento(2027, 3, 2, 10, 3, 20, 1, 200) << 0 << 0 << Pesetas(11.4 + 40 * 4.52 / 60)
            << 40 << 40;
        // The name is matched with its case, so no tariff is found. The seconds are counted all
        // the same, and the tax adds nothing to a cost of zero.
        QTest::newRow("Unknown tariff across midnight costs nothing")
            << QStringLiteral("PROVINCIAL") << Momento(2027, 3, 2, 23, 50)
            << Momento(2027, 3, 3, 0, 10) << 0 << 1 << Dinero() << 1200 << 1200;
    }

    void LlamadasLargas()
    {
        QFETCH(QString, tarifa);
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, ahora);
        QFETCH(int, negociacion);
        QFETCH(int, conIVA);
        QFETCH(Dinero, coste);
        QFETCH(int, mostrados);
        QFETCH(int, facturados);

        const EstadoLlamada estado =
            CalcularLlamada(inicio, ahora, static_cast<quint8>(negociacion), tarifa,
                            static_cast<quint8>(conIVA), 16);
        QCOMPARE(estado.Coste, coste);
        QCOMPARE(estado.Mostrados, mostrados);
        QCOMPARE(estado.Facturados, facturados);
        QCOMPARE(estado.Coste,
                 Referencia::CosteReal(inicio, ahora, static_cast<quint8>(negociacion), tarifa,
                                       static_cast<quint8>(conIVA), 16));
        // SegundosLlamada keeps the fraction that billing drops. A millisecond is ten
        // ten-thousandths of a second: 199.5 s are 199500 ms, or 1995000 ten-thousandths, before
        // the negotiation is added.
        QCOMPARE(estado.SegundosLlamada, Dinero::DesdeDiezmilesimas(inicio.msecsTo(ahora) * 10) +
                                             Dinero::DesdeEntero(negociacion));
    }

    void MismasCifrasEnCualquierFormaDelMomento()
    {
        // The same two instants given as local, UTC and fixed-offset times, in the repeated
        // autumn hour and on either side of it.
        const QDateTime inicios[] = {Momento(2027, 10, 31, 2, 30, 0, 2),
                                     Momento(2027, 10, 31, 2, 30, 0, 1),
                                     Momento(2027, 10, 30, 23, 0, 0, 2)};
        for (const QDateTime& inicio : inicios) {
            for (int minutos : {10, 40, 70, 200}) {
                const QDateTime ahora = inicio.addSecs(minutos * 60).toLocalTime();
                const QString tarifa = QStringLiteral("Provincial");
                const EstadoLlamada local = CalcularLlamada(inicio, ahora, 5, tarifa, 1, 16);
                const EstadoLlamada utc =
                    CalcularLlamada(inicio.toUTC(), ahora.toUTC(), 5, tarifa, 1, 16);
                // Five hours west of UTC the first two starts read as 30 October, so a day or an
                // hour taken from them without converting to local time could land in the wrong
                // band.
                const EstadoLlamada desfase =
                    CalcularLlamada(inicio.toOffsetFromUtc(-18000), ahora, 5, tarifa, 1, 16);
                // Provincial has no covered seconds, so the 5 s of negotiation are simply added:
                // 40 minutes give 2400 + 5 = 2405.
                QCOMPARE(local.Facturados, minutos * 60 + 5);
                QCOMPARE(utc.Coste, local.Coste);
                QCOMPARE(desfase.Coste, local.Coste);
                QCOMPARE(utc.SegundosLlamada, local.SegundosLlamada);
                QCOMPARE(local.Coste, Referencia::CosteReal(inicio, ahora, 5, tarifa, 1, 16));
            }
        }
    }

    // Without a valid start nothing is charged, not even the 20 s of negotiation or the initial
    // charge.
    void SinMomentoNoHayLlamada()
    {
        const EstadoLlamada estado = CalcularLlamada(QDateTime(), Momento(2027, 3, 2, 10, 0), 20,
                                                     QStringLiteral("Provincial"), 1, 16);
        QCOMPARE(estado.Coste, Dinero());
        QCOMPARE(estado.SegundosLlamada, Dinero());
        QCOMPARE(estado.Mostrados, 0);
        QCOMPARE(estado.Facturados, 0);
    }

    // CosteLlamada works with seconds of the day and one weekday, so the random calls are kept to
    // those that begin, end and charge within one date and one UTC offset.
    void DentroDeUnDiaIgualQueCosteLlamada()
    {
        // The last name is one letter short of the one before; the two calculations must agree on
        // it as well.
        const QString nombres[] = {QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                   QStringLiteral("Interprovincial"),
                                   QStringLiteral("Interprovincia")};
        QRandomGenerator azar(19990301);
        const QDate primero(2026, 1, 1);
        int probados = 0;
        while (probados < 5000) {
            const QDate fecha = primero.addDays(azar.bounded(3 * 365));
            const quint8 negociacion =
                static_cast<quint8>(azar.bounded(3) == 0 ? azar.bounded(256) : 20);
            // Never below negociacion, so that the subtraction made for CosteLlamada cannot go
            // under 0 into the previous day.
            const int desde = azar.bounded(negociacion, 86400);
            // One in four lasts 150 to 174 s, close to the 160 s where Metropolitana begins to
            // charge.
            const int duracion =
                azar.bounded(4) == 0 ? azar.bounded(150, 175) : azar.bounded(0, 86400);
            const int hasta = desde + duracion;
            if (hasta > 86399)
                continue;
            const QDateTime inicio(
                fecha, QTime::fromMSecsSinceStartOfDay(desde * 1000 + azar.bounded(1000)));
            const QDateTime ahora(
                fecha, QTime::fromMSecsSinceStartOfDay(hasta * 1000 + azar.bounded(1000)));
            // Across a clock change the difference in seconds of the day is not the real length.
            // With a duracion of 0 the random milliseconds may also put the end before the start.
            if (inicio.offsetFromUtc() != ahora.offsetFromUtc() || ahora < inicio)
                continue;
            // The first second of the hour skipped in spring does not exist.
            if (inicio.time() !=
                    QTime::fromMSecsSinceStartOfDay(desde * 1000 + inicio.time().msec()) ||
                ahora.date() != fecha || inicio.date() != fecha)
                continue;
            ++probados;
            const QString& tarifa = nombres[azar.bounded(4)];
            const quint8 conIVA = static_cast<quint8>(azar.bounded(2));
            const quint8 cuanto = static_cast<quint8>(azar.bounded(256));

            const EstadoLlamada estado =
                CalcularLlamada(inicio, ahora, negociacion, tarifa, conIVA, cuanto);

            // CosteLlamada is given no tax rate and SegundosFacturados no argument at all: they
            // depend on these globals, which have to be set first. SegundosLlamada is copied from
            // estado, so its own value is not checked here.
            Tarifas::Tarifa = tarifa;
            CuantoIVA = cuanto;
            SegundosLlamada = estado.SegundosLlamada;
            // The charge starts negociacion seconds early: a start at 10:00:00 with 20 s is passed
            // as 36000 - 20 = 35980.
            const Dinero coste =
                CosteLlamada(General::SegundosDelDia(inicio.time()) - negociacion,
                             General::SegundosDelDia(ahora.time()),
                             static_cast<quint8>(fecha.dayOfWeek()), tarifa, conIVA);
            const qint32 mostrados = SegundosFacturados();
            const QString caso = QStringLiteral("%1 %2 → %3 negotiation %4")
                                     .arg(tarifa, inicio.toString(Qt::ISODateWithMs),
                                          ahora.toString(Qt::ISODateWithMs))
                                     .arg(negociacion);
            QVERIFY2(estado.Coste == coste, qPrintable(caso));
            QVERIFY2(estado.Mostrados == mostrados, qPrintable(caso));
            QVERIFY2(estado.Facturados == Facturados, qPrintable(caso));
        }
    }

    void CadaSegundoDeUnaLlamadaLarga()
    {
        // A call ticking about once a second from Friday evening to Saturday morning,
        // with another call asked for now and then, and the clock once set back.
        const Referencia::Tarifa* referencia = Referencia::Buscar(QStringLiteral("Provincial"));
        const QDateTime inicio = Momento(2027, 3, 5, 21, 30, 0, 1, 300);
        const quint8 negociacion = 20;
        CuentaIncremental cuenta;
        cuenta.Tarifa = referencia;
        // The negotiation is charged too, so counting starts 20 s before the whole second in which
        // the call began.
        cuenta.Desde = inicio.toSecsSinceEpoch() - negociacion;
        cuenta.Hasta = cuenta.Desde;

        QRandomGenerator azar(7);
        QDateTime ahora = inicio;
        for (int tick = 0; tick < 12 * 3600; ++tick) {
            // Steps of 900 to 1099 ms make some ticks fall in the same whole second and others
            // jump over one.
            ahora = ahora.addMSecs(azar.bounded(900, 1100));
            if (tick == 10000) { // just after midnight, set back to Friday evening
                ahora = ahora.addSecs(-2 * 3600);
                // Extender never counts backwards, so the tally starts again from the first
                // charged second.
                cuenta.Hasta = cuenta.Desde;
                cuenta.Cuentas = {};
            }
            cuenta.Extender(ahora.toMSecsSinceEpoch() / 1000);
            const EstadoLlamada estado =
                CalcularLlamada(inicio, ahora, negociacion, QStringLiteral("Provincial"), 0, 16);
            const Dinero esperado = Referencia::Importe(*referencia, cuenta.Cuentas);
            if (estado.Coste != esperado)
                QFAIL(qPrintable(QStringLiteral("tick %1 at %2: %3, expected %4")
                                     .arg(tick)
                                     .arg(ahora.toString(Qt::ISODate), estado.Coste.TextoArchivo(),
                                          esperado.TextoArchivo())));
            // CosteReal starts from nothing each time, so it is asked only now and then. This
            // other call also comes between two ticks of the first, which must still get its own
            // figures at the next one.
            if (tick % 997 == 0) {
                const QDateTime otroInicio = ahora.addSecs(-azar.bounded(1, 90000));
                QCOMPARE(
                    CalcularLlamada(otroInicio, ahora, 0, QStringLiteral("Interprovincial"), 1, 16)
                        .Coste,
                    Referencia::CosteReal(otroInicio, ahora, 0, QStringLiteral("Interprovincial"),
                                          1, 16));
            }
        }
    }

    // The three counts tell how a holiday moves seconds between bands, which the sum alone would
    // not show. In the Monday row with holidays on, 21:00 to 22:00 is normal, 3600 s, and the
    // eleven hours to 09:00 are reduced, 39600 s, because the holiday has no peak at 08:00.
    void FestivosCruzandoMedianoche_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<bool>("festivos");
        QTest::addColumn<Dinero>("coste");
        QTest::addColumn<qint64>("reducidos");
        QTest::addColumn<qint64>("normales");
        QTest::addColumn<qint64>("punta");

        const QString metro = QStringLiteral("Metropolitana");
        const QString prov = QStringLiteral("Provincial");
        // Monday 11 October 2027 into Tuesday 12 October, a national holiday.
        QTest::newRow("Provincial Monday 21:00 into 12 October, holidays on")
            << prov << Momento(2027, 10, 11, 21, 0, 0, 2) << Momento(2027, 10, 12, 9, 0, 0, 2)
            << true << Pesetas(39600 * 6.71 / 60 + 15 + 3600 * 13.4 / 60) << qint64(39600)
            << qint64(3600) << qint64(0);
        // Tuesday now has its peak from 08:00: 15 + 600 * 6.71 + 60 * 13.4 + 60 * 15.45 = 5772.
        QTest::newRow("Provincial Monday 21:00 into 12 October, holidays off")
            << prov << Momento(2027, 10, 11, 21, 0, 0, 2) << Momento(2027, 10, 12, 9, 0, 0, 2)
            << false << Pesetas(5772) << qint64(36000) << qint64(3600) << qint64(3600);
        // The 160 covered seconds belong to no band, so the counts add up to 39600 - 160 = 39440.
        QTest::newRow("Metropolitana Thursday 23:00 into Good Friday, holidays on")
            << metro << Momento(2027, 3, 25, 23, 0) << Momento(2027, 3, 26, 10, 0) << true
            << Pesetas((3600 - 160 + 36000) * 1.64 / 60 + 11.4) << qint64(39440) << qint64(0)
            << qint64(0);
        QTest::newRow("Metropolitana Thursday 23:00 into Good Friday, holidays off")
            << metro << Momento(2027, 3, 25, 23, 0) << Momento(2027, 3, 26, 10, 0) << false
            << Pesetas((3600 - 160 + 28800) * 1.64 / 60 + 11.4 + 7200 * 4.52 / 60) << qint64(32240)
            << qint64(0) << qint64(7200);
        QTest::newRow("Provincial Sunday 24 December 2028 into Christmas Day, a Monday")
            << prov << Momento(2028, 12, 24, 23, 0) << Momento(2028, 12, 25, 9, 0) << true
            << Pesetas(36000 * 6.71 / 60 + 15) << qint64(36000) << qint64(0) << qint64(0);
        QTest::newRow("Provincial 31 December 2027 into New Year's Day, a Saturday")
            << prov << Momento(2027, 12, 31, 21, 30) << Momento(2028, 1, 1, 9, 30) << true
            << Pesetas((7200 + 34200) * 6.71 / 60 + 15 + 1800 * 13.4 / 60) << qint64(41400)
            << qint64(1800) << qint64(0);
        // Here the holiday is the day of the start: 21:00 to 22:00 is already reduced, and the
        // peak is back at 08:00 on Tuesday.
        QTest::newRow("Provincial from Monday 6 December 21:00 to Tuesday 08:30")
            << prov << Momento(2027, 12, 6, 21, 0) << Momento(2027, 12, 7, 8, 30) << true
            << Pesetas(39600 * 6.71 / 60 + 15 + 1800 * 15.45 / 60) << qint64(39600) << qint64(0)
            << qint64(1800);
    }

    void FestivosCruzandoMedianoche()
    {
        QFETCH(QString, tarifa);
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, ahora);
        QFETCH(bool, festivos);
        QFETCH(Dinero, coste);
        QFETCH(qint64, reducidos);
        QFETCH(qint64, normales);
        QFETCH(qint64, punta);

        const EstadoLlamada estado = CalcularLlamada(inicio, ahora, 0, tarifa, 0, 16, festivos);
        QCOMPARE(estado.Coste, coste);
        QCOMPARE(estado.SegundosFranja[0], reducidos);
        QCOMPARE(estado.SegundosFranja[1], normales);
        QCOMPARE(estado.SegundosFranja[2], punta);
        QCOMPARE(estado.Coste, Referencia::CosteReal(inicio, ahora, 0, tarifa, 0, 16, festivos));
        // The same call asked the other way round straight after: the counts kept
        // between ticks must not carry the switch over.
        CalculoLlamada calculo;
        QCOMPARE(calculo.Calcular(inicio, ahora, 0, tarifa, 0, 16, festivos).Coste, coste);
        const EstadoLlamada otro = calculo.Calcular(inicio, ahora, 0, tarifa, 0, 16, !festivos);
        QCOMPARE(otro.Coste, Referencia::CosteReal(inicio, ahora, 0, tarifa, 0, 16, !festivos));
        QCOMPARE(CalcularLlamada(inicio, ahora, 0, tarifa, 0, 16, !festivos).Coste, otro.Coste);
    }

    void AzarConFestivosComoLaReferencia()
    {
        // Calls begun near a holiday of 2026 to 2029, some across the clock changes, with
        // the switch on and off, against the reference one second at a time.
        const QString nombres[] = {QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                   QStringLiteral("Interprovincial")};
        QVector<QDate> cercanos;
        // Takes each holiday and the day before it, since a call begun on the eve can run into the
        // holiday.
        for (QDate d(2026, 1, 1); d <= QDate(2029, 12, 31); d = d.addDays(1)) {
            if (Referencia::FestivoNacional(d.year(), d.month(), d.day()) ||
                Referencia::FestivoNacional(d.addDays(1).year(), d.addDays(1).month(),
                                            d.addDays(1).day()))
                cercanos.append(d);
        }
        cercanos.append({QDate(2027, 3, 27), QDate(2027, 10, 30), QDate(2028, 3, 25)});
        // Without holidays the list would hold only the three days just added, and the draw below
        // would prove little.
        QVERIFY(cercanos.size() > 50);

        QRandomGenerator azar(20271012);
        int distintos = 0;
        for (int caso = 0; caso < 600; ++caso) {
            const QDate fecha = cercanos.at(azar.bounded(int(cercanos.size())));
            // The milliseconds are added as real time from midnight, so a time skipped in spring
            // is never asked for.
            const QDateTime inicio =
                QDateTime(fecha, QTime(0, 0)).addMSecs(azar.bounded(86400 * 1000));
            const int duracion = azar.bounded(8) == 0 ? azar.bounded(20 * 3600, 30 * 3600)
                                                      : azar.bounded(1, 6 * 3600);
            const QDateTime ahora = inicio.addMSecs(qint64(duracion) * 1000 + azar.bounded(1000));
            const QString& tarifa = nombres[azar.bounded(3)];
            const quint8 negociacion = static_cast<quint8>(azar.bounded(61));
            const quint8 conIVA = static_cast<quint8>(azar.bounded(2));
            const bool festivos = azar.bounded(4) != 0;

            const EstadoLlamada estado =
                CalcularLlamada(inicio, ahora, negociacion, tarifa, conIVA, 16, festivos);
            const Dinero esperado =
                Referencia::CosteReal(inicio, ahora, negociacion, tarifa, conIVA, 16, festivos);
            const QString caso_ = QStringLiteral("%1 %2 → %3 negotiation %4 holidays %5")
                                      .arg(tarifa, inicio.toString(Qt::ISODateWithMs),
                                           ahora.toString(Qt::ISODateWithMs))
                                      .arg(negociacion)
                                      .arg(festivos);
            QVERIFY2(estado.Coste == esperado, qPrintable(caso_));
            // Counts a case only when the holidays change its sum: the same call is priced by the
            // reference with the switch off.
            if (festivos && estado.Coste != Referencia::CosteReal(inicio, ahora, negociacion,
                                                                  tarifa, conIVA, 16, false))
                ++distintos;
        }
        // The cases must reach holidays that change the figure, or they prove nothing.
        QVERIFY(distintos > 50);
    }

    void TresDiasAtravesandoElCambioDeOtono()
    {
        const Referencia::Tarifa* referencia = Referencia::Buscar(QStringLiteral("Metropolitana"));
        const QDateTime inicio = Momento(2027, 10, 29, 12, 0, 0, 2);
        CuentaIncremental cuenta;
        cuenta.Tarifa = referencia;
        // Metropolitana charges nothing by the second for the first 160 s, so these are left out
        // of the tally.
        cuenta.Desde = inicio.toSecsSinceEpoch() + 160;
        cuenta.Hasta = cuenta.Desde;
        // Begins past the 160 s so that there is something to bill, and steps 599 s instead of 600
        // so that the ticks drift against the hour. addDays keeps the wall clock: noon to noon is
        // 73 real hours here.
        for (QDateTime ahora = inicio.addSecs(600); ahora <= inicio.addDays(3);
             ahora = ahora.addSecs(599)) {
            cuenta.Extender(ahora.toSecsSinceEpoch());
            const EstadoLlamada estado =
                CalcularLlamada(inicio, ahora, 0, QStringLiteral("Metropolitana"), 0, 0);
            QCOMPARE(estado.Coste, Referencia::Importe(*referencia, cuenta.Cuentas));
            // secsTo counts real seconds, the repeated hour included: the first tick gives 600 -
            // 160 = 440.
            QCOMPARE(qint64(estado.Facturados), inicio.secsTo(ahora) - 160);
        }
    }
};

QTEST_GUILESS_MAIN(PruebaCalcularLlamada)
#include "PruebaCalcularLlamada.moc"
