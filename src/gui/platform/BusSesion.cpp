// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BusSesion.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/** What libdbus reads for an address that leads nowhere: an unknown transport fails at once. */
constexpr char DireccionDesactivada[] = "disabled:";

/** A value of an address, its %xx escapes written out. */
QByteArray SinEscapes(const QByteArray& valor)
{
    return QByteArray::fromPercentEncoding(valor);
}

/** The key=value pairs of one address after its "transport:". */
QByteArray Valor(const QByteArray& pares, const QByteArray& clave)
{
    // Split before the escapes are undone, so an escaped comma stays in its value:
    // "path=/tmp/a%2Cb,guid=1" gives "/tmp/a,b" for path. The first match wins; a missing key
    // gives an empty value.
    for (const QByteArray& par : pares.split(',')) {
        if (par.startsWith(clave + '='))
            return SinEscapes(par.mid(clave.size() + 1));
    }
    return {};
}

/** Waits for acontecimiento on fd until plazo; false when the time ran out. */
bool Esperar(int fd, short acontecimiento, const QDeadlineTimer& plazo)
{
    for (;;) {
        pollfd p{fd, acontecimiento, 0};
        // The time left is worked out again on each round, so repeated signals don't stretch the
        // wait. An error or hang-up on the socket also counts as ready; the caller's next call on
        // it finds out which.
        const int n = ::poll(&p, 1, static_cast<int>(plazo.remainingTime()));
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0;
    }
}

/** The handshake on one socket address: Responde, NoHay or Mudo. */
BusSesion::Estado Sondear(const sockaddr_un& destino, socklen_t largo, const QDeadlineTimer& plazo)
{
    // Non-blocking, so that connect, send and recv return at once and the waiting happens in
    // Esperar, under the deadline.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return BusSesion::Estado::NoHay;
    // Every return from here on goes through this, so that the descriptor doesn't leak.
    const auto cerrar = [fd](BusSesion::Estado estado) {
        ::close(fd);
        return estado;
    };
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&destino), largo) != 0) {
        // A listener that never accepts, its queue full: libdbus's blocking connect would
        // wait for ever.
        if (errno == EAGAIN)
            return cerrar(BusSesion::Estado::Mudo);
        if (errno != EINPROGRESS)
            return cerrar(BusSesion::Estado::NoHay);
        if (!Esperar(fd, POLLOUT, plazo))
            return cerrar(BusSesion::Estado::Mudo);
        // Being writable tells that the connection attempt ended, not that it succeeded; SO_ERROR
        // holds the result.
        int error = 0;
        socklen_t largoError = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &largoError) != 0 || error != 0)
            return cerrar(BusSesion::Estado::NoHay);
    }
    // The first byte, then the first command of the handshake; any answer will do.
    QByteArray saludo(1, '\0');
    // The user id goes as the hex of its decimal digits: 1000 is sent as 31303030.
    saludo += "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
    qsizetype enviados = 0;
    while (enviados < saludo.size()) {
        // A send may take part of the greeting, so the loop goes on from enviados. MSG_NOSIGNAL
        // turns a closed peer into an error, NoHay, instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd, saludo.constData() + enviados,
                                 static_cast<size_t>(saludo.size() - enviados), MSG_NOSIGNAL);
        if (n > 0) {
            enviados += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!Esperar(fd, POLLOUT, plazo))
                return cerrar(BusSesion::Estado::Mudo);
        } else {
            return cerrar(BusSesion::Estado::NoHay);
        }
    }
    for (;;) {
        if (!Esperar(fd, POLLIN, plazo))
            return cerrar(BusSesion::Estado::Mudo);
        char respuesta[64];
        const ssize_t n = ::recv(fd, respuesta, sizeof respuesta, 0);
        // Even a rejection counts: the question is whether the bus talks, not whether it accepts
        // this user.
        if (n > 0)
            return cerrar(BusSesion::Estado::Responde);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        return cerrar(BusSesion::Estado::NoHay); // closed, or refused: Qt is told as quickly
    }
}

} // namespace

