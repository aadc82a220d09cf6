// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

/**
 * A key held down belongs to the window it was pressed in. Installed on the application,
 * it drops the repeats of a key whose press went to another window: Return or Escape held
 * a moment too long on a box would otherwise answer the box that opens in its place (the
 * put-off rollover after its notice, a question after another) before anybody sees it.
 * A key pressed afresh in the new window, and its repeats, reach it as usual.
 */
class TeclasRepetidas : public QObject
{
    Q_OBJECT

public:
    /** Installs one on the application (once). */
    static void Instalar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TeclasRepetidas(QObject* padre);

    /** A key pressed: the window its press went to, and when it was last let go. */
    struct Pulsada
    {
        QPointer<QWidget> Ventana;
        bool Suelta = false;
        quint64 SueltaEn = 0; ///< the window system's time of that release; 0 when unknown
    };

    QHash<int, Pulsada> m_Pulsadas;
};
