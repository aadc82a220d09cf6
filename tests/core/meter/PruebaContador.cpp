// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's logic without its window: start-up and the rollover (Arranque), whole calls and
// the exit policy, in simulated time. Notices and sounds are what Contador hands out.
#include "support/core/AyudaLlamadas.h"
#include "support/core/BancoContador.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/General.h"
#include "common/Rutas.h"
#include "disk/ErroresInyectados.h"
#include "history/Historial.h"
#include "meter/Arranque.h"
#include "meter/Contador.h"
#include "meter/DiarioRenovacion.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"
#include "tariffs/Tarifas.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Banco = BancoContador;

using Tipo = Contador::TipoAviso;

// 25 May 1999 was a Tuesday, 22 May a Saturday.
const QDate Martes(1999, 5, 25);
const QDate Sabado(1999, 5, 22);

// The text is compared word for word in renovacion() and diarioDanado(), and
// renovacionInterrumpida() also uses it as a trigger: its handler ends the session when this exact
// notice arrives. If the program's wording changes and this does not, the rows marked Durante
// never cut the start short and fail at the check that Arrancar() returned false.
const QString AvisoRenovacion =
    QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo.");

/** In a table of interruptions: the session ends while the rollover's message waits. */
constexpr int Durante = -1;

// Kept as UTF-8 bytes and turned into a QString with fromUtf8() where it is compared. The line
// breaks are CR LF and belong to the expected text, as does each accent and its absence, so an
// edit here must match the program's question character for character.
const QByteArray PreguntaSalida =
    "En estos momentos tiene lugar una llamada, si sale del programa,\r\n"
    "dicha llamada no quedará almacenada en la base de datos.\r\n"
    "¿Esta seguro de que desea salir?";

/**
 * May 1999 with a budget of 100 pesetas and no negotiation time, where an Interprovincial
 * call on a Saturday night costs 102 pesetas; OTROS are added to them.
 */
