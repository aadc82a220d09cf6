// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <sys/types.h>

class QSocketNotifier;

/**
 * The kernel's news of network links (a route netlink socket subscribed to link
 * changes), so that automatic detection asks OnlineControl when something
 * changed instead of every 100 ms. Where the socket cannot be opened, Funciona()
 * is false and detection polls as before.
 */
class VigiaEnlaces : public QObject
{
    Q_OBJECT

public:
    /** Reads one message without waiting, as recv(2) does, errno included. */
    using Receptor = std::function<ssize_t(int descriptor, void* mensaje, std::size_t largo)>;

    explicit VigiaEnlaces(QObject* padre = nullptr);
    /**
     * Watches a descriptor already opened (it takes ownership; -1: none), read with
     * recibir (recv when empty), so that a test can have the kernel's errors. For tests.
     */
    VigiaEnlaces(int descriptor, QObject* padre, Receptor recibir = {});
    ~VigiaEnlaces() override;

    bool Funciona() const { return m_Descriptor >= 0; }

    /**
     * How often detection still asks while the watcher works, in case an event was lost.
     * News lost to a full queue are told (ENOBUFS): this is the last resort, and each look
     * wakes the program waiting in the tray.
     */
    static constexpr int IntervaloSeguridad = 120000;

signals:
    /** A link appeared, disappeared or changed its flags (or news were lost). */
    void CambioEnlaces();
    /** The socket broke: from now on detection must poll. */
    void DejoDeFuncionar();

private:
    void Vigilar(int descriptor);
    void Leer();

    int m_Descriptor = -1;
    Receptor m_Recibir;
    QSocketNotifier* m_Aviso = nullptr;
};
