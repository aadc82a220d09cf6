// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill/Cotejo.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <vector>

// Pairs the calls of a bill with stored ones by their start, and sorts the outcome into agreeing,
// differing, only billed and only stored. Cotejar narrows the log to the bill's days, pairs the
// nearest starts first and only then asks Coinciden about duration and amount, so these never
// decide who is paired with whom. A line shows the bill's date and time where it has a billed call
// and the log's otherwise, so at least one side must be set.
QDate ParCotejo::Fecha() const
{
    return Facturada ? Facturada->Fecha : Registrada->Fecha.Fecha();
}

int ParCotejo::Hora() const
{
    return Facturada ? Facturada->Hora : Registrada->Hora.SegundosDelDia();
}

// Positive where the log starts later than the bill. A line with one side also gives 0, so 0 does
// not prove a pair.
qint64 ParCotejo::Desfase() const
{
    if (!Facturada || !Registrada)
        return 0;
    return Cotejo::Momento(*Registrada) - Facturada->Momento();
}

bool ResultadoCotejo::TodoCoincide() const
{
    return Totales.Difieren == 0 && Totales.SoloFactura == 0 && Totales.SoloRegistro == 0 &&
           Ilegibles.isEmpty();
}

qint64 Cotejo::Momento(const Llamada& llamada)
{
    // A single count of seconds across days: 23:59:50 and 00:00:10 of the next day are 20 apart.
    return llamada.Fecha.Fecha().toJulianDay() * 86400 + llamada.Hora.SegundosDelDia();
}

qint64 Cotejo::SegundosDuracion(const Llamada& llamada)
{
    // The length is a fraction of a day in floating point, so it is rounded: cutting could turn a
    // minute into 59 seconds.
    return std::llround(llamada.Duracion.Dias() * 86400.0);
}

bool Cotejo::Coinciden(const LlamadaFactura& facturada, const Llamada& registrada)
{
    if (std::abs(facturada.Duracion - SegundosDuracion(registrada)) > ToleranciaDuracion)
        return false;
    const qint64 registro = registrada.Importe.Diezmilesimas();
    // Amounts are in ten-thousandths, so a difference of exactly one peseta, 10000, still agrees.
    if (facturada.Unidad == Moneda::Pesetas)
        return std::abs(facturada.Importe.Diezmilesimas() - registro) <= 10000;
    // In euros, exactly: |euros × 166.386 − pesetas| ≤ 0,01 × 166.386, all in millionths.
    const qint64 diferencia = facturada.Importe.Diezmilesimas() * 166386 - registro * 1000;
    // For 0.10 euros against 17 pesetas, 1000 × 166386 − 170000 × 1000 is −3614000, within the
    // limit of 16638600 (about 1.66 pesetas).
    return std::abs(diferencia) <= 100 * 166386;
}

