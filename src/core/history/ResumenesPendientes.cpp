// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ResumenesPendientes.h"

#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>

namespace {

/** The logs read at once: each holds a whole log in memory. */
constexpr int MaximoHilos = 4;

// Reads a list of logs on several threads and gathers their entries for another thread to take. In
// run, this thread and its helpers draw positions in m_Rutas from a shared counter, ask Seguir
// before each log, and append what they read to m_Leidos, which Tomar empties. The hold kept here
// is one for the whole process, so Retener acts on every object, while m_Parar stops just its own.
struct Retencion
{
    QMutex Cerrojo;
    QWaitCondition Cambio;
    bool Retenidos = false;
};

Retencion& LaRetencion()
{
    static Retencion retencion;
    return retencion;
}

} // namespace

ResumenesPendientes::ResumenesPendientes(const QStringList& rutas, QObject* padre)
    : QThread(padre)
    , m_Rutas(rutas)
{
    setObjectName(QStringLiteral("ResumenesPendientes"));
}

ResumenesPendientes::~ResumenesPendientes()
{
    // Without this, wait would last until the whole list had been read.
    Parar();
    wait();
}

void ResumenesPendientes::Parar()
{
    m_Parar = true;
    Retencion& r = LaRetencion();
    // Seguir holds this lock from its test of m_Parar until it waits, so the wake cannot fall
    // between the two and be missed.
    const QMutexLocker cerrojo(&r.Cerrojo);
    r.Cambio.wakeAll();
}

void ResumenesPendientes::Retener(bool retener)
{
    Retencion& r = LaRetencion();
    const QMutexLocker cerrojo(&r.Cerrojo);
    r.Retenidos = retener;
    r.Cambio.wakeAll();
}

bool ResumenesPendientes::Seguir()
{
    Retencion& r = LaRetencion();
    QMutexLocker cerrojo(&r.Cerrojo);
    while (r.Retenidos && !m_Parar)
        r.Cambio.wait(&r.Cerrojo);
    return !m_Parar;
}

QVector<Historial::Periodo> ResumenesPendientes::Tomar()
{
    const QMutexLocker cerrojo(&m_Cerrojo);
    QVector<Historial::Periodo> leidos;
    leidos.swap(m_Leidos);
    return leidos;
}

// With 8 cores, 7 are cut to 4 threads, and two logs need only 2. An empty list starts no helper.
void ResumenesPendientes::run()
{
    // A few logs side by side, a core left to the window that shows them.
    const int hilos = std::min(std::clamp(QThread::idealThreadCount() - 1, 1, MaximoHilos),
                               static_cast<int>(m_Rutas.size()));
    std::atomic_int siguiente{0};
    const auto leer = [&] {
        for (int i = siguiente++; i < m_Rutas.size(); i = siguiente++) {
            if (!Seguir())
                return;
            Historial::Periodo periodo =
                Historial::LeerEntrada(m_Rutas.at(i), Historial::Resumenes::LeerYActualizar);
            // Noted under the lock but used after it, so a listener called directly can call Tomar
            // without a deadlock.
            bool primero = false;
            {
                const QMutexLocker cerrojo(&m_Cerrojo);
                primero = m_Leidos.isEmpty();
                m_Leidos.append(std::move(periodo));
            }
            ++m_Hechos;
            // One notice for what piles up until it is taken.
            if (primero)
                emit Avance();
        }
    };
    QThreadPool ayudantes;
    ayudantes.setMaxThreadCount(std::max(1, hilos - 1));
    ayudantes.setThreadPriority(QThread::LowPriority);
    for (int h = 1; h < hilos; ++h)
        ayudantes.start(leer);
    leer();
    // The helpers use siguiente and leer by reference: they must finish before run returns.
    ayudantes.waitForDone();
}
