// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "disk/ErroresInyectados.h"
#include "meter/RegistroLlamada.h"
#include "meter/RespaldoLlamada.h"
#include "support/core/RelojSimulado.h"
#include "tariffs/Tarifas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Desenlace = RespaldoLlamada::Recuperacion::Desenlace;

namespace {

// Builds checkpoint fields for a call that has just started: the last tick equals the start, so
// its only length is the negotiation. Callers that need a longer call move UltimoTick afterwards.
// The 1 and 16 given to IVA and CuantoIVA are repeated by hand where a test calls
// Tarifas::CalcularLlamada, so changing them here means changing them there too.
RespaldoLlamada::Datos Datos(const QDateTime& inicio, quint8 negociacion = 20,
                             const QString& tarifa = QStringLiteral("Provincial"))
{
    RespaldoLlamada::Datos datos;
    datos.Inicio = inicio;
    datos.Negociacion = negociacion;
    datos.Tarifa = tarifa;
    datos.IVA = 1;
    datos.CuantoIVA = 16;
    datos.UltimoTick = inicio;
    return datos;
}

/** A call of `segundos` ticks from the clock's present moment, left running. */
void Llamar(RespaldoLlamada& respaldo, RelojSimulado& reloj, int segundos,
            const QString& tarifa = QStringLiteral("Provincial"))
{
    // The start is the clock's reading before any tick. QVERIFY2 leaves the function with a bare
    // return when it fails, which is why this helper has to return void.
    const Resultado comienzo = respaldo.Comenzar(Datos(reloj.Ahora(), 20, tarifa));
    QVERIFY2(comienzo.Correcta, qPrintable(comienzo.Motivo));
    for (int i = 0; i < segundos; ++i) {
        // The clock moves before the tick is noted, so tick i carries start + i seconds. After the
        // loop reloj.Ahora() is exactly the last tick on disk, and several tests rely on that.
        reloj.Avanzar(1);
        const Resultado anotado = respaldo.Anotar(reloj.Ahora());
        QVERIFY2(anotado.Correcta, qPrintable(anotado.Motivo));
    }
}

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about the difference ask QFile::exists as well.
QByteArray Bytes(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Replaces whatever the file held. It succeeds only if write() accepted all the bytes, and the
// file is closed when the local QFile goes out of scope, before the caller reads it back.
bool PonerBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           archivo.write(bytes) == bytes.size();
}

// An unreadable log gives an empty list, as an empty log does. Callers compare size() or use
// value(0), which yields a default element instead of failing on a short list.
Llamadas Lista(const QString& ruta)
{
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    return lectura.Correcta ? lectura.Lista : Llamadas();
}

} // namespace

/** A running call kept on disk, and its recovery at the next start. */
class PruebaRespaldoLlamada : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Carpeta;

    QString Carpeta() const { return m_Carpeta.path(); }
    QString Registro() const { return m_Carpeta.filePath(QStringLiteral("llamadas.rdl")); }
    // The name comes from RespaldoLlamada itself, so the tests look at the very file the class
    // writes in the folder passed to it.
    QString Respaldo() const { return m_Carpeta.filePath(RespaldoLlamada::NombreArchivo); }

