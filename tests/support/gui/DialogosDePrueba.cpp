// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/DialogosDePrueba.h"

#include "platform/Impresora.h"

// Answers dialogs from queues the test fills beforehand, taking replies from the front, so they
// must be queued in the order the dialogs will open. Message, input and file calls are recorded
// before they are answered, even when the reply is a fallback; Fuente and Imprimir record nothing.
// Construction installs this object and destruction installs nullptr, so the lives of two
// instances should not overlap.
DialogosDePrueba::DialogosDePrueba()
{
    Dialogos::Instalar(this);
    // The windows print through the printing module of this build.
    Impresora::UsarModulo(QStringLiteral(MODULO_IMPRESION));
}

DialogosDePrueba::~DialogosDePrueba()
{
    Dialogos::Instalar(nullptr);
    Impresora::UsarModulo(QString());
}

QMessageBox::StandardButton DialogosDePrueba::Mensaje(QWidget*, QMessageBox::Icon icono,
                                                      const QString& titulo, const QString& texto,
                                                      QMessageBox::StandardButtons botones,
                                                      QMessageBox::StandardButton porDefecto)
{
    // An empty title is recorded as "Tarimetro", so checks on Titulo must expect that name.
    Mensajes.append({icono, titulo.isEmpty() ? QStringLiteral("Tarimetro") : titulo, texto, botones,
                     porDefecto});
    if (!Respuestas.isEmpty())
        return Respuestas.dequeue();
    // Without a queued answer or a default button, Yes|No gives NoButton, while Ok|Cancel gives
    // Ok.
    if (porDefecto != QMessageBox::NoButton)
        return porDefecto;
    return botones.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
}

std::optional<QString> DialogosDePrueba::Entrada(QWidget*, const QString& titulo,
                                                 const QString& pregunta, const QString& propuesta)
{
    EntradasMostradas.append({titulo, pregunta, propuesta});
    // A queued nullopt also cancels, whereas a queued empty string is an accepted, empty entry.
    if (Entradas.isEmpty())
        return std::nullopt;
    return Entradas.dequeue();
}

QString DialogosDePrueba::ArchivoParaAbrir(QWidget*, const QString& titulo, const QString& filtro,
                                           const QString& carpeta)
{
    ArchivosPedidos.append({titulo, filtro, carpeta});
    return Archivos.isEmpty() ? QString() : Archivos.dequeue();
}

Dialogos::ArchivoElegido DialogosDePrueba::ArchivoParaGuardar(QWidget*, const QString& titulo,
                                                              const QString& filtro,
                                                              const QString& carpeta)
{
    ArchivosPedidos.append({titulo, filtro, carpeta});
    ArchivoElegido elegido;
    // Names come from the queue ArchivoParaAbrir also uses; filters advance separately, so a
    // cancelled save still consumes one.
    elegido.Nombre = Archivos.isEmpty() ? QString() : Archivos.dequeue();
    elegido.Filtro = FiltrosElegidos.isEmpty() ? QString() : FiltrosElegidos.dequeue();
    return elegido;
}

std::optional<QFont> DialogosDePrueba::Fuente(QWidget*, const QFont&)
{
    if (Fuentes.isEmpty())
        return std::nullopt;
    return Fuentes.dequeue();
}

bool DialogosDePrueba::Imprimir(QWidget*, QPrinter&)
{
    return Impresiones.isEmpty() ? false : Impresiones.dequeue();
}
