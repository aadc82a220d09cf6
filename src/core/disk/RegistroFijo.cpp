// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/RegistroFijo.h"

#include "common/ErroresArchivo.h"
#include "disk/ErroresInyectados.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// Keeps a small file mapped in memory and carries its changes to disk, on the caller's thread or
// on a worker started at the first request. Crear makes and maps the file; PedirSincronizacion
// raises m_Pedida, and Trabajar takes it up and runs Volcar. A failure there waits in m_Error
// until FalloPendiente or Sincronizar collects it. m_Cerrojo guards the flags and that error but
// not the mapping, so Cerrar joins the worker before it unmaps.
RegistroFijo::~RegistroFijo()
{
    Cerrar();
}

Disco::Resultado RegistroFijo::Crear(const QString& ruta, const QByteArray& bytes)
{
    Cerrar();
    const Disco::Resultado creado = Disco::CrearNuevo(ruta, bytes);
    if (!creado.Correcta)
        return creado;
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    void* mapa = fd < 0 ? MAP_FAILED
                        : ::mmap(nullptr, static_cast<size_t>(bytes.size()), PROT_READ | PROT_WRITE,
                                 MAP_SHARED, fd, 0);
    if (mapa == MAP_FAILED) {
        // Saved before ::close, which may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return Disco::Resultado::Fallo(
            QStringLiteral("No se puede abrir: %1").arg(ErroresArchivo::Motivo(error)), error);
    }
    m_Ruta = ruta;
    m_Descriptor = fd;
    m_Mapa = static_cast<char*>(mapa);
    m_Tamano = bytes.size();
    // Starts at one: putting the new file on disk counts as its first flush.
    m_Sincronizaciones = 1;
    return Disco::Resultado::Bien();
}

int RegistroFijo::Volcar()
{
    // An injected failure fails the flush itself (on an address that starts no page), so that
    // a test sees the flush asked of the system.
    const int inyectado =
        ErroresInyectados::Error(ErroresInyectados::Operacion::Sincronizacion, m_Ruta);
    if (::msync(inyectado != 0 ? m_Mapa + 1 : m_Mapa, static_cast<size_t>(m_Tamano), MS_SYNC) != 0)
        return inyectado != 0 ? inyectado : errno;
    ++m_Sincronizaciones;
    return 0;
}

void RegistroFijo::Trabajar()
{
    std::unique_lock<std::mutex> bloqueo(m_Cerrojo);
    for (;;) {
        // A request is looked at before m_Salir, so one still pending when Cerrar is called gets
        // its flush before the thread ends.
        m_Aviso.wait(bloqueo, [this] { return m_Pedida || m_Salir; });
        if (!m_Pedida)
            return;
        m_Pedida = false;
        m_EnCurso = true;
        // The flush runs unlocked so that callers need not wait for the disk. A request made
        // meanwhile raises m_Pedida again and causes one more flush; several made together merge
        // into one.
        bloqueo.unlock();
        const int error = Volcar();
        bloqueo.lock();
        m_EnCurso = false;
        if (error != 0) {
            m_Error = error;
            m_HayError = true;
        }
        m_Aviso.notify_all();
    }
}

void RegistroFijo::PedirSincronizacion()
{
    if (!m_Mapa)
        return;
    {
        const std::lock_guard<std::mutex> bloqueo(m_Cerrojo);
        m_Pedida = true;
    }
    if (!m_Hilo.joinable())
        m_Hilo = std::thread(&RegistroFijo::Trabajar, this);
    m_Aviso.notify_all();
}

Disco::Resultado RegistroFijo::FalloPendiente()
{
    // Spares the mutex in the usual case without errors; the error itself is read under the lock.
    if (!m_HayError.load(std::memory_order_relaxed))
        return Disco::Resultado::Bien();
    int error = 0;
    {
        const std::lock_guard<std::mutex> bloqueo(m_Cerrojo);
        error = m_Error;
        m_Error = 0;
        m_HayError = false;
    }
    return Disco::Resultado::Fallo(
        QStringLiteral("No se ha podido llevar al disco: ") + ErroresArchivo::Motivo(error), error);
}

Disco::Resultado RegistroFijo::Sincronizar()
{
    if (!m_Mapa)
        return Disco::Resultado::Fallo(QStringLiteral("No está abierto."));
    {
        std::unique_lock<std::mutex> bloqueo(m_Cerrojo);
        // Waits only for a flush already running. One merely asked for is cancelled, because the
        // Volcar below covers it.
        m_Aviso.wait(bloqueo, [this] { return !m_EnCurso; });
        m_Pedida = false;
    }
    const Disco::Resultado anterior = FalloPendiente();
    const int error = Volcar();
    if (error != 0)
        return Disco::Resultado::Fallo(QStringLiteral("No se ha podido llevar al disco: ") +
                                           ErroresArchivo::Motivo(error),
                                       error);
    return anterior;
}

void RegistroFijo::Cerrar()
{
    if (m_Hilo.joinable()) {
        {
            const std::lock_guard<std::mutex> bloqueo(m_Cerrojo);
            m_Salir = true;
        }
        m_Aviso.notify_all();
        m_Hilo.join();
    }
    // Lowered again so that a worker started after another Crear does not find the order to leave.
    m_Salir = false;
    m_Pedida = false;
    if (m_Mapa) {
        ::munmap(m_Mapa, static_cast<size_t>(m_Tamano));
        m_Mapa = nullptr;
    }
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    m_Tamano = 0;
}
