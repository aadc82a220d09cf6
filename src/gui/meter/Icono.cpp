// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Icono.h"

#include "platform/BandejaSistema.h"

namespace Icono {

void PonerIcono(QMenu* menu, const QIcon& icono, const QString& consejo)
{
    BandejaSistema::Actual().Anadir(icono, Recortar(consejo), menu);
}

void CambiarIcono(const QIcon& icono, const QString& consejo)
{
    BandejaSistema::Actual().Modificar(icono, Recortar(consejo));
}

void QuitarIcono()
{
    BandejaSistema::Actual().Eliminar();
}

QString Recortar(const QString& consejo)
{
    return consejo.left(LargoConsejo);
}

QIcon IconoReposo()
{
    return QIcon(QStringLiteral(":/meter/iconos/reposo.svg"));
}

QIcon IconoParpadeo()
{
    return QIcon(QStringLiteral(":/meter/iconos/parpadeo.svg"));
}

} // namespace Icono
