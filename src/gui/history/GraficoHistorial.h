// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"

#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <optional>

class QPainter;

/**
 * The chart of "Historial", the history's own: a bar for each period (or year)
 * with its name under it, a scale in pesetas on the left, each one's budget as a
 * red line across its bar, and the row chosen in the table in the highlight
 * colour. Drawn with a QPainter, so that the same drawing goes to the window, to
 * a PNG or SVG file and to the printer.
 */
class GraficoHistorial
{
public:
    struct Barra
    {
        QString Nombre; ///< under the bar: "nov 2026", "20/11–05/12 2026", "2026"
        Dinero Importe;
        bool Legible = true;               ///< false: a damaged log, no bar
        std::optional<double> Presupuesto; ///< pesetas
    };

    struct Datos
    {
        QVector<Barra> Barras;
        int Elegida = -1;
    };

    /** Where everything goes in a picture of that size. */
    struct Geometria
    {
        QRectF Area;             ///< the bars' area, its foot the zero of the scale
        QVector<QRectF> Barras;  ///< each bar (empty height for nothing or unreadable)
        QVector<QRectF> Huecos;  ///< each bar's slot, all the area's height
        QVector<int> ConNombre;  ///< the bars whose name is written (as many as fit)
        QVector<QRectF> Nombres; ///< where each of those names goes
        double Tope = 0.0;       ///< pesetas at the top of the scale
        QVector<double> Marcas;  ///< pesetas of each mark of the scale, 0 first
        QVector<QString> TextosMarcas;
        QVector<QRectF> Escala; ///< where each mark's text goes
    };

    static Geometria Medir(const Datos& datos, QSize tamano, const QFont& fuente);
    static void Dibujar(QPainter& pintor, const Datos& datos, QSize tamano, const QFont& fuente);
    /** The bar whose slot holds the point; -1 for none. */
    static int BarraEn(const Geometria& geometria, QPoint punto);

    static QColor ColorBarra();
    static QColor ColorElegida();
    static QColor ColorPresupuesto();
};
