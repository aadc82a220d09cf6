// SPDX-License-Identifier: GPL-3.0-or-later
// The "Periodo de fechas" window, driven offscreen.
#include "support/gui/EntornoVentanas.h"
#include "support/gui/PartResaltada.h"

#include "common/ArribaAbajo.h"
#include "disk/ErroresInyectados.h"
#include "period/Form10.h"
#include "settings/Ajustes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <memory>

namespace {

// Compared exactly with a cell's palette colour to find the chosen day.
const QColor Cian(0, 255, 255);
const QColor Blanco(255, 255, 255);

using Teclas = QList<int>;

} // namespace

// Each test gets a fresh environment from init(), then calls Abrir() with the day that counts as
// today, which sets the clock and the stored period before it creates the window. The tests then
// act through clicks, keys or direct changes to the controls, and read back the cells, the two
// date fields, the focus and the settings. The calendar has 37 cells in weeks that begin on
// Monday, so day d lies in cell f + d - 1, where f is the weekday of the 1st, from 1 to 7. The
// fields and the settings are checked apart, because a chosen date reaches the settings only when
// the window is accepted.
class PruebaForm10 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cargar();
    // Qt Test runs a slot ending in _data first, then the slot of the same name once for each row.
    void calendario_data();
    void calendario();
    void fechasPulsadas();
    void diaLimitadoAlMes_data();
    void diaLimitadoAlMes();
    void celdaVaciaNoResponde();
    void anioIncompleto();
    void flechasDelAnio();
    void aceptarGuarda();
    void aceptarSinAjustes();
    void aceptarEnUnDiscoQueDejaDeEscribir();
    void aceptarRechaza_data();
    void aceptarRechaza();
    void cerrarNoGuarda();

    // The keyboard alone.
    void periodoConTeclas();
    void paradasDeTab();
    void focoVisible();
    void focoAlAbrir_data();
    void focoAlAbrir();
    void flechas_data();
    void flechas();
    void turnoDeLosCampos();
    void diaPulsadoSinTurno();
    void diaVacioConTeclas();
    void intoEnUnCampoAcepta();
    void escapeNoGuarda();

private:
    // The default period differs from the dates the tests choose, so a store left alone can be
    // told from one written.
    void Abrir(const QDate& hoy, const QString& inicio = QStringLiteral("1/5/1999"),
               const QString& final = QStringLiteral("30/6/1999"));
    void Mostrar(int anio, int mes);
    template<class T>
    T* Control(const QString& nombre) const
    {
        T* control = m_Ventana->findChild<T*>(nombre);
        // Stops the whole run, so callers can use the result without checking it for null.
        if (!control)
            qFatal("No control named %s", qPrintable(nombre));
        return control;
    }
    QLabel* Celda(int k) const { return Control<QLabel>(QStringLiteral("Label(%1)").arg(k)); }
    QLabel* Campo(int i) const { return Control<QLabel>(QStringLiteral("Fechas(%1)").arg(i)); }
    // Reads the colour the cell was given, not the painted pixels, so it doesn't depend on the
    // style.
    QColor Fondo(QWidget* control) const { return control->palette().color(QPalette::Window); }
    void Pulsar(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    /** The cells painted cyan. */
    QList<int> Cianes() const
    {
        QList<int> cuales;
        // 37 is the most a month can need: 31 days from a Sunday end at 7 + 31 - 1.
        for (int k = 1; k <= 37; ++k) {
            if (Fondo(Celda(k)) == Cian)
                cuales << k;
        }
        return cuales;
    }
    QStringList Almacenado() const
    {
        // Goes to the settings and not to the window, which is what lets the tests see whether a
        // change was saved.
        return {Ajustes::Leer(Ajuste::FechaInicio), Ajustes::Leer(Ajuste::FechaFinal)};
    }
    /** Keys pressed where the focus is, as the user types them. */
    void Pulsar(const Teclas& teclas)
    {
        for (const int tecla : teclas) {
            // Asked again before every key, because the key before it may have moved the focus, as
            // Tab does, or an arrow that goes to another day.
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(foco, "nothing has the keyboard focus");
            QTest::keyClick(foco, Qt::Key(tecla));
        }
    }
    QString Enfocado() const
    {
        const QWidget* foco = QApplication::focusWidget();
        // An empty name stands for no focus, so a comparison fails with a readable message.
        return foco ? foco->objectName() : QString();
    }
    bool Negrita(const char* titulo) const
    {
        return Control<QLabel>(QString::fromLatin1(titulo))->font().bold();
    }

    std::unique_ptr<EntornoVentanas> m_Entorno;
    std::unique_ptr<Form10> m_Ventana;
};

