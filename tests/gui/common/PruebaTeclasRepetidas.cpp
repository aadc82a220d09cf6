// SPDX-License-Identifier: GPL-3.0-or-later
// A key held down reaches only the window it was pressed in: its repeats are dropped in
// a window opened meanwhile, and a key pressed afresh there repeats as usual.
#include "common/TeclasRepetidas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

/** A window that counts the key presses it is given. */
class Receptora : public QWidget
{
public:
    int Pulsaciones = 0;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        ++Pulsaciones;
        evento->accept();
    }
};

void Repetir(QWidget* destino, Qt::Key tecla)
{
    QKeyEvent repeticion(QEvent::KeyPress, tecla, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(destino, &repeticion);
}

/** A key event as the window system gives it, at its time, not marked as a repeat. */
void Enviar(QWidget* destino, QEvent::Type tipo, Qt::Key tecla, quint64 momento)
{
    QKeyEvent evento(tipo, tecla, Qt::NoModifier);
    evento.setTimestamp(momento);
    QApplication::sendEvent(destino, &evento);
}

} // namespace

class PruebaTeclasRepetidas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TeclasRepetidas::Instalar(); }

    void repeticionesEnLaMismaVentana()
    {
        Receptora ventana;
        QTest::keyPress(&ventana, Qt::Key_Down);
        Repetir(&ventana, Qt::Key_Down);
        Repetir(&ventana, Qt::Key_Down);
        QTest::keyRelease(&ventana, Qt::Key_Down);
        QCOMPARE(ventana.Pulsaciones, 3);
    }

    void repeticionesEnOtraVentana_data()
    {
        QTest::addColumn<bool>("cerrada");
        QTest::newRow("la primera cerrada") << true;
        QTest::newRow("la primera abierta") << false;
    }

    void repeticionesEnOtraVentana()
    {
        // Return pressed in the first window; the second opens while it is held.
        QFETCH(bool, cerrada);
        auto primera = std::make_unique<Receptora>();
        QTest::keyPress(primera.get(), Qt::Key_Return);
        if (cerrada)
            primera.reset();
        Receptora segunda;
        Repetir(&segunda, Qt::Key_Return);
        Repetir(&segunda, Qt::Key_Return);
        QCOMPARE(segunda.Pulsaciones, 0);
        // Released (wherever it goes), then pressed afresh and held in the second window.
        QTest::keyRelease(&segunda, Qt::Key_Return);
        QTest::keyPress(&segunda, Qt::Key_Return);
        Repetir(&segunda, Qt::Key_Return);
        QCOMPARE(segunda.Pulsaciones, 2);
        // Another key held in the first window is that window's alone, too.
        if (primera) {
            QTest::keyPress(primera.get(), Qt::Key_Escape);
            Repetir(primera.get(), Qt::Key_Escape);
            Repetir(&segunda, Qt::Key_Escape);
            QCOMPARE(primera->Pulsaciones, 3);
            QCOMPARE(segunda.Pulsaciones, 2);
        }
    }

    void repeticionSinMarcar()
    {
        // The X server repeats a key with a release and a press of the same time; when the
        // press was not in the queue yet, Qt takes both for real ones.
        auto primera = std::make_unique<Receptora>();
        Enviar(primera.get(), QEvent::KeyPress, Qt::Key_Return, 1000);
        primera.reset();
        Receptora segunda;
        Enviar(&segunda, QEvent::KeyRelease, Qt::Key_Return, 1660);
        Enviar(&segunda, QEvent::KeyPress, Qt::Key_Return, 1660);
        Enviar(&segunda, QEvent::KeyRelease, Qt::Key_Return, 1693);
        Enviar(&segunda, QEvent::KeyPress, Qt::Key_Return, 1693);
        QCOMPARE(segunda.Pulsaciones, 0);
        // Let go for good, and pressed again a moment later: a press of the user's.
        Enviar(&segunda, QEvent::KeyRelease, Qt::Key_Return, 1710);
        Enviar(&segunda, QEvent::KeyPress, Qt::Key_Return, 1900);
        QCOMPARE(segunda.Pulsaciones, 1);
    }
};

QTEST_MAIN(PruebaTeclasRepetidas)
#include "PruebaTeclasRepetidas.moc"
