// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogoImpresion.h"
#include "platform/Dialogos.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTest>

// Builds real Qt widgets and checks two things about them: the print dialog keeps its page-range
// parts hidden, and a message box is moved to the screen's centre only when its parent is hidden.
// Each test makes its own widgets, so they share no state and can run in any order.
class PruebaDialogos : public QObject
{
    Q_OBJECT

private slots:
    void SinRangoDePaginas_data()
    {
        QTest::addColumn<QString>("parte");
        for (const char* parte : {"from", "to", "printRange", "pagesRadioButton", "pagesLineEdit",
                                  "printSelection", "printCurrentPage"})
            QTest::newRow(parte) << QString::fromLatin1(parte);
    }

    void SinRangoDePaginas()
    {
        QFETCH(QString, parte);
        QPrinter impresora;
        DialogoImpresion dialogo(&impresora);
        // The names are object names inside Qt's own dialog. A native dialog has no such children,
        // so the search gives null and the row is skipped.
        QWidget* widget = dialogo.findChild<QWidget*>(parte);
        if (!widget)
            QSKIP("This platform's print dialog is not Qt's own.");
        // Shown twice: Qt sets its parts up again each time.
        for (int vez = 0; vez < 2; ++vez) {
            dialogo.show();
            // Asks about the part itself relative to the dialog, so the answer doesn't depend on
            // the dialog being on screen.
            QVERIFY(!widget->isVisibleTo(&dialogo));
            dialogo.hide();
        }
        QVERIFY(!dialogo.testOption(QAbstractPrintDialog::PrintPageRange));
    }

    void CajaCentradaEnLaPantallaSiElPadreEstaOculto()
    {
        QWidget padre;
        padre.setGeometry(0, 0, 200, 100);
        QMessageBox caja(QMessageBox::Information, QStringLiteral("Tarimetro"),
                         QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno "
                                        "nuevo."),
                         QMessageBox::Ok, &padre);
        Dialogos::CentrarSiPadreOculto(&caja, &padre);
        const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint diferencia = caja.frameGeometry().center() - centro;
        // Halving sizes in whole pixels can shift a centre slightly. An offset of (1, -1) adds up
        // to 2 and passes, (2, 1) adds up to 3 and fails.
        QVERIFY2(diferencia.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2").arg(diferencia.x()).arg(diferencia.y())));
    }

    void CajaSinMoverSiElPadreEsVisible()
    {
        QWidget padre;
        padre.setGeometry(10, 10, 200, 100);
        padre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        QMessageBox caja(QMessageBox::Information, QStringLiteral("Tarimetro"),
                         QStringLiteral("Aviso"), QMessageBox::Ok, &padre);
        // Read after the parent is exposed, so that the call below is the only thing that could
        // change it.
        const QPoint antes = caja.pos();
        Dialogos::CentrarSiPadreOculto(&caja, &padre);
        QCOMPARE(caja.pos(), antes);
    }
};

QTEST_MAIN(PruebaDialogos)
#include "PruebaDialogos.moc"
