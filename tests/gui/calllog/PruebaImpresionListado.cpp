// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/AyudaLlamadas.h"
#include "support/gui/DialogosPdf.h"
#include "support/gui/EntornoVentanas.h"

#include "calllog/Form6.h"
#include "common/General.h"
#include "common/Rutas.h"
#include "platform/Impresora.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace AyudaLlamadas;

namespace {

// The call lines of a page: the lines that start with a call number.
QStringList LineasDeLlamada(const QString& pagina)
{
    // The number must open the line and a full date must follow it, so "12  05/03/1999 10:04"
    // counts as a call while the heading "Listado imprimido el día: 07/03/1999" does not.
    static const QRegularExpression numero(QStringLiteral("^\\s*\\d+\\s+\\d\\d/\\d\\d/\\d{4}\\s"));
    QStringList lineas;
    for (const QString& linea : pagina.split(QLatin1Char('\n'))) {
        if (numero.match(linea).hasMatch())
            lineas << linea.trimmed();
    }
    // The lines keep the order of the page, and each is trimmed so that splitting it on whitespace
    // puts the call number in field 0, not an empty string.
    return lineas;
}

// The gaps are matched as \s+ because the width of the spacing between columns in the extracted
// text is not part of what is tested; the order of the columns is.
const QRegularExpression
    Titulos(QStringLiteral("Nº\\s+Fecha\\s+Hora\\s+Duracion\\s+Segundos\\s+Importe\\s+Tarifa"));

} // namespace

// Tests the printed call listing end to end: calls are written to the archive, Form6 prints them
// to a PDF through scripted dialogs, and the text read back from that PDF is compared with the
// calls. Qt Test runs each private slot as a test with init() before it and cleanup() after it, so
// answers queued and messages recorded in one test do not reach the next. Within a test they do
// accumulate, which is why answers are queued before printing and message counts are running
// totals.
class PruebaImpresionListado : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoVentanas> m_Entorno;

    // The downcast holds because init() always hands the environment a DialogosPdf. The reference
    // is good only until cleanup() destroys the environment.
    DialogosPdf& Dialogos() { return static_cast<DialogosPdf&>(m_Entorno->Dialogos()); }

    // Stores the calls and the font settings first, because the window that prints is created
    // afterwards, then accepts one print dialog and returns the path of the PDF. The name carries
    // the call count and font size: three calls at 8 and at 12 points give two files, but the same
    // pair printed again reuses its path.
    QString Imprimir(const Llamadas& lista, int tamano = 8)
    {
        // QVERIFY leaves its function with a plain return, which a function returning QString
        // cannot contain, hence the void lambda. A failure marks the test as failed but ends only
        // the lambda.
        [&] {
            QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), lista).Correcta);
            QVERIFY(Ajustes::Escribir(Ajuste::Fuente, QStringLiteral("DejaVu Sans")).Correcta);
            QVERIFY(Ajustes::Escribir(Ajuste::FontSize, QString::number(tamano)).Correcta);
        }();
        Dialogos().Salida = m_Entorno->Carpeta() +
                            QStringLiteral("/listado-%1-%2.pdf").arg(lista.size()).arg(tamano);
        Dialogos().Impresiones << true;
        Form6 ventana;
        ventana.ImprimirListado();
        [&] {
            QVERIFY(Dialogos().Mensajes.isEmpty());
            QVERIFY(QFileInfo::exists(Dialogos().Salida));
        }();
        return Dialogos().Salida;
    }

