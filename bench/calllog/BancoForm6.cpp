// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and showing a full log of 32 766 calls in the call log window beside
// reading the file alone, and the ratio of the two in this same run. (The goal of
// ≤ 3 was set against the reader before it became three times faster: the window's
// own time is printed too.) And the pointer resting on "Estimado", whose tooltip works out
// whether the figures can be given, beside the same reading: a hover must not stall the
// window.
#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "common/Rutas.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"

#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"
#include "support/core/RelojSimulado.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolTip>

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

/**
 * The pointer resting on "Estimado": the tooltip's event, as the window answers it, in a
 * period of 1 March to 30 June 1999 that the full log fills, on 10 June (the figures) or on
 * 3 March (no figures yet: the reason).
 */
void ConsejoEstimado(benchmark::State& estado)
{
    RelojSimulado reloj(
        QDateTime(estado.range(0) ? QDate(1999, 6, 10) : QDate(1999, 3, 3), QTime(12, 0)));
    DialogosSilenciosos dialogos;
    Dialogos::Instalar(&dialogos);
    {
        Form6 ventana;
        ventana.show();
        QWidget* boton = ventana.BarraHerramientas()->widgetForAction(ventana.Boton(16));
        if (!boton || ventana.ListaLlamadas().size() != MaximoLlamadas)
            estado.SkipWithError("the window did not show the whole log");
        for (auto _ : estado) {
            QHelpEvent encima(QEvent::ToolTip, QPoint(2, 2), boton->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(boton, &encima);
            estado.PauseTiming();
            QToolTip::hideText();
            estado.ResumeTiming();
        }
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
    if (!Ajustes::Escribir(Ajuste::FechaInicio, QStringLiteral("01/03/1999")).Correcta ||
        !Ajustes::Escribir(Ajuste::FechaFinal, QStringLiteral("30/06/1999")).Correcta) {
        std::fputs("No se ha podido escribir el periodo de prueba\n", stderr);
        return 1;
    }

    benchmark::RegisterBenchmark("Leer", Leer)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CargarYMostrar", CargarYMostrar)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ConsejoEstimado", ConsejoEstimado)
        ->Arg(1)
        ->Arg(0)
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
    const double conCifras = informe.Tiempo("ConsejoEstimado/1/real_time");
    const double sinCifras = informe.Tiempo("ConsejoEstimado/0/real_time");
    if (leer > 0 && conCifras > 0 && sinCifras > 0) {
        std::printf("Consejo de \"Estimado\" sobre %d llamadas: %.2f ms con las cifras (razón "
                    "%.2f frente a leer el archivo), %.2f ms con el motivo (razón %.2f)\n",
                    MaximoLlamadas, conCifras, conCifras / leer, sinCifras, sinCifras / leer);
    }
    return 0;
}
