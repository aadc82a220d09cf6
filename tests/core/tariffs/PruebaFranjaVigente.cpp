// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/FranjaVigente.h"
#include "tariffs/Tarifas.h"

#include <QTest>

#include <ctime>

namespace {

/** A local moment given by its wall-clock reading and the UTC offset in force (hours). */
QDateTime Momento(int anio, int mes, int dia, int h, int m, int s = 0, int desfase = 1)
{
    // The offset is fixed first and the result turned into local time afterwards, so a reading
    // that occurs twice in autumn stays unambiguous: 02:30 with offset 1 is 01:30 UTC, with offset
    // 2 it is 00:30 UTC. Summer dates must pass 2; with the default, noon in July would become
    // 13:00 in Madrid.
    return QDateTime(QDate(anio, mes, dia), QTime(h, m, s), Qt::OffsetFromUTC, desfase * 3600)
        .toLocalTime();
}

// Fixed so that the expected Spanish texts, with their decimal commas, don't vary with the locale
// of the machine.
const QLocale Espana(QLocale::Spanish, QLocale::Spain);

/** The band in which the cost charges the second that begins at momento (-1 when none). */
int FranjaCobrada(const QString& tarifa, const QDateTime& momento, bool festivos)
{
    // A call that has just used up the 160 covered seconds of "Metropolitana" is charged
    // from this second on; the other tariffs charge every second.
    const int cubiertos = tarifa == QLatin1String("Metropolitana") ? 160 : 0;
    // The call ends one second after momento, so exactly one second is left to charge. For
    // "Metropolitana" at 10:00:00 it runs from 09:57:20 to 10:00:01, which is 161 s, of which 160
    // are covered. The negotiation is 0, as it would use up part of those 160.
    const Tarifas::EstadoLlamada llamada = Tarifas::CalcularLlamada(
        momento.addSecs(-cubiertos), momento.addSecs(1), 0, tarifa, 0, 0, festivos);
    // The index found is the numeric value of the band, which lets the callers compare it with a
    // Franja cast to int. Only a count of exactly 1 is accepted.
    for (int franja = 0; franja < 3; ++franja) {
        if (llamada.SegundosFranja[static_cast<std::size_t>(franja)] == 1)
            return franja;
    }
    return -1;
}

} // namespace

