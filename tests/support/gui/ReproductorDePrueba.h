// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ReproductorOndas.h"

#include <QStringList>

#include <functional>

/** A silent player that records what it was asked to play. Installed while it lives. */
class ReproductorDePrueba : public ReproductorOndas
{
public:
    ReproductorDePrueba() { ReproductorOndas::Instalar(this); }
    ~ReproductorDePrueba() override { ReproductorOndas::Instalar(nullptr); }

    void Reproducir(const QString& archivo) override
    {
        Reproducidos.append(archivo);
        if (AlReproducir)
            AlReproducir(archivo);
    }

    QStringList Reproducidos;
    /** Called at each sound, to see what else had happened by then. */
    std::function<void(const QString&)> AlReproducir;
};
