// SPDX-License-Identifier: GPL-3.0-or-later
#include "period/Presupuesto.h"

#include "calllog/Estadisticas.h"
#include "common/Formatos.h"

#include <algorithm>

namespace Presupuesto {

namespace {

/** numerador ÷ divisor to the nearest whole number, halves away from zero (divisor > 0). */
qint64 DividirRedondeando(qint64 numerador, qint64 divisor)
{
    // Integer division truncates toward zero and the remainder keeps the numerator's sign, hence
    // the absolute value below: -7 ÷ 2 gives -3 and -1, and 2 × 1 reaches 2, so the result is -4.
    const qint64 cociente = numerador / divisor;
    const qint64 resto = numerador % divisor;
    if (2 * (resto < 0 ? -resto : resto) >= divisor)
        return cociente + (numerador < 0 ? -1 : 1);
    return cociente;
}

/** What is left per remaining day, once the spend and the days left are known. */
void CalcularPorDia(Cifras& c)
{
    // ConLlamada passes a copy that still holds the log's figure, which must not survive when the
    // call uses up the budget.
    c.PorDia.reset();
    const Dinero queda = Dinero::DesdeEntero(c.Pesetas) - c.Gastado;
    // Exactly nothing left still gives a figure, 0 per day; only an overspend or a finished period
    // leaves PorDia empty.
    if (c.DiasQuedan > 0 && queda >= Dinero()) {
        // Straight from ten-thousandths to céntimos: rounding to four decimals first could
        // carry a half into the second decimal.
        const qint64 centimos = DividirRedondeando(queda.Diezmilesimas(), c.DiasQuedan * 100);
        c.PorDia = Dinero::DesdeDiezmilesimas(centimos * 100);
    }
}

const QString MarcaLlamada = QStringLiteral(" (con la llamada en curso)");

} // namespace

Cifras Calcular(const Llamadas& lista, std::optional<qint32> presupuesto,
                std::optional<QDate> inicio, std::optional<QDate> fin, QDate hoy)
{
    Cifras c;
    c.Hoy = hoy;
    if (!presupuesto || *presupuesto <= 0 || !inicio || !fin || !inicio->isValid() ||
        !fin->isValid() || !hoy.isValid())
        return c;
    c.Activo = true;
    c.Pesetas = *presupuesto;
    c.Inicio = *inicio;
    c.Fin = *fin;
    // The whole list counts as spend; the dates do not filter it here.
    c.Gastado = Estadisticas::CalcularTotales(lista).TotalImporte;
    if (const auto estimado = Estadisticas::CalcularEstimado(lista, inicio, fin, hoy))
        c.Estimado = estimado->ImporteEstimado;
    // Today counts as a day left: on the 10th with the end on the 12th, 3 remain. Before the start
    // the full period counts, and after the end the result is held at 0.
    c.DiasQuedan = std::max<qint64>(0, std::max(hoy, *inicio).daysTo(*fin) + 1);
    CalcularPorDia(c);
    return c;
}

Cifras ConLlamada(const Cifras& registro, Dinero enCurso)
{
    Cifras c = registro;
    if (!c.Activo)
        return c;
    // The cost is added to what is already there, so each update must start from the log's
    // figures, not from an earlier result. Estimado stays the log's.
    c.Gastado = c.Gastado + enCurso;
    c.ConLlamada = true;
    CalcularPorDia(c);
    return c;
}

QString TextoBarra(const Cifras& c, const QLocale& local)
{
    if (!c.Activo)
        return QString();
    const QString pts = QStringLiteral(" pts");
    const QString gastado = QStringLiteral("Gastado %1 de %2 pts")
                                .arg(c.Gastado.TextoFijo(local), QString::number(c.Pesetas)) +
                            (c.ConLlamada ? MarcaLlamada : QString());
    const QString fin = Formatos::TextoFecha(c.Fin, local);
    // Tested before PorDia, which is also empty once the period has ended; past this point an
    // empty PorDia means an overspend.
    if (c.DiasQuedan == 0)
        return gastado + QStringLiteral("; el periodo terminó el ") + fin;
    if (!c.PorDia) {
        const Dinero exceso = c.Gastado - Dinero::DesdeEntero(c.Pesetas);
        return gastado + QStringLiteral("; presupuesto superado en ") + exceso.TextoFijo(local) +
               pts;
    }
    return gastado + QStringLiteral("; quedan ") + c.PorDia->TextoFijo(local) +
           QStringLiteral(" pts al día hasta el ") + fin;
}

QString TextoBandeja(const Cifras& c, const QLocale& local)
{
    if (!c.Activo)
        return QString();
    const Dinero queda = Dinero::DesdeEntero(c.Pesetas) - c.Gastado;
    const QString marca = c.ConLlamada ? MarcaLlamada : QString();
    if (queda < Dinero())
        return QStringLiteral("Presupuesto superado en %1 pts").arg((-queda).TextoFijo(local)) +
               marca;
    return QStringLiteral("Presupuesto: quedan %1 de %2 pts")
               .arg(queda.TextoFijo(local), QString::number(c.Pesetas)) +
           marca;
}

} // namespace Presupuesto
