// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

class QMenu;

/**
 * The desktop's notification area: one icon with a tooltip and a pop-up menu.
 * It tells of a left double-click on the icon; the right button opens the menu.
 * Tests install a tray of their own.
 */
class BandejaSistema : public QObject
{
    Q_OBJECT

public:
    explicit BandejaSistema(QObject* padre = nullptr);
    ~BandejaSistema() override;

    /** Whether the desktop has a notification area at all. */
    virtual bool Disponible() const;

    virtual void Anadir(const QIcon& icono, const QString& consejo, QMenu* menu);
    /** A new picture for the icon (each one is drawn again on the desktop). */
    virtual void PonerImagen(const QIcon& icono);
    virtual void PonerConsejo(const QString& consejo);
    virtual void Eliminar();
    /**
     * A short notice beside the icon, through the desktop's notification service.
     * Nothing is shown, and nothing fails, when there is no icon in a notification area.
     */
    virtual void Notificar(const QString& titulo, const QString& texto);

    /**
     * What a click on the icon tells: an XEmbed area tells a double click as such; a
     * StatusNotifierItem host (KDE Plasma, GNOME's AppIndicator, Xfce's status tray) only
     * tells each click (Trigger), and two of them within the desktop's double-click time
     * are one double click. A double click is told once however both ways report it.
     */
    void Activado(QSystemTrayIcon::ActivationReason motivo);

    static BandejaSistema& Actual();
    /** Installs a tray (nullptr brings back the real one). The caller keeps ownership. */
    static void Instalar(BandejaSistema* bandeja);

signals:
    void DobleClic();

private:
    QPointer<QSystemTrayIcon> m_Icono;
    QDateTime m_UltimoClic;  ///< the last click not yet part of a double click
    QDateTime m_UltimoDoble; ///< the last double click told
};