void PruebaForm10::init()
{
    // The window isn't made here, because each test needs its own date and stored period in place
    // first.
    m_Entorno = std::make_unique<EntornoVentanas>();
}

void PruebaForm10::cleanup()
{
    // The window goes first, while the environment it was opened in still exists.
    m_Ventana.reset();
    m_Entorno.reset();
}

void PruebaForm10::Abrir(const QDate& hoy, const QString& inicio, const QString& final)
{
    // Clock and settings come before the window, which takes its first month, day and two dates
    // from them.
    m_Entorno->Reloj().Poner(QDateTime(hoy, QTime(10, 30)));
    QVERIFY(Ajustes::Escribir(Ajuste::FechaInicio, inicio).Correcta);
    QVERIFY(Ajustes::Escribir(Ajuste::FechaFinal, final).Correcta);
    m_Ventana = std::make_unique<Form10>();
    m_Ventana->show();
    // Waits until the window is active, not just exposed: the keyboard tests rely on
    // QApplication::focusWidget(), which is null while no window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(m_Ventana.get()));
}

void PruebaForm10::Mostrar(int anio, int mes)
{
    // Year first, then month, with the list counting from 0: March is index 2. Both signal a
    // change as they would for a user.
    Control<QLineEdit>(QStringLiteral("Text1"))->setText(QString::number(anio));
    Control<QComboBox>(QStringLiteral("Combo1"))->setCurrentIndex(mes - 1);
}

void PruebaForm10::cargar()
{
    // 1 May 1999 was a Saturday: day 15 lies in cell 6 + 14.
    Abrir(QDate(1999, 5, 15));
    QCOMPARE(m_Ventana->windowTitle(), QStringLiteral("Periodo de fechas"));
    auto* meses = Control<QComboBox>(QStringLiteral("Combo1"));
    QCOMPARE(meses->count(), 12);
    QCOMPARE(meses->itemText(8), QStringLiteral("Septiembre"));
    QCOMPARE(meses->currentText(), QStringLiteral("Mayo"));
    QCOMPARE(Control<QLineEdit>(QStringLiteral("Text1"))->text(), QStringLiteral("1999"));
    QCOMPARE(Cianes(), QList<int>{20});
    QCOMPARE(Celda(20)->text(), QStringLiteral("15"));
    QCOMPARE(Campo(0)->text(), QStringLiteral("1/5/1999"));
    QCOMPARE(Campo(1)->text(), QStringLiteral("30/6/1999"));

    // A click on a field copies the chosen day into it; the next two checks show that the field
    // changes and the settings don't.
    Pulsar(Campo(0));
    QCOMPARE(Campo(0)->text(), QStringLiteral("15/5/1999"));
    QCOMPARE(Almacenado(), QStringList({"1/5/1999", "30/6/1999"}));
}

// The column "primera" is the cell of the 1st and "ultima" that of the last day: November 1999
// begins on Monday and has 30 days, so 1 and 30.
void PruebaForm10::calendario_data()
{
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("primera");
    QTest::addColumn<int>("ultima");

    QTest::newRow("March 1999 begins on Monday") << 1999 << 3 << 1 << 31;
    QTest::newRow("November 1999 begins on Monday") << 1999 << 11 << 1 << 30;
    // The one row that uses the last cell: 7 + 31 - 1 = 37.
    QTest::newRow("August 1999, 31 days from a Sunday, ends at cell 37") << 1999 << 8 << 7 << 37;
    QTest::newRow("February 2000 has 29 days") << 2000 << 2 << 2 << 30;
    QTest::newRow("February 2004 has 29 days") << 2004 << 2 << 7 << 35;
    QTest::newRow("February 1999 has 28 days") << 1999 << 2 << 1 << 28;
    // A century year is a leap year only when 400 divides it, so 2000 has 29 February and 2100
    // doesn't.
    QTest::newRow("February 2100 has 28 days") << 2100 << 2 << 1 << 28;
    QTest::newRow("December 2037") << 2037 << 12 << 2 << 32;
}

