// SPDX-License-Identifier: GPL-3.0-or-later
// The figures a CalculoLlamada keeps between ticks against those computed afresh
// for every tick, whatever the order in which its calls come.
#include "support/core/ReferenciaTarifas.h"
#include "tariffs/CalculoLlamada.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

#include <ctime>
#include <vector>

using namespace Tarifas;

namespace {

/** A local moment given by its wall-clock reading and the UTC offset in force (hours). */
QDateTime Momento(int anio, int mes, int dia, int h, int m, int s = 0, int desfase = 1)
{
    // toLocalTime keeps the instant and changes only how it is read. The offset tells the two
    // readings of the repeated autumn hour apart.
    return QDateTime(QDate(anio, mes, dia), QTime(h, m, s), Qt::OffsetFromUTC, desfase * 3600)
        .toLocalTime();
}

/** What the meter hands over at every tick of one call. */
struct LlamadaEnCurso
{
    // The rows below fill the members by position, so a change in their order changes what the
    // rows mean.
    QDateTime Inicio;
    quint8 Negociacion = 0;
    QString Tarifa;
    quint8 ConIVA = 0;
    quint8 CuantoIVA = 16;

    // Asks an object that may hold counts from earlier ticks; the answer must not depend on them.
    EstadoLlamada Con(CalculoLlamada& calculo, const QDateTime& ahora) const
    {
        return calculo.Calcular(Inicio, ahora, Negociacion, Tarifa, ConIVA, CuantoIVA);
    }
    EstadoLlamada Nueva(const QDateTime& ahora) const
    {
        return CalcularLlamada(Inicio, ahora, Negociacion, Tarifa, ConIVA, CuantoIVA);
    }
    // Prices the call with the support code instead of the tariffs module, so an error shared by
    // Con and Nueva still shows. In the body, the name before :: is looked up as a namespace or
    // type, so the member of the same name does not hide it.
    Dinero Referencia(const QDateTime& ahora) const
    {
        return Referencia::CosteReal(Inicio, ahora, Negociacion, Tarifa, ConIVA, CuantoIVA);
    }
};

QString Texto(const EstadoLlamada& e)
{
    return QStringLiteral("%1 s, %2 pts, %3 shown, %4 billed, bands %5/%6/%7")
        .arg(e.SegundosLlamada.TextoArchivo(), e.Coste.TextoArchivo())
        .arg(e.Mostrados)
        .arg(e.Facturados)
        .arg(e.SegundosFranja[0])
        .arg(e.SegundosFranja[1])
        .arg(e.SegundosFranja[2]);
}

/** Empty when both states hold the same figures; else what differs, for the failure. */
QString Diferencia(const EstadoLlamada& guardado, const EstadoLlamada& nuevo, const QString& donde)
{
    // A figure added to EstadoLlamada has to be added here too, or a difference in it goes unseen.
    if (guardado.SegundosLlamada == nuevo.SegundosLlamada && guardado.Coste == nuevo.Coste &&
        guardado.Mostrados == nuevo.Mostrados && guardado.Facturados == nuevo.Facturados &&
        guardado.SegundosFranja == nuevo.SegundosFranja)
        return QString();
    return QStringLiteral("%1: kept between ticks %2, afresh %3")
        .arg(donde, Texto(guardado), Texto(nuevo));
}

// A macro and not a function, because QFAIL returns from where it is written and has to end the
// test itself. guardado and nuevo are each evaluated once, which matters because guardado is often
// a call that moves the object's counts on. The do-while makes it one statement that takes a
// semicolon.
#define IGUAL_QUE_NUEVO(guardado, nuevo, donde)                                                    \
    do {                                                                                           \
        const QString diferencia_ = Diferencia((guardado), (nuevo), (donde));                      \
        if (!diferencia_.isEmpty())                                                                \
            QFAIL(qPrintable(diferencia_));                                                        \
    } while (false)

} // namespace

// Needed for the columns of this type. It stands after the unnamed namespace because the macro has
// to be used at global scope.
Q_DECLARE_METATYPE(LlamadaEnCurso)

