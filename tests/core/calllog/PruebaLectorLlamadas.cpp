// SPDX-License-Identifier: GPL-3.0-or-later
// The log reader against a plain reader of the same format, on thousands of random logs: lines
// as the writer writes them, lines written by hand in the tolerant forms, and damaged ones. The
// reader reads the written form in one pass and a file a piece at a time; both must give what
// the plain reader gives, to the bit, failures with their line and reason included.
#include "calllog/ArchivoLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"
#include "support/core/GeneradorLlamadas.h"
#include "support/core/LectorDeReferencia.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>

using ArchivoLlamadas::Lectura;

namespace {

/** The bytes as a C string would write them, for a failure's message. */
QByteArray Escapar(const QByteArray& bytes)
{
    // CR, LF and tab are tested before the general rule because they too lie below 0x20. An LF
    // also adds a real line break, so the log's lines stay apart in the message. The byte is taken
    // as unsigned, so 0xA0 comes out as \xa0 and not as a negative number.
    QByteArray texto;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            texto += "\\r";
        else if (c == '\n')
            texto += "\\n\n";
        else if (c == '\t')
            texto += "\\t";
        else if (u < 0x20 || u >= 0x7f)
            texto += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            texto += c;
    }
    return texto;
}

/** What differs between two reads, to the bit; empty where nothing does. */
QString Diferencia(const Lectura& leida, const Lectura& esperada)
{
    // The outcome is compared first, then the number of calls, then the fields: the loop indexes
    // both lists with the size of one, which the size check makes valid.
    if (leida.Correcta != esperada.Correcta || leida.Linea != esperada.Linea ||
        leida.Motivo != esperada.Motivo)
        return QStringLiteral("leída: %1, línea %2, «%3»; esperada: %4, línea %5, «%6»")
            .arg(leida.Correcta)
            .arg(leida.Linea)
            .arg(leida.Motivo)
            .arg(esperada.Correcta)
            .arg(esperada.Linea)
            .arg(esperada.Motivo);
    if (leida.Lista.size() != esperada.Lista.size())
        return QStringLiteral("%1 llamadas en lugar de %2")
            .arg(leida.Lista.size())
            .arg(esperada.Lista.size());
    for (qsizetype i = 0; i < leida.Lista.size(); ++i) {
        const Llamada& a = leida.Lista.at(i);
        const Llamada& b = esperada.Lista.at(i);
        // The day values are compared as numbers, without a tolerance: a time that is off in its
        // last bit counts as another call.
        if (a.Fecha.Dias() != b.Fecha.Dias() || a.Hora.Dias() != b.Hora.Dias() ||
            a.Duracion.Dias() != b.Duracion.Dias() || a.Segundos != b.Segundos ||
            a.Importe != b.Importe || a.Tarifa != b.Tarifa)
            return QStringLiteral("la llamada %1 es otra").arg(i + 1);
    }
    return QString();
}

/** Random logs: as written, by hand in the tolerant forms, and damaged. */
class Azar
{
public:
    // A fixed seed makes a failure repeatable within one build. Adding, removing or moving a draw
    // changes all the logs that follow it, and with them the share of readable ones that the first
    // test checks.
    explicit Azar(quint32 semilla)
        : m_Azar(semilla)
    {}

    // Both ends are included; the generator leaves out its upper bound, hence the + 1. Entre(1, 3)
    // gives 1, 2 or 3.
    int Entre(int minimo, int maximo) { return m_Azar.bounded(minimo, maximo + 1); }
    // True about once in `de` draws, so Vez(15) is rare and Vez(2) is a coin toss. The argument
    // must be positive.
    bool Vez(int de) { return m_Azar.bounded(de) == 0; }

    QByteArray Log(int lineas)
    {
        QByteArray bytes;
        for (int i = 0; i < lineas; ++i) {
            // About one line in fifteen is blank, with up to three spaces, since blank lines hold
            // no call but still count in the line numbers.
            if (Vez(15))
                bytes += QByteArray(Entre(0, 3), ' ');
            else
                bytes += Linea();
            bytes += FinDeLinea(i == lineas - 1);
        }
        return bytes;
    }

