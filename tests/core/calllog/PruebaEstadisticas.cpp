// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/Estadisticas.h"

#include <QTest>

namespace {

// Both ends of a span count as days, hence D + 1 and T + 1 in the sums below: the period has 61
// days, of which 7 have passed on Septimo. One call on each of those days is therefore projected
// to 7 × 61 / 7 = 61 calls.
const QDate Inicio(1999, 3, 1);  // Monday
const QDate Final(1999, 4, 30);  // Friday: D = 60
const QDate Septimo(1999, 3, 7); // Sunday: T = 6

// The connection time and the billed seconds are separate fields and the totals add them
// separately, so a test can give them different values. The date is stored without a time of day,
// which is what makes the call count as one of that day.
Llamada Hacer(QDate fecha, int duracion = 60, qint16 segundos = 60,
              Dinero importe = Dinero::DesdeEntero(10))
{
    Llamada l;
    l.Fecha = ValorFecha::DesdeFecha(fecha);
    l.Hora = ValorFecha::DesdeHora(QTime(10, 0));
    l.Duracion = ValorFecha::DesdeSegundos(duracion);
    l.Segundos = segundos;
    l.Importe = importe;
    l.Tarifa = QStringLiteral("Provincial");
    return l;
}

// One call of 100 pesetas on every day of the first week of the period.
Llamadas PrimeraSemana()
{
    Llamadas lista;
    // The period starts on a Monday, so these seven days give each weekday exactly one call to
    // estimate from.
    for (int d = 0; d < 7; ++d)
        lista.append(Hacer(Inicio.addDays(d), 60, 60, Dinero::DesdeEntero(100)));
    return lista;
}

} // namespace

// Takes the statistics through three stages: plain totals of a list, the figures of one day, and
// the projection of the calls so far over a whole period. Most tests build a short list with Hacer
// or PrimeraSemana, calculate, and compare the printed text, so rounding and layout are checked
// along with the sums. The projection returns an optional, and the tests check that it has a value
// before they read it.
class PruebaEstadisticas : public QObject
{
    Q_OBJECT

private slots:
    // The text functions take no locale, so the decimal commas expected below rest on this
    // default, set before the other slots run.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void totales()
    {
        Llamadas lista;
        // Amounts of 45.6 pesetas and of five ten-thousandths go in together, so a sum that
        // rounded on the way would lose the small one.
        lista << Hacer(Inicio, 3600, 300, Dinero::DesdeDiezmilesimas(456000))
              << Hacer(Inicio, 59, -20, Dinero::DesdeDiezmilesimas(5));
        Llamada conFecha = Hacer(Inicio, 0, 7, Dinero::DesdeEntero(1));
        // Only the time of day of Duracion counts.
        conFecha.Duracion = ValorFecha::DesdeFechaHora(QDate(1900, 1, 2), QTime(0, 0, 10));
        lista << conFecha;
        const Estadisticas::Totales t = Estadisticas::CalcularTotales(lista);
        QCOMPARE(t.TotalImporte.Diezmilesimas(), 456000 + 5 + 10000);
        // Negative billed seconds are added as they stand: 300 - 20 + 7 = 287.
        QCOMPARE(t.TotalSegundos, 287.0);
        QCOMPARE(t.TotalConexion, qint64(3600 + 59 + 10));

        // An empty list gives zeros and not an error.
        const Estadisticas::Totales vacio = Estadisticas::CalcularTotales({});
        QCOMPARE(vacio.TotalImporte.Diezmilesimas(), 0);
        QCOMPARE(vacio.TotalConexion, qint64(0));
    }

    void conexionDeUnRegistroLleno()
    {
        // 32 766 calls of 23:59:59 pass 2^31 seconds: the total must not wrap.
        Llamadas lista(MaximoLlamadas, Hacer(Inicio, 86399));
        const Estadisticas::Totales t = Estadisticas::CalcularTotales(lista);
        // The cast comes before the product; multiplied as int, 32,766 × 86,399 = 2,830,949,634
        // would itself overflow.
        QCOMPARE(t.TotalConexion, qint64(MaximoLlamadas) * 86399);
        // Hours are not folded into days and may take more than two digits: 786,374 h, 53 min and
        // 54 s are 2,830,949,634 s. The next check shows the padding to two digits for short
        // times.
        QCOMPARE(Estadisticas::TextoDuracion(t.TotalConexion), QStringLiteral("786374:53:54"));
        QCOMPARE(Estadisticas::TextoDuracion(31371), QStringLiteral("08:42:51"));
    }

