// SPDX-License-Identifier: GPL-3.0-or-later
// "Imprimir..." of "Historial": the table as it is shown and the chart, on the listing's paper,
// printed to a PDF file and read back.
#include "support/core/AyudaLlamadas.h"
#include "support/core/HistorialDePrueba.h"
#include "support/gui/DialogosPdf.h"
#include "support/gui/EntornoVentanas.h"
#include "support/gui/FilaTabla.h"
#include "support/gui/HistorialResumido.h"

#include "common/General.h"
#include "history/GraficoHistorial.h"
#include "history/Historial.h"
#include "history/VentanaHistorial.h"
#include "platform/Impresora.h"
#include "settings/Ajustes.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

/** A printed line that holds the cells in their order, and nothing else. */
QRegularExpression Renglon(const QStringList& celdas)
{
    QStringList partes;
    // Escaping comes first and turns a space into a backslash and a space, which is then widened
    // to any run of white space. The cell "116 % de 400 pts" so matches however many spaces the
    // PDF reader puts between its words.
    for (const QString& celda : celdas)
        partes << QRegularExpression::escape(celda).replace(QStringLiteral("\\ "),
                                                            QStringLiteral("\\s+"));
    // MultilineOption lets the anchors match at each line of the page; without it a row would
    // match only if it filled the page alone.
    return QRegularExpression(QStringLiteral("^\\s*") + partes.join(QStringLiteral("\\s+")) +
                                  QStringLiteral("\\s*$"),
                              QRegularExpression::MultilineOption);
}

// The headings as one printed line, read from the table because the first changes with the view,
// "Periodo" or "Año". Each column needs a header item, since its text is read without a check.
QRegularExpression Titulos(const QTableWidget* tabla)
{
    QStringList titulos;
    for (int columna = 0; columna < tabla->columnCount(); ++columna)
        titulos << tabla->horizontalHeaderItem(columna)->text();
    return Renglon(titulos);
}

} // namespace

