// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ListadoLlamadas.h"
#include "platform/Impresion.h"

#include <QString>
#include <QVector>

class QFont;
class QPrinter;
class QWidget;

/**
 * A window's printer, kept for the window's life so that the printer chosen is proposed
 * again. It is made at the first print by the printing module (Qt PrintSupport), loaded
 * then from beside the program; without the module there is no printer and Aviso() says
 * why.
 */
class Impresora
{
public:
    Impresora();
    ~Impresora();
    Impresora(const Impresora&) = delete;
    Impresora& operator=(const Impresora&) = delete;

    /** The printer, made at the first call; null when the module cannot be loaded. */
    QPrinter* Dispositivo();

    /**
     * The print dialog for the printer, over ventana: false when it is cancelled, and when
     * the module cannot be loaded, which a box tells the user (Aviso()) in its place.
     */
    bool Elegir(QWidget* ventana);

    /** The call listing on A4 (see Impresion::ImprimirListado); false without a printer. */
    bool ImprimirListado(const QFont& fuente, const QVector<ListadoLlamadas::Linea>& cabecera,
                         const QVector<ListadoLlamadas::Linea>& titulos,
                         const QVector<ListadoLlamadas::Linea>& llamadas);

    /** A table and its picture (see Impresion::ImprimirTabla); false without a printer. */
    bool ImprimirTabla(const QFont& fuente, const Impresion::Tabla& tabla);

    /** The printing module, loaded at the first call; null when it cannot be loaded. */
    static Impresion* Modulo();
    /** The message for the user when the module cannot be loaded. */
    static QString Aviso();

    /** Where the program in carpetaPrograma finds its printing module. */
    static QString RutaModulo(const QString& carpetaPrograma);
    /** Loads the module from ruta from now on (an empty ruta brings back the program's own). */
    static void UsarModulo(const QString& ruta);

private:
    Impresion* m_Modulo = nullptr;
    QPrinter* m_Impresora = nullptr;
};
