// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and showing a full log of 32 766 calls in the call log window beside
// reading the file alone, and the ratio of the two in this same run. (The goal of
// ≤ 3 was set against the reader before it became three times faster: the window's
// own time is printed too.)
#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "common/Rutas.h"
#include "platform/Dialogos.h"

#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

/** No box may stop the measurement; any message spoils the run. */
class DialogosSilenciosos : public Dialogos
{
public:
    QMessageBox::StandardButton Mensaje(QWidget*, QMessageBox::Icon, const QString&,
                                        const QString& texto, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    {
        Texto = texto;
        return QMessageBox::Ok;
    }
    QString Texto;
};

void Leer(benchmark::State& estado)
{
    const QString ruta = Rutas::ArchivoLlamadas();
    for (auto _ : estado) {
        ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
        if (!lectura.Correcta || lectura.Lista.size() != MaximoLlamadas)
            estado.SkipWithError("the log could not be read");
        benchmark::DoNotOptimize(lectura);
    }
}

void CargarYMostrar(benchmark::State& estado)
{
    DialogosSilenciosos dialogos;
    Dialogos::Instalar(&dialogos);
    for (auto _ : estado) {
        std::optional<Form6> ventana;
        ventana.emplace();
        ventana->show();
        QPixmap imagen = ventana->grab(); // one paint of the window, grid included
        benchmark::DoNotOptimize(imagen);
        estado.PauseTiming();
        if (ventana->ListaLlamadas().size() != MaximoLlamadas || !dialogos.Texto.isEmpty())
            estado.SkipWithError("the window did not show the whole log");
        ventana.reset();
        estado.ResumeTiming();
    }
    Dialogos::Instalar(nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("XDG_DATA_HOME", (carpeta.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (carpeta.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication aplicacion(argc, argv);

    if (!ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), LogCompleto()).Correcta) {
        std::fputs("No se ha podido escribir el registro de prueba\n", stderr);
        return 1;
    }

    benchmark::RegisterBenchmark("Leer", Leer)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CargarYMostrar", CargarYMostrar)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.Correr(argc, argv))
        return 1;

    const double leer = informe.Tiempo("Leer/real_time");
    const double mostrar = informe.Tiempo("CargarYMostrar/real_time");
    if (leer > 0 && mostrar > 0) {
        std::printf(
            "Cargar y mostrar %d llamadas en Form6: %.1f ms; leer el archivo solo: %.1f ms; "
            "razón %.2f\n",
            MaximoLlamadas, mostrar, leer, mostrar / leer);
    }
    return 0;
}
