// SPDX-License-Identifier: GPL-3.0-or-later
// "Historial" opens whole on a laptop's screen of 1366 x 768, at scale 1 and at scale 2 (683 x 384
// to the windows): the window inside the screen, its table and chart shown, and every button's
// caption whole. CTest gives the screens, one at each scale side by side.
#include "support/core/HistorialDePrueba.h"
#include "support/gui/EntornoVentanas.h"
#include "support/gui/HistorialResumido.h"
#include "support/gui/TextoMarco.h"

#include "common/EncajePantalla.h"
#include "common/Lienzo.h"
#include "history/ResumenesPendientes.h"
#include "history/VentanaHistorial.h"
#include "settings/Ajustes.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Opens the history window from a small window placed on each connected screen and checks that it
// fits: the frame inside the available area, the table and chart at a useful size, the captioned
// buttons whole and apart. The data function makes four cases for each screen and passes only its
// name, through which the test finds the screen again. The history has to be on disk and the
// summaries held or free before the window is built, because it starts to load as it is
// constructed. The hold outlives the window, so cleanup lifts it.
QScreen* Pantalla(const QString& nombre)
{
    for (QScreen* pantalla : QGuiApplication::screens())
        if (pantalla->name() == nombre)
            return pantalla;
    return nullptr;
}

} // namespace

class PruebaEncajeHistorial : public QObject
{
    Q_OBJECT

private:
    // Lives for one data row: init builds it and cleanup destroys it, after the windows of the
    // test, which are locals, have gone.
    std::unique_ptr<EntornoVentanas> m_Entorno;

private slots:
    // Qt Test calls this once before the first row, so each window of the test is shown with it in
    // place.
    void initTestCase() { EncajePantalla::Instalar(); }

