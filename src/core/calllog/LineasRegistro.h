// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/ArchivoLlamadas.h"

#include <QString>

#include <cstring>

/** What the reader and the writer of a log agree on: where a line ends, and its limits. */
namespace LineasRegistro {

// Day numbers (from 30/12/1899) of the first and the last day a date literal can hold.
inline constexpr double PrimerDia = -657434.0; // 1 January 100
inline constexpr double UltimoDia = 2958465.0; // 31 December 9999

inline bool EsEspacio(char c)
{
    return c == ' ' || c == '\t';
}

/** The first CR or LF from p on, or fin: where the reader ends a line. */
inline const char* FinDeLinea(const char* p, const char* fin)
{
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(fin - p));
    const char* final = lf ? static_cast<const char*>(lf) : fin;
    const void* cr = std::memchr(p, '\r', static_cast<size_t>(final - p));
    return cr ? static_cast<const char*>(cr) : final;
}

/** The reason given for a file too large to be a log. */
QString MotivoDemasiadoGrande(qint64 tamano);

} // namespace LineasRegistro
