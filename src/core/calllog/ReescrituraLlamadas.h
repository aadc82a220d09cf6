// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Llamada.h"

#include <QString>

#include <functional>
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

struct [[nodiscard]] Reescritura
{
    enum class Desenlace {
        Escrita,
        Ilegible,  ///< the file can no longer be read: it is left as it is
        Cambiado,  ///< the file changed in some other way than appended calls
        NoEscrita, ///< the write failed, or the file is held by another program
    };
    Desenlace Estado = Desenlace::NoEscrita;
    QString Motivo; ///< the reason of the reader or of the writer, for the user
};

/**
 * Writes `editadas` over the file `ruta` that the window read as `mostradas`,
 * keeping the calls appended since (Fusionar). The file stays locked from the
 * read to the write, so that no call appended meanwhile by the meter is lost.
 * `leer`, when given, reads the file in the place of ArchivoLlamadas::Leer (a
 * window that shows only the good calls of a damaged file reads it its own way).
 */
Reescritura Reescribir(const QString& ruta, const Llamadas& mostradas, const Llamadas& editadas,
                       const std::function<ArchivoLlamadas::Lectura()>& leer = {});

} // namespace ReescrituraLlamadas
