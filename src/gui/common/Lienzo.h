// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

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

    /** What the picture shows at a point, for the tooltip; empty shows none. */
    using Consejo = std::function<QString(const QPoint& punto)>;
    /** The tooltips of the image now shown, until the next one (none by default). */
    void PonerConsejos(Consejo consejo);
    /** The tooltip at that point, as the pointer resting there shows it. */
    QString ConsejoEn(const QPoint& punto) const;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QImage m_Imagen;
    Consejo m_Consejo;
};