class PruebaFranjaVigente : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, their "_data" functions included. That order
    // matters: Momento converts to local time, so the rows must be built after the zone is set.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Madrid");
        // Makes the C library read TZ again; setting the variable alone need not affect a zone it
        // has already loaded.
        tzset();
        // Proves that the zone took effect: in July the local offset is two hours only if the
        // Madrid rules were found. A system without them fails here, not later in dozens of
        // puzzling texts.
        QCOMPARE(Momento(2027, 7, 15, 12, 0, 0, 2).offsetFromUtc(), 7200);
    }

    // The expected texts have three lines: the band in force with its price, the moment it ends,
    // and the band that follows. An empty text means that there is nothing to tell.
    void Texto_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<bool>("festivos");
        QTest::addColumn<QString>("texto");

        const QString metro = QStringLiteral("Metropolitana");
        const QString prov = QStringLiteral("Provincial");
        const QString inter = QStringLiteral("Interprovincial");
        // 2 March 2027 is a Tuesday.
        QTest::newRow("Provincial Tuesday 10:00")
            << prov << Momento(2027, 3, 2, 10, 0) << false
            << QStringLiteral(
                   "Hora punta, 15,45 pts/min\nhasta las 17:00\ndespués hora normal, 13,4 pts/min");
        // The last second of the peak band still announces 17:00, and the next row, one second
        // later, is already in the normal band. The end is thus the first second outside the band.
        QTest::newRow("Provincial Tuesday 16:59:59")
            << prov << Momento(2027, 3, 2, 16, 59, 59) << false
            << QStringLiteral(
                   "Hora punta, 15,45 pts/min\nhasta las 17:00\ndespués hora normal, 13,4 pts/min");
        QTest::newRow("Provincial Tuesday 17:00")
            << prov << Momento(2027, 3, 2, 17, 0) << false
            << QStringLiteral("Hora normal, 13,4 pts/min\nhasta las 22:00\ndespués hora reducida, "
                              "6,71 pts/min");
        // The schedule cuts the reduced band at midnight, 22:00 to 24:00 and then 00:00 to 07:59,
        // but for the reader it is one stretch. The end told is 08:00 of the next day, not 24:00.
        QTest::newRow("Provincial Tuesday 23:30, across midnight")
            << prov << Momento(2027, 3, 2, 23, 30) << false
            << QStringLiteral("Hora reducida, 6,71 pts/min\nhasta mañana a las 08:00\ndespués hora "
                              "punta, 15,45 pts/min");
        // The same stretch seen after midnight: the end now falls on the current day, so "mañana"
        // disappears.
        QTest::newRow("Metropolitana Tuesday 00:30")
            << metro << Momento(2027, 3, 2, 0, 30) << false
            << QStringLiteral("Hora reducida, 1,64 pts/min\nhasta las 08:00\ndespués hora punta, "
                              "4,52 pts/min");
        QTest::newRow("Metropolitana Tuesday 17:00 has no normal band")
            << metro << Momento(2027, 3, 2, 17, 0) << false
            << QStringLiteral("Hora punta, 4,52 pts/min\nhasta las 22:00\ndespués hora reducida, "
                              "1,64 pts/min");
        QTest::newRow("Interprovincial Friday 21:00")
            << inter << Momento(2027, 3, 5, 21, 0) << false
            << QStringLiteral("Hora normal, 25,01 pts/min\nhasta las 22:00\ndespués hora reducida, "
                              "10,44 pts/min");
        // Saturday has a schedule of its own, yet it too turns to peak at 08:00, so the end is the
        // next morning.
        QTest::newRow("Interprovincial Friday 22:30 into Saturday morning")
            << inter << Momento(2027, 3, 5, 22, 30) << false
            << QStringLiteral("Hora reducida, 10,44 pts/min\nhasta mañana a las 08:00\ndespués "
                              "hora punta, 39,45 pts/min");
        QTest::newRow("Provincial Saturday 13:59:59")
            << prov << Momento(2027, 3, 6, 13, 59, 59) << false
            << QStringLiteral("Hora punta, 15,45 pts/min\nhasta las 14:00\ndespués hora reducida, "
                              "6,71 pts/min");
        // Three days are joined here: Saturday from 14:00, the whole of Sunday and Monday up to
        // 08:00. The end is two days away, so the weekday is named where one day away reads
        // "mañana".
        QTest::newRow("Provincial Saturday 14:00 lasts until Monday")
            << prov << Momento(2027, 3, 6, 14, 0) << false
            << QStringLiteral("Hora reducida, 6,71 pts/min\nhasta el lunes a las 08:00\ndespués "
                              "hora punta, 15,45 pts/min");
        QTest::newRow("Interprovincial Sunday noon")
            << inter << Momento(2027, 3, 7, 12, 0) << false
            << QStringLiteral("Hora reducida, 10,44 pts/min\nhasta mañana a las 08:00\ndespués "
                              "hora punta, 39,45 pts/min");
        QTest::newRow("Provincial Monday 11 October 22:30, holidays off")
            << prov << Momento(2027, 10, 11, 22, 30, 0, 2) << false
            << QStringLiteral("Hora reducida, 6,71 pts/min\nhasta mañana a las 08:00\ndespués hora "
                              "punta, 15,45 pts/min");
        // With holidays on, Tuesday 12 October is reduced all day, which moves the end from
        // Tuesday to Wednesday. The row before has the same moment with holidays off and ends on
        // Tuesday.
        QTest::newRow("Provincial Monday 11 October 22:30, holidays on")
            << prov << Momento(2027, 10, 11, 22, 30, 0, 2) << true
            << QStringLiteral("Hora reducida, 6,71 pts/min\nhasta el miércoles a las "
                              "08:00\ndespués hora punta, 15,45 pts/min");
        QTest::newRow("Provincial on 12 October at 10:00, holidays on")
            << prov << Momento(2027, 10, 12, 10, 0, 0, 2) << true
            << QStringLiteral("Hora reducida, 6,71 pts/min\nhasta mañana a las 08:00\ndespués hora "
                              "punta, 15,45 pts/min");
        QTest::newRow("Provincial on 12 October at 10:00, holidays off")
            << prov << Momento(2027, 10, 12, 10, 0, 0, 2) << false
            << QStringLiteral(
                   "Hora punta, 15,45 pts/min\nhasta las 17:00\ndespués hora normal, 13,4 pts/min");
        // A holiday that falls on a Saturday takes the holiday schedule, not the Saturday one,
        // under which 10:00 would be peak.
        QTest::newRow("Metropolitana Saturday 1 May 1999 at 10:00, holidays on")
            << metro << Momento(1999, 5, 1, 10, 0, 0, 2) << true
            << QStringLiteral("Hora reducida, 1,64 pts/min\nhasta el lunes a las 08:00\ndespués "
                              "hora punta, 4,52 pts/min");
        // Offset 1 picks the second of the two 02:30 readings of that Sunday. The repeated hour
        // must not shift the end away from 08:00 on Monday.
        QTest::newRow("Provincial in the repeated autumn hour")
            << prov << Momento(2027, 10, 31, 2, 30, 0, 1) << false
            << QStringLiteral("Hora reducida, 6,71 pts/min\nhasta mañana a las 08:00\ndespués hora "
                              "punta, 15,45 pts/min");
        // Neither an unknown name, here by its small first letter, nor a null moment is an error:
        // both give an empty text and a state that isn't valid.
        QTest::newRow("no such tariff")
            << QStringLiteral("provincial") << Momento(2027, 3, 2, 10, 0) << false << QString();
        QTest::newRow("no moment") << prov << QDateTime() << false << QString();
    }

    void Texto()
    {
        QFETCH(QString, tarifa);
        QFETCH(QDateTime, momento);
        QFETCH(bool, festivos);
        QFETCH(QString, texto);
        const FranjaVigente::Estado estado = FranjaVigente::Calcular(tarifa, momento, festivos);
        // The text takes the moment as well as the state, because "mañana" and the weekday depend
        // on how far the end lies from it.
        QCOMPARE(FranjaVigente::Texto(estado, momento, Espana), texto);
        QCOMPARE(estado.Valida, !texto.isEmpty());
        // Lines a tooltip can show over the main window without hiding it.
        for (const QString& linea : texto.split(QLatin1Char('\n')))
            QVERIFY2(linea.size() <= 36, qPrintable(linea));
        // Without a valid state there is no band or end to hold against the cost.
        if (!estado.Valida)
            return;
        // The bands told are those the cost charges: now, the last second of the band, the
        // first of the next.
        QVERIFY(estado.Fin > momento);
        QCOMPARE(FranjaCobrada(tarifa, momento, festivos), static_cast<int>(estado.Banda));
        QCOMPARE(FranjaCobrada(tarifa, estado.Fin.addSecs(-1), festivos),
                 static_cast<int>(estado.Banda));
        // Fin itself belongs to the next band. For Provincial on Tuesday at 10:00, Fin is
        // 17:00:00: the second from 16:59:59 is charged as peak and the one from 17:00:00 as
        // normal.
        QCOMPARE(FranjaCobrada(tarifa, estado.Fin, festivos), static_cast<int>(estado.Siguiente));
    }

    // The end is a wall-clock hour, so the real time left differs from the difference of the
    // readings by one hour when the clock changes in between.
    void FinAtravesDelCambioDeHora_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QDateTime>("fin");
        QTest::addColumn<qint64>("segundos");
        // The readings are 36 hours apart, but one is skipped on Sunday: 19:00 UTC on Saturday to
        // 06:00 UTC on Monday is 35 hours.
        QTest::newRow("Saturday evening before the spring change: 35 hours to Monday")
            << Momento(2027, 3, 27, 20, 0) << Momento(2027, 3, 29, 8, 0, 0, 2) << qint64(35 * 3600);
        // Here an hour is repeated: 18:00 UTC on Saturday to 07:00 UTC on Monday is 37 hours.
        QTest::newRow("Saturday evening before the autumn change: 37 hours to Monday")
            << Momento(2027, 10, 30, 20, 0, 0, 2) << Momento(2027, 11, 1, 8, 0)
            << qint64(37 * 3600);
        // Half an hour before the clock jumps. 00:30 UTC to 06:00 UTC of the next day is 29 hours
        // and a half, against 30 and a half by the readings.
        QTest::newRow("Sunday 01:30 of the spring change: 29 hours and a half to Monday")
            << Momento(2027, 3, 28, 1, 30) << Momento(2027, 3, 29, 8, 0, 0, 2)
            << qint64(29 * 3600 + 1800);
    }

    void FinAtravesDelCambioDeHora()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QDateTime, fin);
        QFETCH(qint64, segundos);
        const FranjaVigente::Estado estado =
            FranjaVigente::Calcular(QStringLiteral("Interprovincial"), momento, false);
        QCOMPARE(estado.Banda, Tarifas::Franja::Reducida);
        QCOMPARE(estado.Siguiente, Tarifas::Franja::Punta);
        QCOMPARE(estado.Fin, fin);
        QCOMPARE(momento.secsTo(estado.Fin), segundos);
        // Comparing two QDateTime compares instants, so the check of Fin above would also pass for
        // a value held in UTC. This one demands that it reads 08:00 in local time.
        QCOMPARE(estado.Fin.time(), QTime(8, 0));
    }

    // The covered time is 160 s less the negotiation, counted from the start. Ends are given with
    // seconds because they seldom fall on a whole minute.
    void CosteInicial_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<int>("negociacion");
        QTest::addColumn<qint64>("transcurridos");
        QTest::addColumn<QString>("hasta"); // empty when the charge no longer covers the call

        const QString metro = QStringLiteral("Metropolitana");
        // 160 - 20 = 140 s from 10:00:00 gives 10:02:20. The 60 s already elapsed don't move the
        // end.
        QTest::newRow("a minute into the call, 20 s negotiation")
            << metro << Momento(2027, 3, 2, 10, 0) << 20 << qint64(60)
            << QStringLiteral("10:02:20");
        QTest::newRow("at the first moment")
            << metro << Momento(2027, 3, 2, 10, 0) << 0 << qint64(0) << QStringLiteral("10:02:40");
        // The limit is inclusive: with 160 s elapsed nothing has been charged yet, though the end
        // told is the present moment. The next row, at 161 s, is the first one past it.
        QTest::newRow("at 160 s the charge still covers it")
            << metro << Momento(2027, 3, 2, 10, 0) << 0 << qint64(160)
            << QStringLiteral("10:02:40");
        QTest::newRow("at 161 s it is charged")
            << metro << Momento(2027, 3, 2, 10, 0) << 0 << qint64(161) << QString();
        // A negotiation of 30 s leaves 130 s, so second 131 is already charged.
        QTest::newRow("negotiation 30 s, 131 s in")
            << metro << Momento(2027, 3, 2, 10, 0) << 30 << qint64(131) << QString();
        // 01:59:00 plus 160 s would read 02:01:40, but the clock jumps from 02:00 to 03:00 on the
        // way.
        QTest::newRow("across the spring change") << metro << Momento(2027, 3, 28, 1, 59) << 0
                                                  << qint64(30) << QStringLiteral("03:01:40");
        QTest::newRow("across midnight") << metro << Momento(2027, 3, 2, 23, 59) << 20 << qint64(10)
                                         << QStringLiteral("00:01:20");
        QTest::newRow("Provincial has no covered seconds")
            << QStringLiteral("Provincial") << Momento(2027, 3, 2, 10, 0) << 20 << qint64(10)
            << QString();
    }

    void CosteInicial()
    {
        QFETCH(QString, tarifa);
        QFETCH(QDateTime, inicio);
        QFETCH(int, negociacion);
        QFETCH(qint64, transcurridos);
        QFETCH(QString, hasta);
        // addSecs counts elapsed seconds, not readings, so this also holds across a clock change.
        const QDateTime ahora = inicio.addSecs(transcurridos);
        // The start and the negotiation are what let the state work out the end of the initial
        // charge.
        const FranjaVigente::Estado estado =
            FranjaVigente::Calcular(tarifa, ahora, false, inicio, static_cast<quint8>(negociacion));
        const QString texto = FranjaVigente::Texto(estado, ahora, Espana);
        const QString cola = QStringLiteral("\nel coste inicial cubre la llamada\nhasta las ");
        if (hasta.isEmpty()) {
            // An end that isn't valid is how the state says that no initial charge covers the
            // call, and the text must then leave out its two closing lines.
            QVERIFY(!estado.FinCosteInicial.isValid());
            QVERIFY(!texto.contains(cola));
        } else {
            QVERIFY2(texto.endsWith(cola + hasta), qPrintable(texto));
            // The cost agrees: the initial charge alone now, and the second that begins at
            // the end told is the first one charged.
            const quint8 n = static_cast<quint8>(negociacion);
            // 114000 ten-thousandths are 11.4 pts, the initial cost of "Metropolitana", the one
            // tariff whose rows expect an end here.
            QCOMPARE(Tarifas::CalcularLlamada(inicio, ahora, n, tarifa, 0, 0).Coste,
                     Dinero::DesdeDiezmilesimas(114000));
            const Tarifas::EstadoLlamada pasado = Tarifas::CalcularLlamada(
                inicio, estado.FinCosteInicial.addSecs(1), n, tarifa, 0, 0);
            // Positions 0 and 2 are the reduced and the peak band. The normal one is left out of
            // the sum because "Metropolitana" has none.
            QCOMPARE(pasado.SegundosFranja[0] + pasado.SegundosFranja[2], qint64(1));
            // Together with the check before it, this pins the limit to the second: nothing
            // charged up to the end told, one second charged a second later.
            QVERIFY(Tarifas::CalcularLlamada(inicio, estado.FinCosteInicial, n, tarifa, 0, 0)
                        .SegundosFranja == (std::array<qint64, 3>{}));
        }
    }
};

// The texts are checked as strings, without showing a tooltip, so no graphical session is needed.
QTEST_GUILESS_MAIN(PruebaFranjaVigente)
#include "PruebaFranjaVigente.moc"
