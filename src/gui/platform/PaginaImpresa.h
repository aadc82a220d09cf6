// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ListadoLlamadas.h"

class QPainter;
class QPrinter;

/**
 * Where the next line of a printed document goes: lines one after another down the
 * printable area of a page, a new page when the next one would not fit, and only the
 * pages of a range chosen in a print dialog that could not hide it sent to the printer
 * (the others are laid out all the same, so that each page holds what it would hold).
 */
class PaginaImpresa
{
public:
    /** The painter is begun on the printer, with the document's font set. */
    PaginaImpresa(QPrinter& impresora, QPainter& pintor);

    /** Whether alto more fits on this page; anything fits at the top of one. */
    bool Cabe(double alto) const { return m_Y == 0.0 || m_Y + alto <= m_AltoPagina; }
    bool CabeLinea() const { return Cabe(m_AltoLinea); }
    /** Past the last page of the range chosen: nothing more is printed. */
    bool Terminada() const { return m_Numero > m_Hasta; }
    /** Whether this page is sent to the printer. */
    bool EnRango() const { return m_Numero >= m_Desde && m_Numero <= m_Hasta; }

    /** Begins the next page; false when the printer failed. */
    bool NuevaPagina();

    /** A line of texts at their positions (and its rule), the height of a line down. */
    void Escribir(const ListadoLlamadas::Linea& linea);
    /** Goes alto down the page. */
    void Avanzar(double alto) { m_Y += alto; }

    double Y() const { return m_Y; }
    double AltoLinea() const { return m_AltoLinea; }
    double Ascenso() const { return m_Ascenso; }
    double AnchoPagina() const { return m_AnchoPagina; }
    double AltoPagina() const { return m_AltoPagina; }
    double PuntosPorCm() const { return m_PuntosPorCm; }

private:
    QPrinter& m_Impresora;
    QPainter& m_Pintor;
    double m_PuntosPorCm;
    double m_AnchoPagina;
    double m_AltoPagina;
    double m_AltoLinea = 0.0;
    double m_Ascenso = 0.0;
    double m_Y = 0.0;
    int m_Numero = 1;
    int m_Desde = 1;
    int m_Hasta;
};
