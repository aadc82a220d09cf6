// SPDX-License-Identifier: GPL-3.0-or-later
// The standard keys of the call log window run its toolbar commands, with the
// same questions as a click.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"

#include "calllog/Form6.h"
#include "calllog/ModeloLlamadas.h"
#include "common/Rutas.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace AyudaLlamadas;

// Lets QTest store standard keys in a data column and QFETCH read them back.
Q_DECLARE_METATYPE(QKeySequence::StandardKey)

class PruebaTecladoForm6 : public QObject
{
    Q_OBJECT

private:
    // The members are built in this order in init() and released in the opposite order in
    // cleanup(), so the environment outlives the dialogs and the clock.
    std::unique_ptr<EntornoPrueba> m_Entorno;
    std::unique_ptr<DialogosDePrueba> m_Dialogos;
    std::unique_ptr<RelojSimulado> m_Reloj;

    static QString Registro() { return Rutas::ArchivoLlamadas(); }

    /** The window on `lista`, shown and active, the grid with the focus on row `fila`. */
    std::unique_ptr<Form6> Abrir(const Llamadas& lista, int fila = 0)
    {
        // The QVERIFY sits in a lambda because its plain return does not compile in a function
        // that returns a window. A failure ends the lambda and not the test, so the window is
        // still built.
        [&] { QVERIFY(ArchivoLlamadas::Escribir(Registro(), lista).Correcta); }();
        auto ventana = std::make_unique<Form6>();
        ventana->show();
        [&] {
            // Shortcuts and focusWidget() work only in an active window, and a window system may
            // activate it some time after show(). Without the wait the keys could be sent too
            // early.
            QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
            QCOMPARE(QApplication::focusWidget(), ventana->Tabla());
        }();
        // The current row is what the delete command acts on. With an empty list index() is
        // invalid, and the grid is left without a current cell.
        ventana->Tabla()->setCurrentIndex(ventana->Modelo()->index(fila, 1));
        return ventana;
    }

    // Sends the first key combination that the platform assigns to the command, so the tests do
    // not fix a particular key. Some platforms have none for certain commands; the check then
    // fails the test here, before first() is called on an empty list.
    static void Pulsar(QWidget* donde, QKeySequence::StandardKey tecla)
    {
        const QList<QKeySequence> combinaciones = QKeySequence::keyBindings(tecla);
        QVERIFY2(!combinaciones.isEmpty(), "the platform has a key for the command");
        QTest::keySequence(donde, combinaciones.first());
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        m_Dialogos = std::make_unique<DialogosDePrueba>();
        m_Reloj = std::make_unique<RelojSimulado>(QDateTime(QDate(1999, 3, 7), QTime(12, 0)));
        PonerPeriodo();
    }

    void cleanup()
    {
        m_Reloj.reset();
        m_Dialogos.reset();
        m_Entorno.reset();
    }

    // Pairs each standard key with the number of the toolbar button that Form6::Boton takes.
    void cadaTeclaPulsaSuBoton_data()
    {
        QTest::addColumn<QKeySequence::StandardKey>("tecla");
        QTest::addColumn<int>("boton");
        QTest::newRow("Nuevo") << QKeySequence::New << 1;
        QTest::newRow("Abrir") << QKeySequence::Open << 2;
        QTest::newRow("Guardar") << QKeySequence::Save << 3;
        QTest::newRow("Imprimir") << QKeySequence::Print << 5;
        QTest::newRow("Eliminar llamada") << QKeySequence::Delete << 9;
        QTest::newRow("Inicio") << QKeySequence::Refresh << 20;
    }

    void cadaTeclaPulsaSuBoton()
    {
        QFETCH(QKeySequence::StandardKey, tecla);
        QFETCH(int, boton);
        auto ventana = Abrir(Tres());
        // 21 places, so that the index is the button number from 1 to 20; place 0 stays empty.
        std::vector<std::unique_ptr<QSignalSpy>> espias(21);
        for (int i = 1; i <= 20; ++i)
            espias[i] = std::make_unique<QSignalSpy>(ventana->Boton(i), &QAction::triggered);
        Pulsar(ventana->Tabla(), tecla);
        // All twenty buttons are checked, not just the expected one: a key that ran two commands,
        // or the right one twice, would fail too.
        for (int i = 1; i <= 20; ++i)
            QCOMPARE(espias[i]->size(), i == boton ? 1 : 0);
        // Every question was answered with its default: nothing changed.
        QCOMPARE(LeerLista(Registro()), Tres());
        QCOMPARE(ventana->ArchivoActual(), Registro());
    }

    void nuevoPreguntaYVacia()
    {
        auto ventana = Abrir(Tres());
        // The answer has to be queued before the key is sent, because the question is put and
        // answered while the key is being handled.
        m_Dialogos->Respuestas << QMessageBox::Yes;
        Pulsar(ventana->Tabla(), QKeySequence::New);
        QCOMPARE(m_Dialogos->Mensajes.size(), 1);
        QCOMPARE(m_Dialogos->Mensajes.at(0).Texto,
                 QStringLiteral("Al crear un nuevo archivo de llamadas se perderá el actual\n"
                                "¿Esta seguro de querer continuar?"));
        // The default must be No: the test above sends this key without a queued answer and
        // expects the log to stay as it was.
        QCOMPARE(m_Dialogos->Mensajes.at(0).PorDefecto, QMessageBox::No);
        QCOMPARE(QFileInfo(Registro()).size(), 0);
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
    }

