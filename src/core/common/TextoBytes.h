// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Dinero.h"

#include <QDate>
#include <QtGlobal>

/**
 * A short line of digits and separators built in place, for the log's lines and the
 * exports: a QByteArray append per digit is slow. It holds 192 bytes; the longest
 * line it takes, the fixed part of an exported call in JSON, is 144.
 */
class TextoBytes
{
public:
    void Caracter(char c)
    {
        Q_ASSERT(m_Largo < qsizetype(sizeof m_Bytes));
        m_Bytes[m_Largo++] = c;
    }
    void Cadena(const char* c)
    {
        while (*c)
            Caracter(*c++);
    }
    void Cifras(quint64 n, int minimo)
    {
        char cifras[20];
        int k = 0;
        do {
            cifras[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        for (int i = k; i < minimo; ++i)
            Caracter('0');
        while (k > 0)
            Caracter(cifras[--k]);
    }
    void Entero(qint64 n)
    {
        if (n < 0)
            Caracter('-');
        Cifras(n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n), 1);
    }
    /** The file form of an amount, as Dinero::TextoArchivo writes it. */
    void Importe(Dinero importe)
    {
        const qint64 d = importe.Diezmilesimas();
        const quint64 magnitud = d < 0 ? 0 - static_cast<quint64>(d) : static_cast<quint64>(d);
        if (d < 0)
            Caracter('-');
        Cifras(magnitud / 10000, 1);
        quint64 fraccion = magnitud % 10000;
        if (fraccion == 0)
            return;
        int cifras = 4;
        while (fraccion % 10 == 0) {
            fraccion /= 10;
            --cifras;
        }
        Caracter('.');
        Cifras(fraccion, cifras);
    }
    /** yyyy-MM-dd, for a year of 1 to 9999. */
    void Fecha(const QDate& fecha)
    {
        Cifras(static_cast<quint64>(fecha.year()), 4);
        Caracter('-');
        Cifras(static_cast<quint64>(fecha.month()), 2);
        Caracter('-');
        Cifras(static_cast<quint64>(fecha.day()), 2);
    }
    /** hh:mm:ss of a second of the day. */
    void Hora(int segundos)
    {
        Cifras(static_cast<quint64>(segundos / 3600), 2);
        Caracter(':');
        Cifras(static_cast<quint64>(segundos % 3600 / 60), 2);
        Caracter(':');
        Cifras(static_cast<quint64>(segundos % 60), 2);
    }

    const char* Datos() const { return m_Bytes; }
    qsizetype Largo() const { return m_Largo; }

private:
    char m_Bytes[192];
    qsizetype m_Largo = 0;
};
