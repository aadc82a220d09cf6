// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/**
 * The session bus, asked before anything of Qt's connects to it. Qt's first use of the bus
 * (the accessibility bridge, the tray, the notices) connects on the main thread and waits
 * for the bus's answer without a limit: a stale or hijacked socket that takes the
 * connection and then says nothing would hold the meter for good. The probe opens the
 * address as libdbus would and starts the handshake, with a time limit; a bus that does
 * not answer within it is left out of this process.
 */
class BusSesion
{
public:
    enum class Estado {
        Responde, ///< answered the handshake (or uses a transport not probed here)
        NoHay,    ///< nothing listens, or it closed at once: Qt fails as quickly itself
        Mudo,     ///< took the connection and did not answer in time
    };

    /** How long a bus has to answer at start. */
    static constexpr int EsperaMilisegundos = 3000;

    /**
     * Probes a D-Bus address (addresses apart by ';', tried in order as libdbus does:
     * unix:path=, unix:abstract=, unix:runtime=yes), waiting at most milisegundos in all.
     */
    static Estado Sondear(const QByteArray& direccion, int milisegundos);

    /** The address libdbus takes: DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus. */
    static QByteArray DireccionDelEntorno();

    /**
     * At start, before the QApplication: when the session bus is mute, this process goes on
     * without it (the notices as balloons, no accessibility bridge) and the one line that
     * says so is returned, without its end; empty when nothing was changed.
     */
    static QString Preparar(int milisegundos = EsperaMilisegundos);
};
