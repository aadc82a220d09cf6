// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/**
 * The running call kept on disk, so that a crash or a power cut does not lose
 * it: a small file of its own beside the log ("llamada-en-curso") with what a
 * stop needs to store the call as it stood at its last tick. Each tick rewrites
 * the record in place; it reaches the disk at the start of the call and then at
 * most once a minute. At start-up Recuperar stores a call left behind.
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
        enum class Resultado {
            Guardada,   ///< stored in the log
            YaGuardada, ///< the log already held it (a crash after the append)
            NoSeGuarda, ///< too short to be stored, as at a stop
            Danada,     ///< the file does not read as a call: set aside
            NoGuardada, ///< the log refused it: the file stays for the next start
        };
        Resultado Estado = Resultado::Danada;
        Llamada Registro; ///< the call, when the file could be read
        /** For the user; empty when there is nothing to say. */
        QString Mensaje;
        bool EsError() const
        {
            return Estado == Resultado::Danada || Estado == Resultado::NoGuardada;
        }
    };

    static constexpr int TamanoRegistro = 128;
    static constexpr qint64 SegundosEntreSincronizaciones = 60;
    static const QString NombreArchivo;

    /** The checkpoint of a call in `carpeta`, the folder of "llamadas.rdl". */
    explicit RespaldoLlamada(const QString& carpeta);
    /** Closes the file and leaves it: only Terminar removes it. */
    ~RespaldoLlamada();

    RespaldoLlamada(const RespaldoLlamada&) = delete;
    RespaldoLlamada& operator=(const RespaldoLlamada&) = delete;

    QString Ruta() const { return m_Ruta; }
    bool Activo() const { return m_Descriptor >= 0; }
    /** Why the last operation failed. The call goes on all the same, only unprotected. */
    QString Motivo() const { return m_Motivo; }

    /**
     * Creates the file for a call that starts and puts it on disk. A file left
     * by a call that could not be stored is first set aside for Recuperar.
     */
    bool Comenzar(const Datos& datos);
    /** The tick at `momento`: one write in place, a flush to disk once a minute. */
    bool Anotar(const QDateTime& momento);
    /** The call is stored (or given up on purpose): the file goes. */
    void Terminar();
    /** The call could not be stored: the file stays, so that the next start stores it. */
    void Conservar();
    /**
     * The call is about to be stored, or waits to be: the file is closed and set
     * aside under a name Recuperar knows (a new call then starts a file of its own).
     * Returns where the file is now, to be removed once the call is stored; empty
     * when there is none.
     */
    QString Apartar();

    int Escrituras() const { return m_Escrituras; }
    int Sincronizaciones() const { return m_Sincronizaciones; }

    static QByteArray Codificar(const Datos& datos);
    static std::optional<Datos> Decodificar(const QByteArray& bytes, QString* motivo = nullptr);

    /** The call a stop at the last tick would store, and whether it is long enough. */
    static Llamada Registro(const Datos& datos);
    static bool SeGuarda(const Datos& datos, const QString& noAceptar);

    /**
     * At start-up: stores in `registro` every call left in `carpeta` (the one
     * that was running, and any that could not be stored), as a stop at its last
     * tick would have stored it, then removes its file. A call the log already
     * holds is not stored again. A damaged file is set aside under a name that
     * ends in ".danada".
     */
    static QList<Recuperacion> Recuperar(const QString& carpeta, const QString& registro,
                                         const QString& noAceptar);

private:
    static QByteArray CodificarMs(const Datos& datos, qint64 inicio, qint64 ultimo);
    bool Escribir();
    bool Sincronizar();

    QString m_Ruta;
    int m_Descriptor = -1;
    Datos m_Datos;
    qint64 m_InicioMs = 0;
    qint64 m_UltimoMs = 0;
    qint64 m_UltimaSincronizacionMs = 0;
    QString m_Motivo;
    int m_Escrituras = 0;
    int m_Sincronizaciones = 0;
};
