// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QRandomGenerator>

/** Random calls that a log can hold: every field over its whole range. */
namespace GeneradorLlamadas {

Llamada Aleatoria(QRandomGenerator& azar);
Llamadas Lista(quint32 semilla, int cuantas);

} // namespace GeneradorLlamadas
