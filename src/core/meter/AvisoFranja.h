// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/TablaTarifas.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

/**
 * The notices of the bands for a running call, when the user asked for them
 * (AvisoFranjaSINO): at its start, when it starts in a band dearer than the one
 * that follows later the same day, when that cheaper band begins; and whenever the
 * band changes during the call. One object follows one call at a time.
 */
class AvisoFranja
{
public:
    /**
     * A call starts at momento under tarifa (a public holiday charged as a Sunday
     * with festivos): the notice due now, empty for none. Off, the call is not followed.
     */
    QString Iniciar(bool activo, const QString& tarifa, const QDateTime& momento, bool festivos,
                    const QLocale& local = QLocale());
    /** A tick of the call at momento: the notice of a change of band, empty for none. */
    QString Tick(const QDateTime& momento, const QLocale& local = QLocale());

private:
    bool m_Activo = false;
    QString m_Tarifa;
    bool m_Festivos = false;
    std::optional<Tarifas::Franja> m_Franja; ///< the band of the last look
};