// Each test puts a history on disk, opens the window over it and prints through its button or its
// shortcut. DialogosPdf answers the print dialog: Salida names the file, Impresiones holds the
// answers, and what was proposed or told to the user stays in its lists. The pages come back as
// text, one string a page, to be compared with the table itself.
class PruebaImpresionHistorial : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoVentanas> m_Entorno;

    // The cast holds because init hands a DialogosPdf to the environment; with another type there,
    // each use of this reference would be undefined.
    DialogosPdf& Dialogos() { return static_cast<DialogosPdf&>(m_Entorno->Dialogos()); }

    /** Prints the window through its button; the pages read back. */
    QStringList Imprimir(VentanaHistorial& ventana, const QString& nombre)
    {
        // Salida keeps this path after the call, and LaImpresoraElegidaSePropone reads it there.
        Dialogos().Salida = m_Entorno->Carpeta() + QLatin1Char('/') + nombre + ".pdf";
        Dialogos().Impresiones << true;
        auto* boton = ventana.findChild<QPushButton*>(QStringLiteral("Imprimir"));
        // QVERIFY returns without a value, which a function that gives a QStringList cannot do, so
        // the checks sit in a lambda. A failure there leaves only the lambda, hence the second
        // look at the button below.
        [&] {
            QVERIFY2(boton, "the window has no \"Imprimir...\"");
            QVERIFY(boton->isEnabled());
        }();
        if (!boton)
            return {};
        boton->click();
        [&] {
            // Qt may build the text even when the check passes; value(0) then gives an empty
            // message where at(0) would go past the end of the list.
            QVERIFY2(Dialogos().Mensajes.isEmpty(), qPrintable(Dialogos().Mensajes.value(0).Texto));
            QVERIFY(QFileInfo::exists(Dialogos().Salida));
        }();
        return DialogosPdf::Paginas(Dialogos().Salida);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no test below has to ask for the reader
        // again.
        if (!DialogosPdf::HayLector())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    void init()
    {
        // The environment takes over the dialogs; Dialogos() only borrows them.
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(2029, 1, 2), QTime(12, 0)),
                                                      std::make_unique<DialogosPdf>());
    }

    void cleanup() { m_Entorno.reset(); }

    // A columna of 0 leaves the table in the order it opens with, as the test sorts only for a
    // higher one.
    void LaTablaYElGrafico_data()
    {
        QTest::addColumn<int>("periodos");
        QTest::addColumn<bool>("presupuesto");
        QTest::addColumn<bool>("anios");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("paginas"); ///< at least
        // Forty periods and their chart fill one page in the window's font; a hundred and
        // twenty go on over three.
        QTest::newRow("3 periodos, con presupuesto") << 3 << true << false << 0 << 1;
        QTest::newRow("3 periodos, sin presupuesto") << 3 << false << false << 0 << 1;
        QTest::newRow("40 periodos, con presupuesto") << 40 << true << false << 0 << 1;
        QTest::newRow("40 periodos, sin presupuesto") << 40 << false << false << 0 << 1;
        QTest::newRow("40 periodos, por pesetas de mayor a menor") << 40 << true << false << 3 << 1;
        QTest::newRow("120 periodos, la tabla en varias páginas") << 120 << true << false << 0 << 3;
        QTest::newRow("40 periodos por años, con presupuesto") << 40 << true << true << 0 << 1;
        QTest::newRow("40 periodos por años, sin presupuesto") << 40 << false << true << 0 << 1;
    }

    void LaTablaYElGrafico()
    {
        QFETCH(int, periodos);
        QFETCH(bool, presupuesto);
        QFETCH(bool, anios);
        QFETCH(int, columna);
        QFETCH(int, paginas);
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2029, 1, 2)));
        // The limit is strict: the rows of 40 periods still take 12 and only the one of 120 takes
        // 4.
        const int llamadas = periodos > 40 ? 4 : 12;
        // For 120 periods the first starts on 20/12/2018, ten years before the 20/12/2028 counted
        // from.
        QVERIFY(HistorialDePrueba::Crear(QDate(2028, 12, 20).addMonths(-periodos), periodos, 11,
                                         llamadas, presupuesto)
                    .Correcto);
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        if (anios)
            ventana.PonerVista(VentanaHistorial::Vista::Anios);
        if (columna > 0)
            ventana.Ordenar(columna, Qt::DescendingOrder);
        // View and order are set by now, as the pages have to follow the table as it stands. The
        // row's name serves as the file's.
        const QStringList impresas = Imprimir(ventana, QTest::currentDataTag());
        QVERIFY2(impresas.size() >= paginas, qPrintable(QString::number(impresas.size())));
        // The column paginas is only a lower limit; three periods must not spill their chart on a
        // second page either.
        if (periodos == 3)
            QCOMPARE(impresas.size(), 1);
        if (periodos == 3)
            QCOMPARE(impresas.size(), 1);

        QVERIFY(impresas.at(0).contains(General::TituloVersion()));
        QVERIFY(impresas.at(0).contains(QStringLiteral("Historial imprimido el día: 02/01/2029")));

        // Every row, in the table's order, each on one line of one page, under the headings.
        const QTableWidget* tabla = ventana.Tabla();
        const QRegularExpression titulos = Titulos(tabla);
        // Page and offset form a cursor that only moves forward. A row printed above the one
        // before it is therefore not found, which is how the order is checked.
        int pagina = 0;
        qsizetype desde = 0;
        QVector<int> filasPorPagina(impresas.size(), 0);
        for (int fila = 0; fila < tabla->rowCount(); ++fila) {
            const QStringList celdas = FilaTabla(tabla, fila);
            // The first row must really show a budget, or the cases with one would check no more
            // than those without.
            if (presupuesto && !anios && fila == 0 && columna == 0)
                QVERIFY2(celdas.size() == 6 && celdas.at(5).contains(QStringLiteral(" % de ")),
                         qPrintable(celdas.join(QLatin1Char('|'))));
            const QRegularExpression renglon = Renglon(celdas);
            QRegularExpressionMatch hallado;
            // Looks for the row in what is left of the page, then from the top of the next. The
            // loop ends with a match in hallado or with pagina past the last page, so the check
            // after it must come before at(pagina) is used again.
            while (pagina < impresas.size() &&
                   !(hallado = renglon.match(impresas.at(pagina), desde)).hasMatch()) {
                ++pagina;
                desde = 0;
            }
            QVERIFY2(pagina < impresas.size(),
                     qPrintable(QStringLiteral("la fila %1 («%2») no está impresa en su orden")
                                    .arg(fila)
                                    .arg(celdas.join(QLatin1Char('|')))));
            // The headings are searched from the top of the row's page, so a page that goes on
            // with the table without repeating them fails.
            const QRegularExpressionMatch cabecera = titulos.match(impresas.at(pagina));
            QVERIFY2(
                cabecera.hasMatch() && cabecera.capturedStart() < hallado.capturedStart(),
                qPrintable(
                    QStringLiteral("la página %1 no empieza por los títulos").arg(pagina + 1)));
            ++filasPorPagina[pagina];
            desde = hallado.capturedEnd();
        }
        // The number of pages alone would not prove it, as the chart could fill the later ones;
        // rows are counted on the first two.
        if (periodos > 40) {
            QVERIFY2(filasPorPagina.at(0) > 0 && filasPorPagina.at(1) > 0,
                     "the table goes on over the next page");
        }

        // The chart after the table: its scale and the name of its newest bar.
        QString grafico = impresas.at(pagina).mid(desde);
        for (int p = pagina + 1; p < impresas.size(); ++p)
            grafico += impresas.at(p);
        QVERIFY2(grafico.contains(QRegularExpression(QStringLiteral("\\bpts\\b"))),
                 qPrintable(grafico));
        GraficoHistorial::Datos datos;
        QStringList nombres;
        // The names the bars should carry: the first cell of each row in the view by years, else
        // the name made from the period.
        if (anios) {
            for (int fila = 0; fila < tabla->rowCount(); ++fila)
                nombres << tabla->item(fila, 0)->text();
        } else {
            for (const Historial::Periodo& p : ventana.Periodos())
                nombres << VentanaHistorial::NombreBarra(p);
        }
        for (const Historial::Periodo& p : ventana.Periodos()) {
            std::optional<double> tope;
            // A budget of 0 is treated as none and sets no limit for the bar.
            if (p.Presupuesto && *p.Presupuesto > 0)
                tope = *p.Presupuesto;
            datos.Barras.append({QString(), p.Figuras.Total.Importe, true, tope});
        }
        // Left out by years because datos holds one bar a period, whose scale is not that of the
        // yearly sums.
        if (!anios) {
            // The highest mark of the scale: above the dearest period and every budget.
            const GraficoHistorial::Geometria g =
                GraficoHistorial::Medir(datos, QSize(750, 340), ventana.font());
            const QString tope = g.TextosMarcas.last();
            // The mark has to stand alone between white space, so 500 is not found inside 1500.
            QVERIFY2(grafico.contains(QRegularExpression(QStringLiteral("(^|\\s)") +
                                                         QRegularExpression::escape(tope) +
                                                         QStringLiteral("(\\s|$)"))),
                     qPrintable(tope + QStringLiteral(" en ") + grafico));
        }
        // The newest bar is always named, its month (or year) over its year.
        const QStringList ultimo = nombres.last().split(QLatin1Char('\n'));
        for (const QString& parte : ultimo)
            QVERIFY2(grafico.contains(parte), qPrintable(parte + QStringLiteral(" en ") + grafico));
        // Three bars leave room for each name, so all are checked by their first line; with more
        // bars only the newest is.
        if (periodos == 3)
            for (const QString& nombre : nombres)
                QVERIFY2(grafico.contains(nombre.section(QLatin1Char('\n'), 0, 0)),
                         qPrintable(nombre + QStringLiteral(" en ") + grafico));
    }

    void UnArchivoDanadoConSuMotivo()
    {
        // As the table shows it: its dates, and the reason over the figures' columns.
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2029, 1, 2)));
        QVERIFY(HistorialDePrueba::Crear(QDate(2028, 9, 20), 3, 5).Correcto);
        // The period just before the first kept one, which starts on 20/09/2028, so the name is in
        // order and only the contents are not.
        QVERIFY(AyudaLlamadas::EscribirBytes(
            Historial::Carpeta() + QStringLiteral("/2028-08-20_2028-09-19.rdl"), "basura\r\n"));
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        int danada = -1;
        // value(1) gives an empty text for a row with fewer cells, so no row needs its length
        // checked first.
        for (int fila = 0; fila < ventana.Tabla()->rowCount(); ++fila)
            if (FilaTabla(ventana.Tabla(), fila)
                    .value(1)
                    .startsWith(QStringLiteral("Archivo dañado")))
                danada = fila;
        QVERIFY(danada >= 0);
        const QStringList impresas = Imprimir(ventana, QStringLiteral("danado"));
        QCOMPARE(impresas.size(), 1);
        // Open at the end: the reason goes on after these words, and how it is broken over lines
        // is left free.
        const QRegularExpression renglon(
            QStringLiteral("^\\s*20/08/2028 – 19/09/2028\\s+Archivo dañado"),
            QRegularExpression::MultilineOption);
        QVERIFY2(renglon.match(impresas.at(0)).hasMatch(), qPrintable(impresas.at(0)));
        // The damaged log must not disturb the others, whose rows still have to be printed whole.
        for (int fila = 0; fila < ventana.Tabla()->rowCount(); ++fila)
            if (fila != danada)
                QVERIFY2(Renglon(FilaTabla(ventana.Tabla(), fila)).match(impresas.at(0)).hasMatch(),
                         qPrintable(FilaTabla(ventana.Tabla(), fila).join(QLatin1Char('|'))));
    }

    void SinModuloDeImpresion()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2029, 1, 2)));
        QVERIFY(HistorialDePrueba::Crear(QDate(2028, 9, 20), 3, 5).Correcto);
        // A path inside the test's own folder where nothing was put, so loading the module fails.
        Impresora::UsarModulo(m_Entorno->Carpeta() + QStringLiteral("/no-hay/modulo.so"));
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/sin-modulo.pdf");
        // An accepting answer is queued, so that the missing print cannot be put down to a
        // cancelled dialog.
        Dialogos().Impresiones << true;
        auto* boton = ventana.findChild<QPushButton*>(QStringLiteral("Imprimir"));
        QVERIFY(boton);
        // Pressed here and not through Imprimir, which fails as soon as the user is told
        // something.
        boton->click();
        // No dialog, nothing printed, and the user told why.
        QCOMPARE(Dialogos().Impresoras.size(), 0);
        QVERIFY(!QFileInfo::exists(Dialogos().Salida));
        QCOMPARE(Dialogos().Mensajes.size(), 1);
        QCOMPARE(Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY(Dialogos().Mensajes.at(0).Texto.startsWith(
            QStringLiteral("No se puede imprimir: no se ha podido cargar el módulo de impresión")));
    }

    void CanceladoNoImprime()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2029, 1, 2)));
        QVERIFY(HistorialDePrueba::Crear(QDate(2028, 9, 20), 3, 5).Correcto);
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/cancelado.pdf");
        auto* boton = ventana.findChild<QPushButton*>(QStringLiteral("Imprimir"));
        QVERIFY(boton);
        boton->click(); // no answer queued: the dialog is cancelled
        // The dialog did come up once; cancelling it is no error, so there is neither a file nor a
        // message.
        QCOMPARE(Dialogos().Impresoras.size(), 1);
        QVERIFY(!QFileInfo::exists(Dialogos().Salida));
        QVERIFY(Dialogos().Mensajes.isEmpty());
    }

    void LaImpresoraElegidaSePropone()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2029, 1, 2)));
        QVERIFY(HistorialDePrueba::Crear(QDate(2028, 9, 20), 3, 5).Correcto);
        VentanaHistorial ventana;
        QVERIFY(HistorialResumido(ventana));
        const QStringList primera = Imprimir(ventana, QStringLiteral("primera"));
        // Kept before Salida is changed for the second print, to be compared with what that one
        // proposes.
        const QString archivo = Dialogos().Salida;
        // Ctrl+P prints too, with the printer of the first time proposed.
        Dialogos().Salida = m_Entorno->Carpeta() + QStringLiteral("/segunda.pdf");
        Dialogos().Impresiones << true;
        ventana.show();
        // A shortcut needs a window on the screen; the click of the first print did not.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QTest::keyClick(&ventana, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(Dialogos().Impresoras.size(), 2);
        QCOMPARE(Dialogos().Impresoras.at(1), Dialogos().Impresoras.at(0));
        QCOMPARE(Dialogos().Propuestas.at(1), archivo);
        // Nothing changed between the two, so the shortcut must give the very pages of the button.
        QCOMPARE(DialogosPdf::Paginas(Dialogos().Salida), primera);
    }
};

QTEST_MAIN(PruebaImpresionHistorial)
#include "PruebaImpresionHistorial.moc"
