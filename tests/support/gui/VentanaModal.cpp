// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/VentanaModal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace VentanaModal {

bool Atender(const std::function<void()>& abrir, const std::function<void(QWidget*)>& atender)
{
    // A window already modal (the one abrir is called from) is not the one awaited.
    const QPointer<QWidget> anterior = QApplication::activeModalWidget();
    auto atendida = std::make_shared<bool>(false);
    auto terminado = std::make_shared<bool>(false);
    auto mirar = std::make_shared<std::function<void()>>();
    const std::weak_ptr<std::function<void()>> otraVez = mirar;
    *mirar = [=] {
        if (*terminado)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != anterior && modal->isVisible()) {
            *atendida = true;
            *terminado = true;
            atender(modal);
            return;
        }
        // Not shown yet: look again at the next turn of the loop that will show it.
        if (const auto siguiente = otraVez.lock())
            QTimer::singleShot(0, qApp, *siguiente);
    };
    QTimer::singleShot(0, qApp, *mirar);
    abrir();
    *terminado = true;
    return *atendida;
}

} // namespace VentanaModal
