// SPDX-License-Identifier: GPL-3.0-or-later
// The notices through a notification server that the session bus starts on demand (D-Bus
// activation), on a real bus of the test's own: the server is used though nothing runs
// yet, and the next notice of a class replaces the one that started the server.
#include "support/core/BusPrivado.h"
#include "support/gui/BandejaDePrueba.h"

#include "platform/NotificacionesEscritorio.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include <memory>

namespace {

NotificacionesEscritorio::Aviso Aviso(const QString& clase, const QString& resumen)
{
    NotificacionesEscritorio::Aviso aviso;
    aviso.Clase = clase;
    aviso.Titulo = QStringLiteral("Tarimetro");
    aviso.Resumen = resumen;
    aviso.Texto = resumen;
    return aviso;
}

} // namespace

class PruebaAvisosActivados : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_Bus = std::make_unique<BusPrivado>();
        m_Recibidas = m_Bus->Carpeta() + QStringLiteral("/recibidas");
        QVERIFY(m_Bus->Activable(NotificacionesEscritorio::Servicio,
                                 {QStringLiteral(AYUDANTE_AVISOS), m_Recibidas}));
        if (!m_Bus->Arrancar())
            QSKIP(qPrintable(m_Bus->Motivo()));
        // Before anything of Qt's connects to a session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_Bus->Direccion());
    }

    void ServidorQueArrancaConElPrimerAviso()
    {
        QMenu menu;
        BandejaDePrueba bandeja;
        bandeja.Anadir(QIcon(), QStringLiteral("Esperando conexión"), &menu);
        NotificacionesEscritorio notificaciones;
        const QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(!bus.interface()->isServiceRegistered(NotificacionesEscritorio::Servicio));

        // Nothing serves the notices yet, but the bus can start a server: it is used.
        notificaciones.Notificar(Aviso(QStringLiteral("importe"), QStringLiteral("Primero")));
        QTRY_COMPARE(Recibidas(), QStringList{"0 1 Primero"});
        QVERIFY(bus.interface()->isServiceRegistered(NotificacionesEscritorio::Servicio));
        // The server's start changed no hands: the next notice of the class replaces the first.
        notificaciones.Notificar(Aviso(QStringLiteral("importe"), QStringLiteral("Segundo")));
        QTRY_COMPARE(Recibidas(), (QStringList{"0 1 Primero", "1 1 Segundo"}));
        notificaciones.Notificar(Aviso(QStringLiteral("llamada"), QStringLiteral("Otra clase")));
        QTRY_COMPARE(Recibidas().size(), 3);
        QCOMPARE(Recibidas().last(), QStringLiteral("0 2 Otra clase"));
        QCOMPARE(bandeja.Notificaciones, QStringList());
    }

private:
    QStringList Recibidas() const
    {
        QFile archivo(m_Recibidas);
        if (!archivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(archivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::unique_ptr<BusPrivado> m_Bus;
    QString m_Recibidas;
};

QTEST_MAIN(PruebaAvisosActivados)
#include "PruebaAvisosActivados.moc"
