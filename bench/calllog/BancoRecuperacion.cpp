// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what can be read of a full log of 32 766 calls with one damaged line in
// the middle, beside reading the same log whole, and the ratio of the two in this run.
#include "calllog/ArchivoLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"

#include "LogCompleto.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QByteArray Entero()
{
    static const QByteArray bytes =
        ArchivoLlamadas::Codificar(LogCompleto()).value_or(QByteArray());
    return bytes;
}

QByteArray ConUnaMala()
{
    QByteArray bytes = Entero();
    const qsizetype medio = bytes.indexOf('\n', bytes.size() / 2) + 1;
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
        if (recuperacion.Lista.size() != MaximoLlamadas || recuperacion.LineasDanadas.size() != 1)
            estado.SkipWithError("the good calls were not all read");
        benchmark::DoNotOptimize(recuperacion);
    }
}

class Informe : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& corridas) override
    {
        for (const Run& corrida : corridas) {
            if (corrida.run_type == Run::RT_Iteration && !corrida.error_occurred)
                Tiempos[corrida.run_name.function_name] = corrida.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(corridas);
    }

    std::map<std::string, double> Tiempos;
};

} // namespace

int main(int argc, char* argv[])
{
    benchmark::RegisterBenchmark("LeerEntero", LeerEntero)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Recuperar", Recuperar)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();

    const auto entero = informe.Tiempos.find("LeerEntero");
    const auto recuperar = informe.Tiempos.find("Recuperar");
    if (entero != informe.Tiempos.end() && recuperar != informe.Tiempos.end() &&
        entero->second > 0) {
        std::printf("Leer lo que se puede de %d llamadas / leerlas enteras: %.2f\n", MaximoLlamadas,
                    recuperar->second / entero->second);
    }
    return 0;
}
