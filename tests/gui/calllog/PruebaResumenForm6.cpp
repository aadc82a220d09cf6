// SPDX-License-Identifier: GPL-3.0-or-later
// "tarimetro --resumen" gives the figures the call log window shows, on a full log and on
// calls made on public holidays, with every switch of the settings on and off.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "commandline/LineaOrdenes.h"
#include "common/Rutas.h"
#include "settings/ClavesAjustes.h"
#include "support/core/LogCompleto.h"

#include <QAction>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolTip>
#include <QtTest>

namespace {

/** The value of each "label<tab>value" line of a window's message. */
QStringList Valores(const QString& mensaje)
{
    // A line without a tab keeps its whole text: lastIndexOf gives −1, so mid starts at 0. An
    // empty message still gives a list of one empty string, not an empty list.
    QStringList valores;
    for (const QString& linea : mensaje.split(QLatin1Char('\n')))
        valores << linea.mid(linea.lastIndexOf(QLatin1Char('\t')) + 1);
    return valores;
}

/** The value column of the cuantos summary lines after the line tras. */
QStringList ValoresResumen(const QString& resumen, const QString& tras, int cuantos)
{
    const QStringList lineas = resumen.split(QLatin1Char('\n'));
    // The heading must match a whole line, leading spaces included. If it is missing, i is −1 and
    // the result is an empty list, which then fails the caller's comparison.
    const qsizetype i = lineas.indexOf(tras);
    QStringList valores;
    // A value begins after the first colon followed by two or more spaces, so a colon with a
    // single space stays in the label. A summary that ends early gives fewer than cuantos values
    // instead of reading past the last line.
    for (int k = 1; i >= 0 && k <= cuantos && i + k < lineas.size(); ++k)
        valores << lineas.at(i + k).section(QRegularExpression(QStringLiteral(":  +")), 1);
    return valores;
}

/** Every on/off setting of the table: the "…SINO" switches and IVA. */
QList<Ajuste> Interruptores()
{
    QList<Ajuste> interruptores;
    // The switches come from the settings table itself, so a new one whose name ends in SINO joins
    // the test rows without a change here. IVA is picked by its Id because the test on the name's
    // ending is not relied on for it.
    for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
        if (clave.NombreTexto().endsWith(QLatin1String("SINO")) || clave.Id == Ajuste::IVA)
            interruptores << clave.Id;
    return interruptores;
}

// A test row carries this tag instead of the calls; the test turns it into a log after the
// settings are written.
enum class Lista { Tres, Festivos, Completa };

/**
 * Provincial and Interprovincial calls at 10:00 on Good Friday, 1 May and 1 November 1999,
 * peak hours on a working day and reduced ones on a Sunday, beside two on ordinary days.
 */
Llamadas EnFestivos()
{
    using AyudaLlamadas::Hacer;
    // The amounts are 100, 100, 100, 50 and 30, which add up to 380. The shares expected in
    // festivosCambianLasCifras are worked out from that total, so a change to an amount or a date
    // here changes them too.
    const Dinero cien = Dinero::DesdeEntero(100);
    return {
        Hacer(QDate(1999, 4, 2), QTime(10, 0), 600, 600, cien),
        Hacer(QDate(1999, 5, 1), QTime(10, 0), 600, 600, cien, QStringLiteral("Interprovincial")),
        Hacer(QDate(1999, 3, 19), QTime(10, 0), 600, 600, cien, QStringLiteral("Metropolitana")),
        Hacer(QDate(1999, 4, 6), QTime(10, 0), 600, 600, Dinero::DesdeEntero(50)),
        Hacer(QDate(1999, 5, 20), QTime(23, 0), 600, 600, Dinero::DesdeEntero(30))};
}

} // namespace

// addColumn and QFETCH pass values through Qt's metatypes. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first use of Lista as a column.
Q_DECLARE_METATYPE(Lista)

