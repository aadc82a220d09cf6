// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"
#include "meter/RegistroLlamada.h"

#include <QtTest>

namespace {

// Checks how a finished call becomes one line of the call log, and which costs are high enough for
// the call to be kept. QtTest runs a slot once for each row of its _data partner, and the slot
// fetches the columns by name and type, so both must agree. The line test fills a call state with
// this helper, passes it through RegistroLlamada::Construir and compares the bytes
// ArchivoLlamadas::CodificarLinea gives, which tests the two steps together.
Tarifas::EstadoLlamada Estado(qint64 segundos, qint32 facturados, Dinero coste)
{
    Tarifas::EstadoLlamada estado;
    estado.SegundosLlamada = Dinero::DesdeEntero(segundos);
    estado.Facturados = facturados;
    estado.Mostrados = facturados;
    estado.Coste = coste;
    return estado;
}

} // namespace

class PruebaRegistroLlamada : public QObject
{
    Q_OBJECT

private slots:
    void linea_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<qint64>("segundos");
        QTest::addColumn<int>("facturados");
        QTest::addColumn<qint64>("coste"); // ten-thousandths
        QTest::addColumn<QByteArray>("linea");
        QTest::newRow("the provincial call of 23 May 1999")
            << QDate(1999, 5, 23) << (14 * 3600 + 5 * 60 + 3) << qint64(323) << 323
            << qint64(456000)
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,"
                          "\"Provincial\"\r\n");
        // 294250 ten-thousandths are 29.425, an exact tie at two decimals, so the line must carry
        // 29.43 and not 29.42.
        QTest::newRow("amount rounded to two decimals, half away from zero")
            << QDate(1999, 5, 25) << (16 * 3600 + 59 * 60 + 30) << qint64(60) << 60
            << qint64(294250)
            << QByteArray("#1999-05-25#,#16:59:30#,#00:01:00#,60,29.43,"
                          "\"Provincial\"\r\n");
        // The start counts seconds from midnight of the given day and may be negative: -10 becomes
        // 23:59:50 on 24 May.
        QTest::newRow("charging began before midnight: the day before")
            << QDate(1999, 5, 25) << -10 << qint64(60) << 60 << qint64(150000)
            << QByteArray("#1999-05-24#,#23:59:50#,#00:01:00#,60,15,\"Provincial\"\r\n");
        // 90000 seconds are 25 hours. The duration stops at 23:59:59 instead of wrapping to
        // 01:00:00, and the billed seconds stop at 32767, while the cost stays whole.
        QTest::newRow("a call of more than 24 hours and 32767 billed seconds")
            << QDate(1999, 5, 25) << 3600 << qint64(90000) << 90000 << qint64(1000000)
            << QByteArray("#1999-05-25#,#01:00:00#,#23:59:59#,32767,100,\"Provincial\"\r\n");
    }

    void linea()
    {
        QFETCH(QDate, dia);
        QFETCH(int, inicio);
        QFETCH(qint64, segundos);
        QFETCH(int, facturados);
        QFETCH(qint64, coste);
        QFETCH(QByteArray, linea);
        const Llamada llamada = RegistroLlamada::Construir(
            dia, inicio, Estado(segundos, facturados, Dinero::DesdeDiezmilesimas(coste)),
            QStringLiteral("Provincial"));
        const ResultadoDe<QByteArray> escrita = ArchivoLlamadas::CodificarLinea(llamada);
        // A failed encoding is replaced by a marker that no row expects, so it shows up as a
        // mismatch.
        QCOMPARE(escrita.Correcta ? escrita.Valor : QByteArray("<nada>"), linea);
    }

    void seGuarda_data()
    {
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::addColumn<QString>("noAceptar");
        QTest::addColumn<bool>("guardada");
        // The cost must be strictly above the limit: 15.0000 against "15" is dropped, 15.0001 is
        // kept.
        QTest::newRow("exactly 15: not stored") << qint64(150000) << "15" << false;
        QTest::newRow("a ten-thousandth more: stored") << qint64(150001) << "15" << true;
        QTest::newRow("shorter: not stored") << qint64(100000) << "15" << false;
        QTest::newRow("NoAceptar 0, any call stored") << qint64(1) << "0" << true;
        QTest::newRow("a setting that is no number keeps the call")
            << qint64(10000) << "abc" << true;
    }

    void seGuarda()
    {
        QFETCH(qint64, diezmilesimas);
        QFETCH(QString, noAceptar);
        QFETCH(bool, guardada);
        QCOMPARE(RegistroLlamada::SeGuarda(Dinero::DesdeDiezmilesimas(diezmilesimas), noAceptar),
                 guardada);
    }
};

QTEST_GUILESS_MAIN(PruebaRegistroLlamada)
#include "PruebaRegistroLlamada.moc"
