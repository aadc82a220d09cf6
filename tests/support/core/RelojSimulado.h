// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Reloj.h"

/** A clock that stands still until the test moves it. Installed while it lives. */
class RelojSimulado : public Reloj
{
public:
    explicit RelojSimulado(const QDateTime& ahora = QDateTime(QDate(1999, 5, 23), QTime(12, 0)));
    ~RelojSimulado() override;

    QDateTime Ahora() const override { return m_Ahora; }

    void Poner(const QDateTime& ahora) { m_Ahora = ahora; }
    void Avanzar(qint64 segundos) { m_Ahora = m_Ahora.addSecs(segundos); }

private:
    QDateTime m_Ahora;
};
