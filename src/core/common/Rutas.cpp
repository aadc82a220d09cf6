// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Rutas.h"

#include <QDir>
#include <QStandardPaths>

namespace Rutas {

QString CarpetaDatos()
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/Tarimetro");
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

QString ArchivoAjustes()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarimetro/Tarimetro.conf");
}

} // namespace Rutas
