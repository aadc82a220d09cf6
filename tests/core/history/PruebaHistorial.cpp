// SPDX-License-Identifier: GPL-3.0-or-later
// The history of ended periods: names, the copy the rollover keeps, the listing with its
// summaries, and the first start's migration of "antiguas.rdl".
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Estadisticas.h"
#include "charts/Graficos.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "disk/ErroresInyectados.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "meter/Renovacion.h"
#include "support/core/GeneradorLlamadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>

// The migration rows carry std::optional<QDate> in their columns. QTest::addColumn and QFETCH need
// the type known to Qt's metatype system.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

using Periodo = Historial::Periodo;
using AyudaLlamadas::Hacer;

// Three calls that span the period from 20 November to 19 December 2026, with one on its first day
// and one on its last. The last call begins at 23:59:59 and lasts 61 seconds, so it belongs to the
// period by its start although it ends on the next day.
Llamadas DeNoviembre()
{
    return {
        Hacer(QDate(2026, 11, 20), QTime(10, 0), 300, 300, Dinero::DesdeDiezmilesimas(456000)),
        Hacer(QDate(2026, 12, 1), QTime(22, 30), 3600, 3600, Dinero::DesdeEntero(402),
              QStringLiteral("Metropolitana")),
        Hacer(QDate(2026, 12, 19), QTime(23, 59, 59), 61, 61, Dinero::DesdeDiezmilesimas(161234))};
}

// Two calls on either side of New Year, so one log contributes to two calendar years. It also has
// a different number of calls from DeNoviembre, which lets tests tell the two logs apart by count.
Llamadas DeDiciembre()
{
    return {Hacer(QDate(2026, 12, 20), QTime(9, 0), 120, 120, Dinero::DesdeEntero(30)),
            Hacer(QDate(2027, 1, 2), QTime(18, 0), 600, 600, Dinero::DesdeDiezmilesimas(1005000))};
}

/** A log; one of the history, which the program writes once only, as another program would. */
QString Escrito(const QString& ruta, const Llamadas& lista)
{
    // For a path that Disco counts as concluded, the log is encoded and its bytes are written by
    // the test helper. Other paths go through ArchivoLlamadas::Escribir. An empty string means
    // success, so comparing the result with QString() prints the reason when writing fails.
    if (Disco::EsConcluido(ruta)) {
        const ResultadoDe<QByteArray> bytes = ArchivoLlamadas::Codificar(lista);
        return bytes.Correcta && AyudaLlamadas::EscribirBytes(ruta, bytes.Valor)
                   ? QString()
                   : QStringLiteral("No se ha podido escribir.");
    }
    const ArchivoLlamadas::Escritura escritura = ArchivoLlamadas::Escribir(ruta, lista);
    return escritura.Correcta ? QString() : escritura.Motivo;
}

// Keeps the order of the list, so comparing names also checks how Historial::Listar sorts.
QStringList Nombres(const QVector<Periodo>& periodos)
{
    QStringList nombres;
    for (const Periodo& p : periodos)
        nombres.append(p.Nombre);
    return nombres;
}

// Shows what is really in the folder, hidden entries included. Historial::Listar leaves out
// summaries, locks and unfinished copies, so tests that care about those use this instead.
QStringList EnCarpeta(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                   QDir::Name);
}

// Builds the expected figures from Estadisticas::CalcularTotales and not from
// ResumenPeriodo::Calcular. The tests thus compare the stored or listed sums with ones reached by
// another entry point.
ResumenPeriodo::Suma SumaEsperada(const Llamadas& lista)
{
    const Estadisticas::Totales t = Estadisticas::CalcularTotales(lista);
    ResumenPeriodo::Suma s;
    s.Llamadas = lista.size();
    s.Importe = t.TotalImporte;
    s.Segundos = static_cast<qint64>(t.TotalSegundos);
    s.Conexion = t.TotalConexion;
    return s;
}

} // namespace

// Checks Historial and ResumenPeriodo against real files in a data folder that is made anew for
// each row. Tests write logs, call one of the entry points (GuardarPeriodo at a rollover, Arrancar
// at a start, Listar or LeerEntrada for reading) and compare names, bytes and sums. Two rules
// recur. A log's own content outranks its summary, and the history folder comes into being whole
// or not at all, because its existence is what tells a later start that the migration is done.
// Faults are armed by file name, so that a chosen copy fails while the others work.
class PruebaHistorial : public QObject
{
    Q_OBJECT

private:
    // Owns the data folder that Rutas and Historial resolve to during a test. It exists from
    // init() to cleanup(), so paths must not be asked for outside that span.
    std::unique_ptr<EntornoPrueba> m_Entorno;

private slots:
    // Messages and figures are compared as Spanish text, so the locale is fixed once for the whole
    // run and does not depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    // Runs before each row and not just once, so no row sees a history or settings left by
    // another.
    void init() { m_Entorno = std::make_unique<EntornoPrueba>(); }
    // The fault is lifted first, so that the environment is taken down with file operations
    // working again.
    void cleanup()
    {
        ErroresInyectados::Quitar();
        m_Entorno.reset();
    }

