// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Icono.h"

#include "platform/BandejaSistema.h"

namespace Icono {

void PonerIcono(QMenu* menu, const QIcon& icono, const QString& consejo, const QString& linea)
{
    BandejaSistema::Actual().Anadir(icono, Consejo(consejo, linea), menu);
}

void CambiarIcono(const QIcon& icono, const QString& consejo, const QString& linea)
{
    BandejaSistema::Actual().Modificar(icono, Consejo(consejo, linea));
}

void QuitarIcono()
{
    BandejaSistema::Actual().Eliminar();
}

QString Recortar(const QString& consejo)
{
    return consejo.left(LargoConsejo);
}

QString Consejo(const QString& consejo, const QString& linea)
{
    // A line added below, whole: it never pushes the first text out of its 62 characters.
    return linea.isEmpty() ? Recortar(consejo) : Recortar(consejo) + QLatin1Char('\n') + linea;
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
