// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CalculoLlamada.h"

#include "tariffs/Festivos.h"

#include <QTime>

#include <algorithm>

namespace Tarifas {

namespace {

// Works out the cost of a running call by cutting real time into stretches with one local date and
// one UTC offset, and counting the seconds of each stretch by band. Calcular turns both moments
// into milliseconds, settles the billed seconds and the initial charge, and passes the remaining
// whole seconds to Contar. Contar keeps the counts of finished stretches between ticks and
// recounts only the stretch in progress. TramoDe supplies the next stretch whenever the call runs
// past the current one.
constexpr qint64 SegundosPorDia = 86400;
constexpr qint64 DiaJulianoDe1970 = 2440588;

// C++ division cuts toward zero, which would put moments before 1970 in the wrong second: -1 /
// 1000 gives 0, while this gives -1.
qint64 DividirHaciaAbajo(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int DesplazamientoEn(qint64 segundo)
{
    return QDateTime::fromSecsSinceEpoch(segundo, Qt::LocalTime).offsetFromUtc();
}

} // namespace

CalculoLlamada::Tramo CalculoLlamada::TramoDe(qint64 segundo, bool festivos)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(segundo, Qt::LocalTime);
    Tramo tramo;
    tramo.Desde = segundo;
    tramo.SegundoDelDia = local.time().msecsSinceStartOfDay() / 1000;
    // A day that TipoDeDia cannot classify is charged as a working day.
    if (!TipoDeDia(Festivos::DiaDeTarifa(local.date(), festivos), tramo.Tipo))
        tramo.Tipo = TipoDia::Laborable;
    // First guess: the stretch lasts until local midnight. From 23:00, second 82800, that leaves
    // 3600 seconds.
    tramo.Hasta = segundo + (SegundosPorDia - tramo.SegundoDelDia);
    const int desplazamiento = local.offsetFromUtc();
    if (DesplazamientoEn(tramo.Hasta - 1) != desplazamiento) {
        // The clocks change during the rest of this day: find the first second
        // under the new offset (the old one holds at bajo, not at alto).
        qint64 bajo = segundo;
        qint64 alto = tramo.Hasta - 1;
        // Halving the gap needs at most 17 conversions for a whole day. It ends with the two
        // bounds one second apart, so alto is both the excluded end of this stretch and the start
        // of the next.
        while (alto - bajo > 1) {
            const qint64 medio = bajo + (alto - bajo) / 2;
            if (DesplazamientoEn(medio) == desplazamiento)
                bajo = medio;
            else
                alto = medio;
        }
        tramo.Hasta = alto;
    }
    return tramo;
}

void CalculoLlamada::ContarTramo(const DatosTarifa& tarifa, const Tramo& tramo, qint64 desde,
                                 qint64 hasta, Cuentas& cuentas)
{
    ContarSegundos(tarifa, tramo.Tipo, tramo.SegundoDelDia + (desde - tramo.Desde),
                   tramo.SegundoDelDia + (hasta - tramo.Desde), cuentas);
}

// For a local time Qt asks the C library at every conversion, which alone would
// cost more than the rest of a tick; the UTC offset of a date under standard or
// summer time is kept instead (a zone changes its offset only when it changes
// between the two).
qint64 CalculoLlamada::Milisegundos(const QDateTime& momento)
{
    if (momento.timeSpec() != Qt::LocalTime)
        return momento.toMSecsSinceEpoch();
    const qint64 dia = momento.date().toJulianDay();
    const bool verano = momento.isDaylightTime();
    // The wall-clock reading is taken as if it were UTC, and the offset is subtracted afterwards:
    // 12:00 with an offset of 7200 seconds is 10:00 UTC.
    const qint64 comoUtc =
        (dia - DiaJulianoDe1970) * SegundosPorDia * 1000 + momento.time().msecsSinceStartOfDay();
    for (const Desplazamiento& entrada : m_Desplazamientos) {
        if (entrada.Valido && entrada.Dia == dia && entrada.Verano == verano)
            return comoUtc - entrada.Segundos * 1000;
    }
    const qint64 desplazamiento = momento.offsetFromUtc();
    m_Desplazamientos[m_SiguienteDesplazamiento] =
        Desplazamiento{true, dia, verano, desplazamiento};
    // The entries are reused in turn, so a fifth date or offset overwrites the oldest.
    m_SiguienteDesplazamiento = (m_SiguienteDesplazamiento + 1) % m_Desplazamientos.size();
    return comoUtc - desplazamiento * 1000;
}

Cuentas CalculoLlamada::Contar(const DatosTarifa& tarifa, qint64 desde, qint64 hasta, bool festivos)
{
    const qint64 ultimo = hasta - 1;
    // Seconds already added to m_Previas cannot be taken out again, so going back before the
    // current stretch forces a fresh start. Going back within it needs none, as that stretch is
    // recounted anyway. The tariff is compared by address, not by content.
    if (!m_Valido || m_Tarifa != &tarifa || m_Desde != desde || m_Festivos != festivos ||
        ultimo < m_Tramo.Desde) {
        m_Valido = true;
        m_Tarifa = &tarifa;
        m_Desde = desde;
        m_Festivos = festivos;
        m_Previas = Cuentas{};
        m_Tramo = TramoDe(desde, festivos);
    }
    // Each finished stretch is added once and in full; Hasta is excluded, hence the - 1. A long
    // gap between ticks may pass several stretches here.
    while (ultimo >= m_Tramo.Hasta) {
        ContarTramo(tarifa, m_Tramo, std::max(m_Desde, m_Tramo.Desde), m_Tramo.Hasta - 1,
                    m_Previas);
        m_Tramo = TramoDe(m_Tramo.Hasta, m_Festivos);
    }
    // The stretch in progress is counted on a copy; added to m_Previas, its seconds would be
    // counted again at the next tick.
    Cuentas cuentas = m_Previas;
    ContarTramo(tarifa, m_Tramo, std::max(m_Desde, m_Tramo.Desde), ultimo, cuentas);
    return cuentas;
}

EstadoLlamada CalculoLlamada::Calcular(const QDateTime& inicio, const QDateTime& ahora,
                                       quint8 negociacion, const QString& tarifa, quint8 conIVA,
                                       quint8 cuantoIVA, bool festivos)
{
    EstadoLlamada estado;
    if (!inicio.isValid() || !ahora.isValid())
        return estado;
    const qint64 msInicio = Milisegundos(inicio);
    const qint64 msAhora = Milisegundos(ahora);

    // Dinero serves here as a number of seconds with four decimals: 1500 ms times 10 is 15000
    // ten-thousandths, or 1.5 seconds.
    estado.SegundosLlamada =
        Dinero::DesdeDiezmilesimas((msAhora - msInicio) * 10) + Dinero::DesdeEntero(negociacion);
    const DatosTarifa* datos = BuscarTarifa(tarifa);
    estado.Mostrados = Facturacion(datos, estado.SegundosLlamada, estado.Facturados);
    // With an unknown tariff the seconds are already filled in, but no cost is worked out.
    if (!datos)
        return estado;
    if (CubiertoPorCosteInicial(*datos, estado.SegundosLlamada)) {
        estado.Coste = ConImpuesto(datos->CosteInicial, conIVA, cuantoIVA);
        return estado;
    }

    // Whole real seconds, each labelled by the wall-clock second it begins in.
    const qint64 desde = DividirHaciaAbajo(msInicio, 1000) - negociacion + datos->SegundosCubiertos;
    // With 20 seconds of negotiation and 160 covered, the start above falls 140 seconds after the
    // call began.
    const qint64 hasta = DividirHaciaAbajo(msAhora, 1000);
    Cuentas cuentas{};
    // Rounding down to whole seconds can leave nothing to count just after the covered time ends;
    // the counts then stay at zero and Importe gives the initial charge alone.
    if (hasta > desde)
        cuentas = Contar(*datos, desde, hasta, festivos);
    estado.SegundosFranja = cuentas;
    estado.Coste = ConImpuesto(Importe(*datos, cuentas), conIVA, cuantoIVA);
    return estado;
}

} // namespace Tarifas
