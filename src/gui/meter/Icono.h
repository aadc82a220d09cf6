// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

class QMenu;

/**
 * The program's icon in the notification area (through BandejaSistema::Actual()).
 * It remembers what the notification area shows, and hands it only what changed.
 */
namespace Icono {

/** The most characters of a tooltip the notification area is given. */
inline constexpr int LargoConsejo = 62;

/**
 * Adds the icon; menu is the pop-up menu of its right button. The tooltip is
 * consejo cut as Recortar cuts it, then linea on a line of its own when there is one.
 */
void PonerIcono(QMenu* menu, const QIcon& icono, const QString& consejo,
                const QString& linea = QString());
/** The picture and the tooltip; only what changed reaches the notification area. */
void CambiarIcono(const QIcon& icono, const QString& consejo, const QString& linea = QString());
/** The tooltip alone; the picture stays. */
void CambiarConsejo(const QString& consejo, const QString& linea = QString());
void QuitarIcono();

/** The tooltip as the notification area receives it: its first 62 characters. */
QString Recortar(const QString& consejo);
/** The tooltip given to the notification area: Recortar(consejo), then linea below it. */
QString Consejo(const QString& consejo, const QString& linea = QString());

/** The idle icon (also the first of the blinking) and the second icon of the blinking. */
QIcon IconoReposo();
QIcon IconoParpadeo();

} // namespace Icono
