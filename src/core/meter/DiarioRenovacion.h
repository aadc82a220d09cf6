// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"

#include <QDate>
#include <QString>

#include <optional>

/**
 * The journal of a billing period rollover under way: "renovacion.diario" beside
 * the logs. It is written, and put on disk, before the rollover changes
 * anything, marked once the ended period's calls are set aside, and removed at
 * the end; a start that finds it finishes the rollover the program could not.
 */
class DiarioRenovacion
{
public:
    enum class Paso {
        Decidida, ///< nothing changed yet, or the new dates only
        Copiada,  ///< the new dates are stored and the ended period's calls are set aside
    };

    QDate Inicio;        ///< the new period
    QDate Final;         ///< the new period
    qint64 Largo = 0;    ///< FechaFinal − FechaInicio of the ended period, in days
    bool Copiar = false; ///< "llamadas.rdl" existed at the start that decided the rollover
    Paso Hecho = Paso::Decidida;

    /** The ended period, from the new one and the length of the old one. */
    QDate InicioConcluido() const { return FinalConcluido().addDays(-Largo); }
    QDate FinalConcluido() const { return Inicio.addDays(-1); }

    static QString Ruta();

    /**
     * The journal left by a rollover: Valor is empty when there is none. A
     * journal that exists but cannot be read is a failure, with its reason.
     */
    static ResultadoDe<std::optional<DiarioRenovacion>> Leer();
    /** Replaces the journal as a whole, put on disk before it answers. */
    Resultado Escribir() const;
    /** Removes the journal (none is fine), for good. */
    static Resultado Borrar();

    /** The journal's text. */
    QByteArray Texto() const;
};
