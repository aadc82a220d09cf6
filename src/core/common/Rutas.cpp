// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Rutas.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace Rutas {

namespace {

/** A folder, not a link, of this user's own and mode 0700, as the single-instance check takes it.
 */
bool EsPrivada(const QString& carpeta)
{
    struct stat datos = {};
    // lstat examines the entry itself instead of following a link. The mask leaves the sticky and
    // set-id bits out of the comparison.
    return ::lstat(QFile::encodeName(carpeta).constData(), &datos) == 0 && S_ISDIR(datos.st_mode) &&
           datos.st_uid == ::getuid() && (datos.st_mode & 0777) == 0700;
}

QString UbicacionDatos()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarimetro");
}

} // namespace

QString CarpetaDatos()
{
    const QString carpeta = UbicacionDatos();
    // The answer is dropped, so the path comes back even when the folder could not be made.
    QDir().mkpath(carpeta);
    return carpeta;
}

QString ArchivoLlamadas()
{
    return CarpetaDatos() + QStringLiteral("/llamadas.rdl");
}

QString ArchivoAntiguas()
{
    return CarpetaDatos() + QStringLiteral("/antiguas.rdl");
}

QString CarpetaHistorial()
{
    // Starts from UbicacionDatos, not CarpetaDatos, so asking for this path creates nothing.
    return UbicacionDatos() + QStringLiteral("/historial");
}

QString ArchivoAjustes()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarimetro/Tarimetro.conf");
}

QString CarpetaReserva()
{
    const QString sesion = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (sesion.isEmpty() || !EsPrivada(sesion))
        return QString();
    const QString carpeta = sesion + QStringLiteral("/tarimetro");
    ::mkdir(QFile::encodeName(carpeta).constData(), 0700);
    // mkdir also fails when the folder is already there, so its answer is ignored and this check
    // decides: a link, another owner or a mode other than 0700 gives an empty path.
    return EsPrivada(carpeta) ? carpeta : QString();
}

QStringList EntradasQueEmpiezan(const QDir& carpeta, const QString& comienzo, qsizetype resto,
                                QDir::Filters filtros, QDir::SortFlags orden)
{
    const Qt::CaseSensitivity letras =
        filtros.testFlag(QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList entradas = carpeta.entryList(filtros, orden);
    // The start is compared literally, so * or ? in comienzo is no wildcard, and the order from
    // entryList is kept. With a comienzo of 5 characters and resto 4, only names of 9 remain; a
    // negative resto accepts any length.
    entradas.removeIf([&](const QString& nombre) {
        return !nombre.startsWith(comienzo, letras) ||
               (resto >= 0 && nombre.size() != comienzo.size() + resto);
    });
    return entradas;
}

} // namespace Rutas