class PruebaCalculoLlamada : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Madrid");
        tzset();
        // A summer moment shows that the zone was taken: a machine left on UTC would give 0 here.
        QCOMPARE(Momento(2027, 7, 15, 12, 0, 0, 2).offsetFromUtc(), 7200);
    }

    // retroceso is -1 where the clock never goes back, since no tick has that number. The second
    // row goes back at tick 9000, two and a half hours after 22:30: from about 01:00 on Saturday
    // to 23:00 on Friday, over the midnight already counted.
    void TickATick_data()
    {
        QTest::addColumn<LlamadaEnCurso>("llamada");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("paso");       // seconds between ticks, about
        QTest::addColumn<int>("retroceso");  // tick at which the clock goes back two hours
        QTest::addColumn<int>("referencia"); // every how many ticks against the reference

        const QString prov = QStringLiteral("Provincial");
        QTest::newRow("Provincial Friday evening to Saturday morning, every second")
            << LlamadaEnCurso{Momento(2027, 3, 5, 21, 30), 20, prov, 1, 16} << 12 * 3600 << 1 << -1
            << 997;
        QTest::newRow("Provincial across midnight, clock set back to Friday evening")
            << LlamadaEnCurso{Momento(2027, 3, 5, 22, 30), 20, prov, 0, 16} << 3 * 3600 << 1 << 9000
            << 499;
        // The 160 covered seconds end at 00:00:40. With a reference check every 37 ticks, several
        // fall before that and the rest after it.
        QTest::newRow("Metropolitana covered seconds across midnight")
            << LlamadaEnCurso{Momento(2027, 3, 2, 23, 58), 0, QStringLiteral("Metropolitana"), 1,
                              16}
            << 900 << 1 << -1 << 37;
        QTest::newRow("Interprovincial Saturday night across the spring change")
            << LlamadaEnCurso{Momento(2027, 3, 27, 23, 0), 5, QStringLiteral("Interprovincial"), 0,
                              0}
            << 6 * 3600 << 1 << -1 << 701;
        // 432 steps of 600 s are 72 real hours, which end at about 11:00 by the clock because an
        // hour is repeated.
        QTest::newRow("Metropolitana three days across the autumn change, every ten minutes")
            << LlamadaEnCurso{Momento(2027, 10, 29, 12, 0, 0, 2), 0,
                              QStringLiteral("Metropolitana"), 0, 0}
            << 432 << 600 << -1 << 47;
        // The small first letter makes the name unknown, so there is no cost while the seconds
        // still run.
        QTest::newRow("unknown tariff across midnight")
            << LlamadaEnCurso{Momento(2027, 3, 2, 23, 50), 20, QStringLiteral("provincial"), 1, 16}
            << 1800 << 1 << -1 << 101;
    }

    void TickATick()
    {
        QFETCH(LlamadaEnCurso, llamada);
        QFETCH(int, ticks);
        QFETCH(int, paso);
        QFETCH(int, retroceso);
        QFETCH(int, referencia);

        QRandomGenerator azar(19990523);
        // One object lives through all the ticks; made anew inside the loop, it would have nothing
        // to keep and the test would prove nothing.
        CalculoLlamada calculo;
        QDateTime ahora = llamada.Inicio;
        for (int tick = 0; tick < ticks; ++tick) {
            // Up to 100 ms off either way, so the ticks drift within the second and some may
            // repeat or skip one.
            ahora = ahora.addMSecs(paso * 1000 + azar.bounded(-100, 100));
            if (tick == retroceso)
                ahora = ahora.addSecs(-2 * 3600);
            const EstadoLlamada estado = llamada.Con(calculo, ahora);
            const QString donde =
                QStringLiteral("tick %1 at %2").arg(tick).arg(ahora.toString(Qt::ISODateWithMs));
            IGUAL_QUE_NUEVO(estado, llamada.Nueva(ahora), donde);
            // Tick 0 is always among them. The reference prices the whole call each time, hence
            // the spacing.
            if (tick % referencia == 0)
                QVERIFY2(estado.Coste == llamada.Referencia(ahora), qPrintable(donde));
        }
    }

    void DosObjetosIntercalados()
    {
        // Two meters at once, each with its own object, ticking in turn.
        const LlamadaEnCurso una{Momento(2027, 3, 5, 23, 50), 20, QStringLiteral("Provincial"), 1,
                                 16};
        const LlamadaEnCurso otra{Momento(2027, 3, 7, 23, 55), 0, QStringLiteral("Metropolitana"),
                                  0, 0};
        // If the counts were shared between objects, the ticks of one call would disturb the
        // other. Both calls cross midnight, one into Saturday and the other into Monday, so both
        // change day while they take turns.
        CalculoLlamada primero;
        CalculoLlamada segundo;
        for (int s = 1; s <= 2 * 3600; ++s) {
            const QDateTime ahoraUna = una.Inicio.addSecs(s);
            const QDateTime ahoraOtra = otra.Inicio.addMSecs(s * 1000 + 250);
            IGUAL_QUE_NUEVO(una.Con(primero, ahoraUna), una.Nueva(ahoraUna),
                            QStringLiteral("first object, second %1").arg(s));
            IGUAL_QUE_NUEVO(otra.Con(segundo, ahoraOtra), otra.Nueva(ahoraOtra),
                            QStringLiteral("second object, second %1").arg(s));
        }
        // Asks again for a moment already given: the seconds of the last tick must not be counted
        // twice.
        QCOMPARE(una.Con(primero, una.Inicio.addSecs(7200)).Coste,
                 una.Referencia(una.Inicio.addSecs(7200)));
        QCOMPARE(otra.Con(segundo, otra.Inicio.addSecs(7200)).Coste,
                 otra.Referencia(otra.Inicio.addSecs(7200)));
    }

    // The pairs look alike in ways that could mislead the object. In the third row the first
    // charged second is the same: 20:00:00 less 200 s plus 160 covered is 19:59:20, and so is
    // 20:00:00 less 40 s. In the fourth, 21:00:00 less 20 s and 21:00:05 less 25 s are both
    // 20:59:40, but only one call pays tax.
    void UnObjetoParaDosLlamadas_data()
    {
        QTest::addColumn<LlamadaEnCurso>("una");
        QTest::addColumn<LlamadaEnCurso>("otra");
        const QString prov = QStringLiteral("Provincial");
        const QString metro = QStringLiteral("Metropolitana");
        const QDateTime martes = Momento(2027, 3, 2, 21, 0);

        QTest::newRow("another start") << LlamadaEnCurso{martes, 20, prov, 0, 16}
                                       << LlamadaEnCurso{martes.addSecs(-1800), 20, prov, 0, 16};
        QTest::newRow("same start, another negotiation")
            << LlamadaEnCurso{martes, 20, prov, 0, 16} << LlamadaEnCurso{martes, 200, prov, 0, 16};
        // Both charge from the same second, over bands that the two tariffs tell apart.
        QTest::newRow("same first charged second, another tariff")
            << LlamadaEnCurso{martes.addSecs(-3600), 200, metro, 0, 16}
            << LlamadaEnCurso{martes.addSecs(-3600), 40, prov, 0, 16};
        // The same charged seconds reached by another start and negotiation.
        QTest::newRow("same charged seconds, another start and negotiation")
            << LlamadaEnCurso{martes, 20, prov, 1, 16}
            << LlamadaEnCurso{martes.addSecs(5), 25, prov, 0, 7};
        // The seconds are the same, so only the tax tells the costs apart: the counts may be kept,
        // the final sum may not.
        QTest::newRow("same call, another tax")
            << LlamadaEnCurso{martes, 20, prov, 1, 16} << LlamadaEnCurso{martes, 20, prov, 1, 255};
    }

    void UnObjetoParaDosLlamadas()
    {
        // One object handed two calls in turn, across midnight: every tick must give the
        // figures of its own call, never those of the one before.
        QFETCH(LlamadaEnCurso, una);
        QFETCH(LlamadaEnCurso, otra);
        CalculoLlamada calculo;
        // The later start, so that neither call is asked about a moment before it began.
        const QDateTime desde = std::max(una.Inicio, otra.Inicio);
        for (int s = 1; s <= 5 * 3600; s += 7) {
            const QDateTime ahora = desde.addSecs(s);
            IGUAL_QUE_NUEVO(una.Con(calculo, ahora), una.Nueva(ahora),
                            QStringLiteral("first call at %1").arg(ahora.toString(Qt::ISODate)));
            IGUAL_QUE_NUEVO(otra.Con(calculo, ahora), otra.Nueva(ahora),
                            QStringLiteral("second call at %1").arg(ahora.toString(Qt::ISODate)));
        }
        // The first call again, alone, after the other one ended.
        for (int s = 5 * 3600; s <= 6 * 3600; s += 61) {
            // The object was last asked about the other call, so the first of these ticks has to
            // find its way back to this one.
            const QDateTime ahora = desde.addSecs(s);
            IGUAL_QUE_NUEVO(
                una.Con(calculo, ahora), una.Nueva(ahora),
                QStringLiteral("first call alone at %1").arg(ahora.toString(Qt::ISODate)));
        }
        const QDateTime fin = desde.addSecs(6 * 3600);
        QCOMPARE(una.Con(calculo, fin).Coste, una.Referencia(fin));
        QCOMPARE(otra.Con(calculo, fin).Coste, otra.Referencia(fin));
    }

    void FestivosEncendidosYApagados_data()
    {
        // At 7 s a tick, 511 ticks are 3577 s, about an hour. Tick 4000 falls at 04:46:40 on the
        // holiday and is the only turn in its row, since the loop ends at 6000.
        QTest::addColumn<int>("cambio"); // every how many ticks the switch turns over
        QTest::newRow("turned over at every tick") << 1;
        QTest::newRow("turned over every hour or so") << 511;
        QTest::newRow("turned over once, on the holiday") << 4000;
    }

    void FestivosEncendidosYApagados()
    {
        // Monday 11 October 2027 evening into Tuesday 12 October, a national holiday,
        // with FestivosSINO turned over during the call: every tick must give the
        // figures of the switch it is asked with, never the counts kept under the other.
        QFETCH(int, cambio);
        const QDateTime inicio = Momento(2027, 10, 11, 21, 0, 0, 2);
        const QString prov = QStringLiteral("Provincial");
        CalculoLlamada calculo;
        bool festivos = true;
        for (int tick = 1; tick <= 6000; ++tick) {
            if (tick % cambio == 0)
                festivos = !festivos;
            const QDateTime ahora = inicio.addMSecs(tick * 7000LL + 300);
            const QString donde = QStringLiteral("tick %1 at %2, holidays %3")
                                      .arg(tick)
                                      .arg(ahora.toString(Qt::ISODate))
                                      .arg(festivos);
            IGUAL_QUE_NUEVO(calculo.Calcular(inicio, ahora, 20, prov, 1, 16, festivos),
                            CalcularLlamada(inicio, ahora, 20, prov, 1, 16, festivos), donde);
        }
        // 11 hours 40 minutes on, at 08:40 on the holiday: the two figures must differ.
        const QDateTime fin = inicio.addMSecs(6000 * 7000LL + 300);
        // Both questions are for the same moment, so the second finds counts made under the other
        // switch.
        const Dinero encendido = calculo.Calcular(inicio, fin, 20, prov, 1, 16, true).Coste;
        QCOMPARE(encendido, Referencia::CosteReal(inicio, fin, 20, prov, 1, 16, true));
        const Dinero apagado = calculo.Calcular(inicio, fin, 20, prov, 1, 16, false).Coste;
        QCOMPARE(apagado, Referencia::CosteReal(inicio, fin, 20, prov, 1, 16, false));
        // The 40 minutes since 08:00 are reduced on a holiday and peak on a plain Tuesday. Without
        // a difference, the loop above could pass with the switch ignored.
        QVERIFY(encendido != apagado);
    }

    void SinMomentoNoCambiaLaLlamada()
    {
        // An invalid moment gives an empty state and leaves the call's counts as they were.
        const LlamadaEnCurso llamada{Momento(2027, 3, 5, 23, 0), 20, QStringLiteral("Provincial"),
                                     0, 16};
        CalculoLlamada calculo;
        const QDateTime ahora = llamada.Inicio.addSecs(3 * 3600);
        const EstadoLlamada antes = llamada.Con(calculo, ahora);
        const EstadoLlamada vacio =
            calculo.Calcular(QDateTime(), ahora, 20, QStringLiteral("Provincial"), 0, 16);
        QCOMPARE(vacio.Coste, Dinero());
        QCOMPARE(vacio.SegundosLlamada, Dinero());
        QCOMPARE(vacio.Facturados, 0);
        // The same moment as antes must give the same figures again. The check after it goes on a
        // minute, to show that the counts can still be extended.
        IGUAL_QUE_NUEVO(llamada.Con(calculo, ahora), antes, QStringLiteral("after the invalid"));
        IGUAL_QUE_NUEVO(llamada.Con(calculo, ahora.addSecs(60)), llamada.Nueva(ahora.addSecs(60)),
                        QStringLiteral("one minute on"));
    }
};

QTEST_GUILESS_MAIN(PruebaCalculoLlamada)
#include "PruebaCalculoLlamada.moc"
