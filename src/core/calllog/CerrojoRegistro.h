// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

/**
 * An advisory lock on one call log, held while it lives: every writer of a log
 * takes it for its whole read-check-write, so that a call appended by one
 * process is never undone by the rewrite of another. The lock is an flock on
 * a file beside the log ("llamadas.rdl.cerrojo"), which the system lets go of
 * when its holder dies, so a killed program never leaves the log locked. The
 * file is removed when the lock is let go.
 *
 * Within one thread the lock nests: an operation that holds it may call others
 * that take it again.
 */
class CerrojoRegistro
{
public:
    static constexpr std::chrono::milliseconds EsperaNormal{5000};

    explicit CerrojoRegistro(const QString& rutaRegistro,
                             std::chrono::milliseconds espera = EsperaNormal);
    ~CerrojoRegistro();

    CerrojoRegistro(const CerrojoRegistro&) = delete;
    CerrojoRegistro& operator=(const CerrojoRegistro&) = delete;

    bool Tomado() const { return m_Tomado; }
    /** Why the lock could not be taken, in Spanish, for the user. */
    QString Motivo() const { return m_Motivo; }

    static QString RutaCerrojo(const QString& rutaRegistro);

private:
    QString m_Clave;
    QByteArray m_Nombre;
    int m_Descriptor = -1;
    bool m_Tomado = false;
    bool m_Anidado = false;
    QString m_Motivo;
};
