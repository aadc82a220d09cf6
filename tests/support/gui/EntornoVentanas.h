// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"
#include "support/gui/ReproductorDePrueba.h"

#include <QDateTime>
#include <QLocale>

#include <memory>

/**
 * What a window test stands on, for one test function: a fresh home for the
 * settings and the logs, a clock that stands still until the test moves it,
 * dialogs answered from the test's queues, a silent sound player and the
 * Spanish locale the windows are written for. All are in place while the object
 * lives, and the locale is put back when it goes.
 */
class EntornoVentanas : public EntornoPrueba
{
public:
    /** Dialogs of a kind of the test's own may be given; plain ones otherwise. */
    explicit EntornoVentanas(const QDateTime& ahora = QDateTime(QDate(1999, 5, 23), QTime(12, 0)),
                             std::unique_ptr<DialogosDePrueba> dialogos = nullptr);
    ~EntornoVentanas();

    RelojSimulado& Reloj() { return m_Reloj; }
    DialogosDePrueba& Dialogos() { return *m_Dialogos; }
    ReproductorDePrueba& Reproductor() { return m_Reproductor; }

private:
    QLocale m_LocalAnterior;
    RelojSimulado m_Reloj;
    std::unique_ptr<DialogosDePrueba> m_Dialogos;
    ReproductorDePrueba m_Reproductor;
};
