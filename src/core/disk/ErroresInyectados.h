// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/**
 * A failing device for the program's own file writes: a test says which step
 * of which file's write fails, and with which errno, and the disk module
 * (Disco, RegistroFijo) fails there as a disk would. Only they consult it;
 * nothing is injected in the program itself.
 */
class ErroresInyectados
{
public:
    enum class Operacion {
        Escritura,      ///< the bytes (half of them reach the file)
        Sincronizacion, ///< the flush of the file
        Renombrado,     ///< the rename that puts a replaced file in place
        Creacion,       ///< the creation of a new file
        Borrado,        ///< the removal of a file
        Carpeta,        ///< the flush of the folder's entries
        Perdida,        ///< a write another library does: reported done, nothing kept
        SinExclusivo,   ///< a rename that must not replace: the file system cannot (EINVAL)
    };

    /**
     * From now on, operacion fails with error on every file whose path ends with
     * sufijo: from its desde-th time on (1 = the first), veces times (−1: always).
     */
    static void Inyectar(Operacion operacion, int error, const QString& sufijo, int desde = 1,
                         int veces = -1);
    static void Quitar();

    /** The errno with which this operacion on ruta must fail, or 0; counts it. */
    static int Error(Operacion operacion, const QString& ruta);
};
