// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of a call with the window hidden: a Qt Widgets program with no window
// whose tray icon blinks between Tarimetro's two icons every 500 ms and whose tooltip
// changes every second, as the least a tray meter can do.
#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QIcon reposo(QStringLiteral(":/parpadeo/reposo.svg"));
    const QIcon parpadeo(QStringLiteral(":/parpadeo/parpadeo.svg"));
    QSystemTrayIcon icono(reposo);
    icono.setToolTip(QStringLiteral("Esperando conexión"));
    icono.show();

    int medios = 0;
    QTimer reloj;
    reloj.setInterval(500);
    QObject::connect(&reloj, &QTimer::timeout, &icono, [&] {
        ++medios;
        icono.setIcon(medios % 2 ? parpadeo : reposo);
        if (medios % 2)
            icono.setToolTip(QStringLiteral("Conectado:   %1   %2 segundos")
                                 .arg(QTime(0, 0).addSecs(medios / 2).toString(u"hh:mm:ss"))
                                 .arg(medios / 2));
    });
    reloj.start();
    std::fputs("parpadeo-listo\n", stdout);
    std::fflush(stdout);
    return QApplication::exec();
}
