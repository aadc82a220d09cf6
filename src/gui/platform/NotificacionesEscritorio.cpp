// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NotificacionesEscritorio.h"

#include "platform/BandejaSistema.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QVariantMap>

namespace {
// Sends notices to the desktop's notification service over D-Bus, and falls back to the tray
// balloon when the service is absent or a call fails. Notificar() queues a notice, Siguiente()
// lets one call out at a time, and each reply frees m_Ocupado and moves the queue on. The ids in
// the replies are remembered by class, so that a later notice replaces the earlier one, and in
// m_ConRegistro, so that a click on the action can be matched to its notice. Signals from the
// service and a change of its owner clear that memory.
NotificacionesEscritorio* NotificacionesInstaladas = nullptr;
} // namespace

const QString NotificacionesEscritorio::Servicio = QStringLiteral("org.freedesktop.Notifications");
const QString NotificacionesEscritorio::Ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString NotificacionesEscritorio::Programa = QStringLiteral("Tarimetro");
const QString NotificacionesEscritorio::IconoTema = QStringLiteral("tarimetro");
const QString NotificacionesEscritorio::AccionRegistro = QStringLiteral("registro");
const QString NotificacionesEscritorio::TextoAccionRegistro = QStringLiteral("Abrir el registro");

NotificacionesEscritorio::NotificacionesEscritorio(QObject* padre)
    : QObject(padre)
{}

NotificacionesEscritorio::~NotificacionesEscritorio() = default;

void NotificacionesEscritorio::Notificar(const Aviso& aviso)
{
    // Without a service the notice skips the queue, so it never waits for a reply that cannot
    // come.
    if (!HayServicio()) {
        Globo(aviso);
        return;
    }
    m_Cola.append(aviso);
    Siguiente();
}

void NotificacionesEscritorio::Siguiente()
{
    // One call at a time: a notice that replaces another needs the id the other got.
    if (m_Ocupado || m_Cola.isEmpty())
        return;
    // Set before the call leaves and cleared in its reply; notices that arrive in between stay in
    // m_Cola.
    m_Ocupado = true;
    // The capabilities are asked for before the first Notify and again after ServicioCambiado()
    // has reset them. The notice stays in the queue meanwhile.
    if (!m_Capacidades) {
        Llamar(QStringLiteral("GetCapabilities"), {}, [this](const Respuesta& respuesta) {
            // Cleared first, or the Siguiente() below would return at once and the queue would
            // stall.
            m_Ocupado = false;
            if (respuesta.Correcta && !respuesta.Valores.isEmpty()) {
                m_Capacidades = qdbus_cast<QStringList>(respuesta.Valores.first());
                Siguiente();
            } else if (!m_Cola.isEmpty()) {
                // Asked again at the next notice; this one goes without actions.
                m_Ocupado = true;
                // Sent directly: m_Capacidades is still unset, so Siguiente() would only ask for
                // the capabilities again.
                Enviar(m_Cola.takeFirst());
            }
        });
        return;
    }
    Enviar(m_Cola.takeFirst());
}

void NotificacionesEscritorio::Enviar(const Aviso& aviso)
{
    // If a class was last shown with id 7, 7 is passed and the service replaces that notice. An
    // empty class, or one with nothing on screen, gives 0, which asks for a new notice.
    const quint32 reemplaza = aviso.Clase.isEmpty() ? 0 : m_Mostrados.value(aviso.Clase, 0);
    // m_Capacidades may be unset here, after a failed query, so it is tested before it is read.
    const bool conRegistro =
        aviso.AbrirRegistro && m_Capacidades && m_Capacidades->contains(QStringLiteral("actions"));
    QStringList acciones;
    if (conRegistro)
        acciones << AccionRegistro << TextoAccionRegistro;
    // The urgency hint must travel as a D-Bus byte, hence the uchar; a plain int would go out with
    // another type.
    const QVariantMap pistas{
        {QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(aviso.Nivel))},
        {QStringLiteral("desktop-entry"), IconoTema}};
    // The C++ type of each value decides its D-Bus type, and the order is that of Notify's
    // parameters. The final -1 leaves the display time to the service.
    const QVariantList argumentos{Programa,    reemplaza, IconoTema, aviso.Resumen,
                                  aviso.Texto, acciones,  pistas,    qint32(-1)};
    Llamar(QStringLiteral("Notify"), argumentos,
           [this, aviso, reemplaza, conRegistro](const Respuesta& respuesta) {
               m_Ocupado = false;
               if (respuesta.Correcta && !respuesta.Valores.isEmpty()) {
                   const quint32 id = respuesta.Valores.first().toUInt();
                   // The replaced id goes before the new one is recorded. When the service answers
                   // with the same id, say 7, it is removed here and put back below only if the
                   // new notice has the action.
                   if (reemplaza != 0)
                       m_ConRegistro.remove(reemplaza);
                   if (!aviso.Clase.isEmpty())
                       m_Mostrados.insert(aviso.Clase, id);
                   if (conRegistro)
                       m_ConRegistro.insert(id);
                   else
                       m_ConRegistro.remove(id);
               } else {
                   // The service is gone or refused: the notice is still given.
                   ServicioCambiado();
                   // Each failed notice gets its own balloon, and the queue still moves on below.
                   Globo(aviso);
               }
               Siguiente();
           });
}

