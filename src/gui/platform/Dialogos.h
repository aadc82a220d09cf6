// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

/**
 * Everything that stops the program to ask the user: message boxes, the input
 * box, the file, font and print dialogs, and the beep. Windows ask
 * Dialogos::Actual(); tests install their own, which answers at once.
 */
class Dialogos
{
public:
    virtual ~Dialogos();

    /** A message box; an empty title shows the program's name, "Tarimetro". */
    virtual QMessageBox::StandardButton
    Mensaje(QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto,
            QMessageBox::StandardButtons botones = QMessageBox::Ok,
            QMessageBox::StandardButton porDefecto = QMessageBox::NoButton);

    /** The one-line input box; empty when cancelled. */
    virtual std::optional<QString> Entrada(QWidget* padre, const QString& titulo,
                                           const QString& pregunta, const QString& propuesta);

    /** What the save dialog chose: the name as typed (empty when cancelled) and its file type. */
    struct ArchivoElegido
    {
        QString Nombre;
        QString Filtro; ///< one entry of the filter, as given; empty when none was reported
    };

    /** File dialogs opening in `carpeta`; an empty name when cancelled. Filters in Qt's form. */
    virtual QString ArchivoParaAbrir(QWidget* padre, const QString& titulo, const QString& filtro,
                                     const QString& carpeta = QString());
    virtual ArchivoElegido ArchivoParaGuardar(QWidget* padre, const QString& titulo,
                                              const QString& filtro, const QString& carpeta);

    /** The font dialog; empty when cancelled. */
    virtual std::optional<QFont> Fuente(QWidget* padre, const QFont& inicial);

    /** The print dialog (no page range, no selection); false when cancelled. */
    virtual bool Imprimir(QWidget* padre, QPrinter& impresora);

    virtual void Pitar();

    /** Centres caja on the screen when its parent is hidden (Qt would centre it on the parent). */
    static void CentrarSiPadreOculto(QWidget* caja, QWidget* padre);

    static Dialogos& Actual();
    /** Installs the dialogs to use (nullptr brings back the real ones). The caller keeps ownership.
     */
    static void Instalar(Dialogos* dialogos);
};
