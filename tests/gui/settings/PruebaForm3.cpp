// SPDX-License-Identifier: GPL-3.0-or-later
// The "Opciones" window, driven offscreen.
#include "support/gui/EntornoVentanas.h"

#include "common/ArribaAbajo.h"
#include "common/Rutas.h"
#include "meter/Contador.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"
#include "settings/Form3.h"
#include "settings/InicioSesion.h"
#include "tariffs/Tarifas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

/** Every stored key, as "Seccion/Clave=valor". */
QStringList Almacen()
{
    QStringList valores;
    // Entries follow the order of Todas(), so two snapshots compare equal element by element while
    // no value has changed. The tests of a refused save take one before and one after pressing
    // Aceptar.
    for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
        valores << clave.SeccionTexto() + QLatin1Char('/') + clave.NombreTexto() +
                       QLatin1Char('=') + Ajustes::Leer(clave.Id);
    return valores;
}

} // namespace

// Drives Form3 through its controls, found by object name, and checks the outcome in the settings
// store, in the Tarifas variables the meter calculates with, and in the messages, file requests
// and sounds recorded by the test environment. Each test sets up the store first and then calls
// Abrir(), because the window shows what was stored when it was opened.
class PruebaForm3 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and again before each data row, with cleanup()
    // after it, so rows do not see each other's settings.
    void init();
    void cleanup();

    void cargar();
    void cargarValoresIlegibles();
    void grupos_data();
    void grupos();
    void sonidoSinArchivo();
    void ivaSobreviveAlRechazo();
    void periodoEnMinutos();
    void flechas_data();
    void flechas();
    void numerosFueraDeRango_data();
    void numerosFueraDeRango();
    void guardarTodo();
    void guardarSinAjustes();
    void inicioDeSesion();
    void deteccion_data();
    void deteccion();
    void buscarSonido();
    void probarSonido();
    void festivosYPresupuesto_data();
    void festivosYPresupuesto();
    void avisosDeLaTerceraPestana_data();
    void avisosDeLaTerceraPestana();

private:
    // May be called again within a test: the second window replaces the first and shows what the
    // first one saved.
    void Abrir();
    template<class T>
    T* Control(const char* nombre) const
    {
        // Looks through the whole tree of children, so controls on a tab that is not in front are
        // found too. A wrong name or type stops the whole run with the name in the message, since
        // the callers use the pointer without checking it.
        T* control = m_Ventana->findChild<T*>(QLatin1String(nombre));
        if (!control)
            qFatal("No control named %s", nombre);
        return control;
    }
    QLineEdit* Texto(const char* nombre) const { return Control<QLineEdit>(nombre); }
    QCheckBox* Casilla(const char* nombre) const { return Control<QCheckBox>(nombre); }
    // click() runs the directly connected slots before it returns, so the tests can look at the
    // store, the messages and the dialog's result on the next line.
    void Aceptar() { Control<QPushButton>("Aceptar")->click(); }

    // The window is used inside this environment, so it has to be destroyed first; cleanup() does
    // so explicitly.
    std::unique_ptr<EntornoVentanas> m_Entorno;
    std::unique_ptr<Form3> m_Ventana;
    // Not rebuilt between tests, unlike the window and the environment. That is why Abrir() makes
    // it reload its values each time.
    Contador m_Contador;
};

void PruebaForm3::init()
{
    // The environment comes first: the defaults are written into its settings, and their date is
    // taken from its simulated clock rather than from the real day.
    m_Entorno = std::make_unique<EntornoVentanas>();
    QVERIFY(Ajustes::ValoresPorDefecto(m_Entorno->Reloj().Hoy()));
    // These are static and outlive each test. Zeroed here, a 16 or a 20 found after Abrir() must
    // have been loaded from the store and not left by the previous test.
    Tarifas::IVA = 0;
    Tarifas::CuantoIVA = 0;
    Tarifas::Negociacion = 0;
}

void PruebaForm3::cleanup()
{
    m_Ventana.reset();
    m_Entorno.reset();
}

void PruebaForm3::Abrir()
{
    // As the main window opens it: the meter reloads its values, then takes those accepted.
    m_Contador.RecargarCalculo();
    // The new window is built before the assignment destroys the old one, so on a second call both
    // exist for a moment.
    m_Ventana = std::make_unique<Form3>();
    // Without this connection the accepted values would not get from the window to the meter, and
    // the checks on Tarifas after Aceptar would fail. It ends by itself when the window is
    // destroyed.
    connect(m_Ventana.get(), &Form3::CalculoCambiado, &m_Contador, &Contador::PonerCalculo);
    m_Ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Ventana.get()));
}

