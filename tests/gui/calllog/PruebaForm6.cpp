// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/AyudaLlamadas.h"
#include "support/gui/EntornoVentanas.h"

#include "calllog/Form6.h"
#include "calllog/ModeloLlamadas.h"
#include "charts/Graficos.h"
#include "common/Lienzo.h"
#include "common/Rutas.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace AyudaLlamadas;

namespace {

// First line of the message for an unreadable log. The tests add a line break and the reader's own
// reason to get the whole text.
const QString Ilegible = QStringLiteral("No es un archivo de llamadas o está dañado");

// Joins the seven cells of a row as displayed, so one comparison covers the number, the formats
// and the order of the columns, as in "2|24/05/1999|9:30:00|0:01:01|61|20|Metropolitana".
QString Fila(const Form6& ventana, int fila)
{
    QStringList textos;
    for (int c = 0; c < 7; ++c)
        textos << ventana.Modelo()->index(fila, c).data().toString();
    return textos.join(QLatin1Char('|'));
}

// Makes a cell current, which is what the edit and delete commands act on. Row and column count
// from 0, while the window's texts count from 1: (2, 1) is announced as "3 - 2".
void Seleccionar(Form6& ventana, int fila, int columna)
{
    ventana.Tabla()->setCurrentIndex(ventana.Modelo()->index(fila, columna));
}

} // namespace

// Most tests write a log and open the window through Abrir(), queue the answers its dialogs will
// get, run a button by its number, and then check three places: the dialogs recorded, the grid,
// and the bytes on disk. The answers must be queued before the button is triggered, because the
// command asks for them while it runs. With nothing queued, a file or input dialog counts as
// cancelled and a question takes its default button.
class PruebaForm6 : public QObject
{
    Q_OBJECT

private:
    // Holds the dialogs, the clock and the folder of one test. It is made anew in init(), so
    // queued answers and counted beeps do not pass from one test to the next.
    std::unique_ptr<EntornoVentanas> m_Entorno;

    QString Registro() const { return Rutas::ArchivoLlamadas(); }

    // The list is written first because the window reads the current log as it is built. It
    // returns the window shown and exposed, which the tests with mouse clicks, visibility and
    // geometry rely on.
    std::unique_ptr<Form6> Abrir(const Llamadas& lista)
    {
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // value, so it sits in a lambda. A failure leaves only the lambda: the test is marked as
        // failed, but the window is still built and returned.
        [&] { QVERIFY(ArchivoLlamadas::Escribir(Registro(), lista).Correcta); }();
        auto ventana = std::make_unique<Form6>();
        ventana->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(ventana.get())); }();
        return ventana;
    }

