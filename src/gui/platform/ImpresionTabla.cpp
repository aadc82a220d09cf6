// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImpresionTabla.h"

#include "platform/PaginaImpresa.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace ImpresionTabla {

namespace {

// Prints a table on a QPrinter: it measures the columns with the printer's own metrics, shrinks
// the font until they fit across the page, then writes heading lines, titles, rows and picture
// from top to bottom. Imprimir owns the painter and sets the order; Dibujante turns the widths
// into column positions and draws. Both move down the same PaginaImpresa, so whatever is written
// must also advance it. The widths hold only for the font they were measured in, which has to be
// the painter's font when the cells are drawn.
constexpr double HuecoColumnas = 0.5; ///< centimetres between two columns

QFont Negrita(QFont fuente)
{
    fuente.setBold(true);
    return fuente;
}

/** The width of each column in printer points: its heading and its cells, bold ones too. */
QVector<double> Anchos(const QFont& fuente, QPrinter& impresora, const Impresion::Tabla& tabla)
{
    // Measured against the printer, not the screen, so that the widths are in the units the
    // painter draws in.
    const QFontMetricsF normal(fuente, &impresora);
    const QFontMetricsF negrita(Negrita(fuente), &impresora);
    QVector<double> anchos(tabla.Titulos.size(), 0.0);
    for (int c = 0; c < tabla.Titulos.size(); ++c)
        anchos[c] = normal.horizontalAdvance(tabla.Titulos.at(c));
    for (const Impresion::Fila& fila : tabla.Filas) {
        // A cell that runs over the columns after it sets no width.
        const int propias = fila.Celdas.size() < tabla.Titulos.size()
                                ? static_cast<int>(fila.Celdas.size()) - 1
                                : static_cast<int>(tabla.Titulos.size());
        // With 5 columns, a row of 3 cells gives propias = 2 and its third cell is not measured; a
        // full row gives 5. An empty row gives -1 and the loop does nothing.
        const QFontMetricsF& medidas = fila.Marcada ? negrita : normal;
        for (int c = 0; c < propias; ++c)
            anchos[c] = std::max(anchos[c], medidas.horizontalAdvance(fila.Celdas.at(c)));
    }
    return anchos;
}

class Dibujante
{
public:
    Dibujante(QPrinter& impresora, QPainter& pintor, const Impresion::Tabla& tabla,
              const QVector<double>& anchos)
        : m_Pintor(pintor)
        , m_Tabla(tabla)
        , m_Pagina(impresora, pintor)
    {
        const double hueco = HuecoColumnas * m_Pagina.PuntosPorCm();
        double x = 0.0;
        for (const double ancho : anchos) {
            m_Izquierdas.append(x);
            m_Anchos.append(ancho);
            // Widths of 100 and 50 with a gap of 20 put the columns at 0 and 120.
            x += ancho + hueco;
        }
    }

    PaginaImpresa& Pagina() { return m_Pagina; }

    /** A line of the table; on a new page the column headings go first. */
    bool Fila(const Impresion::Fila& fila)
    {
        // Room is checked before anything is drawn, so a row is not split between pages.
        if (!m_Pagina.CabeLinea()) {
            if (!m_Pagina.NuevaPagina())
                return false;
            Titulos();
        }
        Celdas(fila.Celdas, fila.Marcada);
        return true;
    }

    void Titulos()
    {
        Celdas(m_Tabla.Titulos, false);
        m_Pagina.Escribir(Raya());
    }

    static ListadoLlamadas::Linea Raya() { return {{}, true}; }