void PruebaForm3::cargar()
{
    // Only the connection sound differs from the defaults. Check2 must therefore come up ticked
    // with its file name enabled, while the other boxes checked below stay clear and their fields
    // disabled.
    QVERIFY(Ajustes::Escribir(Ajuste::InicioSINO, QStringLiteral("1")).Correcta);
    QVERIFY(Ajustes::Escribir(Ajuste::InicioSonido, QStringLiteral("/s/hola.wav")).Correcta);
    Abrir();
    QCOMPARE(m_Ventana->windowTitle(), QStringLiteral("Opciones"));
    auto* pestana = Control<QTabWidget>("Pestana");
    QCOMPARE(pestana->tabText(0), QStringLiteral("General"));
    QCOMPARE(pestana->tabText(1), QStringLiteral("Sonidos"));

    QCOMPARE(Control<QComboBox>("Combo1")->currentText(), QStringLiteral("Mini Icono"));
    QCOMPARE(Control<QComboBox>("Combo2")->currentText(), QStringLiteral("Minimizado"));
    QCOMPARE(Control<QComboBox>("Combo2")->itemText(0), QStringLiteral("No Cambiar"));
    QCOMPARE(Texto("Text7")->text(), QStringLiteral("20"));
    QCOMPARE(Texto("Text8")->text(), QStringLiteral("15"));
    QCOMPARE(Texto("Text9")->text(), QStringLiteral("16"));
    QCOMPARE(Texto("Text4")->text(), QStringLiteral("30"));
    QCOMPARE(Texto("Text6")->text(), QStringLiteral("300"));
    QCOMPARE(Texto("Text2")->text(), QStringLiteral("/s/hola.wav"));
    QVERIFY(Casilla("Check2")->isChecked());
    QVERIFY(Texto("Text2")->isEnabled());
    for (const char* casilla : {"Check1", "Check3", "Check4", "Check5", "Check6", "Check7"})
        QVERIFY2(!Casilla(casilla)->isChecked(), casilla);
    QVERIFY(!Texto("Text1")->isEnabled());
    // The VAT percentage shows its stored 16 even while the box that enables it is clear.
    QVERIFY(!Texto("Text9")->isEnabled());
    // The module variables are loaded from the store.
    QCOMPARE(Tarifas::CuantoIVA, quint8{16});
    QCOMPARE(Tarifas::Negociacion, quint8{20});
    QCOMPARE(Tarifas::IVA, quint8{0});
}

void PruebaForm3::cargarValoresIlegibles()
{
    // init() left 0 here, so 25 stands for a value already in use. The stored 300 does not fit in
    // a byte, and the reload in Abrir() must leave the 25 alone.
    Tarifas::Negociacion = 25;
    QVERIFY(Ajustes::Escribir(Ajuste::Negociacion, QStringLiteral("300")).Correcta);
    QVERIFY(Ajustes::Escribir(Ajuste::NoAceptar, QStringLiteral("600")).Correcta);
    QVERIFY(Ajustes::Escribir(Ajuste::Importe, QStringLiteral("mucho")).Correcta);
    QVERIFY(Ajustes::Escribir(Ajuste::AlAbrir, QStringLiteral("Grande")).Correcta);
    Abrir();
    QCOMPARE(Texto("Text7")->text(), QStringLiteral("25")); // the value in use
    QCOMPARE(Tarifas::Negociacion, quint8{25});
    // There is no value in use to fall back on for these two: 600, too large for a byte, and
    // "mucho", not a number, are both shown as 0.
    QCOMPARE(Texto("Text8")->text(), QStringLiteral("0"));
    QCOMPARE(Texto("Text6")->text(), QStringLiteral("0"));
    // An index of -1 means that nothing is selected, because "Grande" matches no entry of the
    // list.
    QCOMPARE(Control<QComboBox>("Combo1")->currentIndex(), -1);

    // A window mode that is none of the list is kept as it was stored.
    Aceptar();
    QCOMPARE(Ajustes::Leer(Ajuste::AlAbrir), QStringLiteral("Grande"));
    // Unlike the window mode, the unreadable 300 is replaced on saving by the 25 the field was
    // showing.
    QCOMPARE(Ajustes::Leer(Ajuste::Negociacion), QStringLiteral("25"));
}

