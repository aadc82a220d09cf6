// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/VigiaPosiciones.h"

#include <QApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>

VigiaPosiciones::VigiaPosiciones(QObject* padre)
    : QObject(padre)
{}

void VigiaPosiciones::InstalarSiSePide()
{
    if (qEnvironmentVariable("TARIMETRO_VIGILAR_POSICIONES") != QLatin1String("1") || !qApp ||
        qApp->findChild<VigiaPosiciones*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new VigiaPosiciones(qApp));
    // So that a test can tell a program that moves nothing from one that does not watch.
    std::fputs("vigia-posiciones activo\n", stderr);
}

bool VigiaPosiciones::eventFilter(QObject* objeto, QEvent* evento)
{
    // A move the program asks for reaches the window at once, not from the window system.
    if (evento->type() != QEvent::Move || evento->spontaneous() || !objeto->isWidgetType())
        return false;
    const auto* ventana = static_cast<QWidget*>(objeto);
    const Qt::WindowType tipo = ventana->windowType();
    if (!ventana->isWindow() || (tipo != Qt::Window && tipo != Qt::Dialog))
        return false;
    // Before its native window is shown the window has no place on the screen to leave.
    const QWindow* nativa = ventana->windowHandle();
    if (!nativa || !nativa->isVisible())
        return false;
    const auto* movimiento = static_cast<QMoveEvent*>(evento);
    ++m_Movimientos;
    std::fprintf(stderr, "ventana-movida «%s» %d,%d -> %d,%d\n",
                 ventana->windowTitle().toUtf8().constData(), movimiento->oldPos().x(),
                 movimiento->oldPos().y(), movimiento->pos().x(), movimiento->pos().y());
    std::fflush(stderr);
    return false;
}
