// SPDX-License-Identifier: GPL-3.0-or-later
// "Historial": the periods of the history and the current one, their chart, opening one in
// "Llamadas registradas", the comparison of the tariffs, and how the main window opens it.
#include "support/core/AyudaLlamadas.h"
#include "support/core/AyudaOrdenes.h"
#include "support/core/HistorialDePrueba.h"
#include "support/core/ReferenciaHistorial.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/EntornoVentanas.h"
#include "support/gui/FilaTabla.h"
#include "support/gui/HistorialResumido.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "calllog/Estadisticas.h"
#include "calllog/Form6.h"
#include "common/Formatos.h"
#include "common/Lienzo.h"
#include "common/Rutas.h"
#include "history/GraficoHistorial.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "history/ResumenesPendientes.h"
#include "history/SeleccionHistorial.h"
#include "history/VentanaHistorial.h"
#include "meter/Form1.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace AyudaLlamadas;

namespace {

// Drives the history window over logs written to disk and compares what it shows, opens, exports
// and saves with figures known or worked out apart. Preparar lays down a small history whose sums
// are known by hand; Anio a longer one, whose sums ReferenciaHistorial takes from the logs. The
// files come first, since a window loads the history as it is built; HistorialResumido then waits
// for the figures, unless ResumenesPendientes holds them back. Modal windows block the call that
// opens them, so AlAbrirse is set before that call. Messages and beeps are kept by the
// environment's dialogs, new for each test.
Llamadas DeNoviembre()
{
    return {
        Hacer(QDate(2026, 11, 20), QTime(10, 0), 300, 300, Dinero::DesdeDiezmilesimas(456000)),
        Hacer(QDate(2026, 12, 1), QTime(22, 30), 3600, 3600, Dinero::DesdeEntero(402),
              QStringLiteral("Metropolitana")),
        Hacer(QDate(2026, 12, 19), QTime(23, 59, 59), 61, 61, Dinero::DesdeDiezmilesimas(161234))};
}

// Both calls come to 130.5 pesetas and 720 seconds, shown as 00:12:00. One falls in 2026 and the
// other in 2027, so the period is split in the view by years.
Llamadas DeDiciembre()
{
    return {Hacer(QDate(2026, 12, 20), QTime(9, 0), 120, 120, Dinero::DesdeEntero(30)),
            Hacer(QDate(2027, 1, 2), QTime(18, 0), 600, 600, Dinero::DesdeDiezmilesimas(1005000))};
}

// Written as the table writes it, with an en dash between the dates.
const QString Noviembre = QStringLiteral("20/11/2026 – 19/12/2026");

/** What is on the screen as modal when the next event loop turns, handed to cuando. */
void AlAbrirse(std::function<void(QWidget*)> cuando)
{
    // The timer fires in the event loop that the modal window runs, while the caller waits inside
    // the call that opened it. The function is copied into the lambda because the parameter is
    // gone by then; what it captures by reference lives on in the waiting caller.
    QTimer::singleShot(0, [cuando] {
        QWidget* modal = QApplication::activeModalWidget();
        // Called with null when nothing modal is open, so each caller has to allow for it.
        cuando(modal);
        // Closing it ends its loop and lets the call that opened it return; without this the test
        // would hang.
        if (modal)
            modal->close();
    });
}

} // namespace

