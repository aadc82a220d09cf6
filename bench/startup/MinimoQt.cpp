// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a Qt Widgets program that shows one
// window and ends as soon as it is shown, printing the same line as Tarimetro.
#include <QApplication>
#include <QFile>
#include <QLabel>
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
    QLabel ventana(QStringLiteral("Hola"));
    ventana.show();
    const QByteArray linea = "arranque-listo rss_kib=" + MemoriaResidente() + '\n';
    std::fputs(linea.constData(), stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, &aplicacion, &QCoreApplication::quit);
    return QApplication::exec();
}
