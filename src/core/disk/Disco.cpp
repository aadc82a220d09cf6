// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/Disco.h"

#include "common/ErroresArchivo.h"
#include "disk/ErroresInyectados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Disco {

namespace {

using Operacion = ErroresInyectados::Operacion;

// Only for failures of Reemplazar up to the rename; once the new file is in place this sentence
// would be untrue. The leading space joins it to the reason before it.
const QString Intacto = QStringLiteral(" El archivo anterior sigue intacto.");

QByteArray Codificado(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

/** Writes all of bytes straight to the descriptor: 0, or the errno. */
int EscribirTodo(int descriptor, const QByteArray& bytes, const QString& ruta)
{
    qsizetype largo = bytes.size();
    const int inyectado = ErroresInyectados::Error(Operacion::Escritura, ruta);
    // With an injected error, half of the bytes really reach the file (5 of 10) before the error
    // is returned, so the callers' clean-up has a true partial write to undo.
    if (inyectado != 0)
        largo /= 2; // a device that fails half way
    const char* p = bytes.constData();
    while (largo > 0) {
        const ssize_t n = ::write(descriptor, p, static_cast<size_t>(largo));
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno and could repeat for ever, so it counts as an
        // input/output error.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        // write may take fewer bytes than asked; the loop goes on with the rest.
        p += n;
        largo -= n;
    }
    return inyectado;
}

int SincronizarDescriptor(int descriptor, const QString& ruta)
{
    if (const int inyectado = ErroresInyectados::Error(Operacion::Sincronizacion, ruta))
        return inyectado;
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

int CortarDescriptor(int descriptor, qint64 tamano)
{
    // Repeated while a signal interrupts it; any other errno ends the loop and goes to the caller.
    while (::ftruncate(descriptor, static_cast<off_t>(tamano)) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int SincronizarCarpeta(const QString& ruta)
{
    if (const int inyectado = ErroresInyectados::Error(Operacion::Carpeta, ruta))
        return inyectado;
    // A created, renamed or removed name is an entry of the folder, which flushing the file itself
    // need not cover. For /a/b/x the folder opened is /a/b.
    const int fd = ::open(Codificado(QFileInfo(ruta).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The errno is taken before close, which could overwrite it.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

Resultado FalloCarpeta(int error)
{
    // A failed answer here does not mean that the change was undone: the new state is already
    // visible, and only its survival of a power cut is in doubt.
    return Resultado::Fallo(QStringLiteral("El cambio se ha hecho, pero no se ha podido asegurar "
                                           "en el disco: ") +
                                ErroresArchivo::Motivo(error),
                            error);
}

/**
 * The end of a change of a folder's entries: the failure of the change itself, with what it
 * was (“No se puede borrar”), or else the flush of the folder that holds ruta.
 */
Resultado AsegurarCambio(int error, const QString& accion, const QString& ruta)
{
    // When the change itself failed there is no new entry to secure, so its errno is reported and
    // the folder is not flushed.
    if (error != 0)
        return Resultado::Fallo(accion + QStringLiteral(": ") + ErroresArchivo::Motivo(error),
                                error);
    if (const int carpeta = SincronizarCarpeta(ruta))
        return FalloCarpeta(carpeta);
    return Resultado::Bien();
}

QString NoReemplazable(const QString& ruta)
{
    return QStringLiteral("No se puede reemplazar: ") + ErroresArchivo::MotivoNoRegular(ruta);
}

} // namespace

bool SePuedeReemplazar(const QString& ruta)
{
    const QFileInfo info(ruta);
    // QFileInfo follows links, so a link whose target is missing counts as nothing there, while a
    // link to a folder is refused.
    return !info.exists() || info.isFile();
}

Resultado Reemplazar(const QString& ruta, const QByteArray& bytes)
{
    if (!SePuedeReemplazar(ruta))
        return Resultado::Fallo(NoReemplazable(ruta));
    if (const int error = ErroresInyectados::Error(Operacion::Creacion, ruta))
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1").arg(ErroresArchivo::Motivo(error)), error);
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1.").arg(archivo.errorString()));
    // Writes to the descriptor, past the buffer of QSaveFile, so that the errno is known and the
    // flush that follows covers all the bytes.
    int error = EscribirTodo(archivo.handle(), bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(archivo.handle(), ruta);
    // Comes after the flush because the contents must be on disk before the name points to them;
    // otherwise a power cut could leave ruta with an incomplete file.
    if (error == 0)
        error = ErroresInyectados::Error(Operacion::Renombrado, ruta);
    if (error != 0) {
        // Drops the temporary file; ruta has not been touched up to this point.
        archivo.cancelWriting();
        return Resultado::Fallo(ErroresArchivo::Motivo(error) + Intacto, error);
    }
    // Another link may have been put in its place meanwhile: QSaveFile would rename over it.
    if (!SePuedeReemplazar(ruta)) {
        archivo.cancelWriting();
        return Resultado::Fallo(NoReemplazable(ruta));
    }
    // The rename happens here. A failure before it leaves the old contents, and one after it can
    // only concern the flush of the folder.
    if (!archivo.commit())
        return Resultado::Fallo(archivo.errorString() + QLatin1Char('.') + Intacto);
    if (const int carpeta = SincronizarCarpeta(ruta))
        return FalloCarpeta(carpeta);
    return Resultado::Bien();
}

Resultado CrearNuevo(const QString& ruta, const QByteArray& bytes)
{
    int error = ErroresInyectados::Error(Operacion::Creacion, ruta);
    // O_EXCL joins the check and the creation in one step, so a file that appears at the same
    // moment is not overwritten, and a link at ruta is refused too. Mode 0600 gives access to the
    // owner alone.
    const int fd = error != 0 ? -1
                              : ::open(Codificado(ruta).constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // errno means something only if open really ran; an injected error is kept as it is.
        if (error == 0)
            error = errno;
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1").arg(ErroresArchivo::Motivo(error)), error);
    }
    error = EscribirTodo(fd, bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(fd, ruta);
    ::close(fd);
    // The partial file can be removed by name because O_EXCL ensures that this call created it.
    if (error != 0) {
        ::unlink(Codificado(ruta).constData());
        return Resultado::Fallo(ErroresArchivo::Motivo(error), error);
    }
    if (const int carpeta = SincronizarCarpeta(ruta))
        return FalloCarpeta(carpeta);
    return Resultado::Bien();
}

Resultado Anadir(QFileDevice& archivo, const QByteArray& bytes, qint64 tamanoPrevio)
{
    const QString ruta = archivo.fileName();
    int error = EscribirTodo(archivo.handle(), bytes, ruta);
    // A failed flush is treated like a failed write: even a line written whole is taken back, so
    // that a failure means the line was not added.
    if (error == 0)
        error = SincronizarDescriptor(archivo.handle(), ruta);
    if (error == 0)
        return Resultado::Bien();
    // Take back a part of a line, so that the file stays as it was.
    const Resultado recorte = Recortar(archivo, tamanoPrevio);
    // If a file of 400 bytes got 15 of a 30-byte line, it is cut from 415 back to 400. Both
    // failures below carry the errno of the append; the reason of a failed cut goes only into the
    // text.
    if (!recorte.Correcta)
        return Resultado::Fallo(ErroresArchivo::Motivo(error) +
                                    QStringLiteral(" Tampoco se ha podido quitar lo que llegó a "
                                                   "escribirse: ") +
                                    recorte.Motivo,
                                error);
    return Resultado::Fallo(ErroresArchivo::Motivo(error), error);
}

Resultado Recortar(QFileDevice& archivo, qint64 tamano)
{
    const QString ruta = archivo.fileName();
    // On the descriptor: QFileDevice::resize would first flush what failed.
    int error = CortarDescriptor(archivo.handle(), tamano);
    // The shorter length is flushed as well, or the bytes cut off could be back after a power cut.
    if (error == 0)
        error = SincronizarDescriptor(archivo.handle(), ruta);
    if (error != 0)
        return Resultado::Fallo(ErroresArchivo::Motivo(error), error);
    return Resultado::Bien();
}

Resultado Borrar(const QString& ruta)
{
    const QFileInfo info(ruta);
    // exists follows links and says no for one whose target is missing, so isSymLink is needed to
    // find such a link and remove it.
    if (!info.exists() && !info.isSymLink())
        return Resultado::Bien();
    int error = ErroresInyectados::Error(Operacion::Borrado, ruta);
    if (error == 0 && ::unlink(Codificado(ruta).constData()) != 0)
        error = errno;
    // Something else removed it between the check and unlink; the wanted state is reached, so this
    // is a success.
    if (error == ENOENT)
        return Resultado::Bien();
    return AsegurarCambio(error, QStringLiteral("No se puede borrar"), ruta);
}

Resultado CrearCarpeta(const QString& ruta)
{
    const QFileInfo info(ruta);
    // A link to a folder is accepted as a folder, since isDir follows it.
    if (info.isDir())
        return Resultado::Bien();
    if (info.exists() || info.isSymLink())
        return Resultado::Fallo(QStringLiteral("Existe y no es una carpeta."), EEXIST);
    int error = ErroresInyectados::Error(Operacion::Creacion, ruta);
    // mkpath only tells whether it worked, so EIO stands in for the missing errno.
    if (error == 0 && !QDir().mkpath(ruta))
        error = EIO;
    return AsegurarCambio(error, QStringLiteral("No se puede crear"), ruta);
}

Resultado BorrarCarpeta(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists() && !info.isSymLink())
        return Resultado::Bien();
    // A link to a folder goes to Borrar, which unlinks the link and leaves the target and its
    // contents alone.
    if (!info.isDir() || info.isSymLink())
        return Borrar(ruta);
    int error = ErroresInyectados::Error(Operacion::Borrado, ruta);
    // The removal is not atomic: after a failure part of the contents may already be gone. As
    // there is no errno to read, EIO is reported.
    if (error == 0 && !QDir(ruta).removeRecursively())
        error = EIO;
    return AsegurarCambio(error, QStringLiteral("No se puede borrar"), ruta);
}

Resultado Renombrar(const QString& origen, const QString& destino)
{
    int error = ErroresInyectados::Error(Operacion::Renombrado, origen);
    // RENAME_NOREPLACE lets the kernel check and rename in one step, giving EEXIST if destino is
    // taken; a separate check would leave a gap between the two.
    if (error == 0 && ::renameat2(AT_FDCWD, Codificado(origen).constData(), AT_FDCWD,
                                  Codificado(destino).constData(), RENAME_NOREPLACE) != 0) {
        error = errno;
        // A file system that cannot refuse to replace: a link, then the old name goes.
        if (error == EINVAL || error == ENOSYS) {
            error = 0;
            // link also fails with EEXIST when destino exists, so the rule of not replacing holds
            // here too. The new name is made before the old one goes, so the file is not without a
            // name in between.
            if (::link(Codificado(origen).constData(), Codificado(destino).constData()) != 0)
                error = errno;
            else if (::unlink(Codificado(origen).constData()) != 0)
                error = errno;
        }
    }
    return AsegurarCambio(error, QStringLiteral("No se puede cambiar de nombre"), destino);
}

Resultado GuardarCon(const QString& ruta, const std::function<bool()>& escribir)
{
    if (const int error = ErroresInyectados::Error(Operacion::Escritura, ruta))
        return Resultado::Fallo(ErroresArchivo::Motivo(error), error);
    // A device that says it kept what it did not: only reading it back tells.
    if (ErroresInyectados::Error(Operacion::Perdida, ruta) != 0)
        return Resultado::Bien();
    // escribir gives only yes or no, so this failure has no errno and Error stays 0.
    if (!escribir())
        return Resultado::Fallo(QStringLiteral("No se ha podido escribir."));
    int error = 0;
    // A descriptor for reading is enough, as fsync flushes the file whoever wrote it. O_NONBLOCK
    // keeps open from waiting for a writer should ruta be a FIFO.
    const int fd = ::open(Codificado(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
    } else {
        error = SincronizarDescriptor(fd, ruta);
        ::close(fd);
    }
    // The text says that the file was written because the new contents are already there; they are
    // not rolled back.
    if (error != 0)
        return Resultado::Fallo(
            QStringLiteral("Se ha escrito, pero no se ha podido asegurar en el disco: ") +
                ErroresArchivo::Motivo(error),
            error);
    if (const int carpeta = SincronizarCarpeta(ruta))
        return FalloCarpeta(carpeta);
    return Resultado::Bien();
}

} // namespace Disco
