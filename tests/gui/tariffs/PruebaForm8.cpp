// SPDX-License-Identifier: GPL-3.0-or-later
// The "Tarifas" window, driven offscreen.
#include "support/gui/EntornoVentanas.h"

#include "meter/Contador.h"
#include "settings/Ajustes.h"
#include "tariffs/Form8.h"
#include "tariffs/Tarifas.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Background of the caption for the kind of day on show; the other two of Label1 to Label3 then
// have Oculto.
const QColor Mostrado(247, 242, 153);
const QColor Oculto(192, 192, 192);
// These four colour the captions of the rows. Verde, Amarillo and Rojo go from the cheapest band
// to the dearest, and Blanco marks a row that is not in use.
const QColor Verde(192, 255, 192);
const QColor Amarillo(255, 255, 192);
const QColor Rojo(255, 192, 192);
const QColor Blanco(255, 255, 255);

// Index i names the caption whose colour belongs to row i of Celdas. The fourth row's label is out
// of sequence, so the tests go through these tables and do not work out names from numbers.
const char* const Franjas[] = {"Label5", "Label6", "Label7", "Label26"};
// Within a row the columns are the start of the band, its end and two amounts. All four are
// compared as displayed text, decimal comma included.
const char* const Celdas[4][4] = {{"Label13", "Label14", "Label15", "Label16"},
                                  {"Label17", "Label18", "Label19", "Label20"},
                                  {"Label21", "Label22", "Label23", "Label24"},
                                  {"Label27", "Label28", "Label29", "Label30"}};

} // namespace

class PruebaForm8 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void abrirConProvincial();
    void cambiarTarifaEnFestivos();
    void metropolitanaEnLaborables();
    void aceptarGuarda_data();
    void aceptarGuarda();
    void cerrarNoGuarda();
    void sinNombreValido_data();
    void sinNombreValido();

private:
    void Abrir(const QString& guardada);
    template<class T>
    T* Control(const char* nombre) const
    {
        // findChild searches by object name and type through the whole tree of children. A wrong
        // name or type ends the run with qFatal, so callers use the pointer without checking it
        // for null.
        T* control = m_Ventana->findChild<T*>(QLatin1String(nombre));
        if (!control)
            qFatal("No control named %s", nombre);
        return control;
    }
    QColor Fondo(const char* nombre) const
    {
        // Reads the palette and not the painted pixels, so it sees a colour only if the window
        // sets it through QPalette::Window.
        return Control<QWidget>(nombre)->palette().color(QPalette::Window);
    }
    QString Texto(const char* nombre) const { return Control<QLabel>(nombre)->text(); }
    QStringList Fila(int fila) const
    {
        QStringList textos;
        for (const char* celda : Celdas[fila])
            textos << Texto(celda);
        return textos;
    }
    // Sends a real press and release, because a QLabel has no click() to call.
    void Pulsar(const char* nombre) { QTest::mouseClick(Control<QWidget>(nombre), Qt::LeftButton); }

    // Declared before the window, so that it is destroyed after it even if cleanup has not run.
    std::unique_ptr<EntornoVentanas> m_Entorno;
    std::unique_ptr<Form8> m_Ventana;
    // One meter serves the whole run: it is built with the test object, before the first init, and
    // outlives each window connected to it.
    Contador m_Contador;
};

void PruebaForm8::init()
{
    m_Entorno = std::make_unique<EntornoVentanas>();
    // The current tariff is static and would carry over from the test before. A fixed start lets
    // the tests that must leave it alone compare with this same name.
    Tarifas::Tarifa = QStringLiteral("Metropolitana");
}

void PruebaForm8::cleanup()
{
    // The window goes first, while the environment it was opened in still exists.
    m_Ventana.reset();
    m_Entorno.reset();
}

void PruebaForm8::Abrir(const QString& guardada)
{
    // Written before the window is built, because the tests expect the list to show the stored
    // tariff from the start.
    QVERIFY(Ajustes::Escribir(Ajuste::Tarifa, guardada).Correcta);
    m_Ventana = std::make_unique<Form8>();
    // As the main window opens it: the meter takes the tariff accepted.
    connect(m_Ventana.get(), &Form8::TarifaCambiada, &m_Contador, &Contador::PonerTarifa);
    m_Ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Ventana.get()));
}