    void abrirYGuardarMuestranSusDialogos()
    {
        auto ventana = Abrir(Tres());
        const QString otro = m_Entorno->Carpeta() + QStringLiteral("/otro.rdl");
        // The other file holds a single call, so the row count of 1 shows that its contents
        // replaced the three calls in the grid.
        QVERIFY(ArchivoLlamadas::Escribir(otro, {Tres().at(2)}).Correcta);
        m_Dialogos->Archivos << otro;
        Pulsar(ventana->Tabla(), QKeySequence::Open);
        QCOMPARE(m_Dialogos->ArchivosPedidos.size(), 1);
        QCOMPARE(m_Dialogos->ArchivosPedidos.at(0).Titulo,
                 QStringLiteral("Abrir archivo de llamadas ..."));
        QCOMPARE(ventana->ArchivoActual(), otro);
        QCOMPARE(ventana->Modelo()->rowCount(), 1);

        const QString copia = m_Entorno->Carpeta() + QStringLiteral("/copia.rdl");
        m_Dialogos->Archivos << copia;
        Pulsar(ventana->Tabla(), QKeySequence::Save);
        QCOMPARE(m_Dialogos->ArchivosPedidos.size(), 2);
        QCOMPARE(m_Dialogos->ArchivosPedidos.at(1).Titulo,
                 QStringLiteral("Guardar registro de llamadas como ..."));
        // What is saved is the list on show, from the opened file, and not the three calls of the
        // current log.
        QCOMPARE(LeerLista(copia), Llamadas{Tres().at(2)});

        // "Inicio" goes back to the current log, read afresh.
        const Llamada nueva =
            Hacer(QDate(1999, 3, 7), QTime(11, 0), 90, 90, Dinero::DesdeEntero(15));
        // The call is added straight to the file while the window shows another one. It can reach
        // the grid only if Refresh reads the log again.
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), nueva).Correcta);
        Pulsar(ventana->Tabla(), QKeySequence::Refresh);
        QCOMPARE(ventana->ArchivoActual(), Registro());
        QCOMPARE(ventana->ListaLlamadas(), Tres() + Llamadas{nueva});
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
    }

    void imprimirMuestraElDialogo()
    {
        auto ventana = Abrir(Tres());
        // An empty queue would cancel as well, but then nothing would tell whether the dialog
        // appeared. The queued answer is used up when the dialog is shown, which the check for an
        // empty queue confirms.
        m_Dialogos->Impresiones << false; // cancelled
        Pulsar(ventana->Tabla(), QKeySequence::Print);
        QVERIFY2(m_Dialogos->Impresiones.isEmpty(), "the print dialog was shown");
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
    }

    void suprimirPreguntaPorLaFila_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("respuesta");
        QTest::addColumn<bool>("eliminada");
        QTest::newRow("Sí") << QMessageBox::Yes << true;
        QTest::newRow("No") << QMessageBox::No << false;
        // NoButton stands for leaving the queue empty, so that the dialog gives its default
        // answer.
        QTest::newRow("Intro elige No") << QMessageBox::NoButton << false;
    }

    void suprimirPreguntaPorLaFila()
    {
        QFETCH(QMessageBox::StandardButton, respuesta);
        QFETCH(bool, eliminada);
        // Row 1 counts from 0, while the question counts calls from 1, so it must name call 2.
        auto ventana = Abrir(Tres(), 1);
        if (respuesta != QMessageBox::NoButton)
            m_Dialogos->Respuestas << respuesta;
        QTest::keyClick(ventana->Tabla(), Qt::Key_Delete);
        QCOMPARE(m_Dialogos->Mensajes.size(), 1);
        QCOMPARE(m_Dialogos->Mensajes.at(0).Texto,
                 QStringLiteral("¿Desea realmente eliminar la llamada 2?"));
        QCOMPARE(m_Dialogos->Mensajes.at(0).PorDefecto, QMessageBox::No);
        // After Yes the first and third calls remain, in their order; after No, or with the
        // default, the file still holds all three.
        QCOMPARE(LeerLista(Registro()),
                 eliminada ? (Llamadas{Tres().at(0), Tres().at(2)}) : Tres());
    }

    // With no call to delete, the key gives one beep and asks nothing.
    void suprimirSinLlamadasPita()
    {
        auto ventana = Abrir({});
        QTest::keyClick(ventana->Tabla(), Qt::Key_Delete);
        QCOMPARE(m_Dialogos->Pitidos, 1);
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
    }

    void suprimirEnElEditorDeUnaCeldaBorraTexto()
    {
        auto ventana = Abrir(Tres());
        const QModelIndex celda = ventana->Modelo()->index(0, 6);
        // A persistent editor puts a line edit over the tariff cell that indexWidget can find,
        // without going through the usual start of an edit.
        ventana->Tabla()->openPersistentEditor(celda);
        auto* editor = qobject_cast<QLineEdit*>(ventana->Tabla()->indexWidget(celda));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Provincial"));
        editor->setFocus();
        QCOMPARE(QApplication::focusWidget(), editor);
        editor->setCursorPosition(0);
        // This answer should stay unused. If the key reached the delete command of the window, the
        // Yes would remove the call, and the checks on the messages and on the file would fail.
        m_Dialogos->Respuestas << QMessageBox::Yes;
        QTest::keyClick(editor, Qt::Key_Delete);
        // The cursor stands before the first letter, so Delete takes the "P".
        QCOMPARE(editor->text(), QStringLiteral("rovincial"));
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
        QCOMPARE(LeerLista(Registro()), Tres());
    }

    void escapeCierraLaVentana()
    {
        auto ventana = Abrir(Tres());
        QTest::keyClick(ventana->Tabla(), Qt::Key_Escape);
        QVERIFY(ventana->isHidden());
        // Escape closes the dialog as rejected, and without a question.
        QCOMPARE(ventana->result(), int(QDialog::Rejected));
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
    }
};

QTEST_MAIN(PruebaTecladoForm6)
#include "PruebaTecladoForm6.moc"
