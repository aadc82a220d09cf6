// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Icono.h"

#include "common/IconoSvg.h"
#include "platform/BandejaSistema.h"

namespace Icono {

namespace {

/** What the notification area shows now: a picture is known by its icon's cache key. */
struct DatosIcono
{
    qint64 Imagen = 0;
    QString Consejo;
};

DatosIcono Datos;

} // namespace

void PonerIcono(QMenu* menu, const QIcon& icono, const QString& consejo)
{
    Datos.Imagen = icono.cacheKey();
    Datos.Consejo = Recortar(consejo);
    BandejaSistema::Actual().Anadir(icono, Datos.Consejo, menu);
}

void CambiarIcono(const QIcon& icono, const QString& consejo)
{
    // Every change of the picture repaints it on the X server: the blink's, and no other.
    if (icono.cacheKey() != Datos.Imagen) {
        Datos.Imagen = icono.cacheKey();
        BandejaSistema::Actual().PonerImagen(icono);
    }
    CambiarConsejo(consejo);
}

void CambiarConsejo(const QString& consejo)
{
    const QString recortado = Recortar(consejo);
    if (recortado == Datos.Consejo)
        return;
    Datos.Consejo = recortado;
    BandejaSistema::Actual().PonerConsejo(recortado);
}

void QuitarIcono()
{
    Datos = DatosIcono();
    BandejaSistema::Actual().Eliminar();
}

QString Recortar(const QString& consejo)
{
    return consejo.left(LargoConsejo);
}

// Made once: a new icon would be drawn again from its SVG at every blink.
QIcon IconoReposo()
{
    static const QIcon icono = IconoSvg::Crear(QStringLiteral(":/meter/iconos/reposo.svg"));
    return icono;
}

QIcon IconoParpadeo()
{
    static const QIcon icono = IconoSvg::Crear(QStringLiteral(":/meter/iconos/parpadeo.svg"));
    return icono;
}

} // namespace Icono
