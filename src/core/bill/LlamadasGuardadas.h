// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QString>
#include <QStringList>

/**
 * Every stored call, wherever it is kept: the current log, the previous period's and the
 * history's periods. A call that two files hold (a period kept in the history that is also
 * "antiguas.rdl") is counted once. Files are only read.
 */
class LlamadasGuardadas
{
public:
    struct Reunion
    {
        Llamadas Lista;
        /** One sentence for each file that exists and could not be read: its calls are missing. */
        QStringList Avisos;
    };

    /** llamadas and antiguas, then each period's file of the folder historial, by name. */
    static QStringList Archivos(const QString& llamadas, const QString& antiguas,
                                const QString& historial);

    /** The calls of the files, in their order; a file that does not exist is no failure. */
    static Reunion Reunir(const QStringList& rutas);
};
