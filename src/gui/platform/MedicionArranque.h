// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

/**
 * The start-up measurement of the benchmarks: with TARIMETRO_MEDIR_ARRANQUE=1 the
 * program prints "arranque-listo rss_kib=N" once start-up is over and then ends.
 * With TARIMETRO_MEDIR_HISTORIAL=1 it prints the same line and goes on; the history
 * window then prints "historial-listo filas=N" once it is first painted with its rows
 * and "historial-resumido filas=N" once every period has its figures, and the
 * program ends.
 */
class MedicionArranque
{
public:
    /** Called when start-up is over: prints the line and asks the event loop to end, if asked. */
    static void ArranqueListo();
    /** The history window, painted for the first time (resumido: nothing left to read). */
    static void HistorialPintado(int filas, bool resumido);
    /** The history window, every summary in after its first paint. */
    static void HistorialResumido(int filas);

private:
    static bool MedirHistorial();
    static void Escribir(const QByteArray& linea);
    /** The resident memory of this process in KiB, from /proc/self/status. */
    static QByteArray MemoriaResidente();
};
