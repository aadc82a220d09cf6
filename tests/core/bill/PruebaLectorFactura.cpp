// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's lists of calls as users have them, each dialect written here byte by byte.
#include "bill/LectorFactura.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

#include <sys/stat.h>

namespace {

/** "1999-05-23 14:05:03 323 45.6 pts": what a call was read as. */
QString Describir(const LlamadaFactura& l)
{
    // Hora counts seconds from midnight: 50703 becomes 14:05:03. The amount is shown without
    // closing zeros, so "45,60" in a bill is expected as "45.6".
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(l.Fecha.toString(Qt::ISODate),
             QTime(0, 0).addSecs(l.Hora).toString(QStringLiteral("HH:mm:ss")))
        .arg(l.Duracion)
        .arg(l.Importe.TextoArchivo(),
             l.Unidad == Moneda::Euros ? QStringLiteral("€") : QStringLiteral("pts"));
}

// Takes in the readable calls alone; lines that failed are not shown, so a caller must check
// Ilegibles as well.
QStringList Describir(const Factura& f)
{
    QStringList lineas;
    for (const LlamadaFactura& l : f.Llamadas)
        lineas << Describir(l);
    return lineas;
}

} // namespace

// The _data slots hold the bills as bytes and the slots of the same name check them, so a new
// dialect or a new bad line needs only a new row.
class PruebaLectorFactura : public QObject
{
    Q_OBJECT

private slots:
    // The bytes outside ASCII are written as escapes, so the encoding under test does not depend
    // on that of the source.
    void Dialectos_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("llamadas");
        QTest::addColumn<QString>("unidad");

