// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

/**
 * The start-up measurement of the benchmarks: with TARIMETRO_MEDIR_ARRANQUE=1 the
 * program prints "arranque-listo rss_kib=N" once start-up is over and then ends.
 */
class MedicionArranque
{
public:
    /** Called when start-up is over: prints the line and asks the event loop to end, if asked. */
    static void ArranqueListo();

private:
    /** The resident memory of this process in KiB, from /proc/self/status. */
    static QByteArray MemoriaResidente();
};
