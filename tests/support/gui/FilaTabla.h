// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTableWidget>

/** A table's row as shown: its cells' texts in order, the empty ones at its end left out. */
inline QStringList FilaTabla(const QTableWidget* tabla, int fila)
{
    QStringList celdas;
    for (int columna = 0; columna < tabla->columnCount(); ++columna) {
        const QTableWidgetItem* celda = tabla->item(fila, columna);
        celdas << (celda ? celda->text() : QString());
    }
    while (!celdas.isEmpty() && celdas.last().isEmpty())
        celdas.removeLast();
    return celdas;
}