        // One call that many rows write in different ways, all to be read alike: 00:05:23, 05:23
        // and 323 are the same 323 s.
        const QStringList una{QStringLiteral("1999-05-23 14:05:03 323 45.6 pts")};
        QTest::newRow("punto y coma, acentos, pesetas en la cabecera")
            << QByteArray("Fecha;Hora;Duraci\xC3\xB3n;Importe (ptas)\r\n"
                          "23/05/1999;14:05:03;00:05:23;45,60\r\n")
            << una << "pts";
        // With the comma as separator, the decimal comma has to stand inside quotes; without them
        // 45,60 would be split into two fields.
        QTest::newRow("comas y comillas, sin acentos, la coma decimal entre comillas")
            << QByteArray("\"Fecha\",\"Hora\",\"Duracion\",\"Importe\"\n"
                          "\"23/05/1999\",\"14:05:03\",\"05:23\",\"45,60\"\n")
            << una << "pts";
        // The header says nothing of the unit, and "pts" after the number must not make the amount
        // unreadable.
        QTest::newRow("tabuladores, la unidad en cada valor")
            << QByteArray("fecha\thora\ttiempo\tcoste\n23/05/1999\t14:05:03\t323\t45,60 pts\n")
            << una << "pts";
        QTest::newRow("mayúsculas, IMPORTE PTAS, punto decimal")
            << QByteArray("FECHA;HORA;DURACI\xC3\x93N;IMPORTE PTAS\n23/05/1999;14:05:03;323;45.6\n")
            << una << "pts";
        // A single column gives both date and time, and the year 99 is taken as 1999.
        QTest::newRow("fecha y hora en una columna, Segundos, Precio")
            << QByteArray("Fecha y hora;Segundos;Precio\n23/05/99 14:05:03;323;45,6\n") << una
            << "pts";
        QTest::newRow("Duración (s) e Importe (EUR)")
            << QByteArray("Fecha;Hora;Duraci\xC3\xB3n (s);Importe (EUR)\n23/05/1999;14:05:03;"
                          "323;0,27\n")
            << QStringList{QStringLiteral("1999-05-23 14:05:03 323 0.27 €")} << "€";
        // The mark at the start has to be dropped, or it would stay joined to "Fecha" and that
        // column would not be recognised. The euro sign is accepted both in the header and behind
        // the amount.
        QTest::newRow("Importe (€) y el euro en el valor, en UTF-8 con su marca")
            << QByteArray("\xEF\xBB\xBF"
                          "Fecha;Hora;Duraci\xC3\xB3n;Importe (\xE2\x82\xAC)\r\n"
                          "23/05/1999;14:05:03;5:23;0,27 \xE2\x82\xAC\r\n")
            << QStringList{QStringLiteral("1999-05-23 14:05:03 323 0.27 €")} << "€";
        // The literal is cut after \xE9 because the next letter, f, is a hexadecimal digit and
        // would be taken into the escape. The column that is not needed must not shift the ones
        // after it.
        QTest::newRow("en Latin-1, con una columna más")
            << QByteArray("Fecha;Hora;N\xFAmero;Duraci\xF3n;Importe\r\n"
                          "23/05/1999;14:05:03;Tel\xE9"
                          "fono 912345678;00:05:23;45,60\r\n")
            << una << "pts";
        // The last line adds a day and month of one digit and an hour without seconds; 1/6/2001 is
        // the first of June, since the day comes first.
        QTest::newRow("las cuatro formas de la fecha")
            << QByteArray("Fecha;Hora;Duracion;Importe\n23/05/1999;10:00:00;60;1\n"
                          "24/05/99;10:00:00;60;1\n25-05-1999;10:00:00;60;1\n"
                          "1999-05-26;10:00:00;60;1\n1/6/2001;10:00;60;1\n")
            << QStringList{QStringLiteral("1999-05-23 10:00:00 60 1 pts"),
                           QStringLiteral("1999-05-24 10:00:00 60 1 pts"),
                           QStringLiteral("1999-05-25 10:00:00 60 1 pts"),
                           QStringLiteral("1999-05-26 10:00:00 60 1 pts"),
                           QStringLiteral("2001-06-01 10:00:00 60 1 pts")}
            << "pts";
        // The first three are the same length: 3600 + 15 × 60 + 10 = 4510 and 75 × 60 + 10 = 4510.
        // Minutes may pass 59 when no hours are written.
        QTest::newRow("las tres formas de la duración, minutos de más de 59")
            << QByteArray("Fecha;Hora;Duracion;Importe\n23/05/1999;10:00:00;01:15:10;1\n"
                          "23/05/1999;12:00:00;75:10;1\n23/05/1999;14:00:00;4510;1\n"
                          "23/05/1999;16:00:00;0:07;1\n")
            << QStringList{QStringLiteral("1999-05-23 10:00:00 4510 1 pts"),
                           QStringLiteral("1999-05-23 12:00:00 4510 1 pts"),
                           QStringLiteral("1999-05-23 14:00:00 4510 1 pts"),
                           QStringLiteral("1999-05-23 16:00:00 7 1 pts")}
            << "pts";
        // A lone point is ambiguous, and the digits after it decide: three, as in 1.234, make it a
        // thousands mark, while the four in 12.3456 make it a decimal point. With a comma present,
        // as in 1.234,56, the points are thousands marks. A negative amount is valid.
        QTest::newRow("miles con puntos, coma o punto decimal")
            << QByteArray("Fecha;Hora;Duracion;Importe\n23/05/1999;10:00:00;60;1.234,56\n"
                          "23/05/1999;11:00:00;60;1.234\n23/05/1999;12:00:00;60;1.234.567\n"
                          "23/05/1999;13:00:00;60;12.3456\n23/05/1999;14:00:00;60;-3,25\n"
                          "23/05/1999;15:00:00;60;\"1.000,5 ptas.\"\n")
            << QStringList{QStringLiteral("1999-05-23 10:00:00 60 1234.56 pts"),
                           QStringLiteral("1999-05-23 11:00:00 60 1234 pts"),
                           QStringLiteral("1999-05-23 12:00:00 60 1234567 pts"),
                           QStringLiteral("1999-05-23 13:00:00 60 12.3456 pts"),
                           QStringLiteral("1999-05-23 14:00:00 60 -3.25 pts"),
                           QStringLiteral("1999-05-23 15:00:00 60 1000.5 pts")}
            << "pts";
        // The header is looked for below the titles. Lines that are blank or hold only separators,
        // and those that begin with "Total" or "SUMA", must be passed over without being reported,
        // as Dialectos accepts no unreadable line.
        QTest::newRow("títulos encima, líneas en blanco y totales debajo")
            << QByteArray("Telef\xC3\xB3nica de Espa\xC3\xB1"
                          "a, S.A.\r\n"
                          "Detalle de llamadas; periodo 05/1999\r\n\r\n"
                          "Fecha;Hora;Duraci\xC3\xB3n;Importe\r\n"
                          "23/05/1999;14:05:03;00:05:23;45,60\r\n\r\n;;;\r\n"
                          "Total;;;45,60\r\nSUMA DEL PERIODO;;;45,60\r\n  \r\n")
            << una << "pts";
        // The euro sign in the first amount settles the unit of the whole bill, so the 0,20 that
        // carries none is in euros too.
        QTest::newRow("una moneda en un valor manda sobre la de la cabecera")
            << QByteArray("Fecha;Hora;Duracion;Importe\n23/05/1999;10:00:00;60;0,10 \xE2\x82\xAC\n"
                          "23/05/1999;11:00:00;60;0,20\n")
            << QStringList{QStringLiteral("1999-05-23 10:00:00 60 0.1 €"),
                           QStringLiteral("1999-05-23 11:00:00 60 0.2 €")}
            << "€";
        // The quotes open after a space and still count as quotes, so the comma before Madrid does
        // not separate fields. The spaces around each field are dropped.
        QTest::newRow("comillas dobladas dentro de un campo y espacios")
            << QByteArray("Fecha , Hora , Destino , Duracion , Importe\n"
                          " 23/05/1999 , 14:05:03 , \"Bar \"\"El Puerto\"\", Madrid\" , 323 , "
                          "\"45,60\"\n")
            << una << "pts";
    }

    void Dialectos()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, llamadas);
        QFETCH(QString, unidad);
        const ResultadoDe<Factura> leida = LectorFactura::LeerBytes(bytes);
        QVERIFY2(leida.Correcta, qPrintable(leida.Motivo));
        QStringList ilegibles;
        for (const LineaIlegible& l : leida.Valor.Ilegibles)
            ilegibles << QStringLiteral("%1: %2").arg(l.Linea).arg(l.Motivo);
        // Checked before the calls, so that a line the reader could not take fails with its number
        // and reason and not as a mere difference between lists.
        QVERIFY2(ilegibles.isEmpty(), qPrintable(ilegibles.join(QLatin1Char('\n'))));
        QCOMPARE(Describir(leida.Valor), llamadas);
        QCOMPARE(leida.Valor.Unidad == Moneda::Euros ? QStringLiteral("€") : QStringLiteral("pts"),
                 unidad);
    }

    void OtrasColumnasSeGuardan()
    {
        // The bytes are Latin-1, yet the headings must come out as proper text: "Número" is
        // compared in its decoded form below.
        const ResultadoDe<Factura> leida =
            LectorFactura::LeerBytes("Fecha;Hora;N\xFAmero;Duraci\xF3n;Tipo;Importe\r\n"
                                     "23/05/1999;14:05:03;912345678;323;Provincial;45,60\r\n"
                                     "23/05/1999;18:00:00;\"91 234 56 78\";60\r\n");
        QVERIFY(leida.Correcta);
        QCOMPARE(leida.Valor.Otras,
                 (QStringList{QStringLiteral("Número"), QStringLiteral("Tipo")}));
        QCOMPARE(leida.Valor.Llamadas.size(), 1);
        // Otros runs parallel to Otras, so the value at one position belongs to the heading at the
        // same position. Date, hour, length and amount are in neither.
        QCOMPARE(leida.Valor.Llamadas.at(0).Otros,
                 (QStringList{QStringLiteral("912345678"), QStringLiteral("Provincial")}));
        QCOMPARE(leida.Valor.Llamadas.at(0).Linea, 2);
        // The short line lacks its amount: said, and the rest is still read.
        QCOMPARE(leida.Valor.Ilegibles.size(), 1);
        QCOMPARE(leida.Valor.Ilegibles.at(0).Linea, 3);
        QCOMPARE(leida.Valor.Ilegibles.at(0).Motivo, QStringLiteral("Falta el importe."));
    }

    // Each row is one bad line under a header of four columns, with the whole message expected for
    // it. The message repeats the field as it was written, so that the user can find it.
    void LineasIlegibles_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("fecha imposible")
            << QByteArray("32/13/1999;14:05:03;323;45,60")
            << QStringLiteral("La fecha «32/13/1999» no es una fecha.");
        QTest::newRow("29 de febrero de un año no bisiesto")
            << QByteArray("29/02/1999;14:05:03;323;45,60")
            << QStringLiteral("La fecha «29/02/1999» no es una fecha.");
        QTest::newRow("hora imposible") << QByteArray("23/05/1999;24:00:00;323;45,60")
                                        << QStringLiteral("La hora «24:00:00» no es una hora.");
        // Seconds stop at 59 even though minutes do not: 75:10 is a valid length and 5:60 is not.
        QTest::newRow("duración con 60 segundos")
            << QByteArray("23/05/1999;14:05:03;5:60;45,60")
            << QStringLiteral("La duración «5:60» no es una duración.");
        QTest::newRow("sin duración")
            << QByteArray("23/05/1999;14:05:03;;45,60") << QStringLiteral("Falta la duración.");
        QTest::newRow("importe que no es un número")
            << QByteArray("23/05/1999;14:05:03;323;gratis")
            << QStringLiteral("El importe «gratis» no es un importe.");
        // The middle group has two digits where a thousands group needs three, and with two points
        // neither can be the decimal one.
        QTest::newRow("importe con miles mal agrupados")
            << QByteArray("23/05/1999;14:05:03;323;12.34.567")
            << QStringLiteral("El importe «12.34.567» no es un importe.");
        // Four decimals are the limit, as 12.3456 among the dialects shows. One more is refused
        // with its own reason and not rounded.
        QTest::newRow("importe con cinco decimales")
            << QByteArray("23/05/1999;14:05:03;323;1,23456")
            << QStringLiteral("El importe «1,23456» tiene más de cuatro decimales.");
        QTest::newRow("comillas sin cerrar") << QByteArray("23/05/1999;\"14:05:03;323;45,60")
                                             << QStringLiteral("La línea tiene unas comillas "
                                                               "sin cerrar.");
        // An amount written with the separator inside, 45;60, makes a fifth field. The line is
        // refused, since reading it by position would take 45 as the amount.
        QTest::newRow("campos de más") << QByteArray("23/05/1999;14:05:03;323;45;60")
                                       << QStringLiteral("La línea tiene 5 campos y la "
                                                         "cabecera 4.");
        // The control character is replaced before the field is repeated, so it does not reach
        // wherever the message is shown; the printable characters after it stay.
        QTest::newRow("un carácter de control se repite como ?")
            << QByteArray("23/05/1999;14:05:03;323;4\x1b[2J")
            << QStringLiteral("El importe «4?[2J» no es un importe.");
        // The field has 500 characters and the message keeps the first 40, followed by an
        // ellipsis.
        QTest::newRow("un campo larguísimo se repite cortado")
            << (QByteArray("23/05/1999;14:05:03;323;") + QByteArray(500, 'x'))
            << (QStringLiteral("El importe «") + QString(40, QLatin1Char('x')) +
                QStringLiteral("…» no es un importe."));
    }

    void LineasIlegibles()
    {
        QFETCH(QByteArray, linea);
        QFETCH(QString, motivo);
        // The title, the header and one good call come first, so the bad line is number 4. Numbers
        // count from the top of the file and not from the header.
        const QByteArray bytes = "Llamadas\r\nFecha;Hora;Duracion;Importe\r\n"
                                 "23/05/1999;10:00:00;60;11,40\r\n" +
                                 linea + "\r\n23/05/1999;12:00:00;60;11,40\r\n";
        const ResultadoDe<Factura> leida = LectorFactura::LeerBytes(bytes);
        QVERIFY2(leida.Correcta, qPrintable(leida.Motivo));
        QCOMPARE(leida.Valor.Ilegibles.size(), 1);
        QCOMPARE(leida.Valor.Ilegibles.at(0).Linea, 4);
        QCOMPARE(leida.Valor.Ilegibles.at(0).Motivo, motivo);
        // The calls around it are still read.
        QCOMPARE(leida.Valor.Llamadas.size(), 2);
        QCOMPARE(leida.Valor.Llamadas.at(1).Linea, 5);
    }

    // A bill is refused as a whole for two reasons: no header with the four needed columns, or a
    // header with no call under it.
    void NoEsUnaFactura_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("motivo");
        const QString sinTabla = QStringLiteral("No es una lista de llamadas");
        QTest::newRow("vacío") << QByteArray() << sinTabla;
        QTest::newRow("un texto") << QByteArray("Querido cliente:\nle escribimos\n") << sinTabla;
        // The length is given because the first byte is zero: without it the array would end there
        // and the row would repeat the empty one.
        QTest::newRow("bytes al azar") << QByteArray("\x00\xff\xfe\x01;\x02,\t\x80", 9) << sinTabla;
        // The program's own log has values of the right kinds but no header line, and the columns
        // are not guessed from the values.
        QTest::newRow("un registro de llamadas")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n")
            << sinTabla;
        QTest::newRow("le falta la columna del importe")
            << QByteArray("Fecha;Hora;Duracion;Destino\n23/05/1999;10:00:00;60;Madrid\n")
            << sinTabla;
        // A totals line is not a call, so the table is found but counts as empty, which is a
        // different message.
        QTest::newRow("solo la cabecera y los totales")
            << QByteArray("Fecha;Hora;Duracion;Importe\r\nTotal;;;0\r\n")
            << QStringLiteral("La lista de llamadas está vacía");
    }

    void NoEsUnaFactura()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, motivo);
        const ResultadoDe<Factura> leida = LectorFactura::LeerBytes(bytes);
        QVERIFY(!leida.Correcta);
        // Only the beginning is compared, so the message may go on with further detail.
        QVERIFY2(leida.Motivo.startsWith(motivo), qPrintable(leida.Motivo));
    }

    void ArchivosQueNoSeLeen()
    {
        QTemporaryDir carpeta;
        const QString noExiste = carpeta.filePath(QStringLiteral("no-existe.csv"));
        QCOMPARE(LectorFactura::Leer(noExiste).Motivo, QStringLiteral("No existe el archivo."));

        const QString fifo = carpeta.filePath(QStringLiteral("tuberia"));
        // Opening a pipe for reading waits until somebody writes to it, and nobody does here: a
        // reader that did not look at the kind of file first would hang this test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const ResultadoDe<Factura> deFifo = LectorFactura::Leer(fifo);
        QVERIFY(!deFifo.Correcta);
        QVERIFY2(deFifo.Motivo.contains(QStringLiteral("tubería")), qPrintable(deFifo.Motivo));

        const ResultadoDe<Factura> deCarpeta = LectorFactura::Leer(carpeta.path());
        QVERIFY(!deCarpeta.Correcta);
        QVERIFY2(deCarpeta.Motivo.contains(QStringLiteral("carpeta")),
                 qPrintable(deCarpeta.Motivo));

        // A sparse file: larger than any bill, without the disk it would take.
        const QString grande = carpeta.filePath(QStringLiteral("grande.csv"));
        QFile archivo(grande);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // The file begins like a real bill, so that its size and not its content is the reason for
        // refusing it.
        archivo.write("Fecha;Hora;Duracion;Importe\n");
        // One byte over the limit, the smallest size that has to be refused.
        QVERIFY(archivo.resize(LectorFactura::MaximoBytes + 1));
        archivo.close();
        const ResultadoDe<Factura> deGrande = LectorFactura::Leer(grande);
        QVERIFY(!deGrande.Correcta);
        QVERIFY2(deGrande.Motivo.contains(QStringLiteral("50 MB")), qPrintable(deGrande.Motivo));
    }

    void SeLeeDelArchivoSinCambiarlo()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("factura.csv"));
        // The last line has no line break, as happens in exported files, and its call must be read
        // all the same.
        const QByteArray bytes("Fecha;Hora;Duracion;Importe\r\n23/05/1999;14:05:03;323;45,60");
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(bytes);
        archivo.close();
        // Taken after close, because the buffered bytes reach the file only then and would still
        // move the time.
        const QDateTime antes = QFileInfo(ruta).lastModified();
        const ResultadoDe<Factura> leida = LectorFactura::Leer(ruta);
        QVERIFY(leida.Correcta);
        QCOMPARE(leida.Valor.Llamadas.size(), 1);
        // The content and the time are compared after the reading, so a reader that wrote to the
        // file, even the same bytes, would be noticed.
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), bytes);
        QCOMPARE(QFileInfo(ruta).lastModified(), antes);
    }
};

// Builds a main without the graphical part of Qt, so these tests run where there is no display.
QTEST_GUILESS_MAIN(PruebaLectorFactura)
#include "PruebaLectorFactura.moc"
