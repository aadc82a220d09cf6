// SPDX-License-Identifier: GPL-3.0-or-later
// The pairing of a bill's calls with the stored ones: reach, tolerances, the bill's days,
// each call used once, the calls stored twice; and random bills paired back to their changes.
#include "bill/Cotejo.h"
#include "bill/LectorFactura.h"
#include "bill/LlamadasGuardadas.h"
#include "calllog/ArchivoLlamadas.h"
#include "support/core/GeneradorFactura.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Estado = ParCotejo::Estado;

// Builds a stored call from ISO texts. The length goes in twice, as a time value in Duracion and
// as a plain number in Segundos, both from the same argument, so the two cannot disagree.
Llamada Guardada(const char* fecha, const char* hora, int duracion, double pesetas)
{
    Llamada l;
    l.Fecha = ValorFecha::DesdeFecha(QDate::fromString(QLatin1String(fecha), Qt::ISODate));
    l.Hora = ValorFecha::DesdeHora(QTime::fromString(QLatin1String(hora), Qt::ISODate));
    l.Duracion = ValorFecha::DesdeSegundos(duracion);
    // Segundos holds 16 bits, so a test call may last at most 32767 s; a longer one would not keep
    // its value here.
    l.Segundos = qint16(duracion);
    l.Importe = Dinero::DesdeDouble(pesetas);
    l.Tarifa = QStringLiteral("Provincial");
    return l;
}

Factura Leer(const QByteArray& filas, const QByteArray& cabecera = "Fecha;Hora;Duracion;Importe")
{
    const ResultadoDe<Factura> leida = LectorFactura::LeerBytes(cabecera + '\n' + filas);
    // A bill refused as a whole ends the program: QVERIFY leaves its function with a bare return,
    // which a function that returns a Factura cannot do.
    if (!leida.Correcta)
        qFatal("%s", qPrintable(leida.Motivo));
    return leida.Valor;
}

/** "coincide 2 0" …: each line's state, the bill's line (0: none) and the log's index (-1). */
QStringList Lineas(const ResultadoCotejo& r, const Llamadas& registro)
{
    QStringList lineas;
    for (const ParCotejo& par : r.Lineas) {
        int indice = -1;
        // The search is by value and gives the first equal call, so two identical calls in
        // registro would both show the lower index. The log must be the one that was given to
        // Cotejar.
        if (par.Registrada)
            indice = int(registro.indexOf(*par.Registrada));
        // Indexed by the number of the Estado, so the names must stand in the order of the
        // enumerators; a state added or moved there needs the same change here.
        static const char* nombres[] = {"coincide", "difiere", "solo_factura", "solo_registro"};
        lineas << QStringLiteral("%1 %2 %3")
                      .arg(QLatin1String(nombres[int(par.Tipo)]))
                      .arg(par.Facturada ? par.Facturada->Linea : 0)
                      .arg(indice);
    }
    return lineas;
}

} // namespace

