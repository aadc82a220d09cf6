// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

/** The program's colours as Qt paints them. */
namespace Colores {

/** A colour written &H00BBGGRR, red in the low byte (the band colours); the top byte is unused. */
QColor DesdeBgr(quint32 bgr);

} // namespace Colores
