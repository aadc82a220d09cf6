// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/BusPrivado.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    // A short write counts as a failure too, not only a file that cannot be opened.
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

} // namespace

BusPrivado::BusPrivado()
{
    // Made here and not in Arrancar, because Activable writes into it before the daemon starts.
    QDir().mkpath(m_Carpeta.path() + QStringLiteral("/servicios"));
}

BusPrivado::~BusPrivado()
{
    // Waits for the daemon to end before the members go, so that the temporary folder is not
    // removed under a running process. It has five seconds to leave by itself before it is killed.
    if (m_Demonio.state() != QProcess::NotRunning) {
        m_Demonio.terminate();
        if (!m_Demonio.waitForFinished(5000)) {
            m_Demonio.kill();
            m_Demonio.waitForFinished(5000);
        }
    }
}

bool BusPrivado::Activable(const QString& nombre, const QStringList& orden)
{
    QStringList citada;
    // Quoted one by one, so that a path with spaces stays one argument: {"/a b/x", "-v"} becomes
    // "/a b/x" "-v".
    for (const QString& parte : orden)
        citada << QLatin1Char('"') + parte + QLatin1Char('"');
    return Escribir(m_Carpeta.path() + QStringLiteral("/servicios/") + nombre +
                        QStringLiteral(".service"),
                    "[D-BUS Service]\nName=" + nombre.toUtf8() +
                        "\nExec=" + citada.join(QLatin1Char(' ')).toUtf8() + "\n");
}

bool BusPrivado::Arrancar()
{
    const QString demonio = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (demonio.isEmpty()) {
        m_Motivo = QStringLiteral("dbus-daemon no está instalado");
        return false;
    }
    const QString socket = m_Carpeta.path() + QStringLiteral("/bus");
    // The bus has its own socket and service folder, apart from the user's session. Its policy
    // lets any client own any name and send to any destination, so tests can pose as whatever
    // service they need.
    const QByteArray configuracion =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:path=" +
        socket.toUtf8() +
        "</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <servicedir>" +
        m_Carpeta.path().toUtf8() +
        "/servicios</servicedir>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    const QString archivo = m_Carpeta.path() + QStringLiteral("/bus.conf");
    if (!Escribir(archivo, configuracion)) {
        m_Motivo = QStringLiteral("no se puede escribir la configuración del bus");
        return false;
    }
    m_Demonio.setProgram(demonio);
    // With --nofork the daemon stays the child that m_Demonio controls, so the destructor can end
    // it. --print-address makes it write its address to standard output.
    m_Demonio.setArguments({QStringLiteral("--config-file=") + archivo, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    // Keeps warnings out of the channel the address is read from, and leaves them for Motivo if no
    // address comes.
    m_Demonio.setProcessChannelMode(QProcess::SeparateChannels);
    m_Demonio.start();
    if (!m_Demonio.waitForStarted(10000)) {
        m_Motivo = QStringLiteral("dbus-daemon no arranca: ") + m_Demonio.errorString();
        return false;
    }
    // Data may arrive in pieces, so it waits for a whole line. The ten seconds apply to each wait,
    // not to the sum of them.
    while (!m_Demonio.canReadLine()) {
        if (!m_Demonio.waitForReadyRead(10000)) {
            m_Motivo = QStringLiteral("dbus-daemon no da su dirección: ") +
                       QString::fromLocal8Bit(m_Demonio.readAllStandardError());
            return false;
        }
    }
    m_Direccion = m_Demonio.readLine().trimmed();
    return !m_Direccion.isEmpty();
}

BusMudo::BusMudo(const QString& ruta)
    : m_Ruta(ruta)
{
    // "@name": an abstract socket, which has no file.
    const bool abstracto = ruta.startsWith(QLatin1Char('@'));
    const QByteArray nombre = QFile::encodeName(abstracto ? ruta.mid(1) : ruta);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    // An abstract name begins after a zero byte, which the zeroed structure already holds, so the
    // copy starts one place later.
    const qsizetype sitio = abstracto ? 1 : 0;
    // Leaves room for the closing zero of a path: with the 108 bytes of Linux, a path of 107 fits
    // and one of 108 does not. A name too long leaves m_Fd at -1, so Escucha is false.
    if (nombre.size() + sitio >= qsizetype(sizeof direccion.sun_path))
        return;
    std::memcpy(direccion.sun_path + sitio, nombre.constData(), static_cast<size_t>(nombre.size()));
    // An abstract name is as long as the length says, so a closing zero would become part of it; a
    // path does count its zero. With the path field at offset 2, "@bus" gives 2+1+3 = 6 and "/t/b"
    // gives 2+4+1 = 7.
    const auto largo = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + sitio +
                                              nombre.size() + (abstracto ? 0 : 1));
    // Close-on-exec keeps programs started by the test from inheriting the socket and holding it
    // open after this object ends.
    m_Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Fd < 0)
        return;
    // Listening is enough for clients to connect: the kernel queues them, up to the backlog,
    // though nothing here accepts them.
    if (::bind(m_Fd, reinterpret_cast<const sockaddr*>(&direccion), largo) != 0 ||
        ::listen(m_Fd, 16) != 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
}

BusMudo::~BusMudo()
{
    // The file is removed only if this object was listening on it, so a bind that failed because
    // the path was taken does not delete another's file.
    if (m_Fd >= 0) {
        ::close(m_Fd);
        if (!m_Ruta.startsWith(QLatin1Char('@')))
            QFile::remove(m_Ruta);
    }
}

QByteArray BusMudo::Direccion() const
{
    if (m_Ruta.startsWith(QLatin1Char('@')))
        return "unix:abstract=" + QFile::encodeName(m_Ruta.mid(1));
    return "unix:path=" + QFile::encodeName(m_Ruta);
}
