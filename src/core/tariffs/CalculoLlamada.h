// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/CuentasFranjas.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstddef>

namespace Tarifas {

/**
 * The figures of one running call, tick after tick. Asking the time zone for
 * local times is slow, so the object keeps what the ticks of the same call share
 * (the UTC offsets of its days, the counts of the stretches already past); a tick
 * then costs a few additions whatever the length of the call. When the charged
 * seconds begin at another second (another start or negotiation), the tariff
 * or the charging of public holidays changes or the clock goes back before the
 * stretch in progress, the counts start again: the figures are always those
 * that CalcularLlamada gives for the same arguments, whatever came before. One
 * object serves one caller.
 */
class CalculoLlamada
{
public:
    /** The same figures as Tarifas::CalcularLlamada, for the same arguments. */
    EstadoLlamada Calcular(const QDateTime& inicio, const QDateTime& ahora, quint8 negociacion,
                           const QString& tarifa, quint8 conIVA, quint8 cuantoIVA,
                           bool festivos = false);

private:
    /**
     * A stretch of real seconds [Desde, Hasta) (seconds since the epoch) that keeps
     * one local date and one UTC offset, so that its local second of the day grows
     * by one with every real second.
     */
    struct Tramo
    {
        qint64 Desde = 0;
        qint64 Hasta = 0;
        qint64 SegundoDelDia = 0; ///< local second of the day at Desde
        TipoDia Tipo = TipoDia::Laborable;
    };

    /** The UTC offset of one local date under standard or summer time. */
    struct Desplazamiento
    {
        bool Valido = false;
        qint64 Dia = 0;
        bool Verano = false;
        qint64 Segundos = 0;
    };

    /** The stretch that begins at that second (a public holiday as a Sunday with festivos on). */
    static Tramo TramoDe(qint64 segundo, bool festivos);
    /** Adds the seconds desde … hasta (both included, within the stretch) to the counts. */
    static void ContarTramo(const DatosTarifa& tarifa, const Tramo& tramo, qint64 desde,
                            qint64 hasta, Cuentas& cuentas);

    /** Milliseconds since the epoch of a moment. */
    qint64 Milisegundos(const QDateTime& momento);
    /** The counts of the real seconds [desde, hasta) of the call. */
    Cuentas Contar(const DatosTarifa& tarifa, qint64 desde, qint64 hasta, bool festivos);

    // The day the call began and the day of now, each under either offset.
    std::array<Desplazamiento, 4> m_Desplazamientos{};
    std::size_t m_SiguienteDesplazamiento = 0;

    // The counts of the call of the last tick.
    bool m_Valido = false;
    const DatosTarifa* m_Tarifa = nullptr;
    qint64 m_Desde = 0;
    bool m_Festivos = false;
    Cuentas m_Previas{}; ///< the stretches before m_Tramo
    Tramo m_Tramo;
};

} // namespace Tarifas