    /** A line, its line break excluded. */
    QByteArray Linea()
    {
        QByteArray linea;
        if (Vez(2)) {
            linea = LineaEscrita();
        } else {
            // Six fields make a call. One line in ten of those made by hand gets between four and
            // seven, so that missing and surplus fields turn up as well.
            const int campos = Vez(10) ? Entre(4, 7) : 6;
            if (Vez(10))
                linea += QByteArray(Entre(1, 3), Vez(2) ? ' ' : '\t');
            for (int campo = 0; campo < campos; ++campo) {
                if (campo > 0)
                    linea += Separador();
                linea += Campo(campo);
            }
        }
        // Lines of both kinds may be altered. An alteration can leave a line readable, so nothing
        // here records whether a line is good: the tests take that from the plain reader.
        if (Vez(4)) {
            for (int cambios = Entre(1, 3); cambios > 0; --cambios)
                Cambiar(linea);
        }
        return linea;
    }

    /** A random call as the writer writes it, its line break excluded. */
    QByteArray LineaEscrita()
    {
        Llamada llamada = GeneradorLlamadas::Aleatoria(m_Azar);
        // Days that differ only in their last digit, as those of calls one after another.
        if (Vez(2))
            llamada.Fecha = ValorFecha::DesdeFecha(QDate(1999, 5, Entre(20, 29)));
        // The writer's line ends in CR LF, which is cut off because FinDeLinea picks the break. A
        // call that cannot be encoded puts the marker text in the log as one more line.
        const auto escrita = ArchivoLlamadas::CodificarLinea(llamada);
        return escrita.Correcta ? escrita.Valor.chopped(2) : QByteArray("<no se puede escribir>");
    }

    QByteArray FinDeLinea(bool ultima)
    {
        // Repeated entries act as weights: 6 of 11 breaks are CR LF, 2 are LF, and CR, LF CR and
        // CR CR LF have one each.
        static const char* const finales[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n",  "\r\n",
                                              "\n",   "\n",   "\r",   "\n\r", "\r\r\n"};
        // Only the last line may go without a break; elsewhere that would join two lines into one.
        if (ultima && Vez(4))
            return QByteArray();
        return finales[m_Azar.bounded(int(std::size(finales)))];
    }

private:
    // The digits are drawn one by one, so leading zeros are common, and a minimum of 0 can give
    // empty text.
    QByteArray Cifras(int minimo, int maximo)
    {
        QByteArray texto;
        for (int n = Entre(minimo, maximo); n > 0; --n)
            texto += char('0' + m_Azar.bounded(10));
        return texto;
    }

    // Pads but does not cut: 5 in width 2 becomes "05", while a longer number keeps its digits.
    static QByteArray ConCeros(int valor, int ancho)
    {
        return QByteArray::number(valor).rightJustified(ancho, '0');
    }

    QByteArray Fecha()
    {
        // Days that differ only in their last digit, February 29 of a leap year or not.
        if (Vez(3)) {
            // The last digit is added to one of these stems. By the calendar's rule 1900 is no
            // leap year and 2000 is, so 1900-02-29 does not exist and 2000-02-29 does.
            static const char* const meses[] = {"1999-05-2", "1900-02-2", "2000-02-2"};
            return meses[m_Azar.bounded(3)] + QByteArray(1, char('0' + m_Azar.bounded(10)));
        }
        // The usual ranges already include day 0 and days past the end of a short month. The rarer
        // ones add years on both sides of 100, months 0 and 13, and days up to 32.
        const int anio = Vez(20) ? Entre(0, 120) : Entre(100, 9999);
        const int mes = Vez(20) ? Entre(0, 13) : Entre(1, 12);
        const int dia = Vez(4) ? Entre(28, 32) : Entre(0, 28);
        // The tolerant form without leading zeros, such as 1999-5-3.
        if (Vez(8))
            return QByteArray::number(anio) + '-' + QByteArray::number(mes) + '-' +
                   QByteArray::number(dia);
        return ConCeros(anio, 4) + '-' + ConCeros(mes, 2) + '-' + ConCeros(dia, 2);
    }