private slots:
    void initTestCase()
    {
        // A skip raised in initTestCase() skips every test of the class, since they all read the
        // PDF back as text.
        if (!DialogosPdf::HayLector())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    void init()
    {
        // This fixed date is what lets listaVacia() expect 07/03/1999 in the heading.
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(1999, 3, 7), QTime(12, 0)),
                                                      std::make_unique<DialogosPdf>());
    }

    void cleanup() { m_Entorno.reset(); }

    void listaVacia()
    {
        const QString pdf = Imprimir({});
        QVERIFY(DialogosPdf::Ejecutar(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QStringLiteral("(A4)")));
        const QStringList paginas = DialogosPdf::Paginas(pdf);
        QCOMPARE(paginas.size(), 1);
        const QString& texto = paginas.at(0);
        QVERIFY(
            texto.contains(General::TituloVersion() + QStringLiteral(" para Windows 95/98/NT")));
        QVERIFY(texto.contains(QStringLiteral("Listado imprimido el día: 07/03/1999")));
        QVERIFY(texto.contains(QStringLiteral("Llamadas registradas en el archivo: ") +
                               Rutas::ArchivoLlamadas()));
        // The whitespace before the 0 and the full stop after it pin the whole number, so a count
        // such as 10 would not match.
        QVERIFY(texto.contains(
            QRegularExpression(QStringLiteral("Llamadas efectuadas \\.\\.\\.:\\s+0\\.\\n"))));
        QVERIFY(texto.contains(
            QRegularExpression(QStringLiteral("Segundos facturados \\.\\.\\.:\\s+0\\s*\""))));
        QVERIFY(texto.contains(
            QRegularExpression(QStringLiteral("Tiempo de conexión \\.\\.\\.\\.\\.:\\s+00:00:00"))));
        QVERIFY(
            texto.contains(QRegularExpression(QStringLiteral("Importe total \\.{17}:\\s+0 pts"))));
        QVERIFY(texto.contains(Titulos));
        QVERIFY(LineasDeLlamada(texto).isEmpty());
        // Nothing follows the column headings.
        QVERIFY(texto.mid(Titulos.match(texto).capturedEnd()).trimmed().isEmpty());
    }

    void tresLlamadas()
    {
        // The expected total is the sum of the three amounts checked below: 45,6 + 20 + 123,45 =
        // 189,05.
        const QStringList paginas = DialogosPdf::Paginas(Imprimir(Tres()));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas.at(0).contains(
            QRegularExpression(QStringLiteral("Llamadas efectuadas \\.\\.\\.:\\s+3\\."))));
        QVERIFY(paginas.at(0).contains(
            QRegularExpression(QStringLiteral("Importe total \\.+:\\s+189,05 pts"))));
        const QStringList lineas = LineasDeLlamada(paginas.at(0));
        QCOMPARE(lineas.size(), 3);
        // Splitting on whitespace gives one field per column because no value in these rows
        // contains a space.
        const QRegularExpression espacios(QStringLiteral("\\s+"));
        QCOMPARE(
            lineas.at(0).split(espacios),
            QStringList({"1", "23/05/1999", "14:05:03", "0:05:23", "323", "45,6", "Provincial"}));
        QCOMPARE(lineas.at(1).split(espacios), QStringList({"2", "24/05/1999", "9:30:00", "0:01:01",
                                                            "61", "20", "Metropolitana"}));
        QCOMPARE(lineas.at(2).split(espacios),
                 QStringList({"3", "25/05/1999", "22:00:00", "1:00:00", "3600", "123,45",
                              "Interprovincial"}));
        QVERIFY(Titulos.match(paginas.at(0)).capturedStart() < paginas.at(0).indexOf(lineas.at(0)));
    }

    void listaLargaEnVariasPaginas()
    {
        Llamadas lista;
        // Dates and minutes repeat every 60 calls: i = 75 gives 16/03/1999 at 10:15, as does i =
        // 15. The fourth argument does not repeat, so it can identify the row.
        for (int i = 0; i < 250; ++i)
            lista << Hacer(QDate(1999, 3, 1).addDays(i % 60), QTime(10, i % 60, 0), 60 + i,
                           qint16(i), Dinero::DesdeEntero(i));
        const QStringList paginas = DialogosPdf::Paginas(Imprimir(lista));
        // Three pages guarantee a middle one, with a page break on both sides.
        QVERIFY2(paginas.size() >= 3, qPrintable(QString::number(paginas.size())));
        QStringList todas;
        for (const QString& pagina : paginas) {
            QVERIFY2(pagina.contains(Titulos), "every page starts with the column headings");
            const QStringList lineas = LineasDeLlamada(pagina);
            QVERIFY(!lineas.isEmpty());
            QVERIFY(Titulos.match(pagina).capturedStart() < pagina.indexOf(lineas.first()));
            todas << lineas;
        }
        // Together with the loop below, this shows that no call is lost, repeated or reordered at
        // a page break.
        QCOMPARE(todas.size(), lista.size());
        for (int i = 0; i < lista.size(); ++i) {
            const QStringList campos =
                todas.at(i).split(QRegularExpression(QStringLiteral("\\s+")));
            // Numbering starts at 1 and runs on across pages instead of restarting on each.
            QCOMPARE(campos.at(0), QString::number(i + 1));
            // Field 4 is the seconds column. The third argument of Hacer is 60 + i, so a listing
            // that took this column from there would fail.
            QCOMPARE(campos.at(4), QString::number(i));
        }
    }

    void rangoElegidoSeRespeta_data()
    {
        // The column names must match the QFETCH names in the test. Both ends of the range are
        // inclusive and count from 1, so 2 to 3 means two pages.
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::newRow("la segunda página") << 2 << 2;
        QTest::newRow("de la segunda a la tercera") << 2 << 3;
        QTest::newRow("la primera") << 1 << 1;
    }

    void rangoElegidoSeRespeta()
    {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        Llamadas lista;
        for (int i = 0; i < 250; ++i)
            lista << Hacer(QDate(1999, 3, 1).addDays(i % 60), QTime(10, i % 60, 0), 60 + i,
                           qint16(i), Dinero::DesdeEntero(i));
        // The full listing must be printed and read before the range is set. The second print has
        // the same count and size, so it overwrites this PDF; only the text kept here survives.
        const QStringList todas = DialogosPdf::Paginas(Imprimir(lista));
        QVERIFY(todas.size() >= 3);
        Dialogos().Desde = desde;
        Dialogos().Hasta = hasta;
        const QStringList elegidas = DialogosPdf::Paginas(Imprimir(lista, 8));
        QCOMPARE(elegidas.size(), hasta - desde + 1);
        // Page numbers start at 1 and list indexes at 0: with desde = 2, the second chosen page (i
        // = 1) is compared with todas.at(2), the third page.
        for (int i = 0; i < elegidas.size(); ++i)
            QCOMPARE(LineasDeLlamada(elegidas.at(i)), LineasDeLlamada(todas.at(desde - 1 + i)));
    }

    void cancelado()
    {
        // The archive holds calls, so a missing PDF can only come from the cancelled dialog and
        // not from an empty list.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Tres()).Correcta);
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/cancelado.pdf");
        Form6 ventana;
        ventana.ImprimirListado(); // the queue is empty: the dialog is cancelled
        QVERIFY(!QFileInfo::exists(Dialogos().Salida));
        QVERIFY(Dialogos().Mensajes.isEmpty());
    }

    void laImpresoraElegidaSePropone()
    {
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Tres()).Correcta);
        Form6 ventana;
        const QString primera = m_Entorno->Carpeta() + QStringLiteral("/primera.pdf");
        Dialogos().Salida = primera;
        // Two answers are queued because the same window prints twice; the second dialog has to
        // propose what was chosen in the first.
        Dialogos().Impresiones << true << true;
        ventana.ImprimirListado();
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/segunda.pdf");
        ventana.ImprimirListado();
        QVERIFY(Dialogos().Mensajes.isEmpty());
        QCOMPARE(Dialogos().Impresoras.size(), 2);
        QCOMPARE(Dialogos().Impresoras.at(1), Dialogos().Impresoras.at(0));
        // The second dialog is offered the first output file, although Salida already names
        // another.
        QCOMPARE(Dialogos().Propuestas.at(1), primera);
        QCOMPARE(DialogosPdf::Paginas(primera).size(), 1);
        QCOMPARE(DialogosPdf::Paginas(Dialogos().Salida).size(), 1);
    }

    void sinModuloDeImpresion()
    {
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Tres()).Correcta);
        Impresora::UsarModulo(m_Entorno->Carpeta() + QStringLiteral("/no-hay/modulo.so"));
        Form6 ventana;
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/sin-modulo.pdf");
        // The failed print does not use up this answer. It stays queued for the print at the end
        // of the test, which adds none of its own.
        Dialogos().Impresiones << true;
        ventana.ImprimirListado();
        // No dialog was asked, nothing printed, and the user is told why.
        QCOMPARE(Dialogos().Impresoras.size(), 0);
        QVERIFY(!QFileInfo::exists(Dialogos().Salida));
        QCOMPARE(Dialogos().Mensajes.size(), 1);
        QCOMPARE(Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY2(Dialogos().Mensajes.at(0).Texto.startsWith(QStringLiteral(
                     "No se puede imprimir: no se ha podido cargar el módulo de impresión")),
                 qPrintable(Dialogos().Mensajes.at(0).Texto));
        QVERIFY(Dialogos().Mensajes.at(0).Texto.contains(QStringLiteral("modulo.so")));

        // The print dialog, asked straight, says the same and is cancelled.
        QPrinter impresora;
        // The qualified name calls the base class version instead of the override in DialogosPdf.
        // The leading :: is needed because inside this class Dialogos names the accessor method.
        QVERIFY(!Dialogos().::Dialogos::Imprimir(&ventana, impresora));
        QCOMPARE(Dialogos().Mensajes.size(), 2);
        QCOMPARE(Dialogos().Mensajes.at(1).Texto, Dialogos().Mensajes.at(0).Texto);

        // Once the module is there, the same window prints.
        Impresora::UsarModulo(QStringLiteral(MODULO_IMPRESION));
        ventana.ImprimirListado();
        QCOMPARE(Dialogos().Mensajes.size(), 2);
        QCOMPARE(DialogosPdf::Paginas(Dialogos().Salida).size(), 1);
    }

    void archivoTrasAbrir()
    {
        const QString otro = m_Entorno->Carpeta() + QStringLiteral("/marzo.rdl");
        QVERIFY(ArchivoLlamadas::Escribir(otro, Tres()).Correcta);
        // The default archive is left empty, so the three printed calls can only come from the
        // opened file.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), {}).Correcta);
        Form6 ventana;
        Dialogos().Archivos << otro;
        ventana.AbrirArchivo();
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/abierto.pdf");
        Dialogos().Impresiones << true;
        ventana.ImprimirListado();
        const QStringList paginas = DialogosPdf::Paginas(Dialogos().Salida);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(
            paginas.at(0).contains(QStringLiteral("Llamadas registradas en el archivo: ") + otro));
        QCOMPARE(LineasDeLlamada(paginas.at(0)).size(), 3);
    }

    void fuenteDeLaTabla()
    {
        // The height of a word's box follows the point size of the font.
        auto alto = [](const QString& pdf) {
            const QString cajas = DialogosPdf::Ejecutar(
                QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
            // [^>]* keeps both coordinates within one tag, and the closing > before the word
            // leaves out longer words that merely end in it.
            static const QRegularExpression palabra(
                QStringLiteral("yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">Provincial<"));
            const QRegularExpressionMatch m = palabra.match(cajas);
            // A word that is not found gives 0, which the check on ocho rejects before it is used
            // as a divisor.
            return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0.0;
        };
        const double ocho = alto(Imprimir(Tres(), 8));
        const double doce = alto(Imprimir(Tres(), 12));
        QVERIFY(ocho > 0);
        // 12 / 8 = 1.5, with a margin because the box height need not scale exactly.
        QVERIFY2(qAbs(doce / ocho - 1.5) < 0.1,
                 qPrintable(QStringLiteral("%1 / %2").arg(doce).arg(ocho)));

        // A size with a fraction chosen in the font dialog is stored whole (halves to the
        // even one), and the listing is printed in the stored size, not the grid's.
        const double diez = alto(Imprimir(Tres(), 10));
        Dialogos().Fuentes << QFont(QStringLiteral("DejaVu Sans"), 14);
        // The QFont constructor takes a whole point size, so the fraction has to be set
        // afterwards.
        Dialogos().Fuentes.back()->setPointSizeF(10.5);
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/listado-10,5.pdf");
        Dialogos().Impresiones << true;
        {
            Form6 ventana;
            ventana.CambiarFuente();
            // 10.5 lies halfway between 10 and 11 and goes to the even 10, while the grid keeps
            // 10.5.
            QCOMPARE(ventana.TamanoFuente(), quint8(10));
            QCOMPARE(ventana.Tabla()->font().pointSizeF(), 10.5);
            ventana.ImprimirListado();
        }
        const double elegido = alto(Dialogos().Salida);
        // The margin is narrow enough to tell the sizes apart: printing at 10.5 would give a ratio
        // near 1.05, well beyond 0.015.
        QVERIFY2(qAbs(elegido / diez - 1.0) < 0.015,
                 qPrintable(QStringLiteral("%1 / %2").arg(elegido).arg(diez)));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file, not in
// a header.
QTEST_MAIN(PruebaImpresionListado)
#include "PruebaImpresionListado.moc"
