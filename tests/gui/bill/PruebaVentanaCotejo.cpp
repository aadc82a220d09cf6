// SPDX-License-Identifier: GPL-3.0-or-later
// "Cotejo con la factura": its table coloured by state, the filters, the totals, "Exportar…",
// and the two ways in (the call list's context menu and key, the history's button), none of
// which writes the bill.
#include "support/core/AyudaLlamadas.h"
#include "support/gui/EntornoVentanas.h"
#include "support/gui/LectorPantalla.h"
#include "support/gui/VentanaModal.h"

#include "bill/ExportacionCotejo.h"
#include "bill/LectorFactura.h"
#include "bill/ModeloCotejo.h"
#include "bill/VentanaCotejo.h"
#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "common/Rutas.h"
#include "history/VentanaHistorial.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

using namespace AyudaLlamadas;

namespace {

/** Against Tres(): one coincides (a minute off), one differs, one only the bill has. */
const QByteArray BytesFactura = "Detalle de llamadas\r\n"
                                "Fecha;Hora;Número;Duración;Importe\r\n"
                                "23/05/1999;14:04:00;912345678;00:05:23;45,60\r\n"
                                "23/05/1999;18:00:00;913330000;00:02:00;30,00\r\n"
                                "24/05/1999;09:30:00;915550000;00:01:01;25,00\r\n"
                                "24/05/1999;25:00:00;915550000;00:01:01;25,00\r\n";

// The whole file as bytes. One that can't be opened gives a marker text instead of an empty array,
// so a missing file is not taken for an empty one and the failed comparison shows the cause.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(no se lee)");
}

} // namespace

// Each test starts from the same stored calls and the same bill on disk. The first ones build the
// window directly through Abrir; the later ones go in through Cotejar, the call list or the
// history, where the bill's path comes from the queue of answers kept by the test dialogs. Those
// queues are filled before the action that asks, and the messages shown are read back afterwards.
class PruebaVentanaCotejo : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and dropped in cleanup, so queued answers and recorded messages don't pass
    // from one test to the next.
    std::unique_ptr<EntornoVentanas> m_Entorno;
    QString m_Factura;

    // Reads the bill, compares it with Tres() and builds the window without showing it or asking
    // for a file. Gives null when the bill can't be read. The caller owns the window, which
    // therefore goes at the end of the test, before cleanup takes the environment away.
    std::unique_ptr<VentanaCotejo> Abrir()
    {
        const ResultadoDe<Factura> leida = LectorFactura::Leer(m_Factura);
        if (!leida.Correcta)
            return nullptr;
        const ResultadoCotejo cotejo = Cotejo::Cotejar(leida.Valor, Tres());
        return std::make_unique<VentanaCotejo>(m_Factura, leida.Valor, cotejo, QStringList());
    }

    /** The state of each row the table shows, in order. */
    static QStringList Estados(const QTableView* tabla)
    {
        QStringList estados;
        const QAbstractItemModel* modelo = tabla->model();
        // The rows are counted on the model the view itself holds, so those taken out by a filter
        // are not in the list.
        for (int fila = 0; fila < modelo->rowCount(); ++fila)
            estados << modelo->index(fila, 0).data().toString();
        return estados;
    }

