// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/EntornoVentanas.h"

// Makes Spanish the default locale; m_LocalAnterior, default-constructed before the constructor
// body runs, holds the earlier default for the destructor to restore.
EntornoVentanas::EntornoVentanas(const QDateTime& ahora, std::unique_ptr<DialogosDePrueba> dialogos)
    : m_Reloj(ahora)
    , m_Dialogos(dialogos ? std::move(dialogos) : std::make_unique<DialogosDePrueba>())
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

EntornoVentanas::~EntornoVentanas()
{
    QLocale::setDefault(m_LocalAnterior);
}
