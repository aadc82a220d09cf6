// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard of every dialog. Tab: each enabled control that takes the focus is
// reached once, in the order of the window, and the chain comes back to where it
// began. Escape closes without storing; Enter runs the default button.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"
#include "support/gui/PartResaltada.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "calllog/Llamada.h"
#include "common/Rutas.h"
#include "meter/Contador.h"
#include "period/Form10.h"
#include "settings/Ajustes.h"
#include "settings/Form3.h"
#include "tariffs/Form8.h"

#include "meter/Contador.h"
#include <QAction>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

/** The name a test knows a control by: its own, or its button's for a toolbar button. */
QString Nombre(const QWidget* control)
{
    if (const auto* boton = qobject_cast<const QToolButton*>(control)) {
        if (boton->defaultAction() && !boton->defaultAction()->objectName().isEmpty())
            return boton->defaultAction()->objectName();
    }
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

/** Every control of the window that Tab may give the focus to now. */
QStringList Enfocables(QWidget* ventana)
{
    QStringList nombres;
    for (QWidget* control : ventana->findChildren<QWidget*>()) {
        if (control->window() == ventana && control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
            nombres << Nombre(control);
    }
    nombres.sort();
    return nombres;
}

/**
 * Presses Tab from the control that has the focus until the focus comes back to
 * it: the controls reached, starting with that one. Stops after `limite` presses.
 */
QStringList Recorrer(QWidget* ventana, int limite = 100)
{
    QStringList nombres;
    QWidget* primero = QApplication::focusWidget();
    if (!primero || primero->window() != ventana)
        return nombres;
    nombres << Nombre(primero);
    for (int i = 0; i < limite; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* ahora = QApplication::focusWidget();
        if (!ahora || ahora == primero)
            return nombres;
        nombres << Nombre(ahora);
    }
    nombres << QStringLiteral("(sin fin)");
    return nombres;
}

QStringList Ordenados(QStringList nombres)
{
    nombres.sort();
    return nombres;
}

QStringList Dias(int desde, int hasta)
{
    QStringList nombres;
    for (int k = desde; k <= hasta; ++k)
        nombres << QStringLiteral("Label(%1)").arg(k);
    return nombres;
}

/** The window of a list: "Opciones", "Tarifas", else "Periodo de fechas". */
std::unique_ptr<QDialog> Dialogo(const QString& ventana)
{
    if (ventana == QLatin1String("Opciones"))
        return std::make_unique<Form3>();
    if (ventana == QLatin1String("Tarifas"))
        return std::make_unique<Form8>();
    return std::make_unique<Form10>();
}

} // namespace

class PruebaTecladoDialogos : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;
    std::unique_ptr<DialogosDePrueba> m_Dialogos;
    std::unique_ptr<RelojSimulado> m_Reloj;

    /** Shows the window, active, with the focus it takes by itself. */
    static bool Mostrar(QWidget& ventana)
    {
        ventana.show();
        return QTest::qWaitForWindowActive(&ventana);
    }

    /** Tab from the first control of the chain reaches exactly `orden`, then wraps round. */
    static void Comprobar(QWidget& ventana, const QStringList& orden)
    {
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(Recorrer(&ventana), orden);
        QCOMPARE(Ordenados(orden), Enfocables(&ventana));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        m_Dialogos = std::make_unique<DialogosDePrueba>();
        m_Reloj = std::make_unique<RelojSimulado>(QDateTime(QDate(1999, 3, 7), QTime(12, 0)));
        AyudaLlamadas::PonerPeriodo();
    }

    void cleanup()
    {
        m_Reloj.reset();
        m_Dialogos.reset();
        m_Entorno.reset();
    }

    void opciones()
    {
        // Every group enabled, so that every control of both tabs takes part.
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::AlertaSINO, "1"},
                                         {Ajuste::InicioSINO, "1"},
                                         {Ajuste::FinalSINO, "1"},
                                         {Ajuste::PasoSINO, "1"},
                                         {Ajuste::IVA, "1"}})
                    .empty());
        // The window shows the figures the meter is using: those just stored.
        Contador().RecargarCalculo();
        Form3 ventana;
        QVERIFY(Mostrar(ventana));
        auto* pestana = ventana.findChild<QTabWidget*>(QStringLiteral("Pestana"));
        QVERIFY(pestana);
        QCOMPARE(pestana->currentIndex(), 0);
        // The tab bar first, as above the page it shows.
        QCOMPARE(Nombre(QApplication::focusWidget()), QStringLiteral("qt_tabwidget_tabbar"));
        Comprobar(ventana, {"qt_tabwidget_tabbar", "Combo1", "Combo2", "Check7", "Check6", "Text9",
                            "Check5", "Check8", "Text7", "Text8", "Aceptar", "Cancelar"});

        pestana->setCurrentIndex(1);
        ventana.findChild<QWidget*>(QStringLiteral("Check1"))->setFocus();
        Comprobar(ventana, {"Check1",   "Text1",     "Command1",
                            "Command2", "Text4",     "Check2",
                            "Text2",    "Command3",  "Command4",
                            "Check3",   "Text3",     "Command5",
                            "Command6", "Check4",    "Text5",
                            "Command9", "Command10", "Text6",
                            "Aceptar",  "Cancelar",  "qt_tabwidget_tabbar"});

        pestana->setCurrentIndex(2);
        ventana.findChild<QWidget*>(QStringLiteral("Text10"))->setFocus();
        Comprobar(ventana,
                  {"Text10", "Check9", "Check10", "Aceptar", "Cancelar", "qt_tabwidget_tabbar"});
    }

    void opcionesSaltaLosGruposApagados()
    {
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::AlertaSINO, "0"},
                                         {Ajuste::InicioSINO, "1"},
                                         {Ajuste::FinalSINO, "0"},
                                         {Ajuste::PasoSINO, "0"},
                                         {Ajuste::IVA, "0"}})
                    .empty());
        // The window shows the figures the meter is using: those just stored.
        Contador().RecargarCalculo();
        Form3 ventana;
        QVERIFY(Mostrar(ventana));
        Comprobar(ventana, {"qt_tabwidget_tabbar", "Combo1", "Combo2", "Check7", "Check6", "Check5",
                            "Check8", "Text7", "Text8", "Aceptar", "Cancelar"});
        auto* pestana = ventana.findChild<QTabWidget*>(QStringLiteral("Pestana"));
        pestana->setCurrentIndex(1);
        ventana.findChild<QWidget*>(QStringLiteral("Check1"))->setFocus();
        Comprobar(ventana, {"Check1", "Check2", "Text2", "Command3", "Command4", "Check3", "Check4",
                            "Aceptar", "Cancelar", "qt_tabwidget_tabbar"});
    }

    void llamadasRegistradas()
    {
        QVERIFY(
            ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), AyudaLlamadas::Tres()).Correcta);
        Form6 ventana;
        QVERIFY(Mostrar(ventana));
        QCOMPARE(QApplication::focusWidget(), ventana.Tabla());
        Comprobar(ventana,
                  {"Flex", "Nuevo", "Abrir", "Guardar", "Imprimir", "CambiarFuente",
                   "ModificarCelda", "EliminarLlamada", "Regularidad", "ImportePorHoraYDia",
                   "DatosHoy", "Totales", "Estimado", "ColorearSegunTarifa", "Inicio"});
    }

    void tarifas()
    {
        Form8 ventana;
        QVERIFY(Mostrar(ventana));
        QCOMPARE(Nombre(QApplication::focusWidget()), QStringLiteral("Combo1"));
        Comprobar(ventana, {"Combo1", "Command1", "Label1", "Label2", "Label3"});
    }

    void escapeEIntro_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");
        for (const char* ventana : {"Opciones", "Tarifas", "Periodo"}) {
            QTest::addRow("%s, Escape", ventana)
                << QString::fromLatin1(ventana) << int(Qt::Key_Escape) << int(QDialog::Rejected);
            QTest::addRow("%s, Intro", ventana)
                << QString::fromLatin1(ventana) << int(Qt::Key_Return) << int(QDialog::Accepted);
        }
    }

    void escapeEIntro()
    {
        QFETCH(QString, ventana);
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::Tarifa, QStringLiteral("Provincial")},
                                         {Ajuste::AlAbrir, QStringLiteral("Normal")}})
                    .empty());
        std::unique_ptr<QDialog> dialogo = Dialogo(ventana);
        auto* lista = dialogo->findChild<QComboBox*>(QStringLiteral("Combo1"));
        QVERIFY(lista);
        lista->setCurrentIndex(2); // "Mini Icono", "Interprovincial", "Marzo"
        QVERIFY(Mostrar(*dialogo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        QVERIFY(dialogo->isHidden());
        QCOMPARE(dialogo->result(), resultado);
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
        if (ventana == QLatin1String("Tarifas"))
            QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), resultado == QDialog::Accepted
                                                        ? QStringLiteral("Interprovincial")
                                                        : QStringLiteral("Provincial"));
        if (ventana == QLatin1String("Opciones"))
            QCOMPARE(Ajustes::Leer(Ajuste::AlAbrir), resultado == QDialog::Accepted
                                                         ? QStringLiteral("Mini Icono")
                                                         : QStringLiteral("Normal"));
    }

    void listaMuestraElFoco_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("lista");
        QTest::newRow("Periodo de fechas, el mes") << "Periodo"
                                                   << "Combo1";
        QTest::newRow("Tarifas, la tarifa") << "Tarifas"
                                            << "Combo1";
        QTest::newRow("Opciones, al abrir") << "Opciones"
                                            << "Combo1";
        QTest::newRow("Opciones, al conectar") << "Opciones"
                                               << "Combo2";
    }
    void listaMuestraElFoco()
    {
        // A list with the focus shows its item in the selection's colours, and none without
        // it; Left and Right choose the item before and after, as Up and Down.
        QFETCH(QString, ventana);
        QFETCH(QString, lista);
        std::unique_ptr<QDialog> dialogo = Dialogo(ventana);
        auto* control = dialogo->findChild<QComboBox*>(lista);
        QVERIFY(control);
        control->setCurrentIndex(1);
        QVERIFY(Mostrar(*dialogo));
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        QVERIFY2(PartResaltada(control) > 0.3, qPrintable(QString::number(PartResaltada(control))));
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY(!control->hasFocus());
        QVERIFY2(PartResaltada(control) < 0.02,
                 qPrintable(QString::number(PartResaltada(control))));

        control->setFocus(Qt::TabFocusReason);
        const QStringList pasos = {"Right", "Left", "Left", "Down", "Up"};
        QList<int> posiciones;
        for (const QString& paso : pasos) {
            QTest::keyClick(control, paso == QLatin1String("Right")  ? Qt::Key_Right
                                     : paso == QLatin1String("Left") ? Qt::Key_Left
                                     : paso == QLatin1String("Down") ? Qt::Key_Down
                                                                     : Qt::Key_Up);
            posiciones << control->currentIndex();
        }
        QCOMPARE(posiciones, (QList<int>{2, 1, 0, 1, 0}));
        QVERIFY(dialogo->isVisible());
    }

    void periodo()
    {
        // The calendar is one stop, at the chosen day: 7 March 1999, cell 7 (the 1st is a
        // Monday). The arrows, not Tab, go from day to day.
        Form10 ventana;
        QVERIFY(Mostrar(ventana));
        QCOMPARE(Nombre(QApplication::focusWidget()), QStringLiteral("Combo1"));
        Comprobar(ventana, QStringList{"Combo1", "Text1"} + Dias(7, 7) +
                               QStringList{"Fechas(0)", "Fechas(1)", "Command1"});
    }
};

QTEST_MAIN(PruebaTecladoDialogos)
#include "PruebaTecladoDialogos.moc"