class PruebaVentanaHistorial : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoVentanas> m_Entorno;

    /** Two ended periods, a damaged file, a foreign one and a current period with one call. */
    void Preparar()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 1, 19)));
        // The defaults would end the current period on 20/03/2027, as
        // SinHistorialQuedaElPeriodoActual shows; this makes it one of 30 days with a budget of
        // 1000 pesetas.
        QVERIFY(Ajustes::EscribirVarios(
                    {{Ajuste::FechaFinal, "17/02/2027"}, {Ajuste::Presupuesto, "1000"}})
                    .empty());
        const QString llamadas = Rutas::ArchivoLlamadas();
        // The same file serves for three logs in turn, so each period has to be kept before the
        // next write replaces its calls. These three make 45.6 + 402 + 16.1234 = 463.7234 pesetas
        // and 300 + 3600 + 61 = 3961 seconds, 01:06:01.
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeNoviembre()).Correcta);
        QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 11, 20), QDate(2026, 12, 19), 400)
                    .Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeDiciembre()).Correcta);
        // Kept without a budget, so its row ends at the euros and its bar has no red line.
        QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 12, 20), QDate(2027, 1, 18),
                                          std::nullopt)
                    .Correcta);
        // Not kept in the history: this call stays in the log as the current period's.
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, {Hacer(QDate(2027, 1, 19), QTime(12, 0), 60, 60,
                                                           Dinero::DesdeDiezmilesimas(294300))})
                    .Correcta);
        // A good name over contents that are no log makes a damaged period. Its dates come before
        // November's, so it takes the first row.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/2026-10-21_2026-11-19.rdl"),
                              "basura\r\n"));
        // A name that is no period's makes a foreign file, shown last.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/notas.txt"), "hola"));
    }

    /** A year and a bit of monthly periods, as HistorialDePrueba keeps them. */
    HistorialDePrueba::Creado Anio()
    {
        // In a lambda because QVERIFY returns without a value, and this function has one to give.
        [&] { QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 2, 1))); }();
        // Fourteen months from 20/11/2025 end on 19/01/2027; with the current period the window
        // shows 15 rows, over three years.
        HistorialDePrueba::Creado creado = HistorialDePrueba::Crear(QDate(2025, 11, 20), 14, 77);
        [&] { QVERIFY(creado.Correcto); }();
        return creado;
    }

    // The calls read from the logs themselves, apart from the window and its summaries. The tests
    // pass an anio of 0 for the whole history.
    QVector<ReferenciaHistorial::LlamadaEn> Referencia(const HistorialDePrueba::Creado& h,
                                                       int anio) const
    {
        return ReferenciaHistorial::Llamadas(Historial::Carpeta(), Rutas::ArchivoLlamadas(),
                                             h.InicioActual, h.FinalActual, anio);
    }

    /** Chooses the rows whose first cell is one of textos. */
    static void Elegir(QTableWidget* tabla, const QStringList& textos)
    {
        // Rows are added to the selection one by one, so an earlier choice has to be cleared
        // first. setCurrentCell would not do here, as it leaves only one row chosen.
        tabla->clearSelection();
        for (int fila = 0; fila < tabla->rowCount(); ++fila)
            if (textos.contains(tabla->item(fila, 0)->text()))
                tabla->selectionModel()->select(tabla->model()->index(fila, 0),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
    }

private slots:
    void init()
    {
        // This day falls inside the current period Preparar leaves, 19/01/2027 to 17/02/2027.
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(2027, 1, 20), QTime(12, 0)));
    }
    void cleanup()
    {
        // A test that fails while it holds the summaries returns before its own release; without
        // this the hold would pass to the next test.
        ResumenesPendientes::Retener(false);
        m_Entorno.reset();
    }

    void LosPeriodosEnLaTabla()
    {
        Preparar();
        VentanaHistorial ventana;
        // Without the wait the rows whose logs are still being read would show no figures.
        QVERIFY(HistorialResumido(ventana));
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Historial"));
        const QTableWidget* tabla = ventana.Tabla();
        QCOMPARE(tabla->horizontalHeaderItem(0)->text(), QStringLiteral("Periodo"));
        QCOMPARE(tabla->horizontalHeaderItem(2)->text(), QStringLiteral("Tiempo de conexión"));
        QCOMPARE(tabla->horizontalHeaderItem(5)->text(), QStringLiteral("Presupuesto"));
        // The damaged log, the two ended periods, the current one and the foreign file, in that
        // order.
        QCOMPARE(tabla->rowCount(), 5);
        QCOMPARE(FilaTabla(tabla, 0),
                 (QStringList{"21/10/2026 – 19/11/2026",
                              "Archivo dañado: Está dañado. Línea 1: la fecha «basura» no es "
                              "válida."}));
        // The reason takes the five columns after the first, which is why the row above gives only
        // two cells.
        QCOMPARE(tabla->columnSpan(0, 1), 5);
        // 463.7234 of 400 is 115.9 %, shown as 116, and at 166.386 pesetas a euro it makes 2.79.
        QCOMPARE(FilaTabla(tabla, 1),
                 (QStringList{Noviembre, "3", "01:06:01", "463,7234", "2,79", "116 % de 400 pts"}));
        QCOMPARE(FilaTabla(tabla, 2),
                 (QStringList{"20/12/2026 – 18/01/2027", "2", "00:12:00", "130,5", "0,78"}));
        // 29.43 of 1000 is 2.9 %, shown as 3.
        QCOMPARE(FilaTabla(tabla, 3),
                 (QStringList{"19/01/2027 – 17/02/2027 (en curso)", "1", "00:01:00", "29,43",
                              "0,18", "3 % de 1000 pts"}));
        QCOMPARE(
            FilaTabla(tabla, 4),
            (QStringList{"notas.txt", "Archivo ajeno: Su nombre no es el de ningún periodo."}));
        // The current period is the one chosen first.
        QCOMPARE(tabla->currentRow(), 3);
        // Once open it writes the summaries the history lacked: the next opening reads none of
        // the logs.
        const QString resumen = ResumenPeriodo::RutaResumen(
            Historial::RutaPeriodo(QDate(2026, 12, 20), QDate(2027, 1, 18)));
        // Takes away a summary already written, so that the next window has one to write.
        QVERIFY(QFile::remove(resumen));
        ResumenesPendientes::Retener(true);
        VentanaHistorial otra;
        // Building the window writes nothing while the summaries are held; the file appears only
        // after the release, while the loop of QTRY_VERIFY runs and otra is still alive.
        QVERIFY(!QFileInfo::exists(resumen));
        ResumenesPendientes::Retener(false);
        QTRY_VERIFY(QFileInfo::exists(resumen));
        // Left out are the current period, the damaged log and the foreign file. Each of the
        // others must now be read from its summary and not from its log.
        for (const Historial::Periodo& p : ventana.Periodos())
            if (p.Tipo == Historial::Periodo::Estado::Correcto && !p.EnCurso)
                QVERIFY(Historial::LeerEntrada(p.Ruta, Historial::Resumenes::Leer).DelResumen);
    }

    void IntroAbreElPeriodoElegido()
    {
        Preparar();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QTableWidget* tabla = ventana.Tabla();
        tabla->setFocus();
        tabla->setCurrentCell(1, 0);
        QString titulo;
        // Set before the key is pressed, because keyClick comes back only when the opened window
        // has closed. With nothing open the title stays empty and the check fails.
        AlAbrirse([&](QWidget* modal) { titulo = modal ? modal->windowTitle() : QString(); });
        QTest::keyClick(tabla, Qt::Key_Return);
        QVERIFY2(titulo.startsWith(QStringLiteral("Llamadas registradas")), qPrintable(titulo));
        // Closing the calls must not take the history window with them.
        QVERIFY(ventana.isVisible());
    }

    void UnMotivoLargoNoEnsanchaLasColumnas()
    {
        // A damaged entry whose reason quotes a long line: the figures of the good rows stay
        // in their columns, and the whole reason is in the row's tooltip.
        Preparar();
        const QString ruta = Historial::Carpeta() + QStringLiteral("/2026-10-21_2026-11-19.rdl");
        VentanaHistorial corta;
        QVERIFY(HistorialResumido(corta));
        corta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&corta));
        // The widths with a short reason, to measure the long one against.
        QVector<int> anchos;
        for (int columna = 0; columna < corta.Tabla()->columnCount(); ++columna)
            anchos << corta.Tabla()->columnWidth(columna);
        corta.close();

        // The same entry, now with one line of 400 letters, which the reason quotes.
        QVERIFY(EscribirBytes(ruta, QByteArray(400, 'x') + "\r\n"));
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QTableWidget* tabla = ventana.Tabla();
        // The cell that spans the figures' columns; its text may be cut on the screen, so the
        // tooltip has to hold all of it.
        const QTableWidgetItem* motivo = tabla->item(0, 1);
        QVERIFY(motivo->text().startsWith(QStringLiteral("Archivo dañado: ")));
        QVERIFY(motivo->text().size() > 400);
        QCOMPARE(motivo->toolTip(), motivo->text());
        // A reason in a spanning cell must not count for the width of any column; two pixels of
        // difference are allowed.
        for (int columna = 0; columna < tabla->columnCount(); ++columna)
            QVERIFY2(tabla->columnWidth(columna) <= anchos.at(columna) + 2,
                     qPrintable(QStringLiteral("columna %1: %2 en lugar de %3")
                                    .arg(columna)
                                    .arg(tabla->columnWidth(columna))
                                    .arg(anchos.at(columna))));
    }

    void ElGraficoYSusConsejos()
    {
        Preparar();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.resize(800, 560);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const Lienzo* grafico = ventana.Grafico();
        // In this format each pixel is opaque, so it can be compared directly with the colours
        // below.
        const QImage imagen = grafico->Imagen().convertToFormat(QImage::Format_RGB32);
        // The image is in device pixels, twice the widget's size at scale 2. All the positions
        // measured below are in those pixels until they are divided by dpr.
        QCOMPARE(imagen.size(), grafico->size() * grafico->devicePixelRatioF());
        const QRgb barra = GraficoHistorial::ColorBarra().rgb();
        const QRgb elegida = GraficoHistorial::ColorElegida().rgb();
        const QRgb rojo = GraficoHistorial::ColorPresupuesto().rgb();

        // The runs of bar colour along a row: where each bar stands.
        const auto barras = [&](int y) {
            QVector<QPair<int, QRgb>> tramos;
            for (int x = 0; x < imagen.width(); ++x) {
                const QRgb c = imagen.pixel(x, y);
                // A run begins where the pixel on the left has another colour; the test for x = 0
                // comes first because there is no pixel at -1.
                if ((c == barra || c == elegida) && (x == 0 || imagen.pixel(x - 1, y) != c))
                    tramos.append({x, c});
            }
            return tramos;
        };
        // The axis: the lowest row of the bars; the bars stand on it.
        int eje = imagen.height() - 1;
        while (eje > 0 && barras(eje).size() < 3)
            --eje;
        const QVector<QPair<int, QRgb>> pie = barras(eje);
        // November, December and the current period, chosen as the window opens; the damaged
        // log has no bar.
        QCOMPARE(pie.size(), 3);
        QCOMPARE(pie.at(0).second, barra);
        // The window opens with the current period chosen, so its bar, the last, has the other
        // colour.
        QCOMPARE(pie.at(2).second, elegida);
        // Up to the bar's top, through the budget's line where it crosses the bar.
        const auto alto = [&](int x) {
            // The colour at the foot tells whose bar it is, chosen or not. The budget's red is let
            // through, or the climb would stop at the line instead of the top.
            const QRgb c = imagen.pixel(x, eje);
            int y = eje;
            while (y > 0 && (imagen.pixel(x, y - 1) == c || imagen.pixel(x, y - 1) == rojo))
                --y;
            // Both ends count: a bar from row 91 to row 100 is 10 high.
            return eje - y + 1;
        };
        // Two pixels in from the bar's left edge, so that the edge itself is not measured.
        const int x0 = pie.at(0).first + 2;
        // If November's bar is 200 pixels high, December's has to be 200 × 130.5 / 463.7234, about
        // 56, give or take two.
        const int x1 = pie.at(1).first + 2;
        // The heights keep the amounts' proportion: 463,72 against 130,5 pesetas.
        QVERIFY2(std::abs(alto(x0) * 130.5 / 463.7234 - alto(x1)) <= 2.0,
                 qPrintable(QStringLiteral("%1 %2").arg(alto(x0)).arg(alto(x1))));

        // The budgets as red lines: November's 400 below its top, the current 1000 at the
        // scale's top, which is 1000.
        const auto rojoEn = [&](int x) {
            for (int y = 0; y < eje; ++y)
                if (imagen.pixel(x, y) == rojo)
                    return y;
            return -1;
        };
        // Rows are counted downwards, so a line below the bar's top has the greater number. With
        // November's bar 200 high, the line for 400 has to stand about 173 above the axis.
        const int lineaNoviembre = rojoEn(x0 - 1);
        QVERIFY(lineaNoviembre > eje - alto(x0));
        QVERIFY2(std::abs((eje - lineaNoviembre) - alto(x0) * 400.0 / 463.7234) <= 3.0,
                 qPrintable(QString::number(lineaNoviembre)));
        // The current budget's line lies far above its bar, so it is looked for over the whole
        // height.
        QVERIFY(rojoEn(pie.at(2).first + 2) >= 0);
        QCOMPARE(rojoEn(x1), -1); // December had none
        // At the same 200 pixels for November, 1000 pesetas stand about 431 above the axis. This
        // row is then used as the top of the scale.
        const int topeArea = rojoEn(pie.at(2).first + 2);
        QVERIFY(std::abs((eje - topeArea) - alto(x0) * 1000.0 / 463.7234) <= 3.0);

        // Text where the scale's figures go, left of the bars, and a name under every bar.
        const auto tinta = [&](const QRect& zona) {
            for (int y = std::max(0, zona.top()); y <= std::min(imagen.height() - 1, zona.bottom());
                 ++y)
                for (int x = std::max(0, zona.left());
                     x <= std::min(imagen.width() - 1, zona.right()); ++x)
                    if (qGray(imagen.pixel(x, y)) < 100)
                        return true;
            return false;
        };
        // Stops eight pixels short of the first bar, so the bar is not taken for text.
        const int margen = pie.at(0).first - 8;
        // Three marks, 0, 500 and 1000 pesetas, each with its figure, and none between.
        const double medio = (eje - topeArea) / 2.0;
        for (int k = 0; k <= 2; ++k) {
            QVERIFY2(tinta(QRect(0, int(eje - k * medio) - 4, margen, 8)),
                     qPrintable(QString::number(k)));
            if (k < 2)
                QVERIFY(!tinta(QRect(0, int(eje - (k + 0.5) * medio) - 2, margen, 4)));
        }
        const int paso = pie.at(1).first - pie.at(0).first;
        // Starts at -1 for the damaged log: it has no bar but keeps its place, one step left of
        // November, and its name.
        for (int i = -1; i < 3; ++i) {
            const int centro = pie.at(0).first + i * paso + paso / 5;
            QVERIFY2(tinta(QRect(centro - paso / 3, eje + 4, 2 * paso / 3, 30)),
                     qPrintable(QString::number(i)));
        }
        // A month long: the month of most of its days; else its dates.
        QCOMPARE(VentanaHistorial::NombreBarra(ventana.Periodos().at(1)),
                 QStringLiteral("dic\n2026"));
        QCOMPARE(VentanaHistorial::NombreBarra(ventana.Periodos().at(2)),
                 QStringLiteral("20/12–18/01\n2027"));

        // The chosen row's bar follows the table.
        ventana.Tabla()->setCurrentCell(1, 0);
        const QImage otra = grafico->Imagen().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(otra.pixel(x0, eje), elegida);
        QCOMPARE(otra.pixel(pie.at(2).first + 2, eje), barra);

        // The tooltips, at each bar.
        const int dpr = static_cast<int>(grafico->devicePixelRatioF());
        QCOMPARE(grafico->ConsejoEn(QPoint(x0, eje - 2) / dpr),
                 Noviembre + QStringLiteral(": 3 llamadas, 463,72 pts"));
        // Halfway up is far above a bar of 29.43 on a scale of 1000, so the tooltip has to answer
        // over the whole column and not only on the bar.
        QCOMPARE(grafico->ConsejoEn(QPoint(pie.at(2).first + 2, eje / 2) / dpr),
                 QStringLiteral("19/01/2027 – 17/02/2027 (en curso): 1 llamada, 29,43 pts"));
        // One step left of November is the damaged log's place, which answers although no bar
        // stands there.
        QVERIFY(grafico->ConsejoEn(QPoint(pie.at(0).first - paso + 2, eje - 2) / dpr)
                    .contains(QStringLiteral("Archivo dañado")));
        // Over the scale's figures there is no period to tell of.
        QCOMPARE(grafico->ConsejoEn(QPoint(2, eje - 2) / dpr), QString());

        // A year a bar at the switch.
        ventana.PonerVista(VentanaHistorial::Vista::Anios);
        const QImage anios = grafico->Imagen().convertToFormat(QImage::Format_RGB32);
        int tramos = 0;
        for (int x = 1; x < anios.width(); ++x) {
            const QRgb c = anios.pixel(x, eje);
            if ((c == barra || c == elegida) && anios.pixel(x - 1, eje) != c)
                ++tramos;
        }
        // December's two calls fall in different years, so the bars are those of 2026 and 2027.
        QCOMPARE(tramos, 2);
    }

    void DobleClicAbreElPeriodo()
    {
        Preparar();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QString ruta = Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19));
        QString abierto;
        Llamadas mostradas;
        // Runs while the calls are open: it notes what they show, then rewrites the log under them
        // with one call more.
        AlAbrirse([&](QWidget* modal) {
            auto* llamadas = qobject_cast<Form6*>(modal);
            if (!llamadas)
                return;
            abierto = llamadas->ArchivoActual();
            mostradas = llamadas->ListaLlamadas();
            // Changed meanwhile by another program (the window itself cannot): a call more.
            Llamadas mas = mostradas;
            mas.append(Hacer(QDate(2026, 12, 19), QTime(23, 0), 60, 60, Dinero::DesdeEntero(15)));
            QVERIFY(EscribirBytes(ruta, ArchivoLlamadas::Codificar(mas).Valor));
        });
        // The signal is sent by hand, and the call returns only when the opened window is closed.
        emit ventana.Tabla()->cellDoubleClicked(1, 2);
        QCOMPARE(abierto, ruta);
        // The copy was taken before the log was rewritten, so it has to match the calls first
        // kept.
        QCOMPARE(mostradas, DeNoviembre());
        // Back in the history, the period's figures are those of its log now.
        QVERIFY(HistorialResumido(ventana));
        // Four and not three: the old summary must not be used for a log that has changed since.
        QCOMPARE(FilaTabla(ventana.Tabla(), 1).value(1), QStringLiteral("4"));
        QCOMPARE(ventana.Tabla()->currentRow(), 1);

        // The current period opens as "Llamadas registradas" opens by itself.
        AlAbrirse([&](QWidget* modal) {
            if (auto* llamadas = qobject_cast<Form6*>(modal))
                abierto = llamadas->ArchivoActual();
        });
        // Row 3 is the current period. The path noted before is another, so it cannot pass for
        // this one if the wrong window opens.
        ventana.AbrirFila(3);
        QCOMPARE(abierto, Rutas::ArchivoLlamadas());

        // A foreign file opens nothing.
        ventana.AbrirFila(4);
        // Row 4 is the foreign file: one beep, and no window left open.
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void CompararLasTarifas()
    {
        Preparar();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.Tabla()->setCurrentCell(1, 0);
        ventana.findChild<QPushButton*>(QStringLiteral("CompararTarifas"))->click();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        // A reference into the list of messages, so it must not be used once another message has
        // been added.
        const DialogosDePrueba::MensajeMostrado& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Comparación de tarifas"));
        QCOMPARE(mensaje.Icono, QMessageBox::NoIcon);
        // The text is checked as far as the first tariff's name; its figure is left free.
        QVERIFY2(mensaje.Texto.startsWith(QStringLiteral("Periodo ") + Noviembre +
                                          QStringLiteral("\n\nLlamadas comparadas:\t3\n"
                                                         "Importe guardado:\t463,72 pts (2,79 €)\n"
                                                         "Con Metropolitana:\t")),
                 qPrintable(mensaje.Texto));
        // Not for a damaged period: its button is off, and the command only beeps.
        ventana.Tabla()->setCurrentCell(0, 0);
        QVERIFY(!ventana.findChild<QPushButton*>(QStringLiteral("CompararTarifas"))->isEnabled());
        // Called directly, since a button that is off would not pass the click on. The command has
        // to refuse by itself.
        ventana.CompararFila(0);
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);

        // Any other log, from the open dialog; a damaged one says so.
        const QString otro = m_Entorno->CarpetaDatos() + QStringLiteral("/otro.rdl");
        QVERIFY(ArchivoLlamadas::Escribir(otro, DeDiciembre()).Correcta);
        // One answer for each of the three calls below: a good log, an empty name for a cancelled
        // dialog, and a file that is no log.
        m_Entorno->Dialogos().Archivos << otro << QString()
                                       << Historial::Carpeta() + QStringLiteral("/notas.txt");
        ventana.CompararOtro();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 2);
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(1).Texto.contains(
            QStringLiteral("Llamadas comparadas:\t2\n")));
        ventana.CompararOtro();
        // A cancelled dialog adds no message.
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 2);
        ventana.CompararOtro();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 3);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(2).Icono, QMessageBox::Critical);
    }

    void LaLineaDeOrdenesComparaComoLaVentana()
    {
        // --comparar prices the calls under the IVA and the holidays the window uses: for
        // each setting of both, the same figures, and the four differ.
        Preparar();
        const QString registro = m_Entorno->CarpetaDatos() + QStringLiteral("/festivo.rdl");
        // 1 January 2027, a Friday and a national holiday, in working hours.
        QVERIFY(ArchivoLlamadas::Escribir(registro, {Hacer(QDate(2027, 1, 1), QTime(11, 0), 600,
                                                           600, Dinero::DesdeEntero(100))})
                    .Correcta);
        // Takes out the lines with the price under each tariff. simplified() turns tabs and runs
        // of spaces into one space, so the window's layout and the terminal's can be compared.
        const auto cifras = [](const QString& texto) {
            QStringList lineas;
            for (const QString& linea : texto.split(QLatin1Char('\n')))
                if (linea.trimmed().startsWith(QStringLiteral("Con ")))
                    lineas << linea.simplified();
            return lineas;
        };
        // The tariffs' settings are shared by the whole program. The guard puts them back even
        // when a check fails and leaves the test half way.
        const quint8 iva = Tarifas::IVA;
        const quint8 cuanto = Tarifas::CuantoIVA;
        const auto restaurar = qScopeGuard([iva, cuanto] {
            Tarifas::IVA = iva;
            Tarifas::CuantoIVA = cuanto;
        });
        // The figures of the combinations already tried. If a setting were ignored by both the
        // window and the command, they would still agree, but the figures would repeat.
        QList<QStringList> vistas;
        for (const bool conIVA : {false, true}) {
            for (const bool festivos : {false, true}) {
                // Written to the settings before the window is built or the command run, so that
                // both work with this combination.
                QVERIFY(Ajustes::EscribirVarios({{Ajuste::IVA, conIVA ? "1" : "0"},
                                                 {Ajuste::CuantoIVA, "16"},
                                                 {Ajuste::FestivosSINO, festivos ? "1" : "0"}})
                            .empty());
                // The window takes the IVA from the meter, which read it at its start.
                Tarifas::IVA = conIVA ? 1 : 0;
                Tarifas::CuantoIVA = 16;
                VentanaHistorial ventana;
                QVERIFY(HistorialResumido(ventana));
                m_Entorno->Dialogos().Archivos << registro;
                // Counted anew on each turn, as the messages of the turns before stay in the list.
                const qsizetype antes = m_Entorno->Dialogos().Mensajes.size();
                ventana.CompararOtro();
                QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), antes + 1);
                const QStringList enVentana = cifras(m_Entorno->Dialogos().Mensajes.last().Texto);
                // Guards the comparison after it, which two empty lists would pass.
                QCOMPARE(enVentana.size(), 3);
                const auto orden = AyudaOrdenes::Orden({QStringLiteral("--comparar"), registro});
                QCOMPARE(orden->Estado, 0);
                QCOMPARE(cifras(QString::fromUtf8(orden->Salida)), enVentana);
                QVERIFY2(!vistas.contains(enVentana), qPrintable(enVentana.join(QLatin1Char('|'))));
                vistas << enVentana;
            }
        }
    }

    void SinHistorialQuedaElPeriodoActual()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 1, 19)));
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        QCOMPARE(ventana.Tabla()->rowCount(), 1);
        // Five cells, as the default settings leave the current period without a budget.
        QCOMPARE(FilaTabla(ventana.Tabla(), 0),
                 (QStringList{"19/01/2027 – 20/03/2027 (en curso)", "0", "00:00:00", "0", "0,00"}));
        // Looking at a history that does not exist must not create its folder.
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
    }

    void SeAbreDesdeLaVentanaPrincipal()
    {
        Preparar();
        // Declared before the main window, so they are there when it starts and are destroyed only
        // after it.
        BandejaDePrueba bandeja;
        ConexionDePrueba conexion;
        QVERIFY(Ajustes::EscribirVarios(
                    {{Ajuste::AlAbrir, "Normal"}, {Ajuste::AlConectar, "No Cambiar"}})
                    .empty());
        Form1 principal;
        QVERIFY(principal.Arrancar());
        principal.activateWindow();
        // Ctrl+H below reaches the window only while it is active.
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        // From the period bar's own context menu …
        auto* transcurso = principal.findChild<QProgressBar*>(QStringLiteral("Transcurso"));
        // Under this policy Qt asks for the menu through the signal sent by hand below.
        QCOMPARE(transcurso->contextMenuPolicy(), Qt::CustomContextMenu);
        auto* menu = principal.findChild<QMenu*>(QStringLiteral("MenuTranscurso"));
        QVERIFY(menu);
        QAction* historial = menu->findChild<QAction*>(QStringLiteral("Historial"));
        QVERIFY(historial);
        // Qt shows what follows the tab in the menu's column of shortcuts, so only the part before
        // it is fixed here.
        QVERIFY2(historial->text().startsWith(QStringLiteral("Historial de periodos...\t")),
                 qPrintable(historial->text()));
        QStringList abiertas;
        // An empty title is noted if nothing modal is open, so a window that fails to open shows
        // in the list too.
        AlAbrirse([&](QWidget* modal) { abiertas << (modal ? modal->windowTitle() : QString()); });
        emit transcurso->customContextMenuRequested(QPoint(5, 3));
        QTRY_VERIFY(menu->isVisible());
        // Returns after AlAbrirse has closed the history window, so the title is already noted.
        historial->trigger();
        QCOMPARE(abiertas, QStringList{"Historial"});
        // An open menu takes the keys, so it goes before the window is made active again for the
        // shortcut.
        menu->hide();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        // … and from the keyboard.
        AlAbrirse([&](QWidget* modal) { abiertas << (modal ? modal->windowTitle() : QString()); });
        QTest::keyClick(&principal, Qt::Key_H, Qt::ControlModifier);
        QTRY_COMPARE(abiertas, (QStringList{"Historial", "Historial"}));

        // During a call it only beeps, as the toolbar's windows do.
        principal.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        // Makes sure that the button did start a call, as the beeps below depend on it.
        QVERIFY(principal.LlamadaEnCurso());
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::keyClick(&principal, Qt::Key_H, Qt::ControlModifier);
        historial->trigger();
        // One beep for the key and one for the menu's action.
        QTRY_COMPARE(m_Entorno->Dialogos().Pitidos, 2);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void UnRenglonPorAnio_data()
    {
        QTest::addColumn<int>("anio");
        QTest::newRow("2025, from November") << 2025;
        QTest::newRow("2026, a whole year") << 2026;
        QTest::newRow("2027, with the current period") << 2027;
    }

    void UnRenglonPorAnio()
    {
        QFETCH(int, anio);
        const HistorialDePrueba::Creado h = Anio();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.findChild<QRadioButton*>(QStringLiteral("VerAnios"))->click();
        QCOMPARE(ventana.VistaActual(), VentanaHistorial::Vista::Anios);
        QTableWidget* tabla = ventana.Tabla();
        QCOMPARE(tabla->horizontalHeaderItem(0)->text(), QStringLiteral("Año"));
        QCOMPARE(tabla->rowCount(), 3);
        // The row is looked for by its year, so the test does not depend on the order of the view.
        int fila = -1;
        for (int f = 0; f < tabla->rowCount(); ++f)
            if (ventana.AnioDeFila(f) == anio)
                fila = f;
        QVERIFY(fila >= 0);
        const ReferenciaHistorial::Suma s = ReferenciaHistorial::Sumar(Referencia(h, anio));
        // The first five cells only; the budget is checked on its own below.
        QCOMPARE(FilaTabla(tabla, fila).mid(0, 5),
                 (QStringList{QString::number(anio), QString::number(s.Llamadas),
                              Estadisticas::TextoDuracion(s.Conexion), s.Importe.TextoPlano(),
                              Formatos::FormatoFijo(s.Importe.ADouble() / PesetasPorEuro)}));
        // The same figures as the terminal's total of the year.
        const auto terminal = AyudaOrdenes::Orden(
            {QStringLiteral("--historial"), QStringLiteral("--anio"), QString::number(anio)});
        // The output ends with a line break, so the last piece of the split is empty and the total
        // is the one before it.
        const QStringList lineas = QString::fromUtf8(terminal->Salida).split(QLatin1Char('\n'));
        const QStringList total =
            lineas.value(lineas.size() - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first word of the total is its label, so the words from 1 to 4 line up with the
        // cells of the same number.
        QCOMPARE(total.value(1), FilaTabla(tabla, fila).value(1));
        QCOMPARE(total.value(2), FilaTabla(tabla, fila).value(2));
        QCOMPARE(total.value(3), FilaTabla(tabla, fila).value(3));
        QCOMPARE(total.value(4), FilaTabla(tabla, fila).value(4));
        // Only every other period had a budget: no year has one for all its days.
        QCOMPARE(FilaTabla(tabla, fila).value(5), QString());

        // Back to the periods, the period under way chosen.
        ventana.findChild<QRadioButton*>(QStringLiteral("VerPeriodos"))->click();
        QCOMPARE(tabla->horizontalHeaderItem(0)->text(), QStringLiteral("Periodo"));
        QCOMPARE(tabla->rowCount(), 15);
        // Rows and periods are numbered apart; PeriodoDeFila leads from one to the other.
        QVERIFY(ventana.Periodos().at(ventana.PeriodoDeFila(tabla->currentRow())).EnCurso);
    }

    void ElPresupuestoDelAnio()
    {
        // Each period's budget for its days in the year.
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 1, 25)));
        const QString llamadas = Rutas::ArchivoLlamadas();
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeNoviembre()).Correcta);
        QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 11, 20), QDate(2026, 12, 19), 600)
                    .Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeDiciembre()).Correcta);
        QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 12, 20), QDate(2027, 1, 18), 300)
                    .Correcta);
        // The current period has no calls, so 2027 holds only December's second one.
        QVERIFY(ArchivoLlamadas::Vaciar(llamadas).Correcta);
        // A budget of 0 stands for none, which leaves 2027 with days that have no budget and so
        // without a sixth cell.
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::FechaInicio, "19/01/2027"},
                                         {Ajuste::FechaFinal, "17/02/2027"},
                                         {Ajuste::Presupuesto, "0"}})
                    .empty());
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        // 2026 takes November's calls and December's first: 463.7234 + 30 = 493.7234 pesetas,
        // which is 68.6 % of 600 + 300 × 12 / 30 = 720.
        ventana.PonerVista(VentanaHistorial::Vista::Anios);
        // 2026: all of November's 600 and 12 of December's 30 days of 300.
        QCOMPARE(FilaTabla(ventana.Tabla(), 0),
                 (QStringList{"2026", "4", "01:08:01", "493,7234", "2,97", "69 % de 720 pts"}));
        // 2027: the current period has no budget.
        QCOMPARE(FilaTabla(ventana.Tabla(), 1).size(), 5);
    }

    void OrdenarPorColumnas_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("orden");
        QTest::newRow("pesetas, cheapest first") << 3 << int(Qt::AscendingOrder);
        QTest::newRow("pesetas, dearest first") << 3 << int(Qt::DescendingOrder);
        QTest::newRow("calls") << 1 << int(Qt::DescendingOrder);
        QTest::newRow("time") << 2 << int(Qt::AscendingOrder);
        QTest::newRow("dates, latest first") << 0 << int(Qt::DescendingOrder);
    }

    void OrdenarPorColumnas()
    {
        QFETCH(int, columna);
        QFETCH(int, orden);
        const HistorialDePrueba::Creado h = Anio();
        // Dated before all the rest, so a place at the end under the other columns cannot come
        // from its date.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/2024-10-21_2024-11-19.rdl"),
                              "basura\r\n"));
        // The figures of each period from its log, the plain way.
        QMap<QString, ReferenciaHistorial::Suma> porPeriodo;
        QMap<QString, QVector<ReferenciaHistorial::LlamadaEn>> llamadas;
        for (const ReferenciaHistorial::LlamadaEn& l : Referencia(h, 0))
            llamadas[l.Periodo].append(l);
        // Every call is gathered under its period first, then each period is summed once.
        for (auto it = llamadas.cbegin(); it != llamadas.cend(); ++it)
            porPeriodo.insert(it.key(), ReferenciaHistorial::Sumar(it.value()));
        // The figure the chosen column sorts by. Dates do not come here: they are compared as day
        // numbers below.
        const auto valor = [&](const ReferenciaHistorial::Suma& s) {
            return columna == 1   ? double(s.Llamadas)
                   : columna == 2 ? double(s.Conexion)
                                  : s.Importe.ADouble();
        };

        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        // The number of the period and not of the row, because sorting moves the rows.
        const int elegido = ventana.PeriodoDeFila(ventana.Tabla()->currentRow());
        // A click on the heading sorts one way, a second the other.
        QHeaderView* cabecera = ventana.Tabla()->horizontalHeader();
        // The table opens in ascending order of dates, so one click on that heading already turns
        // it round. On another column the first click gives ascending order and the second
        // descending.
        if (columna == 0) {
            emit cabecera->sectionClicked(0);
        } else {
            emit cabecera->sectionClicked(columna);
            if (orden == Qt::DescendingOrder)
                emit cabecera->sectionClicked(columna);
        }
        QCOMPARE(cabecera->sortIndicatorSection(), columna);
        QCOMPARE(int(cabecera->sortIndicatorOrder()), orden);
        QVector<double> vistos;
        for (int fila = 0; fila < ventana.Tabla()->rowCount(); ++fila) {
            const Historial::Periodo& p = ventana.Periodos().at(ventana.PeriodoDeFila(fila));
            // A damaged log has no figures to compare, so it is checked for its place and left out
            // of the list.
            if (p.Tipo != Historial::Periodo::Estado::Correcto) {
                // What cannot be read goes last, whichever the order, unless by dates.
                if (columna != 0)
                    QCOMPARE(fila, ventana.Tabla()->rowCount() - 1);
                continue;
            }
            const QString nombre = SeleccionHistorial::NombreDe(p);
            QVERIFY2(porPeriodo.contains(nombre), qPrintable(nombre));
            vistos.append(columna == 0 ? double(p.Inicio.toJulianDay())
                                       : valor(porPeriodo.value(nombre)));
            // The text of the row has to belong to the period the window says it is, or a sort
            // that moved only one of the two would go unseen.
            QCOMPARE(FilaTabla(ventana.Tabla(), fila).value(3),
                     porPeriodo.value(nombre).Importe.TextoPlano());
        }
        // The 14 kept periods and the current one; without this count, skipped rows would not be
        // noticed.
        QCOMPARE(vistos.size(), 15);
        QVector<double> ordenados = vistos;
        // Only the values are compared, so periods with equal figures may stand in either order.
        std::stable_sort(ordenados.begin(), ordenados.end());
        if (orden == Qt::DescendingOrder)
            std::reverse(ordenados.begin(), ordenados.end());
        QCOMPARE(vistos, ordenados);
        // The row chosen stays chosen.
        QCOMPARE(ventana.PeriodoDeFila(ventana.Tabla()->currentRow()), elegido);
    }

    void ElMasCaroYElMasBarato()
    {
        const HistorialDePrueba::Creado h = Anio();
        QMap<QString, Dinero> importes;
        // A period seen for the first time starts from an empty amount.
        for (const ReferenciaHistorial::LlamadaEn& l : Referencia(h, 0))
            importes[l.Periodo] += l.Datos.Importe;
        // Both dates in ISO form joined by an underscore, the way the logs are named, as in
        // 2026-03-20_2026-04-19.
        const QString actual = h.InicioActual.toString(Qt::ISODate) + QLatin1Char('_') +
                               h.FinalActual.toString(Qt::ISODate);
        importes.remove(actual); // the period under way is not over
        QString caro = importes.firstKey();
        QString barato = caro;
        // Strict comparisons: of two equal amounts the first in the order of the names is kept.
        for (auto it = importes.cbegin(); it != importes.cend(); ++it) {
            if (it.value() > importes.value(caro))
                caro = it.key();
            if (it.value() < importes.value(barato))
                barato = it.key();
        }
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        QStringList marcados;
        for (int fila = 0; fila < ventana.Tabla()->rowCount(); ++fila) {
            const QTableWidgetItem* celda = ventana.Tabla()->item(fila, 3);
            const QString nombre =
                SeleccionHistorial::NombreDe(ventana.Periodos().at(ventana.PeriodoDeFila(fila)));
            if (celda->font().bold())
                marcados << nombre;
            // Compared in both directions, so a mark missing on the right row fails just as one on
            // a wrong row does.
            QCOMPARE(celda->toolTip().endsWith(QStringLiteral("El periodo concluido más caro")),
                     nombre == caro);
            QCOMPARE(celda->toolTip().endsWith(QStringLiteral("El periodo concluido más barato")),
                     nombre == barato);
        }
        // Exactly two in bold; a third row marked would show here.
        QCOMPARE(marcados.size(), 2);
        QVERIFY(marcados.contains(caro));
        QVERIFY(marcados.contains(barato));

        // The dearest still being summarised: no period is told the dearest or the cheapest
        // until every one is in.
        for (const QString& registro : h.Rutas)
            if (QFileInfo(registro).fileName().startsWith(caro))
                QVERIFY(QFile::remove(ResumenPeriodo::RutaResumen(registro)));
        // Only the dearest lacks its summary now, so the window knows the figures of the others
        // and could mark a wrong one.
        ResumenesPendientes::Retener(true);
        VentanaHistorial otra;
        QVERIFY(otra.Resumiendo());
        // Counts the rows marked in bold or in the tooltip, this time by their first cell.
        const auto marcas = [&otra] {
            int cuantas = 0;
            for (int fila = 0; fila < otra.Tabla()->rowCount(); ++fila) {
                const QTableWidgetItem* celda = otra.Tabla()->item(fila, 0);
                if (celda->font().bold() ||
                    celda->toolTip().contains(QStringLiteral("El periodo concluido más")))
                    ++cuantas;
            }
            return cuantas;
        };
        // Not even the cheapest is marked, although its own figures are already in.
        QCOMPARE(marcas(), 0);
        ResumenesPendientes::Retener(false);
        QTRY_VERIFY(!otra.Resumiendo());
        // Once the last summary is in, both marks have to appear in the same window.
        QCOMPARE(marcas(), 2);
    }

    void CompararUnAnioYTodo()
    {
        const HistorialDePrueba::Creado h = Anio();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.PonerVista(VentanaHistorial::Vista::Anios);
        Elegir(ventana.Tabla(), {QStringLiteral("2026")});
        ventana.findChild<QPushButton*>(QStringLiteral("CompararTarifas"))->click();
        // A second year chosen as well: one box for both.
        Elegir(ventana.Tabla(), {QStringLiteral("2026"), QStringLiteral("2027")});
        ventana.CompararSeleccion();
        ventana.PonerVista(VentanaHistorial::Vista::Periodos);
        // Every period chosen, the current one included, so the heading speaks of all and runs to
        // the end of that period.
        ventana.Tabla()->selectAll();
        ventana.CompararSeleccion();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 3);

        // The text expected for a list of calls: the reference calls, without their periods, go
        // through the comparison itself. What is tested is so which calls the window gathers and
        // how it heads them.
        const auto esperado = [&](const QVector<ReferenciaHistorial::LlamadaEn>& referencia) {
            Llamadas lista;
            for (const ReferenciaHistorial::LlamadaEn& l : referencia)
                lista.append(l.Datos);
            return ComparacionTarifas::Texto(
                ComparacionTarifas::Comparar(lista, Tarifas::IVA, Tarifas::CuantoIVA, false));
        };
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Texto,
                 QStringLiteral("Año 2026\n\n") + esperado(Referencia(h, 2026)));
        // One message for both years, with the calls of both priced as a single list.
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(1).Texto,
                 QStringLiteral("Años 2026 y 2027\n\n") +
                     esperado(Referencia(h, 2026) + Referencia(h, 2027)));
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(2).Texto,
                 QStringLiteral("Todos los periodos, del 20/11/2025 al %1\n\n")
                         .arg(Formatos::TextoFecha(h.FinalActual)) +
                     esperado(Referencia(h, 0)));
    }

    void ExportarLoElegido()
    {
        const HistorialDePrueba::Creado h = Anio();
        // A second file for dates already in the history, told apart by the -2 at its end. It
        // falls in the year exported, so it has to be reported.
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/2026-03-20_2026-04-19-2.rdl"),
                              "basura\r\n"));
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.PonerVista(VentanaHistorial::Vista::Anios);
        Elegir(ventana.Tabla(), {QStringLiteral("2026")});
        // Given without an extension, which must come from the type of file chosen in the dialog.
        const QString csv = m_Entorno->Carpeta() + QStringLiteral("/anio");
        m_Entorno->Dialogos().Archivos << csv;
        m_Entorno->Dialogos().FiltrosElegidos << QStringLiteral("Datos CSV (*.csv)");
        ventana.findChild<QPushButton*>(QStringLiteral("Exportar"))->click();
        // The name takes the extension of the type chosen; the file is the terminal's export.
        QCOMPARE(Bytes(csv + QStringLiteral(".csv")),
                 AyudaOrdenes::Orden({QStringLiteral("--exportar"), QStringLiteral("csv"),
                                      QStringLiteral("--anio"), QStringLiteral("2026")})
                     ->Salida);
        // The damaged period of the year is named.
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        // The export goes on without the damaged log but names it, so the user knows what is
        // missing from the file.
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(0).Texto.contains(
            QStringLiteral("2026-03-20_2026-04-19-2")));

        // Two periods as JSON, every call of each with its period.
        ventana.PonerVista(VentanaHistorial::Vista::Periodos);
        // Rows 1 and 3 are not next to each other, so an export that took the whole range between
        // them would bring in a third period.
        const QString primero = ventana.Tabla()->item(1, 0)->text();
        const QString tercero = ventana.Tabla()->item(3, 0)->text();
        Elegir(ventana.Tabla(), {primero, tercero});
        const QString json = m_Entorno->Carpeta() + QStringLiteral("/dos.json");
        // No type of file is queued this time; the name already ends in .json.
        m_Entorno->Dialogos().Archivos << json;
        ventana.Exportar();
        const QJsonArray llamadas = QJsonDocument::fromJson(Bytes(json)).array();
        // Calls counted by the period each says it belongs to, to be set against the same count
        // from the logs.
        QMap<QString, int> cuantas;
        for (const QJsonValue& l : llamadas)
            ++cuantas[l.toObject().value(QStringLiteral("Periodo")).toString()];
        QMap<QString, int> esperadas;
        for (const ReferenciaHistorial::LlamadaEn& l : Referencia(h, 0))
            if (l.Periodo == SeleccionHistorial::NombreDe(ventana.Periodos().at(1)) ||
                l.Periodo == SeleccionHistorial::NombreDe(ventana.Periodos().at(3)))
                ++esperadas[l.Periodo];
        QCOMPARE(cuantas, esperadas);
        // Two empty counts would also be equal, so their number is checked too.
        QCOMPARE(cuantas.size(), 2);
        // Nothing of the history changed.
        QCOMPARE(Historial::Listar(Historial::Resumenes::Leer).size(), 15);
    }

    void GuardarLaImagen()
    {
        Preparar();
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // Has no extension, so the first save takes it from the type chosen.
        const QString base = m_Entorno->CarpetaDatos() + QStringLiteral("/grafico");
        // PNG: the picture shown, pixel for pixel.
        m_Entorno->Dialogos().Archivos << base;
        m_Entorno->Dialogos().FiltrosElegidos << QStringLiteral("Imagen PNG (*.png)");
        ventana.findChild<QPushButton*>(QStringLiteral("GuardarImagen"))->click();
        // Read back from the disk, so a file that is missing or no picture gives a null image.
        const QImage png(base + QStringLiteral(".png"));
        QVERIFY(!png.isNull());
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
                 ventana.Grafico()->Imagen().convertToFormat(QImage::Format_RGB32));

        // SVG: the same drawing as vectors and text, the scale and the names readable in it.
        m_Entorno->Dialogos().Archivos << base + QStringLiteral(".svg");
        // The extension is in the name here, and no type is queued.
        ventana.GuardarImagen();
        const QByteArray svg = Bytes(base + QStringLiteral(".svg"));
        QVERIFY(svg.contains("<svg"));
        // Looked for between the marks of the tags, which proves that they are written as text and
        // not drawn as outlines.
        for (const char* texto : {">pts<", ">1000<", ">500<", ">dic<", ">20/12–18/01<"})
            QVERIFY2(svg.contains(texto), texto);
        QSvgRenderer lector(svg);
        QVERIFY(lector.isValid());
        // The drawing measures what the widget does in its own coordinates, where the PNG has the
        // pixels of the screen.
        QCOMPARE(lector.viewBox(), QRect(QPoint(0, 0), ventana.Grafico()->size()));

        // A name that is a folder: said, and nothing written.
        QVERIFY(QDir().mkpath(base + QStringLiteral("-carpeta.png")));
        m_Entorno->Dialogos().Archivos << base + QStringLiteral("-carpeta.png");
        ventana.GuardarImagen();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(0).Texto.startsWith(
            QStringLiteral("No se ha podido guardar la imagen en ")));
        QVERIFY(QFileInfo(base + QStringLiteral("-carpeta.png")).isDir());
    }

    void SeMuestraAntesDeResumir()
    {
        // A history written before its summaries: the window shows every row at once, those
        // without figures as being summarised, while their logs are read off its thread.
        Preparar();
        const QStringList registros{
            Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19)),
            Historial::RutaPeriodo(QDate(2026, 12, 20), QDate(2027, 1, 18))};
        // The logs stay and only their summaries go, so the window has to read the calls to have
        // the figures.
        for (const QString& registro : registros)
            QVERIFY(QFile::remove(ResumenPeriodo::RutaResumen(registro)));
        // Held before the window is built; otherwise the logs could be read before the first
        // checks.
        ResumenesPendientes::Retener(true);
        VentanaHistorial ventana;
        // Set up after the window, but with the summaries held the signal cannot have been sent
        // yet.
        QSignalSpy resumida(&ventana, &VentanaHistorial::Resumido);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QVERIFY(ventana.Resumiendo());
        QTableWidget* tabla = ventana.Tabla();
        QCOMPARE(tabla->rowCount(), 5);
        // Until its log is read, a damaged period cannot be told from one that only lacks its
        // summary, so it waits like the others.
        QCOMPARE(FilaTabla(tabla, 0), (QStringList{"21/10/2026 – 19/11/2026", "Resumiendo…"}));
        QCOMPARE(FilaTabla(tabla, 1), (QStringList{Noviembre, "Resumiendo…"}));
        QCOMPARE(FilaTabla(tabla, 2), (QStringList{"20/12/2026 – 18/01/2027", "Resumiendo…"}));
        QCOMPARE(tabla->columnSpan(1, 1), 5);
        // The current period has its figures at once, without waiting for the rest.
        QCOMPARE(FilaTabla(tabla, 3),
                 (QStringList{"19/01/2027 – 17/02/2027 (en curso)", "1", "00:01:00", "29,43",
                              "0,18", "3 % de 1000 pts"}));
        QCOMPARE(tabla->currentRow(), 3);
        const auto* estado = ventana.findChild<QLabel*>(QStringLiteral("Estado"));
        QVERIFY(estado->isVisible());
        // Three pending: the two logs whose summaries were removed and the damaged one, which has
        // none.
        QCOMPARE(estado->text(), QStringLiteral("Resumiendo los periodos sin resumen: 0 de 3…"));
        // It answers meanwhile: the years' view and back, a period chosen with the current one,
        // the history read again. A year's sums wait for every period: those shown so far
        // would lack the calls of the periods not yet read.
        ventana.PonerVista(VentanaHistorial::Vista::Anios);
        // Only the current period is in, and it lies wholly in 2027; the years of the pending ones
        // cannot be shown yet.
        QCOMPARE(tabla->rowCount(), 1);
        QCOMPARE(FilaTabla(tabla, 0), (QStringList{"2027", "Resumiendo…"}));
        QCOMPARE(tabla->columnSpan(0, 1), 5);
        ventana.PonerVista(VentanaHistorial::Vista::Periodos);
        // Loading again in the middle starts the work anew, and the window must still be waiting
        // after it.
        ventana.Cargar();
        QVERIFY(ventana.Resumiendo());
        Elegir(tabla, {Noviembre, QStringLiteral("19/01/2027 – 17/02/2027 (en curso)")});
        // Gives the event loop time to deliver a signal or write a file that should not come while
        // the summaries are held.
        QTest::qWait(100);
        QCOMPARE(resumida.count(), 0);
        for (const QString& registro : registros)
            QVERIFY(!QFileInfo::exists(ResumenPeriodo::RutaResumen(registro)));

        ResumenesPendientes::Retener(false);
        QTRY_VERIFY(!ventana.Resumiendo());
        // Once and not twice, although the history was loaded twice: the first load must not
        // report as well.
        QCOMPARE(resumida.count(), 1);
        QVERIFY(!estado->isVisible());
        QCOMPARE(FilaTabla(tabla, 0),
                 (QStringList{"21/10/2026 – 19/11/2026",
                              "Archivo dañado: Está dañado. Línea 1: la fecha «basura» no es "
                              "válida."}));
        // The figures come back from the log but the budget of 400 does not: it went with the
        // removed summary, so the row has five cells.
        QCOMPARE(FilaTabla(tabla, 1),
                 (QStringList{Noviembre, "3", "01:06:01", "463,7234", "2,79"}));
        QCOMPARE(FilaTabla(tabla, 2),
                 (QStringList{"20/12/2026 – 18/01/2027", "2", "00:12:00", "130,5", "0,78"}));
        // The span of the waiting text has to be undone, or the first figure would cover the rest.
        QCOMPARE(tabla->columnSpan(1, 1), 1);
        // What was chosen stays chosen as the figures come in.
        QList<int> elegidas;
        for (const QModelIndex& indice : tabla->selectionModel()->selectedRows())
            elegidas << indice.row();
        // Qt does not promise the order of the selected rows, so they are sorted before they are
        // compared.
        std::sort(elegidas.begin(), elegidas.end());
        QCOMPARE(elegidas, (QList<int>{1, 3}));

        // Each summary is written once: the next opening reads them and writes none again.
        QList<QDateTime> escritos;
        for (const QString& registro : registros) {
            const QFileInfo resumen(ResumenPeriodo::RutaResumen(registro));
            QVERIFY(resumen.isFile());
            // The time of each file is kept, as a second write would change it.
            escritos << resumen.lastModified();
        }
        VentanaHistorial otra;
        // Compared before any wait: the figures of these rows come with the window itself, from
        // their summaries.
        QCOMPARE(FilaTabla(otra.Tabla(), 1), FilaTabla(tabla, 1));
        QCOMPARE(FilaTabla(otra.Tabla(), 2), FilaTabla(tabla, 2));
        QVERIFY(HistorialResumido(otra)); // the damaged log, which has no summary, is read again
        QCOMPARE(FilaTabla(otra.Tabla(), 0), FilaTabla(tabla, 0));
        for (int i = 0; i < registros.size(); ++i)
            QCOMPARE(QFileInfo(ResumenPeriodo::RutaResumen(registros.at(i))).lastModified(),
                     escritos.at(i));
        // Every period in, the years' sums are those of the history read from its summaries.
        ventana.PonerVista(VentanaHistorial::Vista::Anios);
        otra.PonerVista(VentanaHistorial::Vista::Anios);
        QCOMPARE(tabla->rowCount(), 2);
        QCOMPARE(otra.Tabla()->rowCount(), 2);
        for (int fila = 0; fila < 2; ++fila)
            QCOMPARE(FilaTabla(tabla, fila), FilaTabla(otra.Tabla(), fila));
        QCOMPARE(tabla->columnSpan(0, 1), 1);
    }

    void CerrarMientrasResume()
    {
        // Closed while the logs are read: it ends without waiting for the rest and without a
        // fault, and each summary there is whole.
        const HistorialDePrueba::Creado h = Anio();
        for (const QString& registro : h.Rutas)
            QFile::remove(ResumenPeriodo::RutaResumen(registro));
        // Held so that the first window is surely closed with all its logs still pending.
        ResumenesPendientes::Retener(true);
        {
            // The block destroys the window while the work is held, which is the moment under
            // test.
            VentanaHistorial ventana;
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            QVERIFY(ventana.Resumiendo());
            ventana.findChild<QPushButton*>(QStringLiteral("Cerrar"))->click();
        }
        // A closed window must not have written anything behind the hold.
        for (const QString& registro : h.Rutas)
            QVERIFY(!QFileInfo::exists(ResumenPeriodo::RutaResumen(registro)));
        ResumenesPendientes::Retener(false);
        // Ten windows closed after 0 to 9 milliseconds, so that the end falls at different moments
        // of the reading.
        for (int vez = 0; vez < 10; ++vez) {
            VentanaHistorial ventana;
            ventana.show();
            QTest::qWait(vez);
        }
        // How many summaries were written depends on the speed of the machine, so a missing one is
        // allowed. One that is there has to be usable, which half a file would not be.
        for (const QString& registro : h.Rutas)
            if (QFileInfo::exists(ResumenPeriodo::RutaResumen(registro)))
                QVERIFY(Historial::LeerEntrada(registro, Historial::Resumenes::Aplazar).DelResumen);
    }
};

QTEST_MAIN(PruebaVentanaHistorial)
#include "PruebaVentanaHistorial.moc"
