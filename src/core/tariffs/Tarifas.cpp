// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Tarifas.h"

#include "tariffs/CalculoLlamada.h"
#include "tariffs/CuentasFranjas.h"
#include "tariffs/TablaTarifas.h"

namespace Tarifas {

// Answers what a call costs, how many seconds are billed and which colour an hour has, from the
// schedule table and the counting helpers. CosteLlamada and SegundosFacturados read these module
// variables, so they have to hold the running call's values beforehand; CalcularLlamada takes its
// input as arguments instead.
QString Tarifa;
quint8 IVA = 0;
quint8 CuantoIVA = 0;
quint8 Negociacion = 0;
QDateTime MomentoInicio;
Dinero SegundosLlamada;
qint32 Facturados = 0;

Dinero CosteLlamada(qint32 Inicio, qint32 Fin, quint8 Dia, const QString& Tarifa, quint8 ConIVA)
{
    TipoDia tipo = TipoDia::Laborable;
    const DatosTarifa* tarifa = BuscarTarifa(Tarifa);
    if (!TipoDeDia(Dia, tipo) || !tarifa)
        return Dinero();
    if (CubiertoPorCosteInicial(*tarifa, SegundosLlamada))
        return ConImpuesto(tarifa->CosteInicial, ConIVA, CuantoIVA);
    Cuentas cuentas{};
    // Charging starts after the covered seconds and leaves Fin itself out: for "Metropolitana" an
    // Inicio of 36000 counts from 36160. The sum is made in 64 bits so that it cannot overflow.
    ContarSegundos(*tarifa, tipo, static_cast<qint64>(Inicio) + tarifa->SegundosCubiertos,
                   static_cast<qint64>(Fin) - 1, cuentas);
    return ConImpuesto(Importe(*tarifa, cuentas), ConIVA, CuantoIVA);
}

qint32 SegundosFacturados()
{
    return Facturacion(BuscarTarifa(Tarifa), SegundosLlamada, Facturados);
}

quint32 ColorFranja(quint8 Hora, quint8 Dia, const QString& Tarifa)
{
    TipoDia tipo = TipoDia::Laborable;
    const DatosTarifa* tarifa = BuscarTarifa(Tarifa);
    if (!tarifa || !TipoDeDia(Dia, tipo))
        return 0;
    if (tipo == TipoDia::Festivo)
        return ColorReducida;
    if (Hora > 23)
        return 0;
    // The hour's first second can stand for the whole hour because every band boundary falls on a
    // whole hour: 14 gives 50400, the start of Saturday's afternoon band.
    const qint32 segundo = static_cast<qint32>(Hora) * 3600;
    const Horario& horario = tarifa->Horarios[static_cast<int>(tipo)];
    for (int i = 0; i < horario.Cuantos; ++i) {
        const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
        if (segundo >= intervalo.Desde && segundo <= intervalo.Hasta)
            return ColorDe(intervalo.Banda);
    }
    return 0;
}

EstadoLlamada CalcularLlamada(const QDateTime& inicio, const QDateTime& ahora, quint8 negociacion,
                              const QString& tarifa, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    return CalculoLlamada().Calcular(inicio, ahora, negociacion, tarifa, conIVA, cuantoIVA,
                                     festivos);
}

bool EsTarifaValida(const QString& nombre)
{
    return BuscarTarifa(nombre) != nullptr;
}

} // namespace Tarifas