private slots:
    void init()
    {
        // The environment comes first, because the bill is written in its folder.
        m_Entorno = std::make_unique<EntornoVentanas>();
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(), Tres()).Correcta);
        m_Factura = m_Entorno->Carpeta() + QStringLiteral("/factura.csv");
        // The file is local to init: its destructor closes it and flushes the bytes before the
        // test reads them.
        QFile archivo(m_Factura);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(BytesFactura);
    }
    // Qt Test calls this after each test, a failed one too.
    void cleanup() { m_Entorno.reset(); }

    void LaTablaPorEstadosYSusFiltros()
    {
        const auto ventana = Abrir();
        QVERIFY(ventana);
        QTableView* tabla = ventana->Tabla();
        // Three rows from four lines of calls, in order of date and time. The line at 25:00:00 has
        // no valid hour, so it makes no row and is reported apart, as checked at the end.
        QCOMPARE(Estados(tabla),
                 (QStringList{QStringLiteral("Coincide"), QStringLiteral("Solo en la factura"),
                              QStringLiteral("Difiere")}));
        // Each state its own colour.
        QSet<QRgb> colores;
        // A set keeps equal colours once, so three states sharing a colour would leave fewer than
        // three entries.
        for (int fila = 0; fila < 3; ++fila)
            colores.insert(
                tabla->model()->index(fila, 0).data(Qt::BackgroundRole).value<QColor>().rgb());
        QCOMPARE(colores.size(), 3);
        // The bill's own column is shown beside the fixed ones.
        const int numero = int(ModeloCotejo::Cabeceras.size());
        QCOMPARE(tabla->model()->headerData(numero, Qt::Horizontal).toString(),
                 QStringLiteral("Número"));
        QCOMPARE(tabla->model()->index(1, numero).data().toString(), QStringLiteral("913330000"));
        // Columns 5 and 6 are the amount on the bill and the amount in the log: 25,00 against
        // 20,00 is what sets this row apart.
        QCOMPARE(tabla->model()->index(2, 5).data().toString(), QStringLiteral("25,00 pts"));
        QCOMPARE(tabla->model()->index(2, 6).data().toString(), QStringLiteral("20,00 pts"));
        QCOMPARE(tabla->model()->index(0, 7).data().toString(), QStringLiteral("+63 s"));

        QCheckBox* coinciden = ventana->Filtro(ParCotejo::Estado::Coincide);
        QCOMPARE(coinciden->text(), QStringLiteral("&Coinciden (1)"));
        // The filter acts as soon as the box changes, with no other call needed.
        coinciden->setChecked(false);
        QCOMPARE(Estados(tabla),
                 (QStringList{QStringLiteral("Solo en la factura"), QStringLiteral("Difiere")}));
        ventana->Filtro(ParCotejo::Estado::SoloFactura)->setChecked(false);
        QCOMPARE(Estados(tabla), QStringList{QStringLiteral("Difiere")});
        ventana->Filtro(ParCotejo::Estado::Difiere)->setChecked(false);
        // No row has this state, so the box changes nothing here; it is cleared to have all four
        // off and the table empty.
        ventana->Filtro(ParCotejo::Estado::SoloRegistro)->setChecked(false);
        QCOMPARE(Estados(tabla), QStringList());
        // The row comes back, so a filter hides rows without losing them.
        coinciden->setChecked(true);
        QCOMPARE(Estados(tabla), QStringList{QStringLiteral("Coincide")});

        // Only one row is showing by now, yet the totals cover the whole comparison: 45,60 + 30,00
        // + 25,00 = 100,60 on the bill, less 65,60 in the log, leaves 35,00. The unreadable line
        // adds nothing. In euros, at 166,386 pesetas each, 100,60 gives 0,60.
        QCOMPARE(ventana->Totales()->text(),
                 QStringLiteral("Factura: 100,60 pts (0,60 €)     Registro: 65,60 pts (0,39 €)     "
                                "Diferencia: 35,00 pts (0,21 €)\nLa factura no coincide con el "
                                "registro."));
        // The window is never shown in this test, so isVisible would be false in any case;
        // isHidden tells whether the label itself was hidden.
        QVERIFY(!ventana->Ilegibles()->isHidden());
        QVERIFY2(ventana->Ilegibles()->text().contains(
                     QStringLiteral("línea 6: La hora «25:00:00» no es una hora.")),
                 qPrintable(ventana->Ilegibles()->text()));
    }

    void LoQueLeeUnLectorDePantalla()
    {
        const auto ventana = Abrir();
        QVERIFY(ventana);
        ventana->show();
        // The accessibility check runs on a window already on screen; Faltas returns one text per
        // shortfall, joined here for the failure message.
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        const QStringList faltas = LectorPantalla::Faltas(ventana.get());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // Each cell with its column's heading, the bill's own columns too; an empty one by
        // its heading alone.
        const QAbstractItemModel* modelo = ventana->Tabla()->model();
        const int numero = int(ModeloCotejo::Cabeceras.size());
        QCOMPARE(modelo->index(2, 5).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Importe factura: 25,00 pts"));
        QCOMPARE(modelo->index(1, numero).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Número: 913330000"));
        // Row 1 is only on the bill, so it has no duration from the log and its cell is empty.
        QCOMPARE(modelo->index(1, 4).data().toString(), QString());
        QCOMPARE(modelo->index(1, 4).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Duración registro"));
    }

    void ExportarEnCsvYEnJson()
    {
        const auto ventana = Abrir();
        DialogosDePrueba& dialogos = m_Entorno->Dialogos();
        const QString csv = m_Entorno->Carpeta() + QStringLiteral("/cotejo");
        // The name has no extension, so the chosen filter decides the format and ".csv" is added
        // to the path. The second export names its ".json" itself and queues no filter.
        dialogos.Archivos.enqueue(csv);
        dialogos.FiltrosElegidos.enqueue(QStringLiteral("CSV (*.csv)"));
        ventana->Exportar();
        QCOMPARE(Leer(csv + QStringLiteral(".csv")), ExportacionCotejo::Csv(ventana->Resultado()));
        const QString json = m_Entorno->Carpeta() + QStringLiteral("/cotejo.json");
        dialogos.Archivos.enqueue(json);
        ventana->Exportar();
        QCOMPARE(Leer(json), ExportacionCotejo::Json(ventana->Resultado()));
        // An export that works says nothing.
        QVERIFY(dialogos.Mensajes.isEmpty());
    }

    void NuncaSeEscribeLaFactura()
    {
        const auto ventana = Abrir();
        DialogosDePrueba& dialogos = m_Entorno->Dialogos();
        // The bill itself is given as the file to export to. The export must stop with an error
        // before touching it, so both the message and the bytes are checked.
        dialogos.Archivos.enqueue(m_Factura);
        ventana->Exportar();
        QCOMPARE(dialogos.Mensajes.size(), 1);
        QCOMPARE(dialogos.Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY2(dialogos.Mensajes.at(0).Texto.startsWith(
                     QStringLiteral("No se exporta el cotejo sobre la propia factura")),
                 qPrintable(dialogos.Mensajes.at(0).Texto));
        QCOMPARE(Leer(m_Factura), BytesFactura);
    }

    void UnaExportacionQueFallaSeDice()
    {
        const auto ventana = Abrir();
        DialogosDePrueba& dialogos = m_Entorno->Dialogos();
        // A folder where the file would go: the disk module refuses to replace it.
        const QString carpeta = m_Entorno->Carpeta() + QStringLiteral("/cotejo.json");
        // The folder takes the very name of the export, extension included, so that no other path
        // is tried.
        QVERIFY(QDir().mkpath(carpeta));
        dialogos.Archivos.enqueue(carpeta);
        ventana->Exportar();
        QCOMPARE(dialogos.Mensajes.size(), 1);
        QVERIFY2(dialogos.Mensajes.at(0).Texto.startsWith(
                     QStringLiteral("No se ha podido exportar el cotejo a")),
                 qPrintable(dialogos.Mensajes.at(0).Texto));
    }

    void UnaFacturaIlegibleSoloSeDice()
    {
        QFile archivo(m_Factura);
        // Truncate drops the valid bill that init wrote, leaving just the line below.
        QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write("esto no es una factura\n");
        // Closed before the comparison opens it, since the text could still be in the buffer of
        // this QFile.
        archivo.close();
        DialogosDePrueba& dialogos = m_Entorno->Dialogos();
        dialogos.Archivos.enqueue(m_Factura);
        // Atender runs the first function and hands the window that opens to the second, returning
        // whether there was one. None is expected here; the close is there so that an unexpected
        // window would not leave the test waiting.
        const bool abierta = VentanaModal::Atender([] { VentanaCotejo::Cotejar(nullptr); },
                                                   [](QWidget* w) { w->close(); });
        QVERIFY(!abierta);
        QCOMPARE(dialogos.Mensajes.size(), 1);
        QCOMPARE(dialogos.Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY2(
            dialogos.Mensajes.at(0).Texto.contains(QStringLiteral("No es una lista de llamadas")),
            qPrintable(dialogos.Mensajes.at(0).Texto));
    }

    void DesdeLaVentanaDeLlamadas()
    {
        Form6 llamadas;
        // Counted before anything is opened and compared at the end: the check is reached by menu
        // and key, with no button of its own in the toolbar.
        const int botones = int(llamadas.BarraHerramientas()->actions().size());
        auto* menu = llamadas.findChild<QMenu*>(QStringLiteral("MenuFlex"));
        QVERIFY(menu);
        // Under this policy the table emits customContextMenuRequested instead of handling the
        // menu itself.
        QCOMPARE(llamadas.Tabla()->contextMenuPolicy(), Qt::CustomContextMenu);
        auto* cotejar = menu->findChild<QAction*>(QStringLiteral("Cotejar"));
        QVERIFY(cotejar);
        // Qt shows what follows the tab in a menu text as the shortcut. Only the part up to the
        // tab is fixed here; the key is checked on the QShortcut.
        QVERIFY(cotejar->text().startsWith(QStringLiteral("Cotejar con la factura…\t")));
        auto* atajo = llamadas.findChild<QShortcut*>(QStringLiteral("AtajoCotejo"));
        QVERIFY(atajo);
        QCOMPARE(atajo->key(), QKeySequence(Qt::CTRL | Qt::Key_K));

        // Both ways open the check of the bill chosen, over every stored call.
        for (const std::function<void()>& abrir :
             {std::function<void()>([cotejar] { cotejar->trigger(); }),
              std::function<void()>([atajo] { emit atajo->activated(); })}) {
            // Queued on each turn, because each way in asks for the bill again.
            m_Entorno->Dialogos().Archivos.enqueue(m_Factura);
            QStringList vistos;
            QVERIFY(VentanaModal::Atender(abrir, [&vistos](QWidget* w) {
                // Any other window gives a null cast and leaves vistos empty, which fails the
                // comparison below. The close comes in either case, or the modal window would hold
                // the test.
                auto* ventana = qobject_cast<VentanaCotejo*>(w);
                if (ventana)
                    vistos = Estados(ventana->Tabla());
                w->close();
            }));
            QCOMPARE(vistos,
                     (QStringList{QStringLiteral("Coincide"), QStringLiteral("Solo en la factura"),
                                  QStringLiteral("Difiere")}));
        }
        // The toolbar is as it was.
        QCOMPARE(int(llamadas.BarraHerramientas()->actions().size()), botones);
        QCOMPARE(Leer(m_Factura), BytesFactura);
    }

    void DesdeElHistorial()
    {
        VentanaHistorial historial;
        auto* boton = historial.findChild<QPushButton*>(QStringLiteral("Cotejar"));
        QVERIFY(boton);
        QCOMPARE(boton->text(), QStringLiteral("Cotejar con la &factura…"));
        // The path must be waiting before the click, which asks for the bill and then opens the
        // window within the same call.
        m_Entorno->Dialogos().Archivos.enqueue(m_Factura);
        bool vista = false;
        QVERIFY(VentanaModal::Atender([boton] { boton->click(); },
                                      [&vista](QWidget* w) {
                                          // Tells the comparison window from any other that the
                                          // button might open, since Atender alone only says that
                                          // one appeared.
                                          vista = qobject_cast<VentanaCotejo*>(w) != nullptr;
                                          w->close();
                                      }));
        QVERIFY(vista);
        QCOMPARE(Leer(m_Factura), BytesFactura);
    }
};

// Widgets need a QApplication, which this macro creates; the guiless one would not do.
QTEST_MAIN(PruebaVentanaCotejo)
#include "PruebaVentanaCotejo.moc"
