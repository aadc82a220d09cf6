// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/DesgloseLlamada.h"

#include "calllog/Estadisticas.h"
#include "tariffs/FranjaVigente.h"
#include "tariffs/PrecioTarifas.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

#include <QDateTime>
#include <QStringList>

namespace DesgloseLlamada {

QDateTime Comienzo(const Llamada& llamada)
{
    return Tarifas::ComienzoLocal(llamada.Fecha.Fecha(), llamada.Hora.Hora());
}

// Prices the call twice, without and with IVA, and lets the stored amount choose between the two
// totals.
Desglose Calcular(const Llamada& llamada, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    Desglose d;
    // Set before the checks, so that even a result with Valido false carries the stored amount.
    d.Guardado = llamada.Importe;
    const Tarifas::DatosTarifa* tarifa = Tarifas::BuscarTarifa(llamada.Tarifa);
    const QDateTime inicio = Comienzo(llamada);
    if (!tarifa || !inicio.isValid())
        return d;
    d.Valido = true;
    const QDateTime fin = inicio.addSecs(Estadisticas::DuracionSegundos(llamada));

    // Both runs have the same start, end and tariff and differ only in the IVA argument, 0 or 1,
    // so the difference between their costs is the tax.
    const Tarifas::EstadoLlamada sinIVA =
        Tarifas::CalcularLlamada(inicio, fin, 0, llamada.Tarifa, 0, cuantoIVA, festivos);
    const Tarifas::EstadoLlamada conImpuesto =
        Tarifas::CalcularLlamada(inicio, fin, 0, llamada.Tarifa, 1, cuantoIVA, festivos);
    const Dinero totalSin = sinIVA.Coste.RedondeadoADos();
    const Dinero totalCon = conImpuesto.Coste.RedondeadoADos();
    // The total without IVA is tried first: when both totals are equal, as with a cost of zero,
    // the call counts as having no tax. An amount that equals neither follows the setting, and
    // Coincide can then only be false.
    if (llamada.Importe == totalSin) {
        d.ConIVA = false;
    } else if (llamada.Importe == totalCon) {
        d.ConIVA = true;
    } else {
        d.ConIVA = conIVA == 1;
    }
    d.CuantoIVA = cuantoIVA;
    d.Total = d.ConIVA ? totalCon : totalSin;
    // Taken from the unrounded costs, so it can differ by a cent from the difference between the
    // rounded totals: 10.0049 and 11.6057 give 1.6008, shown as 1.60, while the totals are 10.00
    // and 11.61.
    d.Impuesto = d.ConIVA ? conImpuesto.Coste - sinIVA.Coste : Dinero();
    d.Coincide = d.Total == llamada.Importe;

    d.Segundos = sinIVA.SegundosFranja;
    // The price is per minute and the time in seconds: 90 seconds at 6 pesetas a minute are 90 ×
    // 0.1 = 9 pesetas. The initial charge is not in these amounts; it has its own field.
    for (std::size_t i = 0; i < d.Segundos.size(); ++i) {
        d.Importes[i] = Dinero::DesdeDouble(static_cast<double>(d.Segundos[i]) *
                                            (tarifa->PrecioMinuto[i].ADouble() / 60.0));
    }
    d.CosteInicial = tarifa->CosteInicial;
    d.SegundosCubiertos = tarifa->SegundosCubiertos;
    return d;
}

// Builds the tooltip from the figures of Calcular and computes no price itself. llamada serves
// only to name the tariff when the bill is not valid.
QString Texto(const Desglose& d, const Llamada& llamada, const QLocale& local)
{
    const QString pts = QStringLiteral(" pts");
    if (!d.Valido) {
        return QStringLiteral("La tarifa \"%1\" no es ninguna de las tres: no se puede calcular "
                              "el importe de esta llamada.")
            .arg(llamada.Tarifa);
    }
    QStringList lineas;
    // The index is cast to Franja, so the arrays must keep the order of that enumeration. Bands
    // with no charged seconds get no line.
    for (std::size_t i = 0; i < d.Segundos.size(); ++i) {
        if (d.Segundos[i] == 0)
            continue;
        QString nombre = FranjaVigente::NombreFranja(static_cast<Tarifas::Franja>(i));
        // Writes to the first character, so NombreFranja must not return an empty name here.
        nombre[0] = nombre[0].toUpper();
        lineas.append(QStringLiteral("%1: %2 segundos, %3")
                          .arg(nombre)
                          .arg(d.Segundos[i])
                          .arg(d.Importes[i].TextoFijo(local) + pts));
    }
    QString inicial = QStringLiteral("Coste inicial: ") + d.CosteInicial.TextoFijo(local) + pts;
    if (d.SegundosCubiertos > 0)
        inicial += QStringLiteral(", cubre los primeros %1 segundos").arg(d.SegundosCubiertos);
    lineas.append(inicial);
    if (d.ConIVA) {
        lineas.append(QStringLiteral("IVA (%1 %): ").arg(d.CuantoIVA) +
                      d.Impuesto.TextoFijo(local) + pts);
    }
    lineas.append(QStringLiteral("Total: ") + d.Total.TextoFijo(local) + pts);
    // The stored amount is printed with TextoPlano and the computed one with TextoFijo, so each is
    // shown through its own format.
    if (!d.Coincide) {
        lineas.append(QStringLiteral("El importe guardado, %1, no coincide con el calculado, %2.")
                          .arg(d.Guardado.TextoPlano(local) + pts, d.Total.TextoFijo(local) + pts));
    }
    return lineas.join(QLatin1Char('\n'));
}

} // namespace DesgloseLlamada
