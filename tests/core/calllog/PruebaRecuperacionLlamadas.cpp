// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/RecuperacionLlamadas.h"
#include "disk/ErroresInyectados.h"
#include "support/core/AyudaLlamadas.h"
#include "support/core/GeneradorLlamadas.h"
#include "support/core/SistemaArchivosPequeno.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace AyudaLlamadas;
using namespace RecuperacionLlamadas;

namespace {

// A fixed moment makes the names of the copies predictable: their middle part is
// "-danado-19990307-120005".
const QDateTime Momento(QDate(1999, 3, 7), QTime(12, 0, 5));

// The line comes with its CR LF. A failed encoding is not reported here.
QByteArray Linea(const Llamada& llamada)
{
    return ArchivoLlamadas::CodificarLinea(llamada).Valor;
}

/** A literal's bytes, the NULs inside included. */
template<qsizetype N>
QByteArray Crudos(const char (&texto)[N])
{
    // The array's length is used, less its final NUL; a constructor given just the pointer would
    // stop at the first NUL inside.
    return QByteArray(texto, N - 1);
}

// Hidden and system entries are listed too, so that a stray temporary file or a broken link would
// change the count.
QStringList Archivos(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

} // namespace

// Follows the repair of a damaged log through its steps: picking out the calls that can be read,
// saving the damaged bytes under a free name, reading the log again before it is rewritten, and
// wording the result for the user.
class PruebaRecuperacionLlamadas : public QObject
{
    Q_OBJECT

private slots:
    void recuperar_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Llamadas>("llamadas");
        QTest::addColumn<QVector<int>>("danadas");
        // Readable calls beyond what the list admits. They are counted apart from the damaged
        // lines, whose numbers start at 1.
        QTest::addColumn<int>("sobrantes");

        const Llamadas tres = Tres();
        const QByteArray a = Linea(tres.at(0));
        const QByteArray b = Linea(tres.at(1));
        const QByteArray c = Linea(tres.at(2));
        // Half a line and no break, as an interrupted write would leave it.
        const QByteArray cortada = c.left(c.size() / 2);
        // Its other fields are well formed; the hour 25 alone spoils the line.
        const QByteArray mala("#1999-05-24#,#25:00:00#,#00:01:01#,61,20,\"Metropolitana\"\r\n");

        QTest::newRow("archivo vacío") << QByteArray() << Llamadas() << QVector<int>() << 0;
        QTest::newRow("archivo entero") << (a + b + c) << tres << QVector<int>() << 0;
        QTest::newRow("última línea cortada por un choque")
            << (a + b + cortada) << Llamadas{tres.at(0), tres.at(1)} << QVector<int>{3} << 0;
        // As today's append leaves it: the torn line closed with CR LF and the next call after it.
        QTest::newRow("línea cortada y una llamada añadida detrás")
            << (a + cortada + "\r\n" + b) << Llamadas{tres.at(0), tres.at(1)} << QVector<int>{2}
            << 0;
        QTest::newRow("línea mala en medio")
            << (a + mala + c) << Llamadas{tres.at(0), tres.at(2)} << QVector<int>{2} << 0;
        // The two blank lines are 1 and 2 and the good call is 3, so the bad one is 4. Blank lines
        // move the numbering but are not damage themselves.
        QTest::newRow("líneas en blanco cuentan como líneas")
            << (QByteArray("\r\n   \r\n") + a + mala + QByteArray("\r\n") + c)
            << Llamadas{tres.at(0), tres.at(2)} << QVector<int>{4} << 0;
        QTest::newRow("saltos de línea LF, CR y CR CR LF")
            << (a.chopped(2) + "\n" + mala.chopped(2) + "\r" + b.chopped(2) + "\r\r\n" + c) << tres
            << QVector<int>{2} << 0;
        // The literal is split after \x7f because E is a hexadecimal digit and would be taken into
        // the escape. The bytes form three lines: the first ends at LF, the second at CR LF, and
        // the third has no break.
        QTest::newRow("basura binaria")
            << Crudos("\x7f"
                      "ELF\x02\x01\x01\0\0\0\n\xff\xfe\x00#,,,\r\n\x01\x02\x03")
            << Llamadas() << QVector<int>{1, 2, 3} << 0;
        QTest::newRow("basura binaria entre llamadas")
            << (a + Crudos("\0\0\0\xff\xd8\xff\xe0\r\n") + b) << Llamadas{tres.at(0), tres.at(1)}
            << QVector<int>{2} << 0;
        QTest::newRow("solo líneas malas") << (mala + "esto no es una llamada\r\n" + cortada)
                                           << Llamadas() << QVector<int>{1, 2, 3} << 0;
        // A surplus field spoils the line; it is not dropped to save the first six.
        QTest::newRow("una línea con siete campos")
            << (a + b.chopped(2) + ",\"otra\"\r\n" + c) << Llamadas{tres.at(0), tres.at(2)}
            << QVector<int>{2} << 0;

