// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ArribaAbajo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Steps the number in a companion text box, by two buttons or by the Up and Down keys caught with
// an event filter on the box. Both ways end in Mover, which reads the text, adds the step, clamps
// the result, writes it back and emits Cambiado. The number lives only in the box, so text typed
// between two steps is taken into account.
ArribaAbajo::ArribaAbajo(QLineEdit* companero, int minimo, int maximo, int paso, QWidget* padre)
    : QWidget(padre)
    , m_Companero(companero)
    , m_Arriba(new QToolButton(this))
    , m_Abajo(new QToolButton(this))
    , m_Minimo(minimo)
    , m_Maximo(maximo)
    , m_Paso(paso)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    const struct
    {
        QToolButton* Boton;
        Qt::ArrowType Flecha;
        const char* Nombre;
    } botones[] = {{m_Arriba, Qt::UpArrow, "Aumentar"}, {m_Abajo, Qt::DownArrow, "Disminuir"}};
    for (const auto& b : botones) {
        b.Boton->setArrowType(b.Flecha);
        b.Boton->setAutoRepeat(true);
        // A click leaves the focus, and with it the cursor, in the text box.
        b.Boton->setFocusPolicy(Qt::NoFocus);
        b.Boton->setAccessibleName(QString::fromUtf8(b.Nombre));
        // With the height hint ignored, the two buttons share whatever height the widget gets.
        b.Boton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        b.Boton->setFixedWidth(qMax(14, fontMetrics().height()));
        columna->addWidget(b.Boton);
    }
    connect(m_Arriba, &QToolButton::clicked, this, &ArribaAbajo::Subir);
    connect(m_Abajo, &QToolButton::clicked, this, &ArribaAbajo::Bajar);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    if (m_Companero)
        m_Companero->installEventFilter(this);
}

void ArribaAbajo::Subir()
{
    Mover(1);
}

void ArribaAbajo::Bajar()
{
    Mover(-1);
}

void ArribaAbajo::Mover(int pasos)
{
    // The filter sees the box's keys even while this widget is disabled, so that is checked here
    // too.
    if (!m_Companero || !isEnabled())
        return;
    bool esNumero = false;
    const qint64 actual = m_Companero->text().trimmed().toLongLong(&esNumero, 10);
    // Text that is not a whole number, an empty box included, goes to the minimum in either
    // direction.
    qint64 nuevo = m_Minimo;
    // With a range of 0 to 59 and a step of 5, 57 goes up to 62 and is cut to 59.
    if (esNumero)
        nuevo =
            std::clamp<qint64>(actual + static_cast<qint64>(pasos) * m_Paso, m_Minimo, m_Maximo);
    const int valor = static_cast<int>(nuevo);
    m_Companero->setText(QString::number(valor));
    // Also emitted when the clamp leaves the number as it was, as at the maximum.
    emit Cambiado(valor);
}

bool ArribaAbajo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_Companero && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Up) {
            Subir();
            // The key stops here and does not reach the box.
            return true;
        }
        if (tecla->key() == Qt::Key_Down) {
            Bajar();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void ArribaAbajo::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::FontChange)
        for (QToolButton* boton : {m_Arriba, m_Abajo})
            boton->setFixedWidth(qMax(14, fontMetrics().height()));
    QWidget::changeEvent(evento);
}