private slots:
    void init()
    {
        // Noon on 7 March 1999 is "today" for the tests that do not move the clock. The figures in
        // datosHoy() and estimado() depend on this day.
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(1999, 3, 7), QTime(12, 0)));
        PonerPeriodo();
    }

    void cleanup() { m_Entorno.reset(); }

    // An empty log is a valid one: the window opens without any message, with headings but no
    // rows, and with the three charts hidden.
    void abrirRegistroVacio()
    {
        auto ventana = Abrir({});
        QCOMPARE(ventana->windowTitle(), QStringLiteral("Llamadas registradas"));
        QCOMPARE(ventana->ArchivoActual(), Registro());
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
        QStringList cabeceras;
        for (int c = 0; c < ventana->Modelo()->columnCount(); ++c)
            cabeceras << ventana->Modelo()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(cabeceras,
                 QStringList({"Nº", "Fecha", "Hora", "Duración", "Segundos", "Importe", "Tarifa"}));
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
        // isHidden() asks about the widget itself, so the answer does not depend on whether its
        // window is on screen.
        QVERIFY(ventana->GraficoRegularidad()->isHidden());
        QVERIFY(ventana->GraficoHoras()->isHidden());
        QVERIFY(ventana->GraficoDias()->isHidden());
        // The grid and the toolbar can also be found by object name, so renaming either one breaks
        // this check.
        QCOMPARE(ventana->findChild<QTableView*>(QStringLiteral("Flex")), ventana->Tabla());
        QCOMPARE(ventana->findChild<QToolBar*>(QStringLiteral("Barra")),
                 ventana->BarraHerramientas());
        // The window can be maximised but has no minimise button.
        QVERIFY(!(ventana->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(ventana->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    // One row for each toolbar position, separators included, because separators take up a number
    // too: Imprimir is 5, not 4.
    void barra_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("consejo"); // empty for a separator
        QTest::addColumn<bool>("doble");
        const QStringList consejos = {"Nuevo",
                                      "Abrir",
                                      "Guardar",
                                      "",
                                      "Imprimir",
                                      "Cambiar fuente",
                                      "",
                                      "Modificar celda",
                                      "Eliminar llamada",
                                      "",
                                      "Regularidad",
                                      "Importe por hora y día",
                                      "",
                                      "Datos hoy",
                                      "Totales",
                                      "Estimado",
                                      "",
                                      "Colorear según tarifa",
                                      "",
                                      "Inicio"};
        for (int i = 1; i <= 20; ++i) {
            const QString& consejo = consejos.at(i - 1);
            // Positions count from 1 and the list from 0, hence the i - 1 above. Buttons 11, 12
            // and 18 are the three that stay pressed. The number in the row's name keeps the
            // separators' rows apart.
            QTest::addRow("%d %s", i, consejo.isEmpty() ? "separador" : qPrintable(consejo))
                << i << consejo << (i == 11 || i == 12 || i == 18);
        }
    }

    void barra()
    {
        QFETCH(int, indice);
        QFETCH(QString, consejo);
        QFETCH(bool, doble);
        auto ventana = Abrir({});
        QCOMPARE(ventana->BarraHerramientas()->actions().size(), 20);
        QAction* boton = ventana->Boton(indice);
        QVERIFY(boton);
        // The number of a button is its place in the bar, so inserting an action would shift the
        // number of each one after it.
        QCOMPARE(ventana->BarraHerramientas()->actions().at(indice - 1), boton);
        // An empty tip in the data stands for a separator, which has neither tip nor picture to
        // check.
        QCOMPARE(boton->isSeparator(), consejo.isEmpty());
        if (!consejo.isEmpty()) {
            QCOMPARE(boton->toolTip(), consejo);
            QVERIFY2(!boton->icon().pixmap(QSize(24, 24)).isNull(), "every button has a picture");
        }
        QVERIFY(!ventana->windowIcon().pixmap(QSize(32, 32)).isNull());
        QCOMPARE(boton->isCheckable(), doble);
        if (doble) {
            boton->trigger();
            QVERIFY2(boton->isChecked(), "a check button stays pressed");
        }
        // 0 and 21 lie just outside the range 1 to 20. Asking for such a button gives null, and
        // pressing it does nothing and shows nothing.
        QVERIFY(!ventana->Boton(0));
        QVERIFY(!ventana->Boton(21));
        ventana->PulsarBoton(0);
        ventana->PulsarBoton(21);
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
    }

    void cadaBotonSuOrden_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("huella"); // what the command asked or changed
        // The mark of a position that does nothing: the grid still shows the three calls it read
        // at the start.
        const QString nada = QStringLiteral("3 filas");
        // The marks in toolbar order, one for each position. The last one, "4 filas", differs from
        // "3 filas" only because Inicio reads the log again and finds the call added meanwhile.
        const QStringList huellas = {
            "pregunta: Al crear un nuevo archivo de llamadas se perderá el actual",
            "archivo: Abrir archivo de llamadas ...",
            "archivo: Guardar registro de llamadas como ...",
            nada,
            "impresora",
            "fuente",
            nada,
            "entrada: Valor a modificar:   \"23/05/1999\"   Celda:   1 - 2",
            "pregunta: ¿Desea realmente eliminar la llamada 1?",
            nada,
            "regularidad",
            "importes",
            nada,
            "aviso: Cálculo día de hoy",
            "aviso: Cálculo total",
            "aviso: Estadística de las llamadas",
            nada,
            "colores",
            nada,
            "4 filas"};
        for (int i = 1; i <= 20; ++i)
            QTest::addRow("%d", i) << i << huellas.at(i - 1);
    }

    void cadaBotonSuOrden()
    {
        // Every button runs its own command and no other: each leaves a mark of its own.
        QFETCH(int, indice);
        QFETCH(QString, huella);
        // The calls of Tres() are from 23, 24 and 25 May. Date and period are moved around them so
        // that Estimado has calls in the period and more than six days gone by; otherwise it would
        // beep instead of showing its message.
        m_Entorno->Reloj().Poner(QDateTime(QDate(1999, 5, 26), QTime(12, 0)));
        PonerPeriodo(QStringLiteral("01/05/1999"), QStringLiteral("30/06/1999"));
        const Llamadas lista = Tres();
        auto ventana = Abrir(lista);
        // First row, second column: the source of "Celda:   1 - 2" and "llamada 1" in the expected
        // marks.
        Seleccionar(*ventana, 0, 1);
        // Only a reload shows a call the meter appends meanwhile.
        QVERIFY(ArchivoLlamadas::Escribir(Registro(), lista + Llamadas{lista.at(0)}).Correcta);
        // One answer for the font dialog and one for the printer, both negative. Nothing is
        // recorded for these two dialogs here, so an answer that has gone from its queue is the
        // sign that the dialog was asked for.
        m_Entorno->Dialogos().Fuentes << std::nullopt;
        m_Entorno->Dialogos().Impresiones << false;

        ventana->Boton(indice)->trigger();

        // Collects every trace the command left, not just the expected one. The marks are joined
        // before comparing, so a button that ran a second command as well would show two marks and
        // fail.
        QStringList marcas;
        // Questions are told apart by the first line of their text, and other messages by their
        // title.
        for (const DialogosDePrueba::MensajeMostrado& mensaje : m_Entorno->Dialogos().Mensajes)
            marcas << (mensaje.Icono == QMessageBox::Question
                           ? QStringLiteral("pregunta: ") +
                                 mensaje.Texto.section(QLatin1Char('\n'), 0, 0)
                           : QStringLiteral("aviso: ") + mensaje.Titulo);
        for (const DialogosDePrueba::EntradaMostrada& entrada :
             m_Entorno->Dialogos().EntradasMostradas)
            marcas << QStringLiteral("entrada: ") + entrada.Titulo;
        for (const DialogosDePrueba::ArchivoPedido& archivo : m_Entorno->Dialogos().ArchivosPedidos)
            marcas << QStringLiteral("archivo: ") + archivo.Titulo;
        if (m_Entorno->Dialogos().Impresiones.isEmpty())
            marcas << QStringLiteral("impresora");
        if (m_Entorno->Dialogos().Fuentes.isEmpty())
            marcas << QStringLiteral("fuente");
        // No expected mark contains a beep, so a command that beeps fails here.
        if (m_Entorno->Dialogos().Pitidos > 0)
            marcas << QStringLiteral("pitido");
        if (ventana->GraficoRegularidad()->isVisible())
            marcas << QStringLiteral("regularidad");
        if (ventana->GraficoHoras()->isVisible())
            marcas << QStringLiteral("importes");
        if (ventana->Modelo()->index(0, 0).data(Qt::BackgroundRole).isValid())
            marcas << QStringLiteral("colores");
        // The number of rows is used only when nothing else was noticed, so it has to be worked
        // out last.
        if (marcas.isEmpty())
            marcas << QStringLiteral("%1 filas").arg(ventana->Modelo()->rowCount());
        QCOMPARE(marcas.join(QStringLiteral(", ")), huella);
    }

    // Fixes the display formats: hours without a leading zero (9:30:00), a duration beside its
    // seconds (0:05:23 is 5 × 60 + 23 = 323), and amounts with a decimal comma and no trailing
    // zeros (45,6 and 20).
    void textosDeLaTabla()
    {
        auto ventana = Abrir(Tres());
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
        QCOMPARE(Fila(*ventana, 0),
                 QStringLiteral("1|23/05/1999|14:05:03|0:05:23|323|45,6|Provincial"));
        QCOMPARE(Fila(*ventana, 1),
                 QStringLiteral("2|24/05/1999|9:30:00|0:01:01|61|20|Metropolitana"));
        QCOMPARE(Fila(*ventana, 2),
                 QStringLiteral("3|25/05/1999|22:00:00|1:00:00|3600|123,45|Interprovincial"));
    }

    void abrirSinRegistroLegible_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("llamadas.rdl no existe") << false << QByteArray();
        QTest::newRow("llamadas.rdl dañado")
            << true << QByteArray("#1999-05-23#,#14:05:03#,basura\r\n");
        // Each field is well formed, but 40000 is above 32767, the largest signed 16-bit number,
        // so the line is refused for its value and not for its shape.
        QTest::newRow("segundos fuera de rango")
            << true
            << QByteArray("#1999-05-23#,#14:05:03#,#00:05:23#,40000,45.6,\"Provincial\"\r\n");
    }

    // A current log that is missing or unreadable gives one error message and an empty grid that
    // keeps its headings. After that, neither deleting nor editing may create or change the file.
    void abrirSinRegistroLegible()
    {
        QFETCH(bool, existe);
        QFETCH(QByteArray, bytes);
        // Removed first, so that the row without a file starts without one whatever the
        // environment prepared.
        QFile::remove(Registro());
        if (existe)
            QVERIFY(EscribirBytes(Registro(), bytes));
        Form6 ventana;
        QCOMPARE(ventana.Modelo()->rowCount(), 0);
        QCOMPARE(ventana.Modelo()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Duración"));
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        // The message, then the reader's line and reason; with no call to read, nothing is offered.
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Texto,
                 Ilegible + QLatin1Char('\n') + ArchivoLlamadas::Leer(Registro()).Motivo);
        QVERIFY(!ArchivoLlamadas::Leer(Registro()).Motivo.isEmpty());
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Titulo, QStringLiteral("Tarimetro"));
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Botones,
                 QMessageBox::StandardButtons(QMessageBox::Ok));

        // Nothing is written to a file that could not be read, whatever the user tries.
        Seleccionar(ventana, 0, 1);
        // Both answers are ready so that the commands could go through if they got as far as
        // asking. An empty list has to stop them earlier.
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        m_Entorno->Dialogos().Entradas << QStringLiteral("1/1/99");
        ventana.EliminarLlamada();
        ventana.ModificarCelda();
        // Two commands but one beep: deleting beeps when there are no calls, as
        // eliminarSinLlamadasPita() checks, so the edit has to return in silence.
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);
        QVERIFY(m_Entorno->Dialogos().EntradasMostradas.isEmpty());
        // A file that was missing must still be missing; comparing bytes alone might not tell it
        // from an empty one.
        QCOMPARE(QFileInfo::exists(Registro()), existe);
        QCOMPARE(Bytes(Registro()), bytes);
    }

    void nuevo_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("respuesta");
        QTest::addColumn<bool>("vaciado");
        QTest::newRow("Sí vacía el archivo") << QMessageBox::Yes << true;
        QTest::newRow("No no cambia nada") << QMessageBox::No << false;
        // NoButton means that no answer is queued, so the question falls back on its default
        // button.
        QTest::newRow("Intro elige No, el botón por defecto") << QMessageBox::NoButton << false;
    }

    void nuevo()
    {
        QFETCH(QMessageBox::StandardButton, respuesta);
        QFETCH(bool, vaciado);
        // Twenty calls made by repeating the three of Tres(), so the grid must keep 20 rows after
        // a No and none after a Yes.
        Llamadas veinte;
        for (int i = 0; i < 20; ++i)
            veinte += Tres().at(i % 3);
        auto ventana = Abrir(veinte);
        const QByteArray antes = Bytes(Registro());
        if (respuesta != QMessageBox::NoButton)
            m_Entorno->Dialogos().Respuestas << respuesta;
        ventana->Boton(1)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const auto& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Texto,
                 QStringLiteral("Al crear un nuevo archivo de llamadas se perderá el actual\n"
                                "¿Esta seguro de querer continuar?"));
        QCOMPARE(mensaje.Icono, QMessageBox::Question);
        QCOMPARE(mensaje.Botones, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(mensaje.PorDefecto, QMessageBox::No);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Tarimetro"));
        if (vaciado) {
            // Emptying leaves a file of zero bytes in place and does not delete it. A missing log
            // would be reported as unreadable the next time the window opens.
            QVERIFY(QFileInfo::exists(Registro()));
            QCOMPARE(QFileInfo(Registro()).size(), 0);
            QCOMPARE(ventana->Modelo()->rowCount(), 0);
        } else {
            QCOMPARE(Bytes(Registro()), antes);
            QCOMPARE(ventana->Modelo()->rowCount(), 20);
        }
    }

    // Cancelling keeps the file and rows as they were, choosing a file replaces both, and Inicio
    // returns to the current log.
    void abrirOtroArchivo()
    {
        auto ventana = Abrir(Tres());
        const QString otro = m_Entorno->Carpeta() + QStringLiteral("/otro.rdl");
        QVERIFY(ArchivoLlamadas::Escribir(otro, {Tres().at(2)}).Correcta);

        ventana->Boton(2)->trigger(); // cancelled
        QCOMPARE(ventana->ArchivoActual(), Registro());
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
        QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.at(0).Titulo,
                 QStringLiteral("Abrir archivo de llamadas ..."));
        QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.at(0).Filtro,
                 QStringLiteral("Documento de Tarimetro (*.rdl)"));

        // The same button as before, but now with a path waiting for the dialog.
        m_Entorno->Dialogos().Archivos << otro;
        ventana->Boton(2)->trigger();
        QCOMPARE(ventana->ArchivoActual(), otro);
        QCOMPARE(Fila(*ventana, 0),
                 QStringLiteral("1|25/05/1999|22:00:00|1:00:00|3600|123,45|Interprovincial"));
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());

        // "Inicio" goes back to the current log.
        ventana->Boton(20)->trigger();
        QCOMPARE(ventana->ArchivoActual(), Registro());
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
    }

    // Here the window already shows three good calls when an unreadable file is chosen. The old
    // rows must go, since leaving them under the new file's path would show calls that are not in
    // it.
    void abrirArchivoDanado()
    {
        auto ventana = Abrir(Tres());
        const QString danado = m_Entorno->Carpeta() + QStringLiteral("/danado.rdl");
        const QByteArray bytes("esto no es un registro de llamadas\r\n");
        QVERIFY(EscribirBytes(danado, bytes));
        m_Entorno->Dialogos().Archivos << danado;
        ventana->Boton(2)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Texto,
                 Ilegible + QLatin1Char('\n') + ArchivoLlamadas::Leer(danado).Motivo);
        // The reader names the line where it stopped, here the first and only one.
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(0).Texto.contains(QStringLiteral("Línea 1")));
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Botones,
                 QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
        // The damaged file becomes the current one even though nothing in it could be read.
        QCOMPARE(ventana->ArchivoActual(), danado);
        QCOMPARE(Bytes(danado), bytes);
    }

    // With no filter queued, the name is used exactly as typed and no extension is added.
    void guardarSinExtension()
    {
        auto ventana = Abrir(Tres());
        const QString destino = m_Entorno->Carpeta() + QStringLiteral("/exportado");
        m_Entorno->Dialogos().Archivos << destino;
        ventana->Boton(3)->trigger();
        QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.size(), 1);
        QCOMPARE(m_Entorno->Dialogos().ArchivosPedidos.at(0).Titulo,
                 QStringLiteral("Guardar registro de llamadas como ..."));
        QCOMPARE(
            m_Entorno->Dialogos().ArchivosPedidos.at(0).Filtro,
            QStringLiteral("Documento de Tarimetro (*.rdl);;Documento de Microsoft Excel (*.csv)"));
        QVERIFY(QFileInfo::exists(destino));
        QCOMPARE(Bytes(destino), ArchivoLlamadas::Codificar(Tres()).Valor);
        // The calls written out again give the same bytes as the log they were read from.
        QCOMPARE(Bytes(destino), Bytes(Registro()));
        // Saving writes a copy and does not move the window to it, so later commands still act on
        // the log.
        QCOMPARE(ventana->ArchivoActual(), Registro());
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
    }

    // With no calls left, saving must still create the chosen file, with zero bytes, and not skip
    // the writing.
    void guardarTrasNuevoEscribeArchivoVacio()
    {
        auto ventana = Abrir(Tres());
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(1)->trigger();
        const QString destino = m_Entorno->Carpeta() + QStringLiteral("/vacio.csv");
        m_Entorno->Dialogos().Archivos << destino;
        ventana->Boton(3)->trigger();
        QVERIFY(QFileInfo::exists(destino));
        QCOMPARE(QFileInfo(destino).size(), 0);
    }

    void guardarQueFalla()
    {
        auto ventana = Abrir(Tres());
        const QString carpeta = m_Entorno->Carpeta() + QStringLiteral("/soy-un-archivo");
        // An ordinary file stands where the path needs a folder. Writing below it fails whatever
        // rights the user has, which read-only permissions would not ensure.
        QVERIFY(EscribirBytes(carpeta, "x"));
        const QString destino = carpeta + QStringLiteral("/llamadas.csv");
        m_Entorno->Dialogos().Archivos << destino;
        ventana->Boton(3)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const auto& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Icono, QMessageBox::Critical);
        QCOMPARE(mensaje.Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY2(mensaje.Texto.contains(QDir::toNativeSeparators(destino)),
                 qPrintable(mensaje.Texto));
        // The path once, then the reason.
        QCOMPARE(mensaje.Texto.count(QStringLiteral("llamadas.csv")), 1);
        // The quoted path ends with a colon and a line break, and the reason follows on the next
        // line.
        QVERIFY2(mensaje.Texto.contains(QStringLiteral("\":\n")), qPrintable(mensaje.Texto));
        // The file that stood in the way must not have been replaced by a folder.
        QCOMPARE(Bytes(carpeta), QByteArray("x"));
    }

    // The window read three calls and a fourth was added to the file afterwards. Saving over that
    // same file must not write back only the three in memory, or the added call would be lost.
    void guardarSobreElArchivoMostradoConservaLasAnadidas()
    {
        auto ventana = Abrir(Tres());
        const Llamada nueva =
            Hacer(QDate(1999, 3, 7), QTime(11, 0), 90, 90, Dinero::DesdeEntero(15));
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), nueva).Correcta);
        m_Entorno->Dialogos().Archivos << Registro();
        ventana->Boton(3)->trigger();
        QCOMPARE(LeerLista(Registro()), Tres() + Llamadas{nueva});
    }

    // Deleting works on the whole row, whichever column is current. The remaining calls move up
    // and are numbered again from 1, because the number is the row's position.
    void eliminarPrimeraDeTres()
    {
        auto ventana = Abrir(Tres());
        Seleccionar(*ventana, 0, 3);
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const auto& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Texto, QStringLiteral("¿Desea realmente eliminar la llamada 1?"));
        QCOMPARE(mensaje.Icono, QMessageBox::Question);
        QCOMPARE(mensaje.Botones, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(mensaje.PorDefecto, QMessageBox::No);
        // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma inside them would split the macro's arguments.
        QCOMPARE(LeerLista(Registro()), (Llamadas{Tres().at(1), Tres().at(2)}));
        QCOMPARE(ventana->Modelo()->rowCount(), 2);
        QCOMPARE(Fila(*ventana, 0),
                 QStringLiteral("1|24/05/1999|9:30:00|0:01:01|61|20|Metropolitana"));
        QCOMPARE(Fila(*ventana, 1),
                 QStringLiteral("2|25/05/1999|22:00:00|1:00:00|3600|123,45|Interprovincial"));
    }

    void eliminarRespondiendoNo()
    {
        auto ventana = Abrir(Tres());
        // The question names the call by the number in the grid: row 2 is call 3.
        Seleccionar(*ventana, 2, 0);
        const QByteArray antes = Bytes(Registro());
        ventana->Boton(9)->trigger(); // No is the default
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Texto,
                 QStringLiteral("¿Desea realmente eliminar la llamada 3?"));
        QCOMPARE(Bytes(Registro()), antes);
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
    }

    // With no call to delete, the command beeps and does not ask.
    void eliminarSinLlamadasPita()
    {
        auto ventana = Abrir({});
        ventana->Boton(9)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
    }

    // Each row gives what is typed, what the cell then shows and how the file's line holds it. The
    // last two differ in most rows: 12,5 on screen is 12.5 in the file.
    void modificarCelda_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("celda");
        QTest::addColumn<QString>("campoEnArchivo"); // the field as the file line holds it
        QTest::newRow("importe 12,5") << 5 << "12,5"
                                      << "12,5"
                                      << "12.5";
        // The day comes first, so 5/6/99 is 5 June, and the two-digit year is read as 1999.
        QTest::newRow("fecha 5/6/99") << 1 << "5/6/99"
                                      << "05/06/1999"
                                      << "#1999-06-05#";
        // A date typed with a time keeps both, on screen and in the file. datosHoy() shows what
        // this does to the day's totals.
        QTest::newRow("fecha con hora") << 1 << "5/6/99 10:30"
                                        << "05/06/1999 10:30:00"
                                        << "#1999-06-05 10:30:00#";
        QTest::newRow("hora") << 2 << "8:15:30"
                              << "8:15:30"
                              << "#08:15:30#";
        QTest::newRow("duración") << 3 << "0:10:00"
                                  << "0:10:00"
                                  << "#00:10:00#";
        // Negative seconds are accepted, since only the 16-bit range limits them; compare 40000 in
        // modificarRechazado_data().
        QTest::newRow("segundos") << 4 << "-12"
                                  << "-12"
                                  << "-12";
        // The rate is free text. The file puts it between quotes, so the comma inside does not
        // start another field.
        QTest::newRow("tarifa que no es ninguna de las tres") << 6 << "Nacional, vieja"
                                                              << "Nacional, vieja"
                                                              << "\"Nacional, vieja\"";
    }

    void modificarCelda()
    {
        QFETCH(int, columna);
        QFETCH(QString, respuesta);
        QFETCH(QString, celda);
        QFETCH(QString, campoEnArchivo);
        auto ventana = Abrir(Tres());
        Seleccionar(*ventana, 1, columna);
        m_Entorno->Dialogos().Entradas << respuesta;
        ventana->Boton(8)->trigger();
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
        QCOMPARE(ventana->Modelo()->index(1, columna).data().toString(), celda);
        const QList<QByteArray> lineas = Bytes(Registro()).split('\n');
        // Three lines that each end in a line break split into four parts, the last one empty.
        QCOMPARE(lineas.size(), 4);
        // The file holds Latin-1 text, so the expected field is converted to it before searching.
        QVERIFY2(lineas.at(1).contains(campoEnArchivo.toLatin1()), lineas.at(1).constData());
        // Splitting took the '\n' away, so it is put back before comparing. The lines above and
        // below the edited one must keep their bytes.
        QCOMPARE(lineas.at(0) + '\n', ArchivoLlamadas::CodificarLinea(Tres().at(0)).Valor);
        QCOMPARE(lineas.at(2) + '\n', ArchivoLlamadas::CodificarLinea(Tres().at(2)).Valor);
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
    }

    void modificarImporteGuardaElValorExacto()
    {
        auto ventana = Abrir(Tres());
        Seleccionar(*ventana, 0, 5);
        m_Entorno->Dialogos().Entradas << QStringLiteral("12,5");
        ventana->ModificarCelda();
        // Amounts are whole numbers of ten-thousandths: 12,5 is 12.5 × 10000 = 125000. The file
        // and the list in memory must agree on it exactly.
        QCOMPARE(LeerLista(Registro()).at(0).Importe.Diezmilesimas(), 125000);
        QCOMPARE(ventana->ListaLlamadas().at(0).Importe.Diezmilesimas(), 125000);
    }

    void modificarRechazado_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("respuesta");
        QTest::newRow("fecha que no es fecha") << 1 << "mañana";
        QTest::newRow("hora imposible") << 2 << "25:00";
        QTest::newRow("duración que no es hora") << 3 << "mucho";
        QTest::newRow("segundos fuera de 16 bits") << 4 << "40000";
        QTest::newRow("segundos que no son número") << 4 << "diez";
        QTest::newRow("importe que no es número") << 5 << "doce";
        // Quotes mark off the text in the file, so one inside it would be taken for its end.
        QTest::newRow("tarifa con comillas") << 6 << "La \"buena\"";
        // The euro sign does not exist in Latin-1, so it could not be written to the file without
        // loss.
        QTest::newRow("tarifa fuera de Latin-1") << 6 << "Tarifa €";
    }

    // A refused value gives one error, and the file, the cell and the list in memory all stay as
    // they were. Checking the three shows that the value is tested before anything is changed.
    void modificarRechazado()
    {
        QFETCH(int, columna);
        QFETCH(QString, respuesta);
        auto ventana = Abrir(Tres());
        const QByteArray antes = Bytes(Registro());
        const QString celdaAntes = ventana->Modelo()->index(2, columna).data().toString();
        Seleccionar(*ventana, 2, columna);
        m_Entorno->Dialogos().Entradas << respuesta;
        ventana->Boton(8)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY(!m_Entorno->Dialogos().Mensajes.at(0).Texto.isEmpty());
        QCOMPARE(Bytes(Registro()), antes);
        QCOMPARE(ventana->Modelo()->index(2, columna).data().toString(), celdaAntes);
        QCOMPARE(ventana->ListaLlamadas(), Tres());
    }

    void modificarCancelado_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("Cancelar") << true;
        QTest::newRow("respuesta vacía") << false;
    }

    // Cancelling the input and accepting it empty have the same result: nothing changes and no
    // error is shown.
    void modificarCancelado()
    {
        QFETCH(bool, cancelar);
        auto ventana = Abrir(Tres());
        const QByteArray antes = Bytes(Registro());
        Seleccionar(*ventana, 0, 5);
        // A queued nullopt is the Cancel button, while an empty string is OK pressed with nothing
        // typed.
        m_Entorno->Dialogos().Entradas
            << (cancelar ? std::nullopt : std::optional<QString>(QString()));
        ventana->ModificarCelda();
        QCOMPARE(m_Entorno->Dialogos().EntradasMostradas.size(), 1);
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
        QCOMPARE(Bytes(Registro()), antes);
    }

    // With no answer queued the input is cancelled, so only what it asked is looked at. The
    // current text is also the proposed value.
    void tituloDeLaEntrada()
    {
        auto ventana = Abrir(Tres());
        Seleccionar(*ventana, 2, 1);
        ventana->Boton(8)->trigger();
        QCOMPARE(m_Entorno->Dialogos().EntradasMostradas.size(), 1);
        const auto& entrada = m_Entorno->Dialogos().EntradasMostradas.at(0);
        QCOMPARE(entrada.Titulo,
                 QStringLiteral("Valor a modificar:   \"25/05/1999\"   Celda:   3 - 2"));
        QCOMPARE(entrada.Pregunta, QStringLiteral("Introduzca el nuevo valor"));
        QCOMPARE(entrada.Propuesta, QStringLiteral("25/05/1999"));
    }

    void dobleClic_data()
    {
        QTest::addColumn<bool>("enCabecera");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("entradas");
        // Uses a column that can be edited, so it is the click on the heading, and not the column,
        // that keeps the input from opening.
        QTest::newRow("fila de cabeceras") << true << 2 << 0;
        // The number is the row's position and not a value of the call, so there is nothing to
        // edit.
        QTest::newRow("columna Nº") << false << 0 << 0;
        QTest::newRow("columna Hora") << false << 2 << 1;
    }

    void dobleClic()
    {
        QFETCH(bool, enCabecera);
        QFETCH(int, columna);
        QFETCH(int, entradas);
        auto ventana = Abrir(Tres());
        QTableView* tabla = ventana->Tabla();
        if (enCabecera) {
            QHeaderView* cabecera = tabla->horizontalHeader();
            // Five pixels inside the section and halfway down, well away from the edge where a
            // heading is resized.
            const QPoint punto(cabecera->sectionViewportPosition(columna) + 5,
                               cabecera->height() / 2);
            QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(cabecera->viewport(), Qt::LeftButton, {}, punto);
        } else {
            const QPoint punto = tabla->visualRect(ventana->Modelo()->index(1, columna)).center();
            // A single click goes first, as with a real mouse, so the cell is already the pressed
            // one when the double click arrives. The events go to the viewport because that is the
            // widget that receives the grid's mouse input.
            QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(tabla->viewport(), Qt::LeftButton, {}, punto);
        }
        QCOMPARE(m_Entorno->Dialogos().EntradasMostradas.size(), entradas);
        if (entradas > 0)
            QCOMPARE(m_Entorno->Dialogos().EntradasMostradas.at(0).Titulo,
                     QStringLiteral("Valor a modificar:   \"9:30:00\"   Celda:   2 - 3"));
    }

    // Calls reach the file while the window still holds an older list. Deleting or editing must
    // apply the change to the file as it is now, keep the added calls, and then show the result.
    void anadidasMientrasEstaAbierta()
    {
        auto ventana = Abrir(Tres());
        const Llamada primera =
            Hacer(QDate(1999, 3, 7), QTime(10, 0), 100, 100, Dinero::DesdeEntero(11));
        const Llamada segunda =
            Hacer(QDate(1999, 3, 7), QTime(11, 0), 200, 200, Dinero::DesdeEntero(22));
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), primera).Correcta);
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), segunda).Correcta);
        QCOMPARE(ventana->Modelo()->rowCount(), 3); // shown only after a new read

        // The second call goes. The file held five calls and the window three, so four must
        // remain: the first, the third and the two added ones, in that order.
        Seleccionar(*ventana, 1, 2);
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        const Llamadas esperadas = {Tres().at(0), Tres().at(2), primera, segunda};
        QCOMPARE(LeerLista(Registro()), esperadas);
        QCOMPARE(ventana->ListaLlamadas(), esperadas);
        QCOMPARE(ventana->Modelo()->rowCount(), 4);
        // The two added calls now show in the grid as well; 200 seconds are 0:03:20.
        QCOMPARE(Fila(*ventana, 3),
                 QStringLiteral("4|07/03/1999|11:00:00|0:03:20|200|22|Provincial"));

        // And again with an edit.
        const Llamada tercera =
            Hacer(QDate(1999, 3, 7), QTime(12, 0), 300, 300, Dinero::DesdeEntero(33));
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), tercera).Correcta);
        // The row indexes are those of the reloaded grid, whose first call is still the first of
        // Tres().
        Seleccionar(*ventana, 0, 5);
        m_Entorno->Dialogos().Entradas << QStringLiteral("1");
        ventana->Boton(8)->trigger();
        const Llamadas finales = LeerLista(Registro());
        QCOMPARE(finales.size(), 5);
        QCOMPARE(finales.at(0).Importe, Dinero::DesdeEntero(1));
        // Only the first call was edited; the other four, with the one added last, must be
        // unchanged.
        QCOMPARE(finales.mid(1), (Llamadas{Tres().at(2), primera, segunda, tercera}));
        QCOMPARE(ventana->ListaLlamadas(), finales);
        QVERIFY(m_Entorno->Dialogos().Mensajes.size() == 1); // the deletion's question only
    }

    void inicioMuestraLasAnadidas()
    {
        auto ventana = Abrir(Tres());
        const Llamada nueva =
            Hacer(QDate(1999, 3, 7), QTime(10, 0), 100, 100, Dinero::DesdeEntero(11));
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), nueva).Correcta);
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
        ventana->Boton(20)->trigger();
        QCOMPARE(ventana->ListaLlamadas(), Tres() + Llamadas{nueva});
        // 100 seconds of connection are shown as 0:01:40.
        QCOMPARE(Fila(*ventana, 3),
                 QStringLiteral("4|07/03/1999|10:00:00|0:01:40|100|11|Provincial"));
    }

    // Calls added at the end can be merged, but here the file was replaced: the third call now
    // comes first and the second is gone. Row 0 no longer stands for the call the user saw, so the
    // deletion is refused.
    void archivoCambiadoDeOtraManera()
    {
        auto ventana = Abrir(Tres());
        const Llamadas ajenas = {Tres().at(2), Tres().at(0)};
        QVERIFY(ArchivoLlamadas::Escribir(Registro(), ajenas).Correcta);
        const QByteArray antes = Bytes(Registro());
        Seleccionar(*ventana, 0, 1);
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        // First the question, answered Yes, and then the error.
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 2);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(1).Icono, QMessageBox::Critical);
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(1).Texto.contains(QStringLiteral("ha cambiado")));
        QCOMPARE(Bytes(Registro()), antes);
        // The window ends up showing the file as it is now, not the list it held.
        QCOMPARE(ventana->ListaLlamadas(), ajenas);
    }

    // Another log is opened and then removed behind the window's back. The edit must report that
    // it cannot be read; writing the three calls from memory would bring the deleted file back.
    void archivoDesaparecido()
    {
        auto ventana = Abrir({});
        const QString otro = m_Entorno->Carpeta() + QStringLiteral("/abril.rdl");
        QVERIFY(ArchivoLlamadas::Escribir(otro, Tres()).Correcta);
        m_Entorno->Dialogos().Archivos << otro;
        ventana->Boton(2)->trigger();
        QVERIFY(QFile::remove(otro));
        Seleccionar(*ventana, 0, 5);
        m_Entorno->Dialogos().Entradas << QStringLiteral("1");
        ventana->Boton(8)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(0).Texto.contains(
            QStringLiteral("no se puede leer")));
        QVERIFY2(!QFileInfo::exists(otro), "a file that could not be read is not written");
        // The rows go too, since no file stands behind them any more.
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
    }

    // The grid takes the exact size, the settings keep a whole number, and a window opened later
    // starts with the saved font.
    void cambiarFuente()
    {
        auto ventana = Abrir(Tres());
        ventana->Boton(6)->trigger(); // cancelled
        QCOMPARE(Ajustes::Leer(Ajuste::FontSize), QString());

        QFont elegida(QStringLiteral("DejaVu Sans"));
        // A size with a fraction shows the difference: the grid uses 8.25 while the stored size is
        // 8.
        elegida.setPointSizeF(8.25);
        m_Entorno->Dialogos().Fuentes << elegida;
        ventana->Boton(6)->trigger();
        QCOMPARE(ventana->Tabla()->font().pointSizeF(), 8.25);
        // family() returns the name asked for, so this holds even where that font is not
        // installed.
        QCOMPARE(ventana->Tabla()->font().family(), elegida.family());
        QCOMPARE(ventana->TamanoFuente(), quint8(8));
        QCOMPARE(ventana->NombreFuente(), elegida.family());
        QCOMPARE(Ajustes::Leer(Ajuste::FontSize), QStringLiteral("8"));
        QCOMPARE(Ajustes::Leer(Ajuste::Fuente), elegida.family());

        elegida.setPointSizeF(14);
        m_Entorno->Dialogos().Fuentes << elegida;
        ventana->Boton(6)->trigger();
        Form6 otra;
        QCOMPARE(otra.Tabla()->font().pointSize(), 14);
        QCOMPARE(otra.Tabla()->font().family(), elegida.family());
        // The height of the rows must follow the font, or text at 14 points would be cut off.
        QVERIFY2(otra.Tabla()->verticalHeader()->defaultSectionSize() >=
                     QFontMetrics(otra.Tabla()->font()).height(),
                 "rows are tall enough for the font");
    }

    void fuenteSinAjustes()
    {
        auto ventana = Abrir(Tres());
        // Settings are refused only once the window is open, so the one message counted below
        // comes from saving the font.
        QVERIFY(m_Entorno->NegarAjustes());
        QFont elegida(QStringLiteral("DejaVu Sans"));
        elegida.setPointSizeF(12);
        m_Entorno->Dialogos().Fuentes << elegida;
        ventana->Boton(6)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Icono, QMessageBox::Critical);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.first().Texto,
                 QStringLiteral("No se ha podido guardar la fuente elegida en los ajustes del "
                                "programa"));
        // The grid shows the font all the same.
        QCOMPARE(ventana->Tabla()->font().pointSize(), 12);
    }

    void fuenteInutilizable()
    {
        // A size of 0 and an empty name cannot make a font, so the window falls back on 8 points
        // and still shows its calls.
        QVERIFY(Ajustes::Escribir(Ajuste::FontSize, QStringLiteral("0")).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::Fuente, QString()).Correcta);
        auto ventana = Abrir(Tres());
        QCOMPARE(ventana->Tabla()->font().pointSize(), 8);
        QCOMPARE(ventana->Modelo()->rowCount(), 3);
    }

    void graficos()
    {
        auto ventana = Abrir(Tres());
        ventana->resize(770, 500);
        // A window system may apply a new size later, so the test waits for it before measuring.
        QTRY_COMPARE(ventana->width(), 770);
        QTableView* tabla = ventana->Tabla();
        const int altoBarra = ventana->BarraHerramientas()->height();
        // What is left below the toolbar. The grid has all of it, or the upper half when a chart
        // is shown.
        const int altoLibre = ventana->height() - altoBarra;
        QCOMPARE(tabla->y(), altoBarra);
        QCOMPARE(tabla->height(), altoLibre);
        QCOMPARE(tabla->width(), ventana->width());
        QHeaderView* cabecera = tabla->horizontalHeader();
        // One pixel of difference is allowed, because the width available may not divide evenly by
        // seven.
        for (int c = 1; c < 7; ++c)
            QVERIFY2(qAbs(cabecera->sectionSize(c) - cabecera->sectionSize(0)) <= 1,
                     "seven equal columns");
        QVERIFY(cabecera->length() >= tabla->viewport()->width() - 1);

        ventana->Boton(11)->trigger();
        Lienzo* grafico = ventana->GraficoRegularidad();
        QVERIFY(!grafico->isHidden());
        // Whole-number division, as in the geometry checks below; with an odd height one pixel is
        // left over.
        QCOMPARE(tabla->height(), altoLibre / 2);
        QCOMPARE(grafico->geometry(),
                 QRect(0, altoBarra + altoLibre / 2, ventana->width(), altoLibre / 2));
        // The picture is made at the chart's final size, so it is not stretched when painted.
        QCOMPARE(grafico->Imagen().size(), grafico->size());

        // Button 12 releases 11, and the grid is halved once, not twice.
        ventana->Boton(12)->trigger();
        QVERIFY(!ventana->Boton(11)->isChecked());
        QVERIFY(grafico->isHidden());
        QCOMPARE(tabla->height(), altoLibre / 2);
        Lienzo* horas = ventana->GraficoHoras();
        Lienzo* dias = ventana->GraficoDias();
        QVERIFY(!horas->isHidden());
        QVERIFY(!dias->isHidden());
        // The two charts share the width: 770 / 2 = 385 each, the second starting where the first
        // ends.
        QCOMPARE(horas->geometry(), QRect(0, altoBarra + altoLibre / 2, 385, altoLibre / 2));
        QCOMPARE(dias->geometry(), QRect(385, altoBarra + altoLibre / 2, 385, altoLibre / 2));
        QCOMPARE(horas->Imagen().size(), horas->size());
        QCOMPARE(dias->Imagen().size(), dias->size());

        // Releasing 12 gives the grid its whole height back.
        ventana->Boton(12)->trigger();
        QVERIFY(horas->isHidden());
        QVERIFY(dias->isHidden());
        QCOMPARE(tabla->height(), altoLibre);

        // A resize hides the charts and releases their buttons; colouring keeps its state.
        ventana->Boton(11)->trigger();
        ventana->Boton(18)->trigger();
        ventana->resize(640, 480);
        // The resize may arrive after the call returns, so the test waits for the chart to go
        // before checking the rest.
        QTRY_VERIFY(grafico->isHidden());
        QVERIFY(!ventana->Boton(11)->isChecked());
        QVERIFY(!ventana->Boton(12)->isChecked());
        QVERIFY(ventana->Boton(18)->isChecked());
        QCOMPARE(tabla->height(), ventana->height() - altoBarra);
        QCOMPARE(tabla->width(), 640);
    }

    // Checks which commands draw the visible chart again. Deleting, editing, Inicio and opening a
    // file do, even when the deletion is declined or the file opened is the one already shown;
    // Nuevo does not.
    void redibujarGraficos()
    {
        auto ventana = Abrir(Tres());
        ventana->Boton(11)->trigger();
        Lienzo* grafico = ventana->GraficoRegularidad();
        qint64 clave = grafico->Imagen().cacheKey();
        // An image gets another cacheKey when it is replaced or changed. The key is stored on each
        // call, so each answer covers only what happened since the previous one.
        auto redibujado = [&] {
            const bool cambio = grafico->Imagen().cacheKey() != clave;
            clave = grafico->Imagen().cacheKey();
            return cambio;
        };

        Seleccionar(*ventana, 0, 0);
        ventana->Boton(9)->trigger(); // answered No: redrawn all the same
        QVERIFY(redibujado());
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        QVERIFY(redibujado());
        // The deletion reloaded the grid, so a cell is chosen again before editing.
        Seleccionar(*ventana, 0, 5);
        m_Entorno->Dialogos().Entradas << QStringLiteral("3");
        ventana->Boton(8)->trigger();
        QVERIFY(redibujado());
        ventana->Boton(20)->trigger();
        QVERIFY(redibujado());
        m_Entorno->Dialogos().Archivos << Registro();
        ventana->Boton(2)->trigger();
        QVERIFY(redibujado());
        m_Entorno->Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(1)->trigger();
        QVERIFY2(!redibujado(), "emptying the log leaves the chart as drawn");
        QCOMPARE(ventana->Modelo()->rowCount(), 0);
    }

    void colorear()
    {
        auto ventana = Abrir(Tres());
        ventana->Boton(18)->trigger();
        QVERIFY(ventana->Modelo()->Coloreado());
        const QVector<quint32> colores = Graficos::ColoresFilas(Tres());
        for (int fila = 0; fila < 3; ++fila) {
            // The colour is packed with red in the lowest byte, then green, then blue: 0x0000FF
            // would be pure red. 0 means that the row has no background of its own.
            const quint32 c = colores.at(fila);
            const QVariant fondo = ventana->Modelo()->index(fila, 6).data(Qt::BackgroundRole);
            if (c == 0)
                QVERIFY(!fondo.isValid());
            else
                QCOMPARE(fondo.value<QBrush>().color(),
                         QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
        // Every reload comes back uncoloured, with the button still pressed.
        ventana->Boton(20)->trigger();
        QVERIFY(!ventana->Modelo()->Coloreado());
        QVERIFY(ventana->Boton(18)->isChecked());
        // The button was left pressed by the reload, so the first press releases it and only the
        // second one colours the rows again.
        ventana->Boton(18)->trigger();
        ventana->Boton(18)->trigger();
        QVERIFY(ventana->Modelo()->Coloreado());
        ventana->Boton(18)->trigger();
        QVERIFY(!ventana->Modelo()->Coloreado());
        QVERIFY(!ventana->Modelo()->index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    void totales()
    {
        auto ventana = Abrir(Tres());
        ventana->Boton(15)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const auto& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Cálculo total"));
        QCOMPARE(mensaje.Icono, QMessageBox::NoIcon);
        QCOMPARE(mensaje.Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(mensaje.Texto, Graficos::TextoTotales(Tres()));
        // In ten-thousandths: 45,6 + 20 + 123,45 = 189,05, held as 1890500.
        QCOMPARE(ventana->TotalImporte(), Dinero::DesdeDiezmilesimas(456000 + 200000 + 1234500));
        // 323 + 61 + 3600 = 3984. Billed seconds and connection time come to the same here;
        // datosHoy() uses a call where they differ.
        QCOMPARE(ventana->TotalSegundos(), 323.0 + 61 + 3600);
        QCOMPARE(ventana->TotalConexion(), qint64(323 + 61 + 3600));
    }

    void datosHoy()
    {
        Llamadas lista = Tres();
        // 125 seconds of connection but 130 billed, so the message shows whether the two are mixed
        // up: 125 must appear as 00:02:05 and 130 as the billed seconds.
        lista << Hacer(QDate(1999, 3, 7), QTime(9, 0), 125, 130,
                       Dinero::DesdeDiezmilesimas(456000));
        Llamada editada = Hacer(QDate(1999, 3, 7), QTime(9, 0), 100, 100, Dinero::DesdeEntero(50));
        // This call is from today as well, but its date field also carries a time, as after an
        // edit like the one in modificarCelda_data(). It is left out of the day's figures, so the
        // message counts one call and not two.
        editada.Fecha = ValorFecha::DesdeFechaHora(QDate(1999, 3, 7), QTime(9, 0));
        lista << editada;
        auto ventana = Abrir(lista);
        ventana->Boton(14)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const auto& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Cálculo día de hoy"));
        QCOMPARE(mensaje.Icono, QMessageBox::NoIcon);
        QCOMPARE(mensaje.Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(
            mensaje.Texto,
            QStringLiteral("Llamadas efectuadas: \t1\nSegundos facturados: \t130 \"\n"
                           "Tiempo de conexión: \t00:02:05\nImporte de las llamadas: \t45,6 pts"));

        // One second past midnight the day is another one. The totals drop to zero without opening
        // the window again, so the date is read each time the button is pressed.
        m_Entorno->Reloj().Poner(QDateTime(QDate(1999, 3, 8), QTime(0, 0, 1)));
        ventana->Boton(14)->trigger();
        QCOMPARE(
            m_Entorno->Dialogos().Mensajes.at(1).Texto,
            QStringLiteral("Llamadas efectuadas: \t0\nSegundos facturados: \t0 \"\n"
                           "Tiempo de conexión: \t00:00:00\nImporte de las llamadas: \t0 pts"));
    }

    // One call of 100 pts on each of the first seven days gives 1,0 calls and 100 pts a day. The
    // period has 61 days, hence 61 calls and 6100 pts estimated.
    void estimado()
    {
        Llamadas lista;
        for (int d = 0; d < 7; ++d)
            lista << Hacer(QDate(1999, 3, 1).addDays(d), QTime(10, 0), 0, 60,
                           Dinero::DesdeEntero(100));
        // The only call with connection time. 3600 / 7 days × 61 days is about 31371 seconds,
        // shown as 08:42:51.
        lista[2].Duracion = ValorFecha::DesdeSegundos(3600);
        auto ventana = Abrir(lista);
        ventana->Boton(16)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 0);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const auto& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Estadística de las llamadas"));
        QCOMPARE(mensaje.Icono, QMessageBox::NoIcon);
        QCOMPARE(mensaje.Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(
            mensaje.Texto,
            QStringLiteral("Llamadas al día: \t\t1,0\nLlamadas estimadas: \t61\n"
                           "Tiempo estimado: \t\t08:42:51\nImporte por llamada: \t100,00 pts\n"
                           "Importe diario: \t\t100,00 pts\nImporte semanal: \t\t700,00 pts\n"
                           "Importe mensual: \t\t3000 pts\nImporte estimado: \t\t6100,00 pts"));
        // 61 days are eight weeks and five days, so days 1 to 5 come nine times and the other two
        // eight times: 5 × 900 + 2 × 800 = 6100, the estimate in the message.
        for (int d = 1; d <= 7; ++d)
            QCOMPARE(ventana->ImporteEstimadoDia(d),
                     std::optional<Dinero>(Dinero::DesdeEntero(d <= 5 ? 900 : 800)));
    }

    void estimadoPita_data()
    {
        QTest::addColumn<bool>("conLlamadas");
        QTest::addColumn<QDate>("hoy");
        // One day short of estimado(), which gets its message on the seventh day; so the estimate
        // needs seven days of the period.
        QTest::newRow("sexto día del periodo") << true << QDate(1999, 3, 6);
        // Enough days have gone by here, so it is the missing calls alone that make it beep.
        QTest::newRow("lista vacía") << false << QDate(1999, 3, 7);
        // The day before the period starts, when the number of days gone by is not yet positive.
        QTest::newRow("víspera del inicio") << true << QDate(1999, 2, 28);
    }

    void estimadoPita()
    {
        QFETCH(bool, conLlamadas);
        QFETCH(QDate, hoy);
        // Set before the window opens, so opening and pressing the button both see the same day.
        m_Entorno->Reloj().Poner(QDateTime(hoy, QTime(12, 0)));
        Llamadas lista;
        if (conLlamadas)
            lista << Hacer(QDate(1999, 3, 1), QTime(10, 0), 60, 60, Dinero::DesdeEntero(100));
        auto ventana = Abrir(lista);
        ventana->Boton(16)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);
        QVERIFY(m_Entorno->Dialogos().Mensajes.isEmpty());
    }

    // Two calls on each of seven days: 14 / 7 = 2,0 a day, and 2 × 61 days = 122 calls estimated.
    void estimadoCatorceLlamadas()
    {
        Llamadas lista;
        for (int i = 0; i < 14; ++i)
            lista << Hacer(QDate(1999, 3, 1).addDays(i % 7), QTime(10, 0), 60, 60,
                           Dinero::DesdeEntero(10));
        auto ventana = Abrir(lista);
        ventana->Boton(16)->trigger();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const QStringList lineas =
            m_Entorno->Dialogos().Mensajes.at(0).Texto.split(QLatin1Char('\n'));
        QCOMPARE(lineas.at(0), QStringLiteral("Llamadas al día: \t\t2,0"));
        QCOMPARE(lineas.at(1), QStringLiteral("Llamadas estimadas: \t122"));
    }
};

QTEST_MAIN(PruebaForm6)
#include "PruebaForm6.moc"
