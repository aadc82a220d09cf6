// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/TablaTarifas.h"

#include "tariffs/Tarifas.h"

namespace Tarifas {

namespace {

// Holds the schedule figures as compile-time constants and looks them up by tariff name, day
// number and band. Amounts are entered as whole ten-thousandths of a peseta, so 16400 stands for
// 1.64 pesetas, and the tariffs are put together from four day schedules that they share. An
// unknown name gives nullptr and a day outside 1 … 7 gives false, so callers have to test the
// answer before they index the table.
constexpr Dinero Pesetas(qint64 diezmilesimas)
{
    return Dinero::DesdeDiezmilesimas(diezmilesimas);
}

constexpr qint32 UltimoSegundo = 86399;

// Every boundary falls on a whole hour: 08:00, 14:00, 17:00 and 22:00.
constexpr Horario LaborableSinNormal{{{{0, 28799, Franja::Reducida},
                                       {28800, 79199, Franja::Punta},
                                       {79200, UltimoSegundo, Franja::Reducida},
                                       {}}},
                                     3};

// Each interval has to start one second after the one before it and the last has to reach
// UltimoSegundo, because FranjaVigente steps from Hasta + 1 to the next: 61199 is followed by
// 61200, which is 17:00.
constexpr Horario LaborableConNormal{{{{0, 28799, Franja::Reducida},
                                       {28800, 61199, Franja::Punta},
                                       {61200, 79199, Franja::Normal},
                                       {79200, UltimoSegundo, Franja::Reducida}}},
                                     4};

constexpr Horario Sabado{{{{0, 28799, Franja::Reducida},
                           {28800, 50399, Franja::Punta},
                           {50400, UltimoSegundo, Franja::Reducida},
                           {}}},
                         3};

// The empty entries only fill the array; readers stop at Cuantos, here 1.
constexpr Horario Festivo{{{{0, UltimoSegundo, Franja::Reducida}, {}, {}, {}}}, 1};

// Prices per minute by band (reduced, normal, peak), in ten-thousandths of a peseta.
constexpr std::array<DatosTarifa, 3> Tabla{{
    {"Metropolitana",
     Pesetas(114000),
     160,
     {Pesetas(16400), Pesetas(0), Pesetas(45200)},
     false,
     {LaborableSinNormal, Sabado, Festivo}},
    {"Provincial",
     Pesetas(150000),
     0,
     {Pesetas(67100), Pesetas(134000), Pesetas(154500)},
     true,
     {LaborableConNormal, Sabado, Festivo}},
    {"Interprovincial",
     Pesetas(150000),
     0,
     {Pesetas(104400), Pesetas(250100), Pesetas(394500)},
     true,
     {LaborableConNormal, Sabado, Festivo}},
}};

} // namespace

const std::array<DatosTarifa, 3>& TablaTarifas()
{
    return Tabla;
}

const DatosTarifa* BuscarTarifa(const QString& nombre)
{
    for (const DatosTarifa& tarifa : Tabla) {
        if (nombre == QLatin1String(tarifa.Nombre))
            return &tarifa;
    }
    return nullptr;
}

bool TipoDeDia(int dia, TipoDia& tipo)
{
    // A day outside the range leaves tipo as the caller had set it.
    if (dia >= 1 && dia <= 5)
        tipo = TipoDia::Laborable;
    else if (dia == 6)
        tipo = TipoDia::Sabado;
    else if (dia == 7)
        tipo = TipoDia::Festivo;
    else
        return false;
    return true;
}

quint32 ColorDe(Franja franja)
{
    switch (franja) {
    case Franja::Reducida:
        return ColorReducida;
    case Franja::Normal:
        return ColorNormal;
    case Franja::Punta:
        return ColorPunta;
    }
    return 0;
}

} // namespace Tarifas
