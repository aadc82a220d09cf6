// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"

#include <QDateTime>
#include <QString>

/**
 * The tariffs computed the slow and obvious way, second by second, from the
 * published prices and boundaries written out here again: the yardstick for the
 * program's interval arithmetic.
 */
namespace Referencia {

enum Banda { Reducida = 0, Normal = 1, Punta = 2, Ninguna = -1 };

struct Cuentas
{
    qint64 Reducida = 0;
    qint64 Normal = 0;
    qint64 Punta = 0;

    void Sumar(int banda);
};

struct Tarifa
{
    const char* Nombre;
    double Reducida;
    double Normal;
    double Punta;
    double Inicial;
    int Cubiertos;
    bool ConNormal;
};

const Tarifa* Buscar(const QString& nombre);

/** Band of the second of the day s on day dia (1 … 7); Ninguna outside the day or week. */
Banda BandaDe(const Tarifa& tarifa, int dia, qint64 s);

/** The cost before tax, in the order the program promises: reduced, initial, normal, peak. */
Dinero Importe(const Tarifa& tarifa, const Cuentas& cuentas);

Dinero ConImpuesto(Dinero coste, quint8 conIVA, quint8 cuantoIVA);

/** CosteLlamada one second at a time, over the seconds of one day. */
Dinero CosteLlamada(qint32 inicio, qint32 fin, quint8 dia, const QString& nombre, quint8 conIVA,
                    Dinero segundosLlamada, quint8 cuantoIVA);

/**
 * Spain's national holidays of 2025 to 2030 as the calendar lists them (Good
 * Friday copied from it, not computed); false for any other year.
 */
bool FestivoNacional(int anio, int mes, int dia);

/** The counted seconds of a real call, one real second at a time, each placed by
 *  the C library's local time of its own (TZ must be set). With festivos, a
 *  holiday's seconds fall under the Sunday schedule. */
Cuentas CuentasReales(const Tarifa& tarifa, qint64 desdeEpoca, qint64 hastaEpoca,
                      bool festivos = false);

/** Local band of one real second (seconds since the epoch). */
Banda BandaReal(const Tarifa& tarifa, qint64 segundoEpoca, bool festivos = false);

/** The cost of a real call from inicio to ahora, one real second at a time. */
Dinero CosteReal(const QDateTime& inicio, const QDateTime& ahora, quint8 negociacion,
                 const QString& nombre, quint8 conIVA, quint8 cuantoIVA, bool festivos = false);

} // namespace Referencia
