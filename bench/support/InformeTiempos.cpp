// SPDX-License-Identifier: GPL-3.0-or-later
#include "InformeTiempos.h"

// Runs the benchmarks with this object as their reporter, so that the library hands the results to
// ReportRuns, which files the times by name before printing them. Tiempo and Mediana look in that
// map, so they are of use once Correr or CorrerRepetidos has returned.
bool InformeTiempos::Correr(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(this);
    benchmark::Shutdown();
    return true;
}

bool InformeTiempos::CorrerRepetidos(int argc, char** argv)
{
    std::vector<std::string> opciones{argv[0], "--benchmark_repetitions=7",
                                      "--benchmark_enable_random_interleaving=true",
                                      "--benchmark_display_aggregates_only=true"};
    for (int i = 1; i < argc; ++i)
        opciones.emplace_back(argv[i]);
    // The library takes an array of writable char pointers. These point into the strings of
    // opciones, which must therefore not grow or go away before Correr returns.
    std::vector<char*> argumentos;
    for (std::string& opcion : opciones)
        argumentos.push_back(opcion.data());
    int cuantos = int(argumentos.size());
    return Correr(cuantos, argumentos.data());
}

void InformeTiempos::ReportRuns(const std::vector<Run>& corridas)
{
    for (const Run& corrida : corridas) {
        // A run that stopped with an error measured nothing, and must not show as a figure.
        // Of the aggregates of repeated runs only times are kept ("Leer/real_time_median").
        const bool tiempo = corrida.run_type == Run::RT_Iteration ||
                            corrida.aggregate_unit == benchmark::StatisticUnit::kTime;
        if (!tiempo || corrida.iterations <= 0 || corrida.error_occurred)
            continue;
        // A name reported again overwrites its earlier time.
        m_Tiempos[corrida.benchmark_name()] =
            m_Medida == Medida::CPU ? corrida.GetAdjustedCPUTime() : corrida.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(corridas);
}

double InformeTiempos::Tiempo(const std::string& nombre) const
{
    const auto it = m_Tiempos.find(nombre);
    return it == m_Tiempos.end() ? 0.0 : it->second;
}

double InformeTiempos::Mediana(const std::string& nombre) const
{
    // Tiempo gives 0 for an unknown name, so a median of 0 counts as missing and the plain name is
    // tried instead.
    const double mediana = Tiempo(nombre + "_median");
    return mediana > 0 ? mediana : Tiempo(nombre);
}
