// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"
#include "disk/ErroresInyectados.h"
#include "support/core/GeneradorLlamadas.h"
#include "support/core/RelojSimulado.h"
#include "support/core/SistemaArchivosPequeno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace ArchivoLlamadas;

// Checks the call log code end to end: encoding calls to text lines, reading them back, and
// rewriting, appending, emptying and copying the file that holds them. Results are compared byte
// for byte with reference files, through round trips, or against error messages and the line
// number they give. The later tests make the disk or the path fail, through injected errors, a
// tiny file system, FIFOs, links and folders, and check that the old contents survive. Tests that
// write work in a temporary folder or file system of their own; injected errors outlive a call, so
// they are removed before the results are checked.
Q_DECLARE_METATYPE(Llamada)

namespace {

// Builds the expected value from text and leaves the type conversions to ValorFecha and Dinero.
// `fecha` may be a date alone or a date with a time of day. The amount is given in
// ten-thousandths, so 456000 stands for 45.6.
Llamada Hacer(const char* fecha, const char* hora, const char* duracion, qint16 segundos,
              qint64 diezmilesimas, const QString& tarifa)
{
    Llamada llamada;
    // Tries the longer form first. "1999-05-23" has no time, does not match the format and gives
    // an invalid QDateTime, which sends the next statement to the date-only branch.
    const QDateTime fh =
        QDateTime::fromString(QString::fromLatin1(fecha), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    llamada.Fecha = fh.isValid() ? ValorFecha::DesdeQDateTime(fh)
                                 : ValorFecha::DesdeFecha(QDate::fromString(
                                       QString::fromLatin1(fecha), QStringLiteral("yyyy-MM-dd")));
    llamada.Hora = ValorFecha::DesdeHora(
        QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm:ss")));
    llamada.Duracion = ValorFecha::DesdeHora(
        QTime::fromString(QString::fromLatin1(duracion), QStringLiteral("HH:mm:ss")));
    llamada.Segundos = segundos;
    llamada.Importe = Dinero::DesdeDiezmilesimas(diezmilesimas);
    llamada.Tarifa = tarifa;
    return llamada;
}

// Gives a marker text when the file cannot be opened, so a missing file is not mistaken for an
// empty one: an empty log compares equal to QByteArray(), a log that is gone does not.
QByteArray Contenido(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return QByteArray("<no se puede abrir>");
    return archivo.readAll();
}

// Replaces whatever the file held. The QFile closes on return, so the bytes have left its buffer
// before the caller goes on to use the path.
bool Poner(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           archivo.write(bytes) == bytes.size();
}

// The macro has to be a string literal, since it is joined to "/" at compile time. The build must
// define it as the folder of the reference files.
QString Referencia(const char* nombre)
{
    return QStringLiteral(TARIMETRO_TEST_DATA "/") + QString::fromLatin1(nombre);
}

// One complete line of 58 bytes: 46 before the tariff text, counting its opening quote, 10 letters
// of tariff, and then the closing quote, CR and LF. Several tests cut it at fixed distances from
// its end, so a change of length or ending here changes what they cut.
QByteArray LineaEjemplo()
{
    return QByteArrayLiteral("#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n");
}

// Serves failure messages alone. A list that cannot be encoded yields the reason for that instead,
// so the message still says something.
QString Describir(const Llamadas& lista)
{
    const ResultadoDe<QByteArray> bytes = Codificar(lista);
    return bytes.Correcta ? QString::fromLatin1(bytes.Valor) : bytes.Motivo;
}

} // namespace

// QTest runs the private slots one after another. A slot whose name ends in _data fills a table
// first, and the slot of the same name without that ending then runs once per row; QFETCH finds
// the columns by name and type, so both must agree with addColumn.
class PruebaArchivoLlamadas : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a reference file with the list it stands for. The test uses the pair in both
    // directions, so a row must hold exactly the bytes the writer produces and not just something
    // the reader accepts.
    void EscrituraIgualALaReferencia_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<Llamadas>("lista");

        QTest::newRow("llamada provincial del ejemplo")
            << Referencia("linea-ejemplo.rdl")
            << Llamadas{Hacer("1999-05-23", "14:05:03", "00:05:23", 323, 456000,
                              QStringLiteral("Provincial"))};
        // 1000000, 456000 and 123456 ten-thousandths are 100, 45.6 and 12.3456: none, one and four
        // decimals, which shows that zeros at the end are dropped and that the fourth decimal is
        // kept.
        QTest::newRow("importe entero, con un decimal y con cuatro")
            << Referencia("importes.rdl")
            << Llamadas{Hacer("1999-05-24", "09:00:00", "00:10:00", 600, 1000000,
                              QStringLiteral("Metropolitana")),
                        Hacer("1999-05-24", "10:00:00", "00:05:23", 323, 456000,
                              QStringLiteral("Provincial")),
                        Hacer("1999-05-24", "11:00:00", "00:01:00", 60, 123456,
                              QStringLiteral("Interprovincial"))};
        // Here `fecha` carries a time, so Hacer takes its first branch and the date field holds a
        // time of day as well. The writer must not drop it.
        QTest::newRow("fecha con hora del día tras una edición")
            << Referencia("fecha-con-hora.rdl")
            << Llamadas{Hacer("1999-05-23 10:30:00", "10:30:00", "00:02:00", 120, 75000,
                              QStringLiteral("Metropolitana"))};
        // 32767 is the largest qint16, and 9 h 6 min 7 s is the same length: 32400 + 360 + 7.
        QTest::newRow("segundos 32767")
            << Referencia("segundos-maximos.rdl")
            << Llamadas{Hacer("1999-06-01", "08:00:00", "09:06:07", 32767, 12345600,
                              QStringLiteral("Interprovincial"))};
        // The comma stands inside the quotes, so a reader that split the line at each comma would
        // find seven fields. Midnight, a zero length and a zero amount must also be written out
        // and not left empty.
        QTest::newRow("coma dentro de la tarifa, hora y duración cero")
            << Referencia("tarifa-con-coma.rdl")
            << Llamadas{Hacer("1999-06-02", "00:00:00", "00:00:00", 0, 0,
                              QStringLiteral("Provincial, con descuento"))};
        // The ñ is one byte in Latin-1 and two in UTF-8, so the byte comparison fails if the
        // writer uses the wrong encoding.
        QTest::newRow("tarifa con eñe en Latin-1")
            << Referencia("tarifa-latin1.rdl")
            << Llamadas{Hacer("1999-07-04", "18:30:00", "00:00:30", 30, 32500,
                              QStringLiteral("Tarifa española"))};
        QTest::newRow("lista vacía, cero bytes") << Referencia("vacio.rdl") << Llamadas{};
    }

