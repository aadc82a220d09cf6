// SPDX-License-Identifier: GPL-3.0-or-later
// What the calls of a log would have cost under each tariff: the sums equal a plain
// recomputation of every call by the engine of the bills.
#include "calllog/ComparacionTarifas.h"
#include "calllog/DesgloseLlamada.h"
#include "calllog/Estadisticas.h"
#include "common/General.h"
#include "meter/RegistroLlamada.h"
#include "support/core/AyudaLlamadas.h"
#include "support/core/GeneradorLlamadas.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <ctime>

Q_DECLARE_METATYPE(Llamadas)

namespace {

// Passed explicitly to Texto, so the expected strings do not depend on the default locale of the
// machine.
const QLocale Espana(QLocale::Spanish, QLocale::Spain);
// The order matters: index t here is also the index into PorTarifa.
const std::array<QString, 3> Nombres{QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                     QStringLiteral("Interprovincial")};

/** The row the meter stores for a call it started at inicio and stopped at fin. */
Llamada Guardada(const QDateTime& inicio, const QDateTime& fin, quint8 negociacion,
                 const QString& tarifa, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(inicio, fin, negociacion, tarifa, conIVA, cuantoIVA, festivos);
    // The start handed over is earlier than inicio by the negotiation seconds. Just after midnight
    // it falls below zero: 00:00:10 with 30 seconds gives -20.
    return RegistroLlamada::Construir(
        inicio.date(), General::SegundosDelDia(inicio.time()) - negociacion, estado, tarifa);
}

/** A log as the meter leaves it, with and without IVA, mixed with rows of every kind. */
Llamadas Registro(quint32 semilla, int cuantas, quint8 cuantoIVA, bool festivos)
{
    QRandomGenerator azar(semilla);
    Llamadas lista;
    for (int i = 0; i < cuantas; ++i) {
        // About one row in five comes from the general generator instead of the tariff engine, so
        // its amount need not match any tariff.
        if (azar.bounded(5) == 0) {
            lista.append(GeneradorLlamadas::Aleatoria(azar));
            continue;
        }
        // Offsets of 0 to 1499 days reach from 1 January 1998 to 8 February 2002. The factor of
        // 1000 keeps the start on whole seconds.
        const QDateTime inicio(QDate(1998, 1, 1).addDays(azar.bounded(1500)),
                               QTime::fromMSecsSinceStartOfDay(azar.bounded(86400) * 1000));
        // The upper bound is excluded, so a call lasts from 1 to 14399 seconds: never empty, and
        // long enough to cross midnight.
        const QDateTime fin = inicio.addSecs(azar.bounded(1, 4 * 3600));
        lista.append(Guardada(inicio, fin, static_cast<quint8>(azar.bounded(0, 61)),
                              Nombres[azar.bounded(3)], static_cast<quint8>(azar.bounded(2)),
                              cuantoIVA, festivos));
    }
    return lista;
}

/** Plainly: every call under each tariff, with the IVA its stored amount shows. */
ComparacionTarifas::Comparacion Referencia(const Llamadas& lista, quint8 conIVA, quint8 cuantoIVA,
                                           bool festivos)
{
    ComparacionTarifas::Comparacion c;
    c.Llamadas = lista.size();
    for (const Llamada& llamada : lista) {
        // Added before the check of the start, so Guardado also covers the calls that cannot be
        // recalculated.
        c.Guardado += llamada.Importe;
        const QDateTime inicio = DesgloseLlamada::Comienzo(llamada);
        // Without a valid start there is no time band to charge by. Such a call is counted apart
        // and adds nothing to the tariff sums.
        if (!inicio.isValid()) {
            ++c.SinComienzo;
            continue;
        }
        const QDateTime fin = inicio.addSecs(llamada.Duracion.SegundosDelDia());
        // Rounds each call to two decimals before it is added. Rounding only the sum would differ:
        // two calls of 11,404 give 11,40 + 11,40 = 22,80, but 22,808 rounds to 22,81.
        const auto coste = [&](const QString& tarifa, quint8 iva) {
            return Tarifas::CalcularLlamada(inicio, fin, 0, tarifa, iva, cuantoIVA, festivos)
                .Coste.RedondeadoADos();
        };
        quint8 iva = conIVA == 1 ? 1 : 0;
        // The stored amount shows whether the row carries IVA: it is compared with the cost under
        // its own tariff, first without and then with the tax. If neither matches, or the tariff
        // is unknown, the default stands. If both match, no IVA wins.
        if (Tarifas::EsTarifaValida(llamada.Tarifa)) {
            if (llamada.Importe == coste(llamada.Tarifa, 0))
                iva = 0;
            else if (llamada.Importe == coste(llamada.Tarifa, 1))
                iva = 1;
        }
        // The flag found with the call's own tariff applies to all three, so the sums differ by
        // tariff and not by tax.
        for (std::size_t t = 0; t < Nombres.size(); ++t)
            c.PorTarifa[t] += coste(Nombres[t], iva);
    }
    return c;
}

} // namespace