void PruebaForm3::grupos_data()
{
    // Each row gives a check box and the controls that must be enabled exactly while it is ticked:
    // the file name, its buttons and, where there is one, the number with its arrows.
    QTest::addColumn<QString>("casilla");
    QTest::addColumn<QStringList>("grupo");

    QTest::newRow("Mientras está conectado")
        << "Check1" << QStringList{"Text1", "Command1", "Command2", "Text4", "UpDown1"};
    QTest::newRow("Al conectar") << "Check2" << QStringList{"Text2", "Command3", "Command4"};
    QTest::newRow("Al desconectar") << "Check3" << QStringList{"Text3", "Command5", "Command6"};
    QTest::newRow("Cuando el importe sea igual a")
        << "Check4" << QStringList{"Text5", "Command9", "Command10", "Text6", "UpDown2"};
    QTest::newRow("IVA") << "Check6" << QStringList{"Text9", "UpDown5"};
}

void PruebaForm3::grupos()
{
    QFETCH(QString, casilla);
    QFETCH(QStringList, grupo);
    Abrir();
    auto* check = m_Ventana->findChild<QCheckBox*>(casilla);
    QVERIFY(check);
    // Checks the enabled state and not the visibility, so it also works for controls on a tab that
    // is not in front. The control's name goes into the failure message.
    const auto estado = [&](bool esperado) {
        for (const QString& nombre : grupo) {
            auto* control = m_Ventana->findChild<QWidget*>(nombre);
            QVERIFY2(control, qPrintable(nombre));
            QVERIFY2(control->isEnabled() == esperado, qPrintable(nombre));
        }
    };
    // Relies on the defaults leaving each of these boxes clear. The two clicks then test both
    // directions, on and off.
    estado(false);
    check->click();
    estado(true);
    check->click();
    estado(false);
}

void PruebaForm3::sonidoSinArchivo()
{
    Abrir();
    const QStringList antes = Almacen();
    // Ticks the connection sound while its file name is still empty, as the defaults leave it.
    // Accepting must show one message, keep the window open and write nothing.
    Casilla("Check2")->click();
    Aceptar();
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Botones,
             QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto,
             QStringLiteral("No hay ningún sonido asociado"));
    QVERIFY(m_Ventana->isVisible());
    QCOMPARE(Almacen(), antes);

    // With the box clear the empty name no longer matters. The count of messages stays at 1, which
    // shows that the second attempt raised none.
    Casilla("Check2")->click();
    Aceptar();
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    QVERIFY(!m_Ventana->isVisible());
}

void PruebaForm3::ivaSobreviveAlRechazo()
{
    Abrir();
    Casilla("Check6")->click();
    Texto("Text9")->setText(QStringLiteral("7"));
    Texto("Text7")->setText(QStringLiteral("30"));
    // Check4 without a sound file makes Aceptar fail, but only after the numbers have been
    // accepted and handed to the meter. So the meter has 1, 7 and 30 while the store still has 0,
    // 16 and 20.
    Casilla("Check4")->click();
    Aceptar();
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto,
             QStringLiteral("No hay ningún sonido asociado"));
    QCOMPARE(Tarifas::IVA, quint8{1});
    QCOMPARE(Tarifas::CuantoIVA, quint8{7});
    QCOMPARE(Tarifas::Negociacion, quint8{30});

    Control<QPushButton>("Cancelar")->click();
    QCOMPARE(m_Ventana->result(), int(QDialog::Rejected));
    // Cancelling does not take the meter back to the stored 16: it goes on with 7, and the two
    // differ until the values are loaded again.
    QCOMPARE(Tarifas::CuantoIVA, quint8{7});
    QCOMPARE(Ajustes::Leer(Ajuste::CuantoIVA), QStringLiteral("16"));
    QCOMPARE(Ajustes::Leer(Ajuste::IVA), QStringLiteral("0"));
    QCOMPARE(Ajustes::Leer(Ajuste::Negociacion), QStringLiteral("20"));
}

void PruebaForm3::periodoEnMinutos()
{
    Abrir();
    Texto("Text4")->setText(QStringLiteral("45"));
    Aceptar();
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    // The interval is stored twice and both forms must agree: Periodo2 holds the minutes as typed
    // and Periodo the same time as hours, minutes and seconds. Thus 45 gives 00:45:00, and the 90
    // in guardarTodo() gives 01:30:00.
    QCOMPARE(Ajustes::Leer(Ajuste::Periodo2), QStringLiteral("45"));
    QCOMPARE(Ajustes::Leer(Ajuste::Periodo), QStringLiteral("00:45:00"));
}

