// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/**
 * The check of a billing period before it is stored: both texts must be dates
 * (day/month/year) and the end may not come before the start, or the period
 * would roll over at every start or never.
 */
namespace PeriodoFechas {

enum class Fallo { Ninguno, InicioNoEsFecha, FinalNoEsFecha, FinalAnterior };

Fallo Comprobar(const QString& inicio, const QString& final);

/** The message that explains the refusal (empty for Fallo::Ninguno). */
QString Mensaje(Fallo fallo, const QString& inicio, const QString& final);

} // namespace PeriodoFechas
