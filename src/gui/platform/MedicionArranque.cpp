// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MedicionArranque.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QTimer>

#include <cstdio>

// Reports benchmark milestones as lines on standard output and ends the program after the last one
// wanted. With neither variable set to 1 nothing is printed; with both set, the start-up
// measurement wins and the program ends without waiting for the history. Quitting is left to a
// zero timer, since quit() does nothing before the event loop runs.
void MedicionArranque::ArranqueListo()
{
    const bool arranque = qEnvironmentVariable("TARIMETRO_MEDIR_ARRANQUE") == QLatin1String("1");
    if (!arranque && !MedirHistorial())
        return;
    Escribir("arranque-listo rss_kib=" + MemoriaResidente() + '\n');
    if (arranque)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

void MedicionArranque::HistorialPintado(int filas, bool resumido)
{
    if (!MedirHistorial())
        return;
    Escribir("historial-listo filas=" + QByteArray::number(filas) + '\n');
    if (resumido)
        HistorialResumido(filas);
}

void MedicionArranque::HistorialResumido(int filas)
{
    if (!MedirHistorial())
        return;
    Escribir("historial-resumido filas=" + QByteArray::number(filas) + '\n');
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

bool MedicionArranque::MedirHistorial()
{
    // Read once, so a later change of the variable has no effect.
    static const bool medir =
        qEnvironmentVariable("TARIMETRO_MEDIR_HISTORIAL") == QLatin1String("1");
    return medir;
}

void MedicionArranque::Escribir(const QByteArray& linea)
{
    std::fputs(linea.constData(), stdout);
    // A piped stdout is buffered, so a waiting reader would otherwise see the line late.
    std::fflush(stdout);
}

QByteArray MedicionArranque::MemoriaResidente()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArrayLiteral("0");
    const QList<QByteArray> lineas = estado.readAll().split('\n');
    for (const QByteArray& linea : lineas) {
        // From "VmRSS:   51200 kB", cutting the six-character label, trimming and splitting leaves
        // "51200".
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0);
    }
    return QByteArrayLiteral("0");
}
