// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/NotificacionesEscritorio.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

/**
 * The program's notifier with a notification service of the test's own in place of the
 * session bus: the real choices (service or balloon, classes replaced, actions, urgency),
 * with each call to the service recorded and answered as a server would. Without a service
 * (the default) notices go to the balloon, that is to the tray installed by the test.
 * Installed while it lives.
 */
class NotificacionesDePrueba : public NotificacionesEscritorio
{
public:
    /** One Notify call as the service received it. */
    struct Recibida
    {
        QString Programa;
        quint32 Reemplaza = 0;
        QString Icono;
        QString Resumen;
        QString Texto;
        QStringList Acciones;
        QVariantMap Pistas;
        qint32 Caducidad = 0;
        quint32 Id = 0; ///< what the service answered (0 while unanswered or refused)
        int Urgencia() const { return Pistas.value(QStringLiteral("urgency"), -1).toInt(); }
    };

    NotificacionesDePrueba() { NotificacionesEscritorio::Instalar(this); }
    ~NotificacionesDePrueba() override { NotificacionesEscritorio::Instalar(nullptr); }

    /** The user chooses an action on a notice (as the service tells it). */
    void Elegir(quint32 id, const QString& accion = AccionRegistro) { AccionInvocada(id, accion); }
    /** The notice was closed (expired, or dismissed). */
    void Cerrar(quint32 id) { NotificacionCerrada(id); }
    /** Another server takes the service's name. */
    void CambiarServidor() { ServicioCambiado(); }
    /** Answers the calls held back while Retener was on, in order. */
    void Contestar()
    {
        const auto pendientes = std::move(m_Retenidas);
        m_Retenidas.clear();
        for (const auto& contestar : pendientes)
            contestar();
    }

    bool Servicio = false; ///< a notification service runs
    QStringList Capacidades{QStringLiteral("body"), QStringLiteral("actions")};
    bool Rechazar = false;     ///< every call answers with an error
    bool Retener = false;      ///< calls wait for Contestar()
    QStringList Metodos;       ///< every method called, in order
    QList<Recibida> Recibidas; ///< every Notify call, in order

protected:
    bool HayServicio() override { return Servicio; }

    void Llamar(const QString& metodo, const QVariantList& argumentos,
                AlResponder alResponder) override
    {
        Metodos.append(metodo);
        int indice = -1;
        if (metodo == QLatin1String("Notify") && argumentos.size() == 8) {
            Recibida recibida;
            recibida.Programa = argumentos[0].toString();
            recibida.Reemplaza = argumentos[1].toUInt();
            recibida.Icono = argumentos[2].toString();
            recibida.Resumen = argumentos[3].toString();
            recibida.Texto = argumentos[4].toString();
            recibida.Acciones = argumentos[5].toStringList();
            recibida.Pistas = argumentos[6].toMap();
            recibida.Caducidad = argumentos[7].toInt();
            Recibidas.append(recibida);
            indice = static_cast<int>(Recibidas.size()) - 1;
        }
        auto contestar = [this, metodo, indice, alResponder] {
            Respuesta respuesta;
            if (Rechazar) {
                respuesta.Motivo = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
            } else if (metodo == QLatin1String("GetCapabilities")) {
                respuesta.Correcta = true;
                respuesta.Valores = {Capacidades};
            } else if (indice >= 0) {
                Recibida& recibida = Recibidas[indice];
                recibida.Id = recibida.Reemplaza != 0 ? recibida.Reemplaza : ++m_UltimoId;
                respuesta.Correcta = true;
                respuesta.Valores = {recibida.Id};
            } else {
                respuesta.Motivo = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
            }
            alResponder(respuesta);
        };
        if (Retener)
            m_Retenidas.append(contestar);
        else
            contestar();
    }

private:
    quint32 m_UltimoId = 0;
    QList<std::function<void()>> m_Retenidas;
};
