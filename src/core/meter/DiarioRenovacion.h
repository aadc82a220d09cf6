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
    /** The steps of a rollover, in their order: each is a row of Pasos. */
    enum class Paso {
        Decidida,
        Aviso,
        FechaFinal,
        FechaInicio,
        Historial,
        Copia,
        Copiada,
        Vaciado,
        Cierre,
    };

    struct FilaPaso
    {
        Paso Valor;
        /** Its one name: the journal's "Paso=" and the tests' cut points say it. */
        const char* Nombre;
        /** The journal records it once done; a start goes on from the step after it. */
        bool Anotado;
    };

    /** The table of the rollover's steps, in their order. */
    static constexpr FilaPaso Pasos[] = {
        // The journal written: the new period decided, nothing changed yet.
        {Paso::Decidida, "Decidida", true},
        // Its message.
        {Paso::Aviso, "Aviso", false},
        // The new end stored, then the new start.
        {Paso::FechaFinal, "FechaFinal", false},
        {Paso::FechaInicio, "FechaInicio", false},
        // "llamadas.rdl" kept in the history, then copied over "antiguas.rdl".
        {Paso::Historial, "Historial", false},
        {Paso::Copia, "Copia", false},
        // The journal marked: the ended period's calls are set aside.
        {Paso::Copiada, "Copiada", true},
        // "llamadas.rdl" emptied of them.
        {Paso::Vaciado, "Vaciado", false},
        // The journal removed.
        {Paso::Cierre, "Cierre", false},
    };
    static constexpr const FilaPaso& Fila(Paso paso) { return Pasos[static_cast<int>(paso)]; }

    QDate Inicio;                ///< the new period
    QDate Final;                 ///< the new period
    qint64 Largo = 0;            ///< FechaFinal − FechaInicio of the ended period, in days
    bool Copiar = false;         ///< "llamadas.rdl" existed at the start that decided the rollover
    Paso Hecho = Paso::Decidida; ///< the last step done of those the journal records

    /** The step a start that finds this journal goes on from. */
    Paso Siguiente() const { return static_cast<Paso>(static_cast<int>(Hecho) + 1); }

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
