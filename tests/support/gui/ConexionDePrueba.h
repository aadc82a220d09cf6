// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/OnlineControl.h"

/** A dial-up link the test brings up and down. Installed while it lives. */
class ConexionDePrueba : public OnlineControl
{
public:
    ConexionDePrueba() { OnlineControl::Instalar(this); }
    ~ConexionDePrueba() override { OnlineControl::Instalar(nullptr); }

    bool Connected() const override { return Conectada; }

    bool Conectada = false;
};
