// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;
class QToolBar;
class QWidget;

/**
 * What a screen reader reads of the program's controls. A figure is read with its caption
 * ("Importe en pesetas: 45,60"), worked out when the reader asks: a figure that changes each
 * second sends the reader nothing by itself, and the window tells it only what deserves
 * telling (Anunciar).
 */
class NombresAccesibles
{
public:
    /**
     * The label shows a figure: it is read as "titulo: figure". Its class must be one of the
     * program's (EtiquetaCifra, EtiquetaPulsable): Qt's own interface answers for a QLabel.
     */
    static void Cifra(QLabel* cifra, const QString& titulo);
    /** A chart: read by its title, with a summary of what it shows as its description. */
    static void Grafico(QWidget* grafico, const QString& titulo);
    static void ResumenGrafico(QWidget* grafico, const QString& resumen);
    /**
     * A field with no caption on the window, named for a screen reader. A list (QComboBox)
     * reads its current item as its name on Linux and its caption from the label it has as
     * buddy: it is given one that is never shown.
     */
    static void Titulo(QWidget* campo, const QString& titulo);
    /** The toolbar and the button it shows for the buttons that do not fit. */
    static void Barra(QToolBar* barra, const QString& nombre);
    /** Tells the reader that what the control reads has changed (one event). */
    static void Anunciar(QWidget* control);
};
