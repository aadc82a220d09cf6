// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QObject;
class QWidget;

/**
 * What a screen reader finds in a window, through Qt's own accessibility interfaces (the
 * ones the AT-SPI bridge reads). The events a reader is sent need a bridge, which the offscreen
 * platform has not: tests/e2e/lector-pantalla.sh counts them on a real accessibility bus.
 */
class LectorPantalla
{
public:
    /**
     * Every fault a reader would meet in the window and all its children, shown or not:
     * a control a user can reach without a name (or named by punctuation alone), a list
     * without a caption, a figure read bare ("0", "45,60", "00:00:00"), a cell of a table
     * read without its column's heading, a chart without a title or a summary. One line a
     * fault: the path of roles and names, and what is wrong.
     */
    static QStringList Faltas(QWidget* ventana);
    /** What a reader reads for the control: its name. */
    static QString Nombre(QObject* control);
};
