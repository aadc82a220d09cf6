// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the idle benchmark: a Qt Widgets program with one hidden window
// and no timer, doing nothing until it is ended.
#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    QLabel ventana(QStringLiteral("Hola"));
    ventana.show();
    ventana.hide();
    std::fputs("reposo-listo\n", stdout);
    std::fflush(stdout);
    return QApplication::exec();
}