void PruebaForm8::abrirConProvincial()
{
    Abrir(QStringLiteral("Provincial"));
    QCOMPARE(m_Ventana->windowTitle(), QStringLiteral("Tarifas"));
    auto* lista = Control<QComboBox>("Combo1");
    // Number and order both matter: other tests choose by index, 0 for Metropolitana, 1 for
    // Provincial and 2 for Interprovincial.
    QCOMPARE(lista->count(), 3);
    QCOMPARE(lista->itemText(0), QStringLiteral("Metropolitana"));
    QCOMPARE(lista->itemText(1), QStringLiteral("Provincial"));
    QCOMPARE(lista->itemText(2), QStringLiteral("Interprovincial"));
    QCOMPARE(lista->currentText(), QStringLiteral("Provincial"));

    QCOMPARE(Fondo("Label1"), Mostrado);
    QCOMPARE(Fondo("Label2"), Oculto);
    QCOMPARE(Fondo("Label3"), Oculto);

    // The bands join up over the day: one ends at 07:59 and the next begins at 08:00, and the last
    // closes at 24:00. Only the last amount differs between rows.
    QCOMPARE(Fila(0), QStringList({"00:00", "07:59", "15 pts", "6,71 pts"}));
    QCOMPARE(Fila(1), QStringList({"08:00", "16:59", "15 pts", "15,45 pts"}));
    QCOMPARE(Fila(2), QStringList({"17:00", "21:59", "15 pts", "13,4 pts"}));
    QCOMPARE(Fila(3), QStringList({"22:00", "24:00", "15 pts", "6,71 pts"}));
    // The colour follows that last amount: 6,71 is green, 13,4 yellow and 15,45 red.
    QCOMPARE(Fondo("Label5"), Verde);
    QCOMPARE(Fondo("Label6"), Rojo);
    QCOMPARE(Fondo("Label7"), Amarillo);
    QCOMPARE(Fondo("Label26"), Verde);

    QCOMPARE(Texto("Label25"), QStringLiteral("Facturación por segundos."));
    QCOMPARE(Control<QLabel>("Label12")->toolTip(), QStringLiteral("Coste cada minuto"));
}

void PruebaForm8::cambiarTarifaEnFestivos()
{
    Abrir(QStringLiteral("Provincial"));
    Pulsar("Label3");
    QCOMPARE(Fondo("Label1"), Oculto);
    QCOMPARE(Fondo("Label3"), Mostrado);
    // On this kind of day a single band covers the 24 hours, at the cheap amount of 6,71.
    QCOMPARE(Fila(0), QStringList({"00:00", "24:00", "15 pts", "6,71 pts"}));

    // Setting the index from code emits the same change signal as a user's choice. The kind of day
    // clicked before must survive it, and only the amounts change.
    Control<QComboBox>("Combo1")->setCurrentIndex(0);
    QCOMPARE(Fondo("Label3"), Mostrado);
    QCOMPARE(Fondo("Label1"), Oculto);
    QCOMPARE(Fila(0), QStringList({"00:00", "24:00", "11,4 pts", "1,64 pts"}));
    // The rows left over must lose both text and colour, or bands of another kind of day would
    // seem to apply.
    for (int fila = 1; fila < 4; ++fila) {
        QCOMPARE(Fila(fila), QStringList({"", "", "", ""}));
        QCOMPARE(Fondo(Franjas[fila]), Blanco);
    }
    QCOMPARE(Fondo("Label5"), Verde);
    // Choosing is not accepting.
    QCOMPARE(Tarifas::Tarifa, QStringLiteral("Metropolitana"));
    // The stored name and the current one differ from the start, so a mix-up between the two would
    // show here.
    QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Provincial"));
}

void PruebaForm8::metropolitanaEnLaborables()
{
    Abrir(QStringLiteral("Interprovincial"));
    QCOMPARE(Fila(2), QStringList({"17:00", "21:59", "15 pts", "25,01 pts"}));
    Control<QComboBox>("Combo1")->setCurrentIndex(0);
    QCOMPARE(Fondo("Label1"), Mostrado);
    QCOMPARE(Fila(0), QStringList({"00:00", "07:59", "11,4 pts", "1,64 pts"}));
    // This tariff has one band from 08:00 to 21:59 where the others split it at 17:00. The night
    // band therefore moves up to the third row and the fourth must be emptied.
    QCOMPARE(Fila(1), QStringList({"08:00", "21:59", "11,4 pts", "4,52 pts"}));
    QCOMPARE(Fila(2), QStringList({"22:00", "24:00", "11,4 pts", "1,64 pts"}));
    QCOMPARE(Fila(3), QStringList({"", "", "", ""}));
    // Green now, though this row is yellow under Provincial: the colour belongs to the band shown
    // and not to the row.
    QCOMPARE(Fondo("Label7"), Verde);
    QCOMPARE(Fondo("Label26"), Blanco);
}

void PruebaForm8::aceptarGuarda_data()
{
    // The names and types of these columns must match the QFETCH lines of aceptarGuarda, which
    // runs once for each row.
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<int>("elegida");
    QTest::addColumn<QString>("esperada");

    QTest::newRow("Interprovincial chosen over Provincial")
        << "Provincial" << 2 << "Interprovincial";
    // init already makes Metropolitana the current tariff, so in this row it is the stored setting
    // that proves the acceptance.
    QTest::newRow("Metropolitana chosen over nothing stored") << "" << 0 << "Metropolitana";
    // An index of -1 means that the list is not touched, so what is accepted is the selection made
    // on opening.
    QTest::newRow("the stored tariff accepted again") << "Provincial" << -1 << "Provincial";
}

