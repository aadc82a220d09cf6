// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ReescrituraLlamadas.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/CerrojoRegistro.h"

#include <algorithm>

namespace ReescrituraLlamadas {

std::optional<Llamadas> Fusionar(const Llamadas& mostradas, const Llamadas& editadas,
                                 const Llamadas& enArchivo)
{
    // The size test comes first because std::equal reads as many elements of enArchivo as
    // mostradas has. With 3 calls shown and 5 in the file, the first 3 must match one by one and
    // in order; the other 2 are then the appended ones.
    if (enArchivo.size() < mostradas.size() ||
        !std::equal(mostradas.cbegin(), mostradas.cend(), enArchivo.cbegin()))
        return std::nullopt;
    Llamadas resultado = editadas;
    resultado.reserve(editadas.size() + enArchivo.size() - mostradas.size());
    std::copy(enArchivo.cbegin() + mostradas.size(), enArchivo.cend(),
              std::back_inserter(resultado));
    return resultado;
}

Reescritura Reescribir(const QString& ruta, const Llamadas& mostradas, const Llamadas& editadas,
                       const std::function<ArchivoLlamadas::Lectura()>& leer)
{
    using Desenlace = Reescritura::Desenlace;
    // Declared at function scope so that it outlives the read, the merge and the write; taking it
    // after the read would let a call slip in between.
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return {Desenlace::NoEscrita, cerrojo.Motivo()};
    const ArchivoLlamadas::Lectura lectura = leer ? leer() : ArchivoLlamadas::Leer(ruta);
    if (!lectura.Correcta)
        return {Desenlace::Ilegible, lectura.Motivo};
    const std::optional<Llamadas> nueva = Fusionar(mostradas, editadas, lectura.Lista);
    // Nothing has been written on this path, so the edit stays with the caller.
    if (!nueva)
        return {Desenlace::Cambiado, QString()};
    const ArchivoLlamadas::Escritura escritura = ArchivoLlamadas::Escribir(ruta, *nueva);
    if (!escritura.Correcta)
        return {Desenlace::NoEscrita, escritura.Motivo};
    return {Desenlace::Escrita, QString()};
}

} // namespace ReescrituraLlamadas
