// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a bill of 10 000 calls against a log of 32 766 (reading the bill, reading the
// log, pairing them), beside Python's csv module reading both files with the same conversions
// in the same run (cotejo_csv.py; goal: well under a second, and a small fraction of Python's
// time). Python runs as a child that times each of its reads itself; the repetitions of both
// are interleaved at random, so that the load of the machine weighs on both alike.
#include "bill/Cotejo.h"
#include "bill/LectorFactura.h"
#include "bill/LlamadasGuardadas.h"
#include "calllog/ArchivoLlamadas.h"

#include "HijoPython.h"
#include "InformeTiempos.h"
#include "support/core/GeneradorFactura.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Calls on the generated bill. main() hands the number to the generator, and Cotejar and
// LeerConPython stop with an error on any other count, so that a short reading cannot pass for a
// fast one.
constexpr int Facturadas = 10000;

// Paths of the two test files. main() sets them before any benchmark runs, and they lie in its
// temporary folder, which is deleted when main() ends.
QString g_Factura;
QString g_Registro;

// Null when python3 could not be started; LeerConPython then skips itself and the other benchmarks
// still run.
std::unique_ptr<HijoPython> g_Python;

// Times the whole check: each pass reads both files again, so that the figure can be set against
// Python's, which also reads both.
void Cotejar(benchmark::State& estado)
{
    for (auto _ : estado) {
        const ResultadoDe<Factura> factura = LectorFactura::Leer(g_Factura);
        const LlamadasGuardadas::Reunion guardadas = LlamadasGuardadas::Reunir({g_Registro});
        // The sizes are compared as well as the success flag. SkipWithError does not leave the
        // loop by itself, hence the break after it.
        if (!factura.Correcta || factura.Valor.Llamadas.size() != Facturadas ||
            guardadas.Lista.size() != MaximoLlamadas) {
            estado.SkipWithError("the bill or the log could not be read");
            break;
        }
        const ResultadoCotejo cotejo = Cotejo::Cotejar(factura.Valor, guardadas.Lista);
        // main() generates the bill with Cambios off, so all 10 000 billed calls must coincide; 9
        // 999 would end the run with an error.
        if (cotejo.Totales.Coinciden != Facturadas) {
            estado.SkipWithError("the bill's calls did not all coincide");
            break;
        }
        benchmark::DoNotOptimize(cotejo);
    }
}

/** The three steps apart, to see where the time goes. */
void LeerFactura(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(LectorFactura::Leer(g_Factura));
}

// Goes through Reunir with a single path, the same call that Cotejar makes, so that its time is
// comparable to that share of the whole.
void LeerRegistro(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(LlamadasGuardadas::Reunir({g_Registro}));
}

void Emparejar(benchmark::State& estado)
{
    // Both files are read once before the loop, which leaves only the pairing inside the timed
    // part.
    const Factura factura = LectorFactura::Leer(g_Factura).Valor;
    const Llamadas guardadas = LlamadasGuardadas::Reunir({g_Registro}).Lista;
    for (auto _ : estado)
        benchmark::DoNotOptimize(Cotejo::Cotejar(factura, guardadas));
}

void LeerConPython(benchmark::State& estado)
{
    if (!g_Python) {
        estado.SkipWithError("python3 is not there");
        return;
    }
    for (auto _ : estado) {
        // The request is the path of the bill, a tab and the path of the log, and the answer must
        // hold two figures in that same order: calls billed, calls logged.
        const std::optional<HijoPython::Respuesta> respuesta =
            g_Python->Pedir(QFile::encodeName(g_Factura) + '\t' + QFile::encodeName(g_Registro));
        if (!respuesta || respuesta->Cifras.size() != 2 ||
            respuesta->Cifras.at(0).toInt() != Facturadas ||
            respuesta->Cifras.at(1).toInt() != MaximoLlamadas) {
            estado.SkipWithError("Python did not read the bill and the log");
            break;
        }
        // The time counted is the one the child measured, so the exchange between the processes
        // stays out of it. This works only because the benchmark is registered with UseManualTime.
        estado.SetIterationTime(respuesta->Segundos);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    g_Factura = carpeta.filePath(QStringLiteral("factura.csv"));
    g_Registro = carpeta.filePath(QStringLiteral("llamadas.rdl"));
    // The fixed seed gives the same random sequence on each run, so that results can be compared
    // between runs.
    QRandomGenerator azar(10000);
    GeneradorFactura::Opciones opciones;
    opciones.Llamadas = MaximoLlamadas;
    opciones.Facturadas = Facturadas;
    opciones.Cambios = false;
    const GeneradorFactura::Caso caso = GeneradorFactura::Generar(azar, opciones);
    QFile factura(g_Factura);
    // A short write counts as a failure, and flush() brings out errors still hidden in QFile's
    // buffer before the benchmarks read the file by its path.
    if (!factura.open(QIODevice::WriteOnly) || factura.write(caso.Factura) != caso.Factura.size() ||
        !factura.flush() || !ArchivoLlamadas::Escribir(g_Registro, caso.Registro).Correcta) {
        std::fputs("No se han podido escribir la factura y el registro de prueba\n", stderr);
        return 1;
    }
    factura.close();
    g_Python = std::make_unique<HijoPython>(QStringLiteral(TARIMETRO_PYTHON3),
                                            QStringLiteral(TARIMETRO_COTEJO_CSV));
    // A missing Python is not fatal: the pointer is emptied, which is what LeerConPython tests.
    if (!g_Python->Iniciar()) {
        std::fputs("No se puede ejecutar python3: se mide el cotejo sin su referencia\n", stderr);
        g_Python.reset();
    }

    benchmark::RegisterBenchmark("Cotejo", Cotejar)->Unit(benchmark::kMillisecond)->UseRealTime();
    // UseManualTime makes the library add "/manual_time" to the name, and UseRealTime adds
    // "/real_time"; the lookups after the run must use the full names.
    benchmark::RegisterBenchmark("Python", LeerConPython)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("LeerFactura", LeerFactura)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("LeerRegistro", LeerRegistro)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Emparejar", Emparejar)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.CorrerRepetidos(argc, argv))
        return 1;

    const auto tiempo = [&informe](const std::string& nombre) { return informe.Mediana(nombre); };
    const double cotejo = tiempo("Cotejo/real_time");
    const double python = tiempo("Python/manual_time");
    std::printf("\nFactura de %d llamadas contra un registro de %d:\n", Facturadas, MaximoLlamadas);
    std::printf("  cotejo (leer ambos y emparejar) %10.3f ms\n", cotejo);
    std::printf("    leer la factura               %10.3f ms\n", tiempo("LeerFactura/real_time"));
    std::printf("    leer el registro              %10.3f ms\n", tiempo("LeerRegistro/real_time"));
    std::printf("    emparejar                     %10.3f ms\n", tiempo("Emparejar/real_time"));
    std::printf("  Python, leer ambos con csv      %10.3f ms\n", python);
    // The guard avoids dividing by zero when there is no Python time. For example, 5 ms against
    // 100 ms prints 0.0500.
    if (python > 0)
        std::printf("  cotejo / Python                 %10.4f\n", cotejo / python);
    return 0;
}
