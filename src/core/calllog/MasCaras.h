// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QDate>
#include <QVector>

/**
 * The dearest calls and the dearest days of a list of calls: by amount, the
 * dearer first; of two that cost the same, the earlier in the list (a call) or
 * in the calendar (a day) goes first.
 */
namespace MasCaras {

/** The positions in lista of its n dearest calls. */
QVector<qsizetype> Llamadas(const ::Llamadas& lista, int n);

struct Dia
{
    QDate Fecha;
    qint64 Llamadas = 0;
    qint64 Conexion = 0; ///< seconds of connection
    Dinero Importe;
};

/** The n dearest days, each call counted on the day of its Fecha. */
QVector<Dia> Dias(const ::Llamadas& lista, int n);

} // namespace MasCaras
