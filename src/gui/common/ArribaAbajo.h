// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

/**
 * Up-down arrows bound to a text box: each click (or the arrow keys in the box)
 * moves the number in the box by one step within a range. The box itself takes
 * any text; whoever reads it checks it.
 */
class ArribaAbajo : public QWidget
{
    Q_OBJECT

public:
    ArribaAbajo(QLineEdit* companero, int minimo, int maximo, int paso, QWidget* padre = nullptr);

    int Minimo() const { return m_Minimo; }
    int Maximo() const { return m_Maximo; }
    int Paso() const { return m_Paso; }

    void Subir();
    void Bajar();

signals:
    /** The arrows changed the number in the box. */
    void Cambiado(int valor);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void Mover(int pasos);

    QLineEdit* m_Companero;
    QToolButton* m_Arriba;
    QToolButton* m_Abajo;
    int m_Minimo;
    int m_Maximo;
    int m_Paso;
};
