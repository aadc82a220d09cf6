// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VigiaEnlaces.h"

#include <QSocketNotifier>

#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int AbrirEnlaceNucleo()
{
    const int descriptor =
        ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (descriptor < 0)
        return -1;
    sockaddr_nl direccion{};
    direccion.nl_family = AF_NETLINK;
    direccion.nl_groups = RTMGRP_LINK;
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

ssize_t RecibirSinEsperar(int descriptor, void* mensaje, std::size_t largo)
{
    return ::recv(descriptor, mensaje, largo, MSG_DONTWAIT);
}

} // namespace

VigiaEnlaces::VigiaEnlaces(QObject* padre)
    : QObject(padre)
    , m_Recibir(RecibirSinEsperar)
{
    Vigilar(AbrirEnlaceNucleo());
}

VigiaEnlaces::VigiaEnlaces(int descriptor, QObject* padre, Receptor recibir)
    : QObject(padre)
    , m_Recibir(recibir ? std::move(recibir) : Receptor(RecibirSinEsperar))
{
    Vigilar(descriptor);
}

VigiaEnlaces::~VigiaEnlaces()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
}

void VigiaEnlaces::Vigilar(int descriptor)
{
    m_Descriptor = descriptor;
    if (m_Descriptor < 0)
        return;
    m_Aviso = new QSocketNotifier(static_cast<qintptr>(m_Descriptor), QSocketNotifier::Read, this);
    connect(m_Aviso, &QSocketNotifier::activated, this, &VigiaEnlaces::Leer);
}

void VigiaEnlaces::Leer()
{
    // Every message waiting is read, so that one burst of news gives one signal. What the
    // news say does not matter: OnlineControl is asked afresh.
    char mensaje[8192];
    bool novedades = false;
    for (;;) {
        const ssize_t leidos = m_Recibir(m_Descriptor, mensaje, sizeof mensaje);
        if (leidos > 0) {
            novedades = true;
            continue;
        }
        if (leidos < 0 && errno == EINTR)
            continue;
        // Lost news (the queue overflowed) may have hidden a change.
        if (leidos < 0 && errno == ENOBUFS) {
            novedades = true;
            continue;
        }
        if (leidos < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The socket broke (or its other end closed): stop watching and let detection poll.
        m_Aviso->setEnabled(false);
        ::close(m_Descriptor);
        m_Descriptor = -1;
        emit DejoDeFuncionar();
        novedades = true;
        break;
    }
    if (novedades)
        emit CambioEnlaces();
}