void PruebaForm3::numerosFueraDeRango_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    // Index of the tab that holds the field; the window must bring it to the front when it refuses
    // the number.
    QTest::addColumn<int>("pestana");
    QTest::addColumn<QString>("mensaje");

    const QString iva =
        QStringLiteral("El porcentaje del IVA debe ser un número entero de 0 a 255.");
    const QString negociacion = QStringLiteral("El tiempo de negociación debe ser un número "
                                               "entero de segundos de 0 a 255.");
    const QString noAceptar = QStringLiteral("La duración de las llamadas que no se guardan "
                                             "debe ser un número entero de segundos de 0 a 255.");
    const QString minutos = QStringLiteral("Los minutos del aviso \"Mientras está conectado\" "
                                           "deben ser un número entero de 0 a 32767.");
    const QString importe = QStringLiteral("Las pesetas del aviso \"Cuando el importe sea igual "
                                           "a\" deben ser un número entero de -32768 a 32767.");
    // One above the largest byte, 255. The other rows try signs, decimals, trailing characters and
    // empty text, none of which may be cut down to a number that fits.
    QTest::newRow("IVA percentage above a byte") << "Text9"
                                                 << "256" << 0 << iva;
    QTest::newRow("IVA percentage not a number") << "Text9"
                                                 << "16%" << 0 << iva;
    QTest::newRow("negotiation negative") << "Text7"
                                          << "-1" << 0 << negociacion;
    QTest::newRow("negotiation empty") << "Text7"
                                       << "" << 0 << negociacion;
    QTest::newRow("shortest call above a byte") << "Text8"
                                                << "300" << 0 << noAceptar;
    QTest::newRow("shortest call with decimals") << "Text8"
                                                 << "1,5" << 0 << noAceptar;
    QTest::newRow("interval above 16 bits") << "Text4"
                                            << "32768" << 1 << minutos;
    // A negative interval is refused, while the amount in Text6 may go down to -32768, as its
    // message says.
    QTest::newRow("interval negative") << "Text4"
                                       << "-5" << 1 << minutos;
    QTest::newRow("amount above 16 bits") << "Text6"
                                          << "40000" << 1 << importe;
    QTest::newRow("amount not a number") << "Text6"
                                         << "mil" << 1 << importe;
    const QString presupuesto = QStringLiteral("El presupuesto del periodo debe ser un número "
                                               "entero de pesetas de 0 a 2147483647 (0 para no "
                                               "usarlo).");
    QTest::newRow("budget negative") << "Text10"
                                     << "-3000" << 2 << presupuesto;
    QTest::newRow("budget with decimals") << "Text10"
                                          << "3000,50" << 2 << presupuesto;
    // Empty is not read as 0: switching the budget off takes a typed 0.
    QTest::newRow("budget empty") << "Text10"
                                  << "" << 2 << presupuesto;
    // 3000000000 is above 2147483647, the largest signed 32-bit number, so it must be refused and
    // not wrapped round to a negative budget.
    QTest::newRow("budget above 32 bits") << "Text10"
                                          << "3000000000" << 2 << presupuesto;
    QTest::newRow("budget in words") << "Text10"
                                     << "tres mil" << 2 << presupuesto;
}

void PruebaForm3::numerosFueraDeRango()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(int, pestana);
    QFETCH(QString, mensaje);

    Abrir();
    QSignalSpy deteccion(m_Ventana.get(), &Form3::DeteccionCambiada);
    const QStringList antes = Almacen();
    // Valid changes made along with the bad number. They show that a single refused field holds
    // back everything: the store, the autostart file, the detection signal and the meter. In the
    // rows for Text9 the bad text replaces this 7.
    Casilla("Check6")->click();
    Casilla("Check5")->click();
    Texto("Text9")->setText(QStringLiteral("7"));
    // Starts away from the field's tab so that the jump to it can be seen: tab 1 for a field on
    // tab 0, and tab 0 for one on tab 1. For tab 2 it gives -1, which names no tab, and the
    // current one stays.
    Control<QTabWidget>("Pestana")->setCurrentIndex(1 - pestana);
    m_Ventana->findChild<QLineEdit*>(campo)->setText(texto);
    Aceptar();

    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto, mensaje);
    QVERIFY(m_Ventana->isVisible());
    QCOMPARE(Control<QTabWidget>("Pestana")->currentIndex(), pestana);
    QCOMPARE(Almacen(), antes);
    QCOMPARE(deteccion.count(), 0);
    QVERIFY(!QFile::exists(InicioSesion::Archivo()));
    // Nothing reaches the meter either.
    QCOMPARE(Tarifas::IVA, quint8{0});
    // 16 is the default loaded from the store when the window was opened, so neither the 7 nor the
    // text under test got through.
    QCOMPARE(Tarifas::CuantoIVA, quint8{16});
}

