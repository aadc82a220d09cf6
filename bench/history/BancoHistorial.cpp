// SPDX-License-Identifier: GPL-3.0-or-later
// The history of 24 periods (TARIMETRO_BANCO_PERIODOS others), each a full log of 32 766
// calls: listing it and opening the "Historial" window, with the summaries beside the logs and
// without them (the first opening), sorting it and switching it to years, beside reading one
// full log and opening an empty dialog, all in this same run (goal: the window in ≤ 300 ms).
#include "calllog/ArchivoLlamadas.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "history/VentanaHistorial.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"

#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

/** TARIMETRO_BANCO_PERIODOS=240 measures the history of twenty years. */
const int Periodos = qEnvironmentVariableIsSet("TARIMETRO_BANCO_PERIODOS")
                         ? qEnvironmentVariableIntValue("TARIMETRO_BANCO_PERIODOS")
                         : 24;

/** No box may stop the measurement; any message spoils the run. */
class DialogosSilenciosos : public Dialogos
{
public:
    // Answers Ok at once instead of waiting for a user, and keeps the text so that the benchmark
    // can find out afterwards that a message came up.
    QMessageBox::StandardButton Mensaje(QWidget*, QMessageBox::Icon, const QString&,
                                        const QString& texto, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    {
        Texto = texto;
        return QMessageBox::Ok;
    }
    // Holds the last message only. AbrirVentana and Cambiar take a text that is not empty as a
    // failed run.
    QString Texto;
};

// Brings back the state of a first opening: the summaries are deleted and the logs beside them
// stay. The list of names is complete before the first removal, so deleting does not disturb the
// loop.
void QuitarResumenes()
{
    const QDir carpeta(Historial::Carpeta());
    for (const QString& nombre : carpeta.entryList({QStringLiteral("*.resumen")}, QDir::Files))
        QFile::remove(carpeta.filePath(nombre));
}

// True only if the listing has exactly the saved periods, each one read correctly and with 32 766
// calls. The current period is not among them, unlike in the window, which shows one more.
bool Completo(const QVector<Historial::Periodo>& periodos)
{
    if (periodos.size() != Periodos)
        return false;
    for (const Historial::Periodo& p : periodos)
        if (p.Tipo != Historial::Periodo::Estado::Correcto ||
            p.Figuras.Total.Llamadas != MaximoLlamadas)
            return false;
    return true;
}

void LeerUnRegistro(benchmark::State& estado)
{
    // These dates must match the first period that main() saves: 1 January 2000 plus 29 days is 30
    // January.
    const QString ruta = Historial::RutaPeriodo(QDate(2000, 1, 1), QDate(2000, 1, 30));
    for (auto _ : estado) {
        ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
        if (!lectura.Correcta || lectura.Lista.size() != MaximoLlamadas)
            estado.SkipWithError("the log could not be read");
        benchmark::DoNotOptimize(lectura);
    }
}

// The summaries are written or deleted once, before the loop, so that the preparation is not
// timed.
void Listar(benchmark::State& estado, bool conResumenes)
{
    if (conResumenes)
        Historial::Listar(Historial::Resumenes::LeerYActualizar);
    else
        QuitarResumenes();
    for (auto _ : estado) {
        // Only reading: without summaries every pass reads every log.
        const QVector<Historial::Periodo> periodos = Historial::Listar(Historial::Resumenes::Leer);
        if (!Completo(periodos))
            estado.SkipWithError("the history is not whole");
        benchmark::DoNotOptimize(periodos);
    }
}

// Times building, showing and painting the window. The summaries are prepared again before each
// pass with the clock stopped, so that no pass depends on what an earlier one left on disk.
void AbrirVentana(benchmark::State& estado, bool conResumenes)
{
    DialogosSilenciosos dialogos;
    // The installed object is local to this function, so it has to be uninstalled before returning
    // or a dangling pointer would remain.
    Dialogos::Instalar(&dialogos);
    for (auto _ : estado) {
        estado.PauseTiming();
        if (conResumenes)
            Historial::Listar(Historial::Resumenes::LeerYActualizar);
        else
            QuitarResumenes();
        estado.ResumeTiming();
        // The optional allows the window to be destroyed by reset() while the clock is stopped; a
        // plain local would be destroyed at the end of the pass, inside the timed part.
        std::optional<VentanaHistorial> ventana;
        ventana.emplace();
        ventana->show();
        QPixmap imagen = ventana->grab(); // one paint of the window, table and chart included
        benchmark::DoNotOptimize(imagen);
        estado.PauseTiming();
        // The window also lists the current period, whose log main() writes: 24 saved periods must
        // give 25.
        if (ventana->Periodos().size() != Periodos + 1 || !dialogos.Texto.isEmpty())
            estado.SkipWithError("the window did not show the whole history");
        ventana.reset();
        estado.ResumeTiming();
    }
    Dialogos::Instalar(nullptr);
}

/** The yardstick: one empty dialog opened and painted, as the window is. */
void DialogoVacio(benchmark::State& estado)
{
    // Follows the steps of AbrirVentana, with construction, show and grab timed and destruction
    // left out, so that the ratio of the two compares like with like.
    for (auto _ : estado) {
        std::optional<QDialog> dialogo;
        dialogo.emplace();
        dialogo->resize(640, 480);
        dialogo->show();
        QPixmap imagen = dialogo->grab();
        benchmark::DoNotOptimize(imagen);
        estado.PauseTiming();
        dialogo.reset();
        estado.ResumeTiming();
    }
}

/** The open window sorted by pesetas and back by dates, or switched to years and back. */
void Cambiar(benchmark::State& estado, bool anios)
{
    DialogosSilenciosos dialogos;
    Dialogos::Instalar(&dialogos);
    // Brings the summaries up to date before the window opens, whatever the benchmarks run earlier
    // left behind.
    Historial::Listar(Historial::Resumenes::LeerYActualizar);
    VentanaHistorial ventana;
    ventana.show();
    for (auto _ : estado) {
        // Each pass makes a change and undoes it, so the next one starts from the same state.
        // There is a single grab, after the second change, so the state in between is not grabbed.
        if (anios) {
            ventana.PonerVista(VentanaHistorial::Vista::Anios);
            ventana.PonerVista(VentanaHistorial::Vista::Periodos);
        } else {
            ventana.Ordenar(3, Qt::DescendingOrder);
            ventana.Ordenar(0, Qt::AscendingOrder);
        }
        QPixmap imagen = ventana.grab();
        benchmark::DoNotOptimize(imagen);
    }
    // One check after the loop is enough, because the same window serves all the passes.
    if (ventana.Periodos().size() != Periodos + 1 || !dialogos.Texto.isEmpty())
        estado.SkipWithError("the window did not show the whole history");
    Dialogos::Instalar(nullptr);
}

} // namespace

