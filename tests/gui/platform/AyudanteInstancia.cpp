// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the meter reduced to its single-instance check: the first one says
// "primero" and then "mostrar" at every request; a later one asks and ends.
#include "platform/InstanciaUnica.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    InstanciaUnica instancia;
    if (!instancia.Tomar()) {
        if (!instancia.AvisarAlPrimero()) {
            std::printf("sin respuesta: %s\n", qPrintable(instancia.Motivo()));
            return 3;
        }
        std::printf("avisado\n");
        return 0;
    }
    QObject::connect(&instancia, &InstanciaUnica::MostrarPedido, [] {
        std::printf("mostrar\n");
        std::fflush(stdout);
    });
    std::printf("primero%s\n", qPrintable(instancia.Motivo()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
