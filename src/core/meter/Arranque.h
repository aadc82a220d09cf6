// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"
#include "meter/Contador.h"
#include "meter/DiarioRenovacion.h"
#include "settings/ClavesAjustes.h"

#include <QDate>
#include <QString>

#include <optional>

/**
 * The meter's start-up: the settings repaired and read into the meter's
 * calculation, what a killed rewrite left beside the logs removed, the calls a
 * crash left on disk stored in the period they belong to, and the rollover of an
 * ended billing period, step by step as the table DiarioRenovacion::Pasos has
 * them, kept in the journal so that the next start finishes one the program
 * could not. It tells the user through the meter's notices and stops at the
 * first one after which the meter is ending.
 */
class Arranque
{
public:
    using Paso = DiarioRenovacion::Paso;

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
    void InterrumpirAntesDe(std::optional<Paso> paso) { m_Interrupcion = paso; }

private:
    /**
     * What each step of start-up answers: whether start-up goes on, and how the
     * step went. A step that failed has told the user why; the rollover stops
     * there, its journal kept for the next start, and start-up goes on.
     */
    struct [[nodiscard]] Avance
    {
        bool Seguir = true;
        Resultado Hecho = Resultado::Bien();

        static Avance Sigue(Resultado hecho = Resultado::Bien()) { return {true, hecho}; }
        static Avance Para(Resultado hecho = Resultado::Bien()) { return {false, hecho}; }
    };

    /** Tells texto; start-up goes on, with hecho, unless the meter is ending meanwhile. */
    Avance Comunicar(Contador::TipoAviso tipo, const QString& texto,
                     const Resultado& hecho = Resultado::Bien());
    /** A failure start-up cannot go past: told, and start-up stops. */
    Avance Fallar(const QString& texto);

    /** The settings repaired and read, the meter's calculation set from them. */
    Avance LeerAjustes(QDate hoy);
    /** The calls left on disk are stored in `registro`, each notice told. */
    Avance RecuperarLlamadas(const QString& registro, bool& conRegistro);
    /** Goes on with the rollover a journal records, or begins one when the period has ended. */
    Avance RenovarPeriodo(QDate hoy, bool conRegistro);
    /** The rollover's steps from `desde` on, until one fails or start-up stops. */
    Avance ContinuarRenovacion(DiarioRenovacion& diario, Paso desde);
    Avance DarPaso(Paso paso, DiarioRenovacion& diario);

    /** The journal as the step just done leaves it, on disk before the rollover goes on. */
    Avance AnotarDiario(DiarioRenovacion& diario, Paso hecho);
    Avance GuardarFecha(Ajuste clave, QDate fecha);
    /** Keeps the ended period in the history. */
    Avance GuardarHistorial(const DiarioRenovacion& diario);
    /** Copies the ended period over "antiguas.rdl". */
    Avance CopiarConcluido(const DiarioRenovacion& diario);
    /** Only the calls set aside leave "llamadas.rdl". */
    Avance VaciarRegistro(const DiarioRenovacion& diario);
    Avance CerrarRenovacion();
    /** The rollover stops here and its journal stays for the next start; the notice says why. */
    Avance AplazarRenovacion(const QString& texto);
    /**
     * The calls registro holds after the bytes of copia, when it begins with all of them
     * (both readable logs, copia not empty); a failure otherwise.
     */
    static ResultadoDe<Llamadas> LlamadasTrasCopia(const QString& registro, const QString& copia);

    Contador& m_Contador;
    bool m_PrimeraVez = false;
    QDate m_Inicio;             ///< FechaInicio as start-up read it
    QDate m_Final;              ///< FechaFinal as start-up read it
    qint64 m_LargoArranque = 0; ///< FechaFinal − FechaInicio in days, as start-up read them
    std::optional<Paso> m_Interrupcion;
};
