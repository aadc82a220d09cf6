// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/DialogosPdf.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

// Redirects accepted print dialogs to a PDF and reads such a file back as one text per page. The
// base class's queue decides acceptance; a refused dialog is recorded but leaves the printer
// unchanged. Paginas gets its text through Ejecutar, so a failed run ends as an empty list.
bool DialogosPdf::Imprimir(QWidget* padre, QPrinter& impresora)
{
    Impresoras << &impresora;
    // Must be read before setOutputFileName below replaces the proposal.
    Propuestas << impresora.outputFileName();
    if (!DialogosDePrueba::Imprimir(padre, impresora))
        return false;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(Salida);
    if (Desde > 0) {
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(Desde, Hasta);
    }
    return true;
}

bool DialogosPdf::HayLector()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString DialogosPdf::Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    // Also false when the program cannot start or runs past 60 seconds.
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0)
        return QString();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

QStringList DialogosPdf::Paginas(const QString& pdf)
{
    // The font joins "ff", "fi" and "fl" into one glyph, which pdftotext gives back as a
    // ligature character: split it into its letters again.
    QString texto = Ejecutar(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (char16_t ligadura = 0xFB00; ligadura <= 0xFB04; ++ligadura)
        texto.replace(QChar(ligadura),
                      QString(QChar(ligadura)).normalized(QString::NormalizationForm_KC));
    // pdftotext ends each page with a form feed: "A\fB\f" splits into "A", "B" and "", and the
    // last is dropped. Blank pages in the middle stay, keeping positions aligned.
    QStringList paginas = texto.split(QLatin1Char('\f'));
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}
