// SPDX-License-Identifier: GPL-3.0-or-later
// Every window opens whole on the screen, with no label cut, on the screen the test is
// run with (a laptop at 1x, a high-resolution screen at 2x, large fonts at 144 dpi).
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/TextoMarco.h"
#include "support/gui/VentanaModal.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Estadisticas.h"
#include "calllog/Form6.h"
#include "charts/Graficos.h"
#include "common/EncajePantalla.h"
#include "common/Rutas.h"
#include "history/VentanaHistorial.h"
#include "meter/AcercaDe.h"
#include "meter/Form1.h"
#include "period/Form10.h"
#include "platform/Dialogos.h"
#include "platform/Impresora.h"
#include "settings/Ajustes.h"
#include "settings/Form3.h"
#include "support/core/LogCompleto.h"
#include "tariffs/Form8.h"
#include "tariffs/Tarifas.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

// Checks where windows, dialogs and message boxes end up on the screen and whether their labels
// show their whole text. The placing arithmetic is tested alone with fixed numbers, then with real
// windows after initTestCase() has installed EncajePantalla. Modal windows go through DondeSeAbre,
// which notes title and frame and closes them; Centrada and Entera judge the result and give the
// reason for a failure. Sizes are taken from the screen at run time, so the same tests serve for
// different scales and fonts. The two declarations let the function types below be used as data
// columns.
Q_DECLARE_METATYPE(std::function<QWidget*()>)
Q_DECLARE_METATYPE(std::function<void(QWidget*)>)

namespace {

using Fabrica = std::function<QWidget*()>;
using Apertura = std::function<void(QWidget*)>;

// What is left of a modal window after it has been closed. With no window, Marco stays a null
// rectangle and Titulo holds a text in brackets.
struct Abierta
{
    QString Titulo;
    QRect Marco;
};

/** Where the modal window that abrir opens stands once shown; it is then closed. */
Abierta DondeSeAbre(const std::function<void()>& abrir)
{
    // Opening a modal window blocks until it closes, so the work is done in the callback while
    // abrir is still running. Closing it there is what lets abrir return.
    Abierta abierta;
    const bool vista = VentanaModal::Atender(abrir, [&](QWidget* ventana) {
        abierta.Titulo = ventana->windowTitle();
        abierta.Marco = ventana->frameGeometry();
        ventana->close();
    });
    // The marker starts with a bracket, which dialogosSobreSuVentana looks for when it has no
    // title to compare.
    if (!vista)
        abierta.Titulo = QStringLiteral("(ninguna ventana modal)");
    return abierta;
}

/** Whether marco is centred on centro, to the pixel its halves are rounded to. */
bool Centrada(const QRect& marco, const QPoint& centro, QString* motivo)
{
    // QRect::center() works in whole pixels, and both centres have been rounded. A difference of
    // up to 2 on each axis passes: (683, 386) against (683, 384) does, (683, 387) does not.
    const QPoint diferencia = marco.center() - centro;
    if (qAbs(diferencia.x()) <= 2 && qAbs(diferencia.y()) <= 2)
        return true;
    *motivo = QStringLiteral("%1 tiene su centro en %2,%3 y no en %4,%5")
                  .arg(TextoMarco(marco))
                  .arg(marco.center().x())
                  .arg(marco.center().y())
                  .arg(centro.x())
                  .arg(centro.y());
    // motivo is written on failure only. QVERIFY2 evaluates its condition before its message, so
    // callers can pass both in one line.
    return false;
}

QMessageBox* Caja(const QString& titulo, const QString& texto)
{
    // As the program's dialogs build their message boxes.
    return new QMessageBox(QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok);
}

/** Whether the label shows all its text: no line cut, no line wrapped onto the next. */
bool Entera(const QLabel* etiqueta, QString* motivo)
{
    // Empty labels and hidden ones have nothing to cut. isVisibleTo() asks about the label
    // relative to its window, whether or not the window itself is showing.
    if (etiqueta->text().isEmpty() || !etiqueta->isVisibleTo(etiqueta->window()))
        return true;
    const QRect caja = etiqueta->contentsRect();
    // For a label without word wrap this hint is the room the text takes, so a smaller label would
    // cut it.
    QSize necesita = etiqueta->minimumSizeHint();
    if (etiqueta->wordWrap()) {
        // As many lines as the text has: none may wrap.
        const int lineas =
            etiqueta->fontMetrics()
                .boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, etiqueta->text())
                .height();
        // The height the text needs at the label's present width. If a line wraps, it grows by a
        // whole line, well beyond the 2 pixels allowed: with 48 pixels unwrapped, 50 passes and 64
        // does not.
        const int alto = etiqueta->heightForWidth(etiqueta->width());
        if (alto > lineas + 2) {
            *motivo = QStringLiteral("«%1» parte sus líneas: %2 píxeles de alto para %3")
                          .arg(etiqueta->text().left(40))
                          .arg(alto)
                          .arg(lineas);
            return false;
        }
        // Width no longer matters here, since it has just been shown that no line wraps. A zero
        // width leaves the height as the only thing to compare.
        necesita = QSize(0, alto);
    }
    // One pixel of slack on each side of the comparison, for sizes rounded on scaled screens.
    if (etiqueta->width() + 1 >= necesita.width() && etiqueta->height() + 1 >= necesita.height())
        return true;
    *motivo = QStringLiteral("«%1» (%2) necesita %3x%4 y tiene %5x%6")
                  .arg(etiqueta->text().left(40), etiqueta->objectName())
                  .arg(necesita.width())
                  .arg(necesita.height())
                  .arg(caja.width())
                  .arg(caja.height());
    return false;
}

} // namespace

