// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

/**
 * Turns SIGTERM and SIGHUP into a signal of the event loop (through a pipe written by the
 * signal handler), so that the program can store a running call before it
 * ends. Only one lives at a time; destroying it brings back the default action.
 */
class AvisoTerminacion : public QObject
{
    Q_OBJECT

public:
    explicit AvisoTerminacion(QObject* padre = nullptr);
    ~AvisoTerminacion() override;

    bool Activo() const { return m_Notificador != nullptr; }

signals:
    void TerminacionPedida();

private:
    void Leer();

    QSocketNotifier* m_Notificador = nullptr;
};