ResultadoCotejo Cotejo::Cotejar(const Factura& factura, const Llamadas& guardadas)
{
    ResultadoCotejo resultado;
    resultado.Unidad = factura.Unidad;
    resultado.Ilegibles = factura.Ilegibles;
    for (const LlamadaFactura& l : factura.Llamadas) {
        if (!resultado.Primero.isValid() || l.Fecha < resultado.Primero)
            resultado.Primero = l.Fecha;
        if (!resultado.Ultimo.isValid() || l.Fecha > resultado.Ultimo)
            resultado.Ultimo = l.Fecha;
        resultado.Totales.Factura += l.ImportePesetas();
    }

    // The stored calls of the bill's days, by their start.
    std::vector<std::pair<qint64, int>> registro;
    // Without billed calls both days stay invalid, and no stored call is taken.
    if (resultado.Primero.isValid()) {
        for (int i = 0; i < guardadas.size(); ++i) {
            const QDate dia = guardadas.at(i).Fecha.Fecha();
            if (dia >= resultado.Primero && dia <= resultado.Ultimo) {
                registro.emplace_back(Momento(guardadas.at(i)), i);
                // Counts the stored calls of those days whether or not they find a pair later.
                resultado.Totales.Registro += guardadas.at(i).Importe;
            }
        }
    }
    std::sort(registro.begin(), registro.end());

    // Every pair in reach, nearest first; ties by the bill's line, then by the log's start.
    struct Candidato
    {
        qint64 Distancia;
        int Facturada;
        size_t Registrada;
    };
    std::vector<Candidato> candidatos;
    candidatos.reserve(size_t(factura.Llamadas.size()));
    for (int f = 0; f < factura.Llamadas.size(); ++f) {
        const qint64 momento = factura.Llamadas.at(f).Momento();
        // Index -1 sorts before any real one, so a call exactly MaximoDesfase earlier is still
        // found.
        auto it = std::lower_bound(registro.begin(), registro.end(),
                                   std::make_pair(momento - MaximoDesfase, -1));
        for (; it != registro.end() && it->first <= momento + MaximoDesfase; ++it)
            candidatos.push_back({std::abs(it->first - momento), f, size_t(it - registro.begin())});
    }
    std::sort(candidatos.begin(), candidatos.end(), [](const Candidato& a, const Candidato& b) {
        return std::tie(a.Distancia, a.Facturada, a.Registrada) <
               std::tie(b.Distancia, b.Facturada, b.Registrada);
    });
    // Holds positions in registro, not in guardadas; -1 means no pair.
    std::vector<int> pareja(size_t(factura.Llamadas.size()), -1);
    std::vector<bool> usada(registro.size(), false);
    // Each candidate is taken if both sides are still free. With bills at 100 and 130 and one
    // stored call at 120, all in reach, the distance of 10 wins over 20: the second bill gets it
    // and the first stays alone.
    for (const Candidato& c : candidatos) {
        if (pareja[size_t(c.Facturada)] >= 0 || usada[c.Registrada])
            continue;
        pareja[size_t(c.Facturada)] = int(c.Registrada);
        usada[c.Registrada] = true;
    }

    std::vector<std::pair<qint64, ParCotejo>> lineas;
    lineas.reserve(size_t(factura.Llamadas.size()) + registro.size());
    for (int f = 0; f < factura.Llamadas.size(); ++f) {
        ParCotejo par;
        par.Facturada = factura.Llamadas.at(f);
        if (pareja[size_t(f)] >= 0) {
            par.Registrada = guardadas.at(registro[size_t(pareja[size_t(f)])].second);
            par.Tipo = Coinciden(*par.Facturada, *par.Registrada) ? ParCotejo::Estado::Coincide
                                                                  : ParCotejo::Estado::Difiere;
        } else {
            par.Tipo = ParCotejo::Estado::SoloFactura;
        }
        // The move is only a cast here: Momento has been computed before emplace_back takes par's
        // contents.
        lineas.emplace_back(par.Facturada->Momento(), std::move(par));
    }
    for (size_t r = 0; r < registro.size(); ++r) {
        if (usada[r])
            continue;
        ParCotejo par;
        par.Tipo = ParCotejo::Estado::SoloRegistro;
        par.Registrada = guardadas.at(registro[r].second);
        lineas.emplace_back(registro[r].first, std::move(par));
    }
    // Stability matters at equal starts: billed lines stay in the bill's order and ahead of those
    // found only in the log.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    resultado.Lineas.reserve(qsizetype(lineas.size()));
    for (auto& [momento, par] : lineas) {
        switch (par.Tipo) {
        case ParCotejo::Estado::Coincide:
            ++resultado.Totales.Coinciden;
            break;
        case ParCotejo::Estado::Difiere:
            ++resultado.Totales.Difieren;
            break;
        case ParCotejo::Estado::SoloFactura:
            ++resultado.Totales.SoloFactura;
            break;
        case ParCotejo::Estado::SoloRegistro:
            ++resultado.Totales.SoloRegistro;
            break;
        }
        resultado.Lineas.append(std::move(par));
    }
    return resultado;
}
