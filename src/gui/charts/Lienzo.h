// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

/**
 * A picture surface that keeps the image of its last drawing and shows it as it
 * is until the next drawing: a chart is never recomputed behind the user's back.
 */
class Lienzo : public QWidget
{
    Q_OBJECT

public:
    explicit Lienzo(QWidget* padre = nullptr);

    /** A blank image of the widget's current size, to draw on and hand back with PonerImagen. */
    QImage ImagenNueva() const;
    void PonerImagen(const QImage& imagen);
    const QImage& Imagen() const { return m_Imagen; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QImage m_Imagen;
};