// Each test gets its own settings, clock and log file, while the locale, the window fitting and
// the printer module are set once for the whole run.
class PruebaEncajePantalla : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;
    // Taken down before the environment in cleanup(), the reverse of the order in which init()
    // builds them.
    std::unique_ptr<RelojSimulado> m_Reloj;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // Needed before the first window is shown: the tests with a plain QWidget rely on it to be
        // moved or shortened.
        EncajePantalla::Instalar();
        Impresora::UsarModulo(QStringLiteral(MODULO_IMPRESION));
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        // The results depend on the screen, so its size, scale and density are logged for whoever
        // reads a failure.
        qInfo("Pantalla %dx%d a escala %.2f, %.0f ppp", pantalla->geometry().width(),
              pantalla->geometry().height(), pantalla->devicePixelRatio(),
              pantalla->logicalDotsPerInch());
    }

    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        // Noon on a Tuesday in 1999, within the period from 1 March to 30 April that the estimate
        // below uses.
        m_Reloj = std::make_unique<RelojSimulado>(QDateTime(QDate(1999, 4, 20), QTime(12, 0)));
        // The defaults go in first and the period after them, so that the period is not
        // overwritten. The log is written last, before the test builds its windows.
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(1999, 3, 1)));
        AyudaLlamadas::PonerPeriodo();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), LogCompleto()).Correcta);
    }

    void cleanup()
    {
        m_Reloj.reset();
        m_Entorno.reset();
    }

    void encajar_data()
    {
        // The rows are for a screen of 1366x768 and a frame of 4 pixels on the sides and below and
        // 30 above for the title bar. The rectangles leave the frame out.
        QTest::addColumn<QRect>("ventana");
        QTest::addColumn<QSize>("minimo");
        QTest::addColumn<QRect>("esperada");
        QTest::newRow("cabe: no se toca")
            << QRect(100, 100, 400, 300) << QSize() << QRect(100, 100, 400, 300);
        // The right edge must leave 4 pixels for the frame: 1366 - 4 - 400 = 962. The size is
        // kept.
        QTest::newRow("sale por la derecha: se mueve")
            << QRect(1200, 100, 400, 300) << QSize() << QRect(962, 100, 400, 300);
        // Likewise below: 768 - 4 - 300 = 464.
        QTest::newRow("sale por abajo: se mueve")
            << QRect(100, 600, 400, 300) << QSize() << QRect(100, 464, 400, 300);
        QTest::newRow("sale por arriba: la barra de título a la vista")
            << QRect(100, 0, 400, 300) << QSize() << QRect(100, 30, 400, 300);
        // The height left between the frames is 768 - 30 - 4 = 734, and the window goes up to 30
        // to use it.
        QTest::newRow("más alta que la pantalla: se acorta")
            << QRect(100, 50, 400, 900) << QSize() << QRect(100, 30, 400, 734);
        // The same in width: 1366 - 4 - 4 = 1358, starting at 4.
        QTest::newRow("más ancha: se estrecha")
            << QRect(0, 100, 1500, 300) << QSize() << QRect(4, 100, 1358, 300);
        // The minimum of 800 wins over the 734 available. The bottom then runs off the screen to
        // 830, while the top stays at 30 so that the title bar can be reached.
        QTest::newRow("nunca bajo su mínimo: queda la barra de título")
            << QRect(100, 50, 400, 900) << QSize(400, 800) << QRect(100, 30, 400, 800);
    }
    void encajar()
    {
        QFETCH(QRect, ventana);
        QFETCH(QSize, minimo);
        QFETCH(QRect, esperada);
        // QSize() in the rows is an invalid size and stands for a window with no minimum.
        QCOMPARE(
            EncajePantalla::Encajar(ventana, QMargins(4, 30, 4, 4), QRect(0, 0, 1366, 768), minimo),
            esperada);
    }

    void ventanaFueraSeMete()
    {
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget ventana;
        // Set to leave the screen on the right and below, and taller than it. It has to be both
        // moved and shortened, but its width fits and must stay at 400.
        ventana.setGeometry(disponible.right() - 100, disponible.bottom() - 50, 400,
                            disponible.height() + 200);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // The frame is checked, not the geometry, since the title bar and borders must be on the
        // screen too.
        QVERIFY(disponible.contains(ventana.frameGeometry()));
        QCOMPARE(ventana.width(), 400);
    }

    void ventanaColocadaCabeSinTocar()
    {
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget ventana;
        // The 50 pixels above leave room for a title bar, so frame and contents both fit and there
        // is no reason to touch the window.
        ventana.setGeometry(disponible.left() + 40, disponible.top() + 50, 300, 200);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(ventana.geometry(),
                 QRect(disponible.left() + 40, disponible.top() + 50, 300, 200));
    }

    void ventanaSinColocarSeAcorta()
    {
        // Where a window that nobody placed goes is the desktop's choice, but not its size.
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget ventana;
        // Only the size is given. Calling setGeometry() or move() would count as placing the
        // window.
        ventana.resize(300, disponible.height() + 200);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(ventana.width(), 300);
        QVERIFY(ventana.frameGeometry().height() <= disponible.height());
    }

    void ventanasDeLaPrincipal_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("titulo");
        // Each window has two rows, with the main window where it opened and near a corner. Both
        // expect the same place, the centre of the screen, so the main window's position must not
        // matter.
        QTest::addColumn<bool>("principalEnLaEsquina");
        const QList<QPair<const char*, QString>> ventanas = {
            {"BotonOpciones", QStringLiteral("Opciones")},
            {"BotonTarifas", QStringLiteral("Tarifas")},
            {"BotonPeriodo", QStringLiteral("Periodo de fechas")}};
        for (const auto& [boton, titulo] : ventanas) {
            QTest::addRow("%s", qPrintable(titulo))
                << QString::fromLatin1(boton) << titulo << false;
            QTest::addRow("%s, la principal movida a una esquina", qPrintable(titulo))
                << QString::fromLatin1(boton) << titulo << true;
        }
    }
    void ventanasDeLaPrincipal()
    {
        QFETCH(QString, boton);
        QFETCH(QString, titulo);
        QFETCH(bool, principalEnLaEsquina);
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        Form1 principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        if (principalEnLaEsquina)
            principal.move(disponible.topLeft() + QPoint(10, 40));
        auto* accion = principal.findChild<QAction*>(boton);
        QVERIFY(accion);

        // trigger() does not return until the window it opens is closed, which DondeSeAbre takes
        // care of.
        const Abierta abierta = DondeSeAbre([&] { accion->trigger(); });
        QCOMPARE(abierta.Titulo, titulo);
        QString motivo;
        QVERIFY2(Centrada(abierta.Marco, disponible.center(), &motivo), qPrintable(motivo));
    }

    void dialogosSobreSuVentana_data()
    {
        // The functions receive the parent window because it does not exist yet when the rows are
        // made.
        QTest::addColumn<Apertura>("abrir");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Imprimir") << Apertura([](QWidget* padre) {
            QPrinter impresora;
            // No title is expected for this one: the test then just requires that a modal window
            // did appear.
            Dialogos::Actual().Imprimir(padre, impresora);
        }) << QString();
        QTest::newRow("Valor a modificar") << Apertura([](QWidget* padre) {
            auto* tabla = padre->findChild<QTableView*>(QStringLiteral("Flex"));
            // The cell must be current before it is edited. Index (2, 1) counts from 0, and the
            // title counts from 1, hence "3 - 2".
            tabla->setCurrentIndex(tabla->model()->index(2, 1));
            // The cast holds because the test passes its Form6 as the parent.
            static_cast<Form6*>(padre)->ModificarCelda();
        }) << QStringLiteral("Valor a modificar:   \"%1\"   Celda:   3 - 2");
        QTest::newRow("Abrir") << Apertura([](QWidget* padre) {
            static_cast<Form6*>(padre)->AbrirArchivo();
        }) << QStringLiteral("Abrir archivo de llamadas ...");
        QTest::newRow("Guardar") << Apertura([](QWidget* padre) {
            static_cast<Form6*>(padre)->GuardarArchivo();
        }) << QStringLiteral("Guardar registro de llamadas como ...");
    }
    void dialogosSobreSuVentana()
    {
        QFETCH(Apertura, abrir);
        QFETCH(QString, titulo);
        Form6 llamadas;
        llamadas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&llamadas));
        const QRect disponible = llamadas.screen()->availableGeometry();

        const Abierta abierta = DondeSeAbre([&] { abrir(&llamadas); });
        if (titulo.contains(QLatin1String("%1"))) {
            auto* tabla = llamadas.findChild<QTableView*>(QStringLiteral("Flex"));
            // The title quotes the cell's contents, which are known only once the window has
            // loaded the log, so the gap is filled here.
            titulo = titulo.arg(tabla->model()->index(2, 1).data().toString());
        }
        if (!titulo.isEmpty())
            QCOMPARE(abierta.Titulo, titulo);
        else
            QVERIFY(!abierta.Titulo.startsWith(QLatin1Char('(')));
        // Checked apart from the centring: a dialog centred over a window near an edge could still
        // stick out of the screen.
        QVERIFY2(disponible.contains(abierta.Marco),
                 qPrintable(TextoMarco(abierta.Marco) + QStringLiteral(" fuera de ") +
                            TextoMarco(disponible)));
        QString motivo;
        // The centre is that of the window's frame, title bar included, and not that of the screen
        // as for the windows the main one opens.
        QVERIFY2(Centrada(abierta.Marco, llamadas.frameGeometry().center(), &motivo),
                 qPrintable(motivo));
    }

    void cajaEnsanchadaSigueCentrada()
    {
        // A line longer than Qt lets a box be before it wraps it: the box is widened.
        Form1 principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        const QString texto =
            QStringLiteral("No se ha podido guardar la llamada en el archivo «%1»: no queda "
                           "espacio en el disco.")
                .arg(QStringLiteral("/home/usuario/.local/share/Tarimetro/llamadas.rdl"));
        const Abierta abierta = DondeSeAbre([&] {
            Dialogos::Actual().Mensaje(&principal, QMessageBox::Critical, QString(), texto);
        });
        QCOMPARE(abierta.Titulo, QStringLiteral("Tarimetro"));
        const QRect disponible = principal.screen()->availableGeometry();
        QVERIFY2(disponible.contains(abierta.Marco), qPrintable(TextoMarco(abierta.Marco)));
        // Makes sure the case is the intended one: the box must really be wider than the window it
        // is centred over.
        QVERIFY(abierta.Marco.width() > principal.width());
        QString motivo;
        QVERIFY2(Centrada(abierta.Marco, principal.frameGeometry().center(), &motivo),
                 qPrintable(motivo));
    }

    void cajaSobreLaPrincipalOculta_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("never shown (a start in the tray)") << "nunca";
        QTest::newRow("hidden to the tray after being shown") << "oculta";
        QTest::newRow("minimized and hidden (Mini Icono)") << "miniIcono";
        QTest::newRow("shown: over the window") << "visible";
    }

    void cajaSobreLaPrincipalOculta()
    {
        // A text that wraps: the box takes its own size only as it is shown.
        QFETCH(QString, como);
        Form1 principal;
        // In the first case the main window is never shown and never moved, so it has no place on
        // the screen to centre over.
        if (como != "nunca") {
            principal.show();
            QVERIFY(QTest::qWaitForWindowExposed(&principal));
            // Away from the centre, so that centred over it is not centred on the screen.
            principal.move(principal.pos() - QPoint(60, 80));
        }
        if (como == "oculta")
            principal.hide();
        if (como == "miniIcono") {
            // Minimized before it is hidden, so the window carries both states when the box opens.
            principal.setWindowState(Qt::WindowMinimized);
            principal.hide();
        }
        const QString texto =
            QStringLiteral("No se ha podido guardar la llamada en el archivo \"%1\":\n"
                           "No queda espacio en el disco.\n\nTarimetro la conserva y volverá a "
                           "intentarlo al terminar la próxima llamada.")
                .arg(QStringLiteral("/home/usuario-con-un-nombre-largo/.local/share/Tarimetro/"
                                    "llamadas.rdl"));
        const Abierta abierta = DondeSeAbre([&] {
            Dialogos::Actual().Mensaje(&principal, QMessageBox::Critical, QString(), texto);
        });
        QCOMPARE(abierta.Titulo, QStringLiteral("Tarimetro"));
        const QRect disponible = principal.screen()->availableGeometry();
        QVERIFY2(disponible.contains(abierta.Marco), qPrintable(TextoMarco(abierta.Marco)));
        QString motivo;
        // Over the main window only while it can be seen. In the other three cases the box belongs
        // at the centre of the screen, even though the window may keep its old position.
        const QPoint centro =
            como == "visible" ? principal.frameGeometry().center() : disponible.center();
        QVERIFY2(Centrada(abierta.Marco, centro, &motivo), qPrintable(motivo));
    }

    void consejosDeLaPrincipalNoLaDesbordan_data()
    {
        QTest::addColumn<QString>("tarifa");
        for (const char* tarifa : {"Metropolitana", "Provincial", "Interprovincial"})
            QTest::newRow(tarifa) << QString::fromLatin1(tarifa);
    }
    void consejosDeLaPrincipalNoLaDesbordan()
    {
        QFETCH(QString, tarifa);
        const QString anterior = Tarifas::Tarifa;
        Tarifas::Tarifa = tarifa;
        // The tariff is global, and a failing QVERIFY returns from the middle of the test. The
        // guard puts the old value back on that way out as well, so the next test does not inherit
        // this one.
        const auto restaurar = qScopeGuard([&] { Tarifas::Tarifa = anterior; });
        // Tuesday noon: the band, its end and the next one.
        Form1 principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        // Called by hand to bring the tooltips up to date at once, without waiting for the timer.
        principal.Timer2Timer();
        // Measured in the font of the tooltips, which need not be that of the window.
        const QFontMetrics medidas(QToolTip::font());
        for (const char* nombre : {"Fondo", "Panel3", "Label1", "Label2", "Label6", "Label7"}) {
            const auto* control = principal.findChild<QWidget*>(QLatin1String(nombre));
            QVERIFY(control);
            const QString consejo = control->toolTip();
            // Shows that the tooltip has its rates in it. An empty text would pass the width check
            // below.
            QVERIFY2(consejo.contains(QLatin1String("pts/min")), qPrintable(consejo));
            // The width of a tooltip is that of its longest line, so each line is measured by
            // itself.
            for (const QString& linea : consejo.split(QLatin1Char('\n')))
                QVERIFY2(medidas.horizontalAdvance(linea) < principal.width(),
                         qPrintable(QStringLiteral("%1: «%2» mide %3 píxeles; la ventana, %4")
                                        .arg(QLatin1String(nombre), linea)
                                        .arg(medidas.horizontalAdvance(linea))
                                        .arg(principal.width())));
        }
    }

    void ventanaEntera_data()
    {
        // Plain functions with new, so that forms and message boxes share one column type. They
        // are called inside the test, once the settings and the log are in place.
        QTest::addColumn<Fabrica>("fabrica");
        QTest::newRow("Form1") << Fabrica([] { return new Form1; });
        QTest::newRow("Form3") << Fabrica([] { return new Form3; });
        QTest::newRow("Form6") << Fabrica([] { return new Form6; });
        QTest::newRow("Form8") << Fabrica([] { return new Form8; });
        QTest::newRow("Form10") << Fabrica([] { return new Form10; });
        QTest::newRow("Historial") << Fabrica([] { return new VentanaHistorial; });
        QTest::newRow("Acerca de") << Fabrica(
            [] { return Caja(QStringLiteral("Acerca de ..."), General::TextoAcercaDe()); });
        QTest::newRow("Cálculo total") << Fabrica([] {
            return Caja(QStringLiteral("Cálculo total"), Graficos::TextoTotales(LogCompleto()));
        });
        QTest::newRow("Estadística de las llamadas") << Fabrica([] {
            // Period and day are fixed values, so the text has the same length on each run. The
            // result may be empty and is tested before it is dereferenced.
            const auto estimado = Estadisticas::CalcularEstimado(
                LogCompleto(), QDate(1999, 3, 1), QDate(1999, 4, 30), QDate(1999, 4, 20));
            return Caja(QStringLiteral("Estadística de las llamadas"),
                        estimado ? Estadisticas::TextoEstimado(*estimado) : QString());
        });
        QTest::newRow("Cálculo día de hoy") << Fabrica([] {
            return Caja(QStringLiteral("Cálculo día de hoy"),
                        Estadisticas::TextoDatosHoy(
                            Estadisticas::CalcularDatosHoy(LogCompleto(), QDate(1999, 4, 20))));
        });
    }
    void ventanaEntera()
    {
        QFETCH(Fabrica, fabrica);
        // Takes over the object the factory made, which has no parent to delete it.
        std::unique_ptr<QWidget> ventana(fabrica());
        // Message boxes are shown here rather than executed, so the test goes on while they are
        // open.
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        const QRect disponible = ventana->screen()->availableGeometry();
        QVERIFY2(disponible.contains(ventana->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2+%3+%4 fuera de %5x%6")
                                .arg(ventana->frameGeometry().width())
                                .arg(ventana->frameGeometry().height())
                                .arg(ventana->frameGeometry().x())
                                .arg(ventana->frameGeometry().y())
                                .arg(disponible.width())
                                .arg(disponible.height())));
        // Includes the labels a QMessageBox makes for itself. One without text, such as an unused
        // icon, passes in Entera.
        for (const QLabel* etiqueta : ventana->findChildren<QLabel*>()) {
            QString motivo;
            QVERIFY2(Entera(etiqueta, &motivo), qPrintable(motivo));
        }
    }
};

// Creates the QApplication, whose primary screen the tests measure against.
QTEST_MAIN(PruebaEncajePantalla)
#include "PruebaEncajePantalla.moc"
