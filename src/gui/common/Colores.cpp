// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Colores.h"

namespace Colores {

// Unpacks the colour byte by byte: 0x0000FF gives pure red, 0xFF0000 pure blue.
QColor DesdeBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace Colores