void PruebaForm3::guardarTodo()
{
    Abrir();
    Control<QComboBox>("Combo1")->setCurrentIndex(0);
    Control<QComboBox>("Combo2")->setCurrentIndex(0);
    Casilla("Check1")->click();
    Texto("Text1")->setText(QStringLiteral("/s/alerta.wav"));
    Texto("Text4")->setText(QStringLiteral("90"));
    Casilla("Check3")->click();
    Texto("Text3")->setText(QStringLiteral("/s/adiós.wav"));
    Casilla("Check4")->click();
    Texto("Text5")->setText(QStringLiteral("/s/paso.wav"));
    // Numbers are stored in their plain form, not as typed: the leading space goes here, and "007"
    // below is kept as 7.
    Texto("Text6")->setText(QStringLiteral(" 500"));
    Casilla("Check6")->click();
    Texto("Text9")->setText(QStringLiteral("007"));
    // 0 and 255 are the two ends of the accepted range, the counterpart of the values refused in
    // numerosFueraDeRango().
    Texto("Text7")->setText(QStringLiteral("0"));
    Texto("Text8")->setText(QStringLiteral("255"));
    Aceptar();
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));

    const QStringList esperado{
        QStringLiteral("Sonidos/AlertaSonido=/s/alerta.wav"),
        QStringLiteral("Sonidos/AlertaSINO=1"),
        QStringLiteral("Sonidos/InicioSonido="),
        QStringLiteral("Sonidos/InicioSINO=0"),
        QStringLiteral("Sonidos/FinalSonido=/s/adiós.wav"),
        QStringLiteral("Sonidos/FinalSINO=1"),
        QStringLiteral("Sonidos/Periodo=01:30:00"),
        QStringLiteral("Sonidos/Periodo2=90"),
        QStringLiteral("Sonidos/PasoSINO=1"),
        QStringLiteral("Sonidos/PasoSonido=/s/paso.wav"),
        QStringLiteral("Sonidos/Importe=500"),
        QStringLiteral("Opciones/AutoSINO=0"),
        QStringLiteral("Opciones/Negociacion=0"),
        QStringLiteral("Opciones/AlAbrir=Normal"),
        QStringLiteral("Opciones/AlConectar=No Cambiar"),
        QStringLiteral("Opciones/NoAceptar=255"),
        QStringLiteral("Opciones/CuantoIVA=7"),
        QStringLiteral("Opciones/IVA=1"),
        QStringLiteral("Opciones/InicioWindowsSINO=0"),
    };
    const QStringList almacen = Almacen();
    // Looks for each pair separately, so a failure names the missing one, and keys this test does
    // not set, such as the budget, do not have to be listed.
    for (const QString& valor : esperado)
        QVERIFY2(almacen.contains(valor), qPrintable(valor));
    QCOMPARE(Tarifas::IVA, quint8{1});
    QCOMPARE(Tarifas::CuantoIVA, quint8{7});
    QCOMPARE(Tarifas::Negociacion, quint8{0});
}

void PruebaForm3::guardarSinAjustes()
{
    Abrir();
    QSignalSpy deteccion(m_Ventana.get(), &Form3::DeteccionCambiada);
    Casilla("Check6")->click();
    Texto("Text9")->setText(QStringLiteral("7"));
    // Denied after opening, so the window loads normally and just the saving fails.
    QVERIFY(m_Entorno->NegarAjustes());
    Aceptar();
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto,
             QStringLiteral("No se han podido guardar las opciones en los ajustes del programa."));
    // The window stays open with what was typed, so that nothing is lost; the meter
    // already uses the new values.
    QVERIFY(m_Ventana->isVisible());
    // Rejected is 0, which is also the result of a dialog that has not been closed yet; together
    // with isVisible() it means still open, not cancelled.
    QCOMPARE(m_Ventana->result(), int(QDialog::Rejected));
    QCOMPARE(Texto("Text9")->text(), QStringLiteral("7"));
    QCOMPARE(Tarifas::CuantoIVA, quint8{7});
    QCOMPARE(Tarifas::IVA, quint8{1});
    // Detection is announced even though the settings could not be written. With a number out of
    // range it is not announced at all.
    QCOMPARE(deteccion.count(), 1);
}

