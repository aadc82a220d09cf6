// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLabel>

/**
 * A label that answers a click of the left button (and, when it takes the focus,
 * the space bar and Enter), with a background colour of its own. A disabled
 * label does not answer. With the focus it shows the style's focus frame.
 */
class EtiquetaPulsable : public QLabel
{
    Q_OBJECT

public:
    explicit EtiquetaPulsable(const QString& texto = QString(), QWidget* padre = nullptr);

    /** Paints the background in every state of the label, enabled or not. */
    void PonerFondo(const QColor& color);
    QColor Fondo() const { return m_Fondo; }

signals:
    void Pulsada();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor m_Fondo;
    bool m_Pulsando = false;
};
