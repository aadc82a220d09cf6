// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the history's first opening: a Qt Widgets window titled as Tarimetro's
// whose Ctrl+H opens one empty dialog, printing the lines Tarimetro prints under
// TARIMETRO_MEDIR_HISTORIAL=1 ("arranque-listo" once shown, "historial-listo" and
// "historial-resumido" once the dialog is first painted), and then ending.
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class DialogoVacio : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        QDialog::paintEvent(evento);
        if (m_Pintado)
            return;
        m_Pintado = true;
        std::fputs("historial-listo filas=0\nhistorial-resumido filas=0\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    }

private:
    bool m_Pintado = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Tarimetro"));
    ventana.resize(420, 160);
    auto* atajo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), &ventana);
    QObject::connect(atajo, &QShortcut::activated, &ventana, [&ventana] {
        DialogoVacio dialogo(&ventana);
        dialogo.setWindowTitle(QStringLiteral("Historial"));
        dialogo.resize(640, 480);
        dialogo.exec();
    });
    ventana.show();
    std::fputs("arranque-listo rss_kib=0\n", stdout);
    std::fflush(stdout);
    return QApplication::exec();
}
