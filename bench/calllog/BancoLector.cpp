// SPDX-License-Identifier: GPL-3.0-or-later
// Reading logs of 1 000, 8 000 and 32 766 calls in which no call has the tariff of the one
// before it, beside Python's csv module reading the same files with the same conversions
// (lector_csv.py; goal: ≤ 0.04 of its time) and beside a plain read of the file with a scan
// for the line ends; with the heap allocations of a read counted (goal: at most one a call)
// and the time per call at each size (goal: the same at every size). Python runs as a child
// that times each of its reads itself; the repetitions of all the runs are interleaved at
// random, so that the load of the machine weighs on the reader and its yardstick alike.
#include "calllog/ArchivoLlamadas.h"

#include "ContadorReservas.h"
#include "HijoPython.h"
#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Tamanos[] = {1000, 8000, MaximoLlamadas};

QString g_Carpeta;

QString Ruta(int cuantas)
{
    return g_Carpeta + QStringLiteral("/llamadas-%1.rdl").arg(cuantas);
}

std::unique_ptr<HijoPython> g_Python;

void LeerConElLector(benchmark::State& estado)
{
    const int cuantas = int(estado.range(0));
    const QString ruta = Ruta(cuantas);
    const std::uint64_t antes = ContadorReservas::Cuantas();
    for (auto _ : estado) {
        ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
        if (!lectura.Correcta || lectura.Lista.size() != cuantas) {
            estado.SkipWithError("the log could not be read");
            break;
        }
        benchmark::DoNotOptimize(lectura);
    }
    const double reservas = double(ContadorReservas::Cuantas() - antes);
    estado.counters["reservas/llamada"] =
        benchmark::Counter(reservas / cuantas, benchmark::Counter::kAvgIterations);
}

void LeerConPython(benchmark::State& estado)
{
    const int cuantas = int(estado.range(0));
    const QString ruta = Ruta(cuantas);
    if (!g_Python) {
        estado.SkipWithError("python3 is not there");
        return;
    }
    for (auto _ : estado) {
        const std::optional<HijoPython::Respuesta> respuesta =
            g_Python->Pedir(QFile::encodeName(ruta));
        if (!respuesta || respuesta->Cifras.size() != 1 ||
            respuesta->Cifras.at(0).toInt() != cuantas) {
            estado.SkipWithError("Python did not read the log");
            break;
        }
        estado.SetIterationTime(respuesta->Segundos);
    }
}

/** The least a reader must do: read the file and find where each line ends. */
void RecorrerLineas(benchmark::State& estado)
{
    const int cuantas = int(estado.range(0));
    const QString ruta = Ruta(cuantas);
    for (auto _ : estado) {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly)) {
            estado.SkipWithError("the log could not be opened");
            break;
        }
        const QByteArray bytes = archivo.readAll();
        const char* p = bytes.constData();
        const char* fin = p + bytes.size();
        int lineas = 0;
        while (const void* lf = std::memchr(p, '\n', size_t(fin - p))) {
            p = static_cast<const char*>(lf) + 1;
            ++lineas;
        }
        if (lineas != cuantas) {
            estado.SkipWithError("the log has another number of lines");
            break;
        }
        benchmark::DoNotOptimize(lineas);
    }
}

/** Allocations of one read of the log of that size. */
double ReservasDeUnaLectura(int cuantas)
{
    const QString ruta = Ruta(cuantas);
    const std::uint64_t antes = ContadorReservas::Cuantas();
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    const std::uint64_t despues = ContadorReservas::Cuantas();
    return lectura.Correcta ? double(despues - antes) : -1.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    g_Carpeta = carpeta.path();
    for (const int cuantas : Tamanos) {
        if (!ArchivoLlamadas::Escribir(Ruta(cuantas), LogCompleto(cuantas, true)).Correcta) {
            std::fputs("No se ha podido escribir el registro de prueba\n", stderr);
            return 1;
        }
    }
    g_Python = std::make_unique<HijoPython>(QStringLiteral(TARIMETRO_PYTHON3),
                                            QStringLiteral(TARIMETRO_LECTOR_CSV));
    if (!g_Python->Iniciar()) {
        std::fputs("No se puede ejecutar python3: se mide el lector sin su referencia\n", stderr);
        g_Python.reset();
    }

    for (const int cuantas : Tamanos) {
        benchmark::RegisterBenchmark("Lector", LeerConElLector)
            ->Arg(cuantas)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("Python", LeerConPython)
            ->Arg(cuantas)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::RegisterBenchmark("Recorrido", RecorrerLineas)
        ->Arg(MaximoLlamadas)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.CorrerRepetidos(argc, argv))
        return 1;

    const auto tiempo = [&informe](const std::string& nombre) { return informe.Mediana(nombre); };
    std::printf("\n%-8s %13s %13s %17s %16s %12s\n", "llamadas", "lector ms", "Python ms",
                "lector / Python", "ns por llamada", "reservas");
    std::printf("%-8s %13s %13s %17s %16s %12s\n", "", "", "", "(objetivo ≤ 0,04)", "",
                "por llamada");
    for (const int cuantas : Tamanos) {
        const std::string n = std::to_string(cuantas);
        const double lector = tiempo("Lector/" + n + "/real_time");
        const double python = tiempo("Python/" + n + "/manual_time");
        const double reservas = ReservasDeUnaLectura(cuantas);
        std::printf("%-8d %13.3f %13.3f %17.4f %16.1f %12.4f\n", cuantas, lector, python,
                    python > 0 ? lector / python : 0.0, lector * 1e6 / cuantas, reservas / cuantas);
    }
    const std::string lleno = "/" + std::to_string(MaximoLlamadas) + "/real_time";
    const double recorrido = tiempo("Recorrido" + lleno);
    if (recorrido > 0) {
        std::printf("Lector / leer el archivo y buscar los finales de línea (%d llamadas): %.1f\n",
                    MaximoLlamadas, tiempo("Lector" + lleno) / recorrido);
    }
    return 0;
}
