// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/AcercaDe.h"

#include "common/Dialogos.h"
#include "common/General.h"

namespace General {

QString TextoAcercaDe()
{
    const QStringList lineas{
        TituloVersion(),
        QString(),
        QStringLiteral("Autores:\tlos desarrolladores de Tarimetro"),
        QStringLiteral("Software libre:\tGPL-3.0-or-later, sin ninguna garantía"),
        QString(),
        QStringLiteral("Problemas:\tel gestor de incidencias del proyecto"),
    };
    return lineas.join(QLatin1Char('\n'));
}

void AcercaDe(QWidget* padre)
{
    Dialogos::Actual().Mensaje(padre, QMessageBox::NoIcon, QStringLiteral("Acerca de ..."),
                               TextoAcercaDe(), QMessageBox::Ok);
}

} // namespace General
