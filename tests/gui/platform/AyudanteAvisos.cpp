// SPDX-License-Identifier: GPL-3.0-or-later
// A notification server for the tests, started by the test's own bus when a notice is first
// sent to it (D-Bus activation): it answers as a server does and writes down each Notify
// call it gets, "replaces id summary" a line, in the file it is given. It ends with the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class Servidor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit Servidor(const QString& registro)
        : m_Registro(registro)
    {}

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }

    uint Notify(const QString& /*programa*/, uint reemplaza, const QString& /*icono*/,
                const QString& resumen, const QString& /*texto*/, const QStringList& /*acciones*/,
                const QVariantMap& /*pistas*/, int /*caducidad*/)
    {
        const uint id = reemplaza != 0 ? reemplaza : ++m_Ultimo;
        QFile archivo(m_Registro);
        if (archivo.open(QIODevice::Append))
            archivo.write(QByteArray::number(reemplaza) + ' ' + QByteArray::number(id) + ' ' +
                          resumen.toUtf8() + '\n');
        return id;
    }

    void CloseNotification(uint /*id*/) {}

    QString GetServerInformation(QString& vendedor, QString& version, QString& especificacion)
    {
        vendedor = QStringLiteral("Tarimetro");
        version = QStringLiteral("1");
        especificacion = QStringLiteral("1.2");
        return QStringLiteral("AyudanteAvisos");
    }

private:
    QString m_Registro;
    uint m_Ultimo = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication aplicacion(argc, argv);
    if (argc < 2)
        return 2;
    Servidor servidor(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &servidor,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "AyudanteAvisos: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // Ends with the test's bus.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::quit();
    });
    vigia.start(100);
    return QCoreApplication::exec();
}

#include "AyudanteAvisos.moc"
