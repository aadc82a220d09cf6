// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/**
 * The desktop's player of wave files. Playing is asynchronous and a new sound
 * cuts off the one still playing; a file that cannot be played gives the
 * desktop's beep. The player itself (Qt Multimedia) is a module loaded at the
 * first sound, from beside the program; without it every sound is a beep.
 * Tests install a player of their own.
 */
class ReproductorOndas
{
public:
    virtual ~ReproductorOndas();

    virtual void Reproducir(const QString& archivo);

    static ReproductorOndas& Actual();
    /** Installs a player (nullptr brings back the real one). The caller keeps ownership. */
    static void Instalar(ReproductorOndas* reproductor);

    /** Where the program in carpetaPrograma finds its sound module. */
    static QString RutaModulo(const QString& carpetaPrograma);
};
