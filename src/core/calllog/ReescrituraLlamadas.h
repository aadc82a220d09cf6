// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <optional>

namespace ReescrituraLlamadas {

/**
 * What to write back when the window showed `mostradas`, the user turned them
 * into `editadas`, and the file now holds `enArchivo`: the edited list followed
 * by the calls appended to the file since it was read (the meter keeps
 * appending while the window is open). Empty when the file changed in any other
 * way, so that nothing the window has not seen is overwritten.
 */
std::optional<Llamadas> Fusionar(const Llamadas& mostradas, const Llamadas& editadas,
                                 const Llamadas& enArchivo);

} // namespace ReescrituraLlamadas
