// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanciaUnica.h"

#include "common/Rutas.h"
#include "disk/Disco.h"
#include "platform/PropiedadArchivos.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray Peticion = "mostrar\n";
const QByteArray Respuesta = "hecho\n";
constexpr int EsperaArranque = 5000; // ms: the first start may still be opening its socket
constexpr int EsperaRespuesta = 3000;

QString RutaSocket(const QString& carpeta)
{
    return carpeta + QStringLiteral("/tarimetro.socket");
}

/** The socket's address; false when the path does not fit in one. */
bool Direccion(const QString& ruta, sockaddr_un& direccion)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    direccion = sockaddr_un{};
    direccion.sun_family = AF_UNIX;
    if (nombre.size() >= static_cast<int>(sizeof direccion.sun_path))
        return false;
    std::memcpy(direccion.sun_path, nombre.constData(), static_cast<size_t>(nombre.size()));
    return true;
}

int SocketLocal()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

/** Waits up to the deadline for the socket to be ready for `eventos`; false when it is not. */
bool EsperarSocket(int descriptor, short eventos, const QDeadlineTimer& plazo)
{
    for (;;) {
        pollfd espera{descriptor, eventos, 0};
        const int hecho =
            ::poll(&espera, 1, static_cast<int>(qMax<qint64>(0, plazo.remainingTime())));
        if (hecho > 0)
            return true;
        if (hecho == 0 || errno != EINTR)
            return false;
    }
}

const QString NoResponde = QStringLiteral("Tarimetro ya está en marcha, pero no responde.");

} // namespace

InstanciaUnica::InstanciaUnica(QObject* padre)
    : QObject(padre)
    , m_Carpeta(Carpeta())
{}

InstanciaUnica::~InstanciaUnica()
{
    if (m_Escucha < 0)
        return;
    ::close(m_Escucha);
    // Before the lock goes: the next meter finds no socket of ours left behind. One that
    // stays is removed by the next meter before it listens.
    (void)Disco::Borrar(RutaSocket(m_Carpeta));
}

QString InstanciaUnica::Carpeta()
{
    const QString propia = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The session's runtime folder, when it is truly the user's own: one that others
    // can enter could hold a lock or a socket of theirs.
    if (!propia.isEmpty() && PropiedadArchivos::Actual().EsCarpetaPrivada(propia))
        return propia;
    // Otherwise one of ours beside the logs, as private.
    const QString carpeta = Rutas::CarpetaDatos() + QStringLiteral("/sesion");
    if (::mkdir(QFile::encodeName(carpeta).constData(), 0700) == 0)
        ::chmod(QFile::encodeName(carpeta).constData(), 0700); // whatever the umask
    return carpeta;
}

bool InstanciaUnica::Tomar()
{
    m_Motivo.clear();
    const PropiedadArchivos& propiedad = PropiedadArchivos::Actual();
    if (!propiedad.EsCarpetaPrivada(m_Carpeta)) {
        m_Motivo = QStringLiteral("La carpeta «%1» no es privada de este usuario: no se puede "
                                  "saber si Tarimetro ya está en marcha.")
                       .arg(m_Carpeta);
        return true;
    }
    const QString cerrojo = m_Carpeta + QStringLiteral("/tarimetro.cerrojo");
    // A lock of another user's says nothing of this user's meter: it goes.
    if (propiedad.EsAjeno(cerrojo, S_IFREG) && !Disco::Borrar(cerrojo).Correcta) {
        m_Motivo = QStringLiteral("El archivo de bloqueo «%1» no es de este usuario y no se puede "
                                  "quitar: no se puede saber si Tarimetro ya está en marcha.")
                       .arg(cerrojo);
        return true;
    }
    m_Cerrojo = std::make_unique<QLockFile>(cerrojo);
    // Held for the life of the meter: only a dead holder makes it stale, never its age.
    m_Cerrojo->setStaleLockTime(0);
    if (!m_Cerrojo->tryLock(0)) {
        const bool otroEnMarcha = m_Cerrojo->error() == QLockFile::LockFailedError;
        m_Cerrojo.reset();
        if (otroEnMarcha)
            return false;
        // Better a meter that cannot tell than no meter at all.
        m_Motivo = QStringLiteral("No se puede crear el archivo de bloqueo en «%1»: no se puede "
                                  "saber si Tarimetro ya está en marcha.")
                       .arg(m_Carpeta);
        return true;
    }
    Escuchar();
    return true;
}

