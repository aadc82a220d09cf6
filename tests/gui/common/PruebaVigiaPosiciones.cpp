// SPDX-License-Identifier: GPL-3.0-or-later
// The watch the Wayland tests read: a move of its own of a window on the screen is told, one of
// a window not shown yet or of a control inside a window is not, and it watches only when asked.
#include "common/VigiaPosiciones.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Mover = std::function<void(QWidget& ventana, QWidget& boton)>;

} // namespace

Q_DECLARE_METATYPE(Mover)

class PruebaVigiaPosiciones : public QObject
{
    Q_OBJECT

private slots:
    void movimientos_data()
    {
        QTest::addColumn<Mover>("mover");
        QTest::addColumn<int>("contados");
        QTest::newRow("ventana movida tras mostrarse")
            << Mover([](QWidget& v, QWidget&) { v.move(v.pos() + QPoint(30, 20)); }) << 1;
        QTest::newRow("ventana puesta en otra geometría tras mostrarse")
            << Mover([](QWidget& v, QWidget&) { v.setGeometry(v.geometry().translated(5, 5)); })
            << 1;
        QTest::newRow("solo su tamaño")
            << Mover([](QWidget& v, QWidget&) { v.resize(v.size() + QSize(10, 10)); }) << 0;
        QTest::newRow("un control dentro")
            << Mover([](QWidget&, QWidget& b) { b.move(b.pos() + QPoint(3, 3)); }) << 0;
        QTest::newRow("ventana oculta y movida") << Mover([](QWidget& v, QWidget&) {
            v.hide();
            v.move(v.pos() + QPoint(30, 20));
        }) << 0;
    }
    void movimientos()
    {
        QFETCH(Mover, mover);
        QFETCH(int, contados);
        VigiaPosiciones vigia;
        qApp->installEventFilter(&vigia);
        QDialog ventana;
        ventana.setWindowTitle(QStringLiteral("Opciones"));
        auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
        ventana.resize(300, 200);
        // Placed before it is shown: that is no move on the screen.
        ventana.move(100, 100);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(vigia.Movimientos(), 0);
        mover(ventana, *boton);
        QCoreApplication::processEvents();
        QCOMPARE(vigia.Movimientos(), contados);
        qApp->removeEventFilter(&vigia);
    }

    void soloCuandoSePide()
    {
        qunsetenv("TARIMETRO_VIGILAR_POSICIONES");
        VigiaPosiciones::InstalarSiSePide();
        QVERIFY(!qApp->findChild<VigiaPosiciones*>(QString(), Qt::FindDirectChildrenOnly));
        qputenv("TARIMETRO_VIGILAR_POSICIONES", "1");
        VigiaPosiciones::InstalarSiSePide();
        VigiaPosiciones::InstalarSiSePide();
        QCOMPARE(qApp->findChildren<VigiaPosiciones*>(QString(), Qt::FindDirectChildrenOnly).size(),
                 1);
    }
};

QTEST_MAIN(PruebaVigiaPosiciones)
#include "PruebaVigiaPosiciones.moc"
