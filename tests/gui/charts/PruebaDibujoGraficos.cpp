// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/DibujoGraficos.h"
#include "common/Lienzo.h"
#include "support/core/LlamadasDePrueba.h"
#include "support/core/RelojSimulado.h"
#include "tariffs/Tarifas.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Graficos;

// Needed at global scope before Llamadas is used as a column of test data.
Q_DECLARE_METATYPE(Llamadas)

namespace {

// The bar charts are half as wide as the line chart. A height of 160 divides by four, so the
// dotted lines of the bars fall exactly on rows 40, 80 and 120.
constexpr int Ancho = 480;
constexpr int AnchoMitad = 240;
constexpr int Alto = 160;

// The backgrounds expected for the tariff bands, compared exactly with the pixels drawn.
const QColor Rojo(255, 192, 192);
const QColor Amarillo(255, 255, 192);
const QColor Verde(192, 255, 192);

QImage Imagen(int ancho, int alto = Alto)
{
    // A new QImage of a given size holds undefined pixels, so it is filled before anything is
    // drawn or read.
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

bool EsNegro(const QImage& imagen, int x, int y)
{
    // The mask drops the top byte, which is not part of the colour in this format. The comparison
    // is exact: a dark grey does not count as black.
    return (imagen.pixel(x, y) & 0xFFFFFF) == 0;
}

int NegrosEnFila(const QImage& imagen, int y, int desde = 0, int hasta = -1)
{
    // A negative hasta stands for the last column. Both ends are counted, so the default range
    // covers the full width.
    if (hasta < 0)
        hasta = imagen.width() - 1;
    int negros = 0;
    for (int x = desde; x <= hasta; ++x)
        negros += EsNegro(imagen, x, y) ? 1 : 0;
    return negros;
}

bool SoloFondo(const QImage& imagen, const QColor& fondo)
{
    // One pixel of another shade is enough to fail, so faint traces of a line are caught as well
    // as black ones.
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixelColor(x, y) != fondo)
                return false;
    return true;
}

/** The pixel column that holds the user x of a system with unidades across the width. */
int Columna(double x, double unidades, int ancho)
{
    // The right end of the system falls one past the last pixel and is brought back: with 2 units
    // over 480 columns, x = 1 gives 240 and x = 2 gives 480, taken as 479. unidades must not be
    // zero.
    return std::min(ancho - 1, static_cast<int>(std::floor(x * ancho / unidades)));
}

/** The pixel row that holds the user y of a system with arriba at the top edge. */
int Fila(double y, double arriba, double abajo, int alto = Alto)
{
    // Rows grow downwards while amounts grow upwards, hence arriba − y. For 60 between 100 and
    // 11.4 over 160 rows, 40 × 160 / 88.6 = 72.2, so row 72. The bottom value would give 160 and
    // is held at 159.
    return std::min(alto - 1, static_cast<int>(std::floor((arriba - y) * alto / (arriba - abajo))));
}

/** Height of the run of black pixels in column x that holds row y or a row next to it. */
int Grosor(const QImage& imagen, int x, int y)
{
    int centro = -1;
    // The row asked for comes first, then its neighbours up to two rows away, which allows for
    // rounding in the drawing. With no black pixel that near, the result is 0.
    for (const int d : {0, -1, 1, -2, 2})
        if (y + d >= 0 && y + d < imagen.height() && EsNegro(imagen, x, y + d)) {
            centro = y + d;
            break;
        }
    if (centro < 0)
        return 0;
    // From the pixel found, the run is followed both ways until the first pixel that is not black
    // or the edge of the picture. Whatever touches the line in that column counts in its height,
    // so callers measure away from other lines.
    int arriba = centro;
    while (arriba > 0 && EsNegro(imagen, x, arriba - 1))
        --arriba;
    int abajo = centro;
    while (abajo < imagen.height() - 1 && EsNegro(imagen, x, abajo + 1))
        ++abajo;
    return abajo - arriba + 1;
}

/**
 * Checks that the rows of the dotted lines are dotted between the columns desde and
 * hasta (black and background taking turns) and that no other row holds black there.
 */
void ComprobarPunteadas(const QImage& imagen, const QList<int>& filas, int desde, int hasta,
                        int primeraFila = 0)
{
    const int columnas = hasta - desde + 1;
    QSet<int> punteadas;
    for (const int fila : filas) {
        // A dotted line may land one row off through rounding, so the neighbour with more black is
        // taken. On a tie the expected row stays.
        int mejor = fila;
        for (const int f : {fila - 1, fila + 1})
            if (f >= 0 && f < imagen.height() &&
                NegrosEnFila(imagen, f, desde, hasta) > NegrosEnFila(imagen, mejor, desde, hasta))
                mejor = f;
        const int negros = NegrosEnFila(imagen, mejor, desde, hasta);
        // Over 480 columns this accepts more than 96 and fewer than 288 black pixels, so that both
        // a blank row and a solid line fail.
        QVERIFY2(
            negros > columnas / 5 && negros < columnas * 3 / 5,
            qPrintable(
                QStringLiteral("row %1: %2 black of %3").arg(mejor).arg(negros).arg(columnas)));
        punteadas.insert(mejor);
    }
    // primeraFila lets a caller leave out rows at the top that hold the data line. A failure in
    // here ends just this function, so a caller that goes on afterwards has to ask QTest whether
    // the test has failed.
    for (int y = primeraFila; y < imagen.height(); ++y)
        if (!punteadas.contains(y))
            QVERIFY2(NegrosEnFila(imagen, y, desde, hasta) == 0,
                     qPrintable(QStringLiteral("row %1 should hold no line").arg(y)));
}

/** n calls of the same amount. */
Llamadas Iguales(int n, double importe)
{
    Llamadas lista;
    for (int i = 0; i < n; ++i)
        lista.append(UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), importe));
    return lista;
}

