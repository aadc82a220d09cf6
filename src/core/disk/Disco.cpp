// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/Disco.h"

#include "common/ErroresArchivo.h"
#include "common/Rutas.h"
#include "disk/ErroresInyectados.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <cstdlib>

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

/**
 * An injected failure of a flush fails the system's flush itself (on no descriptor), so that a
 * test sees the flush asked of the system.
 */
int Sincronizado(int descriptor, int inyectado)
{
    if (::fsync(inyectado != 0 ? -1 : descriptor) == 0)
        return 0;
    return inyectado != 0 ? inyectado : errno;
}

int SincronizarDescriptor(int descriptor, const QString& ruta)
{
    return Sincronizado(descriptor, ErroresInyectados::Error(Operacion::Sincronizacion, ruta));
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
    const int inyectado = ErroresInyectados::Error(Operacion::Carpeta, ruta);
    const int fd = ::open(Codificado(QFileInfo(ruta).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return inyectado != 0 ? inyectado : errno;
    const int error = Sincronizado(fd, inyectado);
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

// ---------------------------------------------------------------------------
// The ended periods' logs

QByteArray Real(const QByteArray& ruta)
{
    char* real = ::realpath(ruta.constData(), nullptr);
    if (real == nullptr)
        return QByteArray();
    QByteArray texto(real);
    std::free(real);
    return texto;
}

/**
 * ruta as the system reaches it: absolute, its folders' links and ".." resolved, and the
 * last link too when seguirUltimo. A part that does not exist yet stays as written.
 */
QByteArray Ubicacion(const QString& ruta, bool seguirUltimo)
{
    QByteArray actual = Codificado(ruta);
    if (!actual.startsWith('/'))
        actual = Codificado(QDir::currentPath()) + '/' + actual;
    for (int saltos = 0; seguirUltimo && saltos < 40; ++saltos) {
        char destino[PATH_MAX];
        const ssize_t largo = ::readlink(actual.constData(), destino, sizeof destino - 1);
        if (largo <= 0)
            break;
        const QByteArray enlace(destino, largo);
        actual =
            enlace.startsWith('/') ? enlace : actual.left(actual.lastIndexOf('/') + 1) + enlace;
    }
    while (actual.size() > 1 && actual.endsWith('/'))
        actual.chop(1);
    const QByteArray ultimo = actual.mid(actual.lastIndexOf('/') + 1);
    if (ultimo == "." || ultimo == "..") {
        const QByteArray real = Real(actual);
        return real.isEmpty() ? actual : real;
    }
    QByteArray resto;
    QByteArray carpeta = actual;
    while (carpeta.size() > 1) {
        const qsizetype barra = carpeta.lastIndexOf('/');
        const QByteArray nombre = carpeta.mid(barra + 1);
        carpeta = barra <= 0 ? QByteArray("/") : carpeta.left(barra);
        resto = resto.isEmpty() ? nombre : nombre + '/' + resto;
        const QByteArray real = Real(carpeta);
        if (!real.isEmpty())
            return (real == "/" ? QByteArray() : real) + '/' + resto;
    }
    return actual;
}

QByteArray CarpetaConcluidos()
{
    return Ubicacion(Rutas::CarpetaHistorial(), true);
}

bool Dentro(const QByteArray& ruta, const QByteArray& carpeta)
{
    return ruta == carpeta || (ruta.startsWith(carpeta) && ruta.size() > carpeta.size() &&
                               ruta.at(carpeta.size()) == '/');
}

/** An ended period's log, or the place of one: a "….rdl" anywhere in the history folder. */
bool Concluido(const QByteArray& ubicacion)
{
    const QByteArray historial = CarpetaConcluidos();
    return ubicacion != historial && Dentro(ubicacion, historial) && ubicacion.endsWith(".rdl");
}

/** The history folder, a folder in it, or a folder that holds it. */
bool AbarcaConcluidos(const QByteArray& ubicacion)
{
    const QByteArray historial = CarpetaConcluidos();
    return Dentro(ubicacion, historial) || Dentro(historial, ubicacion);
}

/** Whether the open descriptor is an ended period's log under any name (a hard link too). */
bool DescriptorConcluido(int descriptor)
{
    struct stat datos = {};
    if (descriptor < 0 || ::fstat(descriptor, &datos) != 0 || !S_ISREG(datos.st_mode))
        return false;
    QDirIterator entradas(QString::fromLocal8Bit(CarpetaConcluidos()), {QStringLiteral("*.rdl")},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                          QDirIterator::Subdirectories);
    while (entradas.hasNext()) {
        struct stat otro = {};
        if (::lstat(Codificado(entradas.next()).constData(), &otro) == 0 &&
            otro.st_dev == datos.st_dev && otro.st_ino == datos.st_ino)
            return true;
    }
    return false;
}

Resultado Rechazo()
{
    return Resultado::Fallo(MotivoConcluido(), EPERM);
}

/** A rename that never replaces what is at destino: 0, or the errno. */
int RenombrarSinReemplazar(const QString& origen, const QString& destino)
{
    const QByteArray de = Codificado(origen);
    const QByteArray a = Codificado(destino);
    int error = ErroresInyectados::Error(Operacion::SinExclusivo, destino);
    if (error == 0 &&
        ::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (error == 0)
        error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    // A file system that cannot refuse to replace (an NFS home): a second name, then the
    // first goes. A folder cannot take a second name: it is renamed when nothing is there.
    if (::link(de.constData(), a.constData()) == 0)
        return ::unlink(de.constData()) == 0 ? 0 : errno;
    error = errno;
    struct stat datos = {};
    if (error != EPERM || ::lstat(de.constData(), &datos) != 0 || !S_ISDIR(datos.st_mode))
        return error;
    if (::lstat(a.constData(), &datos) == 0)
        return EEXIST;
    return ::rename(de.constData(), a.constData()) == 0 ? 0 : errno;
}

/** Six ASCII letters after the name, as QSaveFile leaves them: what QuitarTemporales removes. */
QString NombreTemporal(const QString& ruta)
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString nombre = ruta + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        nombre += QLatin1Char(letras[QRandomGenerator::global()->bounded(52)]);
    return nombre;
}

/** Atomic replace: the body of Reemplazar, told whether an ended period's log may be the one. */
Resultado Sustituir(const QString& ruta, const QByteArray& bytes, bool concluidoPermitido)
{
    if (!SePuedeReemplazar(ruta))
        return Resultado::Fallo(NoReemplazable(ruta));
    if (!concluidoPermitido && Concluido(Ubicacion(ruta, true)))
        return Rechazo();
    if (const int error = ErroresInyectados::Error(Operacion::Creacion, ruta))
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1").arg(ErroresArchivo::Motivo(error)), error);
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1.").arg(archivo.errorString()));
    int error = EscribirTodo(archivo.handle(), bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(archivo.handle(), ruta);
    if (error != 0) {
        archivo.cancelWriting();
        return Resultado::Fallo(ErroresArchivo::Motivo(error) + Intacto, error);
    }
    // Another link may have been put in its place meanwhile: QSaveFile would rename over it.
    if (!SePuedeReemplazar(ruta) || (!concluidoPermitido && Concluido(Ubicacion(ruta, true)))) {
        archivo.cancelWriting();
        return SePuedeReemplazar(ruta) ? Rechazo() : Resultado::Fallo(NoReemplazable(ruta));
    }
    // A rename that fails is the commit's own failure: QSaveFile then removes its file.
    const int renombrado = ErroresInyectados::Error(Operacion::Renombrado, ruta);
    if (renombrado != 0)
        archivo.cancelWriting();
    if (!archivo.commit())
        return Resultado::Fallo((renombrado != 0 ? ErroresArchivo::Motivo(renombrado)
                                                 : archivo.errorString() + QLatin1Char('.')) +
                                    Intacto,
                                renombrado);
    if (const int carpeta = SincronizarCarpeta(ruta))
        return FalloCarpeta(carpeta);
    return Resultado::Bien();
}

/** A new file put in place whole, never over anything: written beside it, then renamed. */
Resultado CrearEntero(const QString& ruta, const QByteArray& bytes)
{
    int error = ErroresInyectados::Error(Operacion::Creacion, ruta);
    QString temporal;
    int fd = -1;
    for (int intento = 0; error == 0 && fd < 0 && intento < 100; ++intento) {
        temporal = NombreTemporal(ruta);
        fd =
            ::open(Codificado(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            error = errno;
    }
    if (fd < 0)
        return Resultado::Fallo(QStringLiteral("No se puede crear: %1")
                                    .arg(ErroresArchivo::Motivo(error != 0 ? error : EEXIST)),
                                error != 0 ? error : EEXIST);
    error = EscribirTodo(fd, bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(fd, ruta);
    ::close(fd);
    if (error == 0)
        error = ErroresInyectados::Error(Operacion::Renombrado, ruta);
    if (error == 0)
        error = RenombrarSinReemplazar(temporal, ruta);
    if (error != 0) {
        ::unlink(Codificado(temporal).constData());
        return Resultado::Fallo(ErroresArchivo::Motivo(error), error);
    }
    if (const int carpeta = SincronizarCarpeta(ruta))
        return FalloCarpeta(carpeta);
    return Resultado::Bien();
}

} // namespace

QString MotivoConcluido()
{
    return QStringLiteral("Guarda un periodo concluido del historial, que se conserva tal como "
                          "quedó y no se puede cambiar.");
}

bool EsConcluido(const QString& ruta)
{
    return Concluido(Ubicacion(ruta, true));
}

Resultado EscribirConcluido(const QString& ruta, const QByteArray& bytes)
{
    if (!SePuedeReemplazar(ruta))
        return Resultado::Fallo(NoReemplazable(ruta));
    const QFileInfo info(ruta);
    if (!info.exists() && !info.isSymLink())
        return CrearEntero(ruta, bytes);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return Resultado::Fallo(
            QStringLiteral("No se puede leer lo que ya guarda: %1.").arg(archivo.errorString()));
    const QByteArray guardados = archivo.read(bytes.size() + 1);
    if (archivo.error() != QFileDevice::NoError)
        return Resultado::Fallo(
            QStringLiteral("No se puede leer lo que ya guarda: %1.").arg(archivo.errorString()));
    archivo.close();
    if (guardados == bytes)
        return Resultado::Bien();
    // Its own earlier copy, with calls stored after it: the rollover finished after an
    // interruption. Not a byte of what is kept changes.
    if (!bytes.startsWith(guardados))
        return Resultado::Fallo(QStringLiteral("Ya guarda otro periodo, que no se cambia."),
                                EEXIST);
    return Sustituir(ruta, bytes, true);
}

bool SePuedeReemplazar(const QString& ruta)
{
    const QFileInfo info(ruta);
    // QFileInfo follows links, so a link whose target is missing counts as nothing there, while a
    // link to a folder is refused.
    return !info.exists() || info.isFile();
}

Resultado Reemplazar(const QString& ruta, const QByteArray& bytes)
{
    return Sustituir(ruta, bytes, false);
}

Resultado CrearNuevo(const QString& ruta, const QByteArray& bytes)
{
    if (Concluido(Ubicacion(ruta, false)))
        return Rechazo();
    int error = ErroresInyectados::Error(Operacion::Creacion, ruta);
    const int fd = error != 0 ? -1
                              : ::open(Codificado(ruta).constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error == 0)
            error = errno;
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1").arg(ErroresArchivo::Motivo(error)), error);
    }
    error = EscribirTodo(fd, bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(fd, ruta);
    ::close(fd);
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
    if (Concluido(Ubicacion(ruta, true)) || DescriptorConcluido(archivo.handle()))
        return Rechazo();
    int error = EscribirTodo(archivo.handle(), bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(archivo.handle(), ruta);
    if (error == 0)
        return Resultado::Bien();
    // Take back a part of a line, so that the file stays as it was.
    const Resultado recorte = Recortar(archivo, tamanoPrevio);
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
    if (Concluido(Ubicacion(ruta, true)) || DescriptorConcluido(archivo.handle()))
        return Rechazo();
    // On the descriptor: QFileDevice::resize would first flush what failed.
    int error = CortarDescriptor(archivo.handle(), tamano);
    if (error == 0)
        error = SincronizarDescriptor(archivo.handle(), ruta);
    if (error != 0)
        return Resultado::Fallo(ErroresArchivo::Motivo(error), error);
    return Resultado::Bien();
}

Resultado Borrar(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists() && !info.isSymLink())
        return Resultado::Bien();
    if (Concluido(Ubicacion(ruta, false)))
        return Rechazo();
    int error = ErroresInyectados::Error(Operacion::Borrado, ruta);
    if (error == 0 && ::unlink(Codificado(ruta).constData()) != 0)
        error = errno;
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
    if (!info.isDir() || info.isSymLink())
        return Borrar(ruta);
    if (AbarcaConcluidos(Ubicacion(ruta, false)))
        return Rechazo();
    int error = ErroresInyectados::Error(Operacion::Borrado, ruta);
    if (error == 0 && !QDir(ruta).removeRecursively())
        error = EIO;
    return AsegurarCambio(error, QStringLiteral("No se puede borrar"), ruta);
}

Resultado Renombrar(const QString& origen, const QString& destino)
{
    // The history folder itself may come into place whole (its first making), never go.
    const QByteArray de = Ubicacion(origen, false);
    if (Concluido(de) || Dentro(CarpetaConcluidos(), de) || Concluido(Ubicacion(destino, false)))
        return Rechazo();
    int error = ErroresInyectados::Error(Operacion::Renombrado, origen);
    if (error == 0)
        error = RenombrarSinReemplazar(origen, destino);
    return AsegurarCambio(error, QStringLiteral("No se puede cambiar de nombre"), destino);
}

namespace {

qint64 Milisegundos(const timespec& t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

/** Gives ruta a modification time a millisecond after antes when it has none later. */
void PosteriorA(const QString& ruta, const timespec& antes)
{
    struct stat ahora;
    if (::stat(Codificado(ruta).constData(), &ahora) != 0 ||
        Milisegundos(ahora.st_mtim) > Milisegundos(antes))
        return;
    const qint64 ms = Milisegundos(antes) + 1;
    const timespec tiempos[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    // Only the time: should it fail, the file is whole all the same.
    (void)::utimensat(AT_FDCWD, Codificado(ruta).constData(), tiempos, 0);
}

} // namespace

Resultado GuardarCon(const QString& ruta, const std::function<bool(const QString&)>& escribir,
                     const std::function<bool(const QString&)>& comprobar)
{
    if (Concluido(Ubicacion(ruta, true)))
        return Rechazo();
    if (!SePuedeReemplazar(ruta))
        return Resultado::Fallo(NoReemplazable(ruta));
    QByteArray actuales;
    // QSettings takes a file it has read for unchanged while its size and its time, to the
    // millisecond, are the same: a replacement of the same size within the same millisecond
    // would be read as the old file by every reader of this program. The new one always
    // carries a later time than the file it replaces.
    struct stat anterior;
    const bool habia = ::stat(Codificado(ruta).constData(), &anterior) == 0;
    if (QFileInfo::exists(ruta)) {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            return Resultado::Fallo(
                QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
        actuales = archivo.readAll();
        if (archivo.error() != QFileDevice::NoError)
            return Resultado::Fallo(
                QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
    }
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (const Resultado creada = CrearCarpeta(carpeta); !creada.Correcta)
        return creada;

    // The library writes a draft, a copy of the file under a name of its own: however its
    // write fails, the file itself is not touched.
    QString borrador;
    int fd = -1;
    for (int intento = 0; fd < 0 && intento < 100; ++intento) {
        borrador = NombreTemporal(ruta);
        fd =
            ::open(Codificado(borrador).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Resultado::Fallo(
            QStringLiteral("No se puede crear: %1").arg(ErroresArchivo::Motivo(errno)), errno);
    const auto quitar = qScopeGuard([&] { ::unlink(Codificado(borrador).constData()); });
    const int copiado = EscribirTodo(fd, actuales, borrador);
    ::close(fd);
    if (copiado != 0)
        return Resultado::Fallo(ErroresArchivo::Motivo(copiado) + Intacto, copiado);
    if (!escribir(borrador))
        return Resultado::Fallo(QStringLiteral("No se ha podido escribir.") + Intacto);
    // A write that said it was done and kept nothing: what QSaveFile does when its last
    // flush fails for want of room.
    if (ErroresInyectados::Error(Operacion::Perdida, ruta) != 0 &&
        ::truncate(Codificado(borrador).constData(), 0) != 0)
        return Resultado::Fallo(ErroresArchivo::Motivo(errno) + Intacto, errno);
    if (!comprobar(borrador))
        return Resultado::Fallo(
            QStringLiteral("Lo escrito no se lee igual: el disco no lo ha guardado entero.") +
            Intacto);
    QFile escrito(borrador);
    if (!escrito.open(QIODevice::ReadOnly))
        return Resultado::Fallo(
            QStringLiteral("No se puede leer lo escrito: %1.").arg(escrito.errorString()) +
            Intacto);
    const QByteArray bytes = escrito.readAll();
    if (escrito.error() != QFileDevice::NoError)
        return Resultado::Fallo(
            QStringLiteral("No se puede leer lo escrito: %1.").arg(escrito.errorString()) +
            Intacto);
    const Resultado reemplazado = Reemplazar(ruta, bytes);
    if (reemplazado.Correcta && habia)
        PosteriorA(ruta, anterior.st_mtim);
    return reemplazado;
}

} // namespace Disco
