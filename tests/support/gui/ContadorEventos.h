// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPair>

/**
 * Counts, by kind, the events that reach the objects it watches (a new palette, a new
 * tooltip, a new caption …), so that a test sees what a window was given, not only
 * what it shows at the end.
 */
class ContadorEventos : public QObject
{
public:
    void Vigilar(QObject* objeto) { objeto->installEventFilter(this); }

    int Cuantos(const QObject* objeto, QEvent::Type tipo) const
    {
        return m_Cuentas.value({objeto, int(tipo)});
    }
    void Olvidar() { m_Cuentas.clear(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        ++m_Cuentas[{objeto, int(evento->type())}];
        return false;
    }

private:
    QHash<QPair<const QObject*, int>, int> m_Cuentas;
};
