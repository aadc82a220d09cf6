// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/ReferenciaTarifas.h"

#include "tariffs/PrecioTarifas.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

#include <QRandomGenerator>
#include <QTest>

#include <ctime>

using namespace Tarifas;

namespace {

/** The dates between desde and hasta on which the zone's offset changes. */
QVector<QDate> DiasDeCambio(QDate desde, QDate hasta)
{
    QVector<QDate> dias;
    for (QDate d = desde; d <= hasta; d = d.addDays(1)) {
        if (QDateTime(d, QTime(0, 0)).offsetFromUtc() !=
            QDateTime(d, QTime(23, 59, 59)).offsetFromUtc())
            dias.append(d);
    }
    return dias;
}

/**
 * The moments a local time of the hour the clocks repeat in autumn stands for (the C
 * library reads such a time under the offset of the conversion before it); empty for
 * any other time.
 */
QVector<QDateTime> Ambiguos(QDate fecha, QTime hora)
{
    QVector<QDateTime> momentos;
    const int antes = QDateTime(fecha, QTime(0, 0)).offsetFromUtc();
    const int despues = QDateTime(fecha, QTime(23, 59, 59)).offsetFromUtc();
    if (antes == despues)
        return momentos;
    for (const int desfase : {antes, despues}) {
        const QDateTime momento = QDateTime(fecha, hora, Qt::OffsetFromUTC, desfase).toLocalTime();
        if (momento.date() == fecha && momento.time() == hora)
            momentos.append(momento);
    }
    return momentos.size() == 2 ? momentos : QVector<QDateTime>();
}

/** The three costs from inicio the way each tariff is priced alone. */
std::optional<std::array<Dinero, 3>> CostesUnoAUno(const QDateTime& inicio, qint64 duracion,
                                                   bool festivos)
{
    if (!inicio.isValid())
        return std::nullopt;
    std::array<Dinero, 3> costes{};
    for (std::size_t i = 0; i < costes.size(); ++i)
        costes[i] = CalcularLlamada(inicio, inicio.addSecs(duracion), 0,
                                    QString::fromLatin1(TablaTarifas()[i].Nombre), 0, 0, festivos)
                        .Coste;
    return costes;
}

QString Texto(const std::optional<std::array<Dinero, 3>>& costes)
{
    if (!costes)
        return QStringLiteral("sin comienzo");
    return QStringLiteral("%1 / %2 / %3")
        .arg((*costes)[0].TextoArchivo(), (*costes)[1].TextoArchivo(), (*costes)[2].TextoArchivo());
}

} // namespace

/**
 * The three tariffs priced in one pass give, call for call, what each tariff
 * priced alone gives: in zones whose clocks change at night, at midday on a
 * working day, by half an hour and at midnight, for calls that begin in a
 * skipped or repeated hour, run into the next band or the next day, and end on
 * the day the clocks change. A time of the repeated hour may stand for either
 * moment, as the C library reads it.
 */
