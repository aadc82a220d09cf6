// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Cotejo.h"
#include "calllog/Llamada.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QVector>

#include <tuple>

/**
 * A random log and the operator's bill of it, written in a random dialect (separator,
 * quotes, forms of the date, the time, the duration and the amount, pesetas or euros,
 * UTF-8 with or without its mark or Latin-1, CR LF or LF, title and total lines) with
 * random known changes: the exchange's clock off, a duration or an amount that differs or
 * stays within what is tolerated, a call the bill leaves out, a call only the bill has.
 */
namespace GeneradorFactura {

/** What the check must give for one call: the bill's line (0: none), the log's index (-1: none). */
struct Esperado
{
    ParCotejo::Estado Estado = ParCotejo::Estado::Coincide;
    int Linea = 0;
    int Registro = -1;

    bool operator<(const Esperado& o) const
    {
        return std::tie(Linea, Registro, Estado) < std::tie(o.Linea, o.Registro, o.Estado);
    }
    bool operator==(const Esperado& o) const
    {
        return Linea == o.Linea && Registro == o.Registro && Estado == o.Estado;
    }
};

struct Caso
{
    Llamadas Registro;
    QByteArray Factura;
    QVector<Esperado> Esperados; ///< sorted
    QString Dialecto;            ///< what was chosen, for a failure's message
};

struct Opciones
{
    int Llamadas = 60;   ///< calls in the log
    int Facturadas = -1; ///< of them, how many the bill lists (-1: all but those left out)
    bool Cambios = true; ///< false: the bill lists its calls as they are, in one plain dialect
};

Caso Generar(QRandomGenerator& azar, const Opciones& opciones = Opciones());

/** The expected lines of a check's result, in the same terms, sorted. */
QVector<Esperado> Obtenidos(const ResultadoCotejo& cotejo, const Llamadas& registro);

} // namespace GeneradorFactura
