// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AvisoTerminacion.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler only puts a byte into one end of a socket pair; a notifier on the other end
// wakes the event loop, where Leer empties the socket and emits TerminacionPedida. The pair is
// global because a signal handler is given no object. If the set-up fails, m_Notificador stays
// null and Activo gives false.
int Tuberia[2] = {-1, -1};

extern "C" void AlRecibirSenal(int)
{
    // send() may change errno, which the interrupted code may be about to read.
    const int guardado = errno;
    const char byte = 1;
    // send() may be called from a signal handler; a full socket drops the byte, not the news.
    [[maybe_unused]] const ssize_t enviado =
        ::send(Tuberia[1], &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = guardado;
}

} // namespace

AvisoTerminacion::AvisoTerminacion(QObject* padre)
    : QObject(padre)
{
    if (Tuberia[0] != -1 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Tuberia) != 0) {
        Tuberia[0] = Tuberia[1] = -1;
        return;
    }
    struct sigaction accion = {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    // SIGHUP: the terminal or the session that started the program has gone.
    if (::sigaction(SIGTERM, &accion, nullptr) != 0 || ::sigaction(SIGHUP, &accion, nullptr) != 0) {
        std::signal(SIGTERM, SIG_DFL);
        ::close(Tuberia[0]);
        ::close(Tuberia[1]);
        Tuberia[0] = Tuberia[1] = -1;
        return;
    }
    m_Notificador = new QSocketNotifier(Tuberia[0], QSocketNotifier::Read, this);
    connect(m_Notificador, &QSocketNotifier::activated, this, &AvisoTerminacion::Leer);
}

AvisoTerminacion::~AvisoTerminacion()
{
    if (!m_Notificador)
        return;
    // The default actions return before the sockets close, so the handler cannot write to a closed
    // descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    ::close(Tuberia[0]);
    ::close(Tuberia[1]);
    Tuberia[0] = Tuberia[1] = -1;
}

void AvisoTerminacion::Leer()
{
    char bytes[16];
    bool recibida = false;
    // The socket does not block, so read() fails once it is empty and the loop ends; several
    // signals waiting together give one TerminacionPedida.
    while (::read(Tuberia[0], bytes, sizeof bytes) > 0)
        recibida = true;
    if (recibida)
        emit TerminacionPedida();
}
