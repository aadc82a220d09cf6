// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/gui/DialogosDePrueba.h"

#include <QList>
#include <QStringList>

class QPrinter;

/**
 * Dialogs that answer the print dialog like DialogosDePrueba, printing to the PDF
 * file Salida; and the reading of such a file back, with poppler's tools.
 */
class DialogosPdf : public DialogosDePrueba
{
public:
    bool Imprimir(QWidget* padre, QPrinter& impresora) override;

    QString Salida;
    /** The printer each dialog was given, and the output file it proposed. */
    QList<const QPrinter*> Impresoras;
    QStringList Propuestas;
    /** A range of pages chosen, as a dialog that still offers "Páginas desde … a" leaves it. */
    int Desde = 0;
    int Hasta = 0;

    /** Whether poppler's pdftotext is there to read the files back. */
    static bool HayLector();
    /** The text of each page of pdf, laid out as printed (pdftotext -layout). */
    static QStringList Paginas(const QString& pdf);
    /** What the program printed with the arguments given; empty when it failed. */
    static QString Ejecutar(const QString& programa, const QStringList& argumentos);
};
