// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropiedadArchivos.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads owner and mode with lstat, and the peer's user with SO_PEERCRED. Both folder and type
// checks go through De(), so an installed object that overrides it changes their answers too.
const PropiedadArchivos DelSistema;
const PropiedadArchivos* Instalada = nullptr;
} // namespace

PropiedadArchivos::~PropiedadArchivos() = default;

PropiedadArchivos::Datos PropiedadArchivos::De(const QString& ruta) const
{
    struct stat datos = {};
    if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return {};
    return {true, datos.st_mode, datos.st_uid};
}

std::optional<uid_t> PropiedadArchivos::UsuarioDelOtroExtremo(qintptr descriptor) const
{
    struct ucred credenciales = {};
    socklen_t largo = sizeof(credenciales);
    // A short answer is refused as well: the fields left at zero would read as user 0, root.
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credenciales,
                     &largo) != 0 ||
        largo != sizeof(credenciales))
        return std::nullopt;
    return credenciales.uid;
}

uid_t PropiedadArchivos::Usuario()
{
    return ::getuid();
}

bool PropiedadArchivos::EsCarpetaPrivada(const QString& ruta) const
{
    const Datos datos = De(ruta);
    // The mask ignores the setuid, setgid and sticky bits: 02700 passes, 0750 does not.
    return datos.Existe && S_ISDIR(datos.Modo) && datos.Dueno == Usuario() &&
           (datos.Modo & 0777) == 0700;
}

bool PropiedadArchivos::EsAjeno(const QString& ruta, mode_t tipo) const
{
    // When De() finds nothing the answer is false, so false does not prove that the path exists.
    const Datos datos = De(ruta);
    return datos.Existe && ((datos.Modo & S_IFMT) != tipo || datos.Dueno != Usuario());
}

const PropiedadArchivos& PropiedadArchivos::Actual()
{
    return Instalada ? *Instalada : DelSistema;
}

void PropiedadArchivos::Instalar(const PropiedadArchivos* propiedad)
{
    Instalada = propiedad;
}
