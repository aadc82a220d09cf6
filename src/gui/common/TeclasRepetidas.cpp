// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TeclasRepetidas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TeclasRepetidas::TeclasRepetidas(QObject* padre)
    : QObject(padre)
{}

void TeclasRepetidas::Instalar()
{
    if (!qApp || qApp->findChild<TeclasRepetidas*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TeclasRepetidas(qApp));
}

bool TeclasRepetidas::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type suceso = evento->type();
    if (suceso != QEvent::KeyPress && suceso != QEvent::KeyRelease &&
        suceso != QEvent::ShortcutOverride)
        return false;
    if (!objeto->isWidgetType())
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    QWidget* ventana = static_cast<QWidget*>(objeto)->window();
    const auto pulsada = m_Pulsadas.find(tecla->key());
    const bool conocida = pulsada != m_Pulsadas.end();

    if (suceso == QEvent::KeyRelease) {
        // Without detectable repeats the X server sends a release before each repeat, with
        // the same time: the key is up only if no press of that time follows.
        if (!tecla->isAutoRepeat() && conocida) {
            pulsada->Suelta = true;
            pulsada->SueltaEn = tecla->timestamp();
        }
        return false;
    }
    // Qt tells a repeat by the press that follows its release in the queue; when that press
    // had not arrived yet, its time still tells it.
    const bool repeticion =
        tecla->isAutoRepeat() || (conocida && pulsada->Suelta && pulsada->SueltaEn != 0 &&
                                  tecla->timestamp() == pulsada->SueltaEn);
    if (!repeticion) {
        // A shortcut may take the press before any widget sees it: its override counts too.
        m_Pulsadas.insert(tecla->key(), Pulsada{ventana, false, 0});
        return false;
    }
    if (conocida && pulsada->Ventana == ventana)
        return false;
    // Claimed, so that no shortcut of this window fires either; the key press is dropped.
    evento->accept();
    return true;
}
