// SPDX-License-Identifier: GPL-3.0-or-later
// Rewrites a log over and over, alternating two lists, until it is killed.
// Tells its parent when it is ready and after every rewrite.
#include "calllog/ArchivoLlamadas.h"
#include "support/core/GeneradorLlamadas.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments();
    if (argumentos.size() != 5)
        return 2;
    const QString ruta = argumentos.at(1);
    const Llamadas listas[] = {
        GeneradorLlamadas::Lista(argumentos.at(2).toUInt(), argumentos.at(4).toInt()),
        GeneradorLlamadas::Lista(argumentos.at(3).toUInt(), argumentos.at(4).toInt() + 1)};
    std::printf("listo\n");
    std::fflush(stdout);
    for (unsigned long vuelta = 1;; ++vuelta) {
        const ArchivoLlamadas::Escritura escritura =
            ArchivoLlamadas::Escribir(ruta, listas[vuelta % 2]);
        if (!escritura.Correcta) {
            std::fprintf(stderr, "%s\n", qPrintable(escritura.Motivo));
            return 1;
        }
        std::printf("%lu\n", vuelta);
        std::fflush(stdout);
    }
}
