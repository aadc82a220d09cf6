// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RetencionResumenes.h"

#include "history/ResumenesPendientes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

// Polls for a file and holds the summaries through ResumenesPendientes until it is gone. The first
// look is taken in the constructor, so the hold is already on when it returns; with no file at
// that point the timer is not started and nothing is held later.
RetencionResumenes::RetencionResumenes(const QString& ruta, QObject* padre)
    : QObject(padre)
    , m_Ruta(ruta)
    , m_Reloj(new QTimer(this))
{
    m_Reloj->setInterval(100);
    connect(m_Reloj, &QTimer::timeout, this, &RetencionResumenes::Mirar);
    Mirar();
    if (m_Retenidos)
        m_Reloj->start();
}

void RetencionResumenes::InstalarSiSePide()
{
    static bool instalada = false;
    const QString ruta = qEnvironmentVariable("TARIMETRO_RETENER_RESUMENES");
    if (instalada || ruta.isEmpty() || !qApp)
        return;
    instalada = true;
    // The application owns the object and deletes it at the end.
    new RetencionResumenes(ruta, qApp);
    std::fputs("retencion-resumenes activa\n", stderr);
    std::fflush(stderr);
}

void RetencionResumenes::Mirar()
{
    // Once let go it stays so: the file is the test's, made before the start.
    if (m_Soltados)
        return;
    const bool retener = QFileInfo::exists(m_Ruta);
    // Retener() is called only when the state changes, not at every tick.
    if (retener != m_Retenidos) {
        m_Retenidos = retener;
        ResumenesPendientes::Retener(retener);
    }
    if (!retener) {
        m_Soltados = true;
        m_Reloj->stop();
    }
}
