// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/ReferenciaTarifas.h"
#include "tariffs/Tarifas.h"

#include <QTest>

#include <ctime>

using namespace Tarifas;

namespace {

QDateTime Momento(int mes, int dia, int h, int m, int desfase)
{
    return QDateTime(QDate(2027, mes, dia), QTime(h, m), Qt::OffsetFromUTC, desfase * 3600)
        .toLocalTime();
}

} // namespace

/**
 * The Spanish clocks change on a Sunday, when every hour is reduced. A zone that
 * changes them on a Wednesday at 07:30 (to 08:30 in March, back to 07:30 in
 * November) shows whether every second around the change is charged in the
 * band of its own wall-clock time.
 */
class PruebaCambioDeHoraLaborable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "XST-1XDT,M3.2.3/7:30,M11.1.3/8:30");
        tzset();
        QVERIFY(Momento(3, 10, 9, 0, 2).isDaylightTime());
        QVERIFY(!Momento(3, 10, 7, 0, 1).isDaylightTime());
    }

    void Llamadas_data()
    {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<Dinero>("coste");
        QTest::addColumn<int>("segundos");
        QTest::newRow("Provincial spring, 07:00 to 09:00 is one hour")
            << Momento(3, 10, 7, 0, 1) << Momento(3, 10, 9, 0, 2) << Dinero::DesdeDouble(679.8)
            << 3600;
        QTest::newRow("Provincial spring, the first second after the change is peak")
            << Momento(3, 10, 7, 29, 1) << Momento(3, 10, 8, 30, 2).addSecs(1)
            << Dinero::DesdeDouble(15 + 60 * 6.71 / 60 + 15.45 / 60) << 61;
        QTest::newRow("Provincial autumn, 08:00 summer to 08:30 winter")
            << Momento(11, 3, 8, 0, 2) << Momento(11, 3, 8, 30, 1) << Dinero::DesdeDouble(1143.3)
            << 5400;
        QTest::newRow("Provincial autumn, the first second after the change is reduced")
            << Momento(11, 3, 8, 29, 2) << Momento(11, 3, 7, 30, 1).addSecs(1)
            << Dinero::DesdeDouble(15 + 60 * 15.45 / 60 + 6.71 / 60) << 61;
    }

    void Llamadas()
    {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, ahora);
        QFETCH(Dinero, coste);
        QFETCH(int, segundos);
        const QString tarifa = QStringLiteral("Provincial");
        const EstadoLlamada estado = CalcularLlamada(inicio, ahora, 0, tarifa, 0, 16);
        QCOMPARE(estado.Facturados, segundos);
        QCOMPARE(estado.Coste, coste);
        QCOMPARE(estado.Coste, Referencia::CosteReal(inicio, ahora, 0, tarifa, 0, 16));
    }
};

QTEST_GUILESS_MAIN(PruebaCambioDeHoraLaborable)
#include "PruebaCambioDeHoraLaborable.moc"
