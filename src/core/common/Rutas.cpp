// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Rutas.h"

#include <QDir>
#include <QStandardPaths>

namespace Rutas {

namespace {

QString UbicacionDatos()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarimetro");
}

} // namespace

QString CarpetaDatos()
{
    const QString carpeta = UbicacionDatos();
    QDir().mkpath(carpeta);
    return carpeta;
}

QString ArchivoLlamadas()
{
    return CarpetaDatos() + QStringLiteral("/llamadas.rdl");
}

QString ArchivoAntiguas()
{
    return CarpetaDatos() + QStringLiteral("/antiguas.rdl");
}

QString CarpetaHistorial()
{
    return UbicacionDatos() + QStringLiteral("/historial");
}

QString ArchivoAjustes()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarimetro/Tarimetro.conf");
}

} // namespace Rutas
