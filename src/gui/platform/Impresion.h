// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ListadoLlamadas.h"

#include <QSize>
#include <QStringList>
#include <QVector>

#include <functional>

class QFont;
class QPainter;
class QPrinter;
class QWidget;

/**
 * What the printing module gives (Qt PrintSupport lives there only): its printers, its
 * print dialog, the printed call listing and a printed table with a picture under it. Its users
 * hold a QPrinter by pointer or reference and never call it themselves, so that a start loads no
 * printing library.
 */
class Impresion
{
public:
    struct Fila
    {
        QStringList Celdas;   ///< fewer than the columns: the last runs over the rest, cut to fit
        bool Marcada = false; ///< in bold
    };

    /** A table as a window shows it, and a picture under it. */
    struct Tabla
    {
        QStringList Cabecera;   ///< lines above the table, a rule under them
        QStringList Titulos;    ///< the column headings, printed again atop every further page
        QVector<bool> ADerecha; ///< for each column, whether it is set to the right (figures)
        QVector<Fila> Filas;
        /**
         * The picture, drawn at the size given in pixels of 1/96 inch with fonts sized in
         * pixels; it is as wide as the page and Proporcion times as high.
         */
        std::function<void(QPainter&, QSize)> Dibujo;
        double Proporcion = 0.5;
    };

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

    /**
     * The table on the listing's paper and margins, in the font given (smaller where its
     * columns would not fit across the page), long ones over further pages with the column
     * headings repeated, and its picture after it; false when the printer failed.
     */
    virtual bool ImprimirTabla(QPrinter& impresora, const QFont& fuente, const Tabla& tabla) = 0;

protected:
    ~Impresion() = default;
};

/** The module's entry point: its one Impresion, alive while the program runs. */
using ObtenerImpresion = Impresion* (*)();

/** The name the module exports it under. */
inline constexpr char NombreObtenerImpresion[] = "TarimetroImpresion";
