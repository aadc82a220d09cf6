// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ListadoLlamadas.h"

#include <QVector>

class QFont;
class QPrinter;
class QWidget;

/**
 * What the printing module gives (Qt PrintSupport lives there only): its printers, its
 * print dialog and the printed call listing. Its users hold a QPrinter by pointer or
 * reference and never call it themselves, so that a start loads no printing library.
 */
class Impresion
{
public:
    /** A high-resolution printer, destroyed with Destruir. */
    virtual QPrinter* NuevaImpresora() = 0;
    virtual void Destruir(QPrinter* impresora) = 0;

    /** The print dialog without page range, selection or current page; false when cancelled. */
    virtual bool Dialogo(QWidget* padre, QPrinter& impresora) = 0;

    /**
     * The call listing on A4 with margins of 5 mm at the sides and 10 mm above and below,
     * as ImpresionListado::Imprimir prints it; false when the printer failed.
     */
    virtual bool ImprimirListado(QPrinter& impresora, const QFont& fuente,
                                 const QVector<ListadoLlamadas::Linea>& cabecera,
                                 const QVector<ListadoLlamadas::Linea>& titulos,
                                 const QVector<ListadoLlamadas::Linea>& llamadas) = 0;

protected:
    ~Impresion() = default;
};

/** The module's entry point: its one Impresion, alive while the program runs. */
using ObtenerImpresion = Impresion* (*)();

/** The name the module exports it under. */
inline constexpr char NombreObtenerImpresion[] = "TarimetroImpresion";
