// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

/**
 * The console report of the benchmarks, which also keeps each run's time per iteration
 * (in the run's own unit, under its full name: "Calcular/segundos:60", "Tick/real_time";
 * with repetitions also their statistics of time: "Tick/real_time_median")
 * so that a benchmark can set its figures beside each other once all have run.
 */
class InformeTiempos : public benchmark::ConsoleReporter
{
public:
    enum class Medida { CPU, Real };

    explicit InformeTiempos(Medida medida)
        : m_Medida(medida)
    {}

    /**
     * Runs the benchmarks the command line asks for, reporting to this one. False, with the
     * reason on the error output, where an argument is not one the benchmarks know.
     */
    bool Correr(int& argc, char** argv);

    /**
     * As Correr, each benchmark repeated seven times, interleaved, and only the aggregates
     * shown, unless the command line (read after these) says otherwise.
     */
    bool CorrerRepetidos(int argc, char** argv);

    void ReportRuns(const std::vector<Run>& corridas) override;

    /** The time of the run of that name; 0 where it did not run or failed. */
    double Tiempo(const std::string& nombre) const;
    /** The median of that run's repetitions, or its one time where it was not repeated. */
    double Mediana(const std::string& nombre) const;
    const std::map<std::string, double>& Tiempos() const { return m_Tiempos; }

private:
    Medida m_Medida;
    std::map<std::string, double> m_Tiempos;
};