// Checks the comparison against Referencia on mixed logs, then against amounts worked out by hand,
// and last as the text shown to the user.
class PruebaComparacionTarifas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The date-times built here are in local time, so the zone must be fixed before the first
        // of them. The call to tzset makes the C library read the variable again.
        qputenv("TZ", "Europe/Madrid");
        tzset();
    }

    void IgualQueLlamadaALlamada_data()
    {
        QTest::addColumn<quint32>("semilla");
        QTest::addColumn<int>("conIVA");
        QTest::addColumn<int>("cuantoIVA");
        QTest::addColumn<bool>("festivos");
        QTest::newRow("no IVA by default, 16 %") << 1u << 0 << 16 << false;
        QTest::newRow("IVA by default, 16 %, holidays as Sundays") << 2u << 1 << 16 << true;
        QTest::newRow("IVA by default, 7 %") << 3u << 1 << 7 << false;
        // A rate of 0 % is the edge case where the costs with and without IVA can coincide.
        QTest::newRow("no IVA by default, 0 %, holidays") << 4u << 0 << 0 << true;
    }

    void IgualQueLlamadaALlamada()
    {
        QFETCH(quint32, semilla);
        QFETCH(int, conIVA);
        QFETCH(int, cuantoIVA);
        QFETCH(bool, festivos);
        const auto iva = static_cast<quint8>(conIVA);
        const auto cuanto = static_cast<quint8>(cuantoIVA);
        const Llamadas lista = Registro(semilla, 800, cuanto, festivos);
        const ComparacionTarifas::Comparacion comparada =
            ComparacionTarifas::Comparar(lista, iva, cuanto, festivos);
        const ComparacionTarifas::Comparacion esperada = Referencia(lista, iva, cuanto, festivos);
        QCOMPARE(comparada.Llamadas, esperada.Llamadas);
        QCOMPARE(comparada.Guardado, esperada.Guardado);
        // A second check of the stored total, this time against the sum that the statistics make
        // of the same list.
        QCOMPARE(comparada.Guardado, Estadisticas::CalcularTotales(lista).TotalImporte);
        QCOMPARE(comparada.SinComienzo, esperada.SinComienzo);
        for (std::size_t t = 0; t < Nombres.size(); ++t)
            QCOMPARE(comparada.PorTarifa[t], esperada.PorTarifa[t]);

        // And each call alone, through the public pieces.
        for (const Llamada& llamada : lista.mid(0, 100)) {
            // First decides whether the row carries IVA, then prices it with that answer. For a
            // call without a valid start the reference adds nothing, so CosteCon must agree there
            // too.
            const bool lleva = ComparacionTarifas::LlevaIVA(llamada, iva, cuanto, festivos);
            const ComparacionTarifas::Comparacion una =
                Referencia({llamada}, iva, cuanto, festivos);
            for (std::size_t t = 0; t < Nombres.size(); ++t)
                QCOMPARE(ComparacionTarifas::CosteCon(llamada, Nombres[t], lleva, cuanto, festivos),
                         una.PorTarifa[t]);
        }
    }

    void UnaLlamadaGuardadaPorElContador()
    {
        // Provincial, Tuesday, 60 s from 16:59:30: 30 peak and 30 normal seconds, 29,43 stored.
        const QDateTime inicio(QDate(1999, 5, 25), QTime(16, 59, 30));
        for (const quint8 iva : {quint8(0), quint8(1)}) {
            const Llamada llamada = Guardada(inicio, inicio.addSecs(60), 0,
                                             QStringLiteral("Provincial"), iva, 16, false);
            // The IVA the row carries, whatever the setting says now.
            const ComparacionTarifas::Comparacion c =
                ComparacionTarifas::Comparar({llamada}, iva == 1 ? 0 : 1, 16, false);
            // The setting passed is the opposite of the row's own, so a result taken from the
            // setting would fail. IVA goes on before rounding: 29,43 × 1.16 = 34,1388 would round
            // to 34,14, but 34,13 is expected.
            QCOMPARE(c.Guardado, Dinero::DesdeDouble(iva ? 34.13 : 29.43));
            QCOMPARE(c.PorTarifa[0], Dinero::DesdeDouble(iva ? 13.22 : 11.40));
            // Recalculated under its own tariff, the call must cost exactly what was stored.
            QCOMPARE(c.PorTarifa[1], c.Guardado);
            QCOMPARE(c.PorTarifa[2], Dinero::DesdeDouble(iva ? 54.79 : 47.23));
        }
    }

    void Texto()
    {
        const QDateTime inicio(QDate(1999, 5, 25), QTime(16, 59, 30));
        const Llamada llamada =
            Guardada(inicio, inicio.addSecs(60), 0, QStringLiteral("Provincial"), 0, 16, false);
        const ComparacionTarifas::Comparacion c =
            ComparacionTarifas::Comparar({llamada}, 0, 16, false);
        // Each difference is taken against the stored amount: 29,43 - 11,40 = 18,03 less and 47,23
        // - 29,43 = 17,80 more. The call's own tariff shows none. Euros use the fixed rate of
        // 166,386 pesetas: 29,43 / 166,386 = 0,18.
        QCOMPARE(ComparacionTarifas::Texto(c, Espana),
                 QStringLiteral("Llamadas comparadas:\t1\n"
                                "Importe guardado:\t29,43 pts (0,18 €)\n"
                                "Con Metropolitana:\t11,40 pts (0,07 €), 18,03 pts menos\n"
                                "Con Provincial:\t29,43 pts (0,18 €)\n"
                                "Con Interprovincial:\t47,23 pts (0,28 €), 17,80 pts más"));
        // An empty log still lists every line, with zeros and no difference.
        QCOMPARE(ComparacionTarifas::Texto(ComparacionTarifas::Comparar({}, 0, 16, false), Espana),
                 QStringLiteral("Llamadas comparadas:\t0\n"
                                "Importe guardado:\t0,00 pts (0,00 €)\n"
                                "Con Metropolitana:\t0,00 pts (0,00 €)\n"
                                "Con Provincial:\t0,00 pts (0,00 €)\n"
                                "Con Interprovincial:\t0,00 pts (0,00 €)"));
    }

    // With a tariff name the engine does not know, the stored 1000 says nothing about IVA, so the
    // default setting decides.
    void UnaTarifaQueNoEsNingunaSeCalculaIgual()
    {
        // A row whose tariff was edited into another name: its time and length still tell.
        Llamada llamada = AyudaLlamadas::Hacer(QDate(1999, 5, 23), QTime(12, 0), 3600, 3600,
                                               Dinero::DesdeEntero(1000), QStringLiteral("Otra"));
        const ComparacionTarifas::Comparacion c =
            ComparacionTarifas::Comparar({llamada}, 0, 16, false);
        // Sunday: an hour of reduced time.
        QCOMPARE(c.PorTarifa[2], Dinero::DesdeDouble(15 + 3600 * 10.44 / 60));
        // The same hour under Provincial: 15 + 3600 × 6.71 / 60 = 15 + 402.6 = 417.6, against 15 +
        // 626.4 = 641.4 under Interprovincial above.
        QCOMPARE(c.PorTarifa[1], Dinero::DesdeDouble(15 + 3600 * 6.71 / 60));
        // With IVA as the default the same call is taxed: 641.4 × 1.16 = 744.024, rounded to
        // 744.02.
        QCOMPARE(ComparacionTarifas::Comparar({llamada}, 1, 16, false).PorTarifa[2],
                 Dinero::DesdeDouble(641.4 * 1.16).RedondeadoADos());
    }
};

QTEST_GUILESS_MAIN(PruebaComparacionTarifas)
#include "PruebaComparacionTarifas.moc"
