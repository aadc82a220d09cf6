// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ComparacionTarifas.h"

#include "calllog/DesgloseLlamada.h"
#include "calllog/Estadisticas.h"
#include "common/Formatos.h"
#include "tariffs/CuentasFranjas.h"
#include "tariffs/PrecioTarifas.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

namespace ComparacionTarifas {

namespace {

/** The three costs before tax, to the ten-thousandth; false when the start is unknown. */
bool CostesSinIVA(Tarifas::PrecioTarifas& precio, const Llamada& llamada, bool festivos,
                  std::array<Dinero, 3>& costes)
{
    // A single calculation gives the cost under the three tariffs. The array is indexed by
    // position in the tariff table, which DecidirIVA and Comparar rely on.
    const std::optional<std::array<Dinero, 3>> calculados =
        precio.Costes(llamada.Fecha.Fecha(), llamada.Hora.Hora(),
                      Estadisticas::DuracionSegundos(llamada), festivos);
    if (!calculados)
        return false;
    costes = *calculados;
    return true;
}

// The tax goes on the unrounded cost and the rounding comes last, as in a stored amount. At 16 %,
// 10.0049 becomes 11.61; rounded first to 10.00 it would give 11.60 and no longer match.
Dinero Guardable(Dinero sinIVA, bool conIVA, quint8 cuantoIVA)
{
    return Tarifas::ConImpuesto(sinIVA, conIVA ? 1 : 0, cuantoIVA).RedondeadoADos();
}

// Position of the tariff in the table, or -1 when no name is exactly equal, capitals included.
int IndiceDe(const QString& tarifa)
{
    const auto& tabla = Tarifas::TablaTarifas();
    for (std::size_t i = 0; i < tabla.size(); ++i)
        if (tarifa == QLatin1String(tabla[i].Nombre))
            return static_cast<int>(i);
    return -1;
}

// Compares the stored amount with the cost under the call's own tariff, first without tax and then
// with it. When both are equal, as with a cost of zero, the answer is without IVA.
bool DecidirIVA(const Llamada& llamada, const std::array<Dinero, 3>& costes, quint8 conIVA,
                quint8 cuantoIVA)
{
    const int propia = IndiceDe(llamada.Tarifa);
    if (propia >= 0) {
        const Dinero coste = costes[static_cast<std::size_t>(propia)];
        if (llamada.Importe == Guardable(coste, false, cuantoIVA))
            return false;
        if (llamada.Importe == Guardable(coste, true, cuantoIVA))
            return true;
    }
    // Reached when the tariff is unknown or the amount matches neither figure. Only the value 1
    // means that IVA is on.
    return conIVA == 1;
}

} // namespace

// Returns zero when the start is not valid, which a caller cannot tell from a call that costs
// nothing. The 0 passed as the third argument adds no negotiation time, since Hora and Duración
// already hold it.
Dinero CosteCon(const Llamada& llamada, const QString& tarifa, bool conIVA, quint8 cuantoIVA,
                bool festivos)
{
    const QDateTime inicio = DesgloseLlamada::Comienzo(llamada);
    if (!inicio.isValid())
        return Dinero();
    const QDateTime fin = inicio.addSecs(Estadisticas::DuracionSegundos(llamada));
    return Tarifas::CalcularLlamada(inicio, fin, 0, tarifa, conIVA ? 1 : 0, cuantoIVA, festivos)
        .Coste.RedondeadoADos();
}

// Without a valid start there is nothing to compare the amount with, so the setting decides alone.
bool LlevaIVA(const Llamada& llamada, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    Tarifas::PrecioTarifas precio;
    std::array<Dinero, 3> costes{};
    if (!CostesSinIVA(precio, llamada, festivos, costes))
        return conIVA == 1;
    return DecidirIVA(llamada, costes, conIVA, cuantoIVA);
}

Comparacion Comparar(const Llamadas& lista, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    Comparacion c;
    c.Llamadas = lista.size();
    // Sums the whole list, including the calls that the loop skips for want of a start; the
    // differences shown by Texto therefore include their amounts.
    c.Guardado = Estadisticas::CalcularTotales(lista).TotalImporte;
    // One calculator serves the whole list instead of being built again for each call.
    Tarifas::PrecioTarifas precio;
    for (const Llamada& llamada : lista) {
        std::array<Dinero, 3> costes{};
        if (!CostesSinIVA(precio, llamada, festivos, costes)) {
            ++c.SinComienzo;
            continue;
        }
        const bool iva = DecidirIVA(llamada, costes, conIVA, cuantoIVA);
        // Each call is rounded before it is added, as a sum of stored amounts is: three calls of
        // 0.3333 give 0.99, not 1.00.
        for (std::size_t i = 0; i < costes.size(); ++i)
            c.PorTarifa[i] += Guardable(costes[i], iva, cuantoIVA);
    }
    return c;
}

QString Texto(const Comparacion& c, const QLocale& local)
{
    // Pesetas with their euros in brackets; the euros come from the amount already rounded to two
    // decimals.
    const auto cifra = [&](Dinero pesetas) {
        return pesetas.TextoFijo(local) + QStringLiteral(" pts (") +
               Formatos::FormatoFijo(pesetas.RedondeadoADos().ADouble() / PesetasPorEuro, local) +
               QStringLiteral(" €)");
    };
    QString texto = QStringLiteral("Llamadas comparadas:\t") + QString::number(c.Llamadas) +
                    QStringLiteral("\nImporte guardado:\t") + cifra(c.Guardado);
    const auto& tabla = Tarifas::TablaTarifas();
    for (std::size_t i = 0; i < tabla.size(); ++i) {
        const Dinero importe = c.PorTarifa[i];
        const Dinero diferencia = importe - c.Guardado;
        QString comparado;
        // The words "más" and "menos" carry the sign, so a negative difference is negated before
        // it is printed. An equal amount adds no text.
        if (diferencia > Dinero())
            comparado = QStringLiteral(", %1 pts más").arg(diferencia.TextoFijo(local));
        else if (diferencia < Dinero())
            comparado = QStringLiteral(", %1 pts menos").arg((-diferencia).TextoFijo(local));
        texto += QStringLiteral("\nCon %1:\t").arg(QLatin1String(tabla[i].Nombre)) +
                 cifra(importe) + comparado;
    }
    if (c.SinComienzo > 0)
        texto += QStringLiteral("\nSin fecha u hora válidas:\t%1 (solo en el importe guardado)")
                     .arg(c.SinComienzo);
    return texto;
}

} // namespace ComparacionTarifas