void PruebaForm3::inicioDeSesion()
{
    const QString carpeta = m_Entorno->CarpetaAjustes() + QStringLiteral("/autostart");
    QVERIFY(QDir().mkpath(carpeta));
    // Another program's entry in the same folder, to show that switching off the autostart removes
    // just the meter's own file.
    QFile otra(carpeta + QStringLiteral("/otro.desktop"));
    QVERIFY(otra.open(QIODevice::WriteOnly));
    otra.write("[Desktop Entry]\nType=Application\nName=Otro\nExec=otro\n");
    otra.close();

    Abrir();
    QCOMPARE(Casilla("Check5")->text(), QStringLiteral("Ejecutar al iniciar Windows"));
    Casilla("Check5")->click();
    Aceptar();
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    const QString entrada = carpeta + QStringLiteral("/tarimetro.desktop");
    QCOMPARE(InicioSesion::Archivo(), entrada);
    QFile archivo(entrada);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match a whole line, so an Exec with extra text after
    // the path, or a longer key ending in Exec, does not pass. The path is written as ValorExec()
    // gives it.
    QVERIFY(archivo.readAll().contains(
        "\nExec=" + InicioSesion::ValorExec(QCoreApplication::applicationFilePath()).toUtf8() +
        '\n'));
    QCOMPARE(Ajustes::Leer(Ajuste::InicioWindowsSINO), QStringLiteral("1"));

    Abrir();
    QVERIFY(Casilla("Check5")->isChecked());
    // The box came up ticked from the first save, so this click clears it, and accepting must
    // delete the entry made before.
    Casilla("Check5")->click();
    Aceptar();
    QVERIFY(!QFile::exists(entrada));
    QVERIFY(QFile::exists(carpeta + QStringLiteral("/otro.desktop")));
    QCOMPARE(Ajustes::Leer(Ajuste::InicioWindowsSINO), QStringLiteral("0"));
}

void PruebaForm3::deteccion_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("pulsar");
    QTest::addColumn<bool>("activa");

    QTest::newRow("ticked: detection on") << "0" << true << true;
    QTest::newRow("cleared: detection off") << "1" << true << false;
    // Nothing is clicked in this row, yet the signal is still expected.
    QTest::newRow("left on: switched on again") << "1" << false << true;
}

void PruebaForm3::deteccion()
{
    QFETCH(QString, guardado);
    QFETCH(bool, pulsar);
    QFETCH(bool, activa);

    QVERIFY(Ajustes::Escribir(Ajuste::AutoSINO, guardado).Correcta);
    Abrir();
    QSignalSpy deteccion(m_Ventana.get(), &Form3::DeteccionCambiada);
    if (pulsar)
        Casilla("Check7")->click();
    Aceptar();
    // Exactly one signal for each acceptance, whether or not the box was changed, carrying the
    // state that was also stored.
    QCOMPARE(deteccion.count(), 1);
    QCOMPARE(deteccion.first().first().toBool(), activa);
    QCOMPARE(Ajustes::Leer(Ajuste::AutoSINO), activa ? QStringLiteral("1") : QStringLiteral("0"));
}

void PruebaForm3::buscarSonido()
{
    Abrir();
    // Command3 is disabled until its box is ticked, and click() does nothing on a disabled button.
    Casilla("Check2")->click();
    // The answer for the next file dialog. It is used up by the first click; with the queue empty,
    // the later requests count as cancelled.
    m_Entorno->Dialogos().Archivos.enqueue(QStringLiteral("/s/conexión.wav"));
    Control<QPushButton>("Command3")->click();
    QCOMPARE(Texto("Text2")->text(), QStringLiteral("/s/conexión.wav"));
    QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.first().Titulo,
             QStringLiteral("Buscar archivo de sonido"));
    QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.first().Filtro,
             QStringLiteral("Archivos de sonido(*.wav )"));

    // Cancelled: the name stays, in this row and in the others.
    Control<QPushButton>("Command3")->click();
    QCOMPARE(Texto("Text2")->text(), QStringLiteral("/s/conexión.wav"));
    Casilla("Check3")->click();
    Control<QPushButton>("Command5")->click();
    QCOMPARE(Texto("Text3")->text(), QString());
}

