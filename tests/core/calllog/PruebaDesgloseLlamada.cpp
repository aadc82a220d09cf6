// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/DesgloseLlamada.h"
#include "common/General.h"
#include "meter/RegistroLlamada.h"
#include "support/core/AyudaLlamadas.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

#include <ctime>

// Checks that the itemised bill worked out again from a stored call agrees with the amount stored
// in it. Calls come either from hand-made rows with known texts or from Guardada, which runs the
// tariff calculation and the row builder in turn; Calcular then splits the row into bands and
// Texto prints the result. The bill has only the stored row and the settings passed in to go on,
// so start time, negotiation and tax have to be recoverable from them. The time zone set in
// initTestCase has to be in force before local times are built. The declaration here lets Llamada
// travel through the QTest data columns.
Q_DECLARE_METATYPE(Llamada)

namespace {

// Passed to Texto explicitly, so the decimal commas in the expected texts do not depend on the
// locale of the machine.
const QLocale Espana(QLocale::Spanish, QLocale::Spain);

Dinero Pesetas(double valor)
{
    // Dinero counts ten-thousandths of a peseta, so a literal such as 29.4321 uses its full
    // precision: 294321 units.
    return Dinero::DesdeDouble(valor);
}

/** The row the meter stores for a call it started at inicio and stopped at fin. */
Llamada Guardada(const QDateTime& inicio, const QDateTime& fin, quint8 negociacion,
                 const QString& tarifa, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    // The state comes from the real start and stop plus the negotiation, while the row built from
    // it below gets only a date and a second of the day.
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(inicio, fin, negociacion, tarifa, conIVA, cuantoIVA, festivos);
    // The second passed is that of the start less the negotiation: 03:00:10 with 20 s gives 10810
    // - 20 = 10790, or 02:59:50. It goes below zero for a call started just after midnight,
    // 00:00:10 with 20 s giving -10, while the date passed is still that of the start.
    return RegistroLlamada::Construir(
        inicio.date(), General::SegundosDelDia(inicio.time()) - negociacion, estado, tarifa);
}

} // namespace

