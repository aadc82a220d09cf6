// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher of the kernel's link news, on a socket of the test's own and on the real
// kernel; and the main window's detection following it.
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/DialogosDePrueba.h"
#include "support/gui/NotificacionesDePrueba.h"
#include "support/gui/ReproductorDePrueba.h"

#include "meter/Form1.h"
#include "platform/OnlineControl.h"
#include "platform/VigiaEnlaces.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool Ip(const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(QStandardPaths::findExecutable(QStringLiteral("ip")), argumentos);
    return proceso.waitForFinished(20000) && proceso.exitStatus() == QProcess::NormalExit &&
           proceso.exitCode() == 0;
}

} // namespace

class PruebaVigiaEnlaces : public QObject
{
    Q_OBJECT

private slots:
    void unaRafagaEsUnAviso()
    {
        int par[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, par) == 0);
        VigiaEnlaces vigia(par[0], nullptr);
        QVERIFY(vigia.Funciona());
        QSignalSpy avisos(&vigia, &VigiaEnlaces::CambioEnlaces);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(::write(par[1], "enlace", 6), ssize_t(6));
        QTRY_COMPARE(avisos.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(::write(par[1], "otro", 4), ssize_t(4));
        QTRY_COMPARE(avisos.size(), 2);
        ::close(par[1]);
    }

    void socketRotoVuelveASondear()
    {
        int par[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, par) == 0);
        VigiaEnlaces vigia(par[0], nullptr);
        QSignalSpy dejo(&vigia, &VigiaEnlaces::DejoDeFuncionar);
        QSignalSpy avisos(&vigia, &VigiaEnlaces::CambioEnlaces);
        ::close(par[1]);
        QTRY_COMPARE(dejo.size(), 1);
        QVERIFY(!vigia.Funciona());
        // The state may have changed unseen: one more look.
        QCOMPARE(avisos.size(), 1);
    }

    void desbordeEsUnaMiradaNueva()
    {
        // The kernel's queue overflowed: the news that did not fit are lost, and recv says
        // ENOBUFS once. The socket is still good.
        int par[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, par) == 0);
        int desbordes = 1;
        VigiaEnlaces vigia(
            par[0], nullptr,
            [&desbordes](int descriptor, void* mensaje, std::size_t largo) -> ssize_t {
                if (desbordes == 0)
                    return ::recv(descriptor, mensaje, largo, MSG_DONTWAIT);
                --desbordes;
                // What woke the watcher is what was lost.
                ::recv(descriptor, mensaje, largo, MSG_DONTWAIT);
                errno = ENOBUFS;
                return -1;
            });
        QSignalSpy avisos(&vigia, &VigiaEnlaces::CambioEnlaces);
        QSignalSpy dejo(&vigia, &VigiaEnlaces::DejoDeFuncionar);
        QCOMPARE(::write(par[1], "perdido", 7), ssize_t(7));
        QTRY_COMPARE(avisos.size(), 1);
        QCOMPARE(desbordes, 0);
        QCOMPARE(dejo.size(), 0);
        QVERIFY(vigia.Funciona());
        // And the news after it still come.
        QCOMPARE(::write(par[1], "enlace", 6), ssize_t(6));
        QTRY_COMPARE(avisos.size(), 2);
        QCOMPARE(dejo.size(), 0);
        ::close(par[1]);
    }

    void sinSocket()
    {
        VigiaEnlaces vigia(-1, nullptr);
        QVERIFY(!vigia.Funciona());
    }

    void nucleoReal()
    {
        // The real socket needs no privilege; a link of our own needs a network namespace.
        VigiaEnlaces abierto;
        if (!abierto.Funciona())
            QSKIP("El núcleo no deja abrir un socket netlink de rutas aquí");
        if (::geteuid() != 0)
            QSKIP("Hace falta ser root para crear un espacio de red con un enlace ppp0");
        if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
            QSKIP("Falta la orden ip (iproute2)");
        if (::unshare(CLONE_NEWNET) != 0)
            QSKIP("El núcleo no deja crear un espacio de red");
        // From here this test process lives in a network namespace of its own.
        VigiaEnlaces vigia;
        QVERIFY(vigia.Funciona());
        QSignalSpy avisos(&vigia, &VigiaEnlaces::CambioEnlaces);
        if (!Ip({"link", "add", "ppp0", "type", "veth", "peer", "name", "tarpar0"}))
            QSKIP("El núcleo no deja crear un par veth");
        QTRY_VERIFY(avisos.size() >= 1);
        QVERIFY(Ip({"link", "set", "tarpar0", "up"}));
        avisos.clear();
        QVERIFY(!OnlineControl::Actual().Connected());
        QVERIFY(Ip({"link", "set", "ppp0", "up"}));
        QTRY_VERIFY(avisos.size() >= 1);
        QTRY_VERIFY(OnlineControl::Actual().Connected());
        avisos.clear();
        QVERIFY(Ip({"link", "set", "ppp0", "down"}));
        QTRY_VERIFY(avisos.size() >= 1);
        QVERIFY(!OnlineControl::Actual().Connected());
    }

    void laVentanaSigueLosAvisos()
    {
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 25), QTime(10, 0)));
        DialogosDePrueba dialogos;
        ReproductorDePrueba reproductor;
        BandejaDePrueba bandeja;
        NotificacionesDePrueba notificaciones;
        ConexionDePrueba conexion;
        QVERIFY(Ajustes::ValoresPorDefecto(reloj.Hoy()));
        QVERIFY(Ajustes::Escribir(Ajuste::AutoSINO, QStringLiteral("1")).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::Negociacion, QStringLiteral("0")).Correcta);
        Form1 ventana;
        QVERIFY(ventana.Arrancar());
        auto* vigia = ventana.findChild<VigiaEnlaces*>();
        QVERIFY(vigia);
        auto* timer3 = ventana.findChild<QTimer*>(QStringLiteral("Timer3"));
        auto* timer4 = ventana.findChild<QTimer*>(QStringLiteral("Timer4"));
        QVERIFY(timer3->isActive());
        // With the news the timers only check now and then; without them, every 100 ms.
        const int intervalo = vigia->Funciona() ? VigiaEnlaces::IntervaloSeguridad : 100;
        QCOMPARE(timer3->interval(), intervalo);
        QVERIFY(intervalo >= 1000 || !vigia->Funciona());

        // News of a change that is not a connection start nothing.
        emit vigia->CambioEnlaces();
        QVERIFY(!ventana.LlamadaEnCurso());
        conexion.Conectada = true;
        emit vigia->CambioEnlaces();
        QVERIFY(ventana.LlamadaEnCurso());
        QVERIFY(!timer3->isActive());
        QVERIFY(timer4->isActive());
        QCOMPARE(timer4->interval(), intervalo);
        reloj.Avanzar(30);
        ventana.Timer1Timer();
        emit vigia->CambioEnlaces();
        QVERIFY(ventana.LlamadaEnCurso());
        conexion.Conectada = false;
        emit vigia->CambioEnlaces();
        QVERIFY(!ventana.LlamadaEnCurso());
        QVERIFY(timer3->isActive());

        // The news stop: back to polling every 100 ms.
        emit vigia->DejoDeFuncionar();
        QCOMPARE(timer3->interval(), 100);
        QCOMPARE(timer4->interval(), 100);

        // Detection off: news start nothing.
        ventana.PonerDeteccion(false);
        conexion.Conectada = true;
        emit vigia->CambioEnlaces();
        QVERIFY(!ventana.LlamadaEnCurso());
    }
};

QTEST_MAIN(PruebaVigiaEnlaces)
#include "PruebaVigiaEnlaces.moc"