BusSesion::Estado BusSesion::Sondear(const QByteArray& direccion, int milisegundos)
{
    // One deadline shared by all the addresses, not one for each.
    const QDeadlineTimer plazo(milisegundos);
    bool algunaSinSondear = false;
    for (const QByteArray& una : direccion.split(';')) {
        const qsizetype dosPuntos = una.indexOf(':');
        if (dosPuntos < 0)
            continue;
        const QByteArray transporte = una.left(dosPuntos);
        const QByteArray pares = una.mid(dosPuntos + 1);
        if (transporte != "unix") {
            // tcp:, unixexec:, autolaunch: … are left to libdbus.
            algunaSinSondear = true;
            // The order matters: libdbus would try this address before the later ones, so those
            // are not probed. "unix:path=/a;tcp:host=b" with nobody at /a ends as Responde.
            break;
        }
        sockaddr_un destino{};
        destino.sun_family = AF_UNIX;
        QByteArray ruta = Valor(pares, "path");
        bool abstracta = false;
        if (ruta.isEmpty() && !Valor(pares, "abstract").isEmpty()) {
            ruta = Valor(pares, "abstract");
            abstracta = true;
        }
        if (ruta.isEmpty() && Valor(pares, "runtime") == "yes") {
            const QByteArray carpeta = qgetenv("XDG_RUNTIME_DIR");
            if (!carpeta.isEmpty())
                ruta = carpeta + "/bus";
        }
        // An abstract name starts after a zero byte, which destino's initialisation already put at
        // sun_path[0].
        const qsizetype sitio = abstracta ? 1 : 0;
        // Leaves room for the final zero of a path: with the 108 bytes of sun_path on Linux, up to
        // 107 fit. Longer ones are skipped as unusable.
        if (ruta.isEmpty() || ruta.size() + sitio >= qsizetype(sizeof destino.sun_path))
            continue;
        std::memcpy(destino.sun_path + sitio, ruta.constData(), static_cast<size_t>(ruta.size()));
        // A path counts its final zero; an abstract name must not, since each byte within the
        // length is part of the name. For "/run/user/1000/bus" on Linux: 2 + 0 + 18 + 1 = 21.
        const auto largo = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + sitio +
                                                  ruta.size() + (abstracta ? 0 : 1));
        // The :: is needed to reach the function above, which the member of the same name hides.
        const Estado estado = ::Sondear(destino, largo, plazo);
        // Mudo ends the search as well: libdbus would get stuck on this address and never reach
        // the next.
        if (estado != Estado::NoHay)
            return estado;
    }
    return algunaSinSondear ? Estado::Responde : Estado::NoHay;
}

QByteArray BusSesion::DireccionDelEntorno()
{
    const QByteArray direccion = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!direccion.isEmpty())
        return direccion;
    const QByteArray carpeta = qgetenv("XDG_RUNTIME_DIR");
    if (carpeta.isEmpty())
        return {};
    return "unix:path=" + carpeta + "/bus";
}

QString BusSesion::Preparar(int milisegundos)
{
    const QByteArray direccion = DireccionDelEntorno();
    // NoHay changes nothing either, as a connection that fails at once holds nobody up.
    if (direccion.isEmpty() || Sondear(direccion, milisegundos) != Estado::Mudo)
        return {};
    // Replaces the variable for the whole process and the children it starts, so it has to come
    // before the first connection to the bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", DireccionDesactivada);
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    // Cut short and without control characters, so that the notice stays on one line whatever the
    // environment holds.
    QString mostrada = QString::fromLocal8Bit(direccion).left(120);
    for (QChar& c : mostrada)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return QStringLiteral("tarimetro: el bus de sesión «%1» no responde; Tarimetro sigue sin él "
                          "(los avisos, junto al icono; sin accesibilidad)")
        .arg(mostrada);
}
