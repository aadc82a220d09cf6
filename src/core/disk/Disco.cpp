// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/Disco.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Disco {

bool SincronizarCarpetaDe(const QString& ruta)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool correcto = ::fsync(fd) == 0;
    ::close(fd);
    return correcto;
#else
    Q_UNUSED(ruta);
    return true;
#endif
}

} // namespace Disco