void PruebaForm10::calendario()
{
    QFETCH(int, anio);
    QFETCH(int, mes);
    QFETCH(int, primera);
    QFETCH(int, ultima);

    Abrir(QDate(1999, 5, 23));
    Mostrar(anio, mes);
    for (int k = 1; k <= 37; ++k) {
        // Cells outside the month must be both blank and disabled. In February 2004, which begins
        // in cell 7, cell 7 shows 1, cell 35 shows 29 and cell 36 is blank.
        const bool delMes = k >= primera && k <= ultima;
        QCOMPARE(Celda(k)->text(), delMes ? QString::number(k - primera + 1) : QString());
        QCOMPARE(Celda(k)->isEnabled(), delMes);
    }
    // Day 23, as today, is chosen in the month shown.
    QCOMPARE(Cianes(), QList<int>{primera + 22});
    // The date is written without leading zeros: for March 1999 the field reads 23/3/1999.
    Pulsar(Campo(1));
    QCOMPARE(Campo(1)->text(), QStringLiteral("23/%1/%2").arg(mes).arg(anio));
}

void PruebaForm10::fechasPulsadas()
{
    Abrir(QDate(1999, 5, 23));
    Mostrar(1999, 3);
    // March 1999 begins on Monday, so in this month the cell number is the day.
    Pulsar(Celda(9));
    QCOMPARE(Cianes(), QList<int>{9});
    Pulsar(Campo(0));
    QCOMPARE(Campo(0)->text(), QStringLiteral("9/3/1999"));
    Pulsar(Celda(31));
    QCOMPARE(Cianes(), QList<int>{31});
    Pulsar(Campo(1));
    QCOMPARE(Campo(1)->text(), QStringLiteral("31/3/1999"));
    // The first field holds its own copy of the date and doesn't follow a day chosen later.
    QCOMPARE(Campo(0)->text(), QStringLiteral("9/3/1999"));
}

void PruebaForm10::diaLimitadoAlMes_data()
{
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("celdaCian");
    QTest::addColumn<QString>("fecha");

    // Today is 31 January 1999, chosen at opening.
    QTest::newRow("June: an empty cyan cell, the day limited to 30")
        << 1999 << 6 << 2 + 30 << "30/6/1999";
    // February 2000 begins on Tuesday and ends at cell 30, yet the cyan cell is 2 + 30 = 32, where
    // a 31st would be.
    QTest::newRow("February of a leap year: 29") << 2000 << 2 << 2 + 30 << "29/2/2000";
    QTest::newRow("February 1999: 28") << 1999 << 2 << 1 + 30 << "28/2/1999";
    QTest::newRow("a month of 31 days keeps the day") << 1999 << 3 << 1 + 30 << "31/3/1999";
}

// The choice of day 31 outlives a change to a shorter month: its cell stays cyan, even when blank,
// and only the date put into a field is cut to the month's last day.
void PruebaForm10::diaLimitadoAlMes()
{
    QFETCH(int, anio);
    QFETCH(int, mes);
    QFETCH(int, celdaCian);
    QFETCH(QString, fecha);

    Abrir(QDate(1999, 1, 31));
    Mostrar(anio, mes);
    QCOMPARE(Cianes(), QList<int>{celdaCian});
    Pulsar(Campo(1));
    QCOMPARE(Campo(1)->text(), fecha);
}

void PruebaForm10::celdaVaciaNoResponde()
{
    Abrir(QDate(1999, 5, 23));
    Mostrar(1999, 3);
    Pulsar(Celda(9));
    Pulsar(Celda(35)); // March 1999 ends at cell 31
    // The click on the blank cell neither moves the choice nor clears it, so the field still takes
    // day 9.
    QCOMPARE(Cianes(), QList<int>{9});
    Pulsar(Campo(0));
    QCOMPARE(Campo(0)->text(), QStringLiteral("9/3/1999"));
}

void PruebaForm10::anioIncompleto()
{
    Abrir(QDate(1999, 5, 23));
    Mostrar(1999, 3);
    Pulsar(Celda(9));
    auto* anio = Control<QLineEdit>(QStringLiteral("Text1"));
    // Half of a year, as the box stands while 2004 is being typed.
    anio->setText(QStringLiteral("20"));
    // The calendar keeps what it showed.
    QCOMPARE(Celda(1)->text(), QStringLiteral("1"));
    QCOMPARE(Celda(31)->text(), QStringLiteral("31"));
    // The month list changed meanwhile counts once the year is complete.
    Control<QComboBox>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    // Cell 31 would be blank in February 1999, so its text shows that March is still drawn
    // although the list already says February.
    QCOMPARE(Celda(31)->text(), QStringLiteral("31"));
    // While the year is incomplete there is no date to give: the click beeps and the field keeps
    // the stored start.
    Pulsar(Campo(0));
    QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);
    QCOMPARE(Campo(0)->text(), QStringLiteral("1/5/1999"));

    // Completing the year redraws with the month now in the list, February 2004: 29 days from a
    // Sunday, cells 7 to 35.
    anio->setText(QStringLiteral("2004"));
    QCOMPARE(Celda(7)->text(), QStringLiteral("1"));
    QCOMPARE(Celda(35)->text(), QStringLiteral("29"));
    QCOMPARE(Celda(36)->text(), QString());
    Pulsar(Campo(0));
    // The day is 23, today's, and not the 9 clicked earlier: showing another month from the list
    // or the year box chooses today's day again.
    QCOMPARE(Campo(0)->text(), QStringLiteral("23/2/2004"));
}

