// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SeleccionHistorial.h"

#include "calllog/ArchivoLlamadas.h"

#include <QFileInfo>

#include <algorithm>

namespace SeleccionHistorial {

using Periodo = Historial::Periodo;

// Picks and sums the entries of the history that concern one calendar year, and gathers their
// calls. Toca chooses the entries for DelAnio and PresupuestoDelAnio; SumaDelAnio needs no such
// choice, as it adds the year's own figures from each Correcto entry. These work on what the
// entries already hold, while Leer goes to the logs. Ajeno entries count nowhere; a Danado one
// adds no figures, but Leer lists its name.
bool Toca(const Periodo& p, int anio)
{
    if (p.Tipo == Periodo::Estado::Ajeno)
        return false;
    if (p.Tipo == Periodo::Estado::Correcto && p.Figuras.PorAnio.contains(anio))
        return true;
    return p.Inicio.isValid() && p.Final.isValid() && p.Inicio.year() <= anio &&
           p.Final.year() >= anio;
}

QVector<Periodo> DelAnio(const QVector<Periodo>& periodos, int anio)
{
    QVector<Periodo> delAnio;
    for (const Periodo& p : periodos)
        if (Toca(p, anio))
            delAnio.append(p);
    return delAnio;
}

// An entry without the year gives a default Suma from value, so it needs no test of its own.
ResumenPeriodo::Suma SumaDelAnio(const QVector<Periodo>& periodos, int anio)
{
    ResumenPeriodo::Suma suma;
    for (const Periodo& p : periodos)
        if (p.Tipo == Periodo::Estado::Correcto)
            suma += p.Figuras.PorAnio.value(anio);
    return suma;
}

std::optional<double> PresupuestoDelAnio(const QVector<Periodo>& periodos, int anio)
{
    const QDate primero(anio, 1, 1);
    const QDate ultimo(anio, 12, 31);
    double total = 0.0;
    bool alguno = false;
    for (const Periodo& p : periodos) {
        if (!Toca(p, anio))
            continue;
        // One entry without a usable budget empties the result: a partial sum would pass for the
        // budget of the whole year.
        if (p.Tipo != Periodo::Estado::Correcto || !p.Presupuesto || *p.Presupuesto <= 0 ||
            !p.Inicio.isValid() || !p.Final.isValid())
            return std::nullopt;
        // Both ends count: 26 December to 24 January is 29 days apart, so 30 days long.
        const qint64 dias = p.Inicio.daysTo(p.Final) + 1;
        // The period is cut to the year. For that same period the second year gets 1 to 24
        // January, 24 days of 30: a budget of 3000 gives it 2400, and the first year the other
        // 600.
        const qint64 enElAnio = std::max(p.Inicio, primero).daysTo(std::min(p.Final, ultimo)) + 1;
        // Toca also accepts an entry by its figures, so its dates may miss the year altogether;
        // the count is then zero or less.
        if (enElAnio <= 0)
            return std::nullopt;
        total += static_cast<double>(*p.Presupuesto) * static_cast<double>(enElAnio) /
                 static_cast<double>(dias);
        alguno = true;
    }
    if (!alguno)
        return std::nullopt;
    return total;
}

Extremos PeriodosExtremos(const QVector<Periodo>& periodos)
{
    Extremos e;
    qsizetype cuantos = 0;
    for (qsizetype i = 0; i < periodos.size(); ++i) {
        const Periodo& p = periodos.at(i);
        if (p.Tipo != Periodo::Estado::Correcto || p.EnCurso)
            continue;
        ++cuantos;
        const Dinero importe = p.Figuras.Total.Importe;
        // The test for -1 comes first, so at() never gets it. The strict comparisons keep the
        // earlier of two equal amounts.
        if (e.MasCaro < 0 || importe > periodos.at(e.MasCaro).Figuras.Total.Importe)
            e.MasCaro = i;
        if (e.MasBarato < 0 || importe < periodos.at(e.MasBarato).Figuras.Total.Importe)
            e.MasBarato = i;
    }
    if (cuantos < 2)
        return Extremos{};
    return e;
}

QString NombreDe(const Periodo& p)
{
    if (!p.Inicio.isValid() || !p.Final.isValid())
        return p.Nombre;
    QString nombre = Historial::NombrePeriodo(p.Inicio, p.Final, p.Numero);
    nombre.chop(4); // ".rdl"
    return nombre;
}

Seleccion Leer(const QVector<Periodo>& periodos, std::optional<int> anio)
{
    Seleccion s;
    for (const Periodo& p : periodos) {
        if (p.Tipo == Periodo::Estado::Ajeno)
            continue;
        // Listed whatever anio is; a caller who wants only the damaged entries of a year narrows
        // the list with DelAnio first.
        if (p.Tipo == Periodo::Estado::Danado) {
            s.Danados.append(NombreDe(p));
            continue;
        }
        // The summary already tells the calls of each year (not yet for one still being made).
        if (anio && p.Tipo == Periodo::Estado::Correcto && !p.Figuras.PorAnio.contains(*anio))
            continue;
        const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(p.Ruta);
        // An entry whose summary was good can still fail here, when its log cannot be read.
        if (!lectura.Correcta) {
            s.Danados.append(NombreDe(p));
            continue;
        }
        const QString nombre = NombreDe(p);
        for (const Llamada& llamada : lectura.Lista) {
            if (anio && llamada.Fecha.Fecha().year() != *anio)
                continue;
            // Both lists grow together, so the same index gives a call and its period.
            s.Lista.append(llamada);
            s.PeriodoDe.append(nombre);
        }
    }
    return s;
}

} // namespace SeleccionHistorial
