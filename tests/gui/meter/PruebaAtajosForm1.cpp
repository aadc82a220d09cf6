// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's toolbar from the keyboard: Alt and the underlined letter.
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/DialogosDePrueba.h"
#include "support/gui/NotificacionesDePrueba.h"
#include "support/gui/ReproductorDePrueba.h"

#include "meter/Form1.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Checks that Alt with the underlined letter of a toolbar button does what a click on it does.
// init() builds the fakes, stores the settings and starts a visible, active window, in that order;
// cleanup() takes it all down, so each data row has a window of its own. The tests send real key
// events to the window and look at the effect from outside: the beeps counted, or the message
// recorded, by the fake dialogs.
class PruebaAtajosForm1 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;
    std::unique_ptr<RelojSimulado> m_Reloj;
    std::unique_ptr<DialogosDePrueba> m_Dialogos;
    std::unique_ptr<ReproductorDePrueba> m_Reproductor;
    std::unique_ptr<BandejaDePrueba> m_Bandeja;
    NotificacionesDePrueba m_Notificaciones;
    std::unique_ptr<ConexionDePrueba> m_Conexion;
    std::unique_ptr<Form1> m_Ventana;

    // Goes from the action's object name to the button the toolbar made for it. Null when there is
    // no such action or its widget is not a tool button, so callers check the result first.
    QToolButton* Boton(const char* accion) const
    {
        QAction* a = m_Ventana->findChild<QAction*>(QLatin1String(accion));
        if (!a)
            return nullptr;
        return qobject_cast<QToolButton*>(
            m_Ventana->findChild<QToolBar*>(QStringLiteral("Barra"))->widgetForAction(a));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        m_Reloj = std::make_unique<RelojSimulado>(QDateTime(QDate(1999, 5, 25), QTime(10, 0)));
        m_Dialogos = std::make_unique<DialogosDePrueba>();
        m_Reproductor = std::make_unique<ReproductorDePrueba>();
        m_Bandeja = std::make_unique<BandejaDePrueba>();
        m_Conexion = std::make_unique<ConexionDePrueba>();
        QVERIFY(Ajustes::ValoresPorDefecto(m_Reloj->Hoy()));
        // Shown at the start and left alone by a call: a hidden window would get no shortcuts.
        QVERIFY(Ajustes::Escribir(Ajuste::AlAbrir, QStringLiteral("Normal")).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::AlConectar, QStringLiteral("No Cambiar")).Correcta);
        m_Ventana = std::make_unique<Form1>();
        QVERIFY(m_Ventana->Arrancar());
        m_Ventana->show();
        m_Ventana->activateWindow();
        // Qt matches shortcuts against the active window, so no key is sent before the window
        // system has activated this one.
        QVERIFY(QTest::qWaitForWindowActive(m_Ventana.get()));
    }

    // Takes things down in the reverse order of init(): the window goes first, while the clock,
    // dialogs, tray and link it was started with still exist.
    void cleanup()
    {
        m_Ventana.reset();
        m_Conexion.reset();
        m_Bandeja.reset();
        m_Reproductor.reset();
        m_Dialogos.reset();
        m_Reloj.reset();
        m_Entorno.reset();
    }

    void letrasSubrayadas_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<int>("tecla");
        QTest::newRow("Opciones") << "BotonOpciones"
                                  << "Opciones" << int(Qt::Key_O);
        QTest::newRow("Llamadas") << "BotonLlamadas"
                                  << "Llamadas" << int(Qt::Key_L);
        QTest::newRow("Periodo") << "BotonPeriodo"
                                 << "Periodo" << int(Qt::Key_P);
        QTest::newRow("Tarifas") << "BotonTarifas"
                                 << "Tarifas" << int(Qt::Key_T);
    }
    void letrasSubrayadas()
    {
        QFETCH(QString, accion);
        QFETCH(QString, rotulo);
        QFETCH(int, tecla);
        QToolButton* boton = Boton(accion.toLatin1().constData());
        QVERIFY(boton);
        // The same words on the button, the first letter underlined.
        QCOMPARE(boton->text(), QLatin1Char('&') + rotulo);
        // The ampersand belongs to the button's text; the tooltip must show the plain words.
        QCOMPARE(boton->toolTip(), rotulo);

        // During a call these commands only beep: the key reaches the same command.
        m_Ventana->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QVERIFY(m_Ventana->LlamadaEnCurso());
        QTest::keyClick(m_Ventana.get(), static_cast<Qt::Key>(tecla), Qt::AltModifier);
        // A mnemonic presses its button the way a click does, in a moment.
        QTRY_COMPARE(m_Dialogos->Pitidos, 1);
        // The letter without Alt must do nothing. An absence cannot be polled for, so the test
        // gives a late press 300 ms to show and the count must still be 1.
        QTest::keyClick(m_Ventana.get(), static_cast<Qt::Key>(tecla));
        QTest::qWait(300);
        QCOMPARE(m_Dialogos->Pitidos, 1);
    }

    // The about box opens outside a call too, so this one is observed by the message it leaves
    // instead of by a beep.
    void sobreConAltS()
    {
        QToolButton* boton = Boton("BotonSobre");
        QVERIFY(boton);
        QCOMPARE(boton->text(), QStringLiteral("&Sobre ..."));
        QTest::keyClick(m_Ventana.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(m_Dialogos->Mensajes.size(), 1);
        QCOMPARE(m_Dialogos->Mensajes.at(0).Titulo, QStringLiteral("Acerca de ..."));
    }
};

QTEST_MAIN(PruebaAtajosForm1)
#include "PruebaAtajosForm1.moc"
