// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltip of one row of a full log of 32 766 calls: its bill recomputed and
// written out (goal: under a millisecond for any row). Prints the mean time for a
// random row, the slowest row of a pass over the whole log, and the margin of each
// to the goal, all measured in this same run.
#include "calllog/DesgloseLlamada.h"

#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const Llamadas& Lista()
{
    static const Llamadas lista = LogCompleto();
    return lista;
}

QString Tooltip(const Llamada& llamada, const QLocale& local)
{
    const DesgloseLlamada::Desglose d = DesgloseLlamada::Calcular(llamada, 1, 16, true);
    return DesgloseLlamada::Texto(d, llamada, local);
}

// Rows in random order, as a mouse moving over the grid would ask for them.
void FilaAlAzar(benchmark::State& estado)
{
    const Llamadas& lista = Lista();
    const QLocale local(QLocale::Spanish, QLocale::Spain);
    QRandomGenerator azar(15);
    for (auto _ : estado) {
        const Llamada& llamada = lista.at(azar.bounded(int(lista.size())));
        benchmark::DoNotOptimize(Tooltip(llamada, local));
    }
}

BENCHMARK(FilaAlAzar);

} // namespace

int main(int argc, char** argv)
{
    InformeTiempos informe(InformeTiempos::Medida::CPU);
    if (!informe.Correr(argc, argv))
        return 1;

    // Every row timed on its own, three passes: a row's time is the least of its three, so
    // that the machine's other work does not pass for the row's. The slowest row is what a
    // user may meet.
    const Llamadas& lista = Lista();
    const QLocale local(QLocale::Spanish, QLocale::Spain);
    std::vector<double> tiempos(static_cast<std::size_t>(lista.size()), 1e18);
    for (int pasada = 0; pasada < 3; ++pasada) {
        for (int i = 0; i < lista.size(); ++i) {
            const auto antes = std::chrono::steady_clock::now();
            const QString texto = Tooltip(lista.at(i), local);
            const auto despues = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(texto);
            double& t = tiempos[static_cast<std::size_t>(i)];
            t = std::min(t, std::chrono::duration<double, std::nano>(despues - antes).count());
        }
    }
    double peor = 0.0;
    int filaPeor = 0;
    double suma = 0.0;
    for (std::size_t i = 0; i < tiempos.size(); ++i) {
        suma += tiempos[i];
        if (tiempos[i] > peor) {
            peor = tiempos[i];
            filaPeor = static_cast<int>(i) + 1;
        }
    }
    const double objetivo = 1e6;
    const double azar = informe.Tiempo("FilaAlAzar");
    std::printf("\n%-26s %14s %16s\n", "", "ns", "1 ms / tiempo");
    std::printf("%-26s %14.0f %16.0f\n", "fila al azar (media)", azar,
                azar > 0 ? objetivo / azar : 0);
    std::printf("%-26s %14.0f %16.0f\n", "todas, media", suma / lista.size(),
                suma > 0 ? objetivo / (suma / lista.size()) : 0);
    std::printf("%-26s %14.0f %16.0f   (fila %d)\n", "todas, la más lenta", peor,
                peor > 0 ? objetivo / peor : 0, filaPeor);
    return 0;
}