/** Centre column of the bar of hour h in a picture of the given width. */
int ColumnaHora(int h, int ancho = AnchoMitad)
{
    // The width is 49 units, 24 bars with 25 gaps between and around them. The bar of hour h runs
    // from 2h + 1 to 2h + 2; for h = 10 the centre is 21.5 units, column 105 of 240.
    return Columna(2 * h + 1.5, 49, ancho);
}

// Centre column of the bar of day d, with Monday as 1 and Sunday as 7. Seven bars and eight gaps
// make 15 units, 16 pixels each at a width of 240, so Wednesday's centre is 5.5 × 16 = column 88.
int ColumnaDia(int d, int ancho = AnchoMitad)
{
    return Columna(2 * d - 0.5, 15, ancho);
}

} // namespace

// The tests draw into images in memory and read the pixels back. Columna and Fila work out where a
// value should fall without asking the drawing code, and the helpers built on them look for black
// there or for plain background elsewhere.
class PruebaDibujoGraficos : public QObject
{
    Q_OBJECT

private slots:
    void FondoDeLaFranjaActual_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QColor>("color");
        const QString provincial = QStringLiteral("Provincial");
        QTest::newRow("provincial, working day 09:00, light red")
            << QDateTime(DiaDeLaSemana(2), QTime(9, 0)) << provincial << Rojo;
        QTest::newRow("provincial, working day 23:00, light green")
            << QDateTime(DiaDeLaSemana(2), QTime(23, 0)) << provincial << Verde;
        QTest::newRow("provincial, working day 18:30, light yellow")
            << QDateTime(DiaDeLaSemana(2), QTime(18, 30)) << provincial << Amarillo;
        QTest::newRow("metropolitan, Saturday 13:59, light red")
            << QDateTime(DiaDeLaSemana(6), QTime(13, 59)) << QStringLiteral("Metropolitana")
            << Rojo;
        QTest::newRow("interprovincial, Sunday noon, light green")
            << QDateTime(DiaDeLaSemana(7), QTime(12, 0)) << QStringLiteral("Interprovincial")
            << Verde;
        // Differs from a known tariff just in its small first letter: names are matched with their
        // case, and an unknown one gives white.
        QTest::newRow("no tariff, the picture's white")
            << QDateTime(DiaDeLaSemana(2), QTime(9, 0)) << QStringLiteral("provincial")
            << QColor(Qt::white);
    }

    void FondoDeLaFranjaActual()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QString, tarifa);
        QFETCH(QColor, color);
        RelojSimulado reloj(momento);
        Tarifas::Tarifa.clear(); // the meter's own tariff plays no part
        QCOMPARE(ColorFondoActual(tarifa), color);

        // The same log whatever the moment: only the background follows the clock.
        const Llamadas lista = ConImportes({100, 50, 100});
        QImage regularidad = Imagen(Ancho);
        DibujarRegularidad(regularidad, lista, ColorFondoActual(tarifa));
        // The line starts and ends at the maximum, on the top edge, and its lowest point, 50,
        // stays above the bottom, so both lower corners show the background.
        QCOMPARE(regularidad.pixelColor(0, Alto - 1), color);
        QCOMPARE(regularidad.pixelColor(Ancho - 1, Alto - 1), color);

        QImage horas = Imagen(AnchoMitad);
        QImage dias = Imagen(AnchoMitad);
        DibujarImportes(horas, dias, lista, ColorFondoActual(tarifa));
        // The top left and bottom right corners lie in the margins beside the first and last bars,
        // so no bar reaches them whichever hours and days the calls have.
        for (const QImage* imagen : {&horas, &dias}) {
            QCOMPARE(imagen->pixelColor(0, 0), color);
            QCOMPARE(imagen->pixelColor(AnchoMitad - 1, Alto - 1), color);
        }
    }

    void FondoDeUnFestivo_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<bool>("festivos");
        QTest::addColumn<QColor>("color");
        // Tuesday 12 October 2027, 10:00: peak on a working day, reduced on a Sunday.
        QTest::newRow("provincial, holidays off, light red")
            << QStringLiteral("Provincial") << false << Rojo;
        QTest::newRow("provincial, holidays on, light green")
            << QStringLiteral("Provincial") << true << Verde;
        QTest::newRow("no tariff, holidays on, the picture's white")
            << QStringLiteral("provincial") << true << QColor(Qt::white);
    }

    void FondoDeUnFestivo()
    {
        QFETCH(QString, tarifa);
        QFETCH(bool, festivos);
        QFETCH(QColor, color);
        RelojSimulado reloj(QDateTime(QDate(2027, 10, 12), QTime(10, 0)));
        // The tariff is a global value that outlasts a test. Setting another one here shows that
        // the colour follows the argument.
        Tarifas::Tarifa = QStringLiteral("Metropolitana"); // not the one asked for
        QCOMPARE(ColorFondoActual(tarifa, festivos), color);
    }

    void PuntosDeLaLinea_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("fila");
        const double arriba = 100;
        QTest::newRow("highest amount at the top edge") << ConImportes({20, 100, 20}) << 1 << 0;
        // The bottom of the scale is the smaller of 11.4 and the lowest amount: here 5, which
        // therefore lies on the last row.
        QTest::newRow("lowest amount below 11.4 at the bottom edge")
            << ConImportes({100, 5, 100}) << 1 << Alto - 1;
        QTest::newRow("first call at the left edge") << ConImportes({100, 20, 60}) << 0 << 0;
        // The lowest amount is 20, so the scale still ends at 11.4 and the point stays off the
        // bottom edge: 80 × 160 / 88.6 = 144.5, row 144.
        QTest::newRow("second call in the middle")
            << ConImportes({100, 20, 60}) << 1 << Fila(20, arriba, 11.4);
        QTest::newRow("last call at the right edge")
            << ConImportes({100, 20, 60}) << 2 << Fila(60, arriba, 11.4);
    }

    void PuntosDeLaLinea()
    {
        QFETCH(Llamadas, lista);
        QFETCH(int, k);
        QFETCH(int, fila);
        QImage imagen = Imagen(Ancho);
        DibujarRegularidad(imagen, lista, Verde);
        // The calls are spread evenly, the first at 0 and the last at n − 1 units. With three
        // calls they stand at columns 0, 240 and 479.
        const int x = Columna(k, lista.size() - 1, Ancho);
        QVERIFY2(Grosor(imagen, x, fila) > 0,
                 qPrintable(QStringLiteral("nothing black at %1, %2").arg(x).arg(fila)));
    }

    void FondoBajoElMinimo()
    {
        // The lowest amount above 11.4 does not reach the bottom edge.
        QImage imagen = Imagen(Ancho);
        DibujarRegularidad(imagen, ConImportes({100, 50, 100}), Verde);
        QCOMPARE(NegrosEnFila(imagen, Alto - 1), 0);
        QVERIFY(Grosor(imagen, Ancho / 2, Fila(50, 100, 11.4)) > 0);
    }

    void LineaPlanaArriba()
    {
        QImage imagen = Imagen(Ancho);
        DibujarRegularidad(imagen, Iguales(3, 50), Verde);
        // The common amount is also the maximum, so the whole top row is black. The scale keeps
        // its lower end at 11.4, away from the line.
        QCOMPARE(NegrosEnFila(imagen, 0), Ancho);
        QCOMPARE(NegrosEnFila(imagen, Alto - 1), 0);
    }

    void GrosorDeLaLinea_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("grosor");
        // The rows sit on both sides of each change: 5 pixels up to 75 calls, then one pixel less
        // for each further 25, down to 1 from 151 on.
        QTest::newRow("3 calls") << 3 << 5;
        QTest::newRow("75 calls") << 75 << 5;
        QTest::newRow("76 calls") << 76 << 4;
        QTest::newRow("100 calls") << 100 << 4;
        QTest::newRow("101 calls") << 101 << 3;
        QTest::newRow("125 calls") << 125 << 3;
        QTest::newRow("126 calls") << 126 << 2;
        QTest::newRow("150 calls") << 150 << 2;
        QTest::newRow("151 calls") << 151 << 1;
        QTest::newRow("full log") << MaximoLlamadas << 1;
    }

    void GrosorDeLaLinea()
    {
        QFETCH(int, n);
        QFETCH(int, grosor);
        // One call at the top, then a flat stretch well clear of the dotted lines.
        Llamadas lista = Iguales(n, 90);
        // Without a higher first call the flat stretch would be the maximum and lie on the top
        // edge, where part of its thickness would be cut off. At 90 it runs along row 18, while
        // the first dotted line is near row 44.
        lista[0].Importe = Dinero::DesdeEntero(100);
        QImage imagen = Imagen(Ancho);
        DibujarRegularidad(imagen, lista, Verde);
        const int fila = Fila(90, 100, 11.4);
        // With three calls the slope from the first ends at column 240, so columns 360, 420 and
        // 479 are on the flat part for any number of calls tested. The last one checks that the
        // line keeps its thickness up to the edge.
        QCOMPARE(Grosor(imagen, Ancho * 3 / 4, fila), grosor);
        QCOMPARE(Grosor(imagen, Ancho * 7 / 8, fila), grosor);
        QCOMPARE(Grosor(imagen, Ancho - 1, fila), grosor);
    }

    // A long log is drawn column by column; it must cover what the segments one by
    // one pass through, to a pixel at either end of every column.
    void LineaLargaComoSegmentoASegmento()
    {
        // A fixed seed gives the same fifty pictures on each run, so a failure can be repeated.
        QRandomGenerator azar(1999);
        for (int vuelta = 0; vuelta < 50; ++vuelta) {
            const int ancho = azar.bounded(50, 481);
            const int alto = azar.bounded(40, 201);
            // There are more than two calls per column; for a width of 480, at least 961. The
            // upper limit of bounded is not included.
            const int n = azar.bounded(2 * ancho + 1, 3000);
            // Even rounds drift by at most half a unit from call to call, odd rounds jump over the
            // full range, so both short and long vertical runs are drawn.
            const bool paseo = vuelta % 2 == 0;
            Llamadas lista;
            // Amounts below 10 keep the dotted lines out of the picture.
            double importe = 5;
            for (int k = 0; k < n; ++k) {
                importe = paseo ? std::clamp(importe + azar.bounded(-500, 501) / 1000.0, 0.0, 9.9)
                                : azar.bounded(1, 99999) / 10000.0;
                lista.append(UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), importe));
            }
            QImage imagen = Imagen(ancho, alto);
            DibujarRegularidad(imagen, lista, Verde);

            double maximo = 0;
            // Starts from 11.4, like the lower end of the chart's scale. The amounts here are
            // below 10, so the lowest of them replaces it.
            double minimo = 11.4;
            QPolygonF puntos;
            for (int k = 0; k < n; ++k) {
                // The amount is read back from the call, since that stored value is the one drawn.
                const double v = lista[k].Importe.ADouble();
                maximo = std::max(maximo, v);
                minimo = std::min(minimo, v);
                puntos.append(QPointF(k, v));
            }
            // The plain way: walk every segment in steps of 1/16 of a pixel and
            // blacken each pixel it passes through.
            QImage referencia = Imagen(ancho, alto);
            // Sends call k to k × ancho / (n − 1) and amount v to (maximo − v) × alto / (maximo −
            // minimo). With amounts from 1 to 9 and 80 rows, 9 falls at 0, 5 at 40 and 1 at 80.
            const QTransform escala(ancho / (n - 1.0), 0, 0, alto / (minimo - maximo), 0,
                                    maximo * alto / (maximo - minimo));
            const QPolygonF mapeados = escala.map(puntos);
            for (int k = 0; k + 1 < n; ++k) {
                const QPointF p = mapeados.at(k);
                const QPointF q = mapeados.at(k + 1);
                // The longer side of the segment sets the number of steps: 0.2 across and 3.5 down
                // give 1 + 56 = 57. The added 1 keeps the division below valid for a segment of no
                // length.
                const int pasos =
                    1 + static_cast<int>(16 * std::max(qAbs(q.x() - p.x()), qAbs(q.y() - p.y())));
                for (int i = 0; i <= pasos; ++i) {
                    const QPointF m = p + (q - p) * (static_cast<double>(i) / pasos);
                    // The last call falls at x = ancho and the lowest amount at y = alto, both one
                    // past the last pixel, so they are held inside the picture.
                    referencia.setPixel(
                        std::clamp(static_cast<int>(std::floor(m.x())), 0, ancho - 1),
                        std::clamp(static_cast<int>(std::floor(m.y())), 0, alto - 1),
                        qRgb(0, 0, 0));
                }
            }
            // First and last black rows of a column, or −1 for both when it holds none.
            const auto extremos = [&](const QImage& dibujo, int x) {
                int primera = -1;
                int ultima = -1;
                for (int y = 0; y < alto; ++y)
                    if (EsNegro(dibujo, x, y)) {
                        if (primera < 0)
                            primera = y;
                        ultima = y;
                    }
                return std::make_pair(primera, ultima);
            };
            for (int x = 0; x < ancho; ++x) {
                const auto [arriba, abajo] = extremos(imagen, x);
                const auto [arribaRef, abajoRef] = extremos(referencia, x);
                // The test for arriba ≥ 0 is needed because an empty column gives −1, which would
                // pass as one pixel away from a reference at row 0.
                QVERIFY2(arriba >= 0 && qAbs(arriba - arribaRef) <= 1 &&
                             qAbs(abajo - abajoRef) <= 1,
                         qPrintable(QStringLiteral("%1 calls in %2×%3, column %4: rows %5–%6, "
                                                   "segment by segment %7–%8")
                                        .arg(n)
                                        .arg(ancho)
                                        .arg(alto)
                                        .arg(x)
                                        .arg(arriba)
                                        .arg(abajo)
                                        .arg(arribaRef)
                                        .arg(abajoRef)));
            }
        }
    }

    void PunteadasDeRegularidad_data()
    {
        QTest::addColumn<double>("maximo");
        QTest::newRow("maximum 100") << 100.0;
        QTest::newRow("maximum 1000") << 1000.0;
        // A quarter of 50 is 12.5, still above the 10 at the bottom of the dotted lines' scale, so
        // the three of them stay inside the picture.
        QTest::newRow("maximum 50") << 50.0;
    }

    void PunteadasDeRegularidad()
    {
        QFETCH(double, maximo);
        // Equal amounts: the data line runs along the top edge, out of the way.
        QImage imagen = Imagen(Ancho);
        DibujarRegularidad(imagen, Iguales(3, maximo), Verde);
        // The reference lines have their own system, from the maximum down to 10.
        const QList<int> filas{Fila(maximo / 2, maximo, 10), Fila(maximo / 4, maximo, 10),
                               Fila(maximo * 3 / 4, maximo, 10)};
        // For a maximum of 100 the rows are 88, 133 and 44, not the quarters of the height,
        // because this scale ends at 10. The check begins at row 4 to leave out the thick data
        // line on the top edge.
        ComprobarPunteadas(imagen, filas, 0, Ancho - 1, 4);
    }

    void RegularidadSinLineaDeDatos_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<bool>("punteadasArriba");
        // The maximum is 0: the three dotted lines, at 0, lie on the top edge.
        QTest::newRow("empty log") << Llamadas() << true;
        // No system can be set up: the background alone.
        QTest::newRow("one call") << ConImportes({50}) << false;
        // In this row and the two below, the highest amount equals the lower end of the scale:
        // 11.4 and 11.4, 5 and 5, 0 and 0. The scale has no height and nothing can be placed on
        // it.
        QTest::newRow("all at 11.4") << ConImportes({11.4, 11.4, 11.4}) << false;
        QTest::newRow("all equal below 11.4") << ConImportes({5, 5}) << false;
        QTest::newRow("all zero") << ConImportes({0, 0, 0}) << false;
    }

    void RegularidadSinLineaDeDatos()
    {
        QFETCH(Llamadas, lista);
        QFETCH(bool, punteadasArriba);
        // Two backgrounds, so that the colour found has to be the one passed in.
        for (const QColor& fondo : {Rojo, Verde}) {
            QImage imagen = Imagen(Ancho);
            DibujarRegularidad(imagen, lista, fondo);
            if (!punteadasArriba) {
                QVERIFY(SoloFondo(imagen, fondo));
                continue;
            }
            ComprobarPunteadas(imagen, {0}, 0, Ancho - 1);
            // A failed check inside ComprobarPunteadas returns from that function alone; without
            // this the test would go on with the pixels.
            if (QTest::currentTestFailed())
                return;
            // Black is allowed on the top row alone, and there just beside the background colour,
            // so no other shade may be left anywhere.
            for (int y = 0; y < Alto; ++y)
                for (int x = 0; x < Ancho; ++x)
                    QVERIFY2(imagen.pixelColor(x, y) == fondo || (y == 0 && EsNegro(imagen, x, y)),
                             qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }

    void BarraMasAltaLlegaArriba()
    {
        const Llamadas lista{UnaLlamada(DiaDeLaSemana(1), QTime(10, 0), 100),
                             UnaLlamada(DiaDeLaSemana(3), QTime(15, 0), 50)};
        QImage horas = Imagen(AnchoMitad);
        QImage dias = Imagen(AnchoMitad);
        DibujarImportes(horas, dias, lista, Amarillo);

        QVERIFY(EsNegro(horas, ColumnaHora(10), 0));
        QVERIFY(EsNegro(horas, ColumnaHora(10), Alto - 1));
        // Half the maximum: from the middle down.
        QVERIFY(EsNegro(horas, ColumnaHora(15), Alto - 1));
        // Half the maximum ends at row 80, where a dotted line also runs. Looking two rows above
        // and below avoids that line and any rounding of the bar's end.
        QVERIFY(EsNegro(horas, ColumnaHora(15), Alto / 2 + 2));
        QVERIFY(!EsNegro(horas, ColumnaHora(15), Alto / 2 - 2));
        QVERIFY(EsNegro(dias, ColumnaDia(1), 0));
        QVERIFY(!EsNegro(dias, ColumnaDia(3), Alto / 2 - 2));
        QVERIFY(EsNegro(dias, ColumnaDia(3), Alto / 2 + 2));

        // Hours without calls have no bar, not even a line on the bottom edge.
        const QSet<int> punteadas{Alto / 4 - 1,     Alto / 4,     Alto / 4 + 1,
                                  Alto / 2 - 1,     Alto / 2,     Alto / 2 + 1,
                                  Alto * 3 / 4 - 1, Alto * 3 / 4, Alto * 3 / 4 + 1};
        // The dotted lines cross the empty slots too, so three rows around each of 40, 80 and 120
        // are left out. In the remaining rows, black could come from nothing but a bar.
        for (int h = 0; h < 24; ++h) {
            if (h == 10 || h == 15)
                continue;
            for (int y = 0; y < Alto; ++y)
                if (!punteadas.contains(y))
                    QVERIFY2(!EsNegro(horas, ColumnaHora(h), y),
                             qPrintable(QStringLiteral("hour %1, row %2").arg(h).arg(y)));
        }
        // The bottom row is clear of the dotted lines, so one pixel there is enough to tell
        // whether a day has a bar.
        for (const int d : {2, 4, 5, 6, 7})
            QVERIFY(!EsNegro(dias, ColumnaDia(d), Alto - 1));
    }

    void HoraDeCadaBarra_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<QList<int>>("conBarra");
        const QString provincial = QStringLiteral("Provincial");
        // The first call lasts three hours but begins at 10:59, so its amount belongs to hour 10
        // in full. A bar at 12 or 13 would mean that the length had been used.
        QTest::newRow("10:59 and 11:00, whatever their lengths")
            << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(10, 59), 40, provincial, 3 * 3600),
                        UnaLlamada(DiaDeLaSemana(2), QTime(11, 0), 40, provincial, 60)}
            << QList<int>{10, 11};
        QTest::newRow("10:00 and 10:59:59 in one bar")
            << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(10, 0), 40),
                        UnaLlamada(DiaDeLaSemana(2), QTime(10, 59, 59), 40)}
            << QList<int>{10};
        // The two ends of the day check that 23:59:59 stays in the last bar instead of passing to
        // a 25th or back to the first.
        QTest::newRow("first and last hours")
            << Llamadas{UnaLlamada(DiaDeLaSemana(2), QTime(0, 0), 40),
                        UnaLlamada(DiaDeLaSemana(2), QTime(23, 59, 59), 40)}
            << QList<int>{0, 23};
    }

    void HoraDeCadaBarra()
    {
        QFETCH(Llamadas, lista);
        QFETCH(QList<int>, conBarra);
        QImage horas = Imagen(AnchoMitad);
        QImage dias = Imagen(AnchoMitad);
        DibujarImportes(horas, dias, lista, Verde);
        // All 24 hours are looked at, so a bar in the wrong slot fails as well as a missing one.
        for (int h = 0; h < 24; ++h)
            QCOMPARE(EsNegro(horas, ColumnaHora(h), Alto - 1), conBarra.contains(h));
        // Equal sums: every bar drawn reaches the top edge.
        for (const int h : conBarra)
            QVERIFY(EsNegro(horas, ColumnaHora(h), 0));
    }

    void DiaDeCadaBarra_data()
    {
        QTest::addColumn<int>("dia");
        const char* nombres[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
        // The names are indexed from 0 and the days from 1, Monday first, which is the numbering
        // ColumnaDia expects.
        for (int d = 1; d <= 7; ++d)
            QTest::newRow(nombres[d - 1]) << d;
    }

    void DiaDeCadaBarra()
    {
        QFETCH(int, dia);
        QImage horas = Imagen(AnchoMitad);
        QImage dias = Imagen(AnchoMitad);
        DibujarImportes(horas, dias, {UnaLlamada(DiaDeLaSemana(dia), QTime(20, 0), 12.5)}, Verde);
        for (int d = 1; d <= 7; ++d)
            QCOMPARE(EsNegro(dias, ColumnaDia(d), Alto - 1), d == dia);
        // The one call is its chart's maximum whatever its amount, so its bar fills the height.
        QVERIFY(EsNegro(dias, ColumnaDia(dia), 0));

        // The bar stands in its own slot: from 2d − 1 to 2d of 15 units.
        int izquierda = -1;
        int derecha = -1;
        // On the bottom row the black pixels belong to the bar alone, so the first and last of
        // them give its two sides.
        for (int x = 0; x < AnchoMitad; ++x)
            if (EsNegro(dias, x, Alto - 1)) {
                if (izquierda < 0)
                    izquierda = x;
                derecha = x;
            }
        // One pixel of rounding is allowed on each side. For Wednesday the slot runs from 5 to 6
        // units, columns 80 to 96, so black may lie from 79 to 97.
        QVERIFY(izquierda >= Columna(2 * dia - 1, 15, AnchoMitad) - 1);
        QVERIFY(derecha <= Columna(2 * dia, 15, AnchoMitad) + 1);
        // Sunday's slot ends at 14 of the 15 units, column 224, and the last unit must stay empty.
        // Here no extra pixel is allowed beyond 224.
        if (dia == 7)
            QVERIFY(derecha < AnchoMitad - AnchoMitad / 15 + 1); // the margin on the right
    }

    void PunteadasDeLasBarras()
    {
        // One bar at the left end of each chart, the dotted lines over the rest.
        const Llamadas lista{UnaLlamada(DiaDeLaSemana(1), QTime(0, 30), 80)};
        QImage horas = Imagen(AnchoMitad);
        QImage dias = Imagen(AnchoMitad);
        DibujarImportes(horas, dias, lista, Rojo);
        // The bars' scale goes down to 0, unlike the dotted lines of the line chart, so a half, a
        // quarter and three quarters of 80 fall on rows 80, 120 and 40.
        const QList<int> filas{Fila(40, 80, 0), Fila(20, 80, 0), Fila(60, 80, 0)};
        QCOMPARE(filas, (QList<int>{Alto / 2, Alto * 3 / 4, Alto / 4}));
        // The bar of the first slot lies between 1 and 2 units. Starting at 3, column 14 for the
        // hours and 48 for the days, keeps it out of the count of black pixels.
        ComprobarPunteadas(horas, filas, Columna(3, 49, AnchoMitad), AnchoMitad - 1);
        ComprobarPunteadas(dias, filas, Columna(3, 15, AnchoMitad), AnchoMitad - 1);
    }

    void ImportesSoloFondo_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::newRow("empty log") << Llamadas();
        QTest::newRow("all zero") << ConImportes({0, 0});
        // No sum rises above zero here, so there is no maximum to measure a bar against, and the
        // dotted lines are left out as well.
        QTest::newRow("only negative amounts") << ConImportes({-10, -2.5});
    }

    void ImportesSoloFondo()
    {
        QFETCH(Llamadas, lista);
        QImage horas = Imagen(AnchoMitad);
        QImage dias = Imagen(AnchoMitad);
        DibujarImportes(horas, dias, lista, Amarillo);
        QVERIFY(SoloFondo(horas, Amarillo));
        QVERIFY(SoloFondo(dias, Amarillo));
    }

    void LienzoMuestraSuImagen()
    {
        Lienzo lienzo;
        lienzo.resize(Ancho, Alto);
        // The canvas supplies an image of its own size, so it has to be resized first for the
        // drawing to fill it.
        QImage imagen = lienzo.ImagenNueva();
        QCOMPARE(imagen.size(), QSize(Ancho, Alto));
        DibujarRegularidad(imagen, ConImportes({20, 100, 20}), Rojo);
        lienzo.PonerImagen(imagen);
        // grab paints the widget without showing it on the screen. The conversion brings the
        // result to the format of the drawn image before its pixels are read.
        const QImage vista = lienzo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(vista.pixelColor(0, Alto - 1), Rojo);
        // The middle one of three calls has the maximum, so the line touches the top edge at half
        // the width.
        QVERIFY(EsNegro(vista, Ancho / 2, 0));
        QCOMPARE(lienzo.Imagen(), imagen);
    }
};

// Lienzo is a widget and needs a QApplication, which QTEST_MAIN creates in a program built with Qt
// Widgets.
QTEST_MAIN(PruebaDibujoGraficos)
#include "PruebaDibujoGraficos.moc"
