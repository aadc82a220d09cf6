// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of keeping the running call on disk beside the cost of the tick it follows
// (the meter's own, with its kept computation), and their ratio in this same run. Wall
// time, since the checkpoint is I/O. The flush to disk, on the checkpoint's own thread,
// is measured apart; so is the checkpoint written whole at each tick, for comparison.
#include "meter/RespaldoLlamada.h"
#include "tariffs/CalculoLlamada.h"

#include "InformeTiempos.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Provincial = QStringLiteral("Provincial");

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

constexpr qint64 Ventana = 1000;

/**
 * The meter's tick: the figures of an hour-long call, second after second, with the
 * computation it keeps (the moments made beforehand, as the clock hands them over).
 */
void Tick(benchmark::State& estado)
{
    Tarifas::CalculoLlamada calculo;
    const QDateTime inicio = Comienzo();
    std::vector<QDateTime> momentos;
    for (qint64 i = 0; i < Ventana; ++i)
        momentos.push_back(inicio.addSecs(3600 + i));
    qint64 tick = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(
            calculo.Calcular(inicio, momentos[tick % Ventana], 20, Provincial, 1, 16, false));
        ++tick;
    }
}

/** The checkpoint of every tick, one second apart: the flush asked for once a minute. */
void Anotar(benchmark::State& estado)
{
    QTemporaryDir carpeta;
    RespaldoLlamada respaldo(carpeta.path());
    if (const Resultado comienzo = respaldo.Comenzar(Datos()); !comienzo.Correcta) {
        estado.SkipWithError(qPrintable(comienzo.Motivo));
        return;
    }
    qint64 ms = Comienzo().toMSecsSinceEpoch();
    for (auto _ : estado) {
        ms += 1000;
        benchmark::DoNotOptimize(respaldo.Anotar(ms));
    }
    estado.counters["flush"] = respaldo.Sincronizaciones();
    (void)respaldo.Terminar(); // the temporary folder goes anyway
}

/** For comparison: the record rebuilt and written whole at every tick, as a pwrite. */
void EscrituraCompleta(benchmark::State& estado)
{
    QTemporaryDir carpeta;
    const QByteArray ruta = QFile::encodeName(carpeta.filePath(QStringLiteral("registro")));
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    RespaldoLlamada::Datos datos = Datos();
    QDateTime momento = datos.Inicio;
    for (auto _ : estado) {
        momento = momento.addSecs(1);
        datos.UltimoTick = momento;
        const QByteArray registro = RespaldoLlamada::Codificar(datos);
        benchmark::DoNotOptimize(
            ::pwrite(fd, registro.constData(), static_cast<size_t>(registro.size()), 0));
    }
    ::close(fd);
}

/** The flush itself, as at the start, at the stop and once a minute (on its own thread). */
void Sincronizacion(benchmark::State& estado)
{
    QTemporaryDir carpeta;
    RegistroFijo registro;
    if (const Resultado creado = registro.Crear(carpeta.filePath(QStringLiteral("registro")),
                                                RespaldoLlamada::Codificar(Datos()));
        !creado.Correcta) {
        estado.SkipWithError(qPrintable(creado.Motivo));
        return;
    }
    qint64 ms = Comienzo().toMSecsSinceEpoch();
    for (auto _ : estado) {
        ms += 1000;
        registro.PonerEntero(RespaldoLlamada::TamanoRegistro - 8, ms);
        benchmark::DoNotOptimize(registro.Sincronizar());
    }
}

BENCHMARK(Tick)->UseRealTime();
BENCHMARK(Anotar)->UseRealTime();
BENCHMARK(EscrituraCompleta)->UseRealTime();
BENCHMARK(Sincronizacion)->UseRealTime()->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.Correr(argc, argv))
        return 1;

    const auto tiempo = [&](const std::string& nombre) { return informe.Tiempo(nombre); };
    const double tick = tiempo("Tick/real_time");
    const double anotar = tiempo("Anotar/real_time");
    const double completa = tiempo("EscrituraCompleta/real_time");
    const double flush = tiempo("Sincronizacion/iterations:200/real_time");
    const auto ratio = [&](double t) { return tick > 0 ? t / tick : 0.0; };
    std::printf("\n%12s %12s %16s %14s %14s %18s\n", "Tick ns", "Anotar ns", "Completa ns",
                "Anotar/Tick", "Completa/Tick", "Flush us (aparte)");
    std::printf("%12.1f %12.1f %16.1f %14.2f %14.1f %18.1f\n", tick, anotar, completa,
                ratio(anotar), ratio(completa), flush / 1000.0);
    return 0;
}