private slots:
    // QtTest calls this before each test function and each of its data rows. The temporary folder
    // is a member shared by them all, so a log or checkpoint left by one test would otherwise be
    // recovered by the next.
    void init()
    {
        const QDir carpeta(Carpeta());
        // Folders are listed along with files because some tests create one where the log or the
        // checkpoint should be, and QFile::remove does not delete a folder.
        for (const QString& nombre :
             carpeta.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QFileInfo(carpeta.filePath(nombre)).isDir()
                        ? QDir(carpeta.filePath(nombre)).removeRecursively()
                        : QFile::remove(carpeta.filePath(nombre)));
    }

    void LlamadaTrasMedianocheSeGuardaComoAlPararla()
    {
        // Friday 23:59:00, five minutes into Saturday; the program dies after the last tick.
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 21), QTime(23, 59, 0)));
        // Kept apart because the clock moves on; the expected figures are calculated from this
        // moment further down.
        const QDateTime inicio = reloj.Ahora();
        {
            // The object goes out of scope without Terminar, Apartar or Conservar being called,
            // which stands for the death of the program. The file has to outlive it.
            RespaldoLlamada respaldo(Carpeta());
            Llamar(respaldo, reloj, 300);
        }
        QVERIFY(QFile::exists(Respaldo()));
        // Taken before the clock jumps eight hours. The recovered call must end here and not at
        // the time of the recovery.
        const QDateTime ultimoTick = reloj.Ahora();
        reloj.Avanzar(8 * 3600); // the next start, the following morning

        // The last argument is the NoAceptar setting as text: a call is stored only if it lasts
        // longer than that many seconds, negotiation included. Here 320 is well over 15.
        const QList<RespaldoLlamada::Recuperacion> recuperadas =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(recuperadas.size(), 1);
        const RespaldoLlamada::Recuperacion& recuperada = recuperadas.first();
        QCOMPARE(recuperada.Estado, Desenlace::Guardada);
        QVERIFY(!recuperada.EsError());
        QVERIFY(!QFile::exists(Respaldo()));

        const Llamadas lista = Lista(Registro());
        QCOMPARE(lista.size(), 1);
        const Llamada& llamada = lista.first();
        // Charged from Friday 23:58:40 (20 s of negotiation), 320 s long, up to the last tick.
        QCOMPARE(llamada.Fecha.Fecha(), QDate(1999, 5, 21));
        QCOMPARE(llamada.Hora.Hora(), QTime(23, 58, 40));
        QCOMPARE(General::SegundosDelDia(llamada.Duracion), 320);
        QCOMPARE(llamada.Tarifa, QStringLiteral("Provincial"));
        // The figures of a stop at that tick, from the same engine.
        const Tarifas::EstadoLlamada estado =
            Tarifas::CalcularLlamada(inicio, ultimoTick, 20, QStringLiteral("Provincial"), 1, 16);
        // A cost of zero on both sides would make the comparison below pass without proving that
        // the call was charged.
        QVERIFY(estado.Coste > Dinero());
        // The negotiation is taken off the second of the day: 23:59:00 is 86340, less 20 gives
        // 86320, or 23:58:40. The result stays on the Friday, so the date needs no change.
        const Llamada alParar =
            RegistroLlamada::Construir(inicio.date(), General::SegundosDelDia(inicio.time()) - 20,
                                       estado, QStringLiteral("Provincial"));
        QCOMPARE(llamada, alParar);

        // The message names the call.
        for (const QString& dato :
             {Formatos::TextoFecha(QDate(1999, 5, 21)), Formatos::TextoHora(QTime(23, 58, 40)),
              QStringLiteral("00:05:20"), llamada.Importe.TextoFijo()})
            QVERIFY2(recuperada.Mensaje.contains(dato),
                     qPrintable(recuperada.Mensaje + " / " + dato));
    }

    void ArchivoDanadoSeAparta_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A valid record, from which the next rows are spoiled one way at a time, so that each row
        // has a single reason to be refused.
        const QByteArray bueno = RespaldoLlamada::Codificar(
            Datos(QDateTime(QDate(1999, 5, 21), QTime(10, 0)).addSecs(0)));
        QByteArray otraCifra = bueno;
        // Picks a character that is sure to differ from the one there. The length stays the same,
        // so a check on size alone would let this row through.
        otraCifra[25] = otraCifra[25] == '1' ? '2' : '1';
        RespaldoLlamada::Datos alReves = Datos(QDateTime(QDate(1999, 5, 21), QTime(10, 0)));
        // Encoded by Codificar like a good record, so only the order of its two times, the last
        // tick 60 seconds before the start, can give it away.
        alReves.UltimoTick = alReves.Inicio.addSecs(-60);
        QTest::newRow("empty (a crash as it was created)") << QByteArray();
        QTest::newRow("cut short") << bueno.left(60);
        QTest::newRow("a digit changed") << otraCifra;
        QTest::newRow("something else") << QByteArray(RespaldoLlamada::TamanoRegistro, 'x');
        QTest::newRow("last tick before the start") << RespaldoLlamada::Codificar(alReves);
    }

    void ArchivoDanadoSeAparta()
    {
        QFETCH(QByteArray, bytes);
        // The log starts with one call, so that the byte comparison at the end shows that recovery
        // neither added to it nor rewrote it.
        QVERIFY(ArchivoLlamadas::Anadir(Registro(),
                                        Lista(TARIMETRO_TEST_DATA "/linea-ejemplo.rdl").value(0))
                    .Correcta);
        const QByteArray registro = Bytes(Registro());
        // One set aside by an earlier start stays as it is.
        const QString anterior = Respaldo() + QStringLiteral(".danada");
        // With ".danada" already taken, the damaged file has to go to ".danada.2". Reusing the
        // first name would destroy what an earlier start had put aside.
        QVERIFY(PonerBytes(anterior, "anterior"));
        QVERIFY(PonerBytes(Respaldo(), bytes));

        const QList<RespaldoLlamada::Recuperacion> recuperadas =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(recuperadas.size(), 1);
        QCOMPARE(recuperadas.first().Estado, Desenlace::Danada);
        QVERIFY(recuperadas.first().EsError());
        QVERIFY(!QFile::exists(Respaldo()));
        const QString aparte = anterior + QStringLiteral(".2");
        // Setting aside keeps the content as it was, even for the row with no bytes at all.
        QCOMPARE(Bytes(aparte), bytes);
        QCOMPARE(Bytes(anterior), QByteArray("anterior"));
        QVERIFY2(recuperadas.first().Mensaje.contains(QDir::toNativeSeparators(aparte)),
                 qPrintable(recuperadas.first().Mensaje));
        QCOMPARE(Bytes(Registro()), registro);
    }

    void ApartadoFallidoDiceDondeSigue()
    {
        // The stop cannot set the file aside: the call is stored all the same, and the file
        // that goes then is the one still under its old name, so that the call, deleted by
        // the user afterwards, does not come back at the next start.
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(17, 0, 0)));
        RespaldoLlamada respaldo(Carpeta());
        Llamar(respaldo, reloj, 90);
        // Only the rename is made to fail, so the checkpoint stays readable under its usual name
        // and can still be deleted later in the test.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Renombrado, EIO,
                                    RespaldoLlamada::NombreArchivo);
        const ResultadoDe<QString> apartado = respaldo.Apartar();
        // Lifted before the checks, because a failing QVERIFY or QCOMPARE returns at once and
        // would leave the error injected for the tests that follow.
        ErroresInyectados::Quitar();
        QVERIFY(!apartado.Correcta);
        QCOMPARE(apartado.Error, EIO);
        // Even on failure Valor carries a path, the one where the file still is. The caller needs
        // it to remove the right file after storing the call.
        QCOMPARE(apartado.Valor, Respaldo());
        QVERIFY(QFile::exists(apartado.Valor));

        // Rebuilds the data of the call Llamar made: the same start, and a last tick 90 seconds
        // later, at 17:01:30.
        RespaldoLlamada::Datos datos = Datos(QDateTime(QDate(1999, 5, 24), QTime(17, 0, 0)));
        datos.UltimoTick = reloj.Ahora();
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), RespaldoLlamada::Registro(datos)).Correcta);
        QVERIFY(RespaldoLlamada::Quitar(apartado.Valor).Correcta);
        // The wildcard also catches names derived from the checkpoint's, such as one that was set
        // aside.
        QCOMPARE(QDir(Carpeta()).entryList({QStringLiteral("llamada-en-curso*")}, QDir::Files),
                 QStringList());
        // Emptying the log matters to the proof. While the call is still in it, a leftover
        // checkpoint would be recognised as already stored; with the log empty it would bring the
        // call back.
        QVERIFY(ArchivoLlamadas::Vaciar(Registro()).Correcta);
        QVERIFY(RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15")).isEmpty());
        QVERIFY(Lista(Registro()).isEmpty());
    }

    void CaidaTrasGuardarNoLaDuplica_data()
    {
        QTest::addColumn<bool>("otraDespues");
        QTest::newRow("the log's last line") << false;
        QTest::newRow("followed by a later call") << true;
    }

    void CaidaTrasGuardarNoLaDuplica()
    {
        QFETCH(bool, otraDespues);
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(17, 0, 0)));
        {
            RespaldoLlamada respaldo(Carpeta());
            Llamar(respaldo, reloj, 90);
        }
        // Copied now because the recovery below removes the file, and the same bytes are needed to
        // put it back.
        const QByteArray respaldo = Bytes(Respaldo());
        QCOMPARE(
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15")).value(0).Estado,
            Desenlace::Guardada);
        // As if the program had died between the append and the removal of the file.
        QVERIFY(PonerBytes(Respaldo(), respaldo));
        if (otraDespues) {
            // A second call without negotiation, from 17:11:30 to 17:13:30, ten minutes after the
            // first one's last tick. With it the stored call is no longer the last line, so
            // looking only at the end of the log would miss it and store it twice.
            RespaldoLlamada::Datos otra = Datos(reloj.Ahora().addSecs(600), 0);
            otra.UltimoTick = otra.Inicio.addSecs(120);
            QVERIFY(ArchivoLlamadas::Anadir(Registro(), RespaldoLlamada::Registro(otra)).Correcta);
        }
        const Llamadas antes = Lista(Registro());
        QCOMPARE(antes.size(), otraDespues ? 2 : 1);

        const QList<RespaldoLlamada::Recuperacion> otraVez =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(otraVez.size(), 1);
        QCOMPARE(otraVez.first().Estado, Desenlace::YaGuardada);
        // Nothing changed for the user, so there is no text to show, unlike the recovery that did
        // store the call.
        QVERIFY(otraVez.first().Mensaje.isEmpty());
        QCOMPARE(Lista(Registro()), antes);
        QVERIFY(!QFile::exists(Respaldo()));
    }

    void UnaEscrituraEnSuSitioPorSegundo()
    {
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(9, 0, 0)));
        RespaldoLlamada respaldo(Carpeta());
        QVERIFY(respaldo.Comenzar(Datos(reloj.Ahora())).Correcta);
        // Comenzar flushes once by itself, so the file is on the disk before the first tick
        // arrives.
        QCOMPARE(respaldo.Sincronizaciones(), 1);
        struct stat primero = {};
        // The inode number taken here identifies the file. Writing a new file and renaming it over
        // this one would change the number.
        QCOMPARE(::stat(QFile::encodeName(Respaldo()).constData(), &primero), 0);
        for (int segundo = 1; segundo <= 600; ++segundo) {
            reloj.Avanzar(1);
            QVERIFY(respaldo.Anotar(reloj.Ahora()).Correcta);
            // What another process reads (the next start, after a kill -9): the tick just stored.
            if (segundo % 97 == 0 || segundo == 600) {
                // The samples fall on different seconds of the minute (97 is second 37, 194 is 14,
                // 291 is 51), so most are taken between two flushes. The final tick, 600, is
                // checked as well.
                struct stat ahora = {};
                QCOMPARE(::stat(QFile::encodeName(Respaldo()).constData(), &ahora), 0);
                QCOMPARE(ahora.st_ino, primero.st_ino); // no new file, no rename
                QCOMPARE(qint64(ahora.st_size), qint64(RespaldoLlamada::TamanoRegistro));
                const ResultadoDe<RespaldoLlamada::Datos> datos =
                    RespaldoLlamada::Decodificar(Bytes(Respaldo()));
                QVERIFY2(datos.Correcta, qPrintable(datos.Motivo));
                QCOMPARE(datos.Valor.UltimoTick, reloj.Ahora());
                // The start must stay put while the last tick moves: at tick 97 the clock less 97
                // seconds is still 09:00:00.
                QCOMPARE(datos.Valor.Inicio, reloj.Ahora().addSecs(-segundo));
            }
        }
        // One write a tick; to the disk at the start and once a minute after it.
        QCOMPARE(respaldo.Escrituras(), 601);
        // One flush from Comenzar plus 600 / 60 = 10 during the ticks. The count of writes above
        // is likewise 1 + 600.
        QCOMPARE(respaldo.Sincronizaciones(), 11);
        // A normal end takes the file away, so the next start finds nothing to recover.
        QVERIFY(respaldo.Terminar().Correcta);
        QVERIFY(!QFile::exists(Respaldo()));
    }

    void LlamadaQueElRegistroRechazaSeConserva()
    {
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(12, 0, 0)));
        {
            RespaldoLlamada respaldo(Carpeta());
            Llamar(respaldo, reloj, 60);
        }
        const QByteArray bytes = Bytes(Respaldo());
        // A folder where the log should be: every append fails.
        QVERIFY(QDir().mkdir(Registro()));
        const QList<RespaldoLlamada::Recuperacion> fallida =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(fallida.size(), 1);
        QCOMPARE(fallida.first().Estado, Desenlace::NoGuardada);
        QVERIFY(fallida.first().EsError());
        QVERIFY(!fallida.first().Mensaje.isEmpty());
        // The checkpoint is the only copy of the call while the log refuses it, so it must remain
        // in place, byte for byte, for another attempt.
        QCOMPARE(Bytes(Respaldo()), bytes);

        QVERIFY(QDir(Registro()).removeRecursively());
        // The same checkpoint is tried again once the obstacle is gone, and the append creates the
        // log, which does not exist at this point.
        QCOMPARE(
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15")).value(0).Estado,
            Desenlace::Guardada);
        QCOMPARE(Lista(Registro()).size(), 1);
    }

    void UnaLlamadaSinGuardarNoSePierdeAlEmpezarOtra()
    {
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(12, 0, 0)));
        RespaldoLlamada respaldo(Carpeta());
        Llamar(respaldo, reloj, 60);
        // Ends the use of this checkpoint without deleting it, so the next Comenzar on the same
        // object must leave the first call's data intact.
        respaldo.Conservar(); // its append failed
        reloj.Avanzar(300);
        Llamar(respaldo, reloj, 45, QStringLiteral("Metropolitana"));
        // The object is still in scope during the recovery, so this call, and not the end of a
        // block, stands for the program's death.
        respaldo.Conservar(); // and the program dies during the second one

        const QList<RespaldoLlamada::Recuperacion> recuperadas =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(recuperadas.size(), 2);
        const Llamadas lista = Lista(Registro());
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista.at(0).Tarifa, QStringLiteral("Provincial"));
        // Each length is its ticks plus 20 seconds of negotiation: 60 + 20 = 80 here and 45 + 20 =
        // 65 for the second. The calls are expected in the order they were made.
        QCOMPARE(General::SegundosDelDia(lista.at(0).Duracion), 80);
        QCOMPARE(lista.at(1).Tarifa, QStringLiteral("Metropolitana"));
        QCOMPARE(General::SegundosDelDia(lista.at(1).Duracion), 65);
        QCOMPARE(QDir(Carpeta()).entryList({RespaldoLlamada::NombreArchivo + QLatin1Char('*')},
                                           QDir::Files),
                 QStringList());
    }

    void LlamadaCortaNoSeGuarda_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("seGuarda");
        // 20 s of negotiation: 15 s are not more than NoAceptar = 35; 16 s are.
        QTest::newRow("as long as NoAceptar") << 15 << false;
        QTest::newRow("one second longer") << 16 << true;
    }

    void LlamadaCortaNoSeGuarda()
    {
        QFETCH(int, ticks);
        QFETCH(bool, seGuarda);
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(12, 0, 0)));
        {
            RespaldoLlamada respaldo(Carpeta());
            Llamar(respaldo, reloj, ticks);
        }
        const QList<RespaldoLlamada::Recuperacion> recuperadas =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("35"));
        QCOMPARE(recuperadas.size(), 1);
        QCOMPARE(recuperadas.first().Estado,
                 seGuarda ? Desenlace::Guardada : Desenlace::NoSeGuarda);
        // A message comes only with a stored call; one too short is dropped silently.
        QCOMPARE(recuperadas.first().Mensaje.isEmpty(), !seGuarda);
        QCOMPARE(Lista(Registro()).size(), seGuarda ? 1 : 0);
        // The checkpoint goes in both cases. If a short call kept its file, each start would
        // examine it again.
        QVERIFY(!QFile::exists(Respaldo()));
    }

    void LoQueNoEsUnArchivoSeAparta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("a FIFO (reading it would wait for ever)") << "fifo";
        QTest::newRow("a link to an endless device") << "dispositivo";
        QTest::newRow("a link to a good checkpoint") << "enlace";
        QTest::newRow("an 8 GB sparse file") << "disperso";
        QTest::newRow("a folder") << "carpeta";
    }

    void LoQueNoEsUnArchivoSeAparta()
    {
        // Only a regular file of the record's size is read, and never more than the record:
        // anything else is set aside as a damaged checkpoint, with its message.
        QFETCH(QString, caso);
        // mkfifo takes a path in the file system's own encoding, not a QString.
        const QByteArray ruta = QFile::encodeName(Respaldo());
        if (caso == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(ruta.constData(), 0600), 0);
        } else if (caso == QLatin1String("dispositivo")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Respaldo()));
        } else if (caso == QLatin1String("enlace")) {
            // The link leads to a record that would decode without error, so it can be refused
            // only for being a link.
            const QString bueno = m_Carpeta.filePath(QStringLiteral("otro"));
            QVERIFY(PonerBytes(bueno, RespaldoLlamada::Codificar(
                                          Datos(QDateTime(QDate(1999, 5, 24), QTime(12, 0))))));
            QVERIFY(QFile::link(bueno, Respaldo()));
        } else if (caso == QLatin1String("disperso")) {
            QFile disperso(Respaldo());
            QVERIFY(disperso.open(QIODevice::WriteOnly));
            // Resizing sets the length, 8,589,934,592 bytes, without writing data, so the test
            // stays quick while a reader that loaded the whole file would not.
            QVERIFY(disperso.resize(Q_INT64_C(8) * 1024 * 1024 * 1024));
        } else {
            QVERIFY(QDir().mkdir(Respaldo()));
        }
        const QList<RespaldoLlamada::Recuperacion> recuperadas =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(recuperadas.size(), 1);
        QCOMPARE(recuperadas.first().Estado, Desenlace::Danada);
        // QFileInfo::exists follows links and is false for a broken one, so the second test is
        // needed to be sure that no link remains under the name.
        QVERIFY(!QFileInfo::exists(Respaldo()) && !QFileInfo(Respaldo()).isSymLink());
        const QString aparte = Respaldo() + QStringLiteral(".danada");
        QVERIFY(QFileInfo::exists(aparte) || QFileInfo(aparte).isSymLink());
        QVERIFY2(recuperadas.first().Mensaje.contains(QDir::toNativeSeparators(aparte)),
                 qPrintable(recuperadas.first().Mensaje));
        // None of these cases may yield a call, not even the link to a valid record, so the log is
        // never created.
        QVERIFY(!QFile::exists(Registro()));
    }

    void TickAnteriorAlComienzo()
    {
        // The clock set back during the call: the checkpoint keeps the start as its last tick,
        // and the next start stores a call of no length but its negotiation.
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(12, 0, 0)));
        {
            RespaldoLlamada respaldo(Carpeta());
            Llamar(respaldo, reloj, 30);
            // The clock reads 12:00:30, so this tick is 11:00:30, before the start. Anotar accepts
            // it all the same, and the 30 seconds noted earlier no longer count.
            QVERIFY(respaldo.Anotar(reloj.Ahora().addSecs(-3600)).Correcta);
        }
        const QList<RespaldoLlamada::Recuperacion> recuperadas =
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15"));
        QCOMPARE(recuperadas.size(), 1);
        QCOMPARE(recuperadas.first().Estado, Desenlace::Guardada);
        const Llamadas lista = Lista(Registro());
        QCOMPARE(lista.size(), 1);
        // No seconds of call plus 20 of negotiation; still more than the 15 of NoAceptar, so the
        // call is stored.
        QCOMPARE(General::SegundosDelDia(lista.first().Duracion), 20);
    }

    void RespaldoDeLaVersionAnterior()
    {
        // A checkpoint left by the version before, all text: still stored.
        const QDateTime inicio(QDate(1999, 5, 24), QTime(12, 0, 0));
        // The fields, each closed by a semicolon, are a marker, the start and the last tick in
        // milliseconds since the epoch, the negotiation, the two IVA values and the tariff.
        QByteArray cuerpo =
            "TARIMETRO-LLAMADA-1;" + QByteArray::number(inicio.toMSecsSinceEpoch()) + ';' +
            QByteArray::number(inicio.addSecs(60).toMSecsSinceEpoch()) + ";20;1;16;Provincial;";
        // The checksum covers everything up to and including the last semicolon. It is padded to
        // four hexadecimal digits because number() drops leading zeros: a3 becomes 00a3.
        cuerpo += QByteArray::number(qChecksum(cuerpo), 16).rightJustified(4, '0');
        // Spaces fill the record up to one byte short of its size and the newline completes it; a
        // record of another length is refused.
        cuerpo.append(RespaldoLlamada::TamanoRegistro - 1 - cuerpo.size(), ' ');
        cuerpo += '\n';
        const ResultadoDe<RespaldoLlamada::Datos> datos = RespaldoLlamada::Decodificar(cuerpo);
        QVERIFY2(datos.Correcta, qPrintable(datos.Motivo));
        QCOMPARE(datos.Valor.UltimoTick, inicio.addSecs(60));
        QCOMPARE(datos.Valor.Negociacion, quint8(20));
        QVERIFY(PonerBytes(Respaldo(), cuerpo));
        QCOMPARE(
            RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15")).value(0).Estado,
            Desenlace::Guardada);
        QCOMPARE(General::SegundosDelDia(Lista(Registro()).value(0).Duracion), 80);
    }

    void MotivoDeUnRegistroAjeno()
    {
        // As long as a record, but not one: the reason does not speak of its size.
        const ResultadoDe<RespaldoLlamada::Datos> ajeno =
            RespaldoLlamada::Decodificar(QByteArray(RespaldoLlamada::TamanoRegistro, 'x'));
        QVERIFY(!ajeno.Correcta);
        QVERIFY2(!ajeno.Motivo.contains(QStringLiteral("bytes")), qPrintable(ajeno.Motivo));
        const ResultadoDe<RespaldoLlamada::Datos> corto =
            RespaldoLlamada::Decodificar(QByteArray(60, 'x'));
        // For a wrong size the reason gives both figures, the length found and the length
        // expected.
        QCOMPARE(corto.Motivo, QStringLiteral("tiene 60 bytes en lugar de 128"));
    }

    // The ordinary start, with no call cut short: recovery returns an empty list and does not
    // create a log as a side effect.
    void SinArchivoNoHayNada()
    {
        QVERIFY(RespaldoLlamada::Recuperar(Carpeta(), Registro(), QStringLiteral("15")).isEmpty());
        QVERIFY(!QFile::exists(Registro()));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(PruebaRespaldoLlamada)
#include "PruebaRespaldoLlamada.moc"