// Qt Test runs each private slot as a test, and Casos once for each row that Casos_data adds.
class PruebaCotejo : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts stand in order of time, whichever side a call comes from: an unpaired
    // stored call at 10:20:00 goes before an unpaired billed one at 10:21:31. Stored calls 2 and 3
    // are absent from most rows because those bills cover the 23rd alone.
    void Casos_data()
    {
        QTest::addColumn<QByteArray>("filas");
        QTest::addColumn<QByteArray>("cabecera");
        QTest::addColumn<QStringList>("esperadas");
        const QByteArray pts("Fecha;Hora;Duracion;Importe");
        const QByteArray eur("Fecha;Hora;Duracion;Importe (EUR)");
        // Stored: 0 at 10:00:00 (300 s, 100 pta), 1 at 10:20:00 (60 s, 20 pta), 2 on the 24th
        // at 09:00:00, 3 on the 22nd at 09:00:00.
        QTest::newRow("todo igual") << QByteArray("23/05/1999;10:00:00;300;100\n"
                                                  "23/05/1999;10:20:00;60;20\n")
                                    << pts << QStringList{"coincide 2 0", "coincide 3 1"};
        // The reach includes its limit: 09:58:30 is 90 s before call 0 and pairs with it, while
        // 10:21:31 is 91 s after call 1, so each of these two stands alone.
        QTest::newRow("el reloj de la central 90 s antes, 91 s después")
            << QByteArray("23/05/1999;09:58:30;300;100\n23/05/1999;10:21:31;60;20\n") << pts
            << QStringList{"coincide 2 0", "solo_registro 0 1", "solo_factura 3 -1"};
        // Both tolerances are used up at once and in both directions: 302 against 300 s with 101
        // against 100 pta, then 58 against 60 s with 19 against 20 pta.
        QTest::newRow("dos segundos y una peseta de diferencia se toleran")
            << QByteArray("23/05/1999;10:00:00;302;101\n23/05/1999;10:20:00;58;19\n") << pts
            << QStringList{"coincide 2 0", "coincide 3 1"};
        // One limit is passed in each line: 3 s in the first, 1,01 pta in the second. The calls
        // are still paired, since the clock alone brings them together; length and amount only
        // decide between "coincide" and "difiere".
        QTest::newRow("tres segundos o un céntimo más de una peseta difieren")
            << QByteArray("23/05/1999;10:00:00;303;100\n23/05/1999;10:20:00;60;21,01\n") << pts
            << QStringList{"difiere 2 0", "difiere 3 1"};
        // 0,61 is 0,009 € over the stored amount and passes, though in pesetas it is about 101,5,
        // more than one peseta over 100: a bill in euros has its own tolerance. 0,14 is 0,0198 €
        // over and fails.
        QTest::newRow("en euros, un céntimo se tolera y dos no")
            // 100 pta = 0,601 €; 20 pta = 0,1202 €.
            << QByteArray("23/05/1999;10:00:00;300;0,61\n23/05/1999;10:20:00;60;0,14\n") << eur
            << QStringList{"coincide 2 0", "difiere 3 1"};
        QTest::newRow("una llamada que falta en la factura, otra que falta en el registro")
            << QByteArray("23/05/1999;10:00:00;300;100\n23/05/1999;15:00:00;60;20\n") << pts
            << QStringList{"coincide 2 0", "solo_registro 0 1", "solo_factura 3 -1"};
        // The bill runs from the 23rd to the 24th, so stored call 2 now takes part and call 0,
        // which is not billed, is reported. Call 3, on the 22nd, stays out.
        QTest::newRow("los días de la factura, del primero al último")
            << QByteArray("23/05/1999;10:20:00;60;20\n24/05/1999;09:00:10;60;20\n") << pts
            << QStringList{"solo_registro 0 0", "coincide 2 1", "coincide 3 2"};
        // The distances to call 0 are 40 s and 60 s, both under 90. The loser is not moved on to
        // call 1, which is 19 minutes away.
        QTest::newRow("la más cercana, y cada llamada una vez")
            // Both billed calls are in reach of call 0: the nearer one takes it.
            << QByteArray("23/05/1999;10:00:40;300;100\n23/05/1999;10:01:00;60;20\n") << pts
            << QStringList{"coincide 2 0", "solo_factura 3 -1", "solo_registro 0 1"};
        // The line with "veinte" gives no entry of its own, so stored call 1 has nothing to pair
        // with and shows as known to the log alone.
        QTest::newRow("una línea ilegible no quita las demás")
            << QByteArray("23/05/1999;10:00:00;300;100\n23/05/1999;10:20:00;60;veinte\n") << pts
            << QStringList{"coincide 2 0", "solo_registro 0 1"};
    }

    void Casos()
    {
        QFETCH(QByteArray, filas);
        QFETCH(QByteArray, cabecera);
        QFETCH(QStringList, esperadas);
        // The expected texts name these calls by their position, so a new call belongs at the end.
        // The 22nd comes last on purpose of the numbering, not of time.
        const Llamadas registro{Guardada("1999-05-23", "10:00:00", 300, 100),
                                Guardada("1999-05-23", "10:20:00", 60, 20),
                                Guardada("1999-05-24", "09:00:00", 60, 20),
                                Guardada("1999-05-22", "09:00:00", 60, 20)};
        const ResultadoCotejo r = Cotejo::Cotejar(Leer(filas, cabecera), registro);
        QCOMPARE(Lineas(r, registro), esperadas);
    }

    void Totales()
    {
        const Llamadas registro{Guardada("1999-05-23", "10:00:00", 300, 100),
                                Guardada("1999-05-23", "10:20:00", 60, 20.5),
                                Guardada("1999-05-25", "10:20:00", 60, 1000)};
        // The third line has no readable amount: it is counted in Ilegibles and adds nothing to
        // the total, which is 100 + 30 = 130.
        const ResultadoCotejo r =
            Cotejo::Cotejar(Leer("23/05/1999;10:00:00;300;100\n23/05/1999;18:00:00;60;30\n"
                                 "23/05/1999;19:00:00;60;x\n"),
                            registro);
        // Both limits come from the bill's calls and not from the log, which reaches the 25th.
        QCOMPARE(r.Primero, QDate(1999, 5, 23));
        QCOMPARE(r.Ultimo, QDate(1999, 5, 23));
        QCOMPARE(r.Totales.Factura, Dinero::DesdeEntero(130));
        // The 25th is not the bill's.
        QCOMPARE(r.Totales.Registro, Dinero::DesdeDouble(120.5));
        // The difference is the bill less the log, 130 - 120.5, so it is positive when the
        // operator charges more.
        QCOMPARE(r.Totales.Diferencia(), Dinero::DesdeDouble(9.5));
        QCOMPARE(r.Totales.Coinciden, 1);
        QCOMPARE(r.Totales.SoloFactura, 1);
        QCOMPARE(r.Totales.SoloRegistro, 1);
        QCOMPARE(r.Ilegibles.size(), 1);
        QVERIFY(!r.TodoCoincide());

        const ResultadoCotejo bien = Cotejo::Cotejar(
            Leer("23/05/1999;10:00:00;300;100\n23/05/1999;10:20:00;60;20,5\n"), registro);
        QVERIFY(bien.TodoCoincide());
        // A bill in euros totals in pesetas too.
        const ResultadoCotejo euros = Cotejo::Cotejar(
            Leer("23/05/1999;10:00:00;300;1\n", "Fecha;Hora;Duracion;Importe (€)"), registro);
        // One euro is 166.386 pesetas, and the comparison is exact: the total is not rounded to
        // whole pesetas.
        QCOMPARE(euros.Totales.Factura, Dinero::DesdeDouble(166.386));
    }

    void UnaLlamadaGuardadaDosVecesCuentaUnaVez()
    {
        QTemporaryDir carpeta;
        const Llamada a = Guardada("1999-05-23", "10:00:00", 300, 100);
        const Llamada b = Guardada("1999-05-23", "10:20:00", 60, 20);
        const Llamada c = Guardada("1999-05-24", "11:00:00", 60, 20);
        const QString historial = carpeta.filePath(QStringLiteral("historial"));
        QVERIFY(QDir().mkpath(historial));
        const QString llamadas = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const QString antiguas = carpeta.filePath(QStringLiteral("antiguas.rdl"));
        const QString periodo = historial + QStringLiteral("/1999-04-24_1999-05-23.rdl");
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, {c}).Correcta);
        // The period kept twice, and two calls alike in one file: two calls.
        QVERIFY(ArchivoLlamadas::Escribir(antiguas, {a, b, b}).Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(periodo, {a, b, b}).Correcta);
        // Neither a foreign file of the history nor a damaged one counts; the damaged is said.
        QVERIFY(ArchivoLlamadas::Escribir(historial + QStringLiteral("/copia.rdl"), {a}).Correcta);
        // The name has the form of a kept period, two ISO dates joined by "_", so the file is
        // listed; only reading it shows that it holds no calls.
        QFile danado(historial + QStringLiteral("/1999-03-24_1999-04-23.rdl"));
        QVERIFY(danado.open(QIODevice::WriteOnly));
        danado.write("esto no es un registro\r\n");
        // QFile buffers what is written, so the file must be closed before Reunir reads it.
        danado.close();

        const QStringList rutas = LlamadasGuardadas::Archivos(llamadas, antiguas, historial);
        // The four are llamadas, antiguas and the two period files, the damaged one included;
        // "copia.rdl" is left out by its name.
        QCOMPARE(rutas.size(), 4);
        const LlamadasGuardadas::Reunion reunion = LlamadasGuardadas::Reunir(rutas);
        // The calls follow the order of the paths, so c from the first file leads. The second copy
        // of the period adds nothing: b appears twice, as in each file, and not four times.
        QCOMPARE(reunion.Lista, (Llamadas{c, a, b, b}));
        QCOMPARE(reunion.Avisos.size(), 1);
        QVERIFY2(reunion.Avisos.at(0).contains(QStringLiteral("1999-03-24_1999-04-23.rdl")),
                 qPrintable(reunion.Avisos.at(0)));

        // A file that does not exist is no failure.
        const LlamadasGuardadas::Reunion sinArchivos =
            LlamadasGuardadas::Reunir({carpeta.filePath(QStringLiteral("no-existe.rdl"))});
        QVERIFY(sinArchivos.Lista.isEmpty());
        QVERIFY(sinArchivos.Avisos.isEmpty());
    }

    void FacturasAleatoriasDanSusCambios()
    {
        // Each run draws another seed, and contexto prints it. To repeat a failure, put the
        // printed number here and let the loop start from round 0, since every round goes on from
        // the state the previous one left in azar.
        const quint32 semilla = QRandomGenerator::global()->generate();
        QRandomGenerator azar(semilla);
        for (int vuelta = 0; vuelta < 400; ++vuelta) {
            GeneradorFactura::Opciones opciones;
            // bounded(80) gives 0 to 79, so a case asks for 1 to 80 calls.
            opciones.Llamadas = 1 + int(azar.bounded(80));
            const GeneradorFactura::Caso caso = GeneradorFactura::Generar(azar, opciones);
            // Read directly and not through Leer, which would end the program on a refused bill;
            // here a refusal can be the right result.
            const ResultadoDe<Factura> leida = LectorFactura::LeerBytes(caso.Factura);
            const QString contexto = QStringLiteral("semilla %1, vuelta %2, %3\n%4")
                                         .arg(semilla)
                                         .arg(vuelta)
                                         .arg(caso.Dialecto, QString::fromUtf8(caso.Factura));
            // With no line expected, the reader has to refuse the bill, and there is nothing left
            // to pair.
            if (caso.Esperados.isEmpty()) {
                QVERIFY2(!leida.Correcta, qPrintable(contexto));
                continue;
            }
            QVERIFY2(leida.Correcta, qPrintable(leida.Motivo + QLatin1Char('\n') + contexto));
            // The list is tested before at(0) is touched: QVERIFY2 may build its message even when
            // the check passes, and an empty list has no first element.
            if (!leida.Valor.Ilegibles.isEmpty())
                QFAIL(
                    qPrintable(leida.Valor.Ilegibles.at(0).Motivo + QLatin1Char('\n') + contexto));
            const ResultadoCotejo r = Cotejo::Cotejar(leida.Valor, caso.Registro);
            const QVector<GeneradorFactura::Esperado> obtenidos =
                GeneradorFactura::Obtenidos(r, caso.Registro);
            // The order counts as well as the content. On a mismatch both lists are written out in
            // full, because a bare comparison would not show which call went wrong.
            if (obtenidos != caso.Esperados) {
                QString diferencia;
                for (const auto& e : caso.Esperados)
                    diferencia += QStringLiteral("esperado %1 %2 %3\n")
                                      .arg(int(e.Estado))
                                      .arg(e.Linea)
                                      .arg(e.Registro);
                for (const auto& e : obtenidos)
                    diferencia += QStringLiteral("obtenido %1 %2 %3\n")
                                      .arg(int(e.Estado))
                                      .arg(e.Linea)
                                      .arg(e.Registro);
                QFAIL(qPrintable(diferencia + contexto));
            }
        }
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(PruebaCotejo)
#include "PruebaCotejo.moc"
