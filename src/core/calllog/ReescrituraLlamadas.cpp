// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ReescrituraLlamadas.h"

#include <algorithm>

namespace ReescrituraLlamadas {

std::optional<Llamadas> Fusionar(const Llamadas& mostradas, const Llamadas& editadas,
                                 const Llamadas& enArchivo)
{
    if (enArchivo.size() < mostradas.size() ||
        !std::equal(mostradas.cbegin(), mostradas.cend(), enArchivo.cbegin()))
        return std::nullopt;
    Llamadas resultado = editadas;
    resultado.reserve(editadas.size() + enArchivo.size() - mostradas.size());
    std::copy(enArchivo.cbegin() + mostradas.size(), enArchivo.cend(),
              std::back_inserter(resultado));
    return resultado;
}

} // namespace ReescrituraLlamadas