void PruebaForm10::flechasDelAnio()
{
    Abrir(QDate(1999, 8, 23));
    auto* flechas = Control<ArribaAbajo>(QStringLiteral("UpDown1"));
    auto* anio = Control<QLineEdit>(QStringLiteral("Text1"));
    QCOMPARE(flechas->Minimo(), 1998);
    QVERIFY(flechas->Maximo() >= 2037);
    flechas->Subir();
    QCOMPARE(anio->text(), QStringLiteral("2000"));
    // August 2000 begins on Tuesday.
    QCOMPARE(Celda(2)->text(), QStringLiteral("1"));
    flechas->Bajar();
    // Three steps down from 2000 would reach 1997; the year stops at the minimum, 1998.
    flechas->Bajar();
    flechas->Bajar();
    QCOMPARE(anio->text(), QStringLiteral("1998"));
    anio->setText(QString::number(flechas->Maximo()));
    // At the maximum a step up changes nothing and doesn't wrap round to the minimum.
    flechas->Subir();
    QCOMPARE(anio->text(), QString::number(flechas->Maximo()));
}

void PruebaForm10::aceptarGuarda()
{
    Abrir(QDate(1999, 5, 23));
    // The spy needs the window that Abrir() makes, so it can't be set up earlier.
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    Mostrar(1999, 3);
    Pulsar(Celda(9));
    Pulsar(Campo(0));
    // The start field must keep its March date while the calendar goes on to April.
    Mostrar(1999, 4);
    Pulsar(Celda(8)); // 1 April 1999 was a Thursday: cell 8 is day 5
    Pulsar(Campo(1));
    QCOMPARE(Campo(1)->text(), QStringLiteral("5/4/1999"));

    Control<QPushButton>(QStringLiteral("Command1"))->click();
    QCOMPARE(Almacenado(), QStringList({"9/3/1999", "5/4/1999"}));
    // One signal for the pair, not one for each date.
    QCOMPARE(cambiado.count(), 1);
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
}

void PruebaForm10::aceptarSinAjustes()
{
    Abrir(QDate(1999, 5, 23));
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    // Refused only after the window is open, so opening still reads the period and just the saving
    // fails.
    QVERIFY(m_Entorno->NegarAjustes());
    Control<QPushButton>(QStringLiteral("Command1"))->click();
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto,
             QStringLiteral("No se ha podido guardar el periodo de fechas en los ajustes del "
                            "programa."));
    // After a failed save there is no signal, and the window stays open with its dates, so the
    // user can try again or leave.
    QCOMPARE(cambiado.count(), 0);
    QVERIFY(m_Ventana->isVisible());
    QCOMPARE(Campo(0)->text(), QStringLiteral("1/5/1999"));
    QCOMPARE(Campo(1)->text(), QStringLiteral("30/6/1999"));
}

void PruebaForm10::aceptarEnUnDiscoQueDejaDeEscribir()
{
    // The settings file is replaced once, then never again: the two dates are one write, so the
    // store cannot be left with the new start and the old end (a rollover at the wrong time).
    Abrir(QDate(1999, 5, 23));
    // Set before the error is injected, so that a check that fails and returns early doesn't leave
    // it on for the next tests.
    const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
    // With two separate writes the second would fail here, leaving 9/3/1999 with the old end,
    // 30/6/1999.
    ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Renombrado, EIO,
                                QStringLiteral("Tarimetro.conf"), 2);
    Mostrar(1999, 3);
    Pulsar(Celda(9));
    Pulsar(Campo(0));
    Mostrar(1999, 4);
    Pulsar(Celda(8));
    Pulsar(Campo(1));
    Control<QPushButton>(QStringLiteral("Command1"))->click();
    QCOMPARE(Almacenado(), QStringList({"9/3/1999", "5/4/1999"}));
    QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
}

