// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <optional>

/**
 * The journal of a billing period rollover under way: "renovacion.diario" beside
 * the logs. It is written, and flushed to disk, before the rollover changes
 * anything, marked once the ended period's calls are set aside, and removed at
 * the end; a start that finds it finishes the rollover the program could not.
 */
class DiarioRenovacion
{
public:
    enum class Paso {
        Decidida, ///< nothing changed yet, or the new dates only
        Copiada,  ///< the new dates are stored and "antiguas.rdl" holds the ended period
    };

    QDate Inicio;        ///< the new period
    QDate Final;         ///< the new period
    qint64 Largo = 0;    ///< FechaFinal − FechaInicio of the ended period, in days
    bool Copiar = false; ///< "llamadas.rdl" existed at the start that decided the rollover
    Paso Hecho = Paso::Decidida;

    static QString Ruta();

    /**
     * The journal left by a rollover, or none. A journal that exists but cannot be
     * read gives none and the reason in motivo.
     */
    static std::optional<DiarioRenovacion> Leer(QString& motivo);
    /** Replaces the journal as a whole, flushed to disk; false with the reason in motivo. */
    bool Escribir(QString& motivo) const;
    /** Removes the journal (none is fine); false with the reason in motivo. */
    static bool Borrar(QString& motivo);
};
