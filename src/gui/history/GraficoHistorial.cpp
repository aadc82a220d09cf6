// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/GraficoHistorial.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

/** A step of 1, 2 or 5 times a power of ten: two to four steps up to maximo. */
double Paso(double maximo)
{
    // maximo must be above zero for the logarithm; Medir sees to that. For 730 the rough step is
    // 182.5 and the power 100, so 1 is too small and 2 gives a step of 200.
    const double bruto = maximo / 4.0;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * potencia >= bruto)
            return factor * potencia;
    return 10.0 * potencia;
}

} // namespace

QColor GraficoHistorial::ColorBarra()
{
    return QColor(0x50, 0x5a, 0x64);
}

QColor GraficoHistorial::ColorElegida()
{
    return QColor(0x1e, 0x78, 0xd2);
}

QColor GraficoHistorial::ColorPresupuesto()
{
    return QColor(0xc8, 0x14, 0x14);
}

// Works out the whole layout without painting, so that Dibujar and BarraEn can work from the same
// rectangles. They agree only when the data, size and font are the same.
GraficoHistorial::Geometria GraficoHistorial::Medir(const Datos& datos, QSize tamano,
                                                    const QFont& fuente)
{
    Geometria g;
    const QFontMetricsF medidas(fuente);
    const double alto = medidas.height();

    double maximo = 0.0;
    for (const Barra& b : datos.Barras) {
        if (b.Legible)
            maximo = std::max(maximo, b.Importe.ADouble());
        if (b.Presupuesto)
            maximo = std::max(maximo, *b.Presupuesto);
    }
    // With nothing above zero to show, the scale still runs to 100, which keeps Paso and the
    // divisions by Tope valid.
    if (maximo <= 0.0)
        maximo = 100.0;
    const double paso = Paso(maximo);
    // The top is the first whole step at or above the maximum: 730 with a step of 200 gives 800.
    // The small subtraction keeps a rounding error from adding a step when the maximum already
    // falls on a mark.
    g.Tope = std::ceil(maximo / paso - 1e-9) * paso;
    const QLocale local;
    double anchoEscala = medidas.horizontalAdvance(QStringLiteral("pts"));
    // The half step of tolerance makes sure the top mark is included despite rounding, without
    // reaching the next one: for 800 the limit is 900.
    for (int i = 0; i * paso <= g.Tope + paso / 2; ++i) {
        g.Marcas.append(i * paso);
        g.TextosMarcas.append(local.toString(static_cast<qlonglong>(std::llround(i * paso))));
        anchoEscala = std::max(anchoEscala, medidas.horizontalAdvance(g.TextosMarcas.last()));
    }

    const double izquierda = std::ceil(anchoEscala) + 10.0;
    const double arriba = std::ceil(alto * 1.5);
    const double abajo = std::ceil(alto * 2.0) + 6.0;
    // Never under one pixel each way, so a tiny picture cannot give a zero or negative area.
    g.Area = QRectF(izquierda, arriba, std::max(1.0, tamano.width() - izquierda - 8.0),
                    std::max(1.0, tamano.height() - arriba - abajo));
    for (int i = 0; i < g.Marcas.size(); ++i) {
        const double y = g.Area.bottom() - g.Marcas.at(i) / g.Tope * g.Area.height();
        g.Escala.append(QRectF(0.0, y - alto / 2.0, izquierda - 6.0, alto));
    }

    const int cuantas = static_cast<int>(datos.Barras.size());
    // Leaves before the width is divided by the number of bars; the scale is already complete.
    if (cuantas == 0)
        return g;
    const double hueco = g.Area.width() / cuantas;
    double anchoNombre = 0.0;
    for (int i = 0; i < cuantas; ++i) {
        const double x = g.Area.left() + i * hueco;
        g.Huecos.append(QRectF(x, g.Area.top(), hueco, g.Area.height()));
        const Barra& b = datos.Barras.at(i);
        // An unreadable or negative amount becomes a bar of no height. It still gets its
        // rectangle, so Barras and Huecos keep the same indices as datos.Barras.
        const double importe = b.Legible ? std::max(0.0, b.Importe.ADouble()) : 0.0;
        const double altura = importe / g.Tope * g.Area.height();
        const double ancho = std::max(1.0, hueco * 0.6);
        g.Barras.append(QRectF(x + (hueco - ancho) / 2.0, g.Area.bottom() - altura, ancho, altura));
        for (const QString& linea : b.Nombre.split(QLatin1Char('\n')))
            anchoNombre = std::max(anchoNombre, medidas.horizontalAdvance(linea));
    }
    // As many names as fit side by side, counted back from the newest.
    anchoNombre += 6.0;
    // One name in every so many bars: names 50 wide over slots of 20 need 3, so of 12 bars those
    // at 11, 8, 5 and 2 are tried.
    const int cada = std::max(1, static_cast<int>(std::ceil(anchoNombre / hueco)));
    for (int i = cuantas - 1; i >= 0; i -= cada) {
        const QRectF& h = g.Huecos.at(i);
        QRectF nombre(h.center().x() - anchoNombre / 2.0, g.Area.bottom() + 4.0, anchoNombre,
                      alto * 2.0);
        // The first and last names stay inside the picture.
        if (nombre.left() < 0.0)
            nombre.moveLeft(0.0);
        if (nombre.right() > tamano.width())
            nombre.moveRight(tamano.width());
        // Moving a name inside the picture can push it onto its neighbour. Names are prepended, so
        // the first in the list is the one placed just before, to the right, and a name that would
        // overlap it is left out.
        if (!g.Nombres.isEmpty() && nombre.right() > g.Nombres.first().left())
            continue;
        g.ConNombre.prepend(i);
        g.Nombres.prepend(nombre);
    }
    return g;
}

