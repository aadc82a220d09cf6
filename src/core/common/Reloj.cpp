// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Reloj.h"

namespace {
const Reloj RelojDelSistema;
const Reloj* RelojInstalado = nullptr;
} // namespace

Reloj::~Reloj() = default;

QDateTime Reloj::Ahora() const
{
    return QDateTime::currentDateTime();
}

const Reloj& Reloj::Actual()
{
    // Without an installed clock the system one answers. Only the pointer is held, so an installed
    // clock must outlive its use here.
    return RelojInstalado ? *RelojInstalado : RelojDelSistema;
}

void Reloj::Instalar(const Reloj* reloj)
{
    RelojInstalado = reloj;
}
