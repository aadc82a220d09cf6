// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MedicionArranque.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QTimer>

#include <cstdio>

// Reports the resident memory on standard output and ends the program when the environment asks
// for it; otherwise does nothing.
void MedicionArranque::ArranqueListo()
{
    if (qEnvironmentVariable("TARIMETRO_MEDIR_ARRANQUE") != QLatin1String("1"))
        return;
    const QByteArray linea = "arranque-listo rss_kib=" + MemoriaResidente() + '\n';
    std::fputs(linea.constData(), stdout);
    std::fflush(stdout);
    // Queued, because quit() has no effect before the event loop runs.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

QByteArray MedicionArranque::MemoriaResidente()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArrayLiteral("0");
    const QList<QByteArray> lineas = estado.readAll().split('\n');
    for (const QByteArray& linea : lineas) {
        // "VmRSS:   51200 kB" loses its six-character label, is trimmed and split, and gives
        // "51200".
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0);
    }
    return QByteArrayLiteral("0");
}
