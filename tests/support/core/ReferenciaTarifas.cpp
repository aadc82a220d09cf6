// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/ReferenciaTarifas.h"

#include <ctime>

namespace Referencia {

namespace {

// Prices a call by counting its seconds one at a time. Each second gets a band from its weekday
// and time of day, the bands are tallied in a Cuentas, and the tallies are priced and only then
// taxed. CosteLlamada works with a day number and seconds within that day; CosteReal works with
// epoch seconds and asks the C library for the local time of each. Both read their prices from
// this one table.
const Tarifa Tarifas[] = {
    {"Metropolitana", 1.64, 0.0, 4.52, 11.4, 160, false},
    {"Provincial", 6.71, 13.4, 15.45, 15.0, 0, true},
    {"Interprovincial", 10.44, 25.01, 39.45, 15.0, 0, true},
};

// Rounds towards minus infinity, where plain division rounds towards zero, so times before the
// epoch fall in the right second: -1500 ms gives -2, not -1.
qint64 Abajo(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

void Cuentas::Sumar(int banda)
{
    // The enumerators need their namespace because the counters of the same name hide them here;
    // Ninguna matches no branch and goes uncounted.
    if (banda == Referencia::Reducida)
        ++Reducida;
    else if (banda == Referencia::Normal)
        ++Normal;
    else if (banda == Referencia::Punta)
        ++Punta;
}

const Tarifa* Buscar(const QString& nombre)
{
    for (const Tarifa& t : Tarifas) {
        if (nombre == QString::fromLatin1(t.Nombre))
            return &t;
    }
    return nullptr;
}

Banda BandaDe(const Tarifa& tarifa, int dia, qint64 s)
{
    if (dia == 7)
        return Reducida;
    if (dia < 1 || dia > 6 || s < 0 || s > 86399)
        return Ninguna;
    if (s <= 28799)
        return Reducida;
    if (dia == 6)
        return s <= 50399 ? Punta : Reducida;
    if (s <= 61199)
        return Punta;
    if (s <= 79199)
        return tarifa.ConNormal ? Normal : Punta;
    return Reducida;
}

Dinero Importe(const Tarifa& tarifa, const Cuentas& cuentas)
{
    // Prices are per minute. Keep the order of the additions: doubles round at each step, so
    // another order can change the last digit. Sixty normal seconds of Provincial give 15.0 + 13.4
    // = 28.4.
    double total = static_cast<double>(cuentas.Reducida) * (tarifa.Reducida / 60);
    total += tarifa.Inicial;
    total += static_cast<double>(cuentas.Normal) * (tarifa.Normal / 60);
    total += static_cast<double>(cuentas.Punta) * (tarifa.Punta / 60);
    return Dinero::DesdeDouble(total);
}

Dinero ConImpuesto(Dinero coste, quint8 conIVA, quint8 cuantoIVA)
{
    if (conIVA != 1)
        return coste;
    // On 28.4 at 16 %, 284000 * 16 / 10000 / 100 gives a tax of 4.544.
    const double impuesto = static_cast<double>(coste.Diezmilesimas() * cuantoIVA) / 10000 / 100;
    return coste + Dinero::DesdeDouble(impuesto);
}

Dinero CosteLlamada(qint32 inicio, qint32 fin, quint8 dia, const QString& nombre, quint8 conIVA,
                    Dinero segundosLlamada, quint8 cuantoIVA)
{
    const Tarifa* tarifa = Buscar(nombre);
    if (!tarifa || dia < 1 || dia > 7)
        return ConImpuesto(Dinero(), conIVA, cuantoIVA);
    // Exactly 160 seconds still costs the flat 11.4. For 220 seconds from 10:00 on a Tuesday, the
    // loop below counts the last 60 as peak: 11.4 + 4.52 = 15.92.
    if (tarifa->Cubiertos > 0 && segundosLlamada.Diezmilesimas() <= 160 * 10000)
        return ConImpuesto(Dinero::DesdeDouble(11.4), conIVA, cuantoIVA);
    Cuentas cuentas;
    for (qint64 s = static_cast<qint64>(inicio) + tarifa->Cubiertos;
         s <= static_cast<qint64>(fin) - 1; ++s)
        cuentas.Sumar(BandaDe(*tarifa, dia, s));
    return ConImpuesto(Importe(*tarifa, cuentas), conIVA, cuantoIVA);
}

bool FestivoNacional(int anio, int mes, int dia)
{
    struct Viernes
    {
        int Anio, Mes, Dia;
    };
    static const Viernes ViernesSantos[] = {{2025, 4, 18}, {2026, 4, 3},  {2027, 3, 26},
                                            {2028, 4, 14}, {2029, 3, 30}, {2030, 4, 19}};
    bool listado = false;
    for (const Viernes& v : ViernesSantos) {
        if (v.Anio == anio) {
            listado = true;
            if (v.Mes == mes && v.Dia == dia)
                return true;
        }
    }
    // A year without a listed Good Friday has no holidays at all, not even the fixed ones.
    if (!listado)
        return false;
    const int fecha = mes * 100 + dia;
    for (int fijo : {101, 106, 501, 815, 1012, 1101, 1206, 1208, 1225}) {
        if (fecha == fijo)
            return true;
    }
    return false;
}

Banda BandaReal(const Tarifa& tarifa, qint64 segundoEpoca, bool festivos)
{
    const std::time_t t = static_cast<std::time_t>(segundoEpoca);
    std::tm local{};
    localtime_r(&t, &local);
    int dia = local.tm_wday == 0 ? 7 : local.tm_wday;
    if (festivos && FestivoNacional(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))
        dia = 7;
    return BandaDe(tarifa, dia, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

Cuentas CuentasReales(const Tarifa& tarifa, qint64 desdeEpoca, qint64 hastaEpoca, bool festivos)
{
    Cuentas cuentas;
    for (qint64 e = desdeEpoca; e < hastaEpoca; ++e)
        cuentas.Sumar(BandaReal(tarifa, e, festivos));
    return cuentas;
}

Dinero CosteReal(const QDateTime& inicio, const QDateTime& ahora, quint8 negociacion,
                 const QString& nombre, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    const Tarifa* tarifa = Buscar(nombre);
    if (!tarifa)
        return Dinero();
    const qint64 msInicio = inicio.toMSecsSinceEpoch();
    const qint64 msAhora = ahora.toMSecsSinceEpoch();
    // A millisecond is ten ten-thousandths of a second, so 155 s plus a negociacion of 5 makes
    // 1600000, still within the flat price.
    const qint64 diezmilesimas = (msAhora - msInicio) * 10 + negociacion * 10000;
    if (tarifa->Cubiertos > 0 && diezmilesimas <= 160 * 10000)
        return ConImpuesto(Dinero::DesdeDouble(11.4), conIVA, cuantoIVA);
    // Both ends drop to whole seconds: from 10.9 s to 12.1 s, seconds 10 and 11 are counted.
    const qint64 desde = Abajo(msInicio, 1000) - negociacion + tarifa->Cubiertos;
    const qint64 hasta = Abajo(msAhora, 1000);
    return ConImpuesto(Importe(*tarifa, CuentasReales(*tarifa, desde, hasta, festivos)), conIVA,
                       cuantoIVA);
}

} // namespace Referencia
