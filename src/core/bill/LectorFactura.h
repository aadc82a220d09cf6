// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Factura.h"
#include "common/Resultado.h"

#include <QByteArray>
#include <QString>

/**
 * Reads the operator's list of calls as users really have it: a text table with a
 * header row (title lines above it and blank or total lines below the calls are
 * skipped), its fields separated by ";", "," or a tab, quoted or not; UTF-8 with or
 * without a byte-order mark, or Latin-1; CR LF or LF. A line that cannot be read is
 * kept in Factura::Ilegibles with its number and why; the rest is still read. The
 * file itself is only ever read.
 */
class LectorFactura
{
public:
    /** Larger than any bill: refused before it is read. */
    static constexpr qint64 MaximoBytes = 50 * 1024 * 1024;

    /**
     * The whole file; fails with one reason (without the file's name) when it does not
     * exist, is no regular file (a FIFO would never end), is larger than MaximoBytes,
     * cannot be read, or holds no table of calls.
     */
    static ResultadoDe<Factura> Leer(const QString& ruta);
    static ResultadoDe<Factura> LeerBytes(const QByteArray& bytes);

    /** A text of the file as a message may repeat it: control characters as "?", cut at maximo. */
    static QString Visible(QStringView texto, qsizetype maximo = 40);
};