void InstanciaUnica::Escuchar()
{
    const QString socket = RutaSocket(m_Carpeta);
    const QByteArray nombre = QFile::encodeName(socket);
    const auto fallo = [this, &socket](const QString& motivo) {
        m_Motivo = QStringLiteral("No se puede abrir «%1»: %2; otro arranque de Tarimetro no "
                                  "podrá mostrar esta ventana.")
                       .arg(socket, motivo);
    };
    sockaddr_un direccion;
    if (!Direccion(socket, direccion))
        return fallo(QStringLiteral("su nombre es demasiado largo"));
    // A socket left by a killed meter (or anybody's): nobody of ours listens on it. One that
    // cannot be removed makes bind fail below, which is told.
    (void)Disco::Borrar(socket);
    const int descriptor = SocketLocal();
    if (descriptor < 0)
        return fallo(QString::fromLocal8Bit(std::strerror(errno)));
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion) != 0 ||
        ::chmod(nombre.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, 16) != 0) {
        const int error = errno;
        ::close(descriptor);
        return fallo(QString::fromLocal8Bit(std::strerror(error)));
    }
    m_Escucha = descriptor;
    auto* aviso = new QSocketNotifier(static_cast<qintptr>(m_Escucha), QSocketNotifier::Read, this);
    connect(aviso, &QSocketNotifier::activated, this, &InstanciaUnica::Atender);
}

void InstanciaUnica::Atender()
{
    for (;;) {
        const int conexion = ::accept4(m_Escucha, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (conexion < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Only this user's own starts may ask for the window.
        if (PropiedadArchivos::Actual().UsuarioDelOtroExtremo(conexion) !=
            PropiedadArchivos::Usuario()) {
            ::close(conexion);
            continue;
        }
        auto* aviso =
            new QSocketNotifier(static_cast<qintptr>(conexion), QSocketNotifier::Read, this);
        auto recibido = std::make_shared<QByteArray>();
        const auto cerrar = [aviso, conexion] {
            aviso->setEnabled(false);
            aviso->deleteLater();
            ::close(conexion);
        };
        const auto leer = [this, conexion, recibido, cerrar] {
            char bloque[64];
            for (;;) {
                const ssize_t leidos = ::recv(conexion, bloque, sizeof bloque, 0);
                if (leidos > 0) {
                    recibido->append(bloque, static_cast<int>(leidos));
                    if (recibido->size() <= Peticion.size())
                        continue;
                } else if (leidos < 0 && errno == EINTR) {
                    continue;
                } else if (leidos < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    // The request may still be on its way.
                    if (!recibido->contains('\n'))
                        return;
                }
                break;
            }
            // Nothing but a request is ever sent: anything else is not ours.
            if (recibido->left(recibido->indexOf('\n') + 1) == Peticion) {
                ::send(conexion, Respuesta.constData(), static_cast<size_t>(Respuesta.size()),
                       MSG_NOSIGNAL);
                cerrar();
                emit MostrarPedido();
                return;
            }
            cerrar();
        };
        connect(aviso, &QSocketNotifier::activated, this, leer);
        // The request may have come with the connection.
        leer();
    }
}

bool InstanciaUnica::AvisarAlPrimero()
{
    m_Motivo.clear();
    const auto sinRespuesta = [this] {
        m_Motivo = NoResponde;
        return false;
    };
    const PropiedadArchivos& propiedad = PropiedadArchivos::Actual();
    const QString ruta = RutaSocket(m_Carpeta);
    const QString ajeno = QStringLiteral("La conexión «%1» no es de este usuario: no se puede "
                                         "pedir a Tarimetro que muestre su ventana.")
                              .arg(ruta);
    sockaddr_un direccion;
    if (!Direccion(ruta, direccion))
        return sinRespuesta();
    const QDeadlineTimer plazo(EsperaArranque);
    int descriptor = -1;
    for (;;) {
        if (propiedad.EsAjeno(ruta, S_IFSOCK)) {
            m_Motivo = ajeno;
            return false;
        }
        descriptor = SocketLocal();
        if (descriptor < 0)
            return sinRespuesta();
        // A local socket connects at once, or not yet: the first may still be opening it.
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&direccion),
                      sizeof direccion) == 0)
            break;
        ::close(descriptor);
        if (plazo.hasExpired())
            return sinRespuesta();
        QThread::msleep(50);
    }
    const auto cierre = qScopeGuard([descriptor] { ::close(descriptor); });
    // The file was this user's a moment ago; the process that listens must be too.
    if (propiedad.UsuarioDelOtroExtremo(descriptor) != PropiedadArchivos::Usuario()) {
        m_Motivo = ajeno;
        return false;
    }

    const QDeadlineTimer espera(EsperaRespuesta);
    qsizetype enviados = 0;
    while (enviados < Peticion.size()) {
        if (!EsperarSocket(descriptor, POLLOUT, espera))
            return sinRespuesta();
        const ssize_t hecho = ::send(descriptor, Peticion.constData() + enviados,
                                     static_cast<size_t>(Peticion.size() - enviados), MSG_NOSIGNAL);
        if (hecho < 0 && errno != EINTR && errno != EAGAIN)
            return sinRespuesta();
        enviados += qMax<ssize_t>(0, hecho);
    }
    QByteArray respuesta;
    while (!respuesta.contains('\n') && EsperarSocket(descriptor, POLLIN, espera)) {
        char bloque[64];
        const ssize_t leidos = ::recv(descriptor, bloque, sizeof bloque, 0);
        if (leidos == 0 || (leidos < 0 && errno != EINTR && errno != EAGAIN))
            break;
        if (leidos > 0)
            respuesta.append(bloque, static_cast<int>(leidos));
    }
    return respuesta == Respuesta || sinRespuesta();
}
