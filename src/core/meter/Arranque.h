// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"
#include "meter/Contador.h"
#include "meter/DiarioRenovacion.h"

#include <QDate>
#include <QString>

#include <optional>

/**
 * The meter's start-up: the settings repaired and read into the meter's
 * calculation, what a killed rewrite left beside the logs removed, the calls a
 * crash left on disk stored in the period they belong to, and the rollover of an
 * ended billing period, kept in a journal so that the next start finishes one
 * the program could not. It tells the user through the meter's notices and
 * stops at the first one after which the meter is ending.
 */
class Arranque
{
public:
    /** The steps of a period rollover, where a test may cut it short. */
    enum class PasoRenovacion {
        Aviso,       ///< its message
        FechaFinal,  ///< the new end stored
        FechaInicio, ///< the new start stored
        Historial,   ///< "llamadas.rdl" kept in the history
        Copia,       ///< "llamadas.rdl" copied over "antiguas.rdl"
        Marca,       ///< the journal marked: the calls are set aside
        Vaciado,     ///< "llamadas.rdl" emptied
        Cierre,      ///< the journal removed
    };

    explicit Arranque(Contador& contador);

    /**
     * Repairs and reads the settings into the meter, tells what was repaired,
     * removes what a killed rewrite left beside the logs, stores the calls a
     * crash left on disk (in the period they belong to) and rolls an ended
     * billing period over; the meter then rests. False when the program cannot
     * start (after a notice that says why) or was asked to end while a notice
     * waited.
     */
    bool Arrancar();

    /** Nothing was stored before this start-up: every default was written. */
    bool PrimeraVez() const { return m_PrimeraVez; }
    /** The notice of the very first start: where the program went and how to open it. */
    static QString TextoPrimeraVez();
    /** Automatic detection is chosen for the start (AutoSINO). */
    static bool DeteccionAlArrancar();
    /**
     * Percentage of the period gone by today, just after start-up: from the start
     * stored now, over the length the period had when start-up read it.
     */
    std::optional<double> ProgresoArranque() const;
    /** Percentage of the stored period gone by today. */
    static std::optional<double> ProgresoPeriodo();

    /**
     * For the tests of an interrupted rollover: start-up stops right before that
     * step, as if the program had ended there, leaving everything as it stands.
     */
    void InterrumpirAntesDe(std::optional<PasoRenovacion> paso) { m_Interrupcion = paso; }

private:
    /** The meter's notice; false when the program is to end meanwhile. */
    bool Notificar(Contador::TipoAviso tipo, const QString& texto);
    /** The calls left on disk are stored in `registro`, each notice told. */
    bool RecuperarLlamadas(const QString& registro, bool& habiaRegistro);
    bool RenovarPeriodo(QDate hoy, QDate inicio, QDate final, bool habiaRegistro);
    /** The rollover from the step its journal records; false when the program is to end. */
    bool ContinuarRenovacion(DiarioRenovacion diario);
    /** Keeps the ended period in the history and in "antiguas.rdl"; false after its notice. */
    bool CopiarConcluido(const DiarioRenovacion& diario, bool& seguir);
    bool CerrarRenovacion();
    /** The rollover stops here and its journal stays for the next start; the notice says why. */
    bool AplazarRenovacion(const QString& texto);
    /**
     * The calls registro holds after the bytes of copia, when it begins with all of them
     * (both readable logs, copia not empty); a failure otherwise.
     */
    static ResultadoDe<Llamadas> LlamadasTrasCopia(const QString& registro, const QString& copia);
    bool Interrumpida(PasoRenovacion paso) const { return m_Interrupcion == paso; }

    Contador& m_Contador;
    bool m_PrimeraVez = false;
    qint64 m_LargoArranque = 0; ///< FechaFinal − FechaInicio in days, as start-up read them
    std::optional<PasoRenovacion> m_Interrupcion;
};
