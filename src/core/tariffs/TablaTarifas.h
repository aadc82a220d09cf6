// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"

#include <QString>

#include <array>

/**
 * The one table of the telephone schedule: tariffs, kinds of day, band
 * boundaries, prices per minute, initial charges and band colours. Every
 * computation and the tariff window read it; nothing else holds a figure.
 */
namespace Tarifas {

enum class Franja { Reducida = 0, Normal = 1, Punta = 2 };

/** Working day (Monday to Friday), Saturday, Sunday. */
enum class TipoDia { Laborable = 0, Sabado = 1, Festivo = 2 };

/** Seconds Desde … Hasta of the day (both included) in one band. */
struct Intervalo
{
    qint32 Desde;
    qint32 Hasta;
    Franja Banda;
};

/** The intervals of one kind of day, in the order of the day (at most four). */
struct Horario
{
    std::array<Intervalo, 4> Intervalos;
    int Cuantos;
};

struct DatosTarifa
{
    const char* Nombre;
    Dinero CosteInicial;
    /** Seconds covered by the initial charge (160 for "Metropolitana", else 0). */
    qint32 SegundosCubiertos;
    /** Price per minute by band (indexed by Franja); zero where the tariff has no such band. */
    std::array<Dinero, 3> PrecioMinuto;
    bool TieneNormal;
    /** By kind of day (indexed by TipoDia). */
    std::array<Horario, 3> Horarios;
};

/** The three tariffs, in the order "Metropolitana", "Provincial", "Interprovincial". */
const std::array<DatosTarifa, 3>& TablaTarifas();

/** The tariff of that exact name (letter case included), or nullptr. */
const DatosTarifa* BuscarTarifa(const QString& nombre);

/** The kind of day of a day number (1 = Monday … 7 = Sunday); false outside 1 … 7. */
bool TipoDeDia(int dia, TipoDia& tipo);

/** The colour of a band, &H00BBGGRR. */
quint32 ColorDe(Franja franja);

} // namespace Tarifas