class PruebaPrecioTarifas : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        qputenv("TZ", "Europe/Madrid");
        tzset();
    }

    void IgualQueCadaTarifa_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::newRow("Spain, 1990-2030") << QByteArray("Europe/Madrid") << 1990 << 2030;
        QTest::newRow("a zone that changes at 07:30 on Wednesdays")
            << QByteArray("XST-1XDT,M3.2.3/7:30,M11.1.3/8:30") << 2025 << 2029;
        QTest::newRow("half an hour, Lord Howe")
            << QByteArray("Australia/Lord_Howe") << 1995 << 2005;
        QTest::newRow("at midnight, Sao Paulo") << QByteArray("America/Sao_Paulo") << 1995 << 2005;
        QTest::newRow("no change, UTC") << QByteArray("UTC") << 1998 << 2000;
    }

    void IgualQueCadaTarifa()
    {
        QFETCH(QByteArray, zona);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        qputenv("TZ", zona);
        tzset();
        const QDate primero(desde, 1, 1);
        const QDate ultimo(hasta, 12, 31);
        const QVector<QDate> cambios = DiasDeCambio(primero, ultimo);
        if (zona != "UTC")
            QVERIFY2(!cambios.isEmpty(), zona.constData());

        QRandomGenerator azar(20270102);
        PrecioTarifas precio;
        const qint64 dias = primero.daysTo(ultimo);
        for (int i = 0; i < 20000; ++i) {
            // One call in three begins on, or the day before, a day the clocks change.
            QDate fecha = primero.addDays(azar.bounded(dias + 1));
            if (!cambios.isEmpty() && azar.bounded(3) == 0)
                fecha = cambios.at(azar.bounded(cambios.size())).addDays(-azar.bounded(2));
            const QTime hora = QTime::fromMSecsSinceStartOfDay(azar.bounded(86400) * 1000);
            // Mostly calls of a few minutes, some of many hours, a few of none.
            const qint64 duracion = azar.bounded(10) == 0   ? azar.bounded(40000)
                                    : azar.bounded(20) == 0 ? azar.bounded(3)
                                                            : azar.bounded(3600);
            const bool festivos = azar.bounded(2) == 1;
            const auto obtenido = precio.Costes(fecha, hora, duracion, festivos);
            QVector<QDateTime> comienzos = Ambiguos(fecha, hora);
            if (comienzos.isEmpty())
                comienzos.append(ComienzoLocal(fecha, hora));
            QStringList esperados;
            for (const QDateTime& comienzo : comienzos)
                esperados << Texto(CostesUnoAUno(comienzo, duracion, festivos));
            if (!esperados.contains(Texto(obtenido)))
                QFAIL(qPrintable(QStringLiteral("%1 %2 durante %3 s (festivos %4): %5, no %6")
                                     .arg(fecha.toString(Qt::ISODate), hora.toString(Qt::ISODate))
                                     .arg(duracion)
                                     .arg(festivos)
                                     .arg(Texto(obtenido), esperados.join(QStringLiteral(" o ")))));
        }
    }

    void ComienzoSaltadoEnPrimavera_data()
    {
        QTest::addColumn<int>("tarifa");
        for (std::size_t i = 0; i < TablaTarifas().size(); ++i)
            QTest::newRow(TablaTarifas()[i].Nombre) << int(i);
    }

    void ComienzoSaltadoEnPrimavera()
    {
        // 02:30 of 28 March 1999 never came in Spain (02:00 became 03:00): read under the
        // offset after the jump, the call began at 00:30 UTC. It runs from the Sunday into
        // Monday's working hours, so that an hour off would change the bill.
        QFETCH(int, tarifa);
        qputenv("TZ", "Europe/Madrid");
        tzset();
        const QDate fecha(1999, 3, 28);
        const QTime hora(2, 30);
        const QDateTime inicio(fecha, hora, Qt::OffsetFromUTC, 2 * 3600);
        const QDateTime fin(QDate(1999, 3, 29), QTime(10, 0), Qt::OffsetFromUTC, 2 * 3600);
        const qint64 duracion = inicio.secsTo(fin);
        QCOMPARE(ComienzoLocal(fecha, hora).toSecsSinceEpoch(), inicio.toSecsSinceEpoch());

        const QString nombre = QString::fromLatin1(TablaTarifas()[std::size_t(tarifa)].Nombre);
        const Dinero esperado = Referencia::CosteReal(inicio, fin, 0, nombre, 0, 16);
        // An hour off is another amount: the call's end moves within Monday's bands.
        QVERIFY(Referencia::CosteReal(inicio.addSecs(3600), fin.addSecs(3600), 0, nombre, 0, 16) !=
                esperado);
        PrecioTarifas precio;
        const auto costes = precio.Costes(fecha, hora, duracion, false);
        QVERIFY(costes);
        QCOMPARE(costes->at(std::size_t(tarifa)), esperado);
    }

    void SinComienzo()
    {
        PrecioTarifas precio;
        QVERIFY(!precio.Costes(QDate(), QTime(10, 0), 60, false));
    }
};

QTEST_GUILESS_MAIN(PruebaPrecioTarifas)
#include "PruebaPrecioTarifas.moc"