bool NotificacionesEscritorio::HayServicio()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Both queries that follow wait for the bus to answer, so they are made only on a live
    // connection.
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(Servicio))
        return true;
    // Most notification servers are started by the bus at the first notice.
    const QDBusReply<QStringList> activables = bus.interface()->activatableServiceNames();
    return activables.isValid() && activables.value().contains(Servicio);
}

void NotificacionesEscritorio::Llamar(const QString& metodo, const QVariantList& argumentos,
                                      AlResponder alResponder)
{
    // Subscribed before the call leaves, so that a click or a closing of the first notice is not
    // missed.
    EscucharServicio();
    QDBusMessage mensaje = QDBusMessage::createMethodCall(Servicio, Ruta, Servicio, metodo);
    mensaje.setArguments(argumentos);
    auto* espera =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(mensaje), this);
    connect(espera, &QDBusPendingCallWatcher::finished, this,
            [alResponder](QDBusPendingCallWatcher* llamada) {
                // Deletion waits for the event loop, so the reply can still be read below.
                llamada->deleteLater();
                const QDBusMessage contestacion = llamada->reply();
                Respuesta respuesta;
                respuesta.Correcta = contestacion.type() == QDBusMessage::ReplyMessage;
                respuesta.Motivo = contestacion.errorMessage();
                respuesta.Valores = contestacion.arguments();
                alResponder(respuesta);
            });
}

void NotificacionesEscritorio::EscucharServicio()
{
    if (m_Escuchando)
        return;
    // The signals and the watcher are connected once per object; a second connection would deliver
    // each click twice.
    m_Escuchando = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // By the service's name: only its owner's signals arrive, whoever owns it later.
    bus.connect(Servicio, Ruta, Servicio, QStringLiteral("ActionInvoked"), this,
                SLOT(AlInvocarAccion(uint, QString)));
    bus.connect(Servicio, Ruta, Servicio, QStringLiteral("NotificationClosed"), this,
                SLOT(AlCerrarse(uint, uint)));
    m_Vigia =
        new QDBusServiceWatcher(Servicio, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_Vigia, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& antes, const QString&) {
                // A server started by the bus for the first notice changes nothing.
                if (!antes.isEmpty())
                    ServicioCambiado();
            });
}

void NotificacionesEscritorio::Globo(const Aviso& aviso)
{
    // The balloon shows Titulo where Notify shows Resumen, and has neither replacement nor action.
    BandejaSistema::Actual().Notificar(aviso.Titulo, aviso.Texto);
}

void NotificacionesEscritorio::AccionInvocada(quint32 id, const QString& accion)
{
    // The signal may concern another program's notice, so the id must be one recorded here with
    // the action.
    if (accion == AccionRegistro && m_ConRegistro.contains(id))
        emit RegistroPedido();
}

void NotificacionesEscritorio::NotificacionCerrada(quint32 id)
{
    m_ConRegistro.remove(id);
    // Forgets the closed id under whatever class holds it, so the next notice of that class starts
    // anew with 0. erase() already returns the next element, hence no increment in that branch.
    for (auto it = m_Mostrados.begin(); it != m_Mostrados.end();) {
        if (it.value() == id)
            it = m_Mostrados.erase(it);
        else
            ++it;
    }
}

void NotificacionesEscritorio::ServicioCambiado()
{
    // Ids mean something only to the server that gave them, and another server may support other
    // actions.
    m_Mostrados.clear();
    m_ConRegistro.clear();
    m_Capacidades.reset();
}

void NotificacionesEscritorio::AlInvocarAccion(uint id, const QString& accion)
{
    AccionInvocada(id, accion);
}

void NotificacionesEscritorio::AlCerrarse(uint id, uint /*motivo*/)
{
    NotificacionCerrada(id);
}

NotificacionesEscritorio& NotificacionesEscritorio::Actual()
{
    if (NotificacionesInstaladas)
        return *NotificacionesInstaladas;
    static QPointer<NotificacionesEscritorio> real;
    // Built on first use as a child of the application; the QPointer becomes null when that
    // deletes it.
    if (!real)
        real = new NotificacionesEscritorio(QCoreApplication::instance());
    return *real;
}

void NotificacionesEscritorio::Instalar(NotificacionesEscritorio* notificaciones)
{
    NotificacionesInstaladas = notificaciones;
}
