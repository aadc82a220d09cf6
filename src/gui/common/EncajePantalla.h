// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

/**
 * Keeps every window whole on its screen: installed on the application, it fits
 * each window, as it is shown, into the available area of the screen it opens on
 * (smaller when it would not fit, moved when it would stick out). At twice the
 * scale or with large fonts a window can otherwise open partly off the screen.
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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static void Encajar(QWidget* ventana, const QScreen* pantalla);
};
