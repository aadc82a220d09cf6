// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"

#include "calllog/LineasRegistro.h"
#include "common/ErroresArchivo.h"

#include <algorithm>
#include <limits>

namespace LineasRegistro {

// Words the failures of log files for the user and fits lengths in seconds to what a record can
// hold. Both Mensaje methods pass their own file and reason on to ErroresArchivo.
QString MotivoDemasiadoGrande(qint64 tamano)
{
    return QStringLiteral("Tiene %1 bytes, más de los %2 que puede ocupar un archivo de %3 "
                          "llamadas: no es un archivo de llamadas.")
        .arg(tamano)
        .arg(ArchivoLlamadas::MaximoBytesArchivo)
        .arg(MaximoLlamadas);
}

} // namespace LineasRegistro

namespace ArchivoLlamadas {

QString Lectura::Mensaje(const QString& texto) const
{
    return ErroresArchivo::Mensaje(texto, Archivo, Motivo);
}

QString Escritura::Mensaje(const QString& texto) const
{
    return ErroresArchivo::Mensaje(texto, Archivo, Motivo);
}

qint16 SegundosRegistrables(qint64 segundos)
{
    // The clamp works on 64 bits before the cast, so 40000 becomes 32767 instead of wrapping round
    // to a negative number.
    return static_cast<qint16>(std::clamp<qint64>(segundos, std::numeric_limits<qint16>::min(),
                                                  std::numeric_limits<qint16>::max()));
}

ValorFecha DuracionRegistrable(qint64 segundos)
{
    // A negative length becomes 0, and 90000 becomes 86399.
    return ValorFecha::DesdeSegundos(static_cast<int>(std::clamp<qint64>(segundos, 0, 86399)));
}

} // namespace ArchivoLlamadas
