// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"
#include "tariffs/TablaTarifas.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <array>
#include <optional>

namespace Tarifas {

/**
 * The local moment a stored call began: its date and time where that moment
 * exists. The meter writes the wall-clock start less the negotiation seconds, so
 * a start just after the clocks went forward can give a time of day they
 * skipped: it is read under the offset that followed the jump.
 */
QDateTime ComienzoLocal(QDate fecha, QTime hora);

/**
 * What stored calls cost before tax under each of the three tariffs, one call
 * after another: the figures of CalcularLlamada for each tariff (no negotiation,
 * no tax) from ComienzoLocal for the call's length. The stretches of a call's
 * days are found once for the three tariffs, and the time zone is asked for the
 * UTC offset of each local date once, not at every conversion (the C library
 * looks the zone up again each time). A call that touches a date on which the
 * clocks change is priced by CalcularLlamada itself. One object serves one caller.
 */
class PrecioTarifas
{
public:
    /**
     * In the order of the tariff table; empty when the start cannot be told.
     * duracion is in whole seconds.
     */
    std::optional<std::array<Dinero, 3>> Costes(QDate fecha, QTime hora, qint64 duracion,
                                                bool festivos);

private:
    /** A local date: its UTC offset when it keeps one all day. */
    struct Dia
    {
        bool Constante = false;
        qint64 Desplazamiento = 0;     ///< seconds east of UTC
        std::array<TipoDia, 2> Tipo{}; ///< the schedule it is charged under, without and with
                                       ///< holidays as Sundays
    };

    Dia DiaLocal(qint64 juliano);
    std::optional<std::array<Dinero, 3>> CostesExactos(QDate fecha, QTime hora, qint64 duracion,
                                                       bool festivos) const;

    QHash<qint64, Dia> m_Dias;
};

} // namespace Tarifas
