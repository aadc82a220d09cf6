// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/EstiloTarimetro.h"
#include "meter/Form1.h"
#include "meter/MedicionArranque.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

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

    Form1 ventana;
    // Asked to end during start-up (SIGTERM, the session's end): that is a clean end.
    if (!ventana.Arrancar())
        return ventana.Terminado() ? EXIT_SUCCESS : EXIT_FAILURE;
    MedicionArranque::ArranqueListo();
    return QApplication::exec();
}
