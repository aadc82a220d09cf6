// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

/**
 * The opening of the display by QApplication, which Qt ends with abort() and a few
 * lines in English when it fails (no X and no Wayland, a DISPLAY nobody answers, a
 * platform that does not exist). While an object lives, Qt's messages are held back,
 * and a fatal one ends the program at once with one Spanish line and status 1. When
 * it goes (the display is open), what was held back is written as Qt would have.
 */
class AperturaPantalla
{
public:
    /** argumentos: the program's, for a -platform of Qt's among them. */
    explicit AperturaPantalla(const QStringList& argumentos);
    ~AperturaPantalla();
    AperturaPantalla(const AperturaPantalla&) = delete;
    AperturaPantalla& operator=(const AperturaPantalla&) = delete;

    /** The line (without its end) said when no display opens, from the environment. */
    static QString Motivo(const QStringList& argumentos);

private:
    struct Retenido
    {
        QtMsgType Tipo;
        QByteArray Archivo;
        int Linea;
        QByteArray Funcion;
        QByteArray Categoria;
        QString Texto;
    };

    static void Atender(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto);

    static AperturaPantalla* s_Actual;
    QStringList m_Argumentos;
    std::vector<Retenido> m_Retenidos;
};
