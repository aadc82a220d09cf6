// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"
#include "disk/RegistroFijo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

/**
 * The running call kept on disk, so that a crash or a power cut does not lose
 * it: a small file of its own beside the log ("llamada-en-curso") with what a
 * stop needs to store the call as it stood at its last tick. The file is put on
 * disk at the start of the call; each tick then stores the moment of the tick in
 * place, which the kernel keeps should the program die, and that moment reaches
 * the disk at most a minute later, and at the stop. At start-up Recuperar stores
 * a call left behind.
 */
class RespaldoLlamada
{
public:
    /** What the file holds: the call's start and what its figures depend on. */
    struct Datos
    {
        QDateTime Inicio;
        quint8 Negociacion = 0;
        QString Tarifa;
        quint8 IVA = 0;
        quint8 CuantoIVA = 0;
        QDateTime UltimoTick; ///< the moment of the last tick (the start until the first one)

        bool operator==(const Datos& otro) const;
    };

    struct Recuperacion
    {
        enum class Desenlace {
            Guardada,   ///< stored in the log
            YaGuardada, ///< the log already held it (a crash after the append)
            NoSeGuarda, ///< too short to be stored, as at a stop
            Danada,     ///< the file does not read as a call: set aside
            NoGuardada, ///< the log refused it: the file stays for the next start
        };
        Desenlace Estado = Desenlace::Danada;
        Llamada Registro; ///< the call, when the file could be read
        /** For the user; empty when there is nothing to say. */
        QString Mensaje;
        bool EsError() const
        {
            return Estado == Desenlace::Danada || Estado == Desenlace::NoGuardada;
        }
    };

    static constexpr int TamanoRegistro = 128;
    static constexpr qint64 SegundosEntreSincronizaciones = 60;
    static const QString NombreArchivo;

    /**
     * The checkpoint of a call in `carpeta`, the folder of "llamadas.rdl"; when
     * that folder refuses it, in `reserva` (a private folder in memory), if any.
     */
    explicit RespaldoLlamada(const QString& carpeta, const QString& reserva = QString());
    /** Closes the file and leaves it: only Terminar removes it. */
    ~RespaldoLlamada();

    RespaldoLlamada(const RespaldoLlamada&) = delete;
    RespaldoLlamada& operator=(const RespaldoLlamada&) = delete;

    /** Where the running call's file is (beside the log, or in the reserve folder). */
    QString Ruta() const { return m_Registro.Abierto() ? m_Registro.Ruta() : m_Ruta; }
    bool Activo() const { return m_Registro.Abierto(); }

    /**
     * Creates the file for a call that starts and puts it on disk. A file left
     * by a call that could not be stored is first set aside for Recuperar.
     */
    Resultado Comenzar(const Datos& datos);
    /**
     * The tick at `ms` (since the epoch): one store in place, and a flush to disk
     * once a minute away from the caller. A flush that failed is told here.
     */
    Resultado Anotar(qint64 ms);
    Resultado Anotar(const QDateTime& momento) { return Anotar(momento.toMSecsSinceEpoch()); }
    /** The call is stored (or given up on purpose): the file goes. */
    Resultado Terminar();
    /** The call could not be stored: the file stays, so that the next start stores it. */
    void Conservar();
    /**
     * The call is about to be stored, or waits to be: the file is put on disk,
     * closed and set aside under a name Recuperar knows (a new call then starts
     * a file of its own). Valor is where the file is now (empty when there is
     * none), to be removed once the call is stored; a failure still gives it.
     */
    ResultadoDe<QString> Apartar();

    int Escrituras() const { return m_Escrituras; }
    /** Flushes to disk asked for: at the start and then at most once a minute. */
    int Sincronizaciones() const { return m_Sincronizaciones; }

    static QByteArray Codificar(const Datos& datos);
    static ResultadoDe<Datos> Decodificar(const QByteArray& bytes);

    /** The call a stop at the last tick would store, and whether it is long enough. */
    static Llamada Registro(const Datos& datos);
    static bool SeGuarda(const Datos& datos, const QString& noAceptar);

    /**
     * At start-up: stores in `registro` every call left in `carpeta` (the one
     * that was running, and any that could not be stored), as a stop at its last
     * tick would have stored it, then removes its file. A call the log already
     * holds is not stored again. A file that is not a checkpoint (damaged, not a
     * regular file, of another size) is set aside under a name that ends in ".danada".
     */
    static QList<Recuperacion> Recuperar(const QString& carpeta, const QString& registro,
                                         const QString& noAceptar);

    /** Removes the file of a call stored at last. */
    static Resultado Quitar(const QString& ruta);

private:
    Resultado ComenzarEn(const QString& ruta);

    QString m_Ruta;
    QString m_Reserva;
    RegistroFijo m_Registro;
    Datos m_Datos;
    qint64 m_InicioMs = 0;
    qint64 m_UltimaSincronizacionMs = 0;
    int m_Escrituras = 0;
    int m_Sincronizaciones = 0;
    QString m_FalloDisco; ///< why the last flush failed, until one works
    int m_ErrorDisco = 0;
    int m_SincronizadasAlFallar = 0;
};
