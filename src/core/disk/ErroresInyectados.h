// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/**
 * A failing device for the program's own file writes: a test says which
 * operation on which file fails, and with which errno, and the file layer
 * fails there as a disk would. Nothing is injected in the program itself.
 */
class ErroresInyectados
{
public:
    enum class Operacion { Escritura, Sincronizacion, Renombrado };

    /** From now on, operacion fails with error on every file whose path ends with sufijo. */
    static void Inyectar(Operacion operacion, int error, const QString& sufijo);
    static void Quitar();

    /** The errno with which operacion on ruta must fail, or 0. */
    static int Error(Operacion operacion, const QString& ruta);
};
