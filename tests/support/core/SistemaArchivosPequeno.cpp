// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/SistemaArchivosPequeno.h"

#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

// Mounts the tmpfs only when running as root with a valid temporary folder; otherwise, or if the
// mount fails, m_Montado stays false and the destructor unmounts nothing.
SistemaArchivosPequeno::SistemaArchivosPequeno(int kilobytes)
{
    if (::geteuid() != 0 || !m_Carpeta.isValid())
        return;
    const QByteArray opciones = "size=" + QByteArray::number(kilobytes) + "k";
    m_Montado = ::mount("tmpfs", QFile::encodeName(m_Carpeta.path()).constData(), "tmpfs", 0,
                        opciones.constData()) == 0;
}

SistemaArchivosPequeno::~SistemaArchivosPequeno()
{
    // This runs before m_Carpeta removes its folder; MNT_DETACH detaches the mount even with files
    // still open.
    if (m_Montado)
        ::umount2(QFile::encodeName(m_Carpeta.path()).constData(), MNT_DETACH);
}

bool SistemaArchivosPequeno::Llenar()
{
    QFile relleno(Carpeta() + QStringLiteral("/relleno"));
    if (!relleno.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bloque(4096, 'x');
    // Flushing each block makes the lack of room show here instead of staying hidden in QFile's
    // buffer.
    while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
    }
    // Whatever the last flush left in the buffer cannot fit; drop it.
    relleno.close();
    return true;
}