    // Writes the list and compares bytes, then reads the reference itself and not the file just
    // written. A mistake that writer and reader shared would pass a round trip but not this.
    void EscrituraIgualALaReferencia()
    {
        QFETCH(QString, referencia);
        QFETCH(Llamadas, lista);
        const QByteArray esperado = Contenido(referencia);

        QTemporaryDir carpeta;
        // A log and a ".csv" export of the same list are the same bytes.
        for (const QString& nombre : {QStringLiteral("lista.rdl"), QStringLiteral("lista.csv")}) {
            const QString ruta = carpeta.filePath(nombre);
            const Escritura escritura = Escribir(ruta, lista);
            QVERIFY2(escritura.Correcta, qPrintable(escritura.Motivo));
            QCOMPARE(Contenido(ruta), esperado);
        }

        const Lectura lectura = Leer(referencia);
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        QCOMPARE(lectura.Lista, lista);
    }

    // Covers input that the writer does not produce itself but the reader takes. The expected list
    // is built by hand, since writing it back would not give these bytes.
    void LecturaTolerante()
    {
        // Spaces before fields, ".5", an unquoted tariff, LF alone, a blank line,
        // #1899-12-30# for zero and a last line without its line break.
        const Lectura lectura = Leer(Referencia("tolerante.rdl"));
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        // Also covers negative numbers: -5 seconds, and -2500 ten-thousandths, which is -0.25.
        Llamada cero =
            Hacer("1899-12-30", "00:00:00", "00:00:00", -5, -2500, QStringLiteral("Metropolitana"));
        // Replaces the date that Hacer worked out with the plain number 0.0, so the expected value
        // does not depend on the date conversion for 1899-12-30.
        cero.Fecha = ValorFecha(0.0);
        const Llamadas esperado{
            Hacer("1999-05-23", "14:05:03", "00:05:23", 323, 5000, QStringLiteral("Provincial")),
            cero, Hacer("1999-12-31 23:59:59", "23:59:59", "23:59:59", -32768, 5000, QString())};
        // The last call has -32768, the smallest qint16, and a null QString as its tariff. QString
        // compares null and empty as equal, so it does not matter which of the two the reader
        // returns.
        QCOMPARE(lectura.Lista, esperado);
    }

    // Fixes how the seconds field becomes a whole number: halves go to the even neighbour, so 2.5
    // gives 2 and 3.5 gives 4. The limits apply after rounding, so 32766.7 is accepted as 32767.
    void SegundosConvertidos_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("segundos");

