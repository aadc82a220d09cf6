// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/**
 * A real session bus of the test's own: dbus-daemon with a configuration in a temporary
 * folder, listening on a socket there, and a folder of activatable services (a service file
 * put there with Activable is started by the bus at its first message). Ends with the object.
 * Motivo says why there is none where the machine refuses it (no dbus-daemon).
 */
class BusPrivado
{
public:
    BusPrivado();
    ~BusPrivado();
    BusPrivado(const BusPrivado&) = delete;
    BusPrivado& operator=(const BusPrivado&) = delete;

    /** Starts the daemon; false (with Motivo) when it cannot. */
    bool Arrancar();
    QByteArray Direccion() const { return m_Direccion; }
    QString Motivo() const { return m_Motivo; }
    QString Carpeta() const { return m_Carpeta.path(); }

    /** Makes nombre activatable: the bus starts orden (a program and its arguments). Before
     * Arrancar. */
    bool Activable(const QString& nombre, const QStringList& orden);

private:
    QTemporaryDir m_Carpeta;
    QProcess m_Demonio;
    QByteArray m_Direccion;
    QString m_Motivo;
};

/**
 * A socket that takes connections and never answers, as a stale or hijacked bus: it listens
 * and never accepts, reads or writes. A ruta "@name" is an abstract socket. Ends with the
 * object.
 */
class BusMudo
{
public:
    explicit BusMudo(const QString& ruta);
    ~BusMudo();
    BusMudo(const BusMudo&) = delete;
    BusMudo& operator=(const BusMudo&) = delete;

    bool Escucha() const { return m_Fd >= 0; }
    QByteArray Direccion() const;

private:
    QString m_Ruta;
    int m_Fd = -1;
};
