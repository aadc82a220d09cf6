// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/VentanaHistorial.h"

#include <QTest>

/**
 * Waits until the history window has every period's figures: the logs without a summary
 * are read off its thread after it opens. False when that takes longer than 30 s.
 */
inline bool HistorialResumido(const VentanaHistorial& ventana)
{
    return QTest::qWaitFor([&] { return !ventana.Resumiendo(); }, 30000);
}
