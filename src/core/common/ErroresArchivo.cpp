// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErroresArchivo.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace ErroresArchivo {

// Composes the Spanish texts for file errors: Mensaje puts the path quoted by Nombre into the
// caller's template and appends a reason, which Motivo can supply from an errno value and
// MotivoNoRegular from the kind of path.
QString Nombre(const QString& ruta)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(ruta) + QLatin1Char('"');
}

QString Mensaje(const QString& texto, const QString& ruta, const QString& motivo)
{
    // The reason is joined after the substitution, so a "%1" inside it is left alone.
    const QString cabecera = texto.arg(Nombre(ruta));
    return motivo.isEmpty() ? cabecera : cabecera + QStringLiteral(":\n") + motivo;
}

QString Motivo(int error)
{
    switch (error) {
    // Zero is no error code, and the system's text for it would speak of success.
    case 0:
        return QStringLiteral("Error desconocido.");
    case ENOSPC:
        return QStringLiteral("No queda espacio en el disco.");
#ifdef EDQUOT
    // EDQUOT is not defined on every platform, hence the guard.
    case EDQUOT:
        return QStringLiteral("Se ha agotado la cuota de disco del usuario.");
#endif
    case EIO:
        return QStringLiteral("Error de entrada/salida del disco.");
    case EROFS:
        return QStringLiteral("El disco es de solo lectura.");
    case EACCES:
    case EPERM:
        return QStringLiteral("No tiene permiso para escribir en él.");
    case ENOENT:
        return QStringLiteral("No existe el archivo o su carpeta.");
    case ENOTDIR:
        return QStringLiteral("Una parte de la ruta no es una carpeta.");
    case EISDIR:
        return QStringLiteral("Es una carpeta.");
    case EFBIG:
        return QStringLiteral("El archivo es demasiado grande.");
    default:
        // fromLocal8Bit copies the text at once, as a later strerror call may overwrite its
        // buffer. The language of this text is up to the system.
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

QString MotivoNoRegular(const QString& ruta)
{
    const QFileInfo info(ruta);
    // isDir follows symbolic links, so a link to a folder is reported as a folder.
    if (info.isDir())
        return QStringLiteral("es una carpeta, no un archivo.");
    return QStringLiteral("no es un archivo normal (es un dispositivo, una tubería o un "
                          "enlace a uno de ellos).");
}

} // namespace ErroresArchivo
