// SPDX-License-Identifier: GPL-3.0-or-later
#include "HijoPython.h"

// Talks to a child process over its pipes, one line out and one line back. Iniciar must succeed
// first; each Pedir then blocks until a whole line has arrived or a minute passes without new
// data.
HijoPython::HijoPython(const QString& programa, const QString& guion)
{
    m_Proceso.setProgram(programa);
    m_Proceso.setArguments({guion});
    m_Proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

HijoPython::~HijoPython()
{
    if (m_Proceso.state() == QProcess::NotRunning)
        return;
    m_Proceso.closeWriteChannel();
    if (!m_Proceso.waitForFinished(5000))
        m_Proceso.kill();
}

bool HijoPython::Iniciar()
{
    m_Proceso.start();
    return m_Proceso.waitForStarted();
}

std::optional<HijoPython::Respuesta> HijoPython::Pedir(const QByteArray& pedido)
{
    m_Proceso.write(pedido + '\n');
    while (!m_Proceso.canReadLine()) {
        if (!m_Proceso.waitForReadyRead(60000))
            return std::nullopt;
    }
    // The first field must be a number: "1500 3" gives 1.5e-6 seconds and leaves "3" as the only
    // figure, since takeFirst removes the time from campos.
    QList<QByteArray> campos = m_Proceso.readLine().trimmed().split(' ');
    bool numero = false;
    const double nanosegundos = campos.takeFirst().toDouble(&numero);
    if (!numero)
        return std::nullopt;
    return Respuesta{nanosegundos * 1e-9, campos};
}