void GraficoHistorial::Dibujar(QPainter& pintor, const Datos& datos, QSize tamano,
                               const QFont& fuente)
{
    const Geometria g = Medir(datos, tamano, fuente);
    pintor.save();
    pintor.setFont(fuente);
    pintor.fillRect(QRectF(QPointF(0, 0), QSizeF(tamano)), Qt::white);

    // The scale: a faint line at each mark, its figure on the left, the unit above.
    for (int i = 0; i < g.Marcas.size(); ++i) {
        // Each scale rectangle was centred on its mark, so its centre gives the height of the
        // line.
        const double y = g.Escala.at(i).center().y();
        pintor.setPen(QPen(i == 0 ? QColor(0x40, 0x40, 0x40) : QColor(0xd0, 0xd0, 0xd0), 1));
        pintor.drawLine(QPointF(g.Area.left(), y), QPointF(g.Area.right(), y));
        pintor.setPen(Qt::black);
        pintor.drawText(g.Escala.at(i), Qt::AlignRight | Qt::AlignVCenter, g.TextosMarcas.at(i));
    }
    pintor.drawText(QRectF(0.0, 0.0, g.Area.left() - 6.0, g.Area.top() - 2.0),
                    Qt::AlignRight | Qt::AlignTop, QStringLiteral("pts"));

    for (int i = 0; i < g.Barras.size(); ++i) {
        const Barra& b = datos.Barras.at(i);
        // The chosen slot is tinted first, so that its bar and budget line stay on top.
        if (i == datos.Elegida)
            pintor.fillRect(g.Huecos.at(i), QColor(0xe8, 0xf0, 0xfa));
        if (b.Legible && g.Barras.at(i).height() > 0.0)
            pintor.fillRect(g.Barras.at(i), i == datos.Elegida ? ColorElegida() : ColorBarra());
        // The budget is drawn even when the amount is unreadable, and after the bar so that a
        // taller bar does not hide it.
        if (b.Presupuesto) {
            const double y = g.Area.bottom() - *b.Presupuesto / g.Tope * g.Area.height();
            pintor.setPen(QPen(ColorPresupuesto(), 2));
            pintor.drawLine(QPointF(g.Huecos.at(i).left() + 1.0, y),
                            QPointF(g.Huecos.at(i).right() - 1.0, y));
        }
    }
    pintor.setPen(Qt::black);
    // ConNombre holds the bar index for each rectangle in Nombres, as many bars have no name
    // drawn.
    for (int k = 0; k < g.ConNombre.size(); ++k)
        pintor.drawText(g.Nombres.at(k), Qt::AlignHCenter | Qt::AlignTop,
                        datos.Barras.at(g.ConNombre.at(k)).Nombre);
    pintor.restore();
}

// Finds the bar by its whole slot, so one with little or no height can still be pointed at. A
// border shared by two slots belongs to the right one. The height runs from the top of the picture
// to where the names begin; elsewhere the answer is -1.
int GraficoHistorial::BarraEn(const Geometria& g, QPoint punto)
{
    for (int i = 0; i < g.Huecos.size(); ++i) {
        const QRectF& h = g.Huecos.at(i);
        if (punto.x() >= h.left() && punto.x() < h.right() && punto.y() >= 0 &&
            punto.y() < g.Area.bottom() + 4.0)
            return i;
    }
    return -1;
}
