// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/MasCaras.h"

#include "calllog/Estadisticas.h"

#include <QMap>

#include <algorithm>

namespace MasCaras {

// Ranks calls by amount and adds them up per calendar day. Both functions leave the list
// untouched, order by falling amount with a fixed rule for ties, and cut the result to n entries.
QVector<qsizetype> Llamadas(const ::Llamadas& lista, int n)
{
    QVector<qsizetype> posiciones(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i)
        posiciones[i] = i;
    // A negative n gives an empty result and one beyond the list gives all of it; unclamped, the
    // middle iterator below could leave the vector.
    const qsizetype cuantas = std::clamp<qsizetype>(n, 0, lista.size());
    std::partial_sort(posiciones.begin(), posiciones.begin() + cuantas, posiciones.end(),
                      [&](qsizetype a, qsizetype b) {
                          const Dinero ia = lista.at(a).Importe;
                          const Dinero ib = lista.at(b).Importe;
                          // partial_sort is not stable, so the position settles ties: equal
                          // amounts at 4 and 9 come out as 4, 9.
                          return ia != ib ? ia > ib : a < b;
                      });
    posiciones.resize(cuantas);
    return posiciones;
}

QVector<Dia> Dias(const ::Llamadas& lista, int n)
{
    QMap<QDate, Dia> porDia;
    for (const Llamada& llamada : lista) {
        const QDate fecha = llamada.Fecha.Fecha();
        // The first call of a day inserts a zeroed Dia, which the later ones add to.
        Dia& dia = porDia[fecha];
        dia.Fecha = fecha;
        ++dia.Llamadas;
        dia.Conexion += Estadisticas::DuracionSegundos(llamada);
        dia.Importe += llamada.Importe;
    }
    // The map gives the days in calendar order, which a stable sort keeps among equals.
    QVector<Dia> dias(porDia.cbegin(), porDia.cend());
    std::stable_sort(dias.begin(), dias.end(),
                     [](const Dia& a, const Dia& b) { return a.Importe > b.Importe; });
    dias.resize(std::clamp<qsizetype>(n, 0, dias.size()));
    return dias;
}

} // namespace MasCaras
