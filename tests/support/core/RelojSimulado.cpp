// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/RelojSimulado.h"

// Registers this object as the clock on construction and unregisters it on destruction.
RelojSimulado::RelojSimulado(const QDateTime& ahora)
    : m_Ahora(ahora)
{
    Reloj::Instalar(this);
}

RelojSimulado::~RelojSimulado()
{
    Reloj::Instalar(nullptr);
}
