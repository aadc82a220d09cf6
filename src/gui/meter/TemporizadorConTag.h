// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimer>

/**
 * A timer that carries a text of its own, its Tag, as a property of its class: reading or
 * changing it is a plain member's, where a dynamic property is looked up by name and
 * changing it sends the timer an event, twice a second while the tray icon blinks.
 */
class TemporizadorConTag : public QTimer
{
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE PonerTag)

public:
    explicit TemporizadorConTag(QObject* padre = nullptr);

    const QString& Tag() const { return m_Tag; }
    void PonerTag(const QString& tag) { m_Tag = tag; }

private:
    QString m_Tag;
};
