// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/LlamadasDePrueba.h"
#include "support/gui/EntornoVentanas.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "calllog/ModeloLlamadas.h"
#include "charts/DibujoGraficos.h"
#include "charts/Graficos.h"
#include "common/Lienzo.h"
#include "common/Rutas.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

#include <QAction>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <cmath>

#include <memory>

namespace {

// Opens the call log window on a small known list of calls, presses its buttons and checks the
// result: chart pictures, the tooltips over them, row colours and the totals box. Whole pictures
// are compared with ones drawn by calling Graficos directly on an image of the same size. A test
// starts in a new environment with the clock on a Tuesday at 9:00, writes the calls to the log
// file and then builds the window, which loads them from there. The clock and the settings must be
// put in place before the step that reads them. These three colours stand for the peak, normal and
// reduced bands.
const QColor Rojo(255, 192, 192);
const QColor Amarillo(255, 255, 192);
const QColor Verde(192, 255, 192);

// The mask drops the alpha byte, so 0xFF000000 counts as black whatever the image does with
// transparency. The point must lie inside the image, as QImage::pixel() requires.
bool EsNegro(const QImage& imagen, int x, int y)
{
    return (imagen.pixel(x, y) & 0xFFFFFF) == 0;
}

/** The tooltip the pointer resting at punto shows, as Qt asks the widget for it. */
QString ConsejoMostrado(QWidget* lienzo, const QPoint& punto)
{
    // Qt hides a tooltip after a short delay, not at once. Without the wait below, the text of the
    // previous point could be read as the answer for this one.
    QToolTip::hideText();
    // On a timeout the result is a marker text that equals none of the expected tooltips, so the
    // caller's comparison fails and shows the cause.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<el consejo anterior no se oculta>");
    // The event carries the position twice, in the widget's coordinates and in the screen's.
    QHelpEvent ayuda(QEvent::ToolTip, punto, lienzo->mapToGlobal(punto));
    // sendEvent() delivers before it returns, so the visibility can be read on the next line with
    // no waiting. A point that shows nothing gives an empty string.
    QCoreApplication::sendEvent(lienzo, &ayuda);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The band colours and white are all light, so a black pixel can only come from the drawing
// itself. Tests use it next to a picture comparison, which two equally blank images would also
// pass.
bool TieneNegro(const QImage& imagen)
{
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if ((imagen.pixel(x, y) & 0xFFFFFF) == 0)
                return true;
    return false;
}

// Four calls chosen to differ in hour, day and tariff: Tuesday 10:00 for 100, Tuesday 18:00 for
// 50, Sunday 15:00 for 25 and Wednesday 9:00 for 80. The first two keep the tariff UnaLlamada
// gives by default. The last one's tariff, "Otra", belongs to no band, so it gets no colour and no
// share in the percentages. Tooltips and totals below are worked out from these amounts, so
// changing one means changing those texts too.
Llamadas Registro()
{
    return {UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 100),
            UnaLlamada(DiaDeLaSemana(2), QTime(18, 0), 50),
            UnaLlamada(DiaDeLaSemana(7), QTime(15, 0), 25, QStringLiteral("Metropolitana")),
            UnaLlamada(DiaDeLaSemana(3), QTime(9, 0), 80, QStringLiteral("Otra"))};
}

} // namespace

// The window's buttons are reached by number: 11 toggles the regularity chart, 12 the pair of
// charts by hour and day, and 18 the colouring of the rows. Number 15 shows the totals, 1 empties
// the list, 9 deletes the current row and 20 reloads. Because 11, 12 and 18 are toggles, drawing
// again takes two presses.
class PruebaGraficosForm6 : public QObject
{
    Q_OBJECT

private:
    // Holds the clock and the dialogs' prepared answers. It lives for one test or data row, and a
    // window built inside the test is destroyed before it.
    std::unique_ptr<EntornoVentanas> m_Entorno;

    // Returns the window already shown, with lista loaded and tarifa as its own tariff. The file
    // has to be written first, since the window takes its calls from it.
    std::unique_ptr<Form6> Abrir(const Llamadas& lista,
                                 const QString& tarifa = QStringLiteral("Provincial"))
    {
        // QVERIFY leaves the function with a plain return, which does not compile in one that
        // returns a value. The lambda gives it a void function to leave. A failure is recorded,
        // but Abrir goes on.
        [&] { QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta); }();
        auto ventana = std::make_unique<Form6>(nullptr, tarifa);
        ventana->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(ventana.get())); }();
        return ventana;
    }

    // Starts from a blank image made by the chart itself, so size and format match and QCOMPARE
    // can compare the images directly. The band is not worked out here: the caller states the
    // background it expects.
    static QImage Esperada(const Lienzo* lienzo, const Llamadas& lista, const QColor& fondo)
    {
        QImage imagen = lienzo->ImagenNueva();
        Graficos::DibujarRegularidad(imagen, lista, fondo);
        return imagen;
    }

