// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BandejaSistema.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>

/** A notification area that records what it is given. Installed while it lives. */
class BandejaDePrueba : public BandejaSistema
{
public:
    BandejaDePrueba() { BandejaSistema::Instalar(this); }
    ~BandejaDePrueba() override { BandejaSistema::Instalar(nullptr); }

    bool Disponible() const override { return HayBandeja; }

    void Anadir(const QIcon& icono, const QString& consejo, QMenu* menu) override
    {
        ++Anadidos;
        Puesto = true;
        Icono = icono;
        Consejo = consejo;
        Menu = menu;
        Consejos.append(consejo);
    }
    void PonerImagen(const QIcon& icono) override
    {
        Icono = icono;
        Iconos.append(icono);
    }
    void PonerConsejo(const QString& consejo) override
    {
        Consejo = consejo;
        Consejos.append(consejo);
    }
    void Eliminar() override
    {
        ++Eliminados;
        Puesto = false;
    }

    void Notificar(const QString& titulo, const QString& texto) override
    {
        if (Puesto && HayBandeja)
            Notificaciones.append(titulo + QLatin1Char('|') + texto);
    }

    /** The user double-clicks the icon. */
    void DobleClicar() { emit DobleClic(); }

    bool HayBandeja = true;
    bool Puesto = false;
    int Anadidos = 0;
    int Eliminados = 0;
    QIcon Icono;
    QString Consejo;
    QPointer<QMenu> Menu;
    QStringList Consejos;       ///< every tooltip given, the first one with the icon included
    QList<QIcon> Iconos;        ///< every picture given after the icon was added
    QStringList Notificaciones; ///< "title|text" of each notice shown
};
