// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Dialogos.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Runs the program's modal dialogs through one replaceable object. Callers reach it through
// Actual, which gives the one set with Instalar or, when there is none, this default built on Qt's
// own dialogs. A cancelled dialog is reported as an empty optional, an empty string or false,
// according to the method.
Dialogos DialogosReales;
// Not owned: nothing here deletes it, so an installed object must outlive its use. Installing null
// brings the default back.
Dialogos* DialogosInstalados = nullptr;
} // namespace

Dialogos::~Dialogos() = default;

QMessageBox::StandardButton Dialogos::Mensaje(QWidget* padre, QMessageBox::Icon icono,
                                              const QString& titulo, const QString& texto,
                                              QMessageBox::StandardButtons botones,
                                              QMessageBox::StandardButton porDefecto)
{
    QMessageBox caja(icono, titulo.isEmpty() ? QStringLiteral("Tarimetro") : titulo, texto, botones,
                     padre);
    // With NoButton, QMessageBox picks the default button itself.
    if (porDefecto != QMessageBox::NoButton)
        caja.setDefaultButton(porDefecto);
    return static_cast<QMessageBox::StandardButton>(caja.exec());
}

std::optional<QString> Dialogos::Entrada(QWidget* padre, const QString& titulo,
                                         const QString& pregunta, const QString& propuesta)
{
    bool aceptado = false;
    const QString texto =
        QInputDialog::getText(padre, titulo, pregunta, QLineEdit::Normal, propuesta, &aceptado);
    // An empty text that was accepted is still returned as a text, distinct from a cancel.
    if (!aceptado)
        return std::nullopt;
    return texto;
}

QString Dialogos::ArchivoParaAbrir(QWidget* padre, const QString& titulo, const QString& filtro)
{
    return QFileDialog::getOpenFileName(padre, titulo, QString(), filtro);
}

QString Dialogos::ArchivoParaGuardar(QWidget* padre, const QString& titulo, const QString& filtro)
{
    // The name is used as typed: no extension is added, and replacing a file is not asked.
    return QFileDialog::getSaveFileName(padre, titulo, QString(), filtro, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QFont> Dialogos::Fuente(QWidget* padre, const QFont& inicial)
{
    bool aceptado = false;
    const QFont fuente = QFontDialog::getFont(&aceptado, inicial, padre);
    // On a cancel getFont hands back inicial, so only the flag tells that from accepting the same
    // font.
    if (!aceptado)
        return std::nullopt;
    return fuente;
}

bool Dialogos::Imprimir(QWidget* padre, QPrinter& impresora)
{
    // The dialog works on the caller's printer, so the accepted settings are in impresora on
    // return; the printing itself is left to the caller.
    QPrintDialog dialogo(&impresora, padre);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialogo.exec() == QDialog::Accepted;
}

void Dialogos::Pitar()
{
    QApplication::beep();
}

Dialogos& Dialogos::Actual()
{
    return DialogosInstalados ? *DialogosInstalados : DialogosReales;
}

void Dialogos::Instalar(Dialogos* dialogos)
{
    DialogosInstalados = dialogos;
}
