// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ReescrituraLlamadas.h"
#include "support/core/AyudaLlamadas.h"

#include <QTest>

using namespace AyudaLlamadas;

// Table-driven checks of how ReescrituraLlamadas::Fusionar combines the list that was shown, its
// edited version and the list now in the file. fusionar_data supplies the rows and Qt Test runs
// fusionar once for each. The rows expect a merge when the file still begins with the whole shown
// list; the result is then the edited list followed by the calls the file holds beyond it. A
// shorter file or a changed call must give an empty result.
class PruebaReescrituraLlamadas : public QObject
{
    Q_OBJECT

private slots:
    void fusionar_data()
    {
        QTest::addColumn<Llamadas>("mostradas");
        QTest::addColumn<Llamadas>("editadas");
        QTest::addColumn<Llamadas>("enArchivo");
        QTest::addColumn<bool>("aceptada");
        QTest::addColumn<Llamadas>("resultado");

        const Llamadas tres = Tres();
        const Llamada a = Hacer(QDate(1999, 6, 1), QTime(8, 0), 10, 10, Dinero::DesdeEntero(5));
        const Llamada b = Hacer(QDate(1999, 6, 1), QTime(9, 0), 20, 20, Dinero::DesdeEntero(6));
        const Llamadas sinSegunda = {tres.at(0), tres.at(2)};

        QTest::newRow("archivo sin cambios") << tres << sinSegunda << tres << true << sinSegunda;
        QTest::newRow("dos llamadas añadidas se conservan al final")
            << tres << sinSegunda << (tres + Llamadas{a, b}) << true
            << (sinSegunda + Llamadas{a, b});
        QTest::newRow("lista mostrada vacía y llamadas añadidas")
            << Llamadas() << Llamadas() << Llamadas{a} << true << Llamadas{a};
        QTest::newRow("archivo más corto que lo mostrado")
            << tres << sinSegunda << sinSegunda << false << Llamadas();
        QTest::newRow("una llamada cambiada en el archivo")
            << tres << sinSegunda << Llamadas{tres.at(0), a, tres.at(2)} << false << Llamadas();
        // Four calls against three shown, but the first one differs: a longer file is not enough,
        // the shown calls must match too.
        QTest::newRow("añadidas tras un cambio")
            << tres << sinSegunda << Llamadas{b, tres.at(1), tres.at(2), a} << false << Llamadas();
        QTest::newRow("archivo vaciado") << tres << sinSegunda << Llamadas() << false << Llamadas();
    }

    void fusionar()
    {
        QFETCH(Llamadas, mostradas);
        QFETCH(Llamadas, editadas);
        QFETCH(Llamadas, enArchivo);
        QFETCH(bool, aceptada);
        QFETCH(Llamadas, resultado);
        const auto fusion = ReescrituraLlamadas::Fusionar(mostradas, editadas, enArchivo);
        QCOMPARE(fusion.has_value(), aceptada);
        // A failed QCOMPARE leaves the method, so the optional is dereferenced only when it holds
        // a value.
        if (aceptada)
            QCOMPARE(*fusion, resultado);
    }
};

QTEST_GUILESS_MAIN(PruebaReescrituraLlamadas)
#include "PruebaReescrituraLlamadas.moc"
