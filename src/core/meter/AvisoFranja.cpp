// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/AvisoFranja.h"

#include "tariffs/FranjaVigente.h"

namespace {

// Words the band notices of a call by comparing the band at one moment with the band remembered
// from the last look. Iniciar sets the tariff and the first band, and Tick relies on both; an
// empty string means there is nothing to tell.
const QString PorMinuto = QStringLiteral(" pts/min");

} // namespace

QString AvisoFranja::Iniciar(bool activo, const QString& tarifa, const QDateTime& momento,
                             bool festivos, const QLocale& local)
{
    m_Activo = activo;
    m_Tarifa = tarifa;
    m_Festivos = festivos;
    m_Franja.reset();
    if (!activo)
        return QString();
    const FranjaVigente::Estado estado = FranjaVigente::Calcular(tarifa, momento, festivos);
    if (!estado.Valida)
        return QString();
    // Kept even when no notice follows, since Tick compares with it. A band ending at midnight has
    // its Fin on the next day, so it gives no notice here.
    m_Franja = estado.Banda;
    // Only a cheaper band later the same day is worth waiting for.
    if (!estado.Fin.isValid() || estado.Fin.date() != momento.toLocalTime().date() ||
        estado.PrecioSiguiente >= estado.PrecioMinuto)
        return QString();
    return QStringLiteral("La %1 empieza a las %2: %3 en lugar de %4")
        .arg(FranjaVigente::NombreFranja(estado.Siguiente),
             estado.Fin.time().toString(QStringLiteral("HH:mm")),
             estado.PrecioSiguiente.TextoPlano(local) + PorMinuto,
             estado.PrecioMinuto.TextoPlano(local));
}

QString AvisoFranja::Tick(const QDateTime& momento, const QLocale& local)
{
    if (!m_Activo)
        return QString();
    const FranjaVigente::Estado estado = FranjaVigente::Calcular(m_Tarifa, momento, m_Festivos);
    if (!estado.Valida)
        return QString();
    const std::optional<Tarifas::Franja> anterior = m_Franja;
    // Updated before the comparison, so a change is told once. An invalid state returns earlier
    // and keeps the old band; with none remembered, this look only records it.
    m_Franja = estado.Banda;
    if (!anterior || *anterior == estado.Banda)
        return QString();
    const Tarifas::DatosTarifa* datos = Tarifas::BuscarTarifa(m_Tarifa);
    // The state holds no price for the band left behind, so it comes from the tariff table.
    const Dinero antes = datos ? datos->PrecioMinuto[static_cast<int>(*anterior)] : Dinero();
    return QStringLiteral("La llamada pasa a la %1: %2 en lugar de %3")
        .arg(FranjaVigente::NombreFranja(estado.Banda),
             estado.PrecioMinuto.TextoPlano(local) + PorMinuto, antes.TextoPlano(local));
}