    QByteArray Hora()
    {
        const int h = Vez(10) ? Entre(0, 30) : Entre(0, 23);
        const int m = Vez(10) ? Entre(0, 70) : Entre(0, 59);
        const int s = Vez(10) ? Entre(0, 70) : Entre(0, 59);
        // The hour without its leading zero and, half of the time, without seconds: 7:05 or
        // 7:05:09.
        if (Vez(8))
            return QByteArray::number(h) + ':' + ConCeros(m, 2) +
                   (Vez(2) ? "" : ":" + ConCeros(s, 2));
        return ConCeros(h, 2) + ':' + ConCeros(m, 2) + ':' + ConCeros(s, 2);
    }

    QByteArray Espacios()
    {
        return Vez(6) ? QByteArray(Entre(1, 2), Vez(2) ? ' ' : '\t') : QByteArray();
    }

    QByteArray Literal()
    {
        QByteArray entre;
        // Out of eight draws two give a date, three a time, one both together, one either with
        // blanks around it, and one loose digits such as "12:". The kind does not depend on the
        // field, so a date can land where a time belongs.
        switch (m_Azar.bounded(8)) {
        case 0:
        case 1:
            entre = Fecha();
            break;
        case 2:
        case 3:
        case 4:
            entre = Hora();
            break;
        case 5:
            entre =
                Fecha() + (Vez(5) ? QByteArray(Entre(1, 3), Vez(2) ? ' ' : '\t') : " ") + Hora();
            break;
        case 6:
            entre = Espacios() + (Vez(2) ? Fecha() : Hora()) + Espacios();
            break;
        default:
            entre = Cifras(0, 5) + (Vez(2) ? ":" : "-") + Cifras(0, 3);
            break;
        }
        // One literal in thirty has neither mark. Of the rest, one in thirty lacks the closing
        // one.
        if (Vez(30))
            return entre;
        return '#' + entre + (Vez(30) ? "" : "#");
    }

    QByteArray Segundos()
    {
        QByteArray texto = Vez(3) ? QByteArray::number(Entre(-40000, 40000))
                                  : QByteArray::number(Entre(-1000, 33000));
        // startsWith gives 0 or 1, which is used as the position to cut from and so drops a minus
        // sign: "-45" turns into "0045" or "+0045", with one to three zeros in front.
        if (Vez(10))
            texto = (Vez(2) ? "+" : "") + QByteArray(Entre(1, 3), '0') +
                    texto.mid(texto.startsWith('-'));
        if (Vez(8))
            texto += '.' + (Vez(2) ? QByteArray("5") : Cifras(0, 4));
        // Replaces the whole number, now and then, by a lone sign, a lone point or a run of 7 to
        // 12 digits.
        if (Vez(30))
            texto = Vez(2) ? QByteArray("-") : (Vez(2) ? QByteArray(".") : Cifras(7, 12));
        return texto + (Vez(10) ? QByteArray(Entre(1, 2), ' ') : QByteArray());
    }

    QByteArray Importe()
    {
        // The minimum and the maximum are drawn apart, so an amount may have no digits at all, or
        // just a minus sign, or as many as 16 digits.
        QByteArray texto = (Vez(4) ? "-" : "") + Cifras(Vez(10) ? 0 : 1, Vez(10) ? 16 : 6);
        if (Vez(2))
            texto += '.' + Cifras(0, Vez(10) ? 6 : 4);
        // Spellings that a general number parser might take: a plus sign, a leading vertical tab
        // and an exponent. Both readers have to judge them alike.
        if (Vez(30))
            texto = Vez(2) ? "+" + texto : (Vez(2) ? "\v" + texto : texto + "e3");
        return texto + (Vez(10) ? QByteArray(Entre(1, 2), ' ') : QByteArray());
    }

    QByteArray Tarifa()
    {
        static const char* const nombres[] = {"Metropolitana", "Provincial", "Interprovincial"};
        QByteArray nombre;
        if (Vez(3)) {
            for (int n = Entre(0, 12); n > 0; --n) {
                const char c = char(Entre(1, 255));
                // A quote would end the text early, and CR or LF would end the line. The other
                // byte values go in, control bytes and those above 0x7F included.
                if (c != '"' && c != '\r' && c != '\n')
                    nombre += c;
            }
        } else {
            nombre = nombres[m_Azar.bounded(3)];
        }
        // Exactly the greatest length or one byte more, to try both sides of the limit.
        if (Vez(40))
            nombre = QByteArray(int(ArchivoLlamadas::LargoMaximoTarifa) + Entre(0, 1), 'P');
        // Sixteen of twenty names are quoted properly. An unquoted one has its commas turned into
        // spaces, because a comma would begin another field. The other three forms lack the
        // closing quote or carry something after it.
        switch (m_Azar.bounded(20)) {
        case 0:
            return nombre.replace(',', ' ');
        case 1:
            return '"' + nombre;
        case 2:
            return '"' + nombre + "\"x";
        case 3:
            return '"' + nombre + "\" ";
        default:
            return '"' + nombre + '"';
        }
    }