// Builds the history in a temporary folder, runs the benchmarks on it and prints the ratios. The
// environment has to be set before QApplication is constructed, since Qt chooses its platform
// plugin then.
int main(int argc, char* argv[])
{
    // Offscreen is only the default: a platform already given in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    // Data and settings are pointed at the temporary folder, to keep the test logs apart from the
    // user's own.
    qputenv("XDG_DATA_HOME", (carpeta.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (carpeta.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication aplicacion(argc, argv);

    // 24 periods of 30 days, each the full log, and a current one that is full too.
    const QString llamadas = Rutas::ArchivoLlamadas();
    // With 24 periods the last one runs from 21 November to 20 December 2001, so the date given
    // here comes after all of them.
    if (!Ajustes::ValoresPorDefecto(QDate(2002, 1, 1)) ||
        !ArchivoLlamadas::Escribir(llamadas, LogCompleto()).Correcta) {
        std::fputs("No se ha podido escribir el registro de prueba\n", stderr);
        return 1;
    }
    for (int i = 0; i < Periodos; ++i) {
        // The periods follow one another with no gap or overlap: the first ends on 30 January
        // 2000, and the second goes from 31 January to 29 February.
        const QDate inicio = QDate(2000, 1, 1).addDays(30 * i);
        if (!Historial::GuardarPeriodo(llamadas, inicio, inicio.addDays(29), 3000).Correcta) {
            std::fputs("No se ha podido guardar el historial de prueba\n", stderr);
            return 1;
        }
    }

    benchmark::RegisterBenchmark("LeerUnRegistro", LeerUnRegistro)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The value after the function is passed on as its conResumenes argument, so one function
    // serves two benchmarks.
    benchmark::RegisterBenchmark("ListarConResumenes", Listar, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ListarSinResumenes", Listar, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("AbrirConResumenes", AbrirVentana, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The passes are fixed at five, as each one has the logs read again. The library then adds
    // "/iterations:5" to the name, so a change here must be repeated in the lookup below.
    benchmark::RegisterBenchmark("AbrirSinResumenes", AbrirVentana, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("DialogoVacio", DialogoVacio)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("OrdenarYVolver", Cambiar, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("AniosYVolver", Cambiar, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The names given to Tiempo must match the registered ones together with the suffixes the
    // library adds.
    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.Correr(argc, argv))
        return 1;

    const double leer = informe.Tiempo("LeerUnRegistro/real_time");
    const double conResumenes = informe.Tiempo("AbrirConResumenes/real_time");
    const double sinResumenes = informe.Tiempo("AbrirSinResumenes/iterations:5/real_time");
    // Both times must be above zero, which also keeps the division valid. For example, 250 ms
    // against 50 ms for one log prints 5.00.
    if (leer > 0 && conResumenes > 0)
        std::printf("Abrir el historial de %d periodos llenos con sus resúmenes: %.1f ms "
                    "(objetivo: ≤ 300 ms), %.2f veces leer un registro lleno (%.1f ms)\n",
                    Periodos, conResumenes, conResumenes / leer, leer);
    if (leer > 0 && sinResumenes > 0)
        std::printf("La primera vez, sin resúmenes: %.1f ms, %.2f veces leer un registro lleno; "
                    "con resúmenes es %.1f veces más rápido\n",
                    sinResumenes, sinResumenes / leer,
                    conResumenes > 0 ? sinResumenes / conResumenes : 0.0);
    // The empty dialog is the divisor for the three ratios, so these tell the window's own cost
    // from that of opening any dialog.
    const double vacio = informe.Tiempo("DialogoVacio/real_time");
    const double ordenar = informe.Tiempo("OrdenarYVolver/real_time");
    const double cambiar = informe.Tiempo("AniosYVolver/real_time");
    if (vacio > 0 && conResumenes > 0)
        std::printf("Frente a un diálogo vacío (%.1f ms): abrir con resúmenes %.2f veces; ordenar "
                    "por pesetas y volver, pintada, %.2f veces; pasar a años y volver, pintada, "
                    "%.2f veces\n",
                    vacio, conResumenes / vacio, ordenar / vacio, cambiar / vacio);
    return 0;
}
