// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanciaUnica.h"

#include "common/Rutas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/stat.h>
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

/** A folder of our own, not a link, that nobody else can enter. */
bool EsPrivada(const QString& carpeta)
{
    struct stat datos = {};
    return ::lstat(QFile::encodeName(carpeta).constData(), &datos) == 0 && S_ISDIR(datos.st_mode) &&
           datos.st_uid == ::getuid() && (datos.st_mode & 077) == 0;
}

} // namespace

InstanciaUnica::InstanciaUnica(QObject* padre)
    : QObject(padre)
    , m_Carpeta(Carpeta())
{}

InstanciaUnica::~InstanciaUnica() = default;

QString InstanciaUnica::Carpeta()
{
    const QString propia = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!propia.isEmpty() && QFileInfo(propia).isDir())
        return propia;
    // Without a runtime folder, one of ours beside the logs, as private.
    const QString carpeta = Rutas::CarpetaDatos() + QStringLiteral("/sesion");
    ::mkdir(QFile::encodeName(carpeta).constData(), 0700);
    return carpeta;
}

bool InstanciaUnica::Tomar()
{
    m_Motivo.clear();
    if (!EsPrivada(m_Carpeta) && qEnvironmentVariable("XDG_RUNTIME_DIR") != m_Carpeta) {
        m_Motivo = QStringLiteral("La carpeta «%1» no es privada de este usuario: no se puede "
                                  "saber si Tarimetro ya está en marcha.")
                       .arg(m_Carpeta);
        return true;
    }
    m_Cerrojo = std::make_unique<QLockFile>(m_Carpeta + QStringLiteral("/tarimetro.cerrojo"));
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
    const QString socket = RutaSocket(m_Carpeta);
    // A socket left by a killed meter: nobody listens on it any more.
    QLocalServer::removeServer(socket);
    m_Servidor = new QLocalServer(this);
    m_Servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Servidor->listen(socket))
        m_Motivo = QStringLiteral("No se puede abrir «%1»: %2; otro arranque de Tarimetro no "
                                  "podrá mostrar esta ventana.")
                       .arg(socket, m_Servidor->errorString());
    connect(m_Servidor, &QLocalServer::newConnection, this, &InstanciaUnica::Atender);
    return true;
}

void InstanciaUnica::Atender()
{
    while (QLocalSocket* conexion = m_Servidor->nextPendingConnection()) {
        connect(conexion, &QLocalSocket::disconnected, conexion, &QObject::deleteLater);
        const auto leer = [this, conexion] {
            if (!conexion->canReadLine()) {
                // Nothing but a request is ever sent: anything longer is not ours.
                if (conexion->bytesAvailable() > Peticion.size())
                    conexion->disconnectFromServer();
                return;
            }
            const QByteArray linea = conexion->readLine(64);
            if (linea == Peticion) {
                conexion->write(Respuesta);
                conexion->flush();
                emit MostrarPedido();
            }
            conexion->disconnectFromServer();
        };
        connect(conexion, &QLocalSocket::readyRead, this, leer);
        // The request may have come with the connection.
        if (conexion->bytesAvailable() > 0)
            leer();
    }
}

bool InstanciaUnica::AvisarAlPrimero()
{
    m_Motivo.clear();
    const QDeadlineTimer plazo(EsperaArranque);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(RutaSocket(m_Carpeta));
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, plazo.remainingTime()))))
            break;
        if (plazo.hasExpired()) {
            m_Motivo = QStringLiteral("Tarimetro ya está en marcha, pero no responde.");
            return false;
        }
        QThread::msleep(50);
    }
    socket.write(Peticion);
    if (!socket.waitForBytesWritten(EsperaRespuesta)) {
        m_Motivo = QStringLiteral("Tarimetro ya está en marcha, pero no responde.");
        return false;
    }
    QByteArray respuesta;
    QDeadlineTimer espera(EsperaRespuesta);
    while (!respuesta.contains('\n') && !espera.hasExpired() &&
           socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, espera.remainingTime()))))
        respuesta += socket.readAll();
    respuesta += socket.readAll();
    if (respuesta != Respuesta) {
        m_Motivo = QStringLiteral("Tarimetro ya está en marcha, pero no responde.");
        return false;
    }
    return true;
}
