// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QString>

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

struct Reescritura
{
    enum class Resultado {
        Escrita,
        Ilegible,  ///< the file can no longer be read: it is left as it is
        Cambiado,  ///< the file changed in some other way than appended calls
        NoEscrita, ///< the write failed, or the file is held by another program
    };
    Resultado Estado = Resultado::NoEscrita;
    QString Motivo; ///< the reason of the reader or of the writer, for the user
};

/**
 * Writes `editadas` over the file `ruta` that the window read as `mostradas`,
 * keeping the calls appended since (Fusionar). The file stays locked from the
 * read to the write, so that no call appended meanwhile by the meter is lost.
 */
Reescritura Reescribir(const QString& ruta, const Llamadas& mostradas, const Llamadas& editadas);

} // namespace ReescrituraLlamadas
