// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

/**
 * Who owns a file, with what mode, and which user is at the other end of a local
 * socket: what the single-instance check trusts before it uses a folder, a lock or
 * a socket. PropiedadArchivos::Actual() answers from the system; tests install one of
 * their own to play another user, which a test run as root cannot be.
 */
class PropiedadArchivos
{
public:
    struct Datos
    {
        bool Existe = false; ///< false also when it cannot be looked at
        mode_t Modo = 0;     ///< type and permissions, as st_mode
        uid_t Dueno = 0;
    };

    virtual ~PropiedadArchivos();

    /** What stands at ruta itself (a symbolic link is not followed). */
    virtual Datos De(const QString& ruta) const;
    /** The user of the process at the other end of a connected local socket. */
    virtual std::optional<uid_t> UsuarioDelOtroExtremo(qintptr descriptor) const;

    /** This process's user. */
    static uid_t Usuario();
    /** A folder that is this user's own, not a link, and that nobody else can enter (0700). */
    bool EsCarpetaPrivada(const QString& ruta) const;
    /** Something at ruta that another user owns, or that is not of the type tipo (S_IF…). */
    bool EsAjeno(const QString& ruta, mode_t tipo) const;

    static const PropiedadArchivos& Actual();
    /** Installs the answers to use (nullptr brings back the system's). The caller keeps it. */
    static void Instalar(const PropiedadArchivos* propiedad);
};
