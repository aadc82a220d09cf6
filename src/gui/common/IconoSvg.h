// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QString>

#include <memory>

class QSvgRenderer;

/**
 * An icon drawn from an SVG file by QSvgRenderer itself, at the size asked, and kept.
 * QIcon would first look up Qt's icon-engine plugins and load the SVG one: for the few
 * icons of the main window and the tray that costs a start more than drawing them.
 */
class IconoSvg : public QIconEngine
{
public:
    explicit IconoSvg(QString archivo);
    ~IconoSvg() override;

    static QIcon Crear(const QString& archivo);

    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override;
    QPixmap pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado) override;
    QSize actualSize(const QSize& tamano, QIcon::Mode modo, QIcon::State estado) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    /** The file read on first use, like Qt's own engine: nothing is parsed to make the icon. */
    QSvgRenderer& Dibujo();

    QString m_Archivo;
    std::shared_ptr<QSvgRenderer> m_Dibujo;
    QHash<quint64, QPixmap> m_Hechos; ///< drawn pixmaps, by size and mode
};
