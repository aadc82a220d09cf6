// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/EstiloTarimetro.h"
#include "meter/Form1.h"
#include "meter/InstanciaUnica.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

/** One meter per user session: false when another one runs, which has then been asked to
 * show its window. */
bool SerElUnicoContador(InstanciaUnica& instancia)
{
    if (!instancia.Tomar()) {
        if (!instancia.AvisarAlPrimero())
            std::fprintf(stderr, "%s\n", qPrintable(instancia.Motivo()));
        return false;
    }
    if (!instancia.Motivo().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(instancia.Motivo()));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarimetro"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new EstiloTarimetro);

    QTranslator traduccionQt;
    if (traduccionQt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduccionQt);

    InstanciaUnica instancia;
    if (!SerElUnicoContador(instancia))
        return EXIT_SUCCESS;
    Form1 ventana;
    QObject::connect(&instancia, &InstanciaUnica::MostrarPedido, &ventana, &Form1::Restaurar);
    if (!ventana.Arrancar())
        return EXIT_FAILURE;
    return QApplication::exec();
}
