// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in each window: every control named, every figure with its caption.
#include "support/core/LlamadasDePrueba.h"
#include "support/gui/EntornoVentanas.h"
#include "support/gui/LectorPantalla.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "charts/Graficos.h"
#include "common/Rutas.h"
#include "history/VentanaHistorial.h"
#include "period/Form10.h"
#include "settings/Form3.h"
#include "tariffs/Form8.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Opens the program's windows on three known calls and asks for what an assistive tool would get
// from them: names, descriptions, labels and actions. Tests over several windows take factories
// from their data rows, so that a window is built after init() has made the environment and
// written the call log. The general check gathers the faults LectorPantalla finds in a whole
// window; the others read one model cell, chart, toolbar button or list through Qt's accessibility
// classes. Expected figures come from the calls here: Tuesday adds 100 and 45,6 to 145,60.
Llamadas Registro()
{
    return {UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 100),
            UnaLlamada(DiaDeLaSemana(2), QTime(18, 0), 45.6),
            UnaLlamada(DiaDeLaSemana(7), QTime(15, 0), 25, QStringLiteral("Metropolitana"))};
}

using Abrir = std::function<std::unique_ptr<QWidget>()>;

} // namespace

// Lets the factory travel through addColumn and QFETCH. The macro has to stand outside a namespace
// and before the first use of the type as a column.
Q_DECLARE_METATYPE(Abrir)

