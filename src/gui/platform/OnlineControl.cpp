// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OnlineControl.h"

#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace {
// Walks the list of network interfaces and answers true at the first dial-up link that is both up
// and running; callers get the query through Actual(), which prefers an installed one to the real
// one.
const OnlineControl ConsultaReal;
const OnlineControl* ConsultaInstalada = nullptr;
} // namespace

OnlineControl::~OnlineControl() = default;

bool OnlineControl::Connected() const
{
    // Every link has one entry of the packet family, with its flags and its hardware type.
    ifaddrs* enlaces = nullptr;
    if (::getifaddrs(&enlaces) != 0)
        return false;
    bool conectado = false;
    for (const ifaddrs* enlace = enlaces; enlace && !conectado; enlace = enlace->ifa_next) {
        // An interface may come without an address, so ifa_addr is tested before its family is
        // read.
        if (!enlace->ifa_addr || enlace->ifa_addr->sa_family != AF_PACKET || !enlace->ifa_name)
            continue;
        const auto* direccion = reinterpret_cast<const sockaddr_ll*>(enlace->ifa_addr);
        const bool telefonico =
            direccion->sll_hatype == ARPHRD_PPP || std::strncmp(enlace->ifa_name, "ppp", 3) == 0;
        // Both flags are required: an interface that is enabled (IFF_UP) but has no working link
        // lacks IFF_RUNNING and does not count.
        const unsigned activa = IFF_UP | IFF_RUNNING;
        conectado = telefonico && (enlace->ifa_flags & activa) == activa;
    }
    ::freeifaddrs(enlaces);
    return conectado;
}

const OnlineControl& OnlineControl::Actual()
{
    return ConsultaInstalada ? *ConsultaInstalada : ConsultaReal;
}

void OnlineControl::Instalar(const OnlineControl* consulta)
{
    ConsultaInstalada = consulta;
}
