// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size and its toolbar, run at each scale of the screen (CTest gives the
// scale): a client area 4230 twips wide, and every caption of the toolbar shown whole.
#include "support/gui/EntornoVentanas.h"

#include "meter/Form1.h"
#include "tariffs/Tarifas.h"

#include <QAction>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Builds a real Form1 for every test and measures it after it has been shown, so the sizes are
// those the layout settled on at the running scale. The environment is created before the window
// and dropped after it. One test runs once per tariff name and compares the window's width with a
// width computed from the screen's dots per inch. The other walks the toolbar's actions from left
// to right and checks that each button is visible, inside the bar, clear of the one before it and
// large enough for its icon and caption.
class PruebaMedidasForm1 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoVentanas> m_Entorno;
    std::unique_ptr<Form1> m_Ventana;

    QToolBar* Barra() const { return m_Ventana->findChild<QToolBar*>(QStringLiteral("Barra")); }

private slots:
    void initTestCase()
    {
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        // Logged once per run, so that a failed measurement can be read against the scale and font
        // that gave it.
        qInfo("Escala %.2f, %.0f ppp, letra %s %.1f pt", pantalla->devicePixelRatio(),
              pantalla->logicalDotsPerInch(), qPrintable(QApplication::font().family()),
              QApplication::font().pointSizeF());
    }

    void init()
    {
        m_Entorno = std::make_unique<EntornoVentanas>();
        m_Ventana = std::make_unique<Form1>();
        m_Ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Ventana.get()));
    }

    void cleanup()
    {
        m_Ventana.reset();
        m_Entorno.reset();
    }

    void anchoDelArea_data()
    {
        QTest::addColumn<QString>("tarifa");
        for (const char* tarifa : {"Metropolitana", "Provincial", "Interprovincial"})
            QTest::newRow(tarifa) << QString::fromLatin1(tarifa);
    }
    void anchoDelArea()
    {
        // The status bar names the tariff: the longest name too.
        QFETCH(QString, tarifa);
        const QString anterior = Tarifas::Tarifa;
        Tarifas::Tarifa = tarifa;
        // The tariff is shared by the whole program and a failed check returns at once, so the
        // guard puts the old value back on every way out.
        const auto restaurar = qScopeGuard([&] { Tarifas::Tarifa = anterior; });
        // Called directly instead of waiting for the timer; the check that follows needs Panel3
        // filled by this call.
        m_Ventana->Timer2Timer();
        QCOMPARE(m_Ventana->findChild<QLabel*>(QStringLiteral("Panel3"))->text(), tarifa);
        // Lets the layout requests raised by the new text run, since the width read before them
        // could be the old one.
        QApplication::processEvents();
        // 4230 twips at the screen's dots per inch: 282 pixels at 96.
        const double ancho = 4230 * m_Ventana->logicalDpiX() / 1440.0;
        // The wanted width need not be whole: at 120 dots per inch it is 352.5. The margin of 3
        // pixels takes up the rounding.
        QVERIFY2(qAbs(m_Ventana->width() - ancho) <= 3,
                 qPrintable(QStringLiteral("%1 píxeles de ancho, y no %2 (la barra pide %3)")
                                .arg(m_Ventana->width())
                                .arg(ancho)
                                .arg(Barra()->sizeHint().width())));
    }

    void leyendasEnteras()
    {
        QToolBar* barra = Barra();
        QVERIFY(barra);
        // QRect's right() is the last column inside, x + width - 1, so a bar filling a window of
        // 282 pixels gives 281 and passes.
        QVERIFY2(barra->geometry().right() < m_Ventana->width(),
                 qPrintable(QStringLiteral("la barra llega a %1; la ventana mide %2")
                                .arg(barra->geometry().right())
                                .arg(m_Ventana->width())));
        // Nothing goes to the overflow menu.
        for (const QToolButton* boton : barra->findChildren<QToolButton*>()) {
            if (boton->objectName() == QLatin1String("qt_toolbar_ext_button"))
                QVERIFY(!boton->isVisible());
        }
        // One less than the first column, so a first button at x = 0 passes the overlap check.
        int derecha = -1;
        int botones = 0;
        for (QAction* accion : barra->actions()) {
            if (accion->isSeparator())
                continue;
            ++botones;
            auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion));
            QVERIFY(boton);
            // The ampersand only marks the shortcut letter and takes no room; text() returns a
            // copy, so the button keeps its own.
            const QString leyenda = boton->text().remove(QLatin1Char('&'));
            QCOMPARE(leyenda, accion->iconText().remove(QLatin1Char('&')));
            QCOMPARE(boton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(boton->isVisible(), qPrintable(leyenda));
            const QRect sitio = boton->geometry();
            // Both rectangles are in the bar's coordinates, because a widget's geometry is
            // relative to its parent.
            QVERIFY2(barra->contentsRect().contains(sitio),
                     qPrintable(QStringLiteral("«%1» fuera de la barra").arg(leyenda)));
            QVERIFY2(sitio.left() > derecha,
                     qPrintable(QStringLiteral("«%1» tapa al anterior").arg(leyenda)));
            derecha = sitio.right();
            const int necesita = boton->fontMetrics().horizontalAdvance(leyenda);
            // Keeps 2 pixels spare: contents 40 pixels wide take a caption of 38 at most.
            QVERIFY2(necesita <= boton->contentsRect().width() - 2,
                     qPrintable(QStringLiteral("«%1» necesita %2 píxeles y el botón mide %3")
                                    .arg(leyenda)
                                    .arg(necesita)
                                    .arg(boton->contentsRect().width())));
            QVERIFY2(boton->iconSize().height() + boton->fontMetrics().height() <= boton->height(),
                     qPrintable(QStringLiteral("«%1»: %2 píxeles de alto para el icono y el texto")
                                    .arg(leyenda)
                                    .arg(boton->height())));
        }
        // Without the count, a bar with no actions would go through the loop unchecked and pass.
        QCOMPARE(botones, 5);
    }
};

QTEST_MAIN(PruebaMedidasForm1)
#include "PruebaMedidasForm1.moc"
