// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Cotejo.h"

#include <QByteArray>
#include <QString>

/**
 * The check for other programs, in UTF-8. JSON: an object with "lineas" (each with
 * "estado" — "coincide", "difiere", "solo_factura" or "solo_registro" — "fecha", "hora",
 * "duracion_factura", "duracion_registro", "importe_factura", "importe_registro", in
 * seconds and pesetas, null where a side has none), "ilegibles" (each with "linea" and
 * "motivo") and "totales". CSV: a header row, then one line a pair.
 */
class ExportacionCotejo
{
public:
    static QByteArray Json(const ResultadoCotejo& cotejo);
    static QByteArray Csv(const ResultadoCotejo& cotejo);

    /** "coincide", "difiere", "solo_factura", "solo_registro". */
    static QString NombreEstado(ParCotejo::Estado estado);
};