    QByteArray Campo(int campo)
    {
        switch (campo) {
        case 0:
        case 1:
        case 2:
            return Literal();
        case 3:
            return Segundos();
        case 4:
            return Importe();
        case 5:
            return Tarifa();
        // Reached for the seventh field, which a line of the wrong length may have.
        default:
            return Cifras(0, 3);
        }
    }

    QByteArray Separador()
    {
        if (Vez(12))
            return Espacios() + ',' + Espacios() + QByteArray(1, ' ');
        return ",";
    }

    void Cambiar(QByteArray& linea)
    {
        static const char letras[] = "0123456789#,\":- .\t+\r\nx\x01\xa0\xff\v";
        // The size of the array counts its final NUL, so the - 1 keeps that byte from being drawn.
        const char letra = letras[m_Azar.bounded(int(sizeof letras) - 1)];
        // The position may be one past the last byte, which is valid for inserting but not for
        // removing or replacing; hence the two checks below. It also lets an empty line through.
        // An inserted CR or LF splits the line in two.
        const int sitio = m_Azar.bounded(int(linea.size()) + 1);
        switch (m_Azar.bounded(3)) {
        case 0:
            linea.insert(sitio, letra);
            break;
        case 1:
            if (sitio < linea.size())
                linea.remove(sitio, 1);
            break;
        default:
            if (sitio < linea.size())
                linea[sitio] = letra;
            break;
        }
    }

    QRandomGenerator m_Azar;
};

bool Poner(const QString& ruta, const QByteArray& bytes)
{
    // The file is closed on return, so the bytes have left Qt's buffer before the reader opens it.
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           archivo.write(bytes) == bytes.size();
}

/** The file's read against the read of its bytes: the same, with the file's name and "Está
 * dañado." before a failure's reason. */
QString DiferenciaDelArchivo(const QString& ruta, const QByteArray& bytes)
{
    if (!Poner(ruta, bytes))
        return QStringLiteral("no se pudo escribir el archivo");
    Lectura esperada = ArchivoLlamadas::LeerBytes(bytes);
    if (!esperada.Correcta)
        esperada.Motivo = QStringLiteral("Está dañado. ") + esperada.Motivo;
    const Lectura leida = ArchivoLlamadas::Leer(ruta);
    if (leida.Archivo != ruta)
        return QStringLiteral("el archivo de la lectura es «%1»").arg(leida.Archivo);
    return Diferencia(leida, esperada);
}

/** The written form of a call whose line is `largo` bytes long, CR LF included. */
QByteArray LineaDeLargo(int largo, int numero)
{
    // With a number of one digit the line takes 56 bytes, so a length of 64 adds 8 spaces before
    // 45.6. The remainder keeps the number within five digits; the length asked for must be at
    // least 60 to hold for all of them.
    QByteArray linea = "#1999-05-23#,#14:05:03#,#00:05:23#," + QByteArray::number(numero % 30000) +
                       ",45.6,\"Provincial\"\r\n";
    // Spaces before a field are read as nothing.
    linea.insert(linea.indexOf(",45.6") + 1, QByteArray(largo - int(linea.size()), ' '));
    return linea;
}

} // namespace

// Compares the reader with independent answers: the plain reader for random and written logs, the
// original calls for a round trip, and the reading of the same bytes from memory for files. The
// last tests look at how tariff names are kept.
class PruebaLectorLlamadas : public QObject
{
    Q_OBJECT

private slots:
    void IgualQueElLectorSencillo()
    {
        Azar azar(19);
        int correctas = 0;
        for (int prueba = 0; prueba < 20000; ++prueba) {
            const QByteArray bytes = azar.Log(azar.Entre(1, 8));
            const Lectura leida = ArchivoLlamadas::LeerBytes(bytes);
            const QString diferencia = Diferencia(leida, LectorDeReferencia::Leer(bytes));
            QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia + QStringLiteral("\n") +
                                                      QString::fromLatin1(Escapar(bytes))));
            correctas += leida.Correcta;

