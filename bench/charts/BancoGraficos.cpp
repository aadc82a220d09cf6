// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the three charts of a full log into pictures of an on-screen size,
// and how much of one 60 Hz frame (16.7 ms) that takes in this same run.
#include "charts/DibujoGraficos.h"
#include "charts/Graficos.h"

#include "InformeTiempos.h"
#include "support/core/LogCompleto.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr double Fotograma = 16.7; // milliseconds

// Shared by all the benchmarks here and built on the first call, so that call bears the whole cost
// of making the log.
const Llamadas& Lista()
{
    static const Llamadas lista = LogCompleto();
    return lista;
}

QImage Imagen(int ancho, int alto)
{
    // A QImage made from a size has uninitialised pixels, hence the fill before anything is drawn
    // on it.
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

const QColor Fondo(192, 255, 192);

void Regularidad(benchmark::State& estado)
{
    // The two ranges are the width and height given by Args. The picture is made once and drawn
    // over at each pass, which keeps its allocation out of the time.
    QImage imagen = Imagen(static_cast<int>(estado.range(0)), static_cast<int>(estado.range(1)));
    for (auto _ : estado) {
        Graficos::DibujarRegularidad(imagen, Lista(), Fondo);
        // constBits hands over the pixels without detaching the image; bits() could copy a shared
        // one and add that to the time.
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

void Importes(benchmark::State& estado)
{
    const int ancho = static_cast<int>(estado.range(0));
    const int alto = static_cast<int>(estado.range(1));
    QImage horas = Imagen(ancho, alto);
    QImage dias = Imagen(ancho, alto);
    for (auto _ : estado) {
        Graficos::DibujarImportes(horas, dias, Lista(), Fondo);
        benchmark::DoNotOptimize(horas.constBits());
        benchmark::DoNotOptimize(dias.constBits());
    }
}

// Both drawings: what the window does at most in one go for one log.
void Ambos(benchmark::State& estado)
{
    // The same sizes as the smaller runs of Regularidad and Importes, so this time can be set
    // beside the sum of those two.
    QImage regularidad = Imagen(480, 160);
    QImage horas = Imagen(240, 160);
    QImage dias = Imagen(240, 160);
    for (auto _ : estado) {
        Graficos::DibujarRegularidad(regularidad, Lista(), Fondo);
        Graficos::DibujarImportes(horas, dias, Lista(), Fondo);
        benchmark::DoNotOptimize(regularidad.constBits());
        benchmark::DoNotOptimize(horas.constBits());
    }
}

void Sumas(benchmark::State& estado)
{
    // The figures behind the charts without any painting: set beside Ambos, it tells arithmetic
    // from drawing.
    for (auto _ : estado) {
        benchmark::DoNotOptimize(Graficos::CalcularImportes(Lista()));
        benchmark::DoNotOptimize(Graficos::CalcularRegularidad(Lista()));
    }
}

void Totales(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Graficos::TextoTotales(Lista()));
}

void Colores(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Graficos::ColoresFilas(Lista()));
}

// All in milliseconds, the unit the figures are set beside a frame in.
BENCHMARK(Regularidad)->Args({480, 160})->Args({1280, 360})->Unit(benchmark::kMillisecond);
// Each pair is a run of its own, and its size is that of each of the two pictures, not of both
// together.
BENCHMARK(Importes)->Args({240, 160})->Args({640, 360})->Unit(benchmark::kMillisecond);
BENCHMARK(Ambos)->Unit(benchmark::kMillisecond);
BENCHMARK(Sumas)->Unit(benchmark::kMillisecond);
BENCHMARK(Totales)->Unit(benchmark::kMillisecond);
BENCHMARK(Colores)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when the application object is made, so this has to come first. A
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    // Builds the log now, so that the first benchmark to ask for it does not have the construction
    // in its time.
    Lista();
    InformeTiempos informe(InformeTiempos::Medida::Real);
    if (!informe.Correr(argc, argv))
        return 1;
    std::printf("\nLog of %d calls, against a frame of %.1f ms:\n", MaximoLlamadas, Fotograma);
    // The division holds only while every benchmark is registered in milliseconds: 8.35 ms would
    // be 0.5 frames.
    for (const auto& [nombre, ms] : informe.Tiempos())
        std::printf("  %-28s %8.3f ms  = %6.3f frames\n", nombre.c_str(), ms, ms / Fotograma);
    return 0;
}
