// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a Qt Widgets program with no window that
// puts one icon in the notification area and ends as soon as it is there, printing the
// same line as Tarimetro.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray MemoriaResidente()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArrayLiteral("0");
    const QList<QByteArray> lineas = estado.readAll().split('\n');
    for (const QByteArray& linea : lineas) {
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0);
    }
    return QByteArrayLiteral("0");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap dibujo(22, 22);
    dibujo.fill(Qt::transparent);
    {
        QPainter pintor(&dibujo);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setBrush(Qt::darkGreen);
        pintor.drawEllipse(dibujo.rect().adjusted(2, 2, -2, -2));
    }
    QSystemTrayIcon icono{QIcon(dibujo)};
    icono.setToolTip(QStringLiteral("Hola"));
    icono.show();
    const QByteArray linea = "arranque-listo rss_kib=" + MemoriaResidente() + '\n';
    std::fputs(linea.constData(), stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, &aplicacion, &QCoreApplication::quit);
    return QApplication::exec();
}
