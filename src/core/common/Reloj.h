// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

/**
 * The one source of the current time. Every part of the program asks
 * Reloj::Actual(); tests install a clock of their own and move it.
 */
class Reloj
{
public:
    virtual ~Reloj();

    /** The current local date and time. */
    virtual QDateTime Ahora() const;

    QDate Hoy() const { return Ahora().date(); }

    static const Reloj& Actual();
    /** Installs a clock (nullptr brings back the system clock). The caller keeps ownership. */
    static void Instalar(const Reloj* reloj);
};
