// SPDX-License-Identifier: GPL-3.0-or-later
// A second writer of a log, for the tests of its lock:
//   anadir RUTA CUANTAS   appends CUANTAS numbered calls, as the meter does
//   reescribir RUTA       edits the first call over and over, as the call log window does
//   retener RUTA          holds the log's lock until it is killed
#include "calllog/ArchivoLlamadas.h"
#include "calllog/CerrojoRegistro.h"
#include "calllog/ReescrituraLlamadas.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

namespace {

Llamada Numerada(int numero)
{
    Llamada llamada;
    llamada.Fecha = ValorFecha::DesdeFecha(QDate(1999, 5, 23));
    llamada.Hora = ValorFecha::DesdeSegundos(numero % 86400);
    llamada.Duracion = ValorFecha::DesdeSegundos(61);
    llamada.Segundos = 61;
    llamada.Importe = Dinero::DesdeEntero(numero);
    llamada.Tarifa = QStringLiteral("Provincial");
    return llamada;
}

int Anadir(const QString& ruta, int cuantas)
{
    int fallos = 0;
    for (int numero = 1; numero <= cuantas; ++numero) {
        // As the meter: a call that could not be stored is kept and tried again.
        while (!ArchivoLlamadas::Anadir(ruta, Numerada(numero)).Correcta) {
            if (++fallos > 100)
                return 1;
        }
    }
    std::printf("fallos %d\n", fallos);
    return 0;
}

int Reescribir(const QString& ruta)
{
    for (unsigned long vuelta = 1;; ++vuelta) {
        const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
        if (!lectura.Correcta || lectura.Lista.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(lectura.Motivo));
            return 1;
        }
        Llamadas editadas = lectura.Lista;
        editadas[0].Tarifa =
            vuelta % 2 ? QStringLiteral("Metropolitana") : QStringLiteral("Interprovincial");
        const ReescrituraLlamadas::Reescritura reescritura =
            ReescrituraLlamadas::Reescribir(ruta, lectura.Lista, editadas);
        if (reescritura.Estado != ReescrituraLlamadas::Reescritura::Desenlace::Escrita) {
            std::fprintf(stderr, "%d %s\n", static_cast<int>(reescritura.Estado),
                         qPrintable(reescritura.Motivo));
            return 1;
        }
        std::printf("%lu\n", vuelta);
        std::fflush(stdout);
    }
}

int Retener(const QString& ruta)
{
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return 1;
    std::printf("tomado\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments();
    if (argumentos.size() == 4 && argumentos.at(1) == QLatin1String("anadir"))
        return Anadir(argumentos.at(2), argumentos.at(3).toInt());
    if (argumentos.size() == 3 && argumentos.at(1) == QLatin1String("reescribir"))
        return Reescribir(argumentos.at(2));
    if (argumentos.size() == 3 && argumentos.at(1) == QLatin1String("retener"))
        return Retener(argumentos.at(2));
    return 2;
}
