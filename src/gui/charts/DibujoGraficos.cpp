// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/DibujoGraficos.h"

#include "charts/Graficos.h"
#include "common/Colores.h"
#include "common/Reloj.h"
#include "tariffs/Festivos.h"
#include "tariffs/Tarifas.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Graficos {

namespace {

/**
 * Maps the user system whose left edge is x = izquierda, right edge x = derecha,
 * top edge y = arriba and bottom edge y = abajo onto the whole image. Empty when
 * that system has no width or no height.
 */
std::optional<QTransform> Escala(const QImage& imagen, double izquierda, double derecha,
                                 double arriba, double abajo)
{
    if (derecha == izquierda || abajo == arriba)
        return std::nullopt;
    const double sx = imagen.width() / (derecha - izquierda);
    const double sy = imagen.height() / (abajo - arriba);
    return QTransform(sx, 0.0, 0.0, sy, -izquierda * sx, -arriba * sy);
}

QPen Pluma(Qt::PenStyle estilo, int ancho)
{
    QPen pluma(QColor(Qt::black), ancho, estilo, Qt::RoundCap, Qt::RoundJoin);
    pluma.setCosmetic(true); // widths in pixels, whatever the scale
    return pluma;
}

/** The three dotted lines at a half, a quarter and three quarters of maximo. */
void DibujarReferencias(QPainter& pintor, const QTransform& escala, double derecha, double maximo)
{
    pintor.setTransform(escala);
    pintor.setPen(Pluma(Qt::DotLine, 1));
    for (const double y : {maximo / 2.0, maximo / 4.0, (maximo / 4.0) * 3.0})
        pintor.drawLine(QLineF(0.0, y, derecha, y));
}

void DibujarBarras(QImage& imagen, const Dinero* sumas, int cuantas, Dinero maximo)
{
    // A chart whose largest sum is 0 has no vertical range: the background alone.
    const double ancho = 2.0 * cuantas + 1.0;
    const std::optional<QTransform> escala = Escala(imagen, 0.0, ancho, maximo.ADouble(), 0.0);
    if (maximo <= Dinero() || !escala)
        return;
    QPainter pintor(&imagen);
    pintor.setTransform(*escala);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(Qt::black));
    for (int i = 0; i < cuantas; ++i) {
        if (sumas[i] == Dinero())
            continue;
        const double x = 2.0 * i + 1.0;
        pintor.drawRect(QRectF(QPointF(x, 0.0), QPointF(x + 1.0, sumas[i].ADouble())).normalized());
    }
    DibujarReferencias(pintor, *escala, ancho, maximo.ADouble());
}

/**
 * A one-pixel broken line through far more points than the picture has columns,
 * drawn column by column: each column gets the run of rows the line passes through
 * in it, from the lowest to the highest y of its points and of the line where it
 * enters and leaves the column. That is what the segments themselves would cover,
 * at a cost that grows with the columns instead of with the length of every segment.
 */