class PruebaAccesibilidad : public QObject
{
    Q_OBJECT

private slots:
    // Set once, before a window exists. Texts such as "45,6" rely on the Spanish decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init()
    {
        // A new environment for each test and data row, with the clock at noon on a Sunday. If the
        // file cannot be written, QtTest does not run the test that was to follow.
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(1999, 5, 23), QTime(12, 0)));
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Registro()).Correcta);
    }
    void cleanup() { m_Entorno.reset(); }

    void ventanaSinFaltas_data()
    {
        // QtTest calls a _data function once, before init() runs for its rows. A window built here
        // would come before the environment and the log file, so the rows carry functions that
        // build one later.
        QTest::addColumn<Abrir>("abrir");
        QTest::newRow("Opciones") << Abrir([] { return std::make_unique<Form3>(); });
        QTest::newRow("Tarifas") << Abrir([] { return std::make_unique<Form8>(); });
        QTest::newRow("Periodo de fechas") << Abrir([] { return std::make_unique<Form10>(); });
        QTest::newRow("Historial") << Abrir([] { return std::make_unique<VentanaHistorial>(); });
        QTest::newRow("Llamadas registradas")
            << Abrir([] { return std::make_unique<Form6>(nullptr, QStringLiteral("Provincial")); });
        QTest::newRow("Llamadas registradas, Regularidad") << Abrir([] {
            auto ventana = std::make_unique<Form6>(nullptr, QStringLiteral("Provincial"));
            // The chart is opened inside the factory, so that the check covers it as part of the
            // window. The test's own show() then finds the window already visible and changes
            // nothing.
            ventana->show();
            ventana->Boton(11)->trigger();
            return ventana;
        });
        QTest::newRow("Llamadas registradas, Importe por hora y día") << Abrir([] {
            auto ventana = std::make_unique<Form6>(nullptr, QStringLiteral("Provincial"));
            ventana->show();
            ventana->Boton(12)->trigger();
            return ventana;
        });
    }
    void ventanaSinFaltas()
    {
        QFETCH(Abrir, abrir);
        const std::unique_ptr<QWidget> ventana = abrir();
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        const QStringList faltas = LectorPantalla::Faltas(ventana.get());
        // The faults are joined one per line, so a single run reports the whole list for the
        // window.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    void celdasConSuCabecera()
    {
        Form6 ventana(nullptr, QStringLiteral("Provincial"));
        // The model is filled by the constructor, so the cells can be read without showing the
        // window. Row and column count from 0: (1, 5) is the amount of the second call.
        const QAbstractItemModel* modelo = ventana.Tabla()->model();
        QCOMPARE(modelo->index(1, 5).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Importe: 45,6"));
        // The date is compared with the cell's own display text, which keeps the test clear of how
        // dates are written and leaves the "Fecha: " prefix as the point under test.
        QCOMPARE(modelo->index(0, 1).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Fecha: ") + modelo->index(0, 1).data().toString());
    }

    void graficosConResumen()
    {
        Form6 ventana(nullptr, QStringLiteral("Provincial"));
        ventana.show();
        ventana.Boton(11)->trigger();
        // Charts are looked up by object name. The one by days is "Grafico3".
        auto* regularidad = ventana.findChild<QWidget*>(QStringLiteral("Grafico"));
        QCOMPARE(LectorPantalla::Nombre(regularidad), QStringLiteral("Regularidad"));
        // The dearest call is the first, of 100, so index 0 is the one to be described.
        QCOMPARE(regularidad->accessibleDescription(),
                 QStringLiteral("3 llamadas; la de mayor importe: ") +
                     Graficos::TextoLlamada(ventana.ListaLlamadas(), 0));
        ventana.Boton(12)->trigger();
        auto* dias = ventana.findChild<QWidget*>(QStringLiteral("Grafico3"));
        // Only the beginning is compared, so the description may go on after the day's amount.
        QVERIFY2(dias->accessibleDescription().startsWith(QStringLiteral(
                     "3 llamadas; el día de mayor importe: Martes: 2 llamadas, 145,60 pts")),
                 qPrintable(dias->accessibleDescription()));
    }

    void graficoPulsadoPorElLector_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("grafico");
        QTest::newRow("Regularidad") << 11 << QStringLiteral("Grafico");
        QTest::newRow("Importe por hora y día") << 12 << QStringLiteral("Grafico3");
    }
    void graficoPulsadoPorElLector()
    {
        // A reader toggles the toolbar's button, as its action says: the chart shows and goes.
        QFETCH(int, boton);
        QFETCH(QString, grafico);
        Form6 ventana(nullptr, QStringLiteral("Provincial"));
        // A child widget is visible only if its window is, so without this the chart would never
        // count as shown.
        ventana.show();
        QAction* accion = ventana.Boton(boton);
        // A reader meets the button that the toolbar made for the action, not the QAction itself,
        // so the query starts from that widget.
        QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(
            ventana.BarraHerramientas()->widgetForAction(accion));
        QAccessibleActionInterface* acciones = interfaz->actionInterface();
        // An interface may offer no actions and return null, and the next line would then
        // dereference it.
        QVERIFY(acciones);
        QVERIFY(acciones->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        auto* lienzo = ventana.findChild<QWidget*>(grafico);
        // The first press must check the action and show the chart, the second undo both. Setting
        // the state in one place and not the other fails at the matching line.
        for (const bool visto : {true, false}) {
            acciones->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(accion->isChecked(), visto);
            QCOMPARE(lienzo->isVisible(), visto);
        }
    }

    void listaConTitulo_data()
    {
        QTest::addColumn<Abrir>("abrir");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Tarifa") << Abrir([] { return std::make_unique<Form8>(); })
                                << QStringLiteral("Tarifa");
        QTest::newRow("Mes") << Abrir([] { return std::make_unique<Form10>(); })
                             << QStringLiteral("Mes");
    }
    void listaConTitulo()
    {
        QFETCH(Abrir, abrir);
        QFETCH(QString, titulo);
        const std::unique_ptr<QWidget> ventana = abrir();
        ventana->show();
        // Both windows call their list "Combo1", so one lookup serves the two rows.
        auto* lista = ventana->findChild<QComboBox*>(QStringLiteral("Combo1"));
        // Asks which elements act as label of the list. What matters is the relation, since a text
        // merely drawn beside the list would not be tied to it.
        const QList<QPair<QAccessibleInterface*, QAccessible::Relation>> titulos =
            QAccessible::queryAccessibleInterface(lista)->relations(QAccessible::Label);
        // One caption exactly: with none, first() below would have nothing to return.
        QCOMPARE(titulos.size(), 1);
        QCOMPARE(titulos.first().first->text(QAccessible::Name), titulo);
        // The caption is for the reader alone: the window looks as it did.
        QVERIFY(!titulos.first().first->object() ||
                !static_cast<QWidget*>(titulos.first().first->object())->isVisible());
    }

private:
    // Made in init() and dropped in cleanup(), after the test's local window has been destroyed.
    std::unique_ptr<EntornoVentanas> m_Entorno;
};

// The tests need a QApplication, which this main() creates before running them.
QTEST_MAIN(PruebaAccesibilidad)
#include "PruebaAccesibilidad.moc"