void PruebaForm3::probarSonido()
{
    Abrir();
    Casilla("Check3")->click();
    Texto("Text3")->setText(QStringLiteral("/s/fin.wav"));
    // Plays the name in the field at once, without Aceptar and without saving it.
    Control<QPushButton>("Command6")->click();
    QCOMPARE(m_Entorno->Reproductor().Reproducidos, QStringList{QStringLiteral("/s/fin.wav")});
    Texto("Text3")->clear();
    Control<QPushButton>("Command6")->click();
    // Still 1: with the field empty the button plays nothing.
    QCOMPARE(m_Entorno->Reproductor().Reproducidos.size(), 1);

    // The arrows move the number within their range.
    auto* flechas = Control<ArribaAbajo>("UpDown2");
    Casilla("Check4")->click();
    QCOMPARE(flechas->Paso(), 5);
    // From the default 300 one step of 5 gives 305. Further down, 8999 + 5 would be 9004 and stops
    // at the maximum, 9000, and text that is not a number ends at the minimum, 10.
    flechas->Subir();
    QCOMPARE(Texto("Text6")->text(), QStringLiteral("305"));
    Texto("Text6")->setText(QStringLiteral("8999"));
    flechas->Subir();
    QCOMPARE(Texto("Text6")->text(), QStringLiteral("9000"));
    Texto("Text6")->setText(QStringLiteral("no"));
    flechas->Bajar();
    QCOMPARE(Texto("Text6")->text(), QStringLiteral("10"));
}

void PruebaForm3::flechas_data()
{
    QTest::addColumn<QString>("flechas");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("paso");
    // The arrows offer less than can be typed: 1 to 30 here, while the field accepts 0 to 255. In
    // the same way the amount goes from 10 to 9000 with arrows and from -32768 to 32767 by hand.
    QTest::newRow("IVA") << "UpDown5" << 1 << 30 << 1;
    QTest::newRow("negociación") << "UpDown4" << 0 << 60 << 1;
    // The stored number is read back as a byte: no more than it is offered.
    QTest::newRow("llamada mínima") << "UpDown3" << 0 << 255 << 1;
    QTest::newRow("minutos") << "UpDown1" << 0 << 540 << 1;
    QTest::newRow("importe") << "UpDown2" << 10 << 9000 << 5;
}

void PruebaForm3::flechas()
{
    QFETCH(QString, flechas);
    QFETCH(int, minimo);
    QFETCH(int, maximo);
    QFETCH(int, paso);
    Abrir();
    // The text from qPrintable() lives until the end of this statement, which is enough because
    // Control() uses the name only during the call.
    const auto* arriba = Control<ArribaAbajo>(qPrintable(flechas));
    QCOMPARE(arriba->Minimo(), minimo);
    QCOMPARE(arriba->Maximo(), maximo);
    QCOMPARE(arriba->Paso(), paso);
}

void PruebaForm3::festivosYPresupuesto_data()
{
    QTest::addColumn<QString>("festivos"); // null: missing, as an older version left the store
    QTest::addColumn<QString>("presupuesto");
    QTest::addColumn<bool>("marcado");
    QTest::addColumn<QString>("mostrado");

    QTest::newRow("stored on, 3000") << "1"
                                     << "3000" << true << "3000";
    QTest::newRow("stored off, none") << "0"
                                      << "0" << false << "0";
    QTest::newRow("missing from an older store") << QString() << QString() << false << "0";
    QTest::newRow("unreadable shows 0") << "sí"
                                        << "mucho" << false << "0";
    // A negative budget already in the store is shown as 0, whereas one typed in the window is
    // refused with a message.
    QTest::newRow("a stored negative budget is none") << "1"
                                                      << "-20" << true << "0";
}