void PruebaForm10::aceptarRechaza_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensaje");

    // Needs a comparison of real dates: as text, "31/3/1999" sorts before "9/3/1999" and the
    // period would look right.
    QTest::newRow("end before start")
        << "31/3/1999"
        << "9/3/1999"
        << "La fecha final (9/3/1999) es anterior a la fecha inicial (31/3/1999).\n"
           "El periodo no se ha guardado.";
    // It has the form of a date, but February has no day 30, so checking the form alone would let
    // it through.
    QTest::newRow("start not a date")
        << "30/2/1999"
        << "9/3/1999"
        << "La fecha inicial no es una fecha válida.\n"
           "Elija un día en el calendario y pulse sobre el campo para ponerlo.";
    QTest::newRow("end empty") << "9/3/1999"
                               << ""
                               << "La fecha final no es una fecha válida.\n"
                                  "Elija un día en el calendario y pulse sobre el campo para "
                                  "ponerlo.";
}

void PruebaForm10::aceptarRechaza()
{
    QFETCH(QString, inicio);
    QFETCH(QString, final);
    QFETCH(QString, mensaje);

    // The bad period is put straight into the settings, as the calendar can't produce a date that
    // doesn't exist.
    Abrir(QDate(1999, 5, 23), inicio, final);
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    Control<QPushButton>(QStringLiteral("Command1"))->click();
    QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
    QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto, mensaje);
    QVERIFY(m_Ventana->isVisible());
    QCOMPARE(cambiado.count(), 0);
    // A refused period leaves the settings as they were, bad dates included; the window doesn't
    // repair them by itself.
    QCOMPARE(Almacenado(), QStringList({inicio, final}));

    // Mended in the window, the period is stored.
    Mostrar(1999, 3);
    Pulsar(Celda(9));
    Pulsar(Campo(0));
    Pulsar(Celda(31));
    Pulsar(Campo(1));
    Control<QPushButton>(QStringLiteral("Command1"))->click();
    QCOMPARE(Almacenado(), QStringList({"9/3/1999", "31/3/1999"}));
    // Counts from the opening, so it also shows that the refused attempt gave no signal.
    QCOMPARE(cambiado.count(), 1);
}

void PruebaForm10::cerrarNoGuarda()
{
    Abrir(QDate(1999, 5, 23));
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    // Both fields are changed first, so that closing has something to discard; otherwise unchanged
    // settings would prove nothing.
    Pulsar(Campo(0));
    Pulsar(Campo(1));
    QVERIFY(m_Ventana->close());
    QCOMPARE(m_Ventana->result(), int(QDialog::Rejected));
    QCOMPARE(Almacenado(), QStringList({"1/5/1999", "30/6/1999"}));
    QCOMPARE(cambiado.count(), 0);
}