    /** The picture across the page, on a page of its own when this one has not room. */
    bool Dibujo()
    {
        const double ancho = m_Pagina.AnchoPagina();
        const double alto = ancho * m_Tabla.Proporcion;
        const double arriba = m_Pagina.AltoLinea();
        if (!m_Pagina.Cabe(arriba + alto)) {
            if (!m_Pagina.NuevaPagina())
                return false;
        } else {
            // The blank line above the picture is left only when it follows the table on the same
            // page.
            m_Pagina.Avanzar(arriba);
        }
        if (m_Pagina.EnRango()) {
            // In pixels of 1/96 inch, as on a screen of the usual density.
            const double escala = m_Pagina.PuntosPorCm() * 2.54 / 96.0;
            m_Pintor.save();
            // Moved before scaling, because Y() is in printer points; the clip after it is in the
            // picture's pixels, hence the divisions.
            m_Pintor.translate(0.0, m_Pagina.Y());
            m_Pintor.scale(escala, escala);
            m_Pintor.setClipRect(QRectF(0.0, 0.0, ancho / escala, alto / escala));
            m_Tabla.Dibujo(
                m_Pintor, QSize(static_cast<int>(ancho / escala), static_cast<int>(alto / escala)));
            m_Pintor.restore();
        }
        m_Pagina.Avanzar(alto);
        return true;
    }

private:
    void Celdas(const QStringList& celdas, bool marcada)
    {
        // Nothing is drawn outside the range, but the line still takes its height, so that what
        // follows falls in the same place.
        if (!m_Pagina.EnRango()) {
            m_Pagina.Avanzar(m_Pagina.AltoLinea());
            return;
        }
        const QFont fuente = m_Pintor.font();
        if (marcada)
            m_Pintor.setFont(Negrita(fuente));
        // Taken after the bold is set: figures set to the right and cut texts must be measured in
        // the font they are drawn in.
        const QFontMetricsF medidas(m_Pintor.font(), m_Pintor.device());
        m_Pintor.setPen(Qt::black);
        const double base = m_Pagina.Y() + m_Pagina.Ascenso();
        const int columnas = static_cast<int>(m_Anchos.size());
        for (int c = 0; c < celdas.size() && c < columnas; ++c) {
            // True only for the last cell of a short row: with 5 columns and 3 cells, at c = 2.
            // Cells beyond the last column are not drawn.
            const bool ultima = c == celdas.size() - 1 && celdas.size() < columnas;
            if (ultima) {
                // Over the rest of the line, cut where the page ends.
                const double ancho = m_Pagina.AnchoPagina() - m_Izquierdas.at(c);
                m_Pintor.drawText(QPointF(m_Izquierdas.at(c), base),
                                  medidas.elidedText(celdas.at(c), Qt::ElideRight, ancho));
                continue;
            }
            const bool derecha = m_Tabla.ADerecha.value(c, false);
            // A figure 30 wide in a column at 120 with a width of 50 starts at 140, so it ends at
            // the column's right edge. Columns without an entry in ADerecha go to the left.
            const double x = derecha ? m_Izquierdas.at(c) + m_Anchos.at(c) -
                                           medidas.horizontalAdvance(celdas.at(c))
                                     : m_Izquierdas.at(c);
            m_Pintor.drawText(QPointF(x, base), celdas.at(c));
        }
        // The bold is for this row only; later lines take their font from the painter.
        m_Pintor.setFont(fuente);
        m_Pagina.Avanzar(m_Pagina.AltoLinea());
    }

    QPainter& m_Pintor;
    const Impresion::Tabla& m_Tabla;
    PaginaImpresa m_Pagina;
    QVector<double> m_Izquierdas;
    QVector<double> m_Anchos;
};

} // namespace

bool Imprimir(QPrinter& impresora, const QFont& fuente, const Impresion::Tabla& tabla)
{
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;

    // A table wider than the page is printed smaller, as wide as the page.
    QFont letra = fuente;
    QVector<double> anchos = Anchos(letra, impresora, tabla);
    // The same gap Dibujante leaves, or the total would not match what is drawn: at 1200 points
    // per inch, about 236.
    const double hueco = HuecoColumnas * impresora.resolution() / 2.54;
    for (int intento = 0; intento < 4; ++intento) {
        double total = hueco * std::max<qsizetype>(0, anchos.size() - 1);
        for (const double ancho : anchos)
            total += ancho;
        if (total <= impresora.width() || letra.pointSizeF() <= 4.0)
            break;
        // In proportion to the excess, 2 % smaller for safety: 10 points with a total of 12000 on
        // a page of 9000 gives 7.35. The gaps do not shrink with the font, so one pass may not be
        // enough and the widths are measured again, up to four times and never below 4 points.
        letra.setPointSizeF(std::max(4.0, letra.pointSizeF() * impresora.width() / total * 0.98));
        anchos = Anchos(letra, impresora, tabla);
    }
    pintor.setFont(letra);
    Dibujante dibujante(impresora, pintor, tabla, anchos);
    PaginaImpresa& pagina = dibujante.Pagina();

    bool correcto = true;
    pagina.Escribir({});
    for (const QString& linea : tabla.Cabecera)
        pagina.Escribir({{{0.0, linea}}});
    pagina.Escribir(Dibujante::Raya());
    dibujante.Titulos();
    for (const Impresion::Fila& fila : tabla.Filas) {
        // Stopping here is no failure: correcto stays true and the job ends normally.
        if (pagina.Terminada())
            break;
        correcto = dibujante.Fila(fila);
        if (!correcto)
            break;
    }
    // Dibujo may be unset, and calling an empty std::function would throw.
    if (correcto && tabla.Dibujo && !pagina.Terminada())
        correcto = dibujante.Dibujo();
    // Aborted while the painter is still active, before end() would finish the job.
    if (!correcto)
        impresora.abort();
    // end() stands first so that it runs after a failure too.
    return pintor.end() && correcto;
}

} // namespace ImpresionTabla
