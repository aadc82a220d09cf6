// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

#include <optional>

/**
 * A Python yardstick run as a child process that times itself: each line it is sent asks for
 * one run, and it answers with a line of the nanoseconds that run took and then its own
 * figures ("nanoseconds calls …"), so that the benchmark can check what it did.
 */
class HijoPython
{
public:
    /** The script run by python3 (program), with no arguments. */
    HijoPython(const QString& programa, const QString& guion);
    /** Ends the child: its input closed, and killed if it does not end then. */
    ~HijoPython();

    HijoPython(const HijoPython&) = delete;
    HijoPython& operator=(const HijoPython&) = delete;

    bool Iniciar();

    struct Respuesta
    {
        double Segundos = 0;
        QList<QByteArray> Cifras; ///< the fields after the time
    };
    /** One run asked with pedido (its line, without the end of line); empty with no answer. */
    std::optional<Respuesta> Pedir(const QByteArray& pedido);

private:
    QProcess m_Proceso;
};