        QTest::newRow("máximo") << QByteArray("32767") << 32767;
        QTest::newRow("mínimo") << QByteArray("-32768") << -32768;
        QTest::newRow("con signo más") << QByteArray("+7") << 7;
        QTest::newRow("espacios detrás") << QByteArray("12   ") << 12;
        QTest::newRow("medio hacia el par de abajo") << QByteArray("2.5") << 2;
        QTest::newRow("medio hacia el par de arriba") << QByteArray("3.5") << 4;
        QTest::newRow("decimales que redondean dentro") << QByteArray("32766.7") << 32767;
    }

    // Puts the text in as the fourth field of a line that is otherwise valid, so a failure can
    // come from nothing but the seconds.
    void SegundosConvertidos()
    {
        QFETCH(QByteArray, texto);
        QFETCH(int, segundos);
        const Lectura lectura =
            LeerBytes("#1999-05-23#,#14:05:03#,#00:05:23#," + texto + ",1,\"Provincial\"\r\n");
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        QCOMPARE(lectura.Lista.size(), 1);
        // The cast to int is needed because QCOMPARE wants the same type on both sides, and the
        // column is an int.
        QCOMPARE(int(lectura.Lista.first().Segundos), segundos);
    }

    // Each row is one broken input and the number, counted from 1, of the line that must be
    // blamed. Rows with good lines in front show that the number follows the input and is not
    // fixed at 1.
    void FallosDeLectura_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("linea");

        const QByteArray buena = LineaEjemplo();
        QTest::newRow("llamada cortada por el final del archivo")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323") << 1;
        QTest::newRow("segunda línea sin tarifa")
            << buena + "#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6\r\n"
            << 2;
        QTest::newRow("línea de una sola fecha") << buena + buena + "#1999-05-23#\r\n" << 3;
        QTest::newRow("día que no existe")
            << QByteArray("#1999-02-30#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n") << 1;
        // The last second of the day is 23:59:59. 24:00:00 is refused and not carried over to the
        // next day.
        QTest::newRow("hora 24:00:00")
            << QByteArray("#1999-05-23#,#24:00:00#,#00:05:23#,323,45.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("minuto 60")
            << QByteArray("#1999-05-23#,#14:60:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("fecha sin almohadillas")
            << QByteArray("1999-05-23,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("almohadilla sin cerrar")
            << buena + "#1999-05-23#,#14:05:03,#00:05:23,323,45.6,\"Provincial\"\r\n"
            << 2;
        QTest::newRow("texto en una fecha")
            << QByteArray("#ayer#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("segundos que no son número")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,3x3,45.6,\"Provincial\"\r\n") << 1;
        // An empty number is an error and is not read as zero; the empty amount further down
        // follows the same rule.
        QTest::newRow("segundos vacíos")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,,45.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("segundos 32768")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,32768,45.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("segundos -32769")
            << buena + "#1999-05-23#,#14:05:03#,#00:05:23#,-32769,45.6,\"Provincial\"\r\n"
            << 2;
        // 32767.5 lies halfway between 32767 and 32768 and goes to the even one, 32768, which a
        // qint16 cannot hold. A limit check on the truncated value would let it through.
        QTest::newRow("segundos que redondean fuera")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,32767.5,45.6,\"Provincial\"\r\n")
            << 1;
        QTest::newRow("importe que no es número")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,4x5.6,\"Provincial\"\r\n") << 1;
        QTest::newRow("importe vacío")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,,\"Provincial\"\r\n") << 1;
        QTest::newRow("comilla de la tarifa sin cerrar")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\r\n") << 1;
        // Whatever follows the sixth field makes the line invalid. It is not silently ignored.
        QTest::newRow("séptimo campo")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\",1\r\n") << 1;
    }

    // Each row breaks one field and gives the whole message. The message quotes the field as it
    // stands in the file, with its # signs, so the user can search for it.
    void MotivoDeCadaCampo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("fecha") << QByteArray("#ayer#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"")
                               << QStringLiteral("Línea 1: la fecha «#ayer#» no es válida.");
        QTest::newRow("hora") << QByteArray("#1999-05-23#,#24:00:00#,#00:05:23#,323,45.6,\"P\"")
                              << QStringLiteral("Línea 1: la hora «#24:00:00#» no es válida.");
        QTest::newRow("duración") << QByteArray("#1999-05-23#,#14:05:03#,#00:5x:23#,323,45.6,\"P\"")
                                  << QStringLiteral(
                                         "Línea 1: la duración «#00:5x:23#» no es válida.");
        QTest::newRow("segundos") << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,3x3,45.6,\"P\"")
                                  << QStringLiteral("Línea 1: los segundos «3x3» no son válidos.");
        QTest::newRow("importe") << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,1x0,\"P\"")
                                 << QStringLiteral("Línea 1: el importe «1x0» no es válido.");
    }
    void MotivoDeCadaCampo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, motivo);
        QCOMPARE(LeerBytes(bytes).Motivo, motivo);
    }

    // Runs each input twice, first from memory and then from a file, to show that both paths give
    // the same line and the same reason.
    void FallosDeLectura()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, linea);

        const Lectura lectura = LeerBytes(bytes);
        QVERIFY(!lectura.Correcta);
        // A failed read hands back no calls at all, not even the good lines before the broken one,
        // so a caller cannot take part of a log for the whole.
        QVERIFY(lectura.Lista.isEmpty());
        QCOMPARE(lectura.Linea, linea);
        QVERIFY2(lectura.Motivo.startsWith(QStringLiteral("Línea %1: ").arg(linea)),
                 qPrintable(lectura.Motivo));

        // From a file the message names the file as well, once.
        QTemporaryDir carpeta;
        // The ñ in the name also checks that a file name outside ASCII comes through the message
        // unchanged.
        const QString ruta = carpeta.filePath(QStringLiteral("dañado.rdl"));
        QVERIFY(Poner(ruta, bytes));
        const Lectura desdeArchivo = Leer(ruta);
        QVERIFY(!desdeArchivo.Correcta);
        QCOMPARE(desdeArchivo.Linea, linea);
        QCOMPARE(desdeArchivo.Archivo, ruta);
        QVERIFY(desdeArchivo.Motivo.contains(lectura.Motivo));
        // Mensaje fills the name into the caller's template. The count of one below guards against
        // the reason repeating a name that the template already shows.
        const QString mensaje = desdeArchivo.Mensaje(QStringLiteral("No se puede abrir %1"));
        QCOMPARE(mensaje.count(QStringLiteral("dañado.rdl")), 1);
        QVERIFY2(mensaje.contains(lectura.Motivo), qPrintable(mensaje));
    }

    void ArchivoQueNoExiste()
    {
        QTemporaryDir carpeta;
        const Lectura lectura = Leer(carpeta.filePath(QStringLiteral("llamadas.rdl")));
        QVERIFY(!lectura.Correcta);
        QCOMPARE(lectura.Linea, 0);
        QVERIFY(!lectura.Motivo.isEmpty());
        QCOMPARE(lectura.Mensaje(QStringLiteral("%1")).count(QStringLiteral("llamadas.rdl")), 1);
    }

    // No bytes at all is a valid log without calls. This has to agree with the writer, which turns
    // an empty list into an empty file.
    void ArchivoVacioEsListaVacia()
    {
        const Lectura lectura = LeerBytes(QByteArray());
        QVERIFY(lectura.Correcta);
        QVERIFY(lectura.Lista.isEmpty());
    }

    // Tries the limit from both sides: exactly MaximoLlamadas lines are read, and one more is
    // refused with the number of the first line too many.
    void MaximoDeLlamadas()
    {
        QByteArray bytes;
        for (int i = 0; i < MaximoLlamadas; ++i)
            bytes += LineaEjemplo();
        const Lectura llena = LeerBytes(bytes);
        QVERIFY2(llena.Correcta, qPrintable(llena.Motivo));
        QCOMPARE(llena.Lista.size(), MaximoLlamadas);

        const Lectura demasiadas = LeerBytes(bytes + LineaEjemplo());
        QVERIFY(!demasiadas.Correcta);
        QCOMPARE(demasiadas.Linea, MaximoLlamadas + 1);

        Llamadas lista = llena.Lista;
        lista.append(lista.first());
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        // The limit is also kept when writing. The file must not even appear, so the refusal
        // leaves nothing on disk.
        QVERIFY(!Escribir(ruta, lista).Correcta);
        QVERIFY(!QFile::exists(ruta));

        // The meter does not make a full log unreadable by appending to it.
        QVERIFY(Poner(ruta, bytes));
        const Escritura anadida = Anadir(ruta, lista.first());
        QVERIFY(!anadida.Correcta);
        QVERIFY(!anadida.Motivo.isEmpty());
        // Comparing the whole contents shows that the refused call left no bytes at the end of the
        // full log.
        QCOMPARE(Contenido(ruta), bytes);
    }

    // The size is the seed modulo 40, so it runs from 0 to 39 calls. One file is used for the
    // whole loop: seed 40 writes an empty list over the 39 calls of seed 39, which fails if old
    // bytes are left behind.
    void IdaYVueltaDeListasAleatorias()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        for (quint32 semilla = 1; semilla <= 300; ++semilla) {
            const Llamadas lista = GeneradorLlamadas::Lista(semilla, int(semilla % 40));
            const Escritura escritura = Escribir(ruta, lista);
            QVERIFY2(escritura.Correcta, qPrintable(escritura.Motivo));
            const Lectura lectura = Leer(ruta);
            QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
            // Prints the seed and the encoded list when the two differ. The generator takes the
            // seed as its argument, so the same list can be asked for again.
            QVERIFY2(
                lectura.Lista == lista,
                qPrintable(QStringLiteral("semilla %1:\n%2").arg(semilla).arg(Describir(lista))));
        }
    }

    // Compares the two ways of formatting over fixed edge values and 20000 generated ones. The
    // smallest qint64 is in the list because its positive counterpart does not fit in a qint64, so
    // a formatter that simply flips the sign goes wrong there.
    void ImporteEscritoComoTextoArchivo()
    {
        // The writer formats amounts itself, for speed; it must agree with Dinero.
        QRandomGenerator azar(31);
        QVector<qint64> valores{0,
                                1,
                                -1,
                                5,
                                10000,
                                -10000,
                                456000,
                                123456,
                                std::numeric_limits<qint64>::max(),
                                std::numeric_limits<qint64>::min()};
        // Amounts of every size, both signs: 64 random bits shifted right by 0 to 63.
        for (int i = 0; i < 20000; ++i)
            valores.append(static_cast<qint64>(azar.generate64()) >> azar.bounded(64));
        // The empty tariff matters here: the line is split at its commas below, and a tariff with
        // a comma would add fields.
        Llamada llamada = Hacer("1999-05-23", "14:05:03", "00:05:23", 323, 0, QString());
        for (const qint64 d : valores) {
            llamada.Importe = Dinero::DesdeDiezmilesimas(d);
            const ResultadoDe<QByteArray> linea = CodificarLinea(llamada);
            QVERIFY(linea.Correcta);
            // Index 4 is the fifth field, the amount, after date, time, length and seconds.
            const QByteArray campo = linea.Valor.split(',').at(4);
            QCOMPARE(campo, llamada.Importe.TextoArchivo().toLatin1());
        }
    }

    // Steps of 37 days are longer than any month, so the day of the month keeps shifting while the
    // loop goes through the years 100 to 9999. That meets month ends and leap years without trying
    // each of the millions of days.
    void FechasDeTodosLosAnios()
    {
        // The reader counts days itself; QDate is the reference.
        for (QDate dia(100, 1, 1); dia.year() <= 9999; dia = dia.addDays(37)) {
            const QByteArray texto = "#" + dia.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() +
                                     "#,#00:00:01#,#00:00:01#,1,1,\"\"\r\n";
            const Lectura lectura = LeerBytes(texto);
            // Shows the line that failed, which contains the date to look at.
            QVERIFY2(lectura.Correcta, texto.constData());
            QCOMPARE(lectura.Lista.first().Fecha.Fecha(), dia);
        }
    }

    // A quote would end the quoted field early, a CR or LF would break the line in two, and the
    // euro sign has no place in Latin-1. The writer refuses such a tariff and does not change or
    // escape it.
    void EscritorRechazaLaTarifa_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::newRow("comillas") << QStringLiteral("La \"buena\"");
        QTest::newRow("salto de línea") << QStringLiteral("Provin\ncial");
        QTest::newRow("retorno de carro") << QStringLiteral("Provin\rcial");
        QTest::newRow("fuera de Latin-1") << QStringLiteral("Tarifa €");
    }

    // Tries the three ways a call gets written: encoding alone, a full rewrite and an append. The
    // file starts with a good line so that the last check can show that the refusal came before
    // the file was touched.
    void EscritorRechazaLaTarifa()
    {
        QFETCH(QString, tarifa);
        const Llamada llamada = Hacer("1999-05-23", "14:05:03", "00:05:23", 323, 456000, tarifa);
        const ResultadoDe<QByteArray> linea = CodificarLinea(llamada);
        QVERIFY(!linea.Correcta);
        QVERIFY(!linea.Motivo.isEmpty());

        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(ruta, LineaEjemplo()));
        const Escritura escrita = Escribir(ruta, {llamada});
        QVERIFY(!escrita.Correcta);
        QVERIFY(!escrita.Motivo.isEmpty());
        QVERIFY(!Anadir(ruta, llamada).Correcta);
        QCOMPARE(Contenido(ruta), LineaEjemplo());
    }

    // Values too large for their field are cut to the nearest limit and not refused, so the call
    // can still be logged: 40000 seconds becomes 32767, and 90000 seconds, which is 25 hours,
    // becomes 86399 or 23:59:59.
    void EscritorAcotaLoQueNoCabe()
    {
        QCOMPARE(SegundosRegistrables(40000), qint16(32767));
        QCOMPARE(SegundosRegistrables(-40000), qint16(-32768));
        QCOMPARE(SegundosRegistrables(323), qint16(323));
        QCOMPARE(DuracionRegistrable(90000).SegundosDelDia(), 86399);
        // Without the limit, 90000 seconds would run into a second day and the value would carry a
        // date, which a length field must not have.
        QVERIFY(!DuracionRegistrable(90000).TieneFecha());
        QCOMPARE(DuracionRegistrable(323).SegundosDelDia(), 323);

        // A length of a day and a half, as an edit could leave it.
        Llamada larga = Hacer("1999-05-23", "14:05:03", "00:00:00", 32767, 456000,
                              QStringLiteral("Provincial"));
        // ValorFecha counts in days, so 1.5 is 36 hours. Set directly like this, the value does
        // not go through DuracionRegistrable, and CodificarLinea has to apply the limit itself.
        larga.Duracion = ValorFecha(1.5);
        const ResultadoDe<QByteArray> linea = CodificarLinea(larga);
        QVERIFY(linea.Correcta);
        QCOMPARE(linea.Valor,
                 QByteArray("#1999-05-23#,#14:05:03#,#23:59:59#,32767,45.6,\"Provincial\"\r\n"));
        // The shortened line must be one the reader takes, or a single odd call would make the
        // whole log unreadable.
        QVERIFY(LeerBytes(linea.Valor).Correcta);
    }

    // Gives the file before and after adding the same example call. A last line that is complete
    // apart from its line break is kept and closed; one that is cut short is removed from the log.
    void AnadirCierraLaUltimaLinea_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QByteArray>("despues");

        const QByteArray l = LineaEjemplo();
        // Takes off the CR and LF, the last two bytes.
        const QByteArray sinSalto = l.left(l.size() - 2);
        // QByteArray() is null and QByteArray("") is empty but not null. The test relies on that
        // difference to tell a file that is not there from one with zero bytes.
        QTest::newRow("archivo que no existe") << QByteArray() << l;
        QTest::newRow("archivo vacío") << QByteArray("") << l;
        QTest::newRow("última línea completa") << l << l + l;
        QTest::newRow("última línea sin CR LF") << sinSalto << l + l;
        // Here the LF alone is missing. Adding a full CR LF would give CR CR LF and not the
        // expected bytes.
        QTest::newRow("última línea con CR sin LF") << sinSalto + "\r" << l + l;
        // The torn line goes aside (see LineaCortadaSeAparta); the log stays readable.
        QTest::newRow("línea cortada por un corte de luz") << l + "#1999-05-2" << l + l;
    }

    void AnadirCierraLaUltimaLinea()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, despues);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        // A null value skips the creation of the file, so Anadir has to create it.
        if (!antes.isNull())
            QVERIFY(Poner(ruta, antes));
        const Escritura escritura = Anadir(ruta, Hacer("1999-05-23", "14:05:03", "00:05:23", 323,
                                                       456000, QStringLiteral("Provincial")));
        QVERIFY2(escritura.Correcta, qPrintable(escritura.Motivo));
        QCOMPARE(Contenido(ruta), despues);
    }

    // The file starts as both columns joined: `antes` must stay in the log, and `cortada` must end
    // up, byte for byte, in a file of its own.
    void LineaCortadaSeAparta_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QByteArray>("cortada");

        const QByteArray l = LineaEjemplo();
        QTest::newRow("cortada en la fecha") << l + l << QByteArray("#1999-05-2");
        // Leaves off the last six bytes, so the line stops inside the quoted tariff after
        // "Provinc. The first five fields are complete, but the line still counts as cut.
        QTest::newRow("cortada en la tarifa") << l << l.left(l.size() - 6);
        // The first line ends in CR without its LF, and the fragment follows directly. The CR
        // alone must count as the end of the line, so the call before it is kept.
        QTest::newRow("cortada tras un CR") << l.left(l.size() - 1) << QByteArray("#19");
        // With nothing before the fragment, the log is left with just the new call.
        QTest::newRow("la única línea, cortada") << QByteArray() << QByteArray("#1999-05-23#,#1");
        // The space after \xff is needed: a hex escape takes in as many hex digits as follow, and
        // the b and a of the word are hex digits.
        QTest::newRow("bytes sin sentido") << l << QByteArray("\x01\xff basura");
    }

    void LineaCortadaSeAparta()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, cortada);
        // Stops the clock at 1999-05-24 09:08:07, because the name of the file set aside contains
        // the time. It has to stay in scope until Anadir has run.
        const RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(9, 8, 7)));
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(ruta, antes + cortada));
        // Makes sure that the log really is unreadable beforehand; otherwise the test would prove
        // nothing about the repair.
        QVERIFY(!Leer(ruta).Correcta);
        // A file of the same name from an earlier crash is never overwritten.
        const QString primera = ruta + QStringLiteral(".linea-cortada-19990524-090807");
        QVERIFY(Poner(primera, "anterior"));

        const Llamada llamada =
            Hacer("1999-05-24", "09:00:00", "00:08:07", 487, 512300, QStringLiteral("Local"));
        const Escritura escritura = Anadir(ruta, llamada);
        QVERIFY2(escritura.Correcta, qPrintable(escritura.Motivo));

        const Lectura lectura = Leer(ruta);
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        // Works out the kept part: a line that ended in CR alone gets its LF, and the new call
        // comes after it.
        QByteArray esperado = antes;
        if (esperado.endsWith('\r'))
            esperado += '\n';
        QCOMPARE(Contenido(ruta), esperado + CodificarLinea(llamada).Valor);
        QCOMPARE(Contenido(primera), QByteArray("anterior"));
        // The first name is taken, so the fragment goes to the same name with .2 added.
        QCOMPARE(Contenido(primera + QStringLiteral(".2")), cortada);
        // Three files: the log, the earlier fragment and the new one. A forgotten temporary file
        // would make four.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files).size(), 3);
    }

    // Order is what counts here: the cut line must be stored elsewhere before it is taken out of
    // the log. If storing it fails, the append as a whole is refused.
    void LineaCortadaQueNoSePuedeApartar()
    {
        const RelojSimulado reloj(QDateTime(QDate(1999, 5, 24), QTime(9, 8, 7)));
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const QByteArray antes = LineaEjemplo() + "#1999-05-2";
        QVERIFY(Poner(ruta, antes));
        const QString aparte = QStringLiteral(".linea-cortada-19990524-090807");
        // Names the file for the cut line, so the full disk is met while the fragment is being
        // saved.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Escritura, ENOSPC, aparte);
        const Escritura escritura = Anadir(ruta, Hacer("1999-05-24", "09:00:00", "00:08:07", 487,
                                                       512300, QStringLiteral("Local")));
        // Comes before the checks on purpose. A failed QVERIFY leaves the function at once, and
        // the injected error would then remain for the tests that follow.
        ErroresInyectados::Quitar();

        // Refused, and the log keeps its line: nothing is thrown away.
        QVERIFY(!escritura.Correcta);
        QVERIFY2(escritura.Motivo.contains(QStringLiteral("cortada")),
                 qPrintable(escritura.Motivo));
        QCOMPARE(Contenido(ruta), antes);
        // The half-made file for the fragment must be gone as well, so a retry does not find it in
        // the way.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"llamadas.rdl"});
    }

    // The rule for removal is narrow: the log's own name, a dot and exactly six letters, and the
    // entry must be a regular file. Anything else in the folder belongs to someone else and stays.
    void QuitarTemporalesDeUnaReescrituraMatada()
    {
        QTemporaryDir carpeta;
        const QDir dir(carpeta.path());
        const QString ruta = dir.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(ruta, LineaEjemplo()));
        // Two left behind, named as QSaveFile names them.
        QStringList dejados;
        for (int i = 0; i < 2; ++i) {
            // QTemporaryFile replaces the six X with letters of its own choice. Auto removal is
            // turned off below so that the file outlives the object, as it would after the program
            // was killed.
            QTemporaryFile temporal(ruta + QStringLiteral(".XXXXXX"));
            temporal.setAutoRemove(false);
            QVERIFY(temporal.open());
            temporal.write(LineaEjemplo().left(20));
            // Keeps the name without its folder, the form in which QuitarTemporales returns what
            // it removed.
            dejados.append(QFileInfo(temporal.fileName()).fileName());
        }
        // Each name misses the pattern in one way: digits among the six characters, five or seven
        // letters in place of six, another log's name, no dot after the log's name, or text in
        // front of it. The last two are the names of files set aside on purpose, which must not be
        // lost.
        const QStringList ajenos = {
            "llamadas.rdl.Copia1",
            "llamadas.rdl.abc12X",
            "llamadas.rdl.abcde",
            "llamadas.rdl.abcdefg",
            "antiguas.rdl.AbCdEf",
            "llamadas.rdlXAbCdEf",
            "xllamadas.rdl.AbCdEf",
            "llamadas.rdl.linea-cortada-19990523-120000",
            "llamadas-danado-19990523-120000.rdl",
        };
        for (const QString& ajeno : ajenos)
            QVERIFY(Poner(dir.filePath(ajeno), "de otro"));
        // Neither a folder nor a link of that name, nor what the link points to.
        QVERIFY(dir.mkdir(QStringLiteral("llamadas.rdl.CARPET")));
        // CARPET and Enlace have six letters each, so the names match and just the kind of entry
        // protects them. The link leads to the log itself, so following it would delete the log.
        QVERIFY(QFile::link(ruta, dir.filePath(QStringLiteral("llamadas.rdl.Enlace"))));

        QStringList quitados = QuitarTemporales(ruta);
        // Both lists are sorted because the order in which the folder is listed is not part of
        // what is promised.
        quitados.sort();
        dejados.sort();
        QCOMPARE(quitados, dejados);
        for (const QString& dejado : std::as_const(dejados))
            QVERIFY(!dir.exists(dejado));
        for (const QString& ajeno : ajenos)
            QVERIFY2(Contenido(dir.filePath(ajeno)) == "de otro", qPrintable(ajeno));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("llamadas.rdl.CARPET"))).isDir());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("llamadas.rdl.Enlace"))).isSymLink());
        QCOMPARE(Contenido(ruta), LineaEjemplo());
        // A second run finds nothing more to remove, so calling it again does no harm.
        QVERIFY(QuitarTemporales(ruta).isEmpty());
    }

    // Adds 20 calls one at a time to a log of 500. The list in memory grows in step, so the final
    // comparison checks the order of the calls as well as their contents.
    void AnadirAlFinalDeUnaListaLarga()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        Llamadas lista = GeneradorLlamadas::Lista(77, 500);
        QVERIFY(Escribir(ruta, lista).Correcta);
        const Llamadas nuevas = GeneradorLlamadas::Lista(78, 20);
        for (const Llamada& llamada : nuevas) {
            QVERIFY(Anadir(ruta, llamada).Correcta);
            lista.append(llamada);
        }
        const Lectura lectura = Leer(ruta);
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        QCOMPARE(lectura.Lista, lista);
    }

    // Follows the sequence of emptying and copying on the same two files. The steps depend on each
    // other, so their order matters.
    void VaciarYCopiar()
    {
        QTemporaryDir carpeta;
        const QString llamadas = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const QString antiguas = carpeta.filePath(QStringLiteral("antiguas.rdl"));

        // The file does not exist yet: emptying it creates a log of zero bytes and is not an
        // error.
        QVERIFY(Vaciar(llamadas).Correcta);
        QVERIFY(QFile::exists(llamadas));
        QCOMPARE(Contenido(llamadas), QByteArray());

        const QByteArray viejas = LineaEjemplo() + LineaEjemplo();
        QVERIFY(Poner(antiguas, viejas));
        QVERIFY(Poner(llamadas, Contenido(Referencia("importes.rdl"))));
        // Copying replaces the old contents of the target and does not add to them.
        QVERIFY(Copiar(llamadas, antiguas).Correcta);
        QCOMPARE(Contenido(antiguas), Contenido(Referencia("importes.rdl")));

        QVERIFY(Vaciar(llamadas).Correcta);
        QCOMPARE(QFileInfo(llamadas).size(), qint64(0));

        // A copy from a log that is not there leaves the old one as it was.
        QVERIFY(QFile::remove(llamadas));
        const Escritura fallida = Copiar(llamadas, antiguas);
        QVERIFY(!fallida.Correcta);
        // The reason must name the source, the file that is missing, and not the target.
        QVERIFY(fallida.Motivo.contains(QStringLiteral("llamadas.rdl")));
        QCOMPARE(Contenido(antiguas), Contenido(Referencia("importes.rdl")));
    }

    // In the first row a regular file stands where the folder should be, so the path cannot exist.
    // In the second a folder already has the log's name.
    void EscrituraImposibleSeNotifica_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("la carpeta es un archivo") << QStringLiteral("carpeta");
        QTest::newRow("el destino es una carpeta") << QStringLiteral("destino");
    }

    void EscrituraImposibleSeNotifica()
    {
        QFETCH(QString, caso);
        QTemporaryDir carpeta;
        QString ruta;
        if (caso == QLatin1String("carpeta")) {
            QVERIFY(Poner(carpeta.filePath(QStringLiteral("datos")), "no soy una carpeta"));
            ruta = carpeta.filePath(QStringLiteral("datos/llamadas.rdl"));
        } else {
            ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
            QVERIFY(QDir(carpeta.path()).mkdir(QStringLiteral("llamadas.rdl")));
        }
        const Llamadas lista = GeneradorLlamadas::Lista(5, 10);
        // The braces run the four operations, in this order, before the loop starts to check them,
        // so each one meets what the previous ones left behind.
        for (const Escritura& escritura :
             {Escribir(ruta, lista), Vaciar(ruta), Anadir(ruta, lista.first()),
              Copiar(Referencia("importes.rdl"), ruta)}) {
            QVERIFY(!escritura.Correcta);
            QVERIFY(!escritura.Motivo.isEmpty());
        }
        // None of the four may have made a regular file at that path, for instance by replacing
        // the folder.
        QVERIFY(!QFileInfo(ruta).isFile());
    }

    // Uses a real file system that is too small, so the error comes from the system and is not
    // injected. Mounting needs root, and without it the test is skipped and not failed.
    void ReescrituraSinSitioDejaElArchivoAnterior()
    {
        SistemaArchivosPequeno disco(64);
        if (!disco.Montado())
            QSKIP("Hace falta ser root para montar un tmpfs pequeño.");
        const QString ruta = disco.Carpeta() + QStringLiteral("/llamadas.rdl");
        const QByteArray antes = Contenido(Referencia("importes.rdl"));
        QVERIFY(Poner(ruta, antes));

        // Some 150 KB do not fit in 64 KB.
        const Escritura escritura = Escribir(ruta, GeneradorLlamadas::Lista(9, 3000));
        QVERIFY(!escritura.Correcta);
        QVERIFY(!escritura.Motivo.isEmpty());
        // A rewrite that truncated the log first would have lost it here. The new contents have to
        // be complete before they take the place of the old ones.
        QCOMPARE(Contenido(ruta), antes);

        const QString antiguas = disco.Carpeta() + QStringLiteral("/antiguas.rdl");
        QVERIFY(Poner(antiguas, LineaEjemplo()));
        // Takes up the space that is left, so that even a small copy finds no room.
        QVERIFY(disco.Llenar());
        QVERIFY(!Copiar(Referencia("importes.rdl"), antiguas).Correcta);
        QCOMPARE(Contenido(antiguas), LineaEjemplo());
        QCOMPARE(Contenido(ruta), antes);
    }

    void AnadirSinSitioNoDejaMediaLinea_data()
    {
        QTest::addColumn<int>("libres");
        QTest::newRow("la última página llena") << 0;
        // The write then stops after 10 bytes: those must be taken back.
        QTest::newRow("10 bytes libres en la última página") << 10;
    }

    // Builds a log that ends `libres` bytes before the end of a page and then fills the disk. An
    // append can then use the rest of that page and nothing more.
    void AnadirSinSitioNoDejaMediaLinea()
    {
        QFETCH(int, libres);
        SistemaArchivosPequeno disco(64);
        if (!disco.Montado())
            QSKIP("Hace falta ser root para montar un tmpfs pequeño.");
        // A log that leaves `libres` bytes of its last page, so that what does not fit needs a
        // new one.
        const int pagina = int(::sysconf(_SC_PAGESIZE));
        QByteArray antes;
        // Stops while there is still room for one line of at least normal length. With pages of
        // 4096 bytes and `libres` 0 it stops at 69 lines, 4002 bytes.
        while (antes.size() + 2 * LineaEjemplo().size() <= pagina - libres)
            antes += LineaEjemplo();
        // 48 is the example line without its 10 letters of tariff. In the same case 4096 - 4002 -
        // 48 gives 46 letters P, and the last line fills the page exactly. The loop above keeps
        // this number between 10 and 67.
        const int resto = pagina - libres - int(antes.size()) - (LineaEjemplo().size() - 10);
        antes +=
            "#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"" + QByteArray(resto, 'P') + "\"\r\n";
        QCOMPARE(antes.size(), pagina - libres);
        const QString ruta = disco.Carpeta() + QStringLiteral("/llamadas.rdl");
        QVERIFY(Poner(ruta, antes));
        // Checks that the line with the long tariff is valid, so that the later failure is due to
        // space alone.
        QVERIFY(LeerBytes(antes).Correcta);
        // Has to come after the log is written, or the log itself would not fit.
        QVERIFY(disco.Llenar());

        const Escritura escritura = Anadir(ruta, Hacer("1999-05-23", "14:05:03", "00:05:23", 323,
                                                       456000, QStringLiteral("Provincial")));
        QVERIFY(!escritura.Correcta);
        QVERIFY2(escritura.Motivo.contains(QStringLiteral("espacio")),
                 qPrintable(escritura.Motivo));
        // With 10 bytes free, the first 10 of the new line's 58 fit and the other 48 do not. The
        // file must go back to its old length, or the log would end in a cut line.
        QCOMPARE(Contenido(ruta), antes);
        QVERIFY(Leer(ruta).Correcta);
    }

    // Combines each operation with the step that fails and the word the reason must contain. The
    // enum values travel as int and are cast back in the test, so the enum needs no metatype.
    void DispositivoQueFalla_data()
    {
        QTest::addColumn<QString>("operacion"); // Anadir, Escribir, Vaciar, Copiar
        QTest::addColumn<int>("fallo");         // ErroresInyectados::Operacion
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("motivo");

        const int escritura = int(ErroresInyectados::Operacion::Escritura);
        // Hides the system function of the same name inside this slot, which does not call it.
        const int fsync = int(ErroresInyectados::Operacion::Sincronizacion);
        const int renombrado = int(ErroresInyectados::Operacion::Renombrado);
        const QString es = QStringLiteral("entrada/salida");
        const QString lleno = QStringLiteral("espacio");
        QTest::newRow("Anadir: fsync EIO") << "Anadir" << fsync << EIO << es;
        QTest::newRow("Anadir: write ENOSPC a medias") << "Anadir" << escritura << ENOSPC << lleno;
        QTest::newRow("Escribir: fsync EIO") << "Escribir" << fsync << EIO << es;
        QTest::newRow("Escribir: write ENOSPC a medias")
            << "Escribir" << escritura << ENOSPC << lleno;
        QTest::newRow("Escribir: rename EIO") << "Escribir" << renombrado << EIO << es;
        QTest::newRow("Vaciar: fsync EIO") << "Vaciar" << fsync << EIO << es;
        QTest::newRow("Copiar: fsync EIO") << "Copiar" << fsync << EIO << es;
    }

    void DispositivoQueFalla()
    {
        QFETCH(QString, operacion);
        QFETCH(int, fallo);
        QFETCH(int, error);
        QFETCH(QString, motivo);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const QByteArray antes = Contenido(Referencia("importes.rdl"));
        QVERIFY(Poner(ruta, antes));

        ErroresInyectados::Inyectar(ErroresInyectados::Operacion(fallo), error,
                                    QStringLiteral("llamadas.rdl"));
        const Llamadas lista = GeneradorLlamadas::Lista(3, 40);
        // Declared outside the branches so that the injected error can be removed before the
        // result is checked.
        Escritura escritura;
        // Any name not listed ends in the last branch, so a misspelt row would test Copiar without
        // notice.
        if (operacion == QLatin1String("Anadir"))
            escritura = Anadir(ruta, lista.first());
        else if (operacion == QLatin1String("Escribir"))
            escritura = Escribir(ruta, lista);
        else if (operacion == QLatin1String("Vaciar"))
            escritura = Vaciar(ruta);
        else
            escritura = Copiar(Referencia("linea-ejemplo.rdl"), ruta);
        ErroresInyectados::Quitar();

        QVERIFY(!escritura.Correcta);
        QVERIFY2(escritura.Motivo.contains(motivo), qPrintable(escritura.Motivo));
        // The result must name the log the user knows, even when the failure occurred on a
        // temporary file beside it.
        QCOMPARE(escritura.Archivo, ruta);
        QCOMPARE(Contenido(ruta), antes);
        // No temporary file is left beside it.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"llamadas.rdl"});
        // And the device works again.
        QVERIFY(Anadir(ruta, lista.first()).Correcta);
    }

    void NoSeReemplazaLoQueNoEsUnArchivo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("una tubería") << QStringLiteral("fifo");
        QTest::newRow("un enlace a una tubería") << QStringLiteral("enlace-fifo");
        QTest::newRow("un enlace a una carpeta") << QStringLiteral("enlace-carpeta");
    }

    // Rewriting through a temporary file and a rename could put a regular file in the place of a
    // pipe or a link. Each operation has to refuse and leave the entry as it is.
    void NoSeReemplazaLoQueNoEsUnArchivo()
    {
        QFETCH(QString, caso);
        QTemporaryDir carpeta;
        const QString fifo = carpeta.filePath(QStringLiteral("tuberia"));
        const QString otra = carpeta.filePath(QStringLiteral("carpeta"));
        // mkfifo is a system call wrapper and takes bytes, so the name is converted to the file
        // system's encoding first.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(otra));
        QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        if (caso == QLatin1String("fifo"))
            ruta = fifo;
        else
            QVERIFY(QFile::link(caso == QLatin1String("enlace-fifo") ? fifo : otra, ruta));

        // Refused at once: a FIFO opened for reading would wait for a writer for ever.
        const Lectura lectura = Leer(ruta);
        QVERIFY(!lectura.Correcta);
        // Two wordings are accepted because the rows lead to different things: a pipe is not a
        // normal file, while the link to a folder may be reported as a folder.
        QVERIFY2(lectura.Motivo.contains(QStringLiteral("no es un archivo normal")) ||
                     lectura.Motivo.contains(QStringLiteral("carpeta")),
                 qPrintable(lectura.Motivo));
        const Llamadas lista = GeneradorLlamadas::Lista(3, 4);
        for (const Escritura& escritura :
             {Escribir(ruta, lista), Vaciar(ruta), Anadir(ruta, lista.first()),
              Copiar(Referencia("importes.rdl"), ruta)}) {
            QVERIFY(!escritura.Correcta);
            QVERIFY(!escritura.Motivo.isEmpty());
        }
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        QVERIFY(QFileInfo(otra).isDir());
        // The link must still be a link: had it been replaced, the name would now belong to a
        // regular file.
        if (caso != QLatin1String("fifo"))
            QVERIFY(QFileInfo(ruta).isSymLink());
    }

    // Here the link leads to a regular file, which is allowed. A rename onto the link's own name
    // would destroy the link and leave the real file unchanged, so the write has to go to the
    // target.
    void EnlaceAUnArchivoSeSigue()
    {
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(QStringLiteral("real.rdl"));
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(destino, LineaEjemplo()));
        QVERIFY(QFile::link(destino, ruta));
        QVERIFY(Escribir(ruta, Llamadas()).Correcta);
        QVERIFY(QFileInfo(ruta).isSymLink());
        QCOMPARE(QFileInfo(destino).size(), qint64(0));
    }

    // The size has to be checked before the contents are loaded. The inner block closes the file
    // first, so its final size is in place when it is read.
    void ArchivoDemasiadoGrandeSeRechazaSinLeerlo()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("enorme.rdl"));
        {
            QFile archivo(ruta);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            QVERIFY(archivo.write(LineaEjemplo()) > 0);
            // Sparse: no disk is used, and a reader that read it would take gigabytes.
            QVERIFY(archivo.resize(qint64(4) << 30));
        }
        const Lectura lectura = Leer(ruta);
        QVERIFY(!lectura.Correcta);
        // The reason states the limit in calls, a number that means something to the user.
        QVERIFY2(lectura.Motivo.contains(QString::number(MaximoLlamadas)),
                 qPrintable(lectura.Motivo));
        QVERIFY(lectura.Lista.isEmpty());
        const Escritura anadida = Anadir(ruta, GeneradorLlamadas::Lista(1, 5).first());
        QVERIFY(!anadida.Correcta);
        // The append must be refused too, without growing or shortening the file: 4 shifted left
        // by 30 is 4294967296 bytes, the size set above.
        QCOMPARE(QFileInfo(ruta).size(), qint64(4) << 30);

        // The largest log the program writes is still read.
        QVERIFY(Poner(ruta, QByteArray()));
        QVERIFY(QFile(ruta).resize(MaximoBytesArchivo));
        QVERIFY(!Leer(ruta).Motivo.contains(QString::number(MaximoBytesArchivo)));
    }

    // Tries the longest tariff allowed and then one letter more, so a limit that is off by one
    // shows up on either side.
    void TarifaDemasiadoLargaNoSeGuarda()
    {
        Llamada llamada = GeneradorLlamadas::Lista(1, 6).first();
        llamada.Tarifa = QString(int(LargoMaximoTarifa), QLatin1Char('P'));
        const ResultadoDe<QByteArray> linea = CodificarLinea(llamada);
        QVERIFY(linea.Correcta);
        // The line limit has to leave room for the longest tariff, or the writer would produce
        // lines that the reader refuses.
        QVERIFY(linea.Valor.size() <= LargoMaximoLinea);
        QVERIFY(LeerBytes(linea.Valor).Correcta);
        llamada.Tarifa += QLatin1Char('P');
        const ResultadoDe<QByteArray> rechazada = CodificarLinea(llamada);
        QVERIFY(!rechazada.Correcta);
        QVERIFY(!rechazada.Motivo.isEmpty());
        // The reader agrees with the writer: what one refuses the other does not take.
        const QByteArray larga = linea.Valor.left(linea.Valor.size() - 3) + "P\"\r\n";
        // The line is put together by hand because CodificarLinea will not make it: the closing
        // quote, CR and LF come off, and one more P goes in ahead of them.
        const Lectura lectura = LeerBytes(larga);
        QVERIFY(!lectura.Correcta);
        QCOMPARE(lectura.Linea, 1);
    }
};

// Makes a main function with a QCoreApplication, so no display is needed. The .moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(PruebaArchivoLlamadas)
#include "PruebaArchivoLlamadas.moc"
