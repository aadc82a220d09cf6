// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CuentasFranjas.h"

#include <algorithm>
#include <limits>

namespace Tarifas {

namespace {

// Holds the arithmetic that turns seconds of a call into money and into billed seconds, with no
// state of its own. ContarSegundos adds to counts owned by the caller, so it can be called once
// per stretch of a day; Importe then prices the totals and ConImpuesto comes last.
// CubiertoPorCosteInicial and Facturacion look only at the length of the call and the seconds the
// tariff covers.
qint32 AEntero32(qint64 valor)
{
    return static_cast<qint32>(std::clamp<qint64>(valor, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

} // namespace

void ContarSegundos(const DatosTarifa& tarifa, TipoDia tipo, qint64 desde, qint64 hasta,
                    Cuentas& cuentas)
{
    if (hasta < desde)
        return;
    // The timetable is not consulted for this kind of day.
    if (tipo == TipoDia::Festivo) {
        cuentas[static_cast<int>(Franja::Reducida)] += hasta - desde + 1;
        return;
    }
    const Horario& horario = tarifa.Horarios[static_cast<int>(tipo)];
    for (int i = 0; i < horario.Cuantos; ++i) {
        const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
        // Takes the overlap of two ranges that include both ends: seconds 28790 to 28810 against a
        // band from 0 to 28799 give 28790 to 28799, which is 10 seconds.
        const qint64 a = std::max<qint64>(desde, intervalo.Desde);
        const qint64 b = std::min<qint64>(hasta, intervalo.Hasta);
        if (b >= a)
            cuentas[static_cast<int>(intervalo.Banda)] += b - a + 1;
    }
}

// Evaluated in this order so that the four-decimal figure is always the same:
// reduced, initial charge, normal, peak.
Dinero Importe(const DatosTarifa& tarifa, const Cuentas& cuentas)
{
    const double porSegundoReducida =
        tarifa.PrecioMinuto[static_cast<int>(Franja::Reducida)].ADouble() / 60.0;
    const double porSegundoNormal =
        tarifa.PrecioMinuto[static_cast<int>(Franja::Normal)].ADouble() / 60.0;
    const double porSegundoPunta =
        tarifa.PrecioMinuto[static_cast<int>(Franja::Punta)].ADouble() / 60.0;
    const double total =
        static_cast<double>(cuentas[static_cast<int>(Franja::Reducida)]) * porSegundoReducida +
        tarifa.CosteInicial.ADouble() +
        static_cast<double>(cuentas[static_cast<int>(Franja::Normal)]) * porSegundoNormal +
        static_cast<double>(cuentas[static_cast<int>(Franja::Punta)]) * porSegundoPunta;
    // The prices per second stay as doubles until here, so the sum is converted to Dinero only
    // once.
    return Dinero::DesdeDouble(total);
}

Dinero ConImpuesto(Dinero coste, quint8 conIVA, quint8 cuantoIVA)
{
    if (conIVA != 1)
        return coste;
    // The tax becomes a Dinero of its own before it is added: 100 at 16 percent gives 16, then
    // 116.
    const Dinero impuesto = Dinero::DesdeDouble((coste * cuantoIVA).ADouble() / 100.0);
    return coste + impuesto;
}

bool CubiertoPorCosteInicial(const DatosTarifa& tarifa, Dinero segundos)
{
    // The last covered second still counts as covered, and a tariff that covers none never answers
    // true.
    return tarifa.SegundosCubiertos > 0 &&
           segundos <= Dinero::DesdeEntero(tarifa.SegundosCubiertos);
}

qint32 Facturacion(const DatosTarifa* tarifa, Dinero segundos, qint32& facturados)
{
    if (tarifa && tarifa->SegundosCubiertos > 0) {
        // While the call is still covered, the seconds left are shown and none are stored: with
        // 160 covered, 100 seconds show 60 and store 0. At 200 seconds both figures are 40.
        const qint64 v =
            (segundos - Dinero::DesdeEntero(tarifa->SegundosCubiertos)).RedondeadoAEntero();
        if (v < 0) {
            facturados = 0;
            return AEntero32(-v);
        }
        facturados = AEntero32(v);
        return facturados;
    }
    facturados = AEntero32(segundos.RedondeadoAEntero());
    return facturados;
}

} // namespace Tarifas
