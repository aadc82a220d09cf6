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

void PonerIcono(QMenu* menu, const QIcon& icono, const QString& consejo, const QString& linea)
{
    Datos.Imagen = icono.cacheKey();
    Datos.Consejo = Consejo(consejo, linea);
    BandejaSistema::Actual().Anadir(icono, Datos.Consejo, menu);
}

void CambiarIcono(const QIcon& icono, const QString& consejo, const QString& linea)
{
    // Every change of the picture repaints it on the X server: the blink's, and no other.
    if (icono.cacheKey() != Datos.Imagen) {
        Datos.Imagen = icono.cacheKey();
        BandejaSistema::Actual().PonerImagen(icono);
    }
    CambiarConsejo(consejo, linea);
}

void CambiarConsejo(const QString& consejo, const QString& linea)
{
    const QString recortado = Consejo(consejo, linea);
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

QString Consejo(const QString& consejo, const QString& linea)
{
    // A line added below, whole: it never pushes the first text out of its 62 characters.
    return linea.isEmpty() ? Recortar(consejo) : Recortar(consejo) + QLatin1Char('\n') + linea;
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
