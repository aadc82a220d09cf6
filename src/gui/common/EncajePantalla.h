// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QMessageBox;
class QScreen;
class QWidget;

/**
 * Keeps every window whole on its screen: installed on the application, it fits
 * each window, as it is shown, into the available area of the screen it opens on
 * (smaller when it would not fit, moved when it would stick out). At twice the
 * scale or with large fonts a window can otherwise open partly off the screen.
 * A window is only moved when it sticks out of the place it was given; one that
 * nobody has placed yet keeps the place Qt or the desktop gives it (a dialog centred
 * over its parent). Where the desktop places the windows itself (Wayland: a client
 * neither knows nor chooses its place) no window is ever moved, only fitted in size.
 */
class EncajePantalla : public QObject
{
    Q_OBJECT

public:
    explicit EncajePantalla(QObject* padre = nullptr);

    /** Installs one on the application (once). */
    static void Instalar();

    /**
     * Where a window of geometry ventana (its client area) with the frame marco goes
     * so that the frame lies inside disponible: never smaller than minimo, moved as
     * little as possible.
     */
    static QRect Encajar(const QRect& ventana, const QMargins& marco, const QRect& disponible,
                         const QSize& minimo = QSize());

    /**
     * Whether the desktop places the program's windows itself, so that the program places
     * none: on Wayland a move is not the client's to make, and one made after a window is
     * shown fights the compositor.
     */
    static bool ColocaElEscritorio();

    // The three below leave the window where it is where the desktop places windows.

    /** Centres ventana, frame included, on the available area of its screen. */
    static void Centrar(QWidget* ventana);
    /** Puts the centre of ventana, frame included, on centro. */
    static void CentrarEn(QWidget* ventana, const QPoint& centro);
    /**
     * Centres a window not shown yet (its size without the frame it has not got) on the
     * available area of pantalla, or of its own screen when pantalla is null.
     */
    static void CentrarAntesDeMostrar(QWidget* ventana, const QScreen* pantalla = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    /**
     * Centres a message box now that it has its size: as it is shown, and again at each
     * new size while it stands where it was centred.
     */
    static void CentrarCaja(QMessageBox* caja, const QScreen* pantalla, bool alMostrarse);
    /** Fits ventana into pantalla; with mover false only its size changes. */
    static void Encajar(QWidget* ventana, const QScreen* pantalla, bool mover = true);
};
