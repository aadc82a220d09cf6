// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace General {

/** The text of the about box: the version caption, the credit lines and the contact line. */
QString TextoAcercaDe();

/** Shows the about box ("Acerca de ...", OK, no icon) and waits for OK. */
void AcercaDe(QWidget* padre = nullptr);

} // namespace General
