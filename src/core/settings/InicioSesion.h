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
    /** The program our entry starts; empty when there is no entry or it cannot be read. */
    virtual QString ProgramaPuesto() const;

    /**
     * At start: an entry that starts another program than programa (the one running, a
     * full path) is made to start it, so that the program that logs on is the one last
     * run after it moved (from its build folder to an installation). A program that runs
     * from its build folder (enCompilacion) leaves alone an entry whose program is still
     * there: an installation outlives a build folder. No entry, no change.
     */
    Resultado Seguir(const QString& programa, bool enCompilacion);

    /** The full name of our entry. */
    static QString Archivo();
    /** The value of the entry's Exec key that starts programa, quoted and escaped. */
    static QString ValorExec(const QString& programa);
    /** The program that an Exec value starts: the inverse of ValorExec, and the first word
     * of an unquoted value, looked up in PATH when it has no folder. */
    static QString ProgramaDeExec(const QString& valor);
    /** The whole text of the entry. */
    static QByteArray Contenido(const QString& programa);

    static InicioSesion& Actual();
    /** Installs the mechanism to use (nullptr brings back the real one). The caller keeps
     * ownership. */
    static void Instalar(InicioSesion* inicio);
};
