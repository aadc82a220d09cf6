// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace VentanaModal {

/**
 * Runs abrir, which opens a modal window and waits until it is closed (a real dialog,
 * not one of DialogosDePrueba). As soon as that window is shown, from inside its own
 * event loop, atender receives it and must close it. False when abrir opened none.
 */
bool Atender(const std::function<void()>& abrir, const std::function<void(QWidget*)>& atender);

} // namespace VentanaModal
