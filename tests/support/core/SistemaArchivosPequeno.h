// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

/**
 * A tiny tmpfs mounted on a temporary folder, to make writes fail for want of
 * room. Mounting needs root; Montado() says whether it worked.
 */
class SistemaArchivosPequeno
{
public:
    explicit SistemaArchivosPequeno(int kilobytes);
    ~SistemaArchivosPequeno();

    bool Montado() const { return m_Montado; }
    QString Carpeta() const { return m_Carpeta.path(); }
    /** Fills the free room with a file of its own. */
    bool Llenar();

private:
    QTemporaryDir m_Carpeta;
    bool m_Montado = false;
};