        QByteArray llenas;
        Llamadas caben;
        // Fills the list exactly, with the bytes and the expected calls alternating in step: odd
        // turns add the first call, even turns the second.
        for (int i = 0; i < MaximoLlamadas; ++i) {
            llenas += (i % 2 ? a : b);
            caben += tres.at(i % 2 ? 0 : 1);
        }
        QTest::newRow("más llamadas de las que caben en la lista")
            << (llenas + c + c + c) << caben << QVector<int>() << 3;
        // Lines past the limit are still examined. The call that does not fit is line
        // MaximoLlamadas + 1, so the bad one is MaximoLlamadas + 2.
        QTest::newRow("más de las que caben, con una mala detrás")
            << (llenas + c + mala) << caben << QVector<int>{MaximoLlamadas + 2} << 1;
    }

    void recuperar()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Llamadas, llamadas);
        QFETCH(QVector<int>, danadas);
        QFETCH(int, sobrantes);
        const Recuperacion recuperacion = Recuperar(bytes);
        QVERIFY(recuperacion.Correcta);
        QCOMPARE(recuperacion.Bytes, bytes);
        QCOMPARE(recuperacion.Lista.size(), llamadas.size());
        QCOMPARE(recuperacion.Lista, llamadas);
        QCOMPARE(recuperacion.LineasDanadas, danadas);
        QCOMPARE(recuperacion.Sobrantes, sobrantes);
        QCOMPARE(recuperacion.Danado(), !danadas.isEmpty() || sobrantes > 0);

        // The reader of whole files agrees: it fails exactly when something is left out, and at
        // the first line left out.
        const ArchivoLlamadas::Lectura entera = ArchivoLlamadas::LeerBytes(bytes);
        QCOMPARE(entera.Correcta, !recuperacion.Danado());
        // The line is compared only when no call was left over. With a full list the whole reader
        // stops at the first call that does not fit, which may come before the first damaged line,
        // as in the last row.
        if (!danadas.isEmpty() && sobrantes == 0)
            QCOMPARE(entera.Linea, danadas.first());
    }

    void recuperarLineasEstropeadasAlAzar()
    {
        // Random logs with random lines spoilt in random ways: the good calls come back in order,
        // the spoilt lines are named, whatever the calls hold.
        QRandomGenerator azar(20261220);
        for (int ronda = 0; ronda < 200; ++ronda) {
            // The upper bound is left out, so a log has between 1 and 59 calls.
            const Llamadas lista = GeneradorLlamadas::Lista(azar.generate(), azar.bounded(1, 60));
            QByteArray bytes;
            Llamadas esperadas;
            QVector<int> danadas;
            for (int i = 0; i < lista.size(); ++i) {
                QByteArray linea = Linea(lista.at(i));
                QVERIFY(!linea.isEmpty());
                if (azar.bounded(4) == 0) {
                    switch (azar.bounded(3)) {
                    case 0: { // cut short before the tariff, the line break kept
                        // Starting from -1, five searches give the position of the fifth comma.
                        // The cut leaves at least one byte, since an empty line would count as
                        // blank and not as damaged, and at most the text before that comma, so the
                        // tariff is missing.
                        qsizetype quinta = -1;
                        for (int coma = 0; coma < 5; ++coma)
                            quinta = linea.indexOf(',', quinta + 1);
                        linea = linea.left(azar.bounded(1, static_cast<int>(quinta) + 1)) + "\r\n";
                        break;
                    }
                    case 1: // a field that is no number
                        // Replaces the commas throughout, so the fields after the first begin with
                        // an x.
                        linea.replace(',', ",x");
                        break;
                    default: // bytes of no text at all
                        // The last two bytes are the CR LF and stay. The new ones lie from 0x80 to
                        // 0xFF, where there is no digit, comma or line break, so the line remains
                        // one line and the numbering holds.
                        for (int k = 0; k < linea.size() - 2; ++k)
                            linea[k] = static_cast<char>(azar.bounded(128, 256));
                    }
                    danadas.append(i + 1);
                } else {
                    esperadas.append(lista.at(i));
                }
                bytes += linea;
            }
            const Recuperacion recuperacion = Recuperar(bytes);
            QCOMPARE(recuperacion.Lista, esperadas);
            QCOMPARE(recuperacion.LineasDanadas, danadas);
        }
    }

    void recuperarArchivo()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        // Nothing has been written yet, so this is the reading of a missing file: it has to fail
        // with the path in its reason, in the platform's own form.
        const Recuperacion falta = RecuperarArchivo(ruta);
        QVERIFY(!falta.Correcta);
        QVERIFY(falta.Lista.isEmpty());
        QVERIFY2(falta.Motivo.contains(QDir::toNativeSeparators(ruta)), qPrintable(falta.Motivo));

        const QByteArray bytes = Linea(Tres().at(0)) + "basura\r\n";
        QVERIFY(EscribirBytes(ruta, bytes));
        const Recuperacion leida = RecuperarArchivo(ruta);
        QVERIFY(leida.Correcta);
        QCOMPARE(leida.Bytes, bytes);
        QCOMPARE(leida.Lista, Llamadas{Tres().at(0)});
        QCOMPARE(leida.LineasDanadas, QVector<int>{2});
    }

    // The moment goes before the last extension. Number 1 adds nothing to the name, and later ones
    // add a suffix such as "-2". A dot at the very start does not begin an extension, so ".rdl"
    // counts as a name without one.
    void nombreCopia_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("copia");
        QTest::newRow("llamadas.rdl")
            << "llamadas.rdl" << 1 << "llamadas-danado-19990307-120005.rdl";
        QTest::newRow("segunda copia del mismo segundo")
            << "llamadas.rdl" << 2 << "llamadas-danado-19990307-120005-2.rdl";
        QTest::newRow("sin extensión") << "registro" << 1 << "registro-danado-19990307-120005";
        QTest::newRow("varios puntos")
            << "copia.de.mayo.csv" << 1 << "copia.de.mayo-danado-19990307-120005.csv";
        QTest::newRow("nombre que empieza por punto")
            << ".rdl" << 3 << ".rdl-danado-19990307-120005-3";
    }

    void nombreCopia()
    {
        QFETCH(QString, nombre);
        QFETCH(int, numero);
        QFETCH(QString, copia);
        QTemporaryDir carpeta;
        QCOMPARE(NombreCopia(carpeta.filePath(nombre), Momento, numero), carpeta.filePath(copia));
    }

    void guardarCopiaNoSustituyeNingunArchivo()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        // Ends in a torn line without a break, since the copy has to keep the bytes exactly and
        // not tidy them.
        const QByteArray bytes = Linea(Tres().at(0)) + "#1999-05-2";
        // The first name holds an earlier copy, the second a link to a file that must not appear.
        const QString primera = NombreCopia(ruta, Momento, 1);
        QVERIFY(EscribirBytes(primera, "copia anterior"));
        const QString destinoEnlace = carpeta.filePath(QStringLiteral("no-debe-existir"));
        // The link points to nothing, so an existence check that follows links would call its name
        // free, and writing through it would create the target. The copy has to pass over it.
        QVERIFY(QFile::link(destinoEnlace, NombreCopia(ruta, Momento, 2)));

        const Copia copia = GuardarCopia(ruta, bytes, Momento);
        QVERIFY2(copia.Correcta, qPrintable(copia.Motivo));
        // The first two names are taken, so the copy goes to the third. The next copy below then
        // finds that one taken as well and moves on to the fourth.
        QCOMPARE(copia.Ruta, NombreCopia(ruta, Momento, 3));
        QCOMPARE(Bytes(copia.Ruta), bytes);
        QCOMPARE(Bytes(primera), QByteArray("copia anterior"));
        QVERIFY(!QFileInfo::exists(destinoEnlace));

        const Copia otra = GuardarCopia(ruta, "otra vez", Momento);
        QVERIFY(otra.Correcta);
        QCOMPARE(otra.Ruta, NombreCopia(ruta, Momento, 4));
        QCOMPARE(Bytes(copia.Ruta), bytes);
    }

    void guardarCopiaEnDiscoLleno()
    {
        SistemaArchivosPequeno disco(64);
        // Without the small file system the disk cannot be filled, so the test is skipped and does
        // not fail.
        if (!disco.Montado())
            QSKIP("Hace falta ser root para montar un tmpfs pequeño.");
        const QString ruta = disco.Carpeta() + QStringLiteral("/llamadas.rdl");
        QByteArray bytes;
        for (int i = 0; i < 400; ++i)
            bytes += Linea(Tres().at(i % 3));
        bytes += "#1999-05-2";
        // The log has to be written before the disk is filled, or there would be no room for it.
        QVERIFY(EscribirBytes(ruta, bytes));
        QVERIFY(disco.Llenar());

        const Copia copia = GuardarCopia(ruta, bytes, Momento);
        QVERIFY(!copia.Correcta);
        QVERIFY2(copia.Motivo.contains(QStringLiteral("copia")), qPrintable(copia.Motivo));
        QVERIFY2(!QFileInfo::exists(NombreCopia(ruta, Momento)), "no half copy is left behind");
        QCOMPARE(Bytes(ruta), bytes);

        // Nor may a rewrite go ahead once the file holds what no copy holds.
        const Relectura relectura = ReleerParaReescribir(ruta, bytes.left(100), Momento);
        QVERIFY(!relectura.Correcta);
        QVERIFY(!relectura.Motivo.isEmpty());
    }

    void guardarCopiaQueFalla_data()
    {
        // The operation travels as an int, which Qt Test can hold in a column without registering
        // the enumeration.
        QTest::addColumn<int>("operacion");
        QTest::addColumn<bool>("queda"); ///< the copy is there, whole, not yet sure on disk
        using Op = ErroresInyectados::Operacion;
        QTest::newRow("al crearla") << int(Op::Creacion) << false;
        QTest::newRow("al escribirla") << int(Op::Escritura) << false;
        QTest::newRow("al llevarla al disco") << int(Op::Sincronizacion) << false;
        // By then the file itself is written and synchronised; what fails is securing its entry in
        // the folder. The copy is reported as failed, yet it stays.
        QTest::newRow("al asegurar su carpeta") << int(Op::Carpeta) << true;
    }

    void guardarCopiaQueFalla()
    {
        // A copy that fails is said so, leaves no half copy, and keeps the damaged log from
        // being rewritten.
        QFETCH(int, operacion);
        QFETCH(bool, queda);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const QByteArray bytes = Linea(Tres().at(0)) + "basura\r\n";
        QVERIFY(EscribirBytes(ruta, bytes));
        // The failure is tied to the name of the first copy. A second copy is named
        // "...120005-2.rdl", which does not contain this text and so is not affected.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion(operacion), ENOSPC,
                                    QStringLiteral("-danado-19990307-120005.rdl"));
        // A failed check returns from the test at once, so the injected error is removed by a
        // guard; otherwise it would reach the tests that follow.
        const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
        const Copia copia = GuardarCopia(ruta, bytes, Momento);
        QVERIFY(!copia.Correcta);
        QVERIFY2(copia.Motivo.contains(QStringLiteral("espacio")), qPrintable(copia.Motivo));
        QCOMPARE(QFileInfo::exists(NombreCopia(ruta, Momento)), queda);
        QCOMPARE(Bytes(ruta), bytes);
        // Without a copy (the one left over is not known to the caller), no rewrite.
        const Relectura relectura = ReleerParaReescribir(ruta, QByteArray(), Momento);
        // If the first copy left no file, its name is tried again and meets the same error. If it
        // stayed, the name is taken, the next one is used, and the reading goes through with a new
        // copy.
        QCOMPARE(relectura.Correcta, queda);
        if (queda)
            QVERIFY(!relectura.CopiaNueva.isEmpty());
    }

    // A copy covers the log while the log still begins with the copied bytes and what follows is
    // whole, readable calls that start on a line of their own. Then a rewrite drops nothing that
    // the copy lacks.
    void copiaCubre_data()
    {
        QTest::addColumn<QByteArray>("copiados");
        QTest::addColumn<QByteArray>("actuales");
        QTest::addColumn<bool>("cubre");
        const QByteArray a = Linea(Tres().at(0));
        const QByteArray b = Linea(Tres().at(1));
        const QByteArray mala("basura\r\n");
        const QByteArray cortada = b.left(20);
        QTest::newRow("el mismo archivo") << (a + mala) << (a + mala) << true;
        QTest::newRow("una llamada añadida") << (a + mala) << (a + mala + b) << true;
        QTest::newRow("línea cortada cerrada y una llamada añadida")
            << (a + cortada) << (a + cortada + "\r\n" + b) << true;
        // The added LF completes the break that the CR began, so the copied line has not changed.
        QTest::newRow("CR de la copia y LF añadido")
            << (a + "basura\r") << (a + "basura\r\n" + b) << true;
        QTest::newRow("copia vacía y una llamada añadida") << QByteArray() << b << true;
        QTest::newRow("una línea mala añadida") << (a + mala) << (a + mala + b + mala) << false;
        // The added bytes complete the torn line into a good call. It still does not count as
        // covered, because the last copied line is no longer the same.
        QTest::newRow("la línea cortada sigue sin salto")
            << (a + cortada) << (a + cortada + b.mid(20)) << false;
        // Whole by itself, but glued to the copy's last line it has changed that line.
        QTest::newRow("una llamada pegada a la última línea sin salto")
            << (a + "basura") << (a + "basura" + b) << false;
        QTest::newRow("archivo cambiado en medio") << (a + mala + b) << (b + mala + b) << false;
        QTest::newRow("archivo más corto") << (a + mala + b) << (a + mala) << false;
        // The torn line is the first 20 bytes of the second call, so the log does begin with the
        // copied bytes; what comes after them continues a line and does not start one.
        QTest::newRow("línea cortada apartada por el que añade")
            << (a + cortada) << (a + b) << false;
    }

    void copiaCubre()
    {
        QFETCH(QByteArray, copiados);
        QFETCH(QByteArray, actuales);
        QFETCH(bool, cubre);
        QCOMPARE(CopiaCubre(copiados, actuales), cubre);
    }

    void releerParaReescribir()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const QByteArray a = Linea(Tres().at(0));
        const QByteArray b = Linea(Tres().at(1));
        const QByteArray copiados = a + "basura\r\n";
        // The log already has one call more than the bytes that are about to be copied, as if
        // another program had added it after the damage was read.
        QVERIFY(EscribirBytes(ruta, copiados + b));
        const Copia primera = GuardarCopia(ruta, copiados, Momento);
        QVERIFY(primera.Correcta);

        // Only a call appended since: the first copy holds all that the rewrite drops.
        const Relectura igual = ReleerParaReescribir(ruta, copiados, Momento);
        QVERIFY2(igual.Correcta, qPrintable(igual.Motivo));
        QVERIFY(igual.CopiaNueva.isEmpty());
        QCOMPARE(igual.Lectura.Lista, (Llamadas{Tres().at(0), Tres().at(1)}));
        // The log and its first copy; no second copy was made.
        QCOMPARE(Archivos(carpeta.path()).size(), 2);

        // A new damaged line: it is copied before anything is rewritten.
        const QByteArray ahora = copiados + b + "otra basura\r\n";
        QVERIFY(EscribirBytes(ruta, ahora));
        const Relectura otra = ReleerParaReescribir(ruta, copiados, Momento);
        QVERIFY2(otra.Correcta, qPrintable(otra.Motivo));
        QVERIFY(!otra.CopiaNueva.isEmpty());
        // The moment is the same as for the first copy, so a free name has to be found and the
        // earlier copy left as it was.
        QVERIFY(otra.CopiaNueva != primera.Ruta);
        QCOMPARE(Bytes(otra.CopiaNueva), ahora);
        QCOMPARE(Bytes(primera.Ruta), copiados);
        // The numbers refer to the log as it is now: call, bad line, call, bad line.
        QCOMPARE(otra.Lectura.LineasDanadas, (QVector<int>{2, 4}));
        // Reading again prepares a rewrite but does not change the log.
        QCOMPARE(Bytes(ruta), ahora);

        QVERIFY(QFile::remove(ruta));
        const Relectura falta = ReleerParaReescribir(ruta, copiados, Momento);
        QVERIFY(!falta.Correcta);
        QVERIFY(falta.Motivo.contains(QStringLiteral("No existe")));
    }

    void textoLineas_data()
    {
        QTest::addColumn<QVector<int>>("lineas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna") << QVector<int>() << "";
        QTest::newRow("una") << QVector<int>{3} << "la línea 3";
        QTest::newRow("dos") << QVector<int>{3, 501} << "las líneas 3 y 501";
        QTest::newRow("tres") << QVector<int>{3, 7, 9} << "las líneas 3, 7 y 9";
        QTest::newRow("diez") << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                              << "las líneas 1, 2, 3, 4, 5, 6, 7, 8, 9 y 10";
        // Up to ten lines are named in full. With twelve, the first ten are named and the other
        // two are given as a number.
        QTest::newRow("doce") << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                              << "las líneas 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 y otras 2";
    }

    void textoLineas()
    {
        QFETCH(QVector<int>, lineas);
        QFETCH(QString, texto);
        QCOMPARE(TextoLineas(lineas), texto);
    }

    void textoRecuperacion_data()
    {
        QTest::addColumn<int>("buenas");
        QTest::addColumn<QVector<int>>("danadas");
        QTest::addColumn<int>("sobrantes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("una buena, una mala")
            << 1 << QVector<int>{2} << 0 << "Se puede leer 1 llamada. No se puede leer la línea 2.";
        QTest::newRow("varias malas")
            << 498 << QVector<int>{3, 501} << 0
            << "Se pueden leer 498 llamadas. No se pueden leer las líneas 3 y 501.";
        // The limit is written out in the expected texts, so a change of MaximoLlamadas has to be
        // made here as well. The rows also cover singular and plural for the calls, the lines and
        // those that do not fit.
        QTest::newRow("una que no cabe") << MaximoLlamadas << QVector<int>() << 1
                                         << "Se pueden leer 32766 llamadas. Otra llamada no cabe "
                                            "en la lista, que admite 32766.";
        QTest::newRow("malas y varias que no caben")
            << MaximoLlamadas << QVector<int>{7} << 12
            << "Se pueden leer 32766 llamadas. No se puede leer la línea 7. Otras 12 llamadas no "
               "caben en la lista, que admite 32766.";
    }

    void textoRecuperacion()
    {
        QFETCH(int, buenas);
        QFETCH(QVector<int>, danadas);
        QFETCH(int, sobrantes);
        QFETCH(QString, texto);
        Recuperacion recuperacion;
        recuperacion.Correcta = true;
        // The result is filled in by hand, with one call repeated, because the text gives the
        // number of calls and not their contents.
        recuperacion.Lista = Llamadas(buenas, Tres().at(0));
        recuperacion.LineasDanadas = danadas;
        recuperacion.Sobrantes = sobrantes;
        QCOMPARE(TextoRecuperacion(recuperacion), texto);
    }
};

QTEST_GUILESS_MAIN(PruebaRecuperacionLlamadas)
#include "PruebaRecuperacionLlamadas.moc"
