// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/CerrojoRegistro.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Locks this thread holds, by log, with how many times each is taken.
thread_local QHash<QString, int> Tomados;

QString TextoError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString CerrojoRegistro::RutaCerrojo(const QString& rutaRegistro)
{
    return rutaRegistro + QStringLiteral(".cerrojo");
}

CerrojoRegistro::CerrojoRegistro(const QString& rutaRegistro, std::chrono::milliseconds espera)
    : m_Clave(QFileInfo(rutaRegistro).absoluteFilePath())
{
    auto anidado = Tomados.find(m_Clave);
    if (anidado != Tomados.end()) {
        ++anidado.value();
        m_Tomado = true;
        m_Anidado = true;
        return;
    }

    const QString ruta = RutaCerrojo(m_Clave);
    m_Nombre = QFile::encodeName(ruta);
    // Short naps: a writer that holds the log does so for milliseconds, and one
    // that waits long between tries could lose every turn to a busy writer.
    const QDeadlineTimer plazo(espera);
    int siesta = 1;
    for (;;) {
        if (m_Descriptor < 0) {
            m_Descriptor = ::open(m_Nombre.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_Descriptor < 0) {
                m_Motivo = QStringLiteral("No se puede crear el archivo de bloqueo «%1»: %2")
                               .arg(QDir::toNativeSeparators(ruta), TextoError(errno));
                return;
            }
        }
        if (::flock(m_Descriptor, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us removes the file as it lets go: a lock on a file
            // that is no longer the one of that name locks nothing.
            struct stat abierto, nombrado;
            if (::fstat(m_Descriptor, &abierto) == 0 &&
                ::stat(m_Nombre.constData(), &nombrado) == 0 && abierto.st_dev == nombrado.st_dev &&
                abierto.st_ino == nombrado.st_ino)
                break;
            ::close(m_Descriptor);
            m_Descriptor = -1;
            continue;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            m_Motivo = QStringLiteral("No se puede bloquear el archivo «%1»: %2")
                           .arg(QDir::toNativeSeparators(ruta), TextoError(error));
            ::close(m_Descriptor);
            m_Descriptor = -1;
            return;
        }
        if (plazo.hasExpired()) {
            m_Motivo = QStringLiteral("Otro programa está escribiendo en el archivo «%1» y no lo "
                                      "ha soltado en %2 segundos.")
                           .arg(QDir::toNativeSeparators(rutaRegistro))
                           .arg(espera.count() / 1000.0, 0, 'g', 3);
            ::close(m_Descriptor);
            m_Descriptor = -1;
            return;
        }
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(siesta, plazo.remainingTime())));
        siesta = qMin(siesta * 2, 20);
    }
    Tomados.insert(m_Clave, 1);
    m_Tomado = true;
}

CerrojoRegistro::~CerrojoRegistro()
{
    if (!m_Tomado)
        return;
    auto tomado = Tomados.find(m_Clave);
    if (m_Anidado) {
        if (tomado != Tomados.end())
            --tomado.value();
        return;
    }
    Tomados.erase(tomado);
    // Removed while still held, so that no one can lock it in between and think
    // they hold the log; a writer waiting on it sees it gone and makes a new one.
    ::unlink(m_Nombre.constData());
    ::close(m_Descriptor);
}
