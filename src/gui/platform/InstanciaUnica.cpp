// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanciaUnica.h"

#include "common/Rutas.h"
#include "disk/Disco.h"
#include "platform/PropiedadArchivos.h"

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

const QString NoResponde = QStringLiteral("Tarimetro ya está en marcha, pero no responde.");

} // namespace

InstanciaUnica::InstanciaUnica(QObject* padre)
    : QObject(padre)
    , m_Carpeta(Carpeta())
{}

InstanciaUnica::~InstanciaUnica() = default;

QString InstanciaUnica::Carpeta()
{
    // The session's runtime folder, when it is truly the user's own: one that others
    // can enter could hold a lock or a socket of theirs.
    const QString propia = qEnvironmentVariable("XDG_RUNTIME_DIR");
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
    const QString socket = RutaSocket(m_Carpeta);
    // A socket left by a killed meter (or anybody's): nobody of ours listens on it.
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
        // Only this user's own starts may ask for the window.
        if (PropiedadArchivos::Actual().UsuarioDelOtroExtremo(conexion->socketDescriptor()) !=
            PropiedadArchivos::Usuario()) {
            conexion->abort();
            conexion->deleteLater();
            continue;
        }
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
    const PropiedadArchivos& propiedad = PropiedadArchivos::Actual();
    const QString ruta = RutaSocket(m_Carpeta);
    const QString ajeno = QStringLiteral("La conexión «%1» no es de este usuario: no se puede "
                                         "pedir a Tarimetro que muestre su ventana.")
                              .arg(ruta);
    const QDeadlineTimer plazo(EsperaArranque);
    QLocalSocket socket;
    for (;;) {
        if (propiedad.EsAjeno(ruta, S_IFSOCK)) {
            m_Motivo = ajeno;
            return false;
        }
        socket.connectToServer(ruta);
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, plazo.remainingTime()))))
            break;
        if (plazo.hasExpired()) {
            m_Motivo = NoResponde;
            return false;
        }
        QThread::msleep(50);
    }
    // The file was this user's a moment ago; the process that listens must be too.
    if (propiedad.UsuarioDelOtroExtremo(socket.socketDescriptor()) !=
        PropiedadArchivos::Usuario()) {
        socket.abort();
        m_Motivo = ajeno;
        return false;
    }
    socket.write(Peticion);
    if (!socket.waitForBytesWritten(EsperaRespuesta)) {
        m_Motivo = NoResponde;
        return false;
    }
    QByteArray respuesta;
    QDeadlineTimer espera(EsperaRespuesta);
    while (!respuesta.contains('\n') && !espera.hasExpired() &&
           socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, espera.remainingTime()))))
        respuesta += socket.readAll();
    respuesta += socket.readAll();
    if (respuesta != Respuesta) {
        m_Motivo = NoResponde;
        return false;
    }
    return true;
}