    void init()
    {
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(2029, 1, 2), QTime(12, 0)));
    }

    void cleanup()
    {
        // QVERIFY leaves the test function when it fails, but cleanup still runs, so a hold set by
        // one row does not reach the next.
        ResumenesPendientes::Retener(false);
        m_Entorno.reset();
    }

    // Two screens give eight rows, four for each.
    void EnteraEnLaPantalla_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<int>("periodos");
        QTest::addColumn<bool>("anios");
        QTest::addColumn<bool>("resumiendo"); ///< the logs without a summary still being read
        for (const QScreen* pantalla : QGuiApplication::screens()) {
            const QString nombre = pantalla->name();
            const QSize tamano = pantalla->availableGeometry().size();
            // The row's name carries the scale and the available size, so a failure tells on which
            // geometry it happened.
            const auto fila = [&](const char* caso, int periodos, bool anios, bool resumiendo) {
                QTest::addRow("%s, escala %g (%dx%d), %s", qPrintable(nombre),
                              pantalla->devicePixelRatio(), tamano.width(), tamano.height(), caso)
                    << nombre << periodos << anios << resumiendo;
            };
            fila("3 periodos", 3, false, false);
            fila("40 periodos", 40, false, false);
            fila("40 periodos por años", 40, true, false);
            fila("40 periodos, resumiéndose", 40, false, true);
        }
    }

    void EnteraEnLaPantalla()
    {
        QFETCH(QString, pantalla);
        QFETCH(int, periodos);
        QFETCH(bool, anios);
        QFETCH(bool, resumiendo);
        QScreen* donde = Pantalla(pantalla);
        QVERIFY(donde);
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2029, 1, 2)));
        // The first period starts as many months before 20 December 2028 as there are periods: 3
        // give 20/09/2028, 40 give 20/08/2025.
        QVERIFY(HistorialDePrueba::Crear(QDate(2028, 12, 20).addMonths(-periodos), periodos, 3, 6)
                    .Correcto);

        // Opened from a window on that screen, as the main window opens it.
        QWidget principal;
        principal.setScreen(donde);
        // Counted from the screen's own corner: with screens side by side the second does not
        // begin at 0, 0.
        principal.setGeometry(
            QRect(donde->availableGeometry().topLeft() + QPoint(20, 40), QSize(200, 100)));
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        // Set before the window exists; later, the logs could already be summarised when
        // Resumiendo is checked.
        ResumenesPendientes::Retener(resumiendo);
        VentanaHistorial ventana(&principal);
        if (!resumiendo)
            QVERIFY(HistorialResumido(ventana));
        if (anios)
            ventana.PonerVista(VentanaHistorial::Vista::Anios);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // The measures below are taken against this screen, so they mean nothing if the window
        // opened on another.
        QCOMPARE(ventana.screen(), donde);
        if (resumiendo) {
            QVERIFY(ventana.Resumiendo());
            const auto* estado = ventana.findChild<QLabel*>(QStringLiteral("Estado"));
            QVERIFY(estado && estado->isVisible());
            QVERIFY2(estado->width() >= estado->minimumSizeHint().width(),
                     qPrintable(QStringLiteral("«%1» tiene %2 píxeles y pide %3")
                                    .arg(estado->text())
                                    .arg(estado->width())
                                    .arg(estado->minimumSizeHint().width())));
        }

        const QRect disponible = donde->availableGeometry();
        // The frame counts, title bar and borders included, not just the contents.
        QVERIFY2(disponible.contains(ventana.frameGeometry()),
                 qPrintable(TextoMarco(ventana.frameGeometry()) + QStringLiteral(" fuera de ") +
                            TextoMarco(disponible)));
        // In the window's own coordinates, which is why the chart and the buttons are mapped to
        // the window before they are compared with it.
        const QRect interior = ventana.rect();

        // The table shows its headings and a few rows, the chart its bars.
        const QTableWidget* tabla = ventana.Tabla();
        QVERIFY(tabla->isVisible());
        // With rows of 30 pixels the visible part has to be 90 high.
        QVERIFY2(tabla->viewport()->height() >= 3 * tabla->verticalHeader()->defaultSectionSize(),
                 qPrintable(QString::number(tabla->viewport()->height())));
        const Lienzo* grafico = ventana.Grafico();
        QVERIFY(grafico->isVisible());
        // In a window 683 wide the chart has to take at least 341, the half rounded down.
        QVERIFY2(grafico->height() >= grafico->minimumHeight() && grafico->height() >= 90 &&
                     grafico->width() >= interior.width() / 2,
                 qPrintable(TextoMarco(grafico->geometry())));
        QVERIFY(interior.contains(QRect(grafico->mapTo(&ventana, QPoint()), grafico->size())));

        // Every button inside the window, none over another, each as wide as its caption asks.
        const QList<QAbstractButton*> botones = ventana.findChildren<QAbstractButton*>();
        // Without a least number, a search that found no buttons would pass the loop below with
        // nothing checked.
        QVERIFY(botones.size() >= 8);
        QList<QRect> lugares;
        for (const QAbstractButton* boton : botones) {
            // Hidden buttons have no place to check, and those without text, such as the corner
            // button of a Qt table, have no caption to cut.
            if (!boton->isVisibleTo(&ventana) || boton->text().isEmpty())
                continue;
            const QRect lugar(boton->mapTo(&ventana, QPoint()), boton->size());
            const QString nombre = boton->text().remove(QLatin1Char('&'));
            QVERIFY2(interior.contains(lugar),
                     qPrintable(QStringLiteral("«%1» en %2, fuera de la ventana %3")
                                    .arg(nombre, TextoMarco(lugar), TextoMarco(interior))));
            // The width is held to the full hint, as a narrower button cuts its caption; the
            // height only to the minimum hint.
            QVERIFY2(boton->width() >= boton->sizeHint().width() &&
                         boton->height() >= boton->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("«%1» tiene %2 y su texto pide %3x%4")
                                    .arg(nombre, TextoMarco(lugar))
                                    .arg(boton->sizeHint().width())
                                    .arg(boton->minimumSizeHint().height())));
            // Each button is compared with those before it, so eight captioned ones make 28 pairs.
            // Buttons that only touch do not intersect.
            for (const QRect& otro : lugares)
                QVERIFY2(!otro.intersects(lugar),
                         qPrintable(QStringLiteral("«%1» en %2 tapa otro botón en %3")
                                        .arg(nombre, TextoMarco(lugar), TextoMarco(otro))));
            lugares << lugar;
        }
    }
};

QTEST_MAIN(PruebaEncajeHistorial)
#include "PruebaEncajeHistorial.moc"
