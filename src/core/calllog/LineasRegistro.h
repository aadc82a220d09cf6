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

/** Whether one of the eight bytes of `palabra` is `byte`. */
inline bool TieneByte(quint64 palabra, unsigned char byte)
{
    constexpr quint64 Unos = 0x0101010101010101;
    constexpr quint64 Altos = 0x8080808080808080;
    const quint64 x = palabra ^ (Unos * byte);
    return ((x - Unos) & ~x & Altos) != 0; // a byte of x is zero
}

/** The first CR or LF from p on, or fin: where the reader ends a line. One pass, a word at a
 * time. */
inline const char* FinDeLinea(const char* p, const char* fin)
{
    while (fin - p >= 8) {
        quint64 palabra;
        std::memcpy(&palabra, p, sizeof palabra);
        if (TieneByte(palabra, '\r') || TieneByte(palabra, '\n'))
            break;
        p += 8;
    }
    while (p < fin && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

/** The reason given for a file too large to be a log. */
QString MotivoDemasiadoGrande(qint64 tamano);

} // namespace LineasRegistro
