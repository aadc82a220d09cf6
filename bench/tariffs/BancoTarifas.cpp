// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one tick of the meter for calls of growing length, beside a plain
// count of every second of the call, and the ratio of the two in this same run.
// The meter keeps one CalculoLlamada across the ticks of a call; CalcularLlamada,
// which starts afresh at every tick, is measured beside it.
#include "tariffs/CalculoLlamada.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

#include "InformeTiempos.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <cstdio>
#include <string>

using namespace Tarifas;

namespace {

const QString Provincial = QStringLiteral("Provincial");

// Friday 20:00: the long calls run across midnight into Saturday.
QDateTime Comienzo()
{
    return QDateTime(QDate(2027, 3, 5), QTime(20, 0));
}

// Each tick is one second later than the one before; a thousand ticks then start again.
constexpr qint64 Ventana = 1000;

// The moments are built beforehand, as the meter's clock hands them over: building
// a local QDateTime costs Qt a call to the C library, which is not the tick's work.
struct Momentos
{
    explicit Momentos(qint64 duracion)
    {
        for (qint64 i = 0; i < Ventana; ++i)
            Ahora[i] = Inicio.addSecs(duracion + i);
    }

    const QDateTime Inicio = Comienzo();
    QDateTime Ahora[Ventana];
};

// One object across the ticks of the call, as the meter uses it.
void Calcular(benchmark::State& estado)
{
    const Momentos momentos(estado.range(0));
    CalculoLlamada calculo;
    qint64 tick = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(calculo.Calcular(momentos.Inicio, momentos.Ahora[tick % Ventana],
                                                  20, Provincial, 1, 16));
        ++tick;
    }
}

// Every tick computed from the start of the call.
void Nueva(benchmark::State& estado)
{
    const Momentos momentos(estado.range(0));
    qint64 tick = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(CalcularLlamada(momentos.Inicio, momentos.Ahora[tick % Ventana],
                                                 20, Provincial, 1, 16));
        ++tick;
    }
}

void Coste(benchmark::State& estado)
{
    const qint64 duracion = estado.range(0);
    SegundosLlamada = Dinero::DesdeEntero(duracion);
    qint64 tick = 0;
    for (auto _ : estado) {
        const qint32 fin = static_cast<qint32>(86400 - tick % Ventana);
        benchmark::DoNotOptimize(
            CosteLlamada(static_cast<qint32>(fin - duracion), fin, 2, Provincial, 1));
        ++tick;
    }
}

// The obvious way: find the band of every second of the call, one by one.
void PorSegundo(benchmark::State& estado)
{
    const qint64 duracion = estado.range(0);
    const DatosTarifa& tarifa = *BuscarTarifa(Provincial);
    const Horario& horario = tarifa.Horarios[static_cast<int>(TipoDia::Laborable)];
    qint64 tick = 0;
    for (auto _ : estado) {
        const qint64 desde = 72000 - 20 + tick % Ventana;
        qint64 cuentas[3] = {0, 0, 0};
        for (qint64 s = desde; s < desde + duracion; ++s) {
            const qint64 segundo = s % 86400;
            for (int i = 0; i < horario.Cuantos; ++i) {
                const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
                if (segundo >= intervalo.Desde && segundo <= intervalo.Hasta) {
                    ++cuentas[static_cast<int>(intervalo.Banda)];
                    break;
                }
            }
        }
        const double total =
            static_cast<double>(cuentas[0]) * (tarifa.PrecioMinuto[0].ADouble() / 60) +
            tarifa.CosteInicial.ADouble() +
            static_cast<double>(cuentas[1]) * (tarifa.PrecioMinuto[1].ADouble() / 60) +
            static_cast<double>(cuentas[2]) * (tarifa.PrecioMinuto[2].ADouble() / 60);
        benchmark::DoNotOptimize(Dinero::DesdeDouble(total));
        ++tick;
    }
}

void Duraciones(benchmark::internal::Benchmark* b)
{
    b->ArgName("segundos")->Arg(60)->Arg(3600)->Arg(36000)->Arg(86400);
}

BENCHMARK(Calcular)->Apply(Duraciones);
BENCHMARK(Nueva)->Apply(Duraciones);
BENCHMARK(Coste)->Apply(Duraciones);
BENCHMARK(PorSegundo)->Apply(Duraciones);

} // namespace

int main(int argc, char** argv)
{
    InformeTiempos informe(InformeTiempos::Medida::CPU);
    if (!informe.Correr(argc, argv))
        return 1;

    std::printf("\n%-10s %12s %12s %12s %14s %12s %12s %12s\n", "segundos", "Calcular ns",
                "Nueva ns", "Coste ns", "PorSegundo ns", "PorSeg/Calc", "Nueva/Calc",
                "PorSeg/Coste");
    for (const char* d : {"60", "3600", "36000", "86400"}) {
        const std::string sufijo = std::string("/segundos:") + d;
        const auto tiempo = [&](const char* nombre) { return informe.Tiempo(nombre + sufijo); };
        const auto razon = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        const double calcular = tiempo("Calcular");
        const double nueva = tiempo("Nueva");
        const double coste = tiempo("Coste");
        const double porSegundo = tiempo("PorSegundo");
        std::printf("%-10s %12.1f %12.1f %12.1f %14.1f %12.0f %12.1f %12.0f\n", d, calcular, nueva,
                    coste, porSegundo, razon(porSegundo, calcular), razon(nueva, calcular),
                    razon(porSegundo, coste));
    }
    return 0;
}