class PruebaResumenForm6 : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The expected texts have Spanish decimal commas, such as
    // "92,11 %", and should not depend on the locale of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void mismasCifrasQueLaVentana_data()
    {
        QTest::addColumn<Lista>("lista");
        QTest::addColumn<QList<Ajuste>>("encendidos");
        QTest::addColumn<QString>("presupuesto");
        const QList<Ajuste> todos = Interruptores();
        // Stops here if the filter in Interruptores no longer finds the holiday switch; otherwise
        // its rows would vanish without a failure.
        QVERIFY(todos.contains(Ajuste::FestivosSINO));
        QTest::newRow("tres llamadas") << Lista::Tres << QList<Ajuste>() << "0";
        QTest::newRow("tres llamadas, todo encendido") << Lista::Tres << todos << "5000";
        QTest::newRow("32 766 llamadas") << Lista::Completa << QList<Ajuste>() << "0";
        QTest::newRow("32 766 llamadas, todo encendido") << Lista::Completa << todos << "5000";
        QTest::newRow("festivos, todo apagado") << Lista::Festivos << QList<Ajuste>() << "0";
        QTest::newRow("festivos, todo encendido") << Lista::Festivos << todos << "0";
        // The amounts of this log add up to 380, so this row has a budget of 300 already exceeded,
        // with the switches off.
        QTest::newRow("festivos, presupuesto") << Lista::Festivos << QList<Ajuste>() << "300";
        // Two rows for each switch, one with it alone and one with it alone missing, so n switches
        // give 2n rows on top of the seven above. A difference that needs one particular switch on
        // or off then shows up under its name.
        for (const Ajuste interruptor : todos) {
            const QByteArray nombre = ClavesAjustes::De(interruptor).Nombre;
            // The joined name is a temporary that lives until the end of the statement; newRow
            // makes its own copy of it.
            QTest::newRow(("festivos, solo " + nombre).constData())
                << Lista::Festivos << QList<Ajuste>{interruptor} << "0";
            QList<Ajuste> resto = todos;
            resto.removeAll(interruptor);
            QTest::newRow(("festivos, todo menos " + nombre).constData())
                << Lista::Festivos << resto << "0";
        }
    }
    void mismasCifrasQueLaVentana()
    {
        QFETCH(Lista, lista);
        QFETCH(QList<Ajuste>, encendidos);
        QFETCH(QString, presupuesto);
        EntornoPrueba entorno;
        // 26 May lies well inside the billing period set below, so the estimate has figures to
        // give. The simulated clock has to be in place before the command and the window run, or
        // the two would work from the real date.
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 26), QTime(12, 0)));
        DialogosDePrueba dialogos;
        AyudaLlamadas::PonerPeriodo(QStringLiteral("01/03/1999"), QStringLiteral("30/06/1999"));
        // The switches that are off are written as "0" too, so that the defaults of the settings
        // have no part in the result.
        for (const Ajuste interruptor : Interruptores())
            QVERIFY(Ajustes::Escribir(interruptor,
                                      encendidos.contains(interruptor) ? QStringLiteral("1") : "0")
                        .Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, presupuesto).Correcta);
        const Llamadas llamadas = lista == Lista::Completa ? LogCompleto()
                                  : lista == Lista::Tres   ? AyudaLlamadas::Tres()
                                                           : EnFestivos();
        // Neither the command nor the window is handed the calls, so the log has to be on disk
        // before either of them runs.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), llamadas).Correcta);

        const auto respuesta =
            LineaOrdenes::Atender({QStringLiteral("tarimetro"), QStringLiteral("--resumen")});
        // Atender may give no answer; this stops the test before the answer is dereferenced.
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString resumen = QString::fromUtf8(respuesta->Salida);

        Form6 ventana;
        // trigger runs the connected code before it returns, so the order of these two lines fixes
        // the order of the messages: 0 holds the totals, 1 the estimate.
        ventana.Boton(15)->trigger(); // "Totales"
        ventana.Boton(16)->trigger(); // "Estimado"
        // Checked before the calls to at() below, which need both messages to exist.
        QCOMPARE(dialogos.Mensajes.size(), 2);
        QCOMPARE(dialogos.Pitidos, 0);
        // Valores keeps all the lines of the message, so this also requires the window to show
        // exactly eight of them, in the order of the summary.
        QCOMPARE(ValoresResumen(resumen, QStringLiteral("Cálculo total"), 8),
                 Valores(dialogos.Mensajes.at(0).Texto));
        // The heading sought here contains the period written with PonerPeriodo above; the two
        // must change together.
        QCOMPARE(ValoresResumen(resumen,
                                QStringLiteral("  Periodo de facturación:  del 01/03/1999 al "
                                               "30/06/1999"),
                                8),
                 Valores(dialogos.Mensajes.at(1).Texto));
    }

    void sinEstimadoElMismoMotivo_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<bool>("conLlamadas");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("motivo"); // a part of the reason; empty: the figures
        const QString pronto = QStringLiteral("al menos siete días");
        const QString invalido = QStringLiteral("no es válido");
        // The first day of the period counts as day one: 6 March is the sixth and is refused,
        // while 7 March, further down, is the seventh and has figures.
        QTest::newRow("sexto día") << QDate(1999, 3, 6) << true << "30/04/1999" << pronto;
        QTest::newRow("primer día") << QDate(1999, 3, 1) << true << "30/04/1999" << pronto;
        QTest::newRow("víspera del inicio") << QDate(1999, 2, 28) << true << "30/04/1999" << pronto;
        // 20 March is late enough, but an empty log is refused with the same words as a date that
        // is too early.
        QTest::newRow("sin llamadas") << QDate(1999, 3, 20) << false << "30/04/1999" << pronto;
        // The period would end on 28 February, the day before it starts, which has a reason of its
        // own.
        QTest::newRow("final antes del inicio")
            << QDate(1999, 3, 20) << true << "28/02/1999" << invalido;
        QTest::newRow("séptimo día: las cifras") << QDate(1999, 3, 7) << true << "30/04/1999"
                                                 << "";
        QTest::newRow("mediado el periodo: las cifras")
            << QDate(1999, 4, 10) << true << "30/04/1999"
            << "";
    }
    void sinEstimadoElMismoMotivo()
    {
        // Where "Estimado" has no figures it beeps, and says why by its button, in the words
        // of the summary in the terminal.
        QFETCH(QDate, hoy);
        QFETCH(bool, conLlamadas);
        QFETCH(QString, final);
        QFETCH(QString, motivo);
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(hoy, QTime(12, 0)));
        DialogosDePrueba dialogos;
        AyudaLlamadas::PonerPeriodo(QStringLiteral("01/03/1999"), final);
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(),
                                          conLlamadas ? AyudaLlamadas::Tres() : Llamadas())
                    .Correcta);
        const QString resumen = QString::fromUtf8(
            LineaOrdenes::Atender({QStringLiteral("tarimetro"), QStringLiteral("--resumen")})
                ->Salida);
        // Takes what follows the heading standing alone on its line, down to the end of the
        // summary.
        const QString bloque = resumen.section(QStringLiteral("\nEstimado\n"), 1);
        QVERIFY2(!bloque.isEmpty(), qPrintable(resumen));

        Form6 ventana;
        ventana.show();
        // The tip is placed by the button's position on the screen, so the window has to be shown
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QWidget* boton = ventana.BarraHerramientas()->widgetForAction(ventana.Boton(16));
        QVERIFY(boton);
        QToolTip::hideText();
        ventana.Boton(16)->trigger();
        // Without a visible tip the text is taken as empty, which is what the rows with figures
        // expect from the click.
        const QString dicho = QToolTip::isVisible() ? QToolTip::text() : QString();
        // Resting on the button, later, says the same.
        QToolTip::hideText();
        // Imitates the pointer resting on the button. sendEvent delivers the event at once, so the
        // tip can be read on the next line.
        QHelpEvent encima(QEvent::ToolTip, QPoint(2, 2), boton->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(boton, &encima);
        const QString consejo = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();

        // With figures the click opens one message without a beep or a tip, and resting on the
        // button gives its plain name.
        if (motivo.isEmpty()) {
            QCOMPARE(dialogos.Pitidos, 0);
            QCOMPARE(dialogos.Mensajes.size(), 1);
            QCOMPARE(dicho, QString());
            QCOMPARE(consejo, QStringLiteral("Estimado"));
            return;
        }
        QCOMPARE(dialogos.Pitidos, 1);
        QVERIFY(dialogos.Mensajes.isEmpty());
        const QStringList lineas = dicho.split(QLatin1Char('\n'));
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas.at(0), QStringLiteral("Estimado"));
        QVERIFY2(lineas.at(1).contains(motivo), qPrintable(dicho));
        // The row holds just a part of the reason; here the full sentence from the tip must be an
        // entire line of the terminal's block, from its two-space indent to the line break.
        QVERIFY2(bloque.contains(QStringLiteral("  ") + lineas.at(1) + QLatin1Char('\n')),
                 qPrintable(bloque));
        QCOMPARE(consejo, dicho);
    }

    void festivosCambianLasCifras()
    {
        // The rows above only compare: here the switch must move a share, or they prove little.
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 26), QTime(12, 0)));
        AyudaLlamadas::PonerPeriodo(QStringLiteral("01/03/1999"), QStringLiteral("30/06/1999"));
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), EnFestivos()).Correcta);
        QStringList cuotas;
        for (const char* festivos : {"0", "1"}) {
            QVERIFY(Ajustes::Escribir(Ajuste::FestivosSINO, QLatin1String(festivos)).Correcta);
            const QString resumen = QString::fromUtf8(
                LineaOrdenes::Atender({QStringLiteral("tarimetro"), QStringLiteral("--resumen")})
                    ->Salida);
            // Takes the fourth to sixth of the eight values, the shares that depend on the band of
            // each call. A missing heading leaves an empty text and the comparison below fails.
            cuotas << ValoresResumen(resumen, QStringLiteral("Cálculo total"), 8)
                          .mid(3, 3)
                          .join(QLatin1Char('|'));
        }
        // 380 pts: Good Friday and 1 May (a Saturday) are peak hours as days of the week, 350
        // pts in all with the two ordinary calls of the morning; as Sundays they are reduced.
        QCOMPARE(cuotas, (QStringList{QStringLiteral("92,11 %|0,00 %|7,89 %"),
                                      QStringLiteral("39,47 %|0,00 %|60,53 %")}));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the generated moc code has to be included after
// it.
QTEST_MAIN(PruebaResumenForm6)
#include "PruebaResumenForm6.moc"
