// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFont;
class QWidget;

namespace General {

/**
 * The text of the about box: the version caption, the credit lines and the contact
 * line, each value after as many tabs as bring it to the same stop in the font.
 */
QString TextoAcercaDe(const QFont& fuente);
/** The same in the font of message boxes. */
QString TextoAcercaDe();

/** Shows the about box ("Acerca de ...", OK, no icon) and waits for OK. */
void AcercaDe(QWidget* padre = nullptr);

} // namespace General
