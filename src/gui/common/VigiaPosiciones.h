// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

/**
 * Tells, on standard error, each time the program itself moves one of its windows that is
 * already on the screen: with TARIMETRO_VIGILAR_POSICIONES=1 the program installs one on the
 * application, says so in a line "vigia-posiciones activo", and writes a line
 * "ventana-movida «Título» x,y -> x,y" for each such move.
 * Where the desktop places the windows (Wayland) a move after showing fights it, and a
 * client cannot see its own place there to tell; this is how the tests see it.
 * A move that the window system reports (the window manager's, the user's) is not the
 * program's and is not told.
 */
class VigiaPosiciones : public QObject
{
    Q_OBJECT

public:
    explicit VigiaPosiciones(QObject* padre = nullptr);

    /** Installs one on the application when TARIMETRO_VIGILAR_POSICIONES=1 (once). */
    static void InstalarSiSePide();

    /** The moves told so far. */
    int Movimientos() const { return m_Movimientos; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int m_Movimientos = 0;
};
