// SPDX-License-Identifier: GPL-3.0-or-later
// The real connection query, with a link named ppp0 in a network namespace of its own.
#include "platform/OnlineControl.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

// Builds veth links inside a private network namespace with the real ip command and checks that
// the query program run there prints "1" only while ppp0 is up and has carrier. initTestCase()
// must have set m_Ip and m_Espacio before anything else, and it skips the whole run where the
// machine cannot offer a namespace. QtTest runs the slots in declaration order, and
// otrosEnlacesNoCuentan() needs that: it takes down the ppp0 that enlaceArribaYAbajo() created.
class PruebaOnlineControl : public QObject
{
    Q_OBJECT

private:
    QString m_Ip;
    QString m_Espacio;

    bool Ip(const QStringList& argumentos, QByteArray* salida = nullptr,
            QByteArray* errores = nullptr)
    {
        QProcess proceso;
        proceso.start(m_Ip, argumentos);
        // False covers both a program that did not start and one still running after 20 s; the
        // output pointers are then left untouched.
        if (!proceso.waitForFinished(20000))
            return false;
        if (salida)
            *salida = proceso.readAllStandardOutput();
        if (errores)
            *errores = proceso.readAllStandardError().trimmed();
        return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
    }

    QByteArray Consultar()
    {
        QByteArray salida;
        // "<fallo>" equals neither "0" nor "1", so a query that could not run fails the comparison
        // instead of passing for "not connected".
        if (!Ip({"netns", "exec", m_Espacio, QStringLiteral(CONSULTA_CONEXION)}, &salida))
            return QByteArrayLiteral("<fallo>");
        return salida.trimmed();
    }

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("Needs root to create a network namespace");
        m_Ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
        if (m_Ip.isEmpty())
            QSKIP("The 'ip' command (iproute2) is not installed");
        // The process id keeps two runs at the same time from sharing a namespace.
        m_Espacio = QStringLiteral("tarimetro-%1").arg(QCoreApplication::applicationPid());
        if (!Ip({"netns", "add", m_Espacio})) {
            // Emptied because cleanupTestCase() runs even after a skip and would try to delete a
            // namespace that was not created.
            m_Espacio.clear();
            QSKIP("Network namespaces cannot be created here");
        }
        // What the tests need of the kernel, tried once: a machine that refuses it is no
        // fault of ours, a failure after this is.
        QByteArray errores;
        if (!Ip({"-n", m_Espacio, "link", "add", "tarsonda0", "type", "veth", "peer", "name",
                 "tarsonda1"},
                nullptr, &errores))
            QSKIP(qPrintable(QStringLiteral("The kernel refuses a veth link in a network "
                                            "namespace here: ") +
                             QString::fromLocal8Bit(errores)));
        // Deleting one end of a veth pair removes the other too.
        Ip({"-n", m_Espacio, "link", "del", "tarsonda0"});
        if (!Ip({"netns", "exec", m_Espacio, "ip", "link", "show"}, nullptr, &errores))
            QSKIP(qPrintable(QStringLiteral("Commands cannot run inside a network namespace "
                                            "here: ") +
                             QString::fromLocal8Bit(errores)));
    }

    void cleanupTestCase()
    {
        if (!m_Espacio.isEmpty())
            Ip({"netns", "del", m_Espacio});
    }

    void enlaceArribaYAbajo()
    {
        QVERIFY(Ip(
            {"-n", m_Espacio, "link", "add", "ppp0", "type", "veth", "peer", "name", "tarpar0"}));
        QCOMPARE(Consultar(), QByteArray("0"));
        // The far end goes up first, so ppp0 has carrier once it is up itself.
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "tarpar0", "up"}));
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "ppp0", "up"}));
        QCOMPARE(Consultar(), QByteArray("1"));
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "ppp0", "down"}));
        QCOMPARE(Consultar(), QByteArray("0"));
        // Up but without carrier (the other end down) is not running.
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "tarpar0", "down"}));
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "ppp0", "up"}));
        QCOMPARE(Consultar(), QByteArray("0"));
    }

    void otrosEnlacesNoCuentan()
    {
        QVERIFY(Ip(
            {"-n", m_Espacio, "link", "add", "eth7", "type", "veth", "peer", "name", "tarpar7"}));
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "tarpar7", "up"}));
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "eth7", "up"}));
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "lo", "up"}));
        // With ppp0 down, eth7 and lo are up and still must not count.
        QVERIFY(Ip({"-n", m_Espacio, "link", "set", "ppp0", "down"}));
        QCOMPARE(Consultar(), QByteArray("0"));
    }
};

QTEST_GUILESS_MAIN(PruebaOnlineControl)
#include "PruebaOnlineControl.moc"
