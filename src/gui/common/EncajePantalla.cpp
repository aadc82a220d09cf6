// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EncajePantalla.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace {

const QMargins MarcoHabitual(4, 30, 4, 4);

/**
 * A message box wraps its text past half the screen (500 pixels at most), so large
 * fonts would leave a figure's unit alone on the next line. It is widened, within
 * the screen, until no line wraps; the label keeps wrapping, so that the box does
 * not size itself again.
 */
void DesplegarLineas(QMessageBox* caja, const QRect& disponible)
{
    auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!etiqueta || !etiqueta->wordWrap())
        return;
    const int alto = etiqueta->heightForWidth(etiqueta->width());
    const int entero = etiqueta->heightForWidth(100000);
    if (alto <= entero)
        return;
    const int holgura = disponible.marginsRemoved(MarcoHabitual).width() - caja->width();
    int corto = etiqueta->width();
    int largo = etiqueta->width() + holgura;
    if (holgura <= 0 || etiqueta->heightForWidth(largo) > entero)
        return;
    while (largo - corto > 1) {
        const int medio = (corto + largo) / 2;
        (etiqueta->heightForWidth(medio) > entero ? corto : largo) = medio;
    }
    caja->setFixedSize(caja->width() + largo - etiqueta->width(), caja->height() + entero - alto);
}

/**
 * Where CentrarCaja last put a box's client area: one moved since (by the user) is left where it
 * is. Not its frame: the frame a window manager puts round the box once it is mapped moves the
 * frame's corner without anybody moving the box.
 */
const char* const PropiedadCentrada = "_tarimetro_centrada";

} // namespace

void EncajePantalla::CentrarCaja(QMessageBox* caja, const QScreen* pantalla, bool alMostrarse)
{
    if (ColocaElEscritorio())
        return;
    if (!alMostrarse && caja->property(PropiedadCentrada).toPoint() != caja->geometry().topLeft())
        return;
    // Over its window, or on the screen when that window cannot be seen.
    const QWidget* padre = caja->parentWidget() ? caja->parentWidget()->window() : nullptr;
    const bool sobrePadre = padre && padre->isVisible() && !padre->isMinimized();
    CentrarEn(caja, sobrePadre ? padre->frameGeometry().center()
                               : pantalla->availableGeometry().center());
    Encajar(caja, pantalla);
    caja->setProperty(PropiedadCentrada, caja->geometry().topLeft());
}

EncajePantalla::EncajePantalla(QObject* padre)
    : QObject(padre)
{}

bool EncajePantalla::ColocaElEscritorio()
{
    // "wayland", and "wayland-egl" and the like where a build names its variant.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void EncajePantalla::Instalar()
{
    if (!qApp || qApp->findChild<EncajePantalla*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new EncajePantalla(qApp));
}

QRect EncajePantalla::Encajar(const QRect& ventana, const QMargins& marco, const QRect& disponible,
                              const QSize& minimo)
{
    const QRect interior = disponible.marginsRemoved(marco);
    QRect encajada = ventana;
    encajada.setWidth(qMax(qMin(ventana.width(), interior.width()), minimo.width()));
    encajada.setHeight(qMax(qMin(ventana.height(), interior.height()), minimo.height()));
    // Right and bottom first, then left and top: what cannot fit keeps its title bar in view.
    if (encajada.right() > interior.right())
        encajada.moveRight(interior.right());
    if (encajada.bottom() > interior.bottom())
        encajada.moveBottom(interior.bottom());
    if (encajada.left() < interior.left())
        encajada.moveLeft(interior.left());
    if (encajada.top() < interior.top())
        encajada.moveTop(interior.top());
    return encajada;
}

bool EncajePantalla::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!objeto->isWidgetType())
        return false;
    const QEvent::Type suceso = evento->type();
    // A message box sizes itself as it is shown and at every layout request: let it, then
    // correct it.
    if ((suceso == QEvent::Show || suceso == QEvent::LayoutRequest) &&
        qobject_cast<QMessageBox*>(objeto)) {
        auto* caja = static_cast<QMessageBox*>(objeto);
        const bool atendido = static_cast<QObject*>(caja)->event(evento);
        if (QScreen* pantalla = caja->screen()) {
            DesplegarLineas(caja, pantalla->availableGeometry());
            if (suceso == QEvent::Show && !evento->spontaneous())
                CentrarCaja(caja, pantalla, true);
        }
        return atendido;
    }
    // Qt centres a box before it knows its size, and its size keeps changing for a moment
    // after it is shown (the text wraps, the box is widened, the layout settles): until
    // somebody moves it, each new size is centred again.
    if (suceso == QEvent::Resize && qobject_cast<QMessageBox*>(objeto)) {
        auto* caja = static_cast<QMessageBox*>(objeto);
        if (QScreen* pantalla = caja->screen(); pantalla && caja->isVisible())
            CentrarCaja(caja, pantalla, false);
        return false;
    }
    if (suceso != QEvent::Show)
        return false;
    auto* ventana = static_cast<QWidget*>(objeto);
    const Qt::WindowType tipo = ventana->windowType();
    if (!ventana->isWindow() || (tipo != Qt::Window && tipo != Qt::Dialog))
        return false;
    QScreen* pantalla = ventana->screen();
    if (!pantalla)
        return false;
    // A window nobody has moved gets its place only after this event (a dialog is centred
    // over its parent as it handles it, a window is placed by the desktop): moving it now
    // would be taken for a place of its own and would leave it in the corner. Its size is
    // fitted now, its place by whoever places it.
    Encajar(ventana, pantalla, ventana->testAttribute(Qt::WA_Moved));
    return false;
}

namespace {

QMargins MarcoDe(const QWidget* ventana)
{
    const QRect exterior = ventana->frameGeometry();
    const QRect interior = ventana->geometry();
    const QMargins marco(interior.left() - exterior.left(), interior.top() - exterior.top(),
                         exterior.right() - interior.right(),
                         exterior.bottom() - interior.bottom());
    // A window shown for the first time has no frame yet: leave room for a usual one.
    return marco.isNull() ? MarcoHabitual : marco;
}

} // namespace

void EncajePantalla::Encajar(QWidget* ventana, const QScreen* pantalla, bool mover)
{
    const QRect interior = ventana->geometry();
    const QRect encajada =
        Encajar(interior, MarcoDe(ventana), pantalla->availableGeometry(), ventana->minimumSize());
    if (encajada == interior)
        return;
    if (mover && !ColocaElEscritorio())
        ventana->setGeometry(encajada);
    else if (encajada.size() != interior.size())
        ventana->resize(encajada.size());
}

void EncajePantalla::Centrar(QWidget* ventana)
{
    if (const QScreen* pantalla = ventana->screen())
        CentrarEn(ventana, pantalla->availableGeometry().center());
}

void EncajePantalla::CentrarEn(QWidget* ventana, const QPoint& centro)
{
    if (ColocaElEscritorio())
        return;
    const QMargins marco = MarcoDe(ventana);
    QRect exterior = ventana->geometry().marginsAdded(marco);
    exterior.moveCenter(centro);
    ventana->setGeometry(exterior.marginsRemoved(marco));
}

void EncajePantalla::CentrarAntesDeMostrar(QWidget* ventana, const QScreen* pantalla)
{
    if (!pantalla)
        pantalla = ventana->screen();
    if (!pantalla || ColocaElEscritorio())
        return;
    QRect marco(QPoint(), ventana->size());
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}