void PruebaForm3::festivosYPresupuesto()
{
    QFETCH(QString, festivos);
    QFETCH(QString, presupuesto);
    QFETCH(bool, marcado);
    QFETCH(QString, mostrado);
    if (festivos.isNull()) {
        // init() has stored the defaults, so the keys have to be removed from the file itself to
        // imitate a store without them. The changes are written out when ini is destroyed at the
        // end of the block, before Abrir() reads.
        QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
        ini.remove(QStringLiteral("Opciones/FestivosSINO"));
        ini.remove(QStringLiteral("Opciones/Presupuesto"));
    } else {
        QVERIFY(Ajustes::Escribir(Ajuste::FestivosSINO, festivos).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, presupuesto).Correcta);
    }
    Abrir();
    QCOMPARE(Control<QTabWidget>("Pestana")->tabText(2), QStringLiteral("Presupuesto"));
    QCOMPARE(Casilla("Check8")->isChecked(), marcado);
    QCOMPARE(Texto("Text10")->text(), mostrado);

    // Flips whatever the row started with, so the stored value must be the opposite of marcado.
    Casilla("Check8")->click();
    Texto("Text10")->setText(QStringLiteral(" 4500"));
    Aceptar();
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    // No message in the unreadable and negative rows either: the window had already replaced those
    // values with ones that can be saved.
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 0);
    QCOMPARE(Ajustes::Leer(Ajuste::FestivosSINO),
             marcado ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(Ajustes::Leer(Ajuste::Presupuesto), QStringLiteral("4500"));

    // 0 switches the budget off, and is kept as such.
    Abrir();
    QCOMPARE(Texto("Text10")->text(), QStringLiteral("4500"));
    Texto("Text10")->setText(QStringLiteral("0"));
    Aceptar();
    QCOMPARE(Ajustes::Leer(Ajuste::Presupuesto), QStringLiteral("0"));
}

void PruebaForm3::avisosDeLaTerceraPestana_data()
{
    QTest::addColumn<QString>("guardado"); // null: missing, as an older version left the store
    QTest::addColumn<bool>("marcado");
    QTest::newRow("missing from an older store: off") << QString() << false;
    QTest::newRow("stored off") << "0" << false;
    QTest::newRow("stored on") << "1" << true;
    QTest::newRow("unreadable: off") << "sí" << false;
}

void PruebaForm3::avisosDeLaTerceraPestana()
{
    QFETCH(QString, guardado);
    QFETCH(bool, marcado);
    if (guardado.isNull()) {
        QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
        ini.remove(QStringLiteral("Opciones/AvisoFranjaSINO"));
        ini.remove(QStringLiteral("Opciones/AvisosPresupuestoSINO"));
    } else {
        // Both keys get the same value, so one expected state serves for the two boxes. An empty
        // result means that no write failed.
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::AvisoFranjaSINO, guardado},
                                         {Ajuste::AvisosPresupuestoSINO, guardado}})
                    .empty());
    }
    Abrir();
    // On the third tab, below what it held, and the page no larger than the first: the window
    // keeps its size and nothing else moves.
    QWidget* pagina = Control<QWidget>("Picture3");
    QCOMPARE(Casilla("Check9")->parentWidget(), pagina);
    QCOMPARE(Casilla("Check10")->parentWidget(), pagina);
    QCOMPARE(Casilla("Check9")->text(), QStringLiteral("Avisar también al 50 % y al 80 %"));
    QCOMPARE(Casilla("Check10")->text(), QStringLiteral("Avisar de la franja más barata"));
    const QSize primera = Control<QWidget>("Picture1")->sizeHint();
    QVERIFY(pagina->sizeHint().width() <= primera.width());
    QVERIFY(pagina->sizeHint().height() <= primera.height());
    // A page that has not been shown may not be laid out yet, so it is brought to the front before
    // positions are compared.
    Control<QTabWidget>("Pestana")->setCurrentIndex(2);
    QVERIFY(Casilla("Check9")->geometry().top() > Texto("Text10")->geometry().bottom());
    QCOMPARE(Casilla("Check9")->isChecked(), marcado);
    QCOMPARE(Casilla("Check10")->isChecked(), marcado);

    // Changes just one of the two, to show that each box writes its own key. Starting from 1 and
    // 1, the budget notice becomes 0 and the cheapest band notice stays 1; the second round then
    // flips the other.
    Casilla("Check9")->click();
    Aceptar();
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    const QString uno = QStringLiteral("1");
    const QString cero = QStringLiteral("0");
    QCOMPARE(Ajustes::Leer(Ajuste::AvisosPresupuestoSINO), marcado ? cero : uno);
    QCOMPARE(Ajustes::Leer(Ajuste::AvisoFranjaSINO), marcado ? uno : cero);
    Abrir();
    QCOMPARE(Casilla("Check9")->isChecked(), !marcado);
    Casilla("Check10")->click();
    Aceptar();
    QCOMPARE(Ajustes::Leer(Ajuste::AvisoFranjaSINO), marcado ? cero : uno);
}

// Creates a QApplication, which widgets need; a main without a GUI would not do here.
QTEST_MAIN(PruebaForm3)
#include "PruebaForm3.moc"