    void datosHoy_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna llamada hoy") << Llamadas{Hacer(Septimo.addDays(-1))}
                                             << "Llamadas efectuadas: \t0\nSegundos facturados: "
                                                "\t0 \"\nTiempo de conexión: \t00:00:00\n"
                                                "Importe de las llamadas: \t0 pts";
        Llamada editada = Hacer(Septimo);
        // The stored value now holds a time besides the date. The comparison with today is on the
        // whole value, so the call is left out although its day is the right one.
        editada.Fecha = ValorFecha::DesdeFechaHora(Septimo, QTime(10, 30));
        QTest::newRow("fecha editada con hora no es de hoy")
            << Llamadas{editada}
            << "Llamadas efectuadas: \t0\nSegundos facturados: \t0 \"\nTiempo de conexión: "
               "\t00:00:00\n"
               "Importe de las llamadas: \t0 pts";
        // The call of the day before stands between the two that count, so a sum that stopped at
        // the first other date would fail. Connection: 125 + 3600 = 3725 s, or 01:02:05; amount:
        // 45,6 + 100,4 = 146.
        QTest::newRow("dos de hoy y una de ayer")
            << Llamadas{Hacer(Septimo, 125, 130, Dinero::DesdeDiezmilesimas(456000)),
                        Hacer(Septimo.addDays(-1), 1000, 1000, Dinero::DesdeEntero(99)),
                        Hacer(Septimo, 3600, 3600, Dinero::DesdeDiezmilesimas(1004000))}
            << "Llamadas efectuadas: \t2\nSegundos facturados: \t3730 \"\nTiempo de conexión: "
               "\t01:02:05\n"
               "Importe de las llamadas: \t146 pts";
        // A count kept in eight bits would show 300 - 256 = 44 calls.
        QTest::newRow("más de 255 llamadas en un día")
            << Llamadas(300, Hacer(Septimo, 1, 1, Dinero::DesdeDiezmilesimas(5000)))
            << "Llamadas efectuadas: \t300\nSegundos facturados: \t300 \"\nTiempo de conexión: "
               "\t00:05:00\n"
               "Importe de las llamadas: \t150 pts";
    }

    void datosHoy()
    {
        QFETCH(Llamadas, lista);
        QFETCH(QString, texto);
        QCOMPARE(Estadisticas::TextoDatosHoy(Estadisticas::CalcularDatosHoy(lista, Septimo)),
                 texto);
    }

    void importeEstimadoDia_data()
    {
        QTest::addColumn<int>("dia");
        // Days follow Qt's numbering, Monday 1 to Sunday 7. The 61 days are eight weeks and five
        // days from a Monday, so days 1 to 5 come once more than 6 and 7.
        QTest::addColumn<qint64>("pesetas");
        // Mondays to Fridays occur 9 times in the period, Saturdays and Sundays 8 times.
        for (int d = 1; d <= 7; ++d)
            QTest::addRow("día %d", d) << d << qint64(d <= 5 ? 900 : 800);
    }

    void importeEstimadoDia()
    {
        QFETCH(int, dia);
        QFETCH(qint64, pesetas);
        // Each weekday is estimated alone: its amount so far, divided by the times it has occurred
        // up to today, times its occurrences in the period. Here that is 100 / 1 × 9 = 900 for a
        // Monday.
        const auto e =
            Estadisticas::ImporteEstimadoDia(PrimeraSemana(), dia, Inicio, Final, Septimo);
        QVERIFY(e.has_value());
        QCOMPARE(e->Diezmilesimas(), pesetas * 10000);
    }

    void estimadoPrimeraSemana()
    {
        // The total adds the seven weekday estimates, 5 × 900 + 2 × 800 = 6100. Divided by 61 days
        // that gives 100 a day, then 700 for seven days and 3000 for thirty. The time is 61 calls
        // of 60 s, 3660 s.
        const auto e = Estadisticas::CalcularEstimado(PrimeraSemana(), Inicio, Final, Septimo);
        QVERIFY(e.has_value());
        QCOMPARE(
            Estadisticas::TextoEstimado(*e),
            QStringLiteral("Llamadas al día: \t\t1,0\nLlamadas estimadas: \t61\n"
                           "Tiempo estimado: \t\t01:01:00\nImporte por llamada: \t100,00 pts\n"
                           "Importe diario: \t\t100,00 pts\nImporte semanal: \t\t700,00 pts\n"
                           "Importe mensual: \t\t3000 pts\nImporte estimado: \t\t6100,00 pts"));
    }

    void estimadoCatorceLlamadas()
    {
        Llamadas lista;
        // The remainder puts two calls on each of the seven days, so 14 × 61 / 7 = 122 calls are
        // expected.
        for (int i = 0; i < 14; ++i)
            lista.append(Hacer(Inicio.addDays(i % 7), 60, 60, Dinero::DesdeDiezmilesimas(123400)));
        const auto e = Estadisticas::CalcularEstimado(lista, Inicio, Final, Septimo);
        QVERIFY(e.has_value());
        const QStringList lineas = Estadisticas::TextoEstimado(*e).split(QLatin1Char('\n'));
        // Checked before the lines are read by index, since at() must not go past the end.
        QCOMPARE(lineas.size(), 8);
        QCOMPARE(lineas.at(0), QStringLiteral("Llamadas al día: \t\t2,0"));
        QCOMPARE(lineas.at(1), QStringLiteral("Llamadas estimadas: \t122"));
        // 24,68 a weekday so far: 5 × 9 × 24,68 + 2 × 8 × 24,68 = 1505,48, 24,68 a day.
        QCOMPARE(lineas.at(3), QStringLiteral("Importe por llamada: \t12,34 pts"));
        QCOMPARE(lineas.at(4), QStringLiteral("Importe diario: \t\t24,68 pts"));
        QCOMPARE(lineas.at(5), QStringLiteral("Importe semanal: \t\t172,76 pts"));
        QCOMPARE(lineas.at(6), QStringLiteral("Importe mensual: \t\t740,4 pts"));
        QCOMPARE(lineas.at(7), QStringLiteral("Importe estimado: \t\t1505,48 pts"));
    }

    void mitadesExactas_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QStringList>("lineas"); // the lines expected, wherever they stand

        {
            Llamadas lista;
            // The mean of the two is 32,23 / 2 = 16,115, which has no exact binary form; the
            // expected 16,12 needs the tie to be settled on the exact amount.
            lista.append(Hacer(Inicio, 60, 60, Dinero::DesdeDiezmilesimas(114000)));
            lista.append(Hacer(Inicio.addDays(1), 60, 60, Dinero::DesdeDiezmilesimas(208300)));
            QTest::newRow("importe por llamada de 11,40 y 20,83: 16,115")
                << lista << Final << Septimo
                << QStringList{QStringLiteral("Importe por llamada: \t16,12 pts")};
        }
        {
            Llamadas lista;
            for (int i = 0; i < 13; ++i)
                lista.append(Hacer(Inicio.addDays(i)));
            // D + 1 = 63, T + 1 = 26: 13 × 63 / 26 = 31,5 calls, 13 / 26 = 0,5 a day.
            QTest::newRow("13 llamadas en 26 de 63 días: 31,5")
                << lista << Inicio.addDays(62) << Inicio.addDays(25)
                << QStringList{QStringLiteral("Llamadas al día: \t\t0,5"),
                               QStringLiteral("Llamadas estimadas: \t32")};
        }
        {
            // 0,93 each Monday, 9 Mondays in 62 days: 8,37 in the period, 0,135 a day.
            Llamadas lista{Hacer(Inicio, 60, 60, Dinero::DesdeDiezmilesimas(9300))};
            // The day's amount is rounded first and the week and month are built on the rounded
            // figure: 7 × 0,14 = 0,98 and 30 × 0,14 = 4,2, where 0,135 would give 0,945 and 4,05.
            // The total for the period keeps its own 8,37.
            QTest::newRow("importe diario de 8,37 en 62 días: 0,135")
                << lista << Inicio.addDays(61) << Septimo
                << QStringList{QStringLiteral("Importe diario: \t\t0,14 pts"),
                               QStringLiteral("Importe semanal: \t\t0,98 pts"),
                               QStringLiteral("Importe mensual: \t\t4,2 pts"),
                               QStringLiteral("Importe estimado: \t\t8,37 pts")};
        }
    }

    void mitadesExactas()
    {
        QFETCH(Llamadas, lista);
        QFETCH(QDate, final);
        QFETCH(QDate, hoy);
        QFETCH(QStringList, lineas);
        const auto e = Estadisticas::CalcularEstimado(lista, Inicio, final, hoy);
        QVERIFY(e.has_value());
        const QStringList texto = Estadisticas::TextoEstimado(*e).split(QLatin1Char('\n'));
        // The text was split, so contains compares whole lines; a failure prints the lines joined
        // by bars.
        for (const QString& linea : lineas)
            QVERIFY2(texto.contains(linea), qPrintable(texto.join(QLatin1Char('|'))));
    }

    void tiempoEstimadoDeUnaHora()
    {
        Llamadas lista = PrimeraSemana();
        for (Llamada& l : lista)
            l.Duracion = ValorFecha::DesdeSegundos(0);
        // One hour of connection in seven days is projected to 3600 × 61 / 7 = 31,371.4 s, shown
        // as 31,371. The billed seconds stay at 60 a call, so a mix-up of the two fields would
        // show.
        lista[3].Duracion = ValorFecha::DesdeSegundos(3600);
        const auto e = Estadisticas::CalcularEstimado(lista, Inicio, Final, Septimo);
        QVERIFY(e.has_value());
        QCOMPARE(e->TiempoEstimado, qint64(31371));
        QVERIFY(Estadisticas::TextoEstimado(*e).contains(
            QStringLiteral("\nTiempo estimado: \t\t08:42:51\n")));
    }

    void estimadoSinFiguras_data()
    {
        QTest::addColumn<Llamadas>("lista");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QDate>("hoy");
        // Six days have passed, and with no Sunday behind it that weekday has nothing to be
        // estimated from. estimadoSeptimoDia checks the other side of this limit.
        QTest::newRow("sexto día: el domingo aún no ha llegado")
            << PrimeraSemana() << Inicio << Final << Septimo.addDays(-1);
        QTest::newRow("lista vacía") << Llamadas() << Inicio << Final << Septimo;
        QTest::newRow("hoy es la víspera del inicio")
            << PrimeraSemana() << Inicio << Final << Inicio.addDays(-1);
        QTest::newRow("hoy mucho antes del inicio")
            << PrimeraSemana() << Inicio << Final << Inicio.addDays(-30);
        // Today is seven days after the start given, so it is not a lack of elapsed days that
        // leaves this case without figures.
        QTest::newRow("el periodo acaba antes de empezar")
            << PrimeraSemana() << Final << Inicio << Final.addDays(7);
        QTest::newRow("fecha de inicio ilegible") << PrimeraSemana() << QDate() << Final << Septimo;
    }

    void estimadoSinFiguras()
    {
        QFETCH(Llamadas, lista);
        QFETCH(QDate, inicio);
        QFETCH(QDate, final);
        QFETCH(QDate, hoy);
        // The column holds a plain QDate, so an invalid one stands for a missing start and is
        // turned into nullopt, which is how the function receives it.
        QVERIFY(
            !Estadisticas::CalcularEstimado(
                 lista, inicio.isValid() ? std::optional<QDate>(inicio) : std::nullopt, final, hoy)
                 .has_value());
    }

    void estimadoSeptimoDia()
    {
        QVERIFY(
            Estadisticas::CalcularEstimado(PrimeraSemana(), Inicio, Final, Septimo).has_value());
    }

    void periodoDeMasDe255Semanas()
    {
        // The count of past weekdays must not wrap at 256.
        const QDate inicio(1990, 1, 1);
        // The last of 2,100 days, both ends counted. Today is also the end of the period, so the
        // estimate has to equal what was spent. A count wrapped to 44 would instead give about 300
        // × 300 / 44 = 2045 for each weekday.
        const QDate hoy = inicio.addDays(7 * 300 - 1);
        Llamadas lista;
        for (int d = 0; d < 7; ++d)
            lista.append(Hacer(inicio.addDays(d), 60, 60, Dinero::DesdeEntero(300)));
        const auto e = Estadisticas::CalcularEstimado(lista, inicio, hoy, hoy);
        QVERIFY(e.has_value());
        // 300 pesetas for each weekday over 300 weeks, 300 occurrences each: 2100 in all.
        QCOMPARE(e->ImporteEstimado.Diezmilesimas(), qint64(2100) * 10000);
    }
};

// No GUI application is created; the fixtures need only core types and the default locale.
QTEST_GUILESS_MAIN(PruebaEstadisticas)
#include "PruebaEstadisticas.moc"
