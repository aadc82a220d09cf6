// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BandejaSistema.h"

#include "common/Reloj.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {
// Keeps one QSystemTrayIcon and turns its clicks into DobleClic. Anadir creates the icon on its
// first call and later refreshes and shows it again; until then the other methods that touch the
// icon do nothing. Actual returns the tray given to Instalar, or else one it creates on demand.
BandejaSistema* BandejaInstalada = nullptr;
} // namespace

BandejaSistema::BandejaSistema(QObject* padre)
    : QObject(padre)
{}

BandejaSistema::~BandejaSistema() = default;

bool BandejaSistema::Disponible() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void BandejaSistema::Anadir(const QIcon& icono, const QString& consejo, QMenu* menu)
{
    if (!m_Icono) {
        m_Icono = new QSystemTrayIcon(this);
        connect(m_Icono, &QSystemTrayIcon::activated, this, &BandejaSistema::Activado);
    }
    m_Icono->setIcon(icono);
    m_Icono->setToolTip(consejo);
    m_Icono->setContextMenu(menu);
    m_Icono->show();
}

void BandejaSistema::Activado(QSystemTrayIcon::ActivationReason motivo)
{
    const QDateTime ahora = Reloj::Actual().Ahora();
    const qint64 intervalo = QApplication::doubleClickInterval();
    // False for a null time, and when the clock was set back between the two clicks.
    const auto dentro = [&](const QDateTime& antes) {
        return antes.isValid() && antes.msecsTo(ahora) >= 0 && antes.msecsTo(ahora) <= intervalo;
    };
    bool doble = motivo == QSystemTrayIcon::DoubleClick;
    if (motivo == QSystemTrayIcon::Trigger) {
        doble = dentro(m_UltimoClic);
        // With a limit of 400 ms, clicks at 0 and 300 make a double click and clear the pending
        // one, so a click at 500 starts afresh.
        m_UltimoClic = doble ? QDateTime() : ahora;
    }
    // A DoubleClick that follows two Triggers already told as one falls within the interval and is
    // dropped here.
    if (!doble || dentro(m_UltimoDoble))
        return;
    m_UltimoDoble = ahora;
    m_UltimoClic = QDateTime();
    emit DobleClic();
}

void BandejaSistema::PonerImagen(const QIcon& icono)
{
    if (m_Icono)
        m_Icono->setIcon(icono);
}

void BandejaSistema::PonerConsejo(const QString& consejo)
{
    if (m_Icono)
        m_Icono->setToolTip(consejo);
}

void BandejaSistema::Eliminar()
{
    // Hidden, not deleted: Anadir reuses the object and its one connection.
    if (m_Icono)
        m_Icono->hide();
}

void BandejaSistema::Notificar(const QString& titulo, const QString& texto)
{
    if (m_Icono && m_Icono->isVisible() && Disponible())
        m_Icono->showMessage(titulo, texto, QSystemTrayIcon::Information);
}

BandejaSistema& BandejaSistema::Actual()
{
    if (BandejaInstalada)
        return *BandejaInstalada;
    // Owned by the application, so that the icon goes away before the application does.
    static QPointer<BandejaSistema> real;
    if (!real)
        real = new BandejaSistema(QCoreApplication::instance());
    return *real;
}

void BandejaSistema::Instalar(BandejaSistema* bandeja)
{
    // Not owned: call Instalar(nullptr) before destroying the installed tray.
    BandejaInstalada = bandeja;
}