private slots:
    void init()
    {
        // Tuesday 9:00 falls in the peak band of "Provincial", hence the red background wherever a
        // test leaves the clock and the tariff alone.
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(DiaDeLaSemana(2), QTime(9, 0)));
    }

    void cleanup() { m_Entorno.reset(); }

    // The background is chosen when the chart is drawn, not when it is painted on screen or when
    // the clock moves.
    void RegularidadConElFondoDelMomento()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(11)->trigger();
        const Lienzo* grafico = ventana->GraficoRegularidad();
        QVERIFY(grafico->isVisible());
        QCOMPARE(grafico->Imagen().size(), grafico->size());
        QCOMPARE(grafico->Imagen(), Esperada(grafico, Registro(), Rojo));
        // Guards the comparison above: two pictures holding nothing but background would be equal
        // too.
        QVERIFY(TieneNegro(grafico->Imagen()));

        // The picture keeps its drawing while the clock moves on…
        m_Entorno->Reloj().Poner(QDateTime(DiaDeLaSemana(2), QTime(23, 0)));
        // The bottom left corner is free of drawing, because the first call, the dearest, has its
        // point at the top of that edge. The pixel there is therefore pure background.
        QCOMPARE(grafico->Imagen().pixelColor(0, grafico->height() - 1), Rojo);
        // … and the next drawing takes the band of its own moment.
        ventana->Boton(11)->trigger();
        // The press above released the button, which hides the chart. The next press draws it
        // again at 23:00, in the reduced band.
        QVERIFY(grafico->isHidden());
        ventana->Boton(11)->trigger();
        QCOMPARE(grafico->Imagen(), Esperada(grafico, Registro(), Verde));
    }

    void FondoDeLaTarifaDeLaVentana_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QColor>("fondo");
        // Tuesday 18:30: normal for "Provincial", peak for "Metropolitana".
        QTest::newRow("provincial, light yellow") << QStringLiteral("Provincial") << Amarillo;
        QTest::newRow("metropolitan, light red") << QStringLiteral("Metropolitana") << Rojo;
        // The name differs from the real one in its first letter alone. Tariff names are matched
        // with their case, so this one has no bands and the background is white.
        QTest::newRow("no tariff, white") << QStringLiteral("provincial") << QColor(Qt::white);
    }

    void FondoDeLaTarifaDeLaVentana()
    {
        QFETCH(QString, tarifa);
        QFETCH(QColor, fondo);
        // The hour has to be one at which the two tariffs disagree. At 9:00 both could give red
        // and the test would not tell them apart.
        m_Entorno->Reloj().Poner(QDateTime(DiaDeLaSemana(2), QTime(18, 30)));
        Tarifas::Tarifa = QStringLiteral("Interprovincial"); // not the window's
        auto ventana = Abrir(Registro(), tarifa);
        ventana->Boton(11)->trigger();
        const Lienzo* grafico = ventana->GraficoRegularidad();
        QCOMPARE(grafico->Imagen(), Esperada(grafico, Registro(), fondo));
        ventana->Boton(12)->trigger();
        // In both charts the first bar starts one unit in from the left edge, so the corner pixel
        // lies in the margin and shows the background.
        QCOMPARE(ventana->GraficoHoras()->Imagen().pixelColor(0, 0), fondo);
        QCOMPARE(ventana->GraficoDias()->Imagen().pixelColor(0, 0), fondo);
    }

    void AbiertaPorElContadorSigueSuTarifa()
    {
        // A tariff chosen in this session that the store refused: the meter applies it
        // until it closes, and so do the charts of the window it opens.
        QVERIFY(Ajustes::Escribir(Ajuste::Tarifa, QStringLiteral("Provincial")).Correcta);
        // At 18:30 the stored tariff would give yellow and this one red, so the red expected at
        // the end can only come from the session's value.
        Tarifas::Tarifa = QStringLiteral("Metropolitana");
        m_Entorno->Reloj().Poner(QDateTime(DiaDeLaSemana(2), QTime(18, 30)));
        [&] {
            QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Registro()).Correcta);
        }();
        // Built without a tariff, unlike the windows from Abrir, so that it has to find one for
        // itself.
        Form6 ventana;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        ventana.Boton(11)->trigger();
        const Lienzo* grafico = ventana.GraficoRegularidad();
        QCOMPARE(grafico->Imagen(), Esperada(grafico, Registro(), Rojo));
    }

    // The two kinds of chart exclude each other: pressing 12 while the regularity chart is up must
    // hide it. One call to DibujarImportes fills both expected pictures, hours first.
    void ImportesPorHoraYDia()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(11)->trigger();
        ventana->Boton(12)->trigger();
        QVERIFY(ventana->GraficoRegularidad()->isHidden());
        const Lienzo* horas = ventana->GraficoHoras();
        const Lienzo* dias = ventana->GraficoDias();
        QVERIFY(horas->isVisible() && dias->isVisible());
        QImage esperadaHoras = horas->ImagenNueva();
        QImage esperadaDias = dias->ImagenNueva();
        Graficos::DibujarImportes(esperadaHoras, esperadaDias, Registro(), Rojo);
        QCOMPARE(horas->Imagen(), esperadaHoras);
        QCOMPARE(dias->Imagen(), esperadaDias);
        QVERIFY(TieneNegro(horas->Imagen()) && TieneNegro(dias->Imagen()));
    }

    void ConsejosDeLasBarras()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(12)->trigger();
        Lienzo* horas = ventana->GraficoHoras();
        Lienzo* dias = ventana->GraficoDias();
        const int alto = horas->Imagen().height();
        // The middle column of a bar, in the chart's own units (bar i from 2i + 1 to 2i + 2).
        const auto medio = [](const Lienzo* lienzo, int i, int cuantas) {
            // A chart of n bars is 2n + 1 units wide, with a gap of one unit before, between and
            // after them. The middle of bar i is at 2i + 1.5: for 10:00 that is 21.5 of 49 units,
            // for Tuesday (bar 1 of 7) 3.5 of 15.
            return static_cast<int>(
                std::floor((2 * i + 1.5) * lienzo->Imagen().width() / (2.0 * cuantas + 1.0)));
        };
        // The bottom row of pixels is inside a bar of any height, which makes it the place to
        // check that medio really falls on the bar.
        const QPoint diez(medio(horas, 10, 24), alto - 1);
        QVERIFY(EsNegro(horas->Imagen(), diez.x(), diez.y()));
        QCOMPARE(ConsejoMostrado(horas, diez),
                 QStringLiteral("De 10:00 a 10:59: 1 llamada, 100,00 pts"));
        // Above a short bar, still its hour; an hour with no calls says so.
        QCOMPARE(ConsejoMostrado(horas, QPoint(medio(horas, 15, 24), 1)),
                 QStringLiteral("De 15:00 a 15:59: 1 llamada, 25,00 pts"));
        // A bar with no height still has its column, so the tooltip answers with zero calls
        // instead of staying away.
        QCOMPARE(ConsejoMostrado(horas, QPoint(medio(horas, 3, 24), alto / 2)),
                 QStringLiteral("De 03:00 a 03:59: 0 llamadas, 0,00 pts"));
        // The margin holds no bar.
        QCOMPARE(ConsejoMostrado(horas, QPoint(0, alto / 2)), QString());

        // Days count from Monday as 0, so Tuesday is 1 and Sunday 6. Tuesday adds up two calls,
        // 100 + 50 = 150.
        const QPoint martes(medio(dias, 1, 7), dias->Imagen().height() - 1);
        QVERIFY(EsNegro(dias->Imagen(), martes.x(), martes.y()));
        QCOMPARE(ConsejoMostrado(dias, martes), QStringLiteral("Martes: 2 llamadas, 150,00 pts"));
        QCOMPARE(ConsejoMostrado(dias, QPoint(medio(dias, 6, 7), 1)),
                 QStringLiteral("Domingo: 1 llamada, 25,00 pts"));
    }

    void ConsejosDeLosPuntos()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(11)->trigger();
        Lienzo* grafico = ventana->GraficoRegularidad();
        const QImage& imagen = grafico->Imagen();
        // 100, 50, 25 and 80 pesetas from 100 at the top to 11,4 at the bottom.
        const auto punto = [&](int k, double importe) {
            // Four calls leave three gaps, so call k, from 0, stands at k thirds of the width. The
            // last one lands exactly on the width, one past the final column, and is brought back
            // by the minimum below.
            const double x = k * imagen.width() / 3.0;
            // The dearest call is at the top. For 50 pesetas the height is 50 / 88.6, about 0.56
            // of the image, and for 80 it is 20 / 88.6, about 0.23.
            const double y = (100.0 - importe) / (100.0 - 11.4) * imagen.height();
            return QPoint(std::min(imagen.width() - 1, static_cast<int>(std::floor(x))),
                          std::min(imagen.height() - 1, static_cast<int>(std::floor(y))));
        };
        // The index counts from 0 but the tooltip from 1, so point 1 reads "Llamada 2".
        const QPoint segunda = punto(1, 50);
        QVERIFY(EsNegro(imagen, segunda.x(), segunda.y()));
        QCOMPARE(ConsejoMostrado(grafico, segunda),
                 QStringLiteral("Llamada 2, del 18/05/1999 a las 18:00:00: 50 pts"));
        QCOMPARE(ConsejoMostrado(grafico, punto(0, 100)),
                 QStringLiteral("Llamada 1, del 18/05/1999 a las 10:00:00: 100 pts"));
        QCOMPARE(ConsejoMostrado(grafico, punto(3, 80)),
                 QStringLiteral("Llamada 4, del 19/05/1999 a las 9:00:00: 80 pts"));
        // Far from every point: nothing.
        QCOMPARE(ConsejoMostrado(grafico, QPoint(imagen.width() / 6, imagen.height() - 2)),
                 QString());
    }

    void ElConsejoEsDelDibujo()
    {
        // "Nuevo" leaves the chart as it was drawn: its tooltips tell what it shows.
        auto ventana = Abrir(Registro());
        ventana->Boton(12)->trigger();
        // The answer to the confirmation has to be queued before the button is pressed, since the
        // press runs the dialog to its end.
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(1)->trigger();
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
        Lienzo* dias = ventana->GraficoDias();
        // The middle of Tuesday's bar, 3.5 units of the 15 in a chart of seven bars.
        const int x = static_cast<int>(std::floor(3.5 * dias->Imagen().width() / 15.0));
        QCOMPARE(ConsejoMostrado(dias, QPoint(x, 1)),
                 QStringLiteral("Martes: 2 llamadas, 150,00 pts"));
        // Drawn again, the new list's.
        ventana->Boton(12)->trigger();
        // The first of these two presses hides the charts; this one draws them from the list that
        // is now empty.
        ventana->Boton(12)->trigger();
        QCOMPARE(ConsejoMostrado(dias, QPoint(x, 1)),
                 QStringLiteral("Martes: 0 llamadas, 0,00 pts"));
    }

    void RedibujaTrasEliminar()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(11)->trigger();
        const QImage antes = ventana->GraficoRegularidad()->Imagen();
        // Button 9 works on the current row, so one must be chosen first. Row 0 is the dearest
        // call, and removing it changes the drawing for certain.
        ventana->Tabla()->setCurrentIndex(ventana->Modelo()->index(0, 1));
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        Llamadas quedan = Registro();
        quedan.removeFirst();
        QCOMPARE(ventana->ListaLlamadas(), quedan);
        const QImage despues = ventana->GraficoRegularidad()->Imagen();
        QVERIFY(despues != antes);
        // The chart was redrawn with no second press of button 11. Deleting refreshes an open
        // chart, whereas emptying the list, in NoRedibujaTrasNuevo, leaves it as it was.
        QCOMPARE(despues, Esperada(ventana->GraficoRegularidad(), quedan, Rojo));
    }

    void NoRedibujaTrasNuevo()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(11)->trigger();
        const QImage antes = ventana->GraficoRegularidad()->Imagen();
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(1)->trigger();
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
        QVERIFY(ventana->GraficoRegularidad()->isVisible());
        QCOMPARE(ventana->GraficoRegularidad()->Imagen(), antes);
        // If the chart had been blank from the start, being unchanged would prove nothing.
        QVERIFY(TieneNegro(antes));
    }

    void ColoreaPorLaTarifaDeCadaLlamada()
    {
        // The window's tariff is deliberately not that of the first two calls. At 18:30
        // "Metropolitana" is at peak, so the yellow expected for the 18:00 call points to the
        // call's own tariff.
        auto ventana = Abrir(Registro(), QStringLiteral("Metropolitana"));
        ventana->Boton(18)->trigger();
        QVERIFY(ventana->Boton(18)->isChecked());
        // One entry per row, in the order of Registro. The invalid QVariant stands for the call
        // with an unknown tariff, whose cells must report no background at all rather than white.
        const QList<QVariant> esperados{QColor(Rojo), QColor(255, 255, 192), QColor(Verde),
                                        QVariant()};
        for (int fila = 0; fila < 4; ++fila)
            for (int columna = 0; columna < 7; ++columna) {
                const QVariant fondo =
                    ventana->Modelo()->index(fila, columna).data(Qt::BackgroundRole);
                if (esperados.at(fila).isValid())
                    QCOMPARE(fondo.value<QBrush>().color(), esperados.at(fila).value<QColor>());
                else
                    QVERIFY(!fondo.isValid()); // the grid's own background
            }

        // Reloading brings the rows back uncoloured, the button still down.
        ventana->Boton(20)->trigger();
        // Button and rows may disagree after a reload: the button stays down while the new rows
        // have no colour. That is why two presses are needed to colour them again.
        QVERIFY(ventana->Boton(18)->isChecked());
        QCOMPARE(ventana->Modelo()->rowCount(), 4);
        for (int fila = 0; fila < 4; ++fila)
            QVERIFY(!ventana->Modelo()->index(fila, 0).data(Qt::BackgroundRole).isValid());
        // Released and pressed again, they are coloured anew.
        ventana->Boton(18)->trigger();
        ventana->Boton(18)->trigger();
        QCOMPARE(ventana->Modelo()->index(0, 6).data(Qt::BackgroundRole).value<QBrush>().color(),
                 Rojo);
    }

    void Totales()
    {
        auto ventana = Abrir(Registro());
        ventana->Boton(15)->trigger();
        // Checked before the message is taken, because at(0) needs an element. A failed QCOMPARE
        // leaves the test here.
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const DialogosDePrueba::MensajeMostrado& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Cálculo total"));
        QCOMPARE(mensaje.Icono, QMessageBox::NoIcon);
        QCOMPARE(mensaje.Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The percentages are shares of the 175 pesetas that belong to a band: 100 / 175 is 57,14
        // %, 50 / 175 is 28,57 % and 25 / 175 is 14,29 %. The 80 of "Otra" counts in the call
        // count and in the total of 255 only. At 166.386 pesetas to the euro, 255 make 1,53 €.
        QCOMPARE(mensaje.Texto, QStringLiteral("Llamadas efectuadas: \t4\n"
                                               "Segundos facturados: \t240 \"\n"
                                               "Tiempo de conexión: \t00:04:00\n"
                                               "Importe hora punta:\t\t57,14 %\n"
                                               "Importe hora normal:\t28,57 %\n"
                                               "Importe hora reducida:\t14,29 %\n"
                                               "Importe en euros:\t\t1,53 €\n"
                                               "Importe en pesetas: \t\t255 pts"));
    }

    void FestivosComoDomingos_data()
    {
        QTest::addColumn<QString>("interruptor");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("punta");
        QTest::addColumn<QString>("reducida");
        QTest::newRow("switch off: 12 October is a Tuesday")
            << QStringLiteral("0") << Rojo << QStringLiteral("100,00 %")
            << QStringLiteral("0,00 %");
        QTest::newRow("switch on: 12 October is a holiday")
            << QStringLiteral("1") << Verde << QStringLiteral("0,00 %")
            << QStringLiteral("100,00 %");
    }

    void FestivosComoDomingos()
    {
        QFETCH(QString, interruptor);
        QFETCH(QColor, color);
        QFETCH(QString, punta);
        QFETCH(QString, reducida);
        // The switch is stored as text, "0" or "1", and is written before the window is built.
        QVERIFY(Ajustes::Escribir(Ajuste::FestivosSINO, interruptor).Correcta);
        // The clock and the single call share the same day and hour, so one expected colour serves
        // for both the row and the chart's background.
        m_Entorno->Reloj().Poner(QDateTime(QDate(2027, 10, 12), QTime(10, 0)));
        const Llamadas lista{UnaLlamada(QDate(2027, 10, 12), QTime(10, 0), 100)};
        auto ventana = Abrir(lista);

        ventana->Boton(18)->trigger();
        QCOMPARE(ventana->Modelo()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 color);
        ventana->Boton(11)->trigger();
        QCOMPARE(ventana->GraficoRegularidad()->Imagen(),
                 Esperada(ventana->GraficoRegularidad(), lista, color));
        ventana->Boton(15)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const QString texto = m_Entorno->Dialogos().Mensajes.at(0).Texto;
        // The caption and its tabs are searched together with the figure. "0,00 %" alone would
        // also be found inside "100,00 %".
        QVERIFY2(texto.contains(QStringLiteral("Importe hora punta:\t\t") + punta),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Importe hora reducida:\t") + reducida),
                 qPrintable(texto));
    }
};

// Supplies main() with a QApplication. The .moc include has to follow because a class with
// Q_OBJECT declared in a .cpp file needs its generated code in that same file.
QTEST_MAIN(PruebaGraficosForm6)
#include "PruebaGraficosForm6.moc"
