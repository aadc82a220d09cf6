// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogos.h"

#include "common/EncajePantalla.h"
#include "platform/Impresion.h"
#include "platform/Impresora.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QScreen>

namespace {
// Runs the modal Qt dialogs and turns each answer into a plain value, with an empty or false one
// for a cancel. The print dialog alone comes from the printing module, reached through
// Impresora::Modulo(). Windows get the object to ask from Actual(), which chooses between the two
// file-level variables here: the built-in dialogs, or the ones handed to Instalar().
Dialogos DialogosReales;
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
    if (porDefecto != QMessageBox::NoButton)
        caja.setDefaultButton(porDefecto);
    // Before exec(), which shows the box and returns only once it is closed: the position has to
    // be set while it is still hidden.
    CentrarSiPadreOculto(&caja, padre);
    return static_cast<QMessageBox::StandardButton>(caja.exec());
}

std::optional<QString> Dialogos::Entrada(QWidget* padre, const QString& titulo,
                                         const QString& pregunta, const QString& propuesta)
{
    bool aceptado = false;
    const QString texto =
        QInputDialog::getText(padre, titulo, pregunta, QLineEdit::Normal, propuesta, &aceptado);
    // The flag alone tells a cancel from an empty line that was accepted: getText returns an empty
    // string for both.
    if (!aceptado)
        return std::nullopt;
    return texto;
}

QString Dialogos::ArchivoParaAbrir(QWidget* padre, const QString& titulo, const QString& filtro,
                                   const QString& carpeta)
{
    return QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro);
}

Dialogos::ArchivoElegido Dialogos::ArchivoParaGuardar(QWidget* padre, const QString& titulo,
                                                      const QString& filtro, const QString& carpeta)
{
    // Replacing a file is not asked; the caller adds the extension of the type chosen.
    ArchivoElegido elegido;
    elegido.Nombre = QFileDialog::getSaveFileName(padre, titulo, carpeta, filtro, &elegido.Filtro,
                                                  QFileDialog::DontConfirmOverwrite);
    return elegido;
}

std::optional<QFont> Dialogos::Fuente(QWidget* padre, const QFont& inicial)
{
    bool aceptado = false;
    const QFont fuente = QFontDialog::getFont(&aceptado, inicial, padre);
    // On a cancel getFont returns the initial font, so the result by itself would look like a
    // choice.
    if (!aceptado)
        return std::nullopt;
    return fuente;
}

bool Dialogos::Imprimir(QWidget* padre, QPrinter& impresora)
{
    Impresion* modulo = Impresora::Modulo();
    if (!modulo) {
        // The caller gets the same false as for a cancel, so the reason is told to the user here,
        // with the load error inside Aviso().
        Mensaje(padre, QMessageBox::Critical, QString(), Impresora::Aviso());
        return false;
    }
    return modulo->Dialogo(padre, impresora);
}

void Dialogos::CentrarSiPadreOculto(QWidget* caja, QWidget* padre)
{
    // Centred on a hidden parent, a box lands near the corner of the screen.
    if (!padre || padre->isVisible())
        return;
    // A box not yet shown has no final size; it is sized to its contents first, or it would be
    // centred by the wrong measures.
    caja->adjustSize();
    EncajePantalla::CentrarAntesDeMostrar(caja, padre->screen() ? padre->screen()
                                                                : QGuiApplication::primaryScreen());
}

void Dialogos::Pitar()
{
    QApplication::beep();
}

Dialogos& Dialogos::Actual()
{
    // Looked up at each call, so a change made by Instalar() counts from the next Actual() on; a
    // reference kept from before still points to the former object.
    return DialogosInstalados ? *DialogosInstalados : DialogosReales;
}

void Dialogos::Instalar(Dialogos* dialogos)
{
    // Only the pointer is kept: the object must stay alive until another one, or nullptr, is
    // installed.
    DialogosInstalados = dialogos;
}
