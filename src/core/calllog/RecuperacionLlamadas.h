// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Resultado.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

/**
 * What can still be read of a log that does not read whole, and the copy of it
 * kept before anything of it is rewritten. Lines are numbered as the reader of
 * ArchivoLlamadas numbers them, so that the line it names is the one found here.
 */
namespace RecuperacionLlamadas {

/** Correcta: the file could be read; false with Motivo otherwise. */
struct [[nodiscard]] Recuperacion : Resultado
{
    QByteArray Bytes; ///< the whole file as it was read
    Llamadas Lista;   ///< every line that reads as a call, in order, at most MaximoLlamadas
    QVector<int> LineasDanadas; ///< 1-based, in order
    int Sobrantes = 0;          ///< good calls left out because the list was full

    bool Danado() const { return !LineasDanadas.isEmpty() || Sobrantes > 0; }
};

Recuperacion Recuperar(const QByteArray& bytes);
Recuperacion RecuperarArchivo(const QString& ruta);

/**
 * The name of the copy of a damaged log, beside it: "llamadas.rdl" gives
 * "llamadas-danado-19990307-120000.rdl", numero 2 "llamadas-danado-19990307-120000-2.rdl".
 * The extension stays last so that the copy can be opened like any log.
 */
QString NombreCopia(const QString& ruta, const QDateTime& momento, int numero = 1);

/** Motivo: why no copy could be made, for the user. */
struct [[nodiscard]] Copia : Resultado
{
    QString Ruta; ///< the copy made
};

/** Writes bytes to the first free NombreCopia of ruta; never replaces a file already there. */
Copia GuardarCopia(const QString& ruta, const QByteArray& bytes, const QDateTime& momento);

/**
 * Whether a copy of `copiados` still holds everything of `actuales` that a
 * rewrite with the good calls alone would drop: the file is the copy, or the
 * copy followed by whole calls appended since.
 */
bool CopiaCubre(const QByteArray& copiados, const QByteArray& actuales);

/** Motivo: why the file is not to be rewritten. */
struct [[nodiscard]] Relectura : Resultado
{
    Recuperacion Lectura;
    QString CopiaNueva; ///< a further copy made, empty when the earlier one was enough
};

/**
 * The calls of a damaged log about to be rewritten with its good lines alone.
 * `copiados` are the bytes copied when the user chose to open it; when the file
 * has changed since in a way that copy does not hold, a new copy is made first,
 * and when that fails the file must not be rewritten.
 */
Relectura ReleerParaReescribir(const QString& ruta, const QByteArray& copiados,
                               const QDateTime& momento);

/** "la línea 3", "las líneas 3, 7 y 9", the first ten of a longer list and how many more. */
QString TextoLineas(const QVector<int>& lineas);

/** What can be read and what cannot, in a sentence or two for the user. */
QString TextoRecuperacion(const Recuperacion& recuperacion);

} // namespace RecuperacionLlamadas