void PruebaForm8::aceptarGuarda()
{
    QFETCH(QString, guardada);
    QFETCH(int, elegida);
    QFETCH(QString, esperada);

    Abrir(guardada);
    if (elegida >= 0)
        Control<QComboBox>("Combo1")->setCurrentIndex(elegida);
    auto* aceptar = Control<QPushButton>("Command1");
    QCOMPARE(aceptar->text(), QStringLiteral("&Aceptar"));
    // click() runs the connected slots before it returns, so the result can be checked at once
    // without waiting for events.
    aceptar->click();

    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    QVERIFY(!m_Ventana->isVisible());
    QCOMPARE(Tarifas::Tarifa, esperada);
    QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), esperada);
    // Accepting a valid tariff shows no message, unlike the refusal tested in sinNombreValido.
    QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
}

void PruebaForm8::cerrarNoGuarda()
{
    Abrir(QStringLiteral("Provincial"));
    // Interprovincial is neither the current tariff nor the stored one, so if closing kept the
    // choice, one of the last two checks would fail.
    Control<QComboBox>("Combo1")->setCurrentIndex(2);
    QVERIFY(m_Ventana->close());
    QCOMPARE(m_Ventana->result(), int(QDialog::Rejected));
    QCOMPARE(Tarifas::Tarifa, QStringLiteral("Metropolitana"));
    QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Provincial"));
}

void PruebaForm8::sinNombreValido_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::newRow("nothing stored yet") << QString();
    // Differs from a listed name only in its capital, so it shows that the stored name is matched
    // with regard to case.
    QTest::newRow("a name in small letters") << QStringLiteral("provincial");
}

void PruebaForm8::sinNombreValido()
{
    QFETCH(QString, guardada);
    Abrir(guardada);
    auto* lista = Control<QComboBox>("Combo1");
    // An unknown name selects nothing; the window does not fall back on the first tariff.
    QCOMPARE(lista->currentIndex(), -1);
    QCOMPARE(lista->currentText(), QString());
    QCOMPARE(Fondo("Label1"), Mostrado);
    for (int fila = 0; fila < 4; ++fila) {
        QCOMPARE(Fila(fila), QStringList({"", "", "", ""}));
        QCOMPARE(Fondo(Franjas[fila]), Blanco);
    }

    // Saturdays: the colours and the empty fourth row only.
    Pulsar("Label2");
    QCOMPARE(Fondo("Label2"), Mostrado);
    QCOMPARE(Fondo("Label1"), Oculto);
    QCOMPARE(Fondo("Label5"), Verde);
    QCOMPARE(Fondo("Label6"), Rojo);
    QCOMPARE(Fondo("Label7"), Verde);
    QCOMPARE(Fondo("Label26"), Blanco);
    for (int fila = 0; fila < 4; ++fila)
        QCOMPARE(Fila(fila), QStringList({"", "", "", ""}));

    // Sundays: the hours of row 1 too, not its amounts.
    Pulsar("Label3");
    // The hours come from the kind of day alone, while the amounts need a tariff and stay empty.
    QCOMPARE(Fila(0), QStringList({"00:00", "24:00", "", ""}));
    QCOMPARE(Fondo("Label6"), Blanco);
    QCOMPARE(Fondo("Label7"), Blanco);

    // Working days: the captions only; the table stays as it was.
    Pulsar("Label1");
    QCOMPARE(Fondo("Label1"), Mostrado);
    QCOMPARE(Fondo("Label3"), Oculto);
    // Still the Sunday hours: with no tariff chosen, going back to working days does not redraw
    // the rows.
    QCOMPARE(Fila(0), QStringList({"00:00", "24:00", "", ""}));
    QCOMPARE(Fondo("Label6"), Blanco);

    // Accepting without a tariff is refused and stores nothing.
    Control<QPushButton>("Command1")->click();
    // The environment records the message, so the test can read it without anyone answering a
    // dialog.
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto,
             QStringLiteral("Elija una tarifa de la lista."));
    QVERIFY(m_Ventana->isVisible());
    QCOMPARE(Tarifas::Tarifa, QStringLiteral("Metropolitana"));
    // The refused name stays as it was stored, not corrected or erased. For the first data row, a
    // null and an empty QString compare equal.
    QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), guardada);

    // Choosing one afterwards fills the table of the kind of day shown.
    lista->setCurrentIndex(1);
    // Label1 was the last caption clicked, so index 1 gives the working day bands of Provincial,
    // the same third row as in abrirConProvincial.
    QCOMPARE(Fila(2), QStringList({"17:00", "21:59", "15 pts", "13,4 pts"}));
}

QTEST_MAIN(PruebaForm8)
#include "PruebaForm8.moc"