Ajustes::Valores PresupuestoDeMayo(Ajustes::Valores otros = {})
{
    // The period, the budget and the tariff go together: with no negotiation time a call charged
    // for 500 seconds costs 15 + 500 x 0,174 = 102,00 pesetas, so a single long call is enough to
    // pass the 100.
    Ajustes::Valores valores{{Ajuste::FechaInicio, "1/5/1999"},
                             {Ajuste::FechaFinal, "31/5/1999"},
                             {Ajuste::Presupuesto, "100"},
                             {Ajuste::Negociacion, "0"},
                             {Ajuste::Tarifa, "Interprovincial"}};
    // The extra settings go after the five fixed ones and nothing removes duplicates. The callers
    // here add only keys that are not among those five; a test that needs another budget or tariff
    // writes its own full list instead.
    valores.insert(valores.end(), otros.begin(), otros.end());
    return valores;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. The usual order inside a test is: create the Banco at a chosen moment,
// store settings, put files in place, Arrancar(), then Iniciar(), seconds and Parar(). Files and
// settings go before Arrancar(), because start-up reads them. Tarifas holds static values that
// outlive one test, so a test depends on its own start-up to set them.
class PruebaContador : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. It sets the locale that default-constructed QLocale
    // objects take, so the results do not hang on the machine's language. The figures for the
    // window are expected with a decimal comma ("11,40"), while the log is expected with a point
    // ("11.4").
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // The negotiation time counts as already elapsed when the call starts, so the first tick shows
    // 20 + 1 = 21 seconds. The test also compares the static values of Tarifas with the figures
    // handed out, because both must come from the same calculation.
    void primerTickConNegociacion()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "20"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        QVERIFY(banco.Medidor->EnCurso());
        banco.Segundos(1);
        QCOMPARE(banco.Cifras().Duracion, QStringLiteral("00:00:21"));
        // "Metropolitana" counts down the 160 seconds of the initial charge.
        QCOMPARE(banco.Cifras().Facturados, QStringLiteral("139"));
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("11,40"));
        // The euros come from the fixed rate of 166,386 pesetas: 11,40 / 166,386 = 0,0685, rounded
        // to two decimals.
        QCOMPARE(banco.Cifras().Euros, QStringLiteral("0,07 €"));
        QCOMPARE(Tarifas::SegundosLlamada, Dinero::DesdeEntero(21));
        // This is the moment the call was started, not moved back by the 20 seconds of
        // negotiation. The log does move it back, as registroByteAByte() shows with a call started
        // at 16:59:50 and written as 16:59:30.
        QCOMPARE(Tarifas::MomentoInicio, QDateTime(Martes, QTime(10, 0)));
    }

    // The rule behind the rows: a call is stored when negotiation plus elapsed seconds is strictly
    // greater than NoAceptar. With a limit of 15, 5 + 10 = 15 is dropped and 5 + 11 = 16 is kept.
    void noAceptar_data()
    {
        QTest::addColumn<int>("negociacion");
        QTest::addColumn<QString>("noAceptar");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("guardada");
        QTest::newRow("exactly NoAceptar seconds is not stored") << 0 << "15" << 15 << false;
        QTest::newRow("one second more is stored") << 0 << "15" << 16 << true;
        QTest::newRow("negotiation counts: 5 + 10 = 15 not stored") << 5 << "15" << 10 << false;
        QTest::newRow("negotiation counts: 5 + 11 stored") << 5 << "15" << 11 << true;
        // No tick ever runs in this row, so the 20 seconds can come only from Parar() working out
        // the duration itself. A meter that relied on the last tick would see nothing to store.
        QTest::newRow("stopped before the first tick, 20 s of negotiation")
            << 20 << "15" << 0 << true;
        QTest::newRow("NoAceptar 0 keeps a call of one second") << 0 << "0" << 1 << true;
    }

    void noAceptar()
    {
        QFETCH(int, negociacion);
        QFETCH(QString, noAceptar);
        QFETCH(int, segundos);
        QFETCH(bool, guardada);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar(
            {{Ajuste::Negociacion, QString::number(negociacion)}, {Ajuste::NoAceptar, noAceptar}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(segundos);
        banco.Medidor->Parar(true);
        QVERIFY(!banco.Medidor->EnCurso());
        // Each stored call is one line ended by CR LF, so counting the line ends counts the calls:
        // one if it had to be kept, none otherwise.
        QCOMPARE(banco.Registro().count("\r\n"), guardada ? 1 : 0);
        if (guardada) {
            const QByteArray duracion = General::FormatoHora(negociacion + segundos).toLatin1();
            // The expected duration is negotiation plus seconds, for example 5 + 11 gives
            // "00:00:16". The # on both sides makes it match a whole field of the record, and the
            // log is printed if the check fails.
            QVERIFY2(banco.Registro().contains("#" + duracion + "#"), banco.Registro());
        }
    }

    void segundaLlamadaAntesDelPrimerTick()
    {
        // The call before leaves its figures; a quick second one must not be stored with them.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        // The limit of 15 separates the two calls: the first lasts 100 seconds and is stored, the
        // second lasts none and must be dropped. Judged by the 100 seconds left over from the
        // first, the second would wrongly add another line.
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::NoAceptar, "15"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(100);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Registro().count("\r\n"), 1);
        banco.Medidor->Iniciar();
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Registro().count("\r\n"), 1);
        // Parar() has to recompute the figures even though the second call had no tick; otherwise
        // the window would still show "00:01:40" from the call before.
        QCOMPARE(banco.Cifras().Duracion, QStringLiteral("00:00:00"));
    }

    // Fixes the format of a record exactly: ISO date, start moved back by the negotiation,
    // duration, billed seconds, amount with a decimal point, and the tariff in quotes, ended by CR
    // LF. A change in any of these bytes breaks the reading of logs already written in this
    // format.
    void registroByteAByte()
    {
        // Provincial, Tuesday, charged from 16:59:30 for 60 s: 30 peak and 30 normal seconds.
        Banco banco(QDateTime(Martes, QTime(16, 59, 50)));
        banco.Ajustar({{Ajuste::Negociacion, "20"}, {Ajuste::Tarifa, "Provincial"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(40);
        // 15 pesetas of setting up, 30 s at 15,45 a minute (7,725) and 30 s at 13,4 a minute
        // (6,70) make 29,425, shown as 29,43. The half is rounded up, so this row also guards the
        // rounding. The band changes at 17:00:00, in the middle of the charged minute.
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("29,43"));
        QCOMPARE(banco.Cifras().Euros, QStringLiteral("0,18 €"));
        QCOMPARE(banco.Cifras().Facturados, QStringLiteral("60"));
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#16:59:30#,#00:01:00#,60,29.43,\"Provincial\"\r\n"));
    }

    // The initial charge of 11,40 pesetas covers the first 160 seconds. The remaining 40 cost 40 x
    // 4,52 / 60 = 3,013, which gives 14,41. The billed figure, a countdown during the covered
    // time, becomes the count of seconds beyond it, and that count goes to the log next to the
    // full duration of 200 seconds.
    void llamadaMetropolitanaGuardaFacturados()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(200);
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("14,41"));
        QCOMPARE(banco.Cifras().Facturados, QStringLiteral("40"));
        QCOMPARE(Tarifas::Facturados, 40);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:03:20#,40,14.41,\"Metropolitana\"\r\n"));
    }

    void euros()
    {
        // Metropolitana with 3 % IVA, Tuesday from 10:50:00 for 2153 s: 166,39 pesetas.
        Banco banco(QDateTime(Martes, QTime(10, 50)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::IVA, "1"}, {Ajuste::CuantoIVA, "3"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        // The clock jumps 2152 seconds and then a single tick runs at second 2153. This works
        // because the cost is computed from the elapsed time and not by adding up ticks, and it
        // spares two thousand ticks.
        banco.Reloj.Avanzar(2152);
        banco.Segundos(1);
        // 2153 - 160 = 1993 seconds at 4,52 a minute make 150,139; with the initial 11,40 that is
        // 161,539, and with 3 % tax 166,3855, shown as 166,39. Divided by 166,386 this comes to
        // one euro, which tests the rounding right next to a whole unit.
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("166,39"));
        QCOMPARE(banco.Cifras().Euros, QStringLiteral("1,00 €"));
    }

    // The rows differ only in the alert's switch. Both pass the same amount at the same second, so
    // the second row shows that passing it with the switch off uses up the alert for that call
    // too.
    void avisoImporte_data()
    {
        QTest::addColumn<QString>("pasoSINO");
        QTest::addColumn<QStringList>("sonidos");
        QTest::addColumn<QStringList>("notificaciones");
        QTest::newRow("alert on: one sound and one notice, at the first amount above")
            << "1" << QStringList{"paso.wav"}
            << QStringList{"Tarimetro|La llamada ha superado el importe de 102 pesetas: "
                           "102,17 pts."};
        QTest::newRow("alert off: neither, and disarmed all the same")
            << "0" << QStringList{} << QStringList{};
    }

    void avisoImporte()
    {
        // Interprovincial on a Saturday night: 15 + 0,174 pesetas a second; 500 s make 102,00.
        QFETCH(QString, pasoSINO);
        QFETCH(QStringList, sonidos);
        QFETCH(QStringList, notificaciones);
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::PasoSINO, pasoSINO},
                       {Ajuste::PasoSonido, "paso.wav"},
                       {Ajuste::Importe, "102"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Reloj.Avanzar(499);
        banco.Segundos(1);
        // At second 500 the amount equals the limit of 102 exactly and nothing sounds: the alert
        // needs an amount strictly above it. One second later 15 + 501 x 0,174 = 102,174 is above,
        // and that tick tells it.
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("102,00"));
        QVERIFY(banco.Sonidos.isEmpty());
        QVERIFY(banco.Notificaciones.isEmpty());
        banco.Segundos(1);
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("102,17"));
        QCOMPARE(banco.Sonidos, sonidos);
        QCOMPARE(banco.Notificaciones, notificaciones);
        // Switching the alert on now does not re-arm it for this call.
        QVERIFY(Ajustes::Escribir(Ajuste::PasoSINO, "1").Correcta);
        banco.Segundos(9);
        QCOMPARE(banco.Sonidos, sonidos);
        QCOMPARE(banco.Notificaciones, notificaciones);
        banco.Medidor->Parar(true);
        // The next call is armed again.
        banco.Sonidos.clear();
        banco.Notificaciones.clear();
        banco.Medidor->Iniciar();
        // 500 seconds by the clock and one more with its tick make 501, the first second above
        // 102. The second call is checked against fixed values and not against the row's, since
        // the alert is on by now in both rows.
        banco.Reloj.Avanzar(500);
        banco.Segundos(1);
        QCOMPARE(banco.Sonidos, QStringList{"paso.wav"});
        QCOMPARE(banco.Notificaciones,
                 QStringList{"Tarimetro|La llamada ha superado el importe de 102 pesetas: "
                             "102,17 pts."});
    }

    // At 501 seconds the call costs 102,17, far below the limit of 900, so the alert is still
    // armed when the limit falls to 100. The tick after the write finds the amount already above
    // the new limit and sounds.
    void avisoImporteCambiadoDuranteLaLlamada()
    {
        // The alert keeps its settings between ticks, but a change of the store reaches it at
        // the next tick, even one that leaves the file's size as it was.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::PasoSINO, "1"},
                       {Ajuste::PasoSonido, "paso.wav"},
                       {Ajuste::Importe, "900"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Reloj.Avanzar(500);
        banco.Segundos(1);
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("102,17"));
        QVERIFY(banco.Sonidos.isEmpty());
        // "900" and "100" have the same number of characters on purpose: a meter that noticed
        // changes by the size of the settings file alone would miss this one and keep waiting for
        // 900.
        QVERIFY(Ajustes::Escribir(Ajuste::Importe, QStringLiteral("100")).Correcta);
        banco.Segundos(1);
        QCOMPARE(banco.Sonidos, QStringList{"paso.wav"});
    }

    // An Importe of 0 is a real limit and not a way to switch the alert off. The first tick
    // already carries the initial charge of 11,40, which is above 0, so the sound comes at once.
    void avisoImporteCero()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar(
            {{Ajuste::PasoSINO, "1"}, {Ajuste::PasoSonido, "paso.wav"}, {Ajuste::Importe, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(1);
        QCOMPARE(banco.Sonidos, QStringList{"paso.wav"});
    }

    void tiposDeNotificacion()
    {
        // The window tells the desktop the amount alert from the budget's news by its kind.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        QList<Contador::TipoNotificacion> tipos;
        // The bank's own list keeps title and text only, so the kind is collected through a second
        // connection to the same signal. The list is captured by reference and must stay alive
        // while the meter can still emit.
        QObject::connect(banco.Medidor.get(), &Contador::Notificacion,
                         [&tipos](const QString&, const QString&, Contador::TipoNotificacion tipo) {
                             tipos.append(tipo);
                         });
        banco.Ajustar(PresupuestoDeMayo(
            {{Ajuste::PasoSINO, "1"}, {Ajuste::PasoSonido, "paso.wav"}, {Ajuste::Importe, "50"}}));
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        // A jump to 500 seconds makes 102,00 pesetas, which is above both the alert's 50 and the
        // budget's 100. One call therefore gives the two notices, and the lists are compared in
        // order: the amount first, the budget second.
        banco.Reloj.Avanzar(499);
        banco.Segundos(1);
        banco.Medidor->Parar(true);
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones.size(), 2);
        QCOMPARE(tipos,
                 QList<Contador::TipoNotificacion>({Contador::TipoNotificacion::Importe,
                                                    Contador::TipoNotificacion::Presupuesto}));
    }

    // The text of the finished call has to come from figures computed at Parar(). The first call
    // has a tick at its last second, while the second has none, so old figures would show up there
    // as the 500 seconds of the first.
    void textoLlamadaTerminada()
    {
        // Interprovincial on a Saturday night: 500 s make 102,00 pesetas, 0,61 euros.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::Tarifa, "Interprovincial"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Reloj.Avanzar(499);
        banco.Segundos(1);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Medidor->TextoLlamadaTerminada(),
                 QStringLiteral("Llamada de 00:08:20: 102,00 pts (0,61 €)"));
        // Stopped before its first tick: the figures of that call, not of the one before.
        banco.Medidor->Iniciar();
        // Only the clock moves, no tick runs. Three seconds make 15 + 3 x 0,174 = 15,522 pesetas,
        // shown as 15,52, and 15,522 / 166,386 = 0,093 euros, shown as 0,09.
        banco.Reloj.Avanzar(3);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Medidor->TextoLlamadaTerminada(),
                 QStringLiteral("Llamada de 00:00:03: 15,52 pts (0,09 €)"));
    }

    void llamadaEnFestivo_data()
    {
        QTest::addColumn<QString>("festivosSINO");
        QTest::addColumn<bool>("festivos");
        QTest::newRow("switch off: a Tuesday's peak") << "0" << false;
        QTest::newRow("switch on: charged as a Sunday") << "1" << true;
    }

    // The holiday switch is fixed for a call when it starts. The test changes the setting halfway,
    // checks that the cost still follows the old value, and then starts another call to see the
    // new value taken.
    void llamadaEnFestivo()
    {
        // 12 October 1999, a Tuesday and a national holiday: ten minutes from 10:00.
        QFETCH(QString, festivosSINO);
        QFETCH(bool, festivos);
        const QDateTime inicio(QDate(1999, 10, 12), QTime(10, 0));
        Banco banco(inicio);
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Provincial"},
                       {Ajuste::FestivosSINO, festivosSINO}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        QCOMPARE(banco.Medidor->FestivosVigentes(), festivos);
        banco.Segundos(300);
        // The switch is read when the call starts: changing it now changes nothing of this call.
        QVERIFY(Ajustes::Escribir(Ajuste::FestivosSINO, festivos ? "0" : "1").Correcta);
        banco.Segundos(300);
        const QDateTime fin = inicio.addSecs(600);
        // The same ten minutes are worked out directly with the switch both ways. The meter is
        // compared with the first result, and the second exists only to prove that the choice
        // matters at this hour.
        const Tarifas::EstadoLlamada esperado =
            Tarifas::CalcularLlamada(inicio, fin, 0, QStringLiteral("Provincial"), 0, 16, festivos);
        const Tarifas::EstadoLlamada otro = Tarifas::CalcularLlamada(
            inicio, fin, 0, QStringLiteral("Provincial"), 0, 16, !festivos);
        // Guards the test itself: if both schedules cost the same, the comparison below would pass
        // whichever of them the meter had used.
        QVERIFY(esperado.Coste != otro.Coste);
        QCOMPARE(banco.Cifras().Pesetas, esperado.Coste.TextoFijo());
        // 15 pesetas of setting up, then 600 s at 15,45 (peak) or 6,71 (reduced) a minute.
        QCOMPARE(banco.Cifras().Pesetas,
                 festivos ? QStringLiteral("82,10") : QStringLiteral("169,50"));
        banco.Medidor->Parar(true);
        // The log writes the amount without trailing zeros, so the window's 82,10 and 169,50
        // become 82.1 and 169.5. The 600 billed seconds equal the duration, since this tariff has
        // no seconds covered by its initial charge.
        QCOMPARE(banco.Registro(), QByteArray("#1999-10-12#,#10:00:00#,#00:10:00#,600,") +
                                       (festivos ? "82.1" : "169.5") + ",\"Provincial\"\r\n");
        // The next call reads the switch as it stands now.
        banco.Medidor->Iniciar();
        QCOMPARE(banco.Medidor->FestivosVigentes(), !festivos);
    }

    // Outside a call the switch takes effect only through RecargarFestivos(). Start-up alone
    // leaves it off even though the setting is 1, and whoever changes the setting while no call
    // runs must call that method before asking for the band's text.
    void festivosFueraDeLlamada()
    {
        Banco banco(QDateTime(QDate(1999, 10, 12), QTime(10, 0)));
        banco.Ajustar({{Ajuste::FestivosSINO, "1"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(!banco.Medidor->FestivosVigentes());
        banco.Medidor->RecargarFestivos();
        QVERIFY(banco.Medidor->FestivosVigentes());
        // Metropolitana on the holiday: reduced all day, peak from 08:00 on Wednesday.
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()),
                 QStringLiteral("Hora reducida, 1,64 pts/min\nhasta mañana a las 08:00\ndespués "
                                "hora punta, 4,52 pts/min"));
        // Writing the setting is not enough by itself; the reload on the next line is what turns
        // the same moment, 10:00 on the holiday, from reduced back to peak. Only then does the
        // text end at 22:00 the same day instead of 08:00 the next.
        QVERIFY(Ajustes::Escribir(Ajuste::FestivosSINO, "0").Correcta);
        banco.Medidor->RecargarFestivos();
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()),
                 QStringLiteral("Hora punta, 4,52 pts/min\nhasta las 22:00\ndespués hora "
                                "reducida, 1,64 pts/min"));
    }

    // The extra lines about the initial charge appear only during a call and while it is covered.
    // 160 - 20 = 140 seconds after 10:00:00 is 10:02:20, the moment written in the text, and it
    // does not move from tick to tick.
    void textoFranjaDuranteLaLlamada()
    {
        // Metropolitana: the 160 s of the initial charge, less 20 s of negotiation.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "20"}});
        QVERIFY(banco.Arrancador->Arrancar());
        const QString franja = QStringLiteral(
            "Hora punta, 4,52 pts/min\nhasta las 22:00\ndespués hora reducida, 1,64 pts/min");
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()), franja);
        banco.Medidor->Iniciar();
        banco.Segundos(1);
        const QString cubierta =
            franja + QStringLiteral("\nel coste inicial cubre la llamada\nhasta las 10:02:20");
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()), cubierta);
        // With the second before, this makes 140 seconds, exactly 10:02:20. The covered text still
        // stands at that limit and goes away one second later, at 141.
        banco.Segundos(139);
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()), cubierta);
        banco.Segundos(1);
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()), franja);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Medidor->TextoFranja(banco.Reloj.Ahora()), franja);
    }

    // No settings are stored before start-up here, which is what makes it a first time. Start-up
    // leaves its files behind, so a second meter started on the same folder no longer counts as
    // new.
    void primeraVezDelPrograma()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(banco.Arrancador->PrimeraVez());
        Contador otro;
        Arranque arranque(otro);
        QVERIFY(arranque.Arrancar());
        QVERIFY(!arranque.PrimeraVez());
    }

    // Each row gives the budget, the log found at start-up, the notices expected and the bar's
    // text. On 7 May there are 25 days left to the 31st, counting today, and the daily allowance
    // is divided by them: 100 / 25 = 4,00.
    void presupuestoAlArrancar_data()
    {
        QTest::addColumn<QString>("presupuesto");
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QString>("barra");
        const QByteArray llamada =
            "#1999-05-01#,#10:00:00#,#00:05:00#,300,120.5,\"Provincial\"\r\n";
        // A budget of 0 means that there is none. Although a call of 120,50 is in the log, there
        // is no notice and the bar's text is empty.
        QTest::newRow("off: nothing") << "0" << llamada << QStringList{} << QString();
        QTest::newRow("no calls yet: nothing to tell")
            << "100" << QByteArray() << QStringList{}
            << "Gastado 0,00 de 100 pts; quedan 4,00 pts al día hasta el 31/05/1999";
        // Both conditions hold here, 120,50 being above 100 and the estimate too, but only the
        // stronger news is given. The bar shows the excess, 120,50 - 100 = 20,50, in place of a
        // daily allowance.
        QTest::newRow("passed: told once, not the estimate the same day")
            << "100" << llamada
            << QStringList{"Tarimetro|Se ha superado el presupuesto del periodo: gastado 120,50 "
                           "de 100 pts."}
            << "Gastado 120,50 de 100 pts; presupuesto superado en 20,50 pts";
        // The estimate takes the Saturday call as the pattern for May's five Saturdays: 5 x 120,50
        // = 602,50. What is left is 200 - 120,50 = 79,50, and divided by 25 days it gives 3,18 a
        // day.
        QTest::newRow("under it, the estimate above it")
            << "200" << llamada
            << QStringList{"Tarimetro|El importe estimado del periodo hasta el 31/05/1999, "
                           "602,50 pts, supera el presupuesto de 200 pts."}
            << "Gastado 120,50 de 200 pts; quedan 3,18 pts al día hasta el 31/05/1999";
    }

    void presupuestoAlArrancar()
    {
        // 7 May 1999, when every weekday of May's period has come once (the estimate needs it);
        // the call on Saturday the 1st, the first of five Saturdays.
        QFETCH(QString, presupuesto);
        QFETCH(QByteArray, registro);
        QFETCH(QStringList, esperadas);
        QFETCH(QString, barra);
        Banco banco(QDateTime(QDate(1999, 5, 7), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, presupuesto},
                       {Ajuste::PasoSINO, "1"},
                       {Ajuste::PasoSonido, "paso.wav"},
                       {Ajuste::Importe, "9000"}});
        // The log must be in place before the start, because the budget's figures are worked out
        // from it. The amount alert is on for its sound, but its limit of 9000 is out of reach, so
        // each sound counted below belongs to a budget notice.
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), registro);
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones, esperadas);
        // One sound for each notice and no more, whatever the row; the rows that expect no notice
        // also expect silence.
        QCOMPARE(banco.Sonidos.size(), esperadas.size());
        QCOMPARE(Presupuesto::TextoBarra(banco.Medidor->CifrasPresupuesto()), barra);
        // Checked again the same day: nothing new to tell.
        banco.Medidor->ComprobarPresupuesto();
        // ComprobarDia() returns false while the date has not changed. Together with the repeated
        // check above, it shows that looking again on the same day is harmless and can be done
        // freely.
        QVERIFY(!banco.Medidor->ComprobarDia());
        QCOMPARE(banco.Notificaciones, esperadas);
    }

    // Follows one budget through its whole life: not passed, passed during a call, stored, one
    // estimate on each later day checked, the last second of the period, the day after it, and the
    // rollover at the next start. Each part depends on what the one before left told.
    void presupuestoHastaElFinDelPeriodo()
    {
        // A budget of 100 pesetas for May; Interprovincial on Saturday nights, 102 a call.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar(PresupuestoDeMayo({{Ajuste::PasoSINO, "1"},
                                         {Ajuste::PasoSonido, "paso.wav"},
                                         {Ajuste::Importe, "9000"}}));
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        QVERIFY(banco.Notificaciones.isEmpty());

        // Passed during the call, at its tick: told then, with the call counted, and not again
        // once it is stored.
        banco.Medidor->Iniciar();
        banco.Reloj.Avanzar(499);
        QVERIFY(banco.Sonidos.isEmpty());
        // This is the first tick of the call, already at second 500 with 102,00 pesetas. Nothing
        // was told while only the clock moved, so it is the tick that compares the spend with the
        // budget.
        banco.Segundos(1);
        const QStringList superado{"Tarimetro|Se ha superado el presupuesto del periodo: gastado "
                                   "102,00 de 100 pts con la llamada en curso."};
        QCOMPARE(banco.Notificaciones, superado);
        QCOMPARE(banco.Sonidos, QStringList{"paso.wav"});
        banco.Medidor->Parar(true);
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones, superado);
        QCOMPARE(banco.Sonidos, QStringList{"paso.wav"});

        // The same night: nothing more. Each following day of the period: the estimate.
        banco.Reloj.Avanzar(3600);
        QVERIFY(!banco.Medidor->ComprobarDia());
        QCOMPARE(banco.Notificaciones.size(), 1);
        banco.Reloj.Poner(QDateTime(QDate(1999, 5, 23), QTime(0, 0)));
        QVERIFY(banco.Medidor->ComprobarDia());
        QCOMPARE(banco.Notificaciones.size(), 2);
        // Only the beginning is compared. The estimate's amount depends on how the days passed so
        // far are weighed, and this test is about when it is told, not about its value.
        QVERIFY2(banco.Notificaciones[1].startsWith(
                     "Tarimetro|El importe estimado del periodo hasta el 31/05/1999, "),
                 qPrintable(banco.Notificaciones[1]));
        QCOMPARE(banco.Sonidos.size(), 2);
        // Eight days are skipped and one notice comes, not eight: the check speaks for the day it
        // runs on. One second before midnight the last day still belongs to the period, so it is
        // told even then.
        banco.Reloj.Poner(QDateTime(QDate(1999, 5, 31), QTime(23, 59, 59)));
        QVERIFY(banco.Medidor->ComprobarDia());
        QCOMPARE(banco.Notificaciones.size(), 3);
        QCOMPARE(Presupuesto::TextoBarra(banco.Medidor->CifrasPresupuesto()),
                 QStringLiteral("Gastado 102,00 de 100 pts; presupuesto superado en 2,00 pts"));

        // Past its end the period estimates nothing more.
        banco.Reloj.Avanzar(1);
        QVERIFY(banco.Medidor->ComprobarDia());
        QCOMPARE(banco.Notificaciones.size(), 3);
        QCOMPARE(Presupuesto::TextoBarra(banco.Medidor->CifrasPresupuesto()),
                 QStringLiteral("Gastado 102,00 de 100 pts; el periodo terminó el 31/05/1999"));

        // The next start rolls the period over: a new period with nothing spent.
        Contador siguiente;
        QStringList notificaciones;
        QObject::connect(
            &siguiente, &Contador::Notificacion,
            [&](const QString&, const QString& texto) { notificaciones.append(texto); });
        QVERIFY(Arranque(siguiente).Arrancar());
        siguiente.ComprobarPresupuesto();
        QVERIFY(notificaciones.isEmpty());
        QCOMPARE(Presupuesto::TextoBarra(siguiente.CifrasPresupuesto()),
                 QStringLiteral("Gastado 0,00 de 100 pts; quedan 3,33 pts al día hasta el "
                                "30/06/1999"));
    }

    void presupuestoConRegistroIlegible()
    {
        // A log that cannot be read gives no figures, rather than a spend of nothing.
        Banco banco(QDateTime(QDate(1999, 5, 3), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, "100"}});
        // The contents are not a record at all. The figures come out inactive, so the bar stays
        // empty and does not claim that the full budget is left; start-up itself still succeeds.
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), "esto no es un registro\r\n");
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        QVERIFY(!banco.Medidor->CifrasPresupuesto().Activo);
        QVERIFY(banco.Notificaciones.isEmpty());
        QCOMPARE(Presupuesto::TextoBarra(banco.Medidor->CifrasPresupuesto()), QString());
    }

    void presupuestoNoSeRepiteAlArrancarOtraVez()
    {
        // Told once: neither a second look nor the next start (with nothing changed) tells it
        // again; the next day the estimate comes, once, whatever the starts.
        const QByteArray llamada =
            "#1999-05-01#,#10:00:00#,#00:05:00#,300,120.5,\"Provincial\"\r\n";
        const QString superado = QStringLiteral(
            "Tarimetro|Se ha superado el presupuesto del periodo: gastado 120,50 de 100 pts.");
        // Declared outside the block so that the notices of the later starts can be counted after
        // the bank is gone. The handlers append the text alone, without the title, which is why
        // the last check has no "Tarimetro|".
        QStringList todas;
        {
            Banco banco(QDateTime(QDate(1999, 5, 7), QTime(9, 0)));
            banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                           {Ajuste::FechaFinal, "31/5/1999"},
                           {Ajuste::Presupuesto, "100"}});
            Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), llamada);
            QVERIFY(banco.Arrancador->Arrancar());
            banco.Medidor->ComprobarPresupuesto();
            QCOMPARE(banco.Notificaciones, QStringList{superado});

            // Three more starts: the same day at 18:00, which has nothing new; the next morning,
            // which brings the estimate; and that evening, which must stay quiet. What was told
            // has to survive between starts, since each one uses a new Contador.
            for (const QDateTime& momento : {QDateTime(QDate(1999, 5, 7), QTime(18, 0)),
                                             QDateTime(QDate(1999, 5, 8), QTime(9, 0)),
                                             QDateTime(QDate(1999, 5, 8), QTime(20, 0))}) {
                banco.Reloj.Poner(momento);
                Contador siguiente;
                QObject::connect(
                    &siguiente, &Contador::Notificacion,
                    [&](const QString&, const QString& texto) { todas.append(texto); });
                QVERIFY(Arranque(siguiente).Arrancar());
                siguiente.ComprobarPresupuesto();
                // The second look, right after the first, must add nothing. In all there are six
                // looks over three starts, and a single notice comes out of them.
                siguiente.ComprobarPresupuesto();
            }
        }
        QCOMPARE(todas.size(), 1);
        QVERIFY2(todas[0].startsWith(QStringLiteral("El importe estimado del periodo")),
                 qPrintable(todas[0]));
    }

    // The calls bring the spend to 300, 600 and 850 of 1000 pesetas. The first is below both
    // marks, the second is above 50 % and the third above 80 %, so each notice comes from the look
    // right after its own call.
    void avisosAl50YAl80()
    {
        QFETCH(QString, interruptor);
        QFETCH(QStringList, esperadas);
        // 1000 pesetas for May; two calls of 300 and one of 250 pesetas.
        Banco banco(QDateTime(QDate(1999, 5, 3), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, "1000"},
                       {Ajuste::AvisosPresupuestoSINO, interruptor}});
        QVERIFY(banco.Arrancador->Arrancar());
        for (const int importe : {300, 300, 250}) {
            // The calls go straight into the log, without passing through the meter. Each look
            // therefore has to take in what the file holds by then, not only the calls that this
            // meter stored.
            QVERIFY(ArchivoLlamadas::Anadir(Rutas::ArchivoLlamadas(),
                                            AyudaLlamadas::Hacer(QDate(1999, 5, 3), QTime(8, 0), 60,
                                                                 60, Dinero::DesdeEntero(importe)))
                        .Correcta);
            banco.Medidor->ComprobarPresupuesto();
        }
        QCOMPARE(banco.Notificaciones, esperadas);
    }

    // Qt Test finds the rows by the slot's name, so their place after the test does not matter.
    void avisosAl50YAl80_data()
    {
        QTest::addColumn<QString>("interruptor");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("off by default: nothing before the budget") << "0" << QStringList{};
        QTest::newRow("on: at 600 and at 850 of 1000")
            << "1"
            << QStringList{"Tarimetro|Se ha llegado al 50 % del presupuesto del periodo: gastado "
                           "600,00 de 1000 pts.",
                           "Tarimetro|Se ha llegado al 80 % del presupuesto del periodo: gastado "
                           "850,00 de 1000 pts."};
    }

    // For a call of s seconds the amount is 15 + 0,174 x s, added to what the log held. The rows
    // are chosen around the marks of 50, 80 and 100 pesetas, so a change in the tariff or in the
    // seconds can move a row to other marks.
    void presupuestoDuranteLaLlamada_data()
    {
        // A budget of 100 pesetas for May; what the log held before the call; the memory of
        // what an earlier run told; the marks told at the start, before the call; the marks
        // the call passes, told during it.
        QTest::addColumn<int>("registro");
        QTest::addColumn<QString>("avisado");
        QTest::addColumn<QString>("parciales");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QList<int>>("alArrancar");
        QTest::addColumn<QList<int>>("durante");
        // A stored memory whose dates and budget are those of the period under test and whose mark
        // is 50. It has to agree with the settings of the test: if the period or the budget there
        // changes, this text must change too.
        const QString avisado50 = QStringLiteral("1999-05-01;1999-05-31;100;50;1999-05-20");
        // 20 + 15 + 150 x 0,174 = 61,10: above 50 and below 80, so one notice. With 300 seconds
        // the next row reaches 87,20 and passes 80 as well, and with 500 the third reaches 122,00
        // and passes the budget.
        QTest::newRow("the call passes 50 % only")
            << 20 << QString() << "1" << 150 << QList<int>{} << QList<int>{50};
        QTest::newRow("the call passes 50 % and 80 %")
            << 20 << QString() << "1" << 300 << QList<int>{} << QList<int>{50, 80};
        QTest::newRow("the call passes all three")
            << 20 << QString() << "1" << 500 << QList<int>{} << QList<int>{50, 80, 100};
        // The log alone already stands at 55, so the check at the start tells the 50 % and the
        // call must not repeat it. The call then goes from 55 to 122,20 and passes the other two
        // marks.
        QTest::newRow("started above 50 %, told at the start")
            << 55 << QString() << "1" << 300 << QList<int>{50} << QList<int>{80, 100};
        QTest::newRow("50 % told in an earlier run")
            << 55 << avisado50 << "1" << 300 << QList<int>{} << QList<int>{80, 100};
        // At the first second 40 + 15,17 = 55,17, so the mark is passed in one leap from 40 and
        // not by slow growth. After 30 seconds the spend is only 60,22, and no other mark follows.
        QTest::newRow("the first tick's initial charge jumps over 50 %")
            << 40 << QString() << "1" << 30 << QList<int>{} << QList<int>{50};
        QTest::newRow("50 % and 80 % switched off: the budget alone")
            << 20 << QString() << "0" << 500 << QList<int>{} << QList<int>{100};
    }

    // The test predicts the notices by itself, second by second, from the amount on display, and
    // compares the whole list each time. This catches a notice that comes late, early or twice,
    // which a single check at the end could miss.
    void presupuestoDuranteLaLlamada()
    {
        // Interprovincial on a Saturday night from 22:00: about 15 pesetas at once, then some
        // 10 a minute. The marks are found again from the amount the window shows each second.
        QFETCH(int, registro);
        QFETCH(QString, avisado);
        QFETCH(QString, parciales);
        QFETCH(int, segundos);
        QFETCH(QList<int>, alArrancar);
        QFETCH(QList<int>, durante);
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar(PresupuestoDeMayo({{Ajuste::AvisosPresupuestoSINO, parciales},
                                         {Ajuste::PresupuestoAvisado, avisado},
                                         {Ajuste::PasoSINO, "1"},
                                         {Ajuste::PasoSonido, "paso.wav"},
                                         {Ajuste::Importe, "9000"}}));
        const Dinero antes = Dinero::DesdeEntero(registro);
        QVERIFY(ArchivoLlamadas::Anadir(
                    Rutas::ArchivoLlamadas(),
                    AyudaLlamadas::Hacer(QDate(1999, 5, 3), QTime(8, 0), 60, 60, antes))
                    .Correcta);
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();

        // The same comparisons as the meter, in whole ten-thousandths of a peseta to avoid
        // decimals. 50 % and 80 % count as soon as they are reached, but the budget only when it
        // is passed: exactly 100,00 gives 80, and 100,01 gives 100.
        const auto marca = [](Dinero gastado) {
            const qint64 g = gastado.Diezmilesimas();
            const qint64 p = Dinero::DesdeEntero(100).Diezmilesimas();
            return g > p ? 100 : g * 100 >= p * 80 ? 80 : g * 100 >= p * 50 ? 50 : 0;
        };
        // In the second text the level takes %1 first, and the amount and the call's ending then
        // fill %2 and %3 together. The percent signs of the sentence have no digit behind them, so
        // arg() leaves them alone. The last part is empty for a notice given outside a call.
        const auto texto = [](int nivel, Dinero gastado, const QString& llamada) {
            return nivel == 100
                       ? QStringLiteral("Tarimetro|Se ha superado el presupuesto del periodo: "
                                        "gastado %1 de 100 pts%2.")
                             .arg(gastado.TextoFijo(), llamada)
                       : QStringLiteral("Tarimetro|Se ha llegado al %1 % del presupuesto del "
                                        "periodo: gastado %2 de 100 pts%3.")
                             .arg(nivel)
                             .arg(gastado.TextoFijo(), llamada);
        };
        QStringList esperadas;
        for (const int nivel : alArrancar)
            esperadas << texto(nivel, antes, QString());
        QCOMPARE(banco.Notificaciones, esperadas);

        // Each second, the notice of a mark passed that very second, and no other.
        banco.Medidor->Iniciar();
        QList<int> dadas;
        // Starts from the mark that the log alone had already reached, so a mark passed before the
        // call is not expected during it: 55 of 100 starts at 50, and the first one expected is
        // 80.
        int nivel = marca(antes);
        for (int s = 1; s <= segundos; ++s) {
            banco.Segundos(1);
            // Reads back the text on display, already rounded to two decimals, and not the exact
            // cost. The meter's own spend is compared with this sum below, so both must add the
            // rounded amount: 15,174 counts as 15,17.
            const std::optional<Dinero> llamada = Dinero::DesdeTextoLocal(banco.Cifras().Pesetas);
            QVERIFY(llamada);
            const Dinero gastado = antes + *llamada;
            const int ahora = marca(gastado);
            // With the partial notices switched off, the marks of 50 and 80 still raise the level
            // but are not expected as notices; the budget itself is told whatever the switch says.
            // If one second passed two marks, only the higher would be expected.
            if (ahora > nivel && (ahora == 100 || parciales == QLatin1String("1"))) {
                dadas << ahora;
                esperadas << texto(ahora, gastado, QStringLiteral(" con la llamada en curso"));
            }
            // The level never goes down, so a mark is expected at most once in a call.
            nivel = std::max(nivel, ahora);
            QCOMPARE(banco.Notificaciones, esperadas);
            // What the tooltips are given counts the call so far.
            const Presupuesto::Cifras& cifras = banco.Medidor->CifrasPresupuesto();
            QVERIFY(cifras.ConLlamada);
            QCOMPARE(cifras.Gastado, gastado);
        }
        QCOMPARE(dadas, durante);
        QCOMPARE(banco.Sonidos.size(), esperadas.size());

        // Stored, the call is the spend the marks were told for: nothing again, neither now
        // nor at the next start.
        banco.Medidor->Parar(true);
        // Once the call is stored it is counted from the log and no longer as a call in progress.
        // The spend checked below must stay the same through the change: what the log held plus
        // the last amount on display.
        QVERIFY(!banco.Medidor->CifrasPresupuesto().ConLlamada);
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones, esperadas);
        QCOMPARE(banco.Medidor->CifrasPresupuesto().Gastado,
                 antes + *Dinero::DesdeTextoLocal(banco.Cifras().Pesetas));
        // A new start a minute later, on the same files. The marks told during the call must have
        // been remembered on disk, or this look would tell the highest of them again.
        QVERIFY(banco.Rearrancar(banco.Reloj.Ahora().addSecs(60)));
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones, esperadas);
        QCOMPARE(banco.Sonidos.size(), esperadas.size());
    }

    // Half of the budget of 200 is passed at second 489, when 15 + 489 x 0,174 = 100,09. The 80 %
    // would need 160 pesetas, some 834 seconds, and the call ends at 610, so no other mark can
    // come in.
    void presupuestoDuranteLaLlamadaPasadaLaMedianoche()
    {
        // 50 % passed before midnight; the new day's look counts the call as its ticks do, so
        // the next tick finds the mark told: once, with the day's estimate beside it.
        Banco banco(QDateTime(Sabado, QTime(23, 50)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, "200"},
                       {Ajuste::AvisosPresupuestoSINO, "1"},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        banco.Llamada(540);
        QCOMPARE(banco.Notificaciones.size(), 1);
        QVERIFY2(banco.Notificaciones[0].contains("50 %"), qPrintable(banco.Notificaciones[0]));
        banco.Segundos(60);
        // The 600 seconds bring the clock to exactly 00:00 on Sunday. The day's check runs with
        // the call in progress, and if it left the call out, the spend would fall below the mark
        // and the next tick would tell the 50 % a second time.
        QVERIFY(banco.Medidor->ComprobarDia());
        banco.Segundos(10);
        QVERIFY(banco.Medidor->CifrasPresupuesto().ConLlamada);
        QCOMPARE(banco.Medidor->CifrasPresupuesto().Hoy, QDate(1999, 5, 23));
        banco.Medidor->Parar(true);
        banco.Medidor->ComprobarPresupuesto();
        // The number of notices is left open, since the new day may bring its estimate. What is
        // fixed is that the 50 % appears once and that each notice after the first is an estimate.
        QCOMPARE(banco.Notificaciones.filter(QStringLiteral("50 %")).size(), 1);
        for (const QString& notificacion : banco.Notificaciones.mid(1))
            QVERIFY2(notificacion.contains("estimado"), qPrintable(notificacion));
    }

    void presupuestoCambiadoAntesDeLaLlamada()
    {
        // The budget written by hand while the meter waits: the call's start sees that the
        // settings file changed and takes the new one; a settings file unchanged is not read.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, "1000"},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Medidor->CifrasPresupuesto().Pesetas, qint64(1000));
        banco.Reloj.Avanzar(60);
        // Written straight to the store, with nobody telling the meter. It takes the new budget
        // when the next call starts; against the old 1000 this call, which ends at 102,00, would
        // tell nothing.
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, QStringLiteral("100")).Correcta);
        banco.Llamada(500);
        QCOMPARE(banco.Medidor->CifrasPresupuesto().Pesetas, qint64(100));
        QCOMPARE(banco.Notificaciones.size(), 1);
        QVERIFY2(banco.Notificaciones[0].startsWith(
                     "Tarimetro|Se ha superado el presupuesto del periodo: gastado 100,"),
                 qPrintable(banco.Notificaciones[0]));
    }

    // 240 seconds make 56,76 pesetas, above the 50 % and below the 80 %. The restart comes without
    // Parar(), so the call reaches the log only if it was being saved as it went on.
    void presupuestoTrasMatarLaLlamada()
    {
        // The 50 % told during a call the program did not live to store: the next start
        // stores it from its checkpoint and tells nothing again.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar(PresupuestoDeMayo({{Ajuste::AvisosPresupuestoSINO, "1"}}));
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        banco.Llamada(240);
        QCOMPARE(banco.Notificaciones.size(), 1);
        QVERIFY2(banco.Notificaciones[0].contains("50 %"), qPrintable(banco.Notificaciones[0]));
        QVERIFY(banco.Rearrancar(banco.Reloj.Ahora().addSecs(60)));
        QVERIFY(banco.Registro().contains(",\"Interprovincial\""));
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones.size(), 1);
        // A lower bound and not the exact 56,76: the recovered call may end a little before the
        // last tick, depending on when its last checkpoint was written. It must still be enough to
        // hold the mark already told.
        QVERIFY(banco.Medidor->CifrasPresupuesto().Gastado >= Dinero::DesdeEntero(50));
    }

    void presupuestoConLlamadasPendientes()
    {
        // A call that passed 50 % and could not be stored is still spent: the mark is not told
        // again while it waits, nor once it is stored.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar(PresupuestoDeMayo({{Ajuste::AvisosPresupuestoSINO, "1"}}));
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->ComprobarPresupuesto();
        banco.Llamada(240);
        QCOMPARE(banco.Notificaciones.size(), 1);
        // The next write of "llamadas.rdl" fails as if the disk were full, while the other files
        // can still be written. The call then stays in the meter's memory as pending.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Escritura, ENOSPC,
                                    QStringLiteral("llamadas.rdl"));
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Medidor->Pendientes().size(), 1);
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones.size(), 1);
        // The injected error lives outside the bank, so it has to be removed here for the next
        // call to be stored, and so that it does not reach the tests that follow.
        ErroresInyectados::Quitar();
        // A short call whose storing takes the pending one along. It costs 15,87, and 56,76 +
        // 15,87 = 72,63 stays below the 80 % mark, so a second notice here could only be the 50 %
        // repeated.
        banco.Llamada(5);
        banco.Medidor->Parar(true);
        QVERIFY(banco.Medidor->Pendientes().isEmpty());
        banco.Medidor->ComprobarPresupuesto();
        QCOMPARE(banco.Notificaciones.size(), 1);
    }

    // There are two kinds of notice: one ahead of a cheaper band, given at the start of the call
    // in these rows, and one when the band changes, whether to a cheaper or a dearer rate. The
    // rows cover both, a call with no change, the switch turned off and a holiday.
    void avisoDeFranja_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QString>("interruptor");
        QTest::addColumn<QString>("festivos");
        QTest::addColumn<QStringList>("esperadas");
        const QString t = QStringLiteral("Tarimetro|");
        QTest::newRow("Provincial at 21:50: reduced at 22:00, then the change")
            << "Provincial" << QDateTime(Martes, QTime(21, 50)) << "1"
            << "0"
            << QStringList{
                   t + "La hora reducida empieza a las 22:00: 6,71 pts/min en lugar de 13,4",
                   t + "La llamada pasa a la hora reducida: 6,71 pts/min en lugar de 13,4"};
        QTest::newRow("Provincial at 16:55: normal at 17:00")
            << "Provincial" << QDateTime(Martes, QTime(16, 55)) << "1"
            << "0"
            << QStringList{t + "La hora normal empieza a las 17:00: 13,4 pts/min en lugar de 15,45",
                           t + "La llamada pasa a la hora normal: 13,4 pts/min en lugar de 15,45"};
        QTest::newRow("Metropolitana on Saturday at 13:55: reduced at 14:00")
            << "Metropolitana" << QDateTime(Sabado, QTime(13, 55)) << "1"
            << "0"
            << QStringList{
                   t + "La hora reducida empieza a las 14:00: 1,64 pts/min en lugar de 4,52",
                   t + "La llamada pasa a la hora reducida: 1,64 pts/min en lugar de 4,52"};
        // At 08:00 the price goes up from 1,64 to 4,52. Nothing is announced beforehand, since
        // waiting would save nothing, but the change itself is still told.
        QTest::newRow("reduced at 07:55: a dearer band next, only the change is told")
            << "Metropolitana" << QDateTime(Martes, QTime(7, 55)) << "1"
            << "0"
            << QStringList{t + "La llamada pasa a la hora punta: 4,52 pts/min en lugar de 1,64"};
        QTest::newRow("reduced at 23:00 all along: nothing")
            << "Metropolitana" << QDateTime(Martes, QTime(23, 0)) << "1"
            << "0" << QStringList{};
        QTest::newRow("off: nothing at all")
            << "Provincial" << QDateTime(Martes, QTime(21, 50)) << "0"
            << "0" << QStringList{};
        // 25 December 1998, a Friday: a Sunday's schedule with holidays on.
        QTest::newRow("Christmas charged as a Sunday: nothing")
            << "Provincial" << QDateTime(QDate(1998, 12, 25), QTime(16, 55)) << "1"
            << "1" << QStringList{};
        QTest::newRow("Christmas as a Friday with holidays off")
            << "Provincial" << QDateTime(QDate(1998, 12, 25), QTime(16, 55)) << "1"
            << "0"
            << QStringList{t + "La hora normal empieza a las 17:00: 13,4 pts/min en lugar de 15,45",
                           t + "La llamada pasa a la hora normal: 13,4 pts/min en lugar de 15,45"};
    }

    void avisoDeFranja()
    {
        QFETCH(QString, tarifa);
        QFETCH(QDateTime, inicio);
        QFETCH(QString, interruptor);
        QFETCH(QString, festivos);
        QFETCH(QStringList, esperadas);
        Banco banco(inicio);
        banco.Ajustar({{Ajuste::Tarifa, tarifa},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::AvisoFranjaSINO, interruptor},
                       {Ajuste::FestivosSINO, festivos}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        // Right after the start only the notice given ahead may be there. The rows that have one
        // are those with two texts; a row with a single text expects just the change, so at this
        // point it expects nothing.
        QCOMPARE(banco.Notificaciones, esperadas.mid(0, esperadas.size() == 2 ? 1 : 0));
        // Ten minutes, a tick a second: a change of band is told once.
        banco.Segundos(600);
        QCOMPARE(banco.Notificaciones, esperadas);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Notificaciones, esperadas);
    }

    // Two seconds before the change there is still time for the notice ahead, and it comes at the
    // start. At 21:59:59 nothing is added, and at 22:00:00 the change is told: the new band
    // includes its first second.
    void avisoDeFranjaEnElSegundoDelCambio()
    {
        Banco banco(QDateTime(Martes, QTime(21, 59, 58)));
        banco.Ajustar({{Ajuste::Tarifa, "Provincial"},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::AvisoFranjaSINO, "1"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        QCOMPARE(banco.Notificaciones.size(), 1);
        banco.Segundos(1);
        QCOMPARE(banco.Notificaciones.size(), 1);
        banco.Segundos(1);
        QCOMPARE(banco.Notificaciones.size(), 2);
        QCOMPARE(banco.Reloj.Ahora().time(), QTime(22, 0));
        // A second call at 22:00 starts in the cheapest band: nothing more.
        banco.Medidor->Parar(true);
        // Begins at exactly 22:00:00. The change belonged to the call before, so this one must
        // take its band from its own start and not compare it with the band the other began in.
        banco.Medidor->Iniciar();
        banco.Segundos(120);
        QCOMPARE(banco.Notificaciones.size(), 2);
    }

    void antiguasEntraEnElHistorialAlArrancar()
    {
        // The first start of this version: "antiguas.rdl" joins the history before the rollover
        // replaces it; the rollover keeps the period that ends (here with no calls) beside it.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        // March is over on 2 April, so this start does two things in order: it files the calls of
        // "antiguas.rdl" and then rolls March over. If the order were reversed, the February call
        // would be replaced before it was kept.
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        const QByteArray viejas = "#1999-02-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), viejas);
        QVERIFY(banco.Arrancador->Arrancar());
        // By the rule 1 – 31 March (30 days on) follows 28 January – 28 February: the call is in.
        const QString guardada = Historial::RutaPeriodo(QDate(1999, 1, 28), QDate(1999, 2, 28));
        QCOMPARE(Banco::Leer(guardada), viejas);
        // A third start neither loses nor doubles it.
        Contador otro;
        QVERIFY(Arranque(otro).Arrancar());
        const QVector<Historial::Periodo> periodos = Historial::Listar(Historial::Resumenes::Leer);
        QCOMPARE(periodos.size(), 2);
        QCOMPARE(periodos.at(0).Ruta, guardada);
        QCOMPARE(periodos.at(1).Ruta,
                 Historial::RutaPeriodo(QDate(1999, 3, 1), QDate(1999, 3, 31)));
        // The period that ended is kept even though it has no calls, so the history has no gap
        // between one period and the next.
        QCOMPARE(periodos.at(1).Figuras.Total.Llamadas, qint64(0));
        QCOMPARE(Banco::Leer(guardada), viejas);
    }

    // A plain file stands where the history's folder should be, so the folder cannot be created.
    // The failure is told once, as critical, and the start goes on, because metering does not need
    // the history.
    void unHistorialImposibleNoImpideArrancar()
    {
        Banco banco(QDateTime(Martes, QTime(9, 0)));
        banco.Ajustar();
        Banco::EscribirArchivo(Historial::Carpeta(), "no es una carpeta");
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QVERIFY2(banco.Avisos[0].Texto.contains(QStringLiteral("historial")),
                 qPrintable(banco.Avisos[0].Texto));
    }

    void sonidosDeInicioYFinal_data()
    {
        QTest::addColumn<QString>("inicioSINO");
        QTest::addColumn<QString>("finalSINO");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("both on") << "1"
                                 << "1" << QStringList({"inicio.wav", "final.wav"});
        QTest::newRow("start only") << "1"
                                    << "0" << QStringList{"inicio.wav"};
        QTest::newRow("end only") << "0"
                                  << "1" << QStringList{"final.wav"};
        // The value is read as a number: "01" is 1 and turns the sound on, while "2" is not 1 and
        // leaves it off.
        QTest::newRow("a switch is on only at exactly 1") << "2"
                                                          << "01" << QStringList{"final.wav"};
    }

    void sonidosDeInicioYFinal()
    {
        QFETCH(QString, inicioSINO);
        QFETCH(QString, finalSINO);
        QFETCH(QStringList, esperados);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::InicioSINO, inicioSINO},
                       {Ajuste::InicioSonido, "inicio.wav"},
                       {Ajuste::FinalSINO, finalSINO},
                       {Ajuste::FinalSonido, "final.wav"}});
        QVERIFY(banco.Arrancador->Arrancar());
        // As the window starts a call: the sound once its timer and window mode are set.
        banco.Medidor->Iniciar();
        // Iniciar() does not play the start sound by itself; whoever starts the call asks for it
        // afterwards. The final sound needs no such call, as Parar(true) gives it.
        banco.Medidor->SonarInicio();
        banco.Segundos(3);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Sonidos, esperados);
    }

    // A period of 1 is one minute: the alert sounds at 60 and 120 seconds and stays silent at 59
    // and 119, so it goes off on the exact second and once each time.
    void alertaPeriodica()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AlertaSINO, "1"},
                       {Ajuste::AlertaSonido, "alerta.wav"},
                       {Ajuste::Periodo2, "1"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(59);
        QVERIFY(banco.Sonidos.isEmpty());
        banco.Segundos(1);
        QCOMPARE(banco.Sonidos, QStringList{"alerta.wav"});
        banco.Segundos(59);
        QCOMPARE(banco.Sonidos.size(), 1);
        banco.Segundos(1);
        QCOMPARE(banco.Sonidos.size(), 2);
        banco.Medidor->Parar(true);
        // Ten more minutes go by after the call has ended, and a tick arrives as if the window's
        // timer were still running. It must not sound, because the alert belongs to the call.
        banco.Reloj.Avanzar(600);
        banco.Medidor->Tick();
        QCOMPARE(banco.Sonidos.size(), 2);
    }

    void alertaPeriodicaApagada()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AlertaSINO, "0"},
                       {Ajuste::AlertaSonido, "alerta.wav"},
                       {Ajuste::Periodo2, "1"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        // Three whole periods pass, so three sounds would be heard if the switch were ignored.
        banco.Segundos(180);
        QVERIFY(banco.Sonidos.isEmpty());
    }

    // With nothing stored, start-up has to leave a complete setup behind without a single notice:
    // dates, each known setting, an empty log and the values used for the calculation. Later
    // starts rely on finding all of it.
    void primeraVez()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(banco.Avisos.isEmpty());
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("25/05/1999"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("24/07/1999"));
        // Goes through the table of known keys and not a list of its own, so a setting added to
        // the table is tested here without any change.
        for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
            QVERIFY2(Ajustes::Existe(clave.Id), clave.Nombre);
        QCOMPARE(Ajustes::Leer(Ajuste::AlAbrir), QStringLiteral("Mini Icono"));
        QVERIFY(QFile::exists(Rutas::ArchivoLlamadas()));
        QCOMPARE(banco.Registro(), QByteArray());
        QVERIFY(!Arranque::DeteccionAlArrancar());
        QCOMPARE(Tarifas::Negociacion, quint8(20));
        QCOMPARE(Tarifas::Tarifa, QStringLiteral("Metropolitana"));
        // The first day of a period of 61 days.
        const std::optional<double> progreso = banco.Arrancador->ProgresoArranque();
        QVERIFY(progreso);
        // Today counts as a day already begun: 25 May is day 1 of the 61 that run to 24 July (7 in
        // May, 30 in June and 24 in July), which gives about 1,64 %.
        QVERIFY(qFuzzyCompare(*progreso, 100.0 / 61));
    }

    // The new period starts the day after the old end and has one day less than the old one, with
    // a minimum of one: March's 31 days give 1 - 30 April, and January's 31 give 1 February - 2
    // March.
    void renovacion_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<bool>("renueva");
        QTest::addColumn<QString>("nuevoInicio");
        QTest::addColumn<QString>("nuevoFinal");
        QTest::newRow("March ended, started on 2 April")
            << "1/3/1999"
            << "31/3/1999" << QDate(1999, 4, 2) << true << "01/04/1999"
            << "30/04/1999";
        QTest::newRow("today is the last day: no rollover")
            << "1/3/1999"
            << "31/3/1999" << QDate(1999, 3, 31) << false << "1/3/1999"
            << "31/3/1999";
        // The new period, ended on 2 March, is already over on 1 April, but the start does not go
        // on rolling. Repeating it would replace "antiguas.rdl" with an empty log and push out the
        // calls just copied there.
        QTest::newRow("once per start, even two periods later")
            << "01/01/1999"
            << "31/01/1999" << QDate(1999, 4, 1) << true << "01/02/1999"
            << "02/03/1999";
        QTest::newRow("a one-day period is followed by one day, not by none")
            << "10/05/1999"
            << "10/05/1999" << QDate(1999, 5, 12) << true << "11/05/1999"
            << "11/05/1999";
    }

    void renovacion()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, final);
        QFETCH(QDate, hoy);
        QFETCH(bool, renueva);
        QFETCH(QString, nuevoInicio);
        QFETCH(QString, nuevoFinal);
        Banco banco(QDateTime(hoy, QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, inicio}, {Ajuste::FechaFinal, final}});
        // The two logs hold different calls, so it shows which of them survives: after a rollover
        // the old one is replaced by the current one, and without it both stay as they were.
        const QByteArray actuales =
            "#1999-03-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        const QByteArray viejas = "#1999-02-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), actuales);
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), viejas);

        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), nuevoInicio);
        // Without a rollover the dates keep the form in which they were stored, "1/3/1999"; those
        // written by the rollover have two digits, "01/04/1999".
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), nuevoFinal);
        if (renueva) {
            QCOMPARE(banco.Avisos.size(), 1);
            QCOMPARE(banco.Avisos[0].Tipo, Tipo::Informacion);
            QCOMPARE(banco.Avisos[0].Texto, AvisoRenovacion);
            QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), actuales);
            QCOMPARE(banco.Registro(), QByteArray());
        } else {
            QVERIFY(banco.Avisos.isEmpty());
            QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), viejas);
            QCOMPARE(banco.Registro(), actuales);
            const std::optional<double> progreso = banco.Arrancador->ProgresoArranque();
            QVERIFY(progreso);
            // The last day of the period counts as complete: day 31 of 31 is 100 %. The period is
            // over only from the next day on.
            QVERIFY(qFuzzyCompare(*progreso, 100.0));
        }
    }

    void renovacionSinRegistro()
    {
        // Nothing to copy: the old "antiguas.rdl" stays, a new empty log begins.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        // The removal is verified, because the test makes sense only if the log was there and now
        // is not. An empty file would be another case, with something to copy.
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        const QByteArray viejas = "#1999-02-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), viejas);
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), viejas);
        QCOMPARE(banco.Registro(), QByteArray());
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
    }

    void renovacionConCopiaFallida()
    {
        // "antiguas.rdl" cannot be replaced: the calls of the ended period stay in the log.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        const QByteArray actuales =
            "#1999-03-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), actuales);
        // A folder with the name of "antiguas.rdl" makes the copy fail whatever the user's
        // permissions. The log must not be emptied after that, or the only copy of the calls would
        // be lost.
        QVERIFY(QDir().mkpath(Rutas::ArchivoAntiguas()));
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.Registro(), actuales);
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QCOMPARE(banco.AvisosDe(Tipo::Informacion), 1);
        // The dates move on although the copy failed: there is one critical notice for the copy
        // and the usual one for the new period, and the calls of the ended one stay in the current
        // log.
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
    }

    void renovacionInterrumpida_data()
    {
        // The steps before which successive starts end; the start after them is left alone.
        QTest::addColumn<QList<int>>("pasos");
        // The message is shown again at the final start as long as the journal does not say that
        // the copy is done. From Vaciado on only quiet work is left, emptying the log and removing
        // the journal, so those rows expect 0.
        QTest::addColumn<int>("avisosDespues");
        const auto paso = [](DiarioRenovacion::Paso p) { return static_cast<int>(p); };
        using P = DiarioRenovacion::Paso;
        QTest::newRow("the session ends while the message waits") << QList<int>{Durante} << 1;
        QTest::newRow("before the journal is written") << QList<int>{paso(P::Decidida)} << 1;
        QTest::newRow("before the message") << QList<int>{paso(P::Aviso)} << 1;
        QTest::newRow("before the new end is stored") << QList<int>{paso(P::FechaFinal)} << 1;
        QTest::newRow("between the two dates") << QList<int>{paso(P::FechaInicio)} << 1;
        QTest::newRow("with the new dates, before the history")
            << QList<int>{paso(P::Historial)} << 1;
        QTest::newRow("in the history, before the copy") << QList<int>{paso(P::Copia)} << 1;
        QTest::newRow("after the copy, before the mark") << QList<int>{paso(P::Copiada)} << 1;
        QTest::newRow("set aside, before emptying the log") << QList<int>{paso(P::Vaciado)} << 0;
        QTest::newRow("emptied, before removing the journal") << QList<int>{paso(P::Cierre)} << 0;
        QTest::newRow("twice before emptying the log")
            << QList<int>{paso(P::Vaciado), paso(P::Vaciado)} << 0;
        // Two different cuts in a row: the first leaves the copy undone, and the second start
        // makes it, empties the log and stops with only the journal left. The last start then has
        // nothing to tell.
        QTest::newRow("before the copy, then emptied and ended before removing the journal")
            << QList<int>{paso(P::Copia), paso(P::Cierre)} << 0;
        QTest::newRow("while the message waits, twice") << QList<int>{Durante, Durante} << 1;
    }

    void renovacionInterrumpida()
    {
        // However the rollover is cut short, the next start finishes it: the ended period's
        // calls end up once in "antiguas.rdl", none in "llamadas.rdl", and the dates are new.
        QFETCH(QList<int>, pasos);
        QFETCH(int, avisosDespues);
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        const QByteArray concluidas =
            "#1999-03-05#,#20:00:00#,#00:05:23#,323,45.6,\"Metropolitana\"\r\n"
            "#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,\"Metropolitana\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), concluidas);
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(),
                               "#1999-02-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n");

        // Each turn is one start of the program that ends badly. A new Contador and a new Arranque
        // are made every time, so the only thing that passes from one to the next is what is on
        // the disk.
        for (const int paso : pasos) {
            Contador cortado;
            QList<Contador::TipoAviso> avisos;
            QObject::connect(&cortado, &Contador::Avisar,
                             [&](Contador::TipoAviso tipo, const QString& texto) {
                                 avisos.append(tipo);
                                 if (paso == Durante && texto == AvisoRenovacion)
                                     // Only where the rollover stops is checked here.
                                     (void)cortado.TerminarSesion();
                             });
            Arranque arranque(cortado);
            if (paso != Durante)
                arranque.InterrumpirAntesDe(static_cast<DiarioRenovacion::Paso>(paso));
            // A start cut short returns false, so the program does not go on to open the meter on
            // a rollover half done. There must be no critical notice either: being interrupted is
            // not an error.
            QVERIFY(!arranque.Arrancar());
            QVERIFY(!avisos.contains(Contador::TipoAviso::Critico));
            // Nothing is lost meanwhile: every call of the ended period is in one of the logs.
            QVERIFY(Banco::Leer(Rutas::ArchivoLlamadas()) == concluidas ||
                    Banco::Leer(Rutas::ArchivoAntiguas()) == concluidas);
        }

        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.Avisos.size(), avisosDespues);
        QCOMPARE(banco.AvisosDe(Tipo::Informacion), avisosDespues);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), concluidas);
        // And kept for good in the history, once, beside the period "antiguas.rdl" held.
        const QVector<Historial::Periodo> periodos = Historial::Listar(Historial::Resumenes::Leer);
        // Two periods and not three: the one that "antiguas.rdl" held and March. Repeating the
        // steps after a cut must find March already in the history and not add it again.
        QCOMPARE(periodos.size(), 2);
        QCOMPARE(periodos.last().Nombre, QStringLiteral("1999-03-01_1999-03-31.rdl"));
        QCOMPARE(Banco::Leer(periodos.last().Ruta), concluidas);
        QCOMPARE(banco.Registro(), QByteArray());
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("30/04/1999"));
        QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
        // The bar keeps the length of the ended period, as after a rollover done at once.
        const std::optional<double> progreso = banco.Arrancador->ProgresoArranque();
        QVERIFY(progreso);
        // 2 April is the second day, and it is measured against the 31 days of March and not
        // against the 30 of the new period: about 6,45 %. The journal has to carry the old length,
        // as the stored dates are already the new ones.
        QVERIFY(qFuzzyCompare(*progreso, 2.0 / 31 * 100));

        // A call of the new period, then a start more: nothing moves again.
        banco.Medidor->Iniciar();
        banco.Segundos(30);
        banco.Medidor->Parar(true);
        const QByteArray nuevas = banco.Registro();
        QCOMPARE(nuevas.count("\r\n"), 1);
        // A start with nothing left to do. If any trace of the rollover remained, the call just
        // made would be moved or erased; the spy also checks that no notice is given.
        Contador otro;
        QSignalSpy avisos(&otro, &Contador::Avisar);
        QVERIFY(Arranque(otro).Arrancar());
        QCOMPARE(avisos.count(), 0);
        QCOMPARE(banco.Registro(), nuevas);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), concluidas);
    }

    // The journal says that the copy was made, and the next step would be to empty the log. But
    // the call in it, of 10 April, belongs to the period that began on the 1st, so emptying it now
    // would destroy a call that is nowhere else.
    void diarioQueNoSePudoBorrar()
    {
        // Left behind after a finished rollover, and calls made since: they stay where they are.
        Banco banco(QDateTime(QDate(1999, 4, 12), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/4/1999"}, {Ajuste::FechaFinal, "30/4/1999"}});
        const QByteArray concluidas =
            "#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,\"Metropolitana\"\r\n";
        const QByteArray nuevas = "#1999-04-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), concluidas);
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), nuevas);
        DiarioRenovacion diario;
        diario.Inicio = QDate(1999, 4, 1);
        diario.Final = QDate(1999, 4, 30);
        diario.Largo = 30;
        diario.Copiar = true;
        // The mark that makes this case dangerous: with any earlier step the copy would still be
        // due, while with this one only the emptying and the removal of the journal are.
        diario.Hecho = DiarioRenovacion::Paso::Copiada;
        const Resultado escrito = diario.Escribir();
        QVERIFY2(escrito.Correcta, qPrintable(escrito.Motivo));

        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(banco.Avisos.isEmpty());
        QCOMPARE(banco.Registro(), nuevas);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), concluidas);
        QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
    }

    void diarioDanado()
    {
        // A journal that cannot be read is said so and dropped; the period is checked afresh.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        const QByteArray concluidas =
            "#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,\"Metropolitana\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), concluidas);
        // There is no 31 February, so the journal is not valid even though its step can be read.
        // Trusting the step alone would empty a log that was never copied.
        Banco::EscribirArchivo(DiarioRenovacion::Ruta(), "Paso=Copiada\nInicio=31/2/1999\n");

        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.Avisos.size(), 2);
        QCOMPARE(banco.Avisos[0].Tipo, Tipo::Critico);
        QVERIFY(banco.Avisos[0].Texto.contains(DiarioRenovacion::Ruta()));
        // The order counts: first the damaged journal, as critical and naming its file, and then
        // the ordinary rollover, which starts from the stored dates as if there had been no
        // journal.
        QCOMPARE(banco.Avisos[1].Texto, AvisoRenovacion);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), concluidas);
        QCOMPARE(banco.Registro(), QByteArray());
        QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
    }

    void diarioImposible()
    {
        // The journal cannot be written (a folder in its place, whoever runs the test): the
        // rollover waits for another start and changes nothing meanwhile.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        const QByteArray concluidas =
            "#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,\"Metropolitana\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), concluidas);
        // The folder has another one inside it, so it cannot be removed as an empty folder to make
        // room for the file.
        QVERIFY(QDir().mkpath(DiarioRenovacion::Ruta() + QStringLiteral("/dentro")));

        QVERIFY(banco.Arrancador->Arrancar());
        // Without a journal no step may begin, since a cut could not be repaired afterwards. There
        // are two critical notices and not the message of the new period, yet the start itself
        // succeeds.
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 2);
        QCOMPARE(banco.AvisosDe(Tipo::Informacion), 0);
        QVERIFY(banco.Avisos.last().Texto.contains(DiarioRenovacion::Ruta()));
        QCOMPARE(banco.Registro(), concluidas);
        // The reading helper gives this text for a file that does not exist, which tells it from
        // an empty one: the copy was never begun.
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), QByteArrayLiteral("<no existe>"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("1/3/1999"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("31/3/1999"));
    }

    void basuraEnCadaAjuste()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        // The value has a #, a comma and quotes, signs that the records also use, so it tests how
        // settings are stored as well as how they are checked. It is valid neither as a number nor
        // as a date nor as a tariff.
        for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
            QVERIFY(Ajustes::Escribir(clave.Id, QStringLiteral("#basura, \"300\"")).Correcta);
        const QByteArray registro =
            "#1999-05-20#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), registro);

        QVERIFY(banco.Arrancador->Arrancar());
        // One notice naming what was reset, nothing else.
        QCOMPARE(banco.Avisos.size(), 1);
        QCOMPARE(banco.Avisos[0].Tipo, Tipo::Informacion);
        QVERIFY(banco.Avisos[0].Texto.contains(QStringLiteral("Opciones/Negociacion")));
        QVERIFY(banco.Avisos[0].Texto.contains(QStringLiteral("Tarifas/Tarifa")));
        QCOMPARE(Tarifas::Tarifa, QStringLiteral("Metropolitana"));
        QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Metropolitana"));
        // The dates were unreadable too. They have to be replaced by a period that starts today,
        // and not taken as a period already over, which would have moved this call out of the log.
        QCOMPARE(banco.Registro(), registro);
        QCOMPARE(Ajustes::LeerByte(Ajuste::Negociacion), std::optional<quint8>(20));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("25/05/1999"));
        QCOMPARE(Tarifas::Negociacion, quint8(20));

        // Usable: a call is metered and stored after the one already there.
        banco.Medidor->Iniciar();
        QVERIFY(banco.Medidor->EnCurso());
        banco.Segundos(30);
        // 20 seconds of the restored negotiation and 30 of the call: the default has reached the
        // calculation and not only the store.
        QCOMPARE(banco.Cifras().Duracion, QStringLiteral("00:00:50"));
        banco.Medidor->Parar(true);
        QVERIFY(banco.Registro().startsWith(registro));
        QCOMPARE(banco.Registro().count("\r\n"), 2);
    }

    void ajustesIlegibles()
    {
        // The settings file cannot be written nor read: start-up ends with a notice, no loop.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        // A folder takes the place of the settings file, so start-up can neither read the settings
        // nor create them. It returns false after one critical notice that names the file.
        QDir().mkpath(Rutas::ArchivoAjustes());
        QVERIFY(!banco.Arrancador->Arrancar());
        QCOMPARE(banco.Avisos.size(), 1);
        QCOMPARE(banco.Avisos[0].Tipo, Tipo::Critico);
        QVERIFY(banco.Avisos[0].Texto.contains(Rutas::ArchivoAjustes()));
    }

    // A call that cannot be written is told once and kept in memory, and the next storing writes
    // it first. This keeps the log in order of time and loses nothing while the fault lasts.
    void guardadoFallidoYRecuperado()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        // A folder in the place of the log: it cannot be appended to, not even by root.
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QDir().mkpath(Rutas::ArchivoLlamadas()));

        banco.Medidor->Iniciar();
        banco.Segundos(30);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QVERIFY(banco.Avisos[0].Texto.contains(Rutas::ArchivoLlamadas()));
        QCOMPARE(banco.Medidor->Pendientes().size(), 1);

        QVERIFY(QDir(Rutas::ArchivoLlamadas()).removeRecursively());
        // The first call ended at 10:00:30, so the second starts at 10:01:30. That moment in the
        // log shows that each call keeps its own start, although both are written together.
        banco.Reloj.Avanzar(60);
        banco.Medidor->Iniciar();
        banco.Segundos(40);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QVERIFY(banco.Medidor->Pendientes().isEmpty());
        // Both calls are within the 160 seconds of the initial charge, so the billed seconds are 0
        // and the amount is the fixed 11,40.
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:30#,0,11.4,\"Metropolitana\"\r\n"
                            "#1999-05-25#,#10:01:30#,#00:00:40#,0,11.4,\"Metropolitana\"\r\n"));
    }

    void llamadaTrasMedianoche()
    {
        // Interprovincial, Saturday 23:50 to Sunday 00:10: 1200 reduced seconds at 10,44 a minute.
        Banco banco(QDateTime(Sabado, QTime(23, 50)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::Tarifa, "Interprovincial"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(Tarifas::ColorFranja(23, 6, QStringLiteral("Interprovincial")),
                 Tarifas::ColorReducida);
        banco.Medidor->Iniciar();
        // The first tick falls exactly on midnight, with 15 + 600 x 0,174 = 119,40. The next one,
        // ten minutes into Sunday, gives 15 + 1200 x 0,174 = 223,80, so neither the date nor the
        // weekday may break the sum.
        banco.Reloj.Avanzar(599);
        banco.Segundos(1);
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("119,40"));
        banco.Reloj.Avanzar(599);
        banco.Segundos(1);
        QCOMPARE(banco.Cifras().Duracion, QStringLiteral("00:20:00"));
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("223,80"));
        banco.Medidor->Parar(true);
        // The call is written whole under the day it began, not split in two at midnight.
        QCOMPARE(banco.Registro(), QByteArray("#1999-05-22#,#23:50:00#,#00:20:00#,1200,223.8,"
                                              "\"Interprovincial\"\r\n"));
    }

    void negociacionAntesDeMedianoche()
    {
        // Pressed 10 s after midnight with 20 s of negotiation: charging began the day before.
        Banco banco(QDateTime(Martes, QTime(0, 0, 10)));
        banco.Ajustar({{Ajuste::Negociacion, "20"}, {Ajuste::Tarifa, "Provincial"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(40);
        banco.Medidor->Parar(true);
        // 00:00:10 less 20 seconds is 23:59:50 of the 24th: the date has to go back together with
        // the time. Only the beginning of the record is compared, since the amount is not what is
        // tested.
        QVERIFY2(banco.Registro().startsWith("#1999-05-24#,#23:59:50#,#00:01:00#,60,"),
                 banco.Registro());
    }

    void valoresDeLasVentanas()
    {
        // What the options and tariff windows accept reaches the figures at the next tick.
        Banco banco(QDateTime(Martes, QTime(16, 59, 50)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        // The windows hand their values to the meter with these two calls, the second in the order
        // IVA, percentage and negotiation. They act on the calculation alone; saving them in the
        // settings is a separate step.
        banco.Medidor->PonerTarifa(QStringLiteral("Provincial"));
        banco.Medidor->PonerCalculo(1, 16, 20);
        QCOMPARE(Tarifas::Tarifa, QStringLiteral("Provincial"));
        QCOMPARE(Tarifas::IVA, quint8(1));
        QCOMPARE(Tarifas::CuantoIVA, quint8(16));
        QCOMPARE(Tarifas::Negociacion, quint8(20));
        // Provincial from 16:59:30 for 60 s, 29,425 pesetas, with 16 % IVA 34,133.
        banco.Medidor->Iniciar();
        banco.Segundos(40);
        QCOMPARE(banco.Cifras().Pesetas, QStringLiteral("34,13"));
        banco.Medidor->Parar(true);
        QVERIFY2(banco.Registro().endsWith(",60,34.13,\"Provincial\"\r\n"), banco.Registro());
        // The store is not written by them: it still holds what start-up read.
        QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Metropolitana"));
        QCOMPARE(Ajustes::Leer(Ajuste::IVA), QStringLiteral("0"));
    }

    void recargarCalculo()
    {
        // Afresh from the store; what cannot be read keeps the value in use.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancador->Arrancar());
        // The windows' values differ from the stored ones, so the checks can tell which of the two
        // is in use after the reload.
        banco.Medidor->PonerCalculo(0, 7, 25);
        QVERIFY(Ajustes::EscribirVarios(
                    {{Ajuste::Negociacion, "300"}, {Ajuste::CuantoIVA, "12"}, {Ajuste::IVA, "1"}})
                    .empty());
        banco.Medidor->RecargarCalculo();
        // 300 does not fit in a byte, whose maximum is 255, so it cannot be read and the 25 in use
        // stays. The other two settings are valid and are taken: one bad value does not stop the
        // rest.
        QCOMPARE(Tarifas::Negociacion, quint8(25));
        QCOMPARE(Tarifas::CuantoIVA, quint8(12));
        QCOMPARE(Tarifas::IVA, quint8(1));
    }

    void preguntasDeSalida()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        // With no call and nothing pending there is nothing to lose, so the program may leave
        // without asking.
        QVERIFY(banco.Medidor->PreguntasDeSalida().isEmpty());

        banco.Medidor->Iniciar();
        banco.Segundos(60);
        const QList<Contador::Pregunta> preguntas = banco.Medidor->PreguntasDeSalida();
        QCOMPARE(preguntas.size(), 1);
        QCOMPARE(preguntas[0].Texto, QString::fromUtf8(PreguntaSalida));
        // Enter must not throw the metered call away.
        QVERIFY(!preguntas[0].SiPorDefecto);
        // Asking changes nothing: the call goes on.
        QVERIFY(banco.Medidor->EnCurso());
        banco.Segundos(1);
        QCOMPARE(banco.Cifras().Duracion, QStringLiteral("00:01:01"));

        // Leaving drops the call unstored.
        banco.Medidor->Salir();
        QVERIFY(!banco.Medidor->EnCurso());
        QCOMPARE(banco.Registro(), QByteArray());
        QVERIFY(banco.Avisos.isEmpty());
    }

    void preguntaPorLlamadasSinGuardar()
    {
        // A call kept in memory is not dropped at the exit without asking.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QDir().mkpath(Rutas::ArchivoLlamadas()));
        banco.Medidor->Iniciar();
        banco.Segundos(30);
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Medidor->Pendientes().size(), 1);
        // A second call is left running on top of the pending one, so both reasons to ask hold at
        // once. The questions come in a fixed order: the call in progress first, the calls not
        // stored second.
        banco.Medidor->Iniciar();

        const QList<Contador::Pregunta> preguntas = banco.Medidor->PreguntasDeSalida();
        QCOMPARE(preguntas.size(), 2);
        QCOMPARE(preguntas[0].Texto, QString::fromUtf8(PreguntaSalida));
        QVERIFY(preguntas[1].Texto.contains(Rutas::ArchivoLlamadas()));
        QVERIFY(!preguntas[1].SiPorDefecto);
        QCOMPARE(banco.Medidor->Pendientes().size(), 1);

        // Once the log can be written again, asking stores what was kept.
        QVERIFY(QDir(Rutas::ArchivoLlamadas()).removeRecursively());
        // PreguntasDeSalida() tries to store the pending calls before it answers, so it does write
        // to the log. With the folder gone it succeeds, and only the question about the running
        // call is left.
        QCOMPARE(banco.Medidor->PreguntasDeSalida().size(), 1);
        QVERIFY(banco.Medidor->Pendientes().isEmpty());
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:30#,0,11.4,\"Metropolitana\"\r\n"));
    }

    // The end of the session is the opposite of a plain exit: Salir() drops the call after asking,
    // while here it is kept because no question can be put.
    void terminarSesion()
    {
        // Nobody can answer: the call is stored, silently, and nothing more starts.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::FinalSINO, "1"},
                       {Ajuste::FinalSonido, "final.wav"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Medidor->Iniciar();
        banco.Segundos(45);
        QVERIFY(banco.Medidor->TerminarSesion().Correcta);
        QVERIFY(!banco.Medidor->EnCurso());
        QVERIFY(banco.Medidor->Terminando());
        // The final sound is switched on in the settings and would be heard at an ordinary stop,
        // so silence here shows that the end of the session takes its own path.
        QVERIFY(banco.Sonidos.isEmpty());
        QVERIFY(banco.Avisos.isEmpty());
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:45#,0,11.4,\"Metropolitana\"\r\n"));
    }
};

// Builds the main function with a QCoreApplication, so the tests need no screen. The class is
// declared in this source file and has Q_OBJECT, so its generated moc code has to be included at
// the end.
QTEST_GUILESS_MAIN(PruebaContador)
#include "PruebaContador.moc"
