// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

/**
 * The answer of an operation that can fail: whether it worked and, when not,
 * why, in a sentence in Spanish for the user. No caller drops one unseen: a
 * deliberate drop is written (void) with a comment saying why. An answer that
 * tells more (the file concerned, a count) derives from it, and says
 * [[nodiscard]] again, since the mark is not inherited.
 */
struct [[nodiscard]] Resultado
{
    bool Correcta = false;
    QString Motivo;
    int Error = 0; ///< the system's errno behind a failure, when there is one

    static Resultado Bien() { return Resultado{true, QString(), 0}; }
    static Resultado Fallo(const QString& motivo, int error = 0)
    {
        return Resultado{false, motivo, error};
    }
};

/** The same, with what the operation gives when it works. */
template<typename T>
struct [[nodiscard]] ResultadoDe : Resultado
{
    T Valor{};

    static ResultadoDe Bien(T valor)
    {
        ResultadoDe r;
        r.Correcta = true;
        r.Valor = std::move(valor);
        return r;
    }
    static ResultadoDe Fallo(const QString& motivo, int error = 0)
    {
        ResultadoDe r;
        r.Motivo = motivo;
        r.Error = error;
        return r;
    }
};
