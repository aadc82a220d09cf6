// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what can be read of a full log of 32 766 calls with one damaged line in
// the middle, beside reading the same log whole, and the ratio of the two in this run.
#include "calllog/ArchivoLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"

#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QByteArray Entero()
{
    // Encoded on the first call only; later callers receive the same bytes, so the log is not
    // built again for each benchmark.
    static const QByteArray bytes = ArchivoLlamadas::Codificar(LogCompleto()).Valor;
    return bytes;
}

QByteArray ConUnaMala()
{
    QByteArray bytes = Entero();
    // The search starts at half the bytes and the + 1 steps past the line feed found, so the extra
    // line goes in between two whole lines and spoils neither. Inserting changes this copy alone,
    // not the static bytes of Entero.
    const qsizetype medio = bytes.indexOf('\n', bytes.size() / 2) + 1;
    // Hour 25 makes the line unreadable as a call. It is added, not put in place of another, so
    // the good calls still number MaximoLlamadas.
    bytes.insert(medio, "#1999-05-24#,#25:00:00#,#00:01:01#,61,20,\"Metropolitana\"\r\n");
    return bytes;
}

void LeerEntero(benchmark::State& estado)
{
    const QByteArray bytes = Entero();
    for (auto _ : estado) {
        ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::LeerBytes(bytes);
        if (!lectura.Correcta || lectura.Lista.size() != MaximoLlamadas)
            estado.SkipWithError("the log could not be read");
        benchmark::DoNotOptimize(lectura);
    }
}

void Recuperar(benchmark::State& estado)
{
    const QByteArray bytes = ConUnaMala();
    for (auto _ : estado) {
        RecuperacionLlamadas::Recuperacion recuperacion = RecuperacionLlamadas::Recuperar(bytes);
        // Both counts matter: a recovery that dropped a good call, or took in the bad line, would
        // be timed for different work.
        if (recuperacion.Lista.size() != MaximoLlamadas || recuperacion.LineasDanadas.size() != 1)
            estado.SkipWithError("the good calls were not all read");
        benchmark::DoNotOptimize(recuperacion);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    benchmark::RegisterBenchmark("LeerEntero", LeerEntero)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Recuperar", Recuperar)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.Correr(argc, argv))
        return 1;

    // UseRealTime adds "/real_time" to the registered name, so the lookup must carry it. A
    // benchmark filtered out on the command line leaves no time to divide by.
    const double entero = informe.Tiempo("LeerEntero/real_time");
    const double recuperar = informe.Tiempo("Recuperar/real_time");
    if (entero > 0 && recuperar > 0) {
        std::printf("Leer lo que se puede de %d llamadas / leerlas enteras: %.2f\n", MaximoLlamadas,
                    recuperar / entero);
    }
    return 0;
}
