// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/FilasTarifa.h"

namespace FilasTarifa {

namespace {

// Writes one day's schedule out as the text and colours of the four window rows. Calcular takes
// the schedule of the named tariff or, for an unknown name, the one HorarioComun finds shared by
// the whole table, and fills in only the cells that are certain in that case. A cell without a
// value leaves the window as it was, whereas an empty string from Vaciar clears it.
constexpr qint32 UltimoSegundoDelDia = 86399;

bool Iguales(const Tarifas::Horario& a, const Tarifas::Horario& b)
{
    if (a.Cuantos != b.Cuantos)
        return false;
    for (int i = 0; i < a.Cuantos; ++i) {
        const auto& x = a.Intervalos[static_cast<std::size_t>(i)];
        const auto& y = b.Intervalos[static_cast<std::size_t>(i)];
        if (x.Desde != y.Desde || x.Hasta != y.Hasta || x.Banda != y.Banda)
            return false;
    }
    return true;
}

/** The schedule of that kind of day when every tariff has the same one. */
const Tarifas::Horario* HorarioComun(Tarifas::TipoDia tipo)
{
    const auto& tabla = Tarifas::TablaTarifas();
    const Tarifas::Horario& primero = tabla.front().Horarios[static_cast<std::size_t>(tipo)];
    for (const Tarifas::DatosTarifa& tarifa : tabla) {
        // Saturday and holiday schedules are the same in the whole table. Working days differ,
        // with three intervals for "Metropolitana" and four for the others, so they end here with
        // nullptr.
        if (!Iguales(tarifa.Horarios[static_cast<std::size_t>(tipo)], primero))
            return nullptr;
    }
    return &primero;
}

void Vaciar(Fila& fila)
{
    fila.Inicio = QString();
    fila.Final = QString();
    fila.CosteIni = QString();
    fila.CosteMin = QString();
    fila.Color = ColorSinFranja;
}

QString HorasMinutos(qint32 minutos)
{
    return QStringLiteral("%1:%2")
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TextoInicio(qint32 segundo)
{
    return HorasMinutos(segundo / 60);
}

QString TextoFinal(qint32 segundo)
{
    // The last interval ends at second 86399, which the division would write as "23:59". An
    // earlier end such as 50399 gives 839 minutes, so "13:59".
    if (segundo >= UltimoSegundoDelDia)
        return QStringLiteral("24:00");
    return HorasMinutos(segundo / 60);
}

QString TextoImporte(Dinero importe, const QLocale& local)
{
    return importe.TextoPlano(local) + QStringLiteral(" pts");
}

Filas Calcular(const QString& tarifa, Tarifas::TipoDia tipo, const QLocale& local)
{
    Filas filas;
    const Tarifas::DatosTarifa* datos = Tarifas::BuscarTarifa(tarifa);
    const Tarifas::Horario* horario =
        datos ? &datos->Horarios[static_cast<std::size_t>(tipo)] : HorarioComun(tipo);
    if (!horario || (!datos && tipo == Tarifas::TipoDia::Laborable))
        return filas;

    for (std::size_t i = 0; i < filas.size(); ++i) {
        Fila& fila = filas[i];
        if (static_cast<int>(i) >= horario->Cuantos) {
            Vaciar(fila);
            continue;
        }
        const Tarifas::Intervalo& intervalo = horario->Intervalos[i];
        fila.Color = Tarifas::ColorDe(intervalo.Banda);
        // Without a tariff, a Saturday row gets its colour alone; the single holiday row also gets
        // its hours.
        if (datos || tipo == Tarifas::TipoDia::Festivo) {
            fila.Inicio = TextoInicio(intervalo.Desde);
            fila.Final = TextoFinal(intervalo.Hasta);
        }
        if (datos) {
            fila.CosteIni = TextoImporte(datos->CosteInicial, local);
            fila.CosteMin =
                TextoImporte(datos->PrecioMinuto[static_cast<std::size_t>(intervalo.Banda)], local);
        }
    }
    return filas;
}

} // namespace FilasTarifa
