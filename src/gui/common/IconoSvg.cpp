// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IconoSvg.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

// Renders the SVG to a pixmap for each size and look, and serves later requests from what it has
// drawn. Painting goes through pixmap, which takes its final size from actualSize, looks in the
// kept pixmaps and only then renders. Both reach the renderer through Dibujo, so whichever runs
// first loads the file.
IconoSvg::IconoSvg(QString archivo)
    : m_Archivo(std::move(archivo))
{}

IconoSvg::~IconoSvg() = default;

QIcon IconoSvg::Crear(const QString& archivo)
{
    return QIcon(new IconoSvg(archivo));
}

QSvgRenderer& IconoSvg::Dibujo()
{
    if (!m_Dibujo)
        m_Dibujo = std::make_shared<QSvgRenderer>(m_Archivo);
    return *m_Dibujo;
}

QSize IconoSvg::actualSize(const QSize& tamano, QIcon::Mode, QIcon::State)
{
    QSize propio = Dibujo().defaultSize();
    if (propio.isEmpty())
        return tamano;
    // The drawing keeps its proportions inside the size asked: one of 48x24 asked at 32x32 gives
    // 32x16.
    propio.scale(tamano, Qt::KeepAspectRatio);
    return propio;
}

QPixmap IconoSvg::pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado)
{
    const QSize medida = actualSize(tamano, modo, estado);
    if (medida.isEmpty() || !Dibujo().isValid())
        return QPixmap();
    // The active look is the normal one; the others come from the style, as Qt's own.
    const QIcon::Mode dibujado = modo == QIcon::Active ? QIcon::Normal : modo;
    // The tray paints the icon at every blink: the key is cheap to make.
    const quint64 clave =
        (quint64(medida.width()) << 40) | (quint64(medida.height()) << 8) | quint64(dibujado);
    if (const auto hecho = m_Hechos.constFind(clave); hecho != m_Hechos.constEnd())
        return *hecho;
    QPixmap imagen(medida);
    // A new pixmap's contents are undefined, so it is cleared before the SVG is drawn over it.
    imagen.fill(Qt::transparent);
    {
        QPainter pintor(&imagen);
        Dibujo().render(&pintor, QRectF(QPointF(0, 0), QSizeF(medida)));
    }
    if (dibujado != QIcon::Normal && qApp) {
        QStyleOption opcion;
        opcion.palette = QApplication::palette();
        const QPixmap generada =
            QApplication::style()->generatedIconPixmap(dibujado, imagen, &opcion);
        if (!generada.isNull())
            imagen = generada;
    }
    m_Hechos.insert(clave, imagen);
    return imagen;
}

void IconoSvg::paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado)
{
    const qreal escala = pintor->device() ? pintor->device()->devicePixelRatio() : 1.0;
    QPixmap imagen = pixmap(rect.size() * escala, modo, estado);
    // Set on this copy, so the kept pixmap stays at ratio 1. At scale 2 a 16x16 rect asks for up
    // to 32x32 pixels and stays sharp.
    imagen.setDevicePixelRatio(escala);
    pintor->drawPixmap(rect, imagen);
}

QIconEngine* IconoSvg::clone() const
{
    return new IconoSvg(*this);
}

QString IconoSvg::key() const
{
    return QStringLiteral("IconoSvg");
}

bool IconoSvg::isNull()
{
    return m_Archivo.isEmpty();
}
