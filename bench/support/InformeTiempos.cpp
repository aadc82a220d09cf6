// SPDX-License-Identifier: GPL-3.0-or-later
#include "InformeTiempos.h"

bool InformeTiempos::Correr(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(this);
    benchmark::Shutdown();
    return true;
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
