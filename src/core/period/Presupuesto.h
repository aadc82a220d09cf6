// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

/**
 * The budget of the billing period (setting Presupuesto, whole pesetas; 0 is
 * off): what was spent, what is left per day until the period ends, and the
 * period's estimate, with the figures of "Cálculo total" and "Estimado".
 */
namespace Presupuesto {

struct Cifras
{
    bool Activo = false; ///< a budget above 0 and a period with both dates
    qint64 Pesetas = 0;  ///< the budget
    /** The amounts of the log, summed as "Cálculo total" sums them. */
    Dinero Gastado;
    /** "Importe estimado" of "Estimado"; empty while it cannot be computed. */
    std::optional<Dinero> Estimado;
    QDate Inicio;
    QDate Fin;
    QDate Hoy;
    /** Days from today (or the start, when the period is still to come) to the end, both
     *  included; 0 once the period is over. */
    qint64 DiasQuedan = 0;
    /** What is left of the budget per remaining day, to two decimals in one rounding of the
     *  exact figure; empty when no day is left or nothing is left. */
    std::optional<Dinero> PorDia;
    /** Gastado (and so what is left) counts the running call's amount so far. */
    bool ConLlamada = false;
};

/** The figures of the period inicio … fin on hoy, for the calls of its log. */
Cifras Calcular(const Llamadas& lista, std::optional<qint32> presupuesto,
                std::optional<QDate> inicio, std::optional<QDate> fin, QDate hoy);

/**
 * The figures of the log with the running call's amount so far (enCurso) added to what
 * was spent: arithmetic only, for each second of a call. The estimate stays the log's.
 */
Cifras ConLlamada(const Cifras& registro, Dinero enCurso);

/**
 * The period bar's tooltip: "Gastado 1234,56 de 3000 pts; quedan 58,90 pts al
 * día hasta el 18/02/2027", with " (con la llamada en curso)" after what was spent while
 * it counts the running call. Empty when the budget is off.
 */
QString TextoBarra(const Cifras& cifras, const QLocale& local = QLocale());

/**
 * The short line the tray icon's tooltip adds: "Presupuesto: quedan 1765,44 de
 * 3000 pts", or "Presupuesto superado en 20,50 pts", followed by " (con la llamada en
 * curso)" while it counts the running call. Empty when the budget is off.
 */
QString TextoBandeja(const Cifras& cifras, const QLocale& local = QLocale());

} // namespace Presupuesto
