// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/PrecioTarifas.h"

#include "tariffs/CuentasFranjas.h"
#include "tariffs/Festivos.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

#include <algorithm>

namespace Tarifas {

namespace {

constexpr qint64 SegundosPorDia = 86400;
// Turns a Julian day into days since the epoch, and back.
constexpr qint64 DiaJulianoDe1970 = 2440588;

// C++ division rounds towards zero, which would put moments before 1970 in the wrong day: -1 /
// 86400 is 0, while this gives -1.
qint64 DividirHaciaAbajo(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

TipoDia TipoDe(qint64 juliano, bool festivos)
{
    TipoDia tipo = TipoDia::Laborable;
    // A day number without a kind, such as the 0 of an invalid date, is charged as a working day.
    if (!TipoDeDia(Festivos::DiaDeTarifa(QDate::fromJulianDay(juliano), festivos), tipo))
        tipo = TipoDia::Laborable;
    return tipo;
}

} // namespace

QDateTime ComienzoLocal(QDate fecha, QTime hora)
{
    const QDateTime local(fecha, hora);
    if (local.isValid() && local.time() == hora)
        return local;
    // For an hour the clock skips, the offset at the end of the day is used. If 02:00 jumps to
    // 03:00 (UTC+1 to UTC+2), 02:30 is read as 02:30 at UTC+2, that is 01:30 local time.
    const int desfase = QDateTime(fecha, QTime(23, 59, 59)).offsetFromUtc();
    return QDateTime(fecha, hora, Qt::OffsetFromUTC, desfase).toLocalTime();
}

PrecioTarifas::Dia PrecioTarifas::DiaLocal(qint64 juliano)
{
    auto encontrado = m_Dias.constFind(juliano);
    if (encontrado != m_Dias.constEnd())
        return *encontrado;
    // A zone changes its offset at most once a day: the same offset at both ends
    // holds all day.
    const QDate fecha = QDate::fromJulianDay(juliano);
    const int alEmpezar = QDateTime(fecha, QTime(0, 0)).offsetFromUtc();
    const int alAcabar = QDateTime(fecha, QTime(23, 59, 59)).offsetFromUtc();
    // Both kinds of day are kept, index 0 without holidays and 1 with them, so one entry serves
    // either setting. The caller gets a copy, which later insertions cannot disturb.
    return *m_Dias.insert(
        juliano,
        Dia{alEmpezar == alAcabar, alEmpezar, {TipoDe(juliano, false), TipoDe(juliano, true)}});
}

// The slow way, for days on which the offset changes: each tariff goes through CalcularLlamada
// with no negotiation and no tax.
std::optional<std::array<Dinero, 3>>
PrecioTarifas::CostesExactos(QDate fecha, QTime hora, qint64 duracion, bool festivos) const
{
    const QDateTime inicio = ComienzoLocal(fecha, hora);
    if (!inicio.isValid())
        return std::nullopt;
    const QDateTime fin = inicio.addSecs(duracion);
    std::array<Dinero, 3> costes{};
    const auto& tabla = TablaTarifas();
    for (std::size_t i = 0; i < tabla.size(); ++i)
        costes[i] =
            CalcularLlamada(inicio, fin, 0, QString::fromLatin1(tabla[i].Nombre), 0, 0, festivos)
                .Coste;
    return costes;
}

std::optional<std::array<Dinero, 3>> PrecioTarifas::Costes(QDate fecha, QTime hora, qint64 duracion,
                                                           bool festivos)
{
    if (!fecha.isValid() || !hora.isValid())
        return CostesExactos(fecha, hora, duracion, festivos);
    const qint64 primerDia = fecha.toJulianDay();
    const Dia dia = DiaLocal(primerDia);
    if (!dia.Constante)
        return CostesExactos(fecha, hora, duracion, festivos);
    const qint64 desplazamiento = dia.Desplazamiento;
    // Local midnight plus the hour, less the offset: 00:30 on 2 January 1970 at UTC+1 gives 86 400
    // 000 + 1 800 000 - 3 600 000 = 84 600 000 ms.
    const qint64 msInicio = (primerDia - DiaJulianoDe1970) * SegundosPorDia * 1000 +
                            hora.msecsSinceStartOfDay() - desplazamiento * 1000;
    const qint64 msFin = msInicio + duracion * 1000;
    const qint64 hasta = DividirHaciaAbajo(msFin, 1000);
    // Every local date the call reaches must keep the first one's offset all day.
    const qint64 ultimoSegundo = std::max(hasta - 1, DividirHaciaAbajo(msInicio, 1000));
    // hasta is exclusive, so a call that ends at midnight does not reach the next day. The maximum
    // above keeps a call of no length on its own day.
    const qint64 ultimoDia =
        DividirHaciaAbajo(ultimoSegundo + desplazamiento, SegundosPorDia) + DiaJulianoDe1970;
    for (qint64 d = primerDia + 1; d <= ultimoDia; ++d) {
        const Dia siguiente = DiaLocal(d);
        if (!siguiente.Constante || siguiente.Desplazamiento != desplazamiento)
            return CostesExactos(fecha, hora, duracion, festivos);
    }

    // A millisecond is ten ten-thousandths of a second: 90 s are 90 000 ms, or 900 000.
    const Dinero segundos = Dinero::DesdeDiezmilesimas((msFin - msInicio) * 10);
    std::array<Dinero, 3> costes{};
    const auto& tabla = TablaTarifas();
    for (std::size_t i = 0; i < tabla.size(); ++i) {
        const DatosTarifa& tarifa = tabla[i];
        if (CubiertoPorCosteInicial(tarifa, segundos)) {
            costes[i] = tarifa.CosteInicial;
            continue;
        }
        // Whole real seconds, each labelled by the local second it begins in.
        Cuentas cuentas{};
        // Starts after the covered seconds and cuts at each local midnight, as the kind of day may
        // change there. With 30 s left from second 86 390, it counts 86 390 … 86 399 and then 0 …
        // 19.
        for (qint64 s = DividirHaciaAbajo(msInicio, 1000) + tarifa.SegundosCubiertos; s < hasta;) {
            const qint64 local = s + desplazamiento;
            const qint64 diaLocal = DividirHaciaAbajo(local, SegundosPorDia);
            const qint64 segundoDelDia = local - diaLocal * SegundosPorDia;
            const qint64 fin = std::min(hasta, s + (SegundosPorDia - segundoDelDia));
            const TipoDia tipo = DiaLocal(diaLocal + DiaJulianoDe1970).Tipo[festivos ? 1 : 0];
            // ContarSegundos includes both ends, hence fin - 1.
            ContarSegundos(tarifa, tipo, segundoDelDia, segundoDelDia + (fin - 1 - s), cuentas);
            s = fin;
        }
        // Importe already includes the initial charge; adding it here would charge it twice.
        costes[i] = Importe(tarifa, cuentas);
    }
    return costes;
}

} // namespace Tarifas
