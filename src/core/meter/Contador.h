// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"
#include "meter/AvisoFranja.h"
#include "period/AvisoPresupuesto.h"
#include "period/Presupuesto.h"
#include "settings/Ajustes.h"
#include "tariffs/CalculoLlamada.h"
#include "tariffs/Tarifas.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class RespaldoLlamada;

/**
 * The meter without its window: the running call (start, tick, stop and storing),
 * its checkpoint on disk, the calls that could not be stored yet, the alerts and
 * what must be asked before leaving; start-up is Arranque's, which tells the user
 * through this meter. It is the one writer of the module variables of Tarifas.
 * It shows nothing: notices go out through Avisar, sounds through Sonar, the short
 * notices of the notification area through Notificacion, and the figures and
 * questions are handed back as texts. Time comes from Reloj::Actual().
 */
class Contador : public QObject
{
    Q_OBJECT

public:
    enum class TipoAviso { Informacion, Critico };
    Q_ENUM(TipoAviso)

    /** What a notice for the desktop is about: its kind decides its urgency and its actions. */
    enum class TipoNotificacion {
        Importe,     ///< the running call passed the amount
        Presupuesto, ///< the period's budget
        Respaldo,    ///< the running call cannot be kept on disk
        Franja,      ///< the running call's band, and a cheaper one to come
    };
    Q_ENUM(TipoNotificacion)

    /** The figures of the call, as they are shown. */
    struct Cifras
    {
        QString Duracion; ///< hh:mm:ss, negotiation included
        /** Billed seconds (counting down the initial charge of "Metropolitana"). */
        QString Facturados;
        QString Pesetas; ///< two decimals
        QString Euros;   ///< two decimals and " €"
    };

    /** A Yes/No question to ask before leaving; leaving goes on only after Yes. */
    struct Pregunta
    {
        QString Texto;
        bool SiPorDefecto = false;
    };

    /** Where the meter stands; the program ends from Terminado on. */
    enum class Estado {
        Arrancando, ///< start-up under way
        Reposo,     ///< no call
        EnCurso,    ///< a call is metered
        Terminado,  ///< leaving: the user left or the session ended
    };

    explicit Contador(QObject* padre = nullptr);
    ~Contador() override;

    /**
     * Tells the user (Avisar), who has read it when this returns. False when the
     * program is to end meanwhile (TerminarSesion came while it waited).
     */
    bool Notificar(TipoAviso tipo, const QString& texto);
    /** Start-up is over: the meter rests, ready for a call, unless it is ending already. */
    void Arrancado();

    /** IVA, CuantoIVA and Negociacion afresh from the store; a value that cannot be read stays. */
    void RecargarCalculo();
    /** The options window's IVA, CuantoIVA and Negociacion, for the meter at once. */
    void PonerCalculo(quint8 iva, quint8 cuantoIVA, quint8 negociacion);
    /** The tariff chosen in the tariff window, for the meter at once. */
    void PonerTarifa(const QString& tarifa);

    bool EnCurso() const { return m_EstadoContador == Estado::EnCurso; }
    /** Starts a call now and keeps it on disk until it is stored. */
    void Iniciar();
    /**
     * The start sound of the running call, when chosen: once its timer runs and the
     * window has taken its mode for the call.
     */
    void SonarInicio();
    /** The figures at the current whole second; plays the alerts that are due. */
    const Cifras& Tick();
    /**
     * Stops the call and stores it (with the calls still kept) unless it is too
     * short. Without avisos nothing is told and no sound plays (the session ends).
     */
    void Parar(bool avisos);
    /** The figures of the last tick (or of the stop of a call that had none). */
    const Cifras& CifrasActuales() const { return m_Cifras; }
    /** Calls that could not be written to the log yet; they go first at the next store. */
    const Llamadas& Pendientes() const { return m_Pendientes; }

    /**
     * The questions to ask, in order, before leaving: a running call would be
     * lost; calls kept in memory still cannot be stored (tried first).
     */
    QList<Pregunta> PreguntasDeSalida();
    /** The user leaves: a running call is dropped unstored. */
    void Salir();
    /**
     * The session ends or SIGTERM arrived: nobody can answer, so a running call
     * is stored as if stopped, the kept calls are tried once more, and a start-up
     * under way stops at its next step. A failure names the calls that nothing
     * keeps, neither the log nor a file the next start would store.
     */
    Resultado TerminarSesion();
    bool Terminando() const { return m_EstadoContador == Estado::Terminado; }
    /** The running call is kept on disk (false while its checkpoint cannot be written). */
    bool Protegida() const { return m_Protegida; }

    /** "Llamada de 00:03:12: 11,92 pts (0,07 €)": the figures of the last call. */
    QString TextoLlamadaTerminada() const;

    /**
     * Whether public holidays are charged as Sundays: for the running call, as it
     * read the switch at its start; otherwise as the store said at the last look.
     */
    bool FestivosVigentes() const { return EnCurso() ? m_Llamada.Festivos : m_Festivos; }
    /** FestivosSINO afresh from the store (start-up, the options window closed). */
    void RecargarFestivos();
    /**
     * The band of the chosen tariff in force at ahora, what follows it and, during
     * a call, until when its initial charge covers it; empty for no known tariff.
     */
    QString TextoFranja(const QDateTime& ahora) const;

