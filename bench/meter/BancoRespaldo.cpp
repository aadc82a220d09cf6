// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of keeping the running call on disk beside the cost of the tick it
// follows, and their ratio in this same run. Wall time, since the write is I/O.
#include "meter/RespaldoLlamada.h"
#include "tariffs/Tarifas.h"

#include "InformeTiempos.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

const QString Provincial = QStringLiteral("Provincial");
constexpr qint64 Ventana = 1000;

QDateTime Comienzo()
{
    return QDateTime(QDate(2027, 3, 5), QTime(20, 0));
}

RespaldoLlamada::Datos Datos()
{
    RespaldoLlamada::Datos datos;
    datos.Inicio = Comienzo();
    datos.UltimoTick = datos.Inicio;
    datos.Negociacion = 20;
    datos.Tarifa = Provincial;
    datos.IVA = 1;
    datos.CuantoIVA = 16;
    return datos;
}

/** One tick of an hour-long call: the figures the meter shows every second. */
void Tick(benchmark::State& estado)
{
    const QDateTime inicio = Comienzo();
    QDateTime momentos[Ventana];
    for (qint64 i = 0; i < Ventana; ++i)
        momentos[i] = inicio.addSecs(3600 + i);
    qint64 tick = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(
            Tarifas::CalcularLlamada(inicio, momentos[tick % Ventana], 20, Provincial, 1, 16));
        ++tick;
    }
}

/** The checkpoint of every tick, one second apart: the flush to disk once a minute included. */
void Anotar(benchmark::State& estado)
{
    QTemporaryDir carpeta;
    RespaldoLlamada respaldo(carpeta.path());
    if (!respaldo.Comenzar(Datos())) {
        estado.SkipWithError(qPrintable(respaldo.Motivo()));
        return;
    }
    QDateTime momento = Comienzo();
    for (auto _ : estado) {
        momento = momento.addSecs(1);
        benchmark::DoNotOptimize(respaldo.Anotar(momento));
    }
    estado.counters["fsync"] = respaldo.Sincronizaciones();
    respaldo.Terminar();
}

/** The write alone, as at 59 of every 60 ticks. */
void AnotarSinSincronizar(benchmark::State& estado)
{
    QTemporaryDir carpeta;
    RespaldoLlamada respaldo(carpeta.path());
    if (!respaldo.Comenzar(Datos())) {
        estado.SkipWithError(qPrintable(respaldo.Motivo()));
        return;
    }
    QDateTime momentos[59];
    for (int i = 0; i < 59; ++i)
        momentos[i] = Comienzo().addSecs(i + 1);
    qint64 tick = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(respaldo.Anotar(momentos[tick % 59]));
        ++tick;
    }
    estado.counters["fsync"] = respaldo.Sincronizaciones();
    respaldo.Terminar();
}

BENCHMARK(Tick)->UseRealTime();
BENCHMARK(Anotar)->UseRealTime();
BENCHMARK(AnotarSinSincronizar)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.Correr(argc, argv))
        return 1;

    const auto tiempo = [&](const char* nombre) {
        return informe.Tiempo(std::string(nombre) + "/real_time");
    };
    const double tick = tiempo("Tick");
    const double anotar = tiempo("Anotar");
    const double escritura = tiempo("AnotarSinSincronizar");
    std::printf("\n%14s %14s %18s %14s %16s\n", "Tick ns", "Anotar ns", "SinSincronizar ns",
                "Anotar/Tick", "SinSincr./Tick");
    std::printf("%14.1f %14.1f %18.1f %14.1f %16.1f\n", tick, anotar, escritura,
                tick > 0 ? anotar / tick : 0.0, tick > 0 ? escritura / tick : 0.0);
    return 0;
}
