// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

/** A rectangle as a failed check names it, as X11 writes a geometry: "683x384+0+0". */
inline QString TextoMarco(const QRect& marco)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(marco.width())
        .arg(marco.height())
        .arg(marco.x())
        .arg(marco.y());
}