void DibujarLineaDensa(QPainter& pintor, const QImage& imagen, const QPolygonF& puntos)
{
    const int columnas = imagen.width();
    std::vector<double> arriba(static_cast<std::size_t>(columnas), qInf());
    std::vector<double> abajo(static_cast<std::size_t>(columnas), -qInf());
    const auto anotar = [&](double x, double y) {
        const int c = std::clamp(static_cast<int>(std::floor(x)), 0, columnas - 1);
        arriba[static_cast<std::size_t>(c)] = std::min(arriba[static_cast<std::size_t>(c)], y);
        abajo[static_cast<std::size_t>(c)] = std::max(abajo[static_cast<std::size_t>(c)], y);
    };
    for (qsizetype k = 0; k < puntos.size(); ++k) {
        const QPointF& p = puntos.at(k);
        anotar(p.x(), p.y());
        if (k + 1 == puntos.size())
            break;
        // Where the segment to the next point crosses a column boundary, the line
        // belongs to both columns there.
        const QPointF& q = puntos.at(k + 1);
        for (double borde = std::floor(p.x()) + 1.0; borde <= q.x() && q.x() > p.x();
             borde += 1.0) {
            const double y = p.y() + (q.y() - p.y()) * (borde - p.x()) / (q.x() - p.x());
            anotar(borde - 0.5, y);
            anotar(borde + 0.5, y);
        }
    }
    const int filas = imagen.height();
    for (int c = 0; c < columnas; ++c) {
        const double a = arriba[static_cast<std::size_t>(c)];
        const double b = abajo[static_cast<std::size_t>(c)];
        if (a > b)
            continue;
        const int desde = std::clamp(static_cast<int>(std::floor(a)), 0, filas - 1);
        const int hasta = std::clamp(static_cast<int>(std::floor(b)), 0, filas - 1);
        pintor.fillRect(QRect(c, desde, 1, hasta - desde + 1), Qt::black);
    }
}

} // namespace

QColor ColorFondoActual(const QString& tarifa, bool festivos)
{
    const QDateTime ahora = Reloj::Actual().Ahora();
    const quint32 color = Tarifas::ColorFranja(
        static_cast<quint8>(ahora.time().hour()),
        static_cast<quint8>(Festivos::DiaDeTarifa(ahora.date(), festivos)), tarifa);
    // No band (a tariff name that is none of the three): the picture's own white,
    // not black under black lines.
    return color == 0 ? QColor(Qt::white) : Colores::DesdeBgr(color);
}

void DibujarRegularidad(QImage& imagen, const Llamadas& lista, const QColor& fondo)
{
    imagen.fill(fondo);
    if (imagen.isNull())
        return;
    const int n = static_cast<int>(lista.size());
    const Regularidad r = CalcularRegularidad(lista);
    const double maximo = r.Maximo.ADouble();
    // An empty log still gets its system, from 0 to −1 across: no data line, but the
    // dotted lines, at a maximum of 0, all on the top edge. One call gets none.
    const std::optional<QTransform> datos =
        Escala(imagen, 0.0, n - 1.0, maximo, r.Minimo.ADouble());
    if (!datos)
        return;

    QPolygonF linea;
    linea.reserve(n);
    for (int k = 0; k < n; ++k)
        linea.append(QPointF(k, lista[k].Importe.ADouble()));

    QPainter pintor(&imagen);
    if (r.Ancho == 1 && n > 2 * imagen.width()) {
        DibujarLineaDensa(pintor, imagen, datos->map(linea));
    } else {
        pintor.setTransform(*datos);
        pintor.setPen(Pluma(Qt::SolidLine, r.Ancho));
        pintor.drawPolyline(linea);
    }

    // The reference lines have a system of their own, whose bottom is 10.
    if (const std::optional<QTransform> referencias = Escala(imagen, 0.0, 10.0, maximo, 10.0))
        DibujarReferencias(pintor, *referencias, 10.0, maximo);
}

void DibujarImportes(QImage& horas, QImage& dias, const Llamadas& lista, const QColor& fondo)
{
    horas.fill(fondo);
    dias.fill(fondo);
    const Importes importes = CalcularImportes(lista);
    if (!horas.isNull())
        DibujarBarras(horas, importes.PorHora.data(), 24, importes.MaximoHora);
    if (!dias.isNull())
        DibujarBarras(dias, importes.PorDia.data(), 7, importes.MaximoDia);
}

void DibujarBarras(QImage& imagen, const QVector<Dinero>& sumas, const QColor& fondo)
{
    imagen.fill(fondo);
    Dinero maximo;
    for (const Dinero& suma : sumas)
        maximo = std::max(maximo, suma);
    if (!imagen.isNull() && !sumas.isEmpty())
        DibujarBarras(imagen, sumas.constData(), static_cast<int>(sumas.size()), maximo);
}

} // namespace Graficos