class PruebaDesgloseLlamada : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Spanish clock changes are part of what is tested, so the zone cannot be left to the
        // machine. tzset makes the C library read the variable again, and both come before the
        // first local QDateTime of the tests.
        qputenv("TZ", "Europe/Madrid");
        tzset();
    }

    void Textos_data()
    {
        // Llamada can be a column type only because of the metatype declaration at the top; the
        // column names must match those fetched in Textos.
        QTest::addColumn<Llamada>("llamada");
        QTest::addColumn<int>("conIVA");
        QTest::addColumn<bool>("festivos");
        QTest::addColumn<QString>("texto");

        // An ordinary Tuesday, so neither the weekend nor a holiday affects the bands of the rows
        // that use it.
        const QDate martes(1999, 5, 25);
        QTest::newRow("Provincial 16:59:30 crosses into normal")
            << AyudaLlamadas::Hacer(martes, QTime(16, 59, 30), 60, 60, Pesetas(29.43)) << 0 << false
            << QStringLiteral("Hora normal: 30 segundos, 6,70 pts\n"
                              "Hora punta: 30 segundos, 7,73 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "Total: 29,43 pts");
        // The lines are rounded one by one from finer amounts, so they need not add up as printed:
        // 29,43 and 4,71 would make 34,14, yet the total is 34,13. The tax is shown although the
        // setting is 0, because the stored 34,13 is the amount with tax.
        QTest::newRow("the same stored with 16% IVA, whatever the setting now")
            << AyudaLlamadas::Hacer(martes, QTime(16, 59, 30), 60, 60, Pesetas(34.13)) << 0 << false
            << QStringLiteral("Hora normal: 30 segundos, 6,70 pts\n"
                              "Hora punta: 30 segundos, 7,73 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "IVA (16 %): 4,71 pts\n"
                              "Total: 34,13 pts");
        // 40 matches neither 29,43 nor 34,13, so the stored amount cannot tell whether tax was
        // charged and the setting, here 1, has to.
        QTest::newRow("an edited amount: both are shown, the setting decides the tax")
            << AyudaLlamadas::Hacer(martes, QTime(16, 59, 30), 60, 60, Pesetas(40)) << 1 << false
            << QStringLiteral("Hora normal: 30 segundos, 6,70 pts\n"
                              "Hora punta: 30 segundos, 7,73 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "IVA (16 %): 4,71 pts\n"
                              "Total: 34,13 pts\n"
                              "El importe guardado, 40 pts, no coincide con el calculado, "
                              "34,13 pts.");
        // The stored amount is compared to its last decimal: 29,4321 against 29,43 counts as a
        // difference, and printing it with two decimals would show two equal figures that are said
        // to differ.
        QTest::newRow("an amount with four decimals is shown whole")
            << AyudaLlamadas::Hacer(martes, QTime(16, 59, 30), 60, 60, Pesetas(29.4321)) << 0
            << false
            << QStringLiteral("Hora normal: 30 segundos, 6,70 pts\n"
                              "Hora punta: 30 segundos, 7,73 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "Total: 29,43 pts\n"
                              "El importe guardado, 29,4321 pts, no coincide con el calculado, "
                              "29,43 pts.");
        // The 100 seconds fall within the 160 that the initial cost covers, so no band line
        // appears.
        QTest::newRow("Metropolitana within the covered seconds")
            << AyudaLlamadas::Hacer(martes, QTime(10, 0), 100, 0, Pesetas(11.4),
                                    QStringLiteral("Metropolitana"))
            << 0 << false
            << QStringLiteral("Coste inicial: 11,40 pts, cubre los primeros 160 segundos\n"
                              "Total: 11,40 pts");
        // The covered 160 seconds run from 21:56:00 to 21:58:40, which leaves 80 peak seconds up
        // to 22:00 and 160 reduced ones after it, 400 in all. The total is 11,40 + 6,03 + 4,37 =
        // 21,80; the stored 13,72 differs on purpose.
        QTest::newRow("Metropolitana 21:56 for 400 s: peak, then reduced from 22:00")
            << AyudaLlamadas::Hacer(martes, QTime(21, 56), 400, 240, Pesetas(13.72),
                                    QStringLiteral("Metropolitana"))
            << 0 << false
            << QStringLiteral("Hora reducida: 160 segundos, 4,37 pts\n"
                              "Hora punta: 80 segundos, 6,03 pts\n"
                              "Coste inicial: 11,40 pts, cubre los primeros 160 segundos\n"
                              "Total: 21,80 pts\n"
                              "El importe guardado, 13,72 pts, no coincide con el calculado, "
                              "21,80 pts.");
        QTest::newRow("a call charged before midnight, stored on the day before")
            << AyudaLlamadas::Hacer(QDate(1999, 5, 24), QTime(23, 59, 50), 70, 70, Pesetas(22.83),
                                    QStringLiteral("Provincial"))
            << 0 << false
            << QStringLiteral("Hora reducida: 70 segundos, 7,83 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "Total: 22,83 pts");
        QTest::newRow("charged from a time the clocks skipped (start 03:00:10, 20 s)")
            << AyudaLlamadas::Hacer(QDate(2027, 3, 28), QTime(2, 59, 50), 70, 70, Pesetas(22.83),
                                    QStringLiteral("Provincial"))
            << 0 << false
            << QStringLiteral("Hora reducida: 70 segundos, 7,83 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "Total: 22,83 pts");
        // Tuesday 12 October 2027, a national holiday.
        QTest::newRow("12 October, holidays off: peak")
            << AyudaLlamadas::Hacer(QDate(2027, 10, 12), QTime(10, 0), 60, 60, Pesetas(21.71)) << 0
            << false
            << QStringLiteral("Hora punta: 60 segundos, 15,45 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "Total: 30,45 pts\n"
                              "El importe guardado, 21,71 pts, no coincide con el calculado, "
                              "30,45 pts.");
        // The same row as the one before, with only the holiday flag changed: reduced gives 15,00
        // + 6,71 = 21,71, which now matches the stored amount, so the closing notice disappears.
        QTest::newRow("12 October, holidays on: reduced")
            << AyudaLlamadas::Hacer(QDate(2027, 10, 12), QTime(10, 0), 60, 60, Pesetas(21.71)) << 0
            << true
            << QStringLiteral("Hora reducida: 60 segundos, 6,71 pts\n"
                              "Coste inicial: 15,00 pts\n"
                              "Total: 21,71 pts");
        QTest::newRow("a tariff that is none of the three")
            << AyudaLlamadas::Hacer(martes, QTime(10, 0), 60, 60, Pesetas(20),
                                    QStringLiteral("Local"))
            << 0 << false
            << QStringLiteral("La tarifa \"Local\" no es ninguna de las tres: no se puede "
                              "calcular el importe de esta llamada.");
    }

    void Textos()
    {
        QFETCH(Llamada, llamada);
        QFETCH(int, conIVA);
        QFETCH(bool, festivos);
        QFETCH(QString, texto);
        // The flag was kept as an int in the table and is narrowed here; the tax rate is 16 for
        // all rows.
        const DesgloseLlamada::Desglose desglose =
            DesgloseLlamada::Calcular(llamada, static_cast<quint8>(conIVA), 16, festivos);
        QCOMPARE(DesgloseLlamada::Texto(desglose, llamada, Espana), texto);
    }

    void DespuesDelSaltoDePrimavera()
    {
        // Started at 03:00:10, just after the clocks went forward, with 20 s of negotiation:
        // the row says 02:59:50, a time that never was; charging began 20 real seconds
        // before the start.
        const QDateTime inicio(QDate(2027, 3, 28), QTime(3, 0, 10));
        // Summer time is two hours ahead of UTC. This fails first if the Madrid zone is not in
        // force, before the later checks give a misleading result.
        QCOMPARE(inicio.offsetFromUtc(), 7200);
        const Llamada llamada = Guardada(inicio, inicio.addSecs(600), 20,
                                         QStringLiteral("Metropolitana"), 0, 16, false);
        QCOMPARE(llamada.Hora.Hora(), QTime(2, 59, 50));
        const DesgloseLlamada::Desglose d = DesgloseLlamada::Calcular(llamada, 0, 16, false);
        QVERIFY(d.Valido);
        QVERIFY(d.Coincide);
        // 600 s of call plus 20 s of negotiation, less the 160 covered, leaves 460, all in one
        // band. The skipped hour must not enter the count.
        QCOMPARE(d.Segundos[0], qint64(620 - 160));
    }

    void LoQueGuardaElContadorCoincide()
    {
        // Calls as the meter stores them, over every band, midnight, holidays and the
        // clock changes: each row's bill gives back its stored amount, tax or not.
        const QString nombres[] = {QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                   QStringLiteral("Interprovincial")};
        // The fixed seed gives the same calls on every run, so a failure can be repeated.
        QRandomGenerator azar(25051999);
        for (int caso = 0; caso < 3000; ++caso) {
            // The offsets run from 0 to 729 days, so dates reach 18 December 2028 and take in the
            // spring and autumn changes of two years.
            const QDate fecha = QDate(2026, 12, 20).addDays(azar.bounded(2 * 365));
            const QDateTime inicio(fecha,
                                   QTime::fromMSecsSinceStartOfDay(azar.bounded(86400) * 1000));
            // A local time skipped in spring may give an invalid QDateTime, and no call can start
            // then; such a case is passed over, not replaced.
            if (!inicio.isValid())
                continue;
            // One call in six lasts from one hour to just under twenty, long enough to cross
            // several bands and midnight; the rest stay under twenty minutes.
            const int duracion =
                azar.bounded(6) == 0 ? azar.bounded(3600, 20 * 3600) : azar.bounded(1, 1200);
            const QDateTime fin = inicio.addSecs(duracion);
            const QString& tarifa = nombres[azar.bounded(3)];
            const quint8 negociacion = static_cast<quint8>(azar.bounded(61));
            const quint8 conIVA = static_cast<quint8>(azar.bounded(2));
            // From 1 to 30 %, never 0: with no tax to add, the two amounts would be equal and the
            // row could not show which one was stored.
            const quint8 cuanto = static_cast<quint8>(azar.bounded(1, 31));
            const bool festivos = azar.bounded(2) == 0;
            const Llamada llamada =
                Guardada(inicio, fin, negociacion, tarifa, conIVA, cuanto, festivos);

            // The setting of today may differ from the one the call was stored under.
            const quint8 ahora = static_cast<quint8>(azar.bounded(2));
            const DesgloseLlamada::Desglose d =
                DesgloseLlamada::Calcular(llamada, ahora, cuanto, festivos);
            const QString descripcion = QStringLiteral("%1 %2 + %3 s, negotiation %4, IVA %5")
                                            .arg(tarifa, inicio.toString(Qt::ISODate))
                                            .arg(duracion)
                                            .arg(negociacion)
                                            .arg(conIVA);
            QVERIFY2(d.Valido, qPrintable(descripcion));
            QVERIFY2(d.Coincide, qPrintable(descripcion + QStringLiteral(": ") +
                                            DesgloseLlamada::Texto(d, llamada, Espana)));
            QCOMPARE(d.Total, llamada.Importe);
            // The answer has to follow the setting the call was stored under, even where the one
            // passed to Calcular is the opposite.
            QCOMPARE(d.ConIVA, conIVA == 1);
            // Every second of the call is either covered or charged in one band.
            const qint64 cobrados = d.Segundos[0] + d.Segundos[1] + d.Segundos[2];
            const qint64 total = duracion + negociacion;
            // A call shorter than the covered seconds has none charged: 100 s with 160 covered
            // gives 0, not -60.
            QCOMPARE(cobrados, std::max<qint64>(0, total - d.SegundosCubiertos));
        }
    }
};

// Runs the slots without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(PruebaDesgloseLlamada)
#include "PruebaDesgloseLlamada.moc"
