// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OnlineControl.h"

#include <QNetworkInterface>

namespace {
const OnlineControl ConsultaReal;
const OnlineControl* ConsultaInstalada = nullptr;
} // namespace

OnlineControl::~OnlineControl() = default;

bool OnlineControl::Connected() const
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interfaz : interfaces) {
        const bool telefonico = interfaz.type() == QNetworkInterface::Ppp ||
                                interfaz.name().startsWith(QLatin1String("ppp"));
        const QNetworkInterface::InterfaceFlags activa =
            QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
        if (telefonico && (interfaz.flags() & activa) == activa)
            return true;
    }
    return false;
}

const OnlineControl& OnlineControl::Actual()
{
    return ConsultaInstalada ? *ConsultaInstalada : ConsultaReal;
}

void OnlineControl::Instalar(const OnlineControl* consulta)
{
    ConsultaInstalada = consulta;
}
