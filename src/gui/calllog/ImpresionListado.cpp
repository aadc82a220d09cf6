// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ImpresionListado.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <limits>

namespace ImpresionListado {

namespace {

// Lays out a listing line by line on a printer and breaks pages by hand. Imprimir opens the
// painter, sets the font and only then builds Pagina, which takes its line height from that font.
// Each line passes through one lambda that asks Pagina whether it fits, turns the page if not, and
// writes it. Pagina counts pages outside the chosen range too, but draws nothing on them.
class Pagina
{
public:
    Pagina(QPrinter& impresora, QPainter& pintor)
        : m_Impresora(impresora)
        , m_Pintor(pintor)
        , m_PuntosPorCm(impresora.resolution() / 2.54)
        , m_AltoPagina(impresora.height())
    {
        // Measured against the printer, so that heights come out in its dots, the unit of m_Y and
        // m_AltoPagina.
        const QFontMetricsF medidas(pintor.font(), &impresora);
        m_AltoLinea = medidas.lineSpacing();
        m_Ascenso = medidas.ascent();
        // A range chosen in a print dialog that could not hide it is honoured.
        if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
            m_Desde = impresora.fromPage();
            // A last page below the first is raised to it: from 3 to 0 prints page 3 alone.
            m_Hasta = std::max(impresora.toPage(), m_Desde);
        }
    }

    // The top of a page accepts a line of whatever height. Elsewhere the whole line must fit: with
    // height 1000 and lines of 30, one at 960 fits and one at 990 does not.
    bool Cabe() const { return m_Y == 0.0 || m_Y + m_AltoLinea <= m_AltoPagina; }
    bool Terminada() const { return m_Numero > m_Hasta; }

    // The printer's page is turned only between two pages in range. For pages 3 to 4 that is once,
    // from 3 to 4; turning before 3 would put out a blank sheet.
    bool NuevaPagina()
    {
        m_Y = 0.0;
        const bool anteriorImpresa = EnRango();
        ++m_Numero;
        // The first page printed is the one the painter began on.
        if (!anteriorImpresa || !EnRango())
            return true;
        return m_Impresora.newPage();
    }

    void Escribir(const ListadoLlamadas::Linea& linea)
    {
        if (!EnRango()) {
            // The position still advances, so that page breaks fall where they would in a full
            // printing.
            m_Y += m_AltoLinea;
            return;
        }
        if (linea.Raya) {
            m_Pintor.setPen(QPen(Qt::black, 0.02 * m_PuntosPorCm));
            m_Pintor.drawLine(QPointF(0.0, m_Y),
                              QPointF(ListadoLlamadas::LargoRaya * m_PuntosPorCm, m_Y));
        }
        m_Pintor.setPen(Qt::black);
        for (const ListadoLlamadas::Texto& texto : linea.Textos)
            m_Pintor.drawText(QPointF(texto.Centimetros * m_PuntosPorCm, m_Y + m_Ascenso),
                              texto.Valor);
        m_Y += m_AltoLinea;
    }

private:
    QPrinter& m_Impresora;
    QPainter& m_Pintor;
    double m_PuntosPorCm;
    double m_AltoPagina;
    double m_AltoLinea = 0.0;
    double m_Ascenso = 0.0;
    double m_Y = 0.0;
    int m_Numero = 1;
    int m_Desde = 1;
    int m_Hasta = std::numeric_limits<int>::max();

    bool EnRango() const { return m_Numero >= m_Desde && m_Numero <= m_Hasta; }
};

} // namespace

bool Imprimir(QPrinter& impresora, const QFont& fuente,
              const QVector<ListadoLlamadas::Linea>& cabecera,
              const QVector<ListadoLlamadas::Linea>& titulos,
              const QVector<ListadoLlamadas::Linea>& llamadas)
{
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;
    pintor.setFont(fuente);
    Pagina pagina(impresora, pintor);

    auto escribir = [&](const ListadoLlamadas::Linea& linea, bool repetirTitulos) {
        if (!pagina.Cabe()) {
            if (!pagina.NuevaPagina())
                return false;
            // False for the heading section and the titles themselves, which would otherwise print
            // the titles twice.
            if (repetirTitulos) {
                for (const ListadoLlamadas::Linea& titulo : titulos)
                    pagina.Escribir(titulo);
            }
        }
        pagina.Escribir(linea);
        return true;
    };

    bool correcto = true;
    for (const ListadoLlamadas::Linea& linea : cabecera)
        correcto = correcto && escribir(linea, false);
    for (const ListadoLlamadas::Linea& linea : titulos)
        correcto = correcto && escribir(linea, false);
    for (const ListadoLlamadas::Linea& linea : llamadas) {
        // Past the last page in range nothing more would be drawn, so the remaining calls are
        // skipped.
        if (!correcto || pagina.Terminada())
            break;
        correcto = escribir(linea, true);
    }
    if (!correcto)
        impresora.abort();
    // end() stands first so that the painter is closed even after a failure.
    return pintor.end() && correcto;
}

} // namespace ImpresionListado