void PruebaForm10::periodoConTeclas()
{
    // From 23 May 1999 to a period of 9 March to 1 April, and "Aceptar", by keys alone.
    Abrir(QDate(1999, 5, 23));
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    QCOMPARE(Enfocado(), QStringLiteral("Combo1"));
    // The first Tab goes to the year, the second to the calendar, entered at the chosen day: 6 +
    // 23 - 1 = 28.
    Pulsar({Qt::Key_Tab, Qt::Key_Tab});
    QCOMPARE(Enfocado(), QStringLiteral("Label(28)")); // 1 May 1999 was a Saturday
    // Page Up goes back a month and Up a week: 23 May, 23 April, 23 March, then 16 and 9 March.
    Pulsar({Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Up});
    QCOMPARE(Control<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("Marzo"));
    QCOMPARE(Cianes(), QList<int>{9});
    // Enter on a day fills a field and leaves the window open; on a field it accepts, as the end
    // of this test shows.
    Pulsar({Qt::Key_Return});
    QCOMPARE(Campo(0)->text(), QStringLiteral("9/3/1999"));
    // 9 March and three weeks is the 30th, then the 31st, and one more step crosses into 1 April.
    Pulsar({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
    QCOMPARE(Control<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("Abril"));
    // The second day goes to the end field by turn, without a visit to that field.
    Pulsar({Qt::Key_Space});
    QCOMPARE(Campo(1)->text(), QStringLiteral("1/4/1999"));
    QCOMPARE(Almacenado(), QStringList({"1/5/1999", "30/6/1999"}));
    Pulsar({Qt::Key_Tab});
    QCOMPARE(Enfocado(), QStringLiteral("Fechas(0)"));
    Pulsar({Qt::Key_Return});
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    QVERIFY(!m_Ventana->isVisible());
    QCOMPARE(Almacenado(), QStringList({"9/3/1999", "1/4/1999"}));
    QCOMPARE(cambiado.count(), 1);
    QCOMPARE(m_Entorno->Dialogos().Pitidos, 0);
}

void PruebaForm10::paradasDeTab()
{
    // Six stops, the calendar one of them at the chosen day, and round again.
    Abrir(QDate(1999, 5, 23));
    QStringList paradas;
    // Seven readings for six stops: the last shows that Tab comes round to the month list. The
    // seventh Tab then leaves the focus on the year.
    for (int i = 0; i < 7; ++i) {
        paradas << Enfocado();
        Pulsar({Qt::Key_Tab});
    }
    QCOMPARE(paradas, QStringList({"Combo1", "Text1", "Label(28)", "Fechas(0)", "Fechas(1)",
                                   "Command1", "Combo1"}));
    // The calendar's stop moves with the chosen day.
    QCOMPARE(Enfocado(), QStringLiteral("Text1"));
    Pulsar({Qt::Key_Tab, Qt::Key_Right, Qt::Key_Right, Qt::Key_Tab});
    QCOMPARE(Enfocado(), QStringLiteral("Fechas(0)"));
    // Going back enters the calendar at day 25, in cell 6 + 25 - 1 = 30, and not at the day it had
    // when the window opened.
    Pulsar({Qt::Key_Backtab});
    QCOMPARE(Enfocado(), QStringLiteral("Label(30)"));
}

void PruebaForm10::focoVisible()
{
    // Every stop looks different with the focus than without it.
    Abrir(QDate(1999, 5, 23));
    for (int i = 0; i < 6; ++i) {
        QWidget* parada = QApplication::focusWidget();
        QVERIFY(parada);
        // Taken while the control has the focus; the second picture is taken once Tab has moved
        // it, and the focus must be the one difference between them.
        const QImage con = parada->grab().toImage();
        Pulsar({Qt::Key_Tab});
        // If the focus had stayed, both pictures would show the same state and the comparison
        // would mean nothing.
        QVERIFY(QApplication::focusWidget() != parada);
        const QImage sin = parada->grab().toImage();
        QVERIFY2(con != sin, qPrintable(parada->objectName()));
    }
}

void PruebaForm10::focoAlAbrir_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<int>("cian"); // the cell of the 23rd in that month
    // June 1999 begins on Tuesday, so the 23rd is in cell 2 + 22 = 24; April begins on Thursday,
    // which gives 4 + 22 = 26.
    QTest::newRow("right: June") << int(Qt::Key_Right) << "Junio" << 2 + 22;
    QTest::newRow("left: April") << int(Qt::Key_Left) << "Abril" << 4 + 22;
    QTest::newRow("down: June") << int(Qt::Key_Down) << "Junio" << 2 + 22;
    QTest::newRow("up: April") << int(Qt::Key_Up) << "Abril" << 4 + 22;
}

void PruebaForm10::focoAlAbrir()
{
    // The window opens with the focus on the month list, which shows it: its month in the
    // selection's colours. The first arrow key shows another month.
    QFETCH(int, tecla);
    QFETCH(QString, mes);
    QFETCH(int, cian);
    Abrir(QDate(1999, 5, 23));
    auto* meses = Control<QComboBox>(QStringLiteral("Combo1"));
    QCOMPARE(QApplication::focusWidget(), meses);
    QVERIFY2(PartResaltada(meses) > 0.3, qPrintable(QString::number(PartResaltada(meses))));
    QCOMPARE(Cianes(), QList<int>{28});

    // On the month list an arrow changes the month and keeps the day; in the calendar the same key
    // would move the day.
    Pulsar({tecla});
    QCOMPARE(meses->currentText(), mes);
    QCOMPARE(Cianes(), QList<int>{cian});
    QCOMPARE(Celda(cian)->text(), QStringLiteral("23"));
    QCOMPARE(m_Entorno->Dialogos().Pitidos, 0);
}

void PruebaForm10::flechas_data()
{
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<Teclas>("teclas");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<int>("pitidos");

    QTest::newRow("right and left in the month")
        << QDate(1999, 5, 23) << Teclas{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << "24/5/1999"
        << "Mayo" << 0;
    // 23, 16, 9 and back to 16.
    QTest::newRow("up and down a week")
        << QDate(1999, 5, 23) << Teclas{Qt::Key_Up, Qt::Key_Up, Qt::Key_Down} << "16/5/1999"
        << "Mayo" << 0;
    QTest::newRow("left from the 1st: the last day of the month before")
        << QDate(1999, 3, 1) << Teclas{Qt::Key_Left} << "28/2/1999"
        << "Febrero" << 0;
    QTest::newRow("right from 31 December: January of the next year")
        << QDate(1999, 12, 31) << Teclas{Qt::Key_Right} << "1/1/2000"
        << "Enero" << 0;
    // 28 + 7 = 35, less the 29 days of February 2000, is 6 March; in a common year it would be the
    // 7th.
    QTest::newRow("down from 28 February of a leap year")
        << QDate(2000, 2, 28) << Teclas{Qt::Key_Down} << "6/3/2000"
        << "Marzo" << 0;
    // Seven days before 3 January is 27 December, so the year must go back along with the month.
    QTest::newRow("up from 3 January: December before")
        << QDate(2000, 1, 3) << Teclas{Qt::Key_Up} << "27/12/1999"
        << "Diciembre" << 0;
    // February has no day 31, so Page Down lands on its last day and doesn't run over into March.
    QTest::newRow("page down from 31 January: the last of February")
        << QDate(1999, 1, 31) << Teclas{Qt::Key_PageDown} << "28/2/1999"
        << "Febrero" << 0;
    QTest::newRow("page up a month") << QDate(1999, 5, 15) << Teclas{Qt::Key_PageUp} << "15/4/1999"
                                     << "Abril" << 0;
    // 1998 is the lowest year the window shows, so the step is refused with one beep and the
    // choice stays.
    QTest::newRow("before the first year: a beep, the day stays")
        << QDate(1998, 1, 1) << Teclas{Qt::Key_Left} << "1/1/1998"
        << "Enero" << 1;
}

void PruebaForm10::flechas()
{
    QFETCH(QDate, hoy);
    QFETCH(Teclas, teclas);
    QFETCH(QString, fecha);
    QFETCH(QString, mes);
    QFETCH(int, pitidos);

    Abrir(hoy);
    // Takes the focus from the month list to the calendar, where the arrows move the day.
    Pulsar({Qt::Key_Tab, Qt::Key_Tab});
    Pulsar(teclas);
    // The focus moves with the chosen day.
    QCOMPARE(Cianes().size(), 1);
    // The focus must be on the cyan cell itself; if it lagged behind, the next key would go to the
    // wrong day.
    QCOMPARE(Enfocado(), QStringLiteral("Label(%1)").arg(Cianes().first()));
    QCOMPARE(Control<QComboBox>(QStringLiteral("Combo1"))->currentText(), mes);
    Pulsar({Qt::Key_Space});
    QCOMPARE(Campo(0)->text(), fecha);
    // The part after the second slash is the year: for 1/1/2000 the year box must read 2000,
    // although the window opened in 1999.
    QCOMPARE(Control<QLineEdit>(QStringLiteral("Text1"))->text(), fecha.section('/', 2));
    QCOMPARE(m_Entorno->Dialogos().Pitidos, pitidos);
}

void PruebaForm10::turnoDeLosCampos()
{
    // Space or Enter on a day fills the start, then the end, then the start again; the
    // caption whose turn it is stands in bold while a day has the focus.
    Abrir(QDate(1999, 5, 23));
    // The focus is still on the month list, so no turn is shown yet.
    QVERIFY(!Negrita("Label10") && !Negrita("Label11"));
    Pulsar({Qt::Key_Tab, Qt::Key_Tab});
    QVERIFY(Negrita("Label10") && !Negrita("Label11"));
    // Puts 23 May into the start and passes the turn to the end.
    Pulsar({Qt::Key_Enter});
    QVERIFY(!Negrita("Label10") && Negrita("Label11"));
    Pulsar({Qt::Key_Right, Qt::Key_Space});
    QVERIFY(Negrita("Label10") && !Negrita("Label11"));
    // The third day, the 26th, replaces the 23rd in the start and leaves the end at the 24th: the
    // order of the two dates isn't checked while choosing.
    Pulsar({Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    QCOMPARE(Campo(0)->text(), QStringLiteral("26/5/1999"));
    QCOMPARE(Campo(1)->text(), QStringLiteral("24/5/1999"));
    // Out of the calendar no caption is bold; the window keeps its size.
    const QSize tamano = m_Ventana->size();
    Pulsar({Qt::Key_Tab});
    QVERIFY(!Negrita("Label10") && !Negrita("Label11"));
    // Bold text is wider than plain, so a layout that followed the captions could resize the
    // window as the turn comes and goes.
    QCOMPARE(m_Ventana->size(), tamano);
    // Space on a field puts the chosen day there, and the turn goes to the other field.
    Pulsar({Qt::Key_Tab, Qt::Key_Space});
    QCOMPARE(Campo(1)->text(), QStringLiteral("26/5/1999"));
    // Back over the start field to the calendar, one day left to the 25th; the end was filled
    // last, so Space gives this day to the start.
    Pulsar({Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Space});
    QCOMPARE(Campo(0)->text(), QStringLiteral("25/5/1999"));
    QCOMPARE(Almacenado(), QStringList({"1/5/1999", "30/6/1999"}));
}

void PruebaForm10::diaPulsadoSinTurno()
{
    // A day clicked shows no turn: the mouse puts it into the field it clicks.
    Abrir(QDate(1999, 5, 23));
    // Cell 30 is 25 May. The click moves both the choice and the focus there.
    Pulsar(Celda(30));
    QCOMPARE(Enfocado(), QStringLiteral("Label(30)"));
    QCOMPARE(Cianes(), QList<int>{30});
    QVERIFY(!Negrita("Label10") && !Negrita("Label11"));
    // The keys on it show it.
    Pulsar(Teclas{Qt::Key_Right});
    // The same focus now shows the turn, because a key was used: the bold depends on how the day
    // was reached, not just on the focus being in the calendar.
    QVERIFY(Negrita("Label10"));
}

void PruebaForm10::diaVacioConTeclas()
{
    // On 31 January, February has no day 31: its cell stays empty and cyan, and the keys
    // start from the day a field would take, the 28th.
    Abrir(QDate(1999, 1, 31));
    // The focus is on the month list, so Down goes to the next month and leaves the day at 31.
    Pulsar({Qt::Key_Down});
    QCOMPARE(Control<QComboBox>(QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("Febrero"));
    QCOMPARE(Cianes(), QList<int>{1 + 30});
    Pulsar({Qt::Key_Tab, Qt::Key_Tab});
    // The focus can't enter at cell 31, which is blank and disabled, so it goes to the last day,
    // although the cyan is elsewhere.
    QCOMPARE(Enfocado(), QStringLiteral("Label(28)"));
    Pulsar({Qt::Key_Space});
    QCOMPARE(Campo(0)->text(), QStringLiteral("28/2/1999"));
    // One day left is counted from the 28th, giving the 27th; counted from the 31st it would give
    // the 30th, which February doesn't have.
    Pulsar({Qt::Key_Left, Qt::Key_Space});
    QCOMPARE(Campo(1)->text(), QStringLiteral("27/2/1999"));
}

void PruebaForm10::intoEnUnCampoAcepta()
{
    Abrir(QDate(1999, 5, 23));
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    // Year, calendar, start field, end field.
    Pulsar({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    QCOMPARE(Enfocado(), QStringLiteral("Fechas(1)"));
    Pulsar({Qt::Key_Enter});
    // Enter on a field is "Aceptar", not a new date.
    QCOMPARE(m_Ventana->result(), int(QDialog::Accepted));
    QCOMPARE(Almacenado(), QStringList({"1/5/1999", "30/6/1999"}));
    // The signal comes even though the dates are the ones already stored: accepting is what
    // counts, not a difference.
    QCOMPARE(cambiado.count(), 1);
}

void PruebaForm10::escapeNoGuarda()
{
    Abrir(QDate(1999, 5, 23));
    QSignalSpy cambiado(m_Ventana.get(), &Form10::PeriodoCambiado);
    // Fills the start with the 23rd and the end with the 24th by turn, so Escape has two unsaved
    // dates to drop.
    Pulsar({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space});
    QCOMPARE(Campo(1)->text(), QStringLiteral("24/5/1999"));
    Pulsar({Qt::Key_Escape});
    QVERIFY(!m_Ventana->isVisible());
    // Escape ends like closing the window: rejected, nothing written and no signal.
    QCOMPARE(m_Ventana->result(), int(QDialog::Rejected));
    QCOMPARE(Almacenado(), QStringList({"1/5/1999", "30/6/1999"}));
    QCOMPARE(cambiado.count(), 0);
}

QTEST_MAIN(PruebaForm10)
#include "PruebaForm10.moc"