    // The number is written only from the second period on: 1 gives a name with no suffix, while 2
    // and 12 give "-2" and "-12".
    void NombreDeUnPeriodo_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<int>("numero");
        QTest::newRow("the example")
            << "2026-11-20_2026-12-19.rdl" << QDate(2026, 11, 20) << QDate(2026, 12, 19) << 1;
        QTest::newRow("one day") << "1999-03-01_1999-03-01.rdl" << QDate(1999, 3, 1)
                                 << QDate(1999, 3, 1) << 1;
        QTest::newRow("a second period with the same dates")
            << "1999-03-01_1999-03-31-2.rdl" << QDate(1999, 3, 1) << QDate(1999, 3, 31) << 2;
        QTest::newRow("the twelfth")
            << "1999-03-01_1999-03-31-12.rdl" << QDate(1999, 3, 1) << QDate(1999, 3, 31) << 12;
    }

    // Goes both ways, from dates to name and from name back to dates. A name the program writes
    // must be one that it recognises later when it lists the folder.
    void NombreDeUnPeriodo()
    {
        QFETCH(QString, nombre);
        QFETCH(QDate, inicio);
        QFETCH(QDate, final);
        QFETCH(int, numero);
        QCOMPARE(Historial::NombrePeriodo(inicio, final, numero), nombre);
        const std::optional<Historial::Fechas> fechas = Historial::FechasDeNombre(nombre);
        QVERIFY(fechas);
        QCOMPARE(fechas->Inicio, inicio);
        QCOMPARE(fechas->Final, final);
        QCOMPARE(fechas->Numero, numero);
        QCOMPARE(Historial::RutaPeriodo(inicio, final, numero),
                 m_Entorno->CarpetaDatos() + QStringLiteral("/Tarimetro/historial/") + nombre);
    }

    void NombresQueNoSonDeUnPeriodo_data()
    {
        QTest::addColumn<QString>("nombre");
        // A period has a single accepted spelling. Refused are reversed dates, a day that does not
        // exist (30 February), two-digit years, a leading space and a wrong separator or ending.
        // So are the suffixes "-1" and "-02", since the first period carries no number and numbers
        // have no leading zero.
        for (const char* nombre :
             {"antiguas.rdl", "notas.txt", "2026-11-20_2026-12-19.csv", "2026-11-20_2026-12-19",
              "2026-12-19_2026-11-20.rdl", "2026-02-30_2026-03-01.rdl", "2026-11-20-2026-12-19.rdl",
              "2026-11-20_2026-12-19-1.rdl", "2026-11-20_2026-12-19-02.rdl",
              "2026-11-20_2026-12-19.rdl.cerrojo", "2026-11-20_2026-12-19.resumen",
              " 2026-11-20_2026-12-19.rdl", "26-11-20_26-12-19.rdl"})
            QTest::newRow(nombre) << QString::fromLatin1(nombre);
    }

    void NombresQueNoSonDeUnPeriodo()
    {
        QFETCH(QString, nombre);
        QVERIFY(!Historial::FechasDeNombre(nombre));
    }

    // PeriodoAnterior has to undo PeriodoSiguiente. The pair is checked on 500 random periods,
    // each rolled over on the day after its end.
    void ElPeriodoAnteriorPorLaReglaDeLaRenovacion()
    {
        // Whatever period rolls over, the one before the new one is the one that ended.
        QRandomGenerator azar(21);
        // The seed is fixed, so a failing case comes back on the next run. bounded(1, 400) yields
        // 1 to 399, so the end lies at least one day after the start.
        for (int i = 0; i < 500; ++i) {
            const QDate inicio = QDate(1999, 1, 1).addDays(azar.bounded(20000));
            const QDate final = inicio.addDays(azar.bounded(1, 400));
            const auto nuevo = Renovacion::PeriodoSiguiente(inicio, final, final.addDays(1));
            QVERIFY(nuevo);
            const auto anterior = Historial::PeriodoAnterior(nuevo->Inicio, nuevo->Final);
            QVERIFY(anterior);
            QCOMPARE(anterior->Inicio, inicio);
            QCOMPARE(anterior->Final, final);
        }
        // An end before its start is no period, so there is none before it either.
        QVERIFY(!Historial::PeriodoAnterior(QDate(1999, 3, 2), QDate(1999, 3, 1)));
    }

    // The plain case of a rollover: one call makes the folder, copies the log and writes its
    // summary.
    void GuardarUnPeriodo()
    {
        // Makes sure the folder is not there beforehand, so the check of its content further down
        // shows that GuardarPeriodo creates it.
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
        const QString llamadas = Rutas::ArchivoLlamadas();
        QCOMPARE(Escrito(llamadas, DeNoviembre()), QString());
        const Historial::Guardado guardado =
            Historial::GuardarPeriodo(llamadas, QDate(2026, 11, 20), QDate(2026, 12, 19), 3000);
        QVERIFY2(guardado.Correcta, qPrintable(guardado.Motivo));
        QCOMPARE(guardado.Ruta, Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19)));
        // The copy is compared byte for byte, so it is the log itself and not a rewritten form of
        // it.
        QCOMPARE(AyudaLlamadas::Bytes(guardado.Ruta), AyudaLlamadas::Bytes(llamadas));
        QCOMPARE(EnCarpeta(Historial::Carpeta()),
                 (QStringList{"2026-11-20_2026-12-19.rdl", "2026-11-20_2026-12-19.resumen"}));

        // The summary holds the figures and the budget, for the log as it is.
        const std::optional<ResumenPeriodo::Resumen> resumen = ResumenPeriodo::Leer(guardado.Ruta);
        QVERIFY(resumen);
        // The summary carries a key taken from the log it describes. Readers compare it with the
        // log's present key to decide whether the figures still hold.
        QCOMPARE(resumen->De, *ResumenPeriodo::ClaveDe(guardado.Ruta));
        QCOMPARE(resumen->Figuras.Total, SumaEsperada(DeNoviembre()));
        QCOMPARE(resumen->Presupuesto, std::optional<qint32>(3000));
        // The current log is never touched.
        QCOMPARE(AyudaLlamadas::LeerLista(llamadas), DeNoviembre());
    }

    void AntiguasEntraAntesQueElPrimerPeriodoGuardado()
    {
        // A rollover that keeps its period before any start made the history: the period in
        // "antiguas.rdl" (the one before, by the rule) joins it first, for the rollover is
        // about to replace it.
        QCOMPARE(Escrito(Rutas::ArchivoAntiguas(), DeNoviembre()), QString());
        QCOMPARE(Escrito(Rutas::ArchivoLlamadas(), DeDiciembre()), QString());
        const QDate inicio(2026, 12, 20);
        // 20 November – 19 December (29 days on) rolls over into 20 December – 17 January.
        const QDate final(2027, 1, 17);
        // The fault names the file for the old period only. The copy of the current log could
        // succeed, yet the whole save must fail, for otherwise the rollover would go on to replace
        // "antiguas.rdl" while the history does not hold it.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Escritura, ENOSPC,
                                    QStringLiteral("2026-11-20_2026-12-19.rdl"));
        const Historial::Guardado fallido =
            Historial::GuardarPeriodo(Rutas::ArchivoLlamadas(), inicio, final, std::nullopt);
        QVERIFY(!fallido.Correcta);
        QVERIFY2(fallido.Motivo.contains(QStringLiteral("antiguas.rdl")),
                 qPrintable(fallido.Motivo));
        // No folder may remain, since an existing one would make a later call take the old period
        // as already brought in.
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
        ErroresInyectados::Quitar();

        // With the fault gone, a single call brings in both periods, the old one first and then
        // the one being saved.
        QVERIFY(Historial::GuardarPeriodo(Rutas::ArchivoLlamadas(), inicio, final, std::nullopt)
                    .Correcta);
        QCOMPARE(Nombres(Historial::Listar(Historial::Resumenes::Leer)),
                 (QStringList{"2026-11-20_2026-12-19.rdl", "2026-12-20_2027-01-17.rdl"}));
    }

    // Covers the two ways a name can already be taken: by an earlier copy of the same log, which
    // is replaced, and by a different log, which gets the next number.
    void GuardarOtraVezElMismoPeriodo()
    {
        // An interrupted rollover keeps the period again: its own copy is replaced, not doubled,
        // even with a call the start recovered meanwhile.
        const QString llamadas = Rutas::ArchivoLlamadas();
        const QDate inicio(2026, 11, 20);
        const QDate final(2026, 12, 19);
        Llamadas lista = DeNoviembre();
        QCOMPARE(Escrito(llamadas, lista), QString());
        QVERIFY(Historial::GuardarPeriodo(llamadas, inicio, final, std::nullopt).Correcta);
        // The log grows from three calls to four, so the stored copy now equals the beginning of
        // the log. The second save must end with the four calls under the same name.
        lista.append(Hacer(final, QTime(23, 0), 60, 60, Dinero::DesdeEntero(15)));
        QVERIFY(ArchivoLlamadas::Anadir(llamadas, lista.last()).Correcta);
        const Historial::Guardado otra =
            Historial::GuardarPeriodo(llamadas, inicio, final, std::nullopt);
        QVERIFY(otra.Correcta);
        QCOMPARE(otra.Ruta, Historial::RutaPeriodo(inicio, final));
        QCOMPARE(AyudaLlamadas::LeerLista(otra.Ruta), lista);

        // Another log of the same dates (the period chosen again by hand) is kept beside it.
        QCOMPARE(Escrito(llamadas, DeDiciembre()), QString());
        const Historial::Guardado distinta =
            Historial::GuardarPeriodo(llamadas, inicio, final, std::nullopt);
        QVERIFY(distinta.Correcta);
        QCOMPARE(distinta.Ruta, Historial::RutaPeriodo(inicio, final, 2));
        QCOMPARE(AyudaLlamadas::LeerLista(Historial::RutaPeriodo(inicio, final)), lista);
        QCOMPARE(AyudaLlamadas::LeerLista(distinta.Ruta), DeDiciembre());
        // By plain text order "-2.rdl" would come before ".rdl", because a hyphen sorts before a
        // dot. The list goes by dates and then by number, so the first period stays first.
        QCOMPARE(Nombres(Historial::Listar(Historial::Resumenes::Leer)),
                 (QStringList{"2026-11-20_2026-12-19.rdl", "2026-11-20_2026-12-19-2.rdl"}));
    }

    // The copy fails at its flush, when its bytes are already written. It must be removed again,
    // or the history would list a period that was never reported as saved.
    void UnaCopiaFallidaNoCambiaNada()
    {
        const QString llamadas = Rutas::ArchivoLlamadas();
        QCOMPARE(Escrito(llamadas, DeNoviembre()), QString());
        const QString destino = Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19));
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Sincronizacion, ENOSPC,
                                    QFileInfo(destino).fileName());
        const Historial::Guardado guardado = Historial::GuardarPeriodo(
            llamadas, QDate(2026, 11, 20), QDate(2026, 12, 19), std::nullopt);
        QVERIFY(!guardado.Correcta);
        // The reason shown to the user has to speak of space, as ENOSPC means a full disk.
        QVERIFY2(guardado.Motivo.contains(QStringLiteral("espacio")), qPrintable(guardado.Motivo));
        QVERIFY(!QFileInfo::exists(destino));
        QVERIFY(Historial::Listar(Historial::Resumenes::Leer).isEmpty());
        QCOMPARE(AyudaLlamadas::LeerLista(llamadas), DeNoviembre());
    }

    // Fills the folder with one of each kind: readable logs, a damaged one, foreign entries and
    // companions of logs. The list must keep them apart.
    void ListarLoQueHay()
    {
        QVERIFY(Historial::PrepararCarpeta().Correcta);
        const QString carpeta = Historial::Carpeta();
        // The later period is written before the earlier one, so the sorted result can't come from
        // the order of creation.
        QCOMPARE(
            Escrito(Historial::RutaPeriodo(QDate(2026, 12, 20), QDate(2027, 1, 18)), DeDiciembre()),
            QString());
        QCOMPARE(Escrito(Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19)),
                         DeNoviembre()),
                 QString());
        QVERIFY(AyudaLlamadas::EscribirBytes(carpeta + QStringLiteral("/2026-10-21_2026-11-19.rdl"),
                                             "#2026-10-21#,#10:00:00#,basura\r\n"));
        QVERIFY(AyudaLlamadas::EscribirBytes(carpeta + QStringLiteral("/notas.txt"), "hola"));
        QVERIFY(QDir(carpeta).mkdir(QStringLiteral("fotos")));
        // What lives beside a log is part of it, not an entry.
        for (const char* companero :
             {"2026-11-20_2026-12-19.rdl.cerrojo", "2026-11-20_2026-12-19.rdl.AbCdEf",
              "2026-11-20_2026-12-19.resumen.XyZabc", "2026-09-21_2026-10-20.resumen"})
            QVERIFY(AyudaLlamadas::EscribirBytes(
                carpeta + QLatin1Char('/') + QString::fromLatin1(companero), "x"));

        const QVector<Periodo> periodos = Historial::Listar(Historial::Resumenes::Leer);
        // Periods come first by date, the damaged one among them since its name still gives its
        // dates, and foreign entries follow by name. The four companions are absent, even the
        // summary from September, which has no log beside it.
        QCOMPARE(Nombres(periodos),
                 (QStringList{"2026-10-21_2026-11-19.rdl", "2026-11-20_2026-12-19.rdl",
                              "2026-12-20_2027-01-18.rdl", "fotos", "notas.txt"}));
        QCOMPARE(periodos[0].Tipo, Periodo::Estado::Danado);
        QCOMPARE(periodos[0].Inicio, QDate(2026, 10, 21));
        // The reason points at the line that could not be read, here the only one in the file.
        QVERIFY2(periodos[0].Motivo.contains(QStringLiteral("Línea 1")),
                 qPrintable(periodos[0].Motivo));
        QCOMPARE(periodos[1].Tipo, Periodo::Estado::Correcto);
        QCOMPARE(periodos[1].Figuras.Total, SumaEsperada(DeNoviembre()));
        QCOMPARE(periodos[2].Figuras.Total, SumaEsperada(DeDiciembre()));
        QCOMPARE(periodos[3].Tipo, Periodo::Estado::Ajeno);
        QCOMPARE(periodos[4].Tipo, Periodo::Estado::Ajeno);
        QVERIFY(!periodos[1].EnCurso);

        // Calls by the year of their date, not of their period.
        const QMap<int, ResumenPeriodo::Suma> anios = Historial::TotalesPorAnio(periodos);
        // The December log gives its first call to 2026 and its second to 2027. That makes 3 + 1 =
        // 4 calls in 2026 and 1 in 2027; the damaged and foreign entries add nothing.
        QCOMPARE(anios.keys(), (QList<int>{2026, 2027}));
        QCOMPARE(anios[2026], SumaEsperada(DeNoviembre() + DeDiciembre().mid(0, 1)));
        QCOMPARE(anios[2027], SumaEsperada(DeDiciembre().mid(1)));
    }

    // LeerYActualizar is the mode that may write summaries, so it is the one to check for leaving
    // a folder behind.
    void UnaCarpetaQueNoExisteNoTieneNada()
    {
        QVERIFY(Historial::Listar(Historial::Resumenes::LeerYActualizar).isEmpty());
        // Reading creates nothing.
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
    }

    // Takes one log through the cases in which its summary may be used and those in which it may
    // not. DelResumen tells where the figures came from.
    void ElArchivoGanaAlResumen()
    {
        QVERIFY(Historial::PrepararCarpeta().Correcta);
        const QString ruta = Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19));
        QCOMPARE(Escrito(ruta, DeNoviembre()), QString());
        const QString resumen = ResumenPeriodo::RutaResumen(ruta);

        // Only reading writes nothing; reading to show writes the summary.
        QVERIFY(!Historial::LeerEntrada(ruta, Historial::Resumenes::Leer).DelResumen);
        QVERIFY(!QFileInfo::exists(resumen));
        QVERIFY(!Historial::LeerEntrada(ruta, Historial::Resumenes::LeerYActualizar).DelResumen);
        QVERIFY(QFileInfo::exists(resumen));
        Periodo p = Historial::LeerEntrada(ruta, Historial::Resumenes::Leer);
        QVERIFY(p.DelResumen);
        QCOMPARE(p.Figuras.Total, SumaEsperada(DeNoviembre()));

        // A summary that says otherwise is believed only while it fits the file.
        std::optional<ResumenPeriodo::Resumen> falso = ResumenPeriodo::Leer(ruta);
        QVERIFY(falso);
        // Only the count is falsified and the key is kept, so the summary still fits the log.
        // Reading back 99 proves that the log was not parsed this time.
        falso->Figuras.Total.Llamadas = 99;
        QVERIFY(ResumenPeriodo::Escribir(ruta, *falso).Correcta);
        QCOMPARE(Historial::LeerEntrada(ruta, Historial::Resumenes::Leer).Figuras.Total.Llamadas,
                 99);
        // The log edited: another size.
        QCOMPARE(Escrito(ruta, DeDiciembre()), QString());
        p = Historial::LeerEntrada(ruta, Historial::Resumenes::Leer);
        QVERIFY(!p.DelResumen);
        QCOMPARE(p.Figuras.Total, SumaEsperada(DeDiciembre()));
        // The same size, another time: read again too.
        QVERIFY(!Historial::LeerEntrada(ruta, Historial::Resumenes::LeerYActualizar).DelResumen);
        // The call just above rewrote the summary for the new log, so this one fits again and can
        // be falsified anew with 98.
        falso = ResumenPeriodo::Leer(ruta);
        QVERIFY(falso);
        falso->Figuras.Total.Llamadas = 98;
        QVERIFY(ResumenPeriodo::Escribir(ruta, *falso).Correcta);
        {
            QFile archivo(ruta);
            QVERIFY(archivo.open(QIODevice::ReadWrite));
            // The time is moved an hour back, not forward. A summary must match the exact time,
            // and a test for "log newer than summary" would miss this change.
            QVERIFY(archivo.setFileTime(QFileInfo(ruta).lastModified().addSecs(-3600),
                                        QFileDevice::FileModificationTime));
        }
        p = Historial::LeerEntrada(ruta, Historial::Resumenes::Leer);
        QVERIFY(!p.DelResumen);
        // Two is the true count of DeDiciembre. Getting 98 would mean that a summary with an
        // outdated key was believed.
        QCOMPARE(p.Figuras.Total.Llamadas, qint64(2));

        // A summary that is none (damaged, foreign) is no harm either.
        QVERIFY(
            AyudaLlamadas::EscribirBytes(resumen, "Resumen de periodo de Tarimetro 1\nTotal=x\n"));
        // The header is right but the figure can't be read. The entry is still a correct period,
        // because the log is read in the summary's place.
        p = Historial::LeerEntrada(ruta, Historial::Resumenes::Leer);
        QCOMPARE(p.Tipo, Periodo::Estado::Correcto);
        QCOMPARE(p.Figuras.Total, SumaEsperada(DeDiciembre()));
    }

    // Encodes a summary and decodes it again, then spoils the encoded bytes in several ways. A
    // damaged summary gives nothing at all, not one filled in by half.
    void UnResumenSeLeeComoSeEscribe()
    {
        ResumenPeriodo::Resumen r;
        // The key is made up and belongs to no log. Codificar and Decodificar work on bytes alone,
        // so no file is needed.
        r.De = {123456, 1766000000123};
        r.Figuras = ResumenPeriodo::Calcular(DeNoviembre() + DeDiciembre());
        r.Presupuesto = 3000;
        const std::optional<ResumenPeriodo::Resumen> leido =
            ResumenPeriodo::Decodificar(ResumenPeriodo::Codificar(r));
        QVERIFY(leido);
        QCOMPARE(leido->De, r.De);
        QVERIFY(leido->Figuras == r.Figuras);
        QCOMPARE(leido->Presupuesto, r.Presupuesto);
        // Each variant breaks one thing: no content, no header, a misspelt key, a field too many
        // or a key missing. The text "Total=5;" is there to be replaced because the two logs hold
        // 3 + 2 calls; with other fixtures the replacement would change nothing and the summary
        // would decode.
        for (const QByteArray& roto :
             {QByteArray(), QByteArray("hola"),
              ResumenPeriodo::Codificar(r).replace("Tamano=", "Tamaño="),
              ResumenPeriodo::Codificar(r).replace("Total=5;", "Total=5;x;"),
              ResumenPeriodo::Codificar(r).replace("Modificado=", "#")})
            QVERIFY2(!ResumenPeriodo::Decodificar(roto), roto.constData());
    }

    // The text of Graficos::TextoTotales serves as the reference, so its labels, tabs and line
    // ends are part of what is compared. A change of wording there breaks this test too.
    void LasCifrasSonLasDeCalculoTotal()
    {
        // On logs of every kind of call, the figures are those "Cálculo total" shows.
        for (quint32 semilla : {1u, 2u, 3u}) {
            const Llamadas lista = GeneradorLlamadas::Lista(semilla, 300);
            const ResumenPeriodo::Cifras cifras = ResumenPeriodo::Calcular(lista);
            const QString texto = Graficos::TextoTotales(lista);
            QVERIFY(texto.contains(
                QStringLiteral("Llamadas efectuadas: \t%1\n").arg(cifras.Total.Llamadas)));
            QVERIFY(texto.contains(
                QStringLiteral("Segundos facturados: \t%1 \"").arg(cifras.Total.Segundos)));
            QVERIFY(texto.contains(QStringLiteral("Tiempo de conexión: \t") +
                                   Estadisticas::TextoDuracion(cifras.Total.Conexion)));
            QVERIFY(texto.endsWith(cifras.Total.Importe.TextoPlano() + QStringLiteral(" pts")));
            // Adding up the years must give the total again, so no call is counted twice or left
            // out when the calls are split by year.
            ResumenPeriodo::Suma anios;
            for (const ResumenPeriodo::Suma& anio : cifras.PorAnio)
                anios += anio;
            QCOMPARE(anios, cifras.Total);
        }
    }

    // The entries are first read one by one into solos and then together into juntos, and compared
    // index by index. A result put in the wrong place by the parallel reading would show at once.
    void LosRegistrosSeLeenALaVez()
    {
        // Forty logs without summaries (some damaged, some with one that fits), read side by
        // side: each entry is the one read alone, in the same order, and each readable log
        // gets its summary.
        const QString carpeta = Historial::Carpeta();
        QVERIFY(QDir().mkpath(carpeta));
        QStringList rutas;
        for (int i = 0; i < 40; ++i) {
            // Each period begins on the 20th and ends on the 19th of the next month, so the first
            // runs from 20 January to 19 February 2020. They follow one another without overlap,
            // so the order of rutas is the order by date.
            const QDate inicio = QDate(2020, 1, 20).addMonths(i);
            const QString ruta = Historial::RutaPeriodo(inicio, inicio.addMonths(1).addDays(-1));
            if (i % 7 == 3)
                QVERIFY(AyudaLlamadas::EscribirBytes(ruta, "#2020-13-45#,basura\r\n"));
            else
                QCOMPARE(Escrito(ruta, GeneradorLlamadas::Lista(100 + i, 50 + i * 7)), QString());
            rutas << ruta;
        }
        // Entry 5 gets its summary in advance. Of the 40 logs, 6 are damaged (3, 10, 17, 24, 31
        // and 38), which leaves 33 readable ones without a summary for the joint reading.
        QVERIFY(Historial::LeerEntrada(rutas.at(5), Historial::Resumenes::LeerYActualizar)
                    .Leido.has_value());
        QVERIFY(AyudaLlamadas::EscribirBytes(carpeta + QStringLiteral("/notas.txt"), "hola"));
        // Read with Leer, which writes nothing. With LeerYActualizar the summaries would already
        // exist and the joint reading would have no logs left to parse.
        QVector<Periodo> solos;
        for (const QString& ruta : rutas)
            solos << Historial::LeerEntrada(ruta, Historial::Resumenes::Leer);
        const QVector<Periodo> juntos = Historial::Listar(Historial::Resumenes::LeerYActualizar);
        // The 40 logs and "notas.txt", which comes last as a foreign entry.
        QCOMPARE(juntos.size(), 41);
        for (int i = 0; i < rutas.size(); ++i) {
            const Periodo& p = juntos.at(i);
            QCOMPARE(p.Ruta, rutas.at(i));
            QCOMPARE(p.Tipo, solos.at(i).Tipo);
            QCOMPARE(p.Motivo, solos.at(i).Motivo);
            QCOMPARE(p.Figuras, solos.at(i).Figuras);
            QCOMPARE(p.Tipo == Periodo::Estado::Danado, i % 7 == 3);
            // A damaged log gets no summary, so it is read again each time and its fault is
            // reported anew.
            QCOMPARE(QFileInfo::exists(ResumenPeriodo::RutaResumen(p.Ruta)), i % 7 != 3);
        }
        QCOMPARE(juntos.last().Nombre, QStringLiteral("notas.txt"));
        // By now each readable log has its summary. In this mode too, the correct entries take
        // their figures from it, while the damaged and foreign ones do not.
        for (const Periodo& p : Historial::Listar(Historial::Resumenes::Aplazar))
            QCOMPARE(p.Tipo == Periodo::Estado::Correcto, p.DelResumen);
    }

    // The period under way is no file of the history. It is put together from the current log and
    // the dates and budget in the settings.
    void ElActualEsLlamadasConElPeriodoDeLosAjustes()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2026, 12, 20)));
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::Presupuesto, "2500"}}).empty());
        QCOMPARE(Escrito(Rutas::ArchivoLlamadas(), DeDiciembre()), QString());
        const Periodo actual = Historial::Actual();
        QVERIFY(actual.EnCurso);
        QCOMPARE(actual.Tipo, Periodo::Estado::Correcto);
        QCOMPARE(actual.Inicio, QDate(2026, 12, 20));
        // The default period that starts on 20 December ends 60 days on: 11 days to the end of
        // December, 31 of January and 18 of February.
        QCOMPARE(actual.Final, QDate(2027, 2, 18));
        QCOMPARE(actual.Presupuesto, std::optional<qint32>(2500));
        QCOMPARE(actual.Figuras.Total, SumaEsperada(DeDiciembre()));
    }

    // Each row gives the bytes of "antiguas.rdl", the current period from the settings, if there
    // is one, and the name that the history must end up with. An empty name means that nothing is
    // kept.
    void Migracion_data()
    {
        QTest::addColumn<QByteArray>("antiguas");
        QTest::addColumn<std::optional<QDate>>("inicio");
        QTest::addColumn<std::optional<QDate>>("final");
        QTest::addColumn<QString>("nombre");
        const std::optional<QDate> diciembre(QDate(2026, 12, 20));
        // From 20 December to 18 February is 60 days on, and the period before is taken to be one
        // day longer. Counting 61 days back from 19 December gives 19 October, the start expected
        // in the row for a longer period.
        const std::optional<QDate> febrero(QDate(2027, 2, 18));
        QByteArray noviembre;
        for (const Llamada& llamada : DeNoviembre())
            noviembre += ArchivoLlamadas::CodificarLinea(llamada).Valor;
        // Rolled over from 20/11 – 19/12 (29 days): 20/12 – 17/01.
        QTest::newRow("its calls inside the period before the current one")
            << noviembre << diciembre << std::optional<QDate>(QDate(2027, 1, 17))
            << "2026-11-20_2026-12-19.rdl";
        // The rule cannot tell a period changed by hand since: a longer one that still holds
        // every call is taken for the one before.
        QTest::newRow("a longer period now, still holding the calls")
            << noviembre << diciembre << febrero << "2026-10-19_2026-12-19.rdl";
        // From 10 December to 9 January is 30 days on, so the period before would run from 8
        // November to 9 December. The call of 19 December lies outside it, so the name comes from
        // the first and last calls.
        QTest::newRow("calls outside the period before: their own dates")
            << noviembre << std::optional<QDate>(QDate(2026, 12, 10))
            << std::optional<QDate>(QDate(2027, 1, 9)) << "2026-11-20_2026-12-19.rdl";
        QTest::newRow("no period in the settings")
            << noviembre << std::optional<QDate>() << std::optional<QDate>()
            << "2026-11-20_2026-12-19.rdl";
        // An empty log holds no dates of its own, so only the settings can name it. Without them,
        // as in the next row, there is nothing to go by and no file is made.
        QTest::newRow("empty: the period before, with no calls")
            << QByteArray() << diciembre << std::optional<QDate>(QDate(2027, 1, 17))
            << "2026-11-20_2026-12-19.rdl";
        QTest::newRow("empty with no period: nothing to keep")
            << QByteArray() << std::optional<QDate>() << std::optional<QDate>() << QString();
        QTest::newRow("damaged: its readable calls name it")
            << QByteArray(noviembre + "basura\r\n") << std::optional<QDate>()
            << std::optional<QDate>() << "2026-11-20_2026-12-19.rdl";
        // Neither the calls nor the settings give a date. The bytes are still kept, under a name
        // that is not a period's.
        QTest::newRow("nothing readable: kept under its own name")
            << QByteArray("basura\r\n") << std::optional<QDate>() << std::optional<QDate>()
            << "antiguas.rdl";
    }

    // Runs a first start and then a second one with the same input. The second finds the history
    // folder and must add nothing, or the old period would appear twice.
    void Migracion()
    {
        QFETCH(QByteArray, antiguas);
        QFETCH(std::optional<QDate>, inicio);
        QFETCH(std::optional<QDate>, final);
        QFETCH(QString, nombre);
        const QString ruta = Rutas::ArchivoAntiguas();
        QVERIFY(AyudaLlamadas::EscribirBytes(ruta, antiguas));
        const Historial::Resultado resultado = Historial::Arrancar(ruta, inicio, final);
        QVERIFY2(resultado.Correcta, qPrintable(resultado.Motivo));
        QVERIFY(QFileInfo(Historial::Carpeta()).isDir());
        const QStringList esperados = nombre.isEmpty() ? QStringList() : QStringList{nombre};
        QCOMPARE(Nombres(Historial::Listar(Historial::Resumenes::Leer)), esperados);
        if (!nombre.isEmpty())
            QCOMPARE(AyudaLlamadas::Bytes(Historial::Carpeta() + QLatin1Char('/') + nombre),
                     antiguas);
        // "antiguas.rdl" stays as it was, and the history holds it once for good.
        QCOMPARE(AyudaLlamadas::Bytes(ruta), antiguas);
        // The history is prepared in this folder beside its final place and then renamed. After a
        // good start it no longer exists under this name.
        QVERIFY(!QFileInfo::exists(Rutas::CarpetaDatos() + QStringLiteral("/historial.migracion")));
        QVERIFY(Historial::Arrancar(ruta, inicio, final).Correcta);
        QCOMPARE(Nombres(Historial::Listar(Historial::Resumenes::Leer)), esperados);
    }

    // With no old log the folder is still created, empty. That records the migration as done, so
    // an "antiguas.rdl" that turns up later is not taken in by a start.
    void SinAntiguasQuedaLaCarpetaVacia()
    {
        QVERIFY(Historial::Arrancar(Rutas::ArchivoAntiguas(), std::nullopt, std::nullopt).Correcta);
        QVERIFY(QFileInfo(Historial::Carpeta()).isDir());
        QVERIFY(EnCarpeta(Historial::Carpeta()).isEmpty());
        // Later an "antiguas.rdl" comes by the rollover, which keeps its period itself.
        QVERIFY(AyudaLlamadas::EscribirBytes(Rutas::ArchivoAntiguas(),
                                             ArchivoLlamadas::Codificar(DeNoviembre()).Valor));
        QVERIFY(Historial::Arrancar(Rutas::ArchivoAntiguas(), std::nullopt, std::nullopt).Correcta);
        QVERIFY(EnCarpeta(Historial::Carpeta()).isEmpty());
    }

    void MigracionInterrumpida()
    {
        // A copy that fails (a full disk) leaves no history folder: the next start does it all.
        const QString ruta = Rutas::ArchivoAntiguas();
        QCOMPARE(Escrito(ruta, DeNoviembre()), QString());
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Escritura, ENOSPC,
                                    QStringLiteral("2026-11-20_2026-12-19.rdl"));
        const Historial::Resultado fallida = Historial::Arrancar(ruta, std::nullopt, std::nullopt);
        QVERIFY(!fallida.Correcta);
        QVERIFY2(fallida.Motivo.contains(QStringLiteral("antiguas.rdl")),
                 qPrintable(fallida.Motivo));
        QVERIFY2(fallida.Motivo.contains(QStringLiteral("Se intentará de nuevo")),
                 qPrintable(fallida.Motivo));
        // The absence of this folder is what makes the next start try again. A half-filled one
        // would pass for a finished migration and the old period would be lost to the history.
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
        QVERIFY(!QFileInfo::exists(Rutas::CarpetaDatos() + QStringLiteral("/historial.migracion")));
        ErroresInyectados::Quitar();

        // A start killed half way leaves its own folder: it is done again from nothing.
        const QString migracion = Rutas::CarpetaDatos() + QStringLiteral("/historial.migracion");
        QVERIFY(QDir().mkpath(migracion));
        // The cut copy bears the very name of the final file. If the start kept what it found, the
        // history would hold these few bytes in place of the three calls.
        QVERIFY(AyudaLlamadas::EscribirBytes(
            migracion + QStringLiteral("/2026-11-20_2026-12-19.rdl"), "#2026-11"));
        QVERIFY(Historial::Arrancar(ruta, std::nullopt, std::nullopt).Correcta);
        QCOMPARE(Nombres(Historial::Listar(Historial::Resumenes::Leer)),
                 QStringList{"2026-11-20_2026-12-19.rdl"});
        QCOMPARE(AyudaLlamadas::LeerLista(
                     Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19))),
                 DeNoviembre());
        QVERIFY(!QFileInfo::exists(migracion));
    }

    // The copy itself succeeds here and only the last step fails. What was prepared is removed
    // even though it was complete, and the old log remains the source for the next try.
    void MigracionQueNoSePoneEnSuSitio()
    {
        // The folder made, its rename into place refused: told, and nothing hidden in the
        // migration folder; the next start does it again.
        const QString ruta = Rutas::ArchivoAntiguas();
        QCOMPARE(Escrito(ruta, DeNoviembre()), QString());
        const QByteArray antiguas = AyudaLlamadas::Bytes(ruta);
        const QString migracion = Rutas::CarpetaDatos() + QStringLiteral("/historial.migracion");
        // The fault is tied to the working folder's name, so it hits the rename that puts the
        // history in place.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Renombrado, EIO,
                                    QStringLiteral("/historial.migracion"));
        const Historial::Resultado fallida = Historial::Arrancar(ruta, std::nullopt, std::nullopt);
        ErroresInyectados::Quitar();
        QVERIFY(!fallida.Correcta);
        QVERIFY2(fallida.Motivo.contains(QStringLiteral("Se intentará de nuevo")),
                 qPrintable(fallida.Motivo));
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
        QVERIFY(!QFileInfo::exists(migracion));
        QCOMPARE(AyudaLlamadas::Bytes(ruta), antiguas);

        QVERIFY(Historial::Arrancar(ruta, std::nullopt, std::nullopt).Correcta);
        QCOMPARE(AyudaLlamadas::LeerLista(
                     Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19))),
                 DeNoviembre());
    }

    void MigracionQueEsUnEnlaceNoBorraLoAjeno()
    {
        // A "historial.migracion" that is a link to a folder of the user's: the link goes, what
        // it points to stays.
        const QString ruta = Rutas::ArchivoAntiguas();
        QCOMPARE(Escrito(ruta, DeNoviembre()), QString());
        // The folder lies beside the program's data folder and not inside it, so it stands for
        // something that belongs to the user.
        const QString ajena = QFileInfo(Rutas::CarpetaDatos()).path() + QStringLiteral("/fotos");
        QVERIFY(QDir().mkpath(ajena));
        QVERIFY(AyudaLlamadas::EscribirBytes(ajena + QStringLiteral("/verano.jpg"), "foto"));
        QVERIFY(QFile::link(ajena, Rutas::CarpetaDatos() + QStringLiteral("/historial.migracion")));
        QVERIFY(Historial::Arrancar(ruta, std::nullopt, std::nullopt).Correcta);
        QCOMPARE(AyudaLlamadas::Bytes(ajena + QStringLiteral("/verano.jpg")), QByteArray("foto"));
        QVERIFY(QFileInfo(Historial::Carpeta()).isDir());
        // Renaming the link would also have given a path that passes isDir(). The history has to
        // be a folder of its own, or its files would land among the user's photos.
        QVERIFY(!QFileInfo(Historial::Carpeta()).isSymLink());
    }

    // A plain file sits where the history folder should be. The start reports it and returns, the
    // listing is empty, and the file is left as it was.
    void UnHistorialQueNoEsCarpetaNoBloquea()
    {
        // Called for its effect, with the result dropped: the next line writes straight into the
        // data folder, which has to exist by then.
        Rutas::CarpetaDatos();
        QVERIFY(AyudaLlamadas::EscribirBytes(Historial::Carpeta(), "no soy una carpeta"));
        const Historial::Resultado resultado =
            Historial::Arrancar(Rutas::ArchivoAntiguas(), std::nullopt, std::nullopt);
        QVERIFY(!resultado.Correcta);
        QVERIFY2(resultado.Motivo.contains(QStringLiteral("no es una carpeta")),
                 qPrintable(resultado.Motivo));
        QVERIFY(Historial::Listar(Historial::Resumenes::LeerYActualizar).isEmpty());
        QCOMPARE(AyudaLlamadas::Bytes(Historial::Carpeta()), QByteArray("no soy una carpeta"));
    }

    // A copy that was killed leaves its draft, named like the target with a random ending.
    // Arrancar clears such drafts even when the migration was done long ago.
    void LosRestosDeUnaCopiaMatadaSeQuitan()
    {
        QVERIFY(Historial::PrepararCarpeta().Correcta);
        const QString carpeta = Historial::Carpeta();
        const QString ruta = Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19));
        QCOMPARE(Escrito(ruta, DeNoviembre()), QString());
        QVERIFY(AyudaLlamadas::EscribirBytes(ruta + QStringLiteral(".qWeRty"), "#2026"));
        // This draft has no finished log beside it, so leftovers must be recognised by their own
        // names and not by looking for a partner.
        QVERIFY(AyudaLlamadas::EscribirBytes(
            carpeta + QStringLiteral("/2026-12-20_2027-01-18.rdl.ZxCvBn"), "#2026"));
        QVERIFY(AyudaLlamadas::EscribirBytes(
            ResumenPeriodo::RutaResumen(ruta) + QStringLiteral(".AsDfGh"), "Resumen"));
        QVERIFY(Historial::Arrancar(Rutas::ArchivoAntiguas(), std::nullopt, std::nullopt).Correcta);
        // Compared through EnCarpeta, because Listar hides such drafts and would look right even
        // if they were still there.
        QCOMPARE(EnCarpeta(carpeta), QStringList{"2026-11-20_2026-12-19.rdl"});
    }
};

QTEST_GUILESS_MAIN(PruebaHistorial)
#include "PruebaHistorial.moc"
