// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PaginaImpresa.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <limits>

// Keeps a height down the page and a page number while a document is laid out, and draws only on
// pages within the range. The caller asks whether a line fits, begins a page when it does not,
// then writes. Measures are in printer dots: at 300 dpi a centimetre is 300 / 2.54, about 118.
PaginaImpresa::PaginaImpresa(QPrinter& impresora, QPainter& pintor)
    : m_Impresora(impresora)
    , m_Pintor(pintor)
    , m_PuntosPorCm(impresora.resolution() / 2.54)
    , m_AnchoPagina(impresora.width())
    , m_AltoPagina(impresora.height())
    , m_Hasta(std::numeric_limits<int>::max())
{
    const QFontMetricsF medidas(pintor.font(), &impresora);
    m_AltoLinea = medidas.lineSpacing();
    m_Ascenso = medidas.ascent();
    // A range chosen in a print dialog that could not hide it is honoured.
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        m_Desde = impresora.fromPage();
        // A last page below the first prints just the first.
        m_Hasta = std::max(impresora.toPage(), m_Desde);
    }
}

bool PaginaImpresa::NuevaPagina()
{
    m_Y = 0.0;
    // Taken before the number goes up: with the range 3 to 4, passing from 2 to 3 must not call
    // newPage(), or a blank sheet would come out first.
    const bool anteriorImpresa = EnRango();
    ++m_Numero;
    // The first page printed is the one the painter began on.
    if (!anteriorImpresa || !EnRango())
        return true;
    return m_Impresora.newPage();
}

void PaginaImpresa::Escribir(const ListadoLlamadas::Linea& linea)
{
    if (!EnRango()) {
        m_Y += m_AltoLinea;
        return;
    }
    if (linea.Raya) {
        m_Pintor.setPen(QPen(Qt::black, 0.02 * m_PuntosPorCm));
        m_Pintor.drawLine(QPointF(0.0, m_Y),
                          QPointF(ListadoLlamadas::LargoRaya * m_PuntosPorCm, m_Y));
    }
    m_Pintor.setPen(Qt::black);
    // drawText() takes the baseline, so the ascent is added to the top of the line.
    for (const ListadoLlamadas::Texto& texto : linea.Textos)
        m_Pintor.drawText(QPointF(texto.Centimetros * m_PuntosPorCm, m_Y + m_Ascenso), texto.Valor);
    m_Y += m_AltoLinea;
}