            // Line by line, as the recovery of a damaged log reads it, the same calls.
            const RecuperacionLlamadas::Recuperacion recuperacion =
                RecuperacionLlamadas::Recuperar(bytes);
            if (leida.Correcta) {
                QVERIFY(recuperacion.LineasDanadas.isEmpty());
                QVERIFY(Diferencia(leida, Lectura{Resultado::Bien(), recuperacion.Lista, 0, {}})
                            .isEmpty());
            } else {
                QVERIFY(!recuperacion.LineasDanadas.isEmpty());
                // The whole read stops at the first bad line, while the recovery goes on and lists
                // them, so just the first entry can be compared.
                QCOMPARE(recuperacion.LineasDanadas.first(), leida.Linea);
            }
        }
        // Both kinds must be common for the comparison to mean something.
        QVERIFY2(correctas > 2000 && correctas < 18000, qPrintable(QString::number(correctas)));
    }

    void ListasEscritasIgualQueElLectorSencillo()
    {
        for (quint32 semilla = 1; semilla <= 200; ++semilla) {
            const Llamadas lista = GeneradorLlamadas::Lista(semilla, 50);
            const auto bytes = ArchivoLlamadas::Codificar(lista);
            QVERIFY(bytes.Correcta);
            const Lectura leida = ArchivoLlamadas::LeerBytes(bytes.Valor);
            QVERIFY2(Diferencia(leida, LectorDeReferencia::Leer(bytes.Valor)).isEmpty(),
                     qPrintable(QString::number(semilla)));
            // Compared with the calls that were written as well, since the two readers could share
            // a mistake and still agree.
            QVERIFY(Diferencia(leida, Lectura{Resultado::Bien(), lista, 0, {}}).isEmpty());
        }
    }

    void ArchivoAlAzarComoSusBytes()
    {
        // Logs of some hundred kilobytes, so that the pieces of the file end anywhere in a line.
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        Azar azar(64);
        for (int prueba = 0; prueba < 40; ++prueba) {
            QByteArray bytes;
            const int lineas = azar.Entre(1000, 4000);
            for (int i = 0; i < lineas; ++i) {
                // A read stops at its first bad line. With about one suspect line in 3000, most
                // lines are good and the reading gets well into the file, past the joins between
                // pieces.
                const QByteArray linea = azar.Vez(3000) ? azar.Linea() : azar.LineaEscrita();
                bytes += linea + azar.FinDeLinea(i == lineas - 1);
            }
            const QString diferencia = DiferenciaDelArchivo(ruta, bytes);
            QVERIFY2(diferencia.isEmpty(),
                     qPrintable(QStringLiteral("prueba %1: ").arg(prueba) + diferencia));
        }
    }

    void ArchivoCortadoEnCualquierSitio_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        // Lines of 64 bytes after a first one whose length puts a line end near the 64 KB mark
        // (where the first piece of the file ends): with 0 its CR is the last byte of the
        // piece, its LF the first of the next.
        for (const int desplazamiento : {-3, -2, -1, 0, 1, 2, 3, 31}) {
            // With a shift of 0 the first line has 65 bytes and 1023 lines of 64 follow it: 65 +
            // 65472 = 65537, so the CR is at offset 65535 and the LF at 65536. The shift moves
            // both.
            QByteArray bytes = LineaDeLargo(65 + desplazamiento, 0);
            for (int i = 1; i < 2100; ++i)
                bytes += LineaDeLargo(64, i);
            QTest::addRow("líneas de CR LF, desplazadas %d", desplazamiento) << bytes;
            QByteArray soloCr = bytes;
            // The replacement has the same length, so the breaks stay at the same offsets. The
            // space becomes a blank before the next line's first field.
            soloCr.replace("\r\n", "\r ");
            QTest::addRow("líneas de CR solo, desplazadas %d", desplazamiento) << soloCr;
            QByteArray danado = bytes;
            // Lines end at 65537 plus the shift, so this offset is the LF of a line for each
            // shift. Its CR stays, now followed by an x.
            danado[65536 + desplazamiento] = 'x';
            QTest::addRow("byte dañado en el límite, desplazado %d", desplazamiento) << danado;
        }
        // The middle line is longer than two pieces of 65536 bytes, 131072 together, so one whole
        // piece lies within it without a line break.
        QByteArray larga = LineaDeLargo(64, 1) + LineaDeLargo(200000, 2) + LineaDeLargo(64, 3);
        QTest::newRow("una línea mayor que dos trozos") << larga;
        QTest::newRow("sin salto al final") << larga.chopped(2);
        QTest::newRow("termina en CR") << larga.chopped(1);
        QByteArray cr = LineaDeLargo(65537, 1) + LineaDeLargo(64, 2);
        QTest::newRow("CR en el último byte del trozo, LF en el primero del siguiente") << cr;
        QByteArray vacias(70000, '\n');
        QTest::newRow("sólo líneas vacías") << vacias + LineaDeLargo(64, 1) + "#1999";
    }

    void ArchivoCortadoEnCualquierSitio()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir carpeta;
        const QString diferencia =
            DiferenciaDelArchivo(carpeta.filePath(QStringLiteral("llamadas.rdl")), bytes);
        QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    }

    void TarifasQueSeAlternan()
    {
        // More names than the reader keeps, in random turns, and three that come back often.
        QRandomGenerator azar(8);
        QByteArray bytes;
        QStringList esperadas;
        for (int i = 0; i < 3000; ++i) {
            const QString nombre = azar.bounded(2)
                                       ? QStringLiteral("Tarifa %1").arg(azar.bounded(20))
                                       : QStringLiteral("Común %1").arg(azar.bounded(3));
            esperadas.append(nombre);
            // Latin-1 puts the ú of "Común" in one byte, so a wrong decoding of the names would
            // show in the comparison.
            bytes +=
                "#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"" + nombre.toLatin1() + "\"\r\n";
        }
        const Lectura lectura = ArchivoLlamadas::LeerBytes(bytes);
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        QCOMPARE(lectura.Lista.size(), esperadas.size());
        for (qsizetype i = 0; i < esperadas.size(); ++i)
            QCOMPARE(lectura.Lista.at(i).Tarifa, esperadas.at(i));
    }

    void LlamadasDeUnaTarifaCompartenSuTexto_data()
    {
        QTest::addColumn<QByteArray>("forma");
        // The first row has the fields as the writer leaves them, the second has blanks after the
        // commas, so names are shared whichever way a line is read.
        QTest::newRow("como se escribe")
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,");
        QTest::newRow("con espacios")
            << QByteArray("#1999-05-23#, #14:05:03#, #00:05:23#, 323, 45.6, ");
    }

    void LlamadasDeUnaTarifaCompartenSuTexto()
    {
        // Three tariffs that take turns, as in a real log: one text each, not one a call.
        QFETCH(QByteArray, forma);
        // The last name goes without quotes, so quoted and unquoted tariffs alternate within one
        // log.
        const char* const nombres[] = {"\"Metropolitana\"", "\"Provincial\"", "Interprovincial"};
        QRandomGenerator azar(3);
        QByteArray bytes;
        int anterior = -1;
        for (int i = 0; i < 3000; ++i) {
            int tarifa = azar.bounded(3);
            // A tariff that repeats is moved on to the next, 2 after 2 becoming 0. No two calls in
            // a row share a name, so reusing just the previous call's text would not be enough.
            if (tarifa == anterior)
                tarifa = (tarifa + 1) % 3;
            anterior = tarifa;
            bytes += forma + nombres[tarifa] + "\r\n";
        }
        const Lectura lectura = ArchivoLlamadas::LeerBytes(bytes);
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        // Equal addresses mean a shared text. The list stays alive meanwhile, so an address cannot
        // be freed and used again for another name.
        QSet<const QChar*> textos;
        for (const Llamada& llamada : lectura.Lista)
            textos.insert(llamada.Tarifa.constData());
        QCOMPARE(textos.size(), 3);
    }
};

QTEST_GUILESS_MAIN(PruebaLectorLlamadas)
#include "PruebaLectorLlamadas.moc"
