// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/Reemplazo.h"

#include "common/ErroresArchivo.h"
#include "disk/Disco.h"
#include "disk/ErroresInyectados.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Reemplazo {

namespace {

using Operacion = ErroresInyectados::Operacion;

Resultado Fallo(const QString& motivo)
{
    return Resultado{false, motivo};
}

// A missing path is accepted, since there is nothing to lose. Both tests follow symbolic links, so
// a link to a regular file passes too.
bool SePuedeReemplazar(const QString& ruta)
{
    const QFileInfo info(ruta);
    return !info.exists() || info.isFile();
}

/** 0, or the errno of the first failure of writing and flushing the bytes. */
int Volcar(QSaveFile& archivo, const QByteArray& bytes, const QString& ruta)
{
    if (const int inyectado = ErroresInyectados::Error(Operacion::Escritura, ruta))
        return inyectado;
    // flush() hands the buffered bytes to the system first, because fsync below covers only what
    // has left the process.
    if (archivo.write(bytes) != bytes.size() || !archivo.flush())
        return EIO;
    if (const int inyectado = ErroresInyectados::Error(Operacion::Sincronizacion, ruta))
        return inyectado;
#ifdef Q_OS_UNIX
    if (::fsync(archivo.handle()) != 0)
        return errno;
#endif
    // The rename itself happens in commit(), but its injected failure is answered here so that
    // Escribir cancels as for any other error.
    return ErroresInyectados::Error(Operacion::Renombrado, ruta);
}

} // namespace

Resultado Escribir(const QString& ruta, const QByteArray& bytes)
{
    if (!SePuedeReemplazar(ruta))
        return Fallo(QStringLiteral("No se puede reemplazar: ") +
                     ErroresArchivo::MotivoNoRegular(ruta));
    // The bytes go to a temporary file; ruta keeps its old contents until commit() renames over
    // it.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return Fallo(QStringLiteral("No se puede crear: %1.").arg(archivo.errorString()));
    if (const int error = Volcar(archivo, bytes, ruta)) {
        archivo.cancelWriting();
        return Fallo(ErroresArchivo::Motivo(error));
    }
    if (!archivo.commit())
        return Fallo(archivo.errorString() + QLatin1Char('.'));
    // The rename changes the folder's entries, which the fsync of the file does not cover.
    Disco::SincronizarCarpetaDe(ruta);
    return Resultado{true, QString()};
}

} // namespace Reemplazo
