// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Dialogos.h"

#include <QList>
#include <QQueue>
#include <QStringList>

/**
 * Dialogs that never block: each call is recorded and answered from the queue
 * of answers the test prepared (or with the default button, a cancel, an empty
 * name when the queue is empty). Installed while it lives.
 */
class DialogosDePrueba : public Dialogos
{
public:
    struct MensajeMostrado
    {
        QMessageBox::Icon Icono;
        QString Titulo;
        QString Texto;
        QMessageBox::StandardButtons Botones;
        QMessageBox::StandardButton PorDefecto;
    };

    struct EntradaMostrada
    {
        QString Titulo;
        QString Pregunta;
        QString Propuesta;
    };

    struct ArchivoPedido
    {
        QString Titulo;
        QString Filtro;
        QString Carpeta;
    };

    DialogosDePrueba();
    ~DialogosDePrueba() override;

    QMessageBox::StandardButton Mensaje(QWidget* padre, QMessageBox::Icon icono,
                                        const QString& titulo, const QString& texto,
                                        QMessageBox::StandardButtons botones,
                                        QMessageBox::StandardButton porDefecto) override;
    std::optional<QString> Entrada(QWidget* padre, const QString& titulo, const QString& pregunta,
                                   const QString& propuesta) override;
    QString ArchivoParaAbrir(QWidget* padre, const QString& titulo, const QString& filtro,
                             const QString& carpeta) override;
    ArchivoElegido ArchivoParaGuardar(QWidget* padre, const QString& titulo, const QString& filtro,
                                      const QString& carpeta) override;
    std::optional<QFont> Fuente(QWidget* padre, const QFont& inicial) override;
    bool Imprimir(QWidget* padre, QPrinter& impresora) override;
    void Pitar() override { ++Pitidos; }

    // Answers, taken in order.
    QQueue<QMessageBox::StandardButton> Respuestas;
    QQueue<std::optional<QString>> Entradas;
    QQueue<QString> Archivos;
    /** The file type each save dialog reports, in order; none (empty) once the queue is empty. */
    QQueue<QString> FiltrosElegidos;
    QQueue<std::optional<QFont>> Fuentes;
    QQueue<bool> Impresiones;

    // What was shown.
    QList<MensajeMostrado> Mensajes;
    QList<EntradaMostrada> EntradasMostradas;
    QList<ArchivoPedido> ArchivosPedidos;
    int Pitidos = 0;
};