    /**
     * Reads the budget, the period and the log again, keeps their figures and
     * tells what is due: a Notificacion, with the amount alert's sound when it is on.
     * During a call the spend counts the call's amount so far; each tick then tells
     * the marks the call passes, from these figures alone.
     */
    void ComprobarPresupuesto();
    /**
     * ComprobarPresupuesto once the day has changed since it last ran (true then);
     * cheap otherwise. Nothing before the first ComprobarPresupuesto.
     */
    bool ComprobarDia();
    /**
     * The budget figures of the last check (inactive when the log could not be read);
     * during a call, with its amount at the last tick (Cifras::ConLlamada).
     */
    const Presupuesto::Cifras& CifrasPresupuesto() const
    {
        return EnCurso() && m_CifrasConLlamada.Activo ? m_CifrasConLlamada : m_CifrasPresupuesto;
    }
    /** Changes whenever CifrasPresupuesto does: a window redraws its texts only then. */
    quint64 RevisionPresupuesto() const { return m_RevisionPresupuesto; }

signals:
    /** A notice for the user; it is shown before anything else happens. */
    void Avisar(Contador::TipoAviso tipo, const QString& texto);
    /** A wave file to play now (an empty name plays the last one again). */
    void Sonar(const QString& archivo);
    /** A short notice for the desktop. */
    void Notificacion(const QString& titulo, const QString& texto, Contador::TipoNotificacion tipo);
    /**
     * The running call's checkpoint could (protegida) or could not be written: the
     * call would then be lost with the program. motivo says why.
     */
    void Proteccion(bool protegida, const QString& motivo);

private:
    /** The running call's figures at ahora: the one place that computes them. */
    Tarifas::EstadoLlamada Calcular(const QDateTime& ahora);
    void CalcularCifras();
    void ComprobarImporte();
    /** The notices of the bands (AvisoFranjaSINO) at the start of the call and at each tick. */
    void ComprobarFranja(const QDateTime& momento, bool alIniciar);
    void ComprobarAlertaPeriodica();
    /** The marks of the budget the running call passes: arithmetic on the last check's figures. */
    void ComprobarPresupuestoEnCurso();
    /** Keeps what was told of the budget in the store (guardar: it changed), and tells aviso. */
    void AvisarPresupuesto(AvisoPresupuesto::Aviso aviso, const Presupuesto::Cifras& cifras,
                           bool guardar);
    /** Appends the kept calls in order; false (and, with avisos, a notice) at the first failure. */
    [[nodiscard]] bool GuardarPendientes(bool avisos);
    /** The running call's checkpoint: created when missing, then the tick's moment. */
    void AnotarRespaldo(const QDateTime& momento, qint64 ms);
    void CambiarProteccion(bool protegida, const QString& motivo);
    /** The kept calls that no file keeps for the next start to store. */
    Llamadas PendientesSinArchivo() const;

    Estado m_EstadoContador = Estado::Arrancando;

    /** What belongs to the call being metered; set afresh at each start. */
    struct LlamadaActual
    {
        QDate Dia;
        qint32 Inicio = 0;
        bool AvisoImporte = false;
        bool ConCifras = false;     ///< ticked at least once
        qint64 IntervaloAlerta = 0; ///< seconds between interval alerts; 0 when off
        qint64 SiguienteAlerta = 0;
        QString SonidoAlerta;
        bool Festivos = false; ///< FestivosSINO as read at the call's start
        QDateTime UltimoTick;  ///< the moment of the last figures
        qint64 InicioMs = 0;   ///< the call's start, in ms since the epoch
    };
    LlamadaActual m_Llamada;
    /**
     * The amount alert's settings, looked at every second until it fires: read again
     * only when the settings file has changed since, not at every tick.
     */
    struct AjustesImporte
    {
        QByteArray Archivo; ///< the settings file, named once at the call's start
        Ajustes::Sello Sello;
        bool Leidos = false;
        bool Sonar = false;
        QString Sonido;
        std::optional<qint64> Importe;
    };
    AjustesImporte m_AjustesImporte;
    Tarifas::CalculoLlamada m_Calculo; ///< what the ticks of the running call share
    Tarifas::EstadoLlamada m_Estado;
    Cifras m_Cifras;
    Llamadas m_Pendientes;
    /** The checkpoint file of each kept call (empty when it has none), removed once stored. */
    QStringList m_ArchivosPendientes;
    /** The running call on disk; it outlives a crash, and a call that cannot be stored. */
    std::unique_ptr<RespaldoLlamada> m_Respaldo;
    bool m_Protegida = true;

    bool m_Festivos = false; ///< FestivosSINO at the last look
    AvisoPresupuesto m_AvisoPresupuesto;
    bool m_AvisoPresupuestoLeido = false; ///< m_AvisoPresupuesto holds what the store remembered
    AvisoFranja m_AvisoFranja;
    Presupuesto::Cifras m_CifrasPresupuesto; ///< of the log and the kept calls
    /** m_CifrasPresupuesto with the running call's amount at its last tick. */
    Presupuesto::Cifras m_CifrasConLlamada;
    quint64 m_RevisionPresupuesto = 0;
    /**
     * What the budget's notices read from the store at the last check, for the ticks of a
     * call; a start of a call checks again only when the settings file has changed since.
     */
    struct AjustesPresupuesto
    {
        Ajustes::Sello Sello;
        bool Leidos = false;
        bool Parciales = false; ///< AvisosPresupuestoSINO
        bool Sonar = false;     ///< PasoSINO
        QString Sonido;
    };
    AjustesPresupuesto m_AjustesPresupuesto;
    QDate m_DiaPresupuesto; ///< the day of the last budget check
};
