// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class QDBusServiceWatcher;

/**
 * The program's notices on the desktop: through the desktop's notification service
 * (org.freedesktop.Notifications on the session bus) whenever one runs, with or without
 * a notification area; otherwise as a balloon beside the tray icon (BandejaSistema);
 * where there is neither, nothing is shown and nothing fails.
 * Tests install one of their own that answers in place of the bus.
 */
class NotificacionesEscritorio : public QObject
{
    Q_OBJECT

public:
    /** The urgency levels of the service, with their values on the bus. */
    enum class Urgencia : uchar { Baja = 0, Normal = 1, Critica = 2 };

    struct Aviso
    {
        /** A notice of the same class takes the place of the one still shown, not a new one. */
        QString Clase;
        QString Titulo;  ///< the balloon's title (the service shows the program's name itself)
        QString Resumen; ///< the service's summary line
        QString Texto;
        Urgencia Nivel = Urgencia::Normal;
        /** Offers "Abrir el registro" where the service shows actions. */
        bool AbrirRegistro = false;
    };

    /** What the service answered to one call. */
    struct Respuesta : Resultado
    {
        QVariantList Valores;
    };
    using AlResponder = std::function<void(const Respuesta&)>;

    static const QString Servicio;  ///< "org.freedesktop.Notifications"
    static const QString Ruta;      ///< "/org/freedesktop/Notifications"
    static const QString Programa;  ///< the app name the service shows, "Tarimetro"
    static const QString IconoTema; ///< the icon's name in the theme, "tarimetro"
    static const QString AccionRegistro;
    static const QString TextoAccionRegistro;

    explicit NotificacionesEscritorio(QObject* padre = nullptr);
    ~NotificacionesEscritorio() override;

    void Notificar(const Aviso& aviso);

    static NotificacionesEscritorio& Actual();
    /** Installs a notifier (nullptr brings back the real one). The caller keeps ownership. */
    static void Instalar(NotificacionesEscritorio* notificaciones);

signals:
    /** "Abrir el registro" was chosen on one of the program's notices. */
    void RegistroPedido();

protected:
    /** Whether a notification service runs on the session bus, or the bus can start one. */
    virtual bool HayServicio();
    /**
     * Calls a method of the service without waiting; alResponder gets the answer later,
     * on this thread (or an error when there is no answer).
     */
    virtual void Llamar(const QString& metodo, const QVariantList& argumentos,
                        AlResponder alResponder);
    /** The balloon beside the tray icon. */
    virtual void Globo(const Aviso& aviso);

    /** The service's signals, as it sends them (a test sends them itself). */
    void AccionInvocada(quint32 id, const QString& accion);
    void NotificacionCerrada(quint32 id);
    /** The service went away or changed hands: what it told is forgotten. */
    void ServicioCambiado();

private slots:
    // Slots by name: the bus delivers its signals through them.
    void AlInvocarAccion(uint id, const QString& accion);
    void AlCerrarse(uint id, uint motivo);

private:
    void Siguiente();
    void Enviar(const Aviso& aviso);
    void EscucharServicio();

    QList<Aviso> m_Cola;
    bool m_Ocupado = false;
    std::optional<QStringList> m_Capacidades;
    QHash<QString, quint32> m_Mostrados; ///< by class, the id of the notice shown last
    QSet<quint32> m_ConRegistro;         ///< ids of the shown notices that offer the log
    bool m_Escuchando = false;
    QDBusServiceWatcher* m_Vigia = nullptr;
};
