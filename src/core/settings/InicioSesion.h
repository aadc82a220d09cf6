// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"

#include <QString>

/**
 * Starting the program when the user logs on: the user's XDG autostart entry
 * "tarimetro.desktop" (in ~/.config/autostart). Only that one file is ever
 * written or removed; other programs' entries are left alone. Tests may install
 * their own.
 */
class InicioSesion
{
public:
    virtual ~InicioSesion();

    /** Writes our entry, starting programa (a full path), for good. */
    virtual Resultado Poner(const QString& programa);
    /** Removes our entry; it works when it is gone (or was never there). */
    virtual Resultado Quitar();
    virtual bool Puesto() const;

    /** The full name of our entry. */
    static QString Archivo();
    /** The value of the entry's Exec key that starts programa, quoted and escaped. */
    static QString ValorExec(const QString& programa);
    /** The whole text of the entry. */
    static QByteArray Contenido(const QString& programa);

    static InicioSesion& Actual();
    /** Installs the mechanism to use (nullptr brings back the real one). The caller keeps
     * ownership. */
    static void Instalar(InicioSesion* inicio);
};
