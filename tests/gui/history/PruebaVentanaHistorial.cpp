// SPDX-License-Identifier: GPL-3.0-or-later
// "Historial": the periods of the history and the current one, their chart, opening one in
// "Llamadas registradas", the comparison of the tariffs, and how the main window opens it.
#include "support/core/AyudaLlamadas.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/EntornoVentanas.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "common/Lienzo.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "history/VentanaHistorial.h"
#include "meter/Form1.h"
#include "settings/Ajustes.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace AyudaLlamadas;

namespace {

Llamadas DeNoviembre()
{
    return {
        Hacer(QDate(2026, 11, 20), QTime(10, 0), 300, 300, Dinero::DesdeDiezmilesimas(456000)),
        Hacer(QDate(2026, 12, 1), QTime(22, 30), 3600, 3600, Dinero::DesdeEntero(402),
              QStringLiteral("Metropolitana")),
        Hacer(QDate(2026, 12, 19), QTime(23, 59, 59), 61, 61, Dinero::DesdeDiezmilesimas(161234))};
}

Llamadas DeDiciembre()
{
    return {Hacer(QDate(2026, 12, 20), QTime(9, 0), 120, 120, Dinero::DesdeEntero(30)),
            Hacer(QDate(2027, 1, 2), QTime(18, 0), 600, 600, Dinero::DesdeDiezmilesimas(1005000))};
}

const QString Noviembre = QStringLiteral("20/11/2026 – 19/12/2026");

/** What is on the screen as modal when the next event loop turns, handed to cuando. */
void AlAbrirse(std::function<void(QWidget*)> cuando)
{
    QTimer::singleShot(0, [cuando] {
        QWidget* modal = QApplication::activeModalWidget();
        cuando(modal);
        if (modal)
            modal->close();
    });
}

QStringList Fila(const QTableWidget* tabla, int fila)
{
    QStringList celdas;
    for (int columna = 0; columna < tabla->columnCount(); ++columna) {
        const QTableWidgetItem* celda = tabla->item(fila, columna);
        celdas << (celda ? celda->text() : QString());
    }
    while (!celdas.isEmpty() && celdas.last().isEmpty())
        celdas.removeLast();
    return celdas;
}

} // namespace

class PruebaVentanaHistorial : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoVentanas> m_Entorno;

    /** Two ended periods, a damaged file, a foreign one and a current period with one call. */
    void Preparar()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 1, 19)));
        QVERIFY(Ajustes::EscribirVarios(
                    {{Ajuste::FechaFinal, "17/02/2027"}, {Ajuste::Presupuesto, "1000"}})
                    .empty());
        const QString llamadas = Rutas::ArchivoLlamadas();
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeNoviembre()).Correcta);
        QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 11, 20), QDate(2026, 12, 19), 400)
                    .Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, DeDiciembre()).Correcta);
        QVERIFY(Historial::GuardarPeriodo(llamadas, QDate(2026, 12, 20), QDate(2027, 1, 18),
                                          std::nullopt)
                    .Correcta);
        QVERIFY(ArchivoLlamadas::Escribir(llamadas, {Hacer(QDate(2027, 1, 19), QTime(12, 0), 60, 60,
                                                           Dinero::DesdeDiezmilesimas(294300))})
                    .Correcta);
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/2026-10-21_2026-11-19.rdl"),
                              "basura\r\n"));
        QVERIFY(EscribirBytes(Historial::Carpeta() + QStringLiteral("/notas.txt"), "hola"));
    }

private slots:
    void init()
    {
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(2027, 1, 20), QTime(12, 0)));
    }
    void cleanup() { m_Entorno.reset(); }

    void LosPeriodosEnLaTabla()
    {
        Preparar();
        VentanaHistorial ventana;
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Historial"));
        const QTableWidget* tabla = ventana.Tabla();
        QCOMPARE(tabla->horizontalHeaderItem(0)->text(), QStringLiteral("Periodo"));
        QCOMPARE(tabla->horizontalHeaderItem(2)->text(), QStringLiteral("Tiempo de conexión"));
        QCOMPARE(tabla->horizontalHeaderItem(5)->text(), QStringLiteral("Presupuesto"));
        QCOMPARE(tabla->rowCount(), 5);
        QCOMPARE(Fila(tabla, 0),
                 (QStringList{"21/10/2026 – 19/11/2026",
                              "Archivo dañado: Está dañado. Línea 1: la fecha «basura» no es "
                              "válida."}));
        QCOMPARE(tabla->columnSpan(0, 1), 5);
        QCOMPARE(Fila(tabla, 1),
                 (QStringList{Noviembre, "3", "01:06:01", "463,7234", "2,79", "116 % de 400 pts"}));
        QCOMPARE(Fila(tabla, 2),
                 (QStringList{"20/12/2026 – 18/01/2027", "2", "00:12:00", "130,5", "0,78"}));
        QCOMPARE(Fila(tabla, 3), (QStringList{"19/01/2027 – 17/02/2027 (en curso)", "1", "00:01:00",
                                              "29,43", "0,18", "3 % de 1000 pts"}));
        QCOMPARE(
            Fila(tabla, 4),
            (QStringList{"notas.txt", "Archivo ajeno: Su nombre no es el de ningún periodo."}));
        // The current period is the one chosen first.
        QCOMPARE(tabla->currentRow(), 3);
        // Once open it writes the summaries the history lacked: the next opening reads none of
        // the logs.
        const QString resumen = ResumenPeriodo::RutaResumen(
            Historial::RutaPeriodo(QDate(2026, 12, 20), QDate(2027, 1, 18)));
        QVERIFY(QFile::remove(resumen));
        VentanaHistorial otra;
        QVERIFY(!QFileInfo::exists(resumen));
        QTRY_VERIFY(QFileInfo::exists(resumen));
        for (const Historial::Periodo& p : ventana.Periodos())
            if (p.Tipo == Historial::Periodo::Estado::Correcto && !p.EnCurso)
                QVERIFY(Historial::LeerEntrada(p.Ruta, Historial::Resumenes::Leer).DelResumen);
    }

    void ElGraficoYSusConsejos()
    {
        Preparar();
        VentanaHistorial ventana;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const Lienzo* grafico = ventana.Grafico();
        const QImage& imagen = grafico->Imagen();
        QCOMPARE(imagen.size(), grafico->size());
        // Four bars (the damaged period, November, December, the current one), as the amount
        // charts draw theirs: November's, the largest, reaches the top.
        const auto medio = [&](int i) {
            return static_cast<int>(std::floor((2 * i + 1.5) * imagen.width() / 9.0));
        };
        QCOMPARE(imagen.pixelColor(medio(1), 0), QColor(Qt::black));
        QCOMPARE(imagen.pixelColor(medio(0), imagen.height() - 1), QColor(Qt::white));
        QCOMPARE(imagen.pixelColor(medio(2), imagen.height() - 1), QColor(Qt::black));
        QCOMPARE(imagen.pixelColor(medio(2), 0), QColor(Qt::white));
        QCOMPARE(grafico->ConsejoEn(QPoint(medio(1), 0)),
                 Noviembre + QStringLiteral(": 3 llamadas, 463,72 pts"));
        QCOMPARE(grafico->ConsejoEn(QPoint(medio(3), imagen.height() / 2)),
                 QStringLiteral("19/01/2027 – 17/02/2027 (en curso): 1 llamada, 29,43 pts"));
        QVERIFY(grafico->ConsejoEn(QPoint(medio(0), 2)).contains(QStringLiteral("Archivo dañado")));
        QCOMPARE(grafico->ConsejoEn(QPoint(0, 2)), QString());
    }

    void DobleClicAbreElPeriodo()
    {
        Preparar();
        VentanaHistorial ventana;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QString ruta = Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19));
        QString abierto;
        Llamadas mostradas;
        AlAbrirse([&](QWidget* modal) {
            auto* llamadas = qobject_cast<Form6*>(modal);
            if (!llamadas)
                return;
            abierto = llamadas->ArchivoActual();
            mostradas = llamadas->ListaLlamadas();
            // Changed meanwhile by another program (the window itself cannot): a call more.
            Llamadas mas = mostradas;
            mas.append(Hacer(QDate(2026, 12, 19), QTime(23, 0), 60, 60, Dinero::DesdeEntero(15)));
            QVERIFY(EscribirBytes(ruta, ArchivoLlamadas::Codificar(mas).Valor));
        });
        emit ventana.Tabla()->cellDoubleClicked(1, 2);
        QCOMPARE(abierto, ruta);
        QCOMPARE(mostradas, DeNoviembre());
        // Back in the history, the period's figures are those of its log now.
        QCOMPARE(Fila(ventana.Tabla(), 1).value(1), QStringLiteral("4"));
        QCOMPARE(ventana.Tabla()->currentRow(), 1);

        // The current period opens as "Llamadas registradas" opens by itself.
        AlAbrirse([&](QWidget* modal) {
            if (auto* llamadas = qobject_cast<Form6*>(modal))
                abierto = llamadas->ArchivoActual();
        });
        ventana.AbrirFila(3);
        QCOMPARE(abierto, Rutas::ArchivoLlamadas());

        // A foreign file opens nothing.
        ventana.AbrirFila(4);
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void CompararLasTarifas()
    {
        Preparar();
        VentanaHistorial ventana;
        ventana.Tabla()->setCurrentCell(1, 0);
        ventana.findChild<QPushButton*>(QStringLiteral("CompararTarifas"))->click();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 1);
        const DialogosDePrueba::MensajeMostrado& mensaje = m_Entorno->Dialogos().Mensajes.at(0);
        QCOMPARE(mensaje.Titulo, QStringLiteral("Comparación de tarifas"));
        QCOMPARE(mensaje.Icono, QMessageBox::NoIcon);
        QVERIFY2(mensaje.Texto.startsWith(QStringLiteral("Periodo ") + Noviembre +
                                          QStringLiteral("\n\nLlamadas comparadas:\t3\n"
                                                         "Importe guardado:\t463,72 pts (2,79 €)\n"
                                                         "Con Metropolitana:\t")),
                 qPrintable(mensaje.Texto));
        // Not for a damaged period: its button is off, and the command only beeps.
        ventana.Tabla()->setCurrentCell(0, 0);
        QVERIFY(!ventana.findChild<QPushButton*>(QStringLiteral("CompararTarifas"))->isEnabled());
        ventana.CompararFila(0);
        QCOMPARE(m_Entorno->Dialogos().Pitidos, 1);

        // Any other log, from the open dialog; a damaged one says so.
        const QString otro = m_Entorno->CarpetaDatos() + QStringLiteral("/otro.rdl");
        QVERIFY(ArchivoLlamadas::Escribir(otro, DeDiciembre()).Correcta);
        m_Entorno->Dialogos().Archivos << otro << QString()
                                       << Historial::Carpeta() + QStringLiteral("/notas.txt");
        ventana.CompararOtro();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 2);
        QVERIFY(m_Entorno->Dialogos().Mensajes.at(1).Texto.contains(
            QStringLiteral("Llamadas comparadas:\t2\n")));
        ventana.CompararOtro();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 2);
        ventana.CompararOtro();
        QCOMPARE(m_Entorno->Dialogos().Mensajes.size(), 3);
        QCOMPARE(m_Entorno->Dialogos().Mensajes.at(2).Icono, QMessageBox::Critical);
    }

    void SinHistorialQuedaElPeriodoActual()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2027, 1, 19)));
        VentanaHistorial ventana;
        QCOMPARE(ventana.Tabla()->rowCount(), 1);
        QCOMPARE(Fila(ventana.Tabla(), 0),
                 (QStringList{"19/01/2027 – 20/03/2027 (en curso)", "0", "00:00:00", "0", "0,00"}));
        QVERIFY(!QFileInfo::exists(Historial::Carpeta()));
    }

    void SeAbreDesdeLaVentanaPrincipal()
    {
        Preparar();
        BandejaDePrueba bandeja;
        ConexionDePrueba conexion;
        QVERIFY(Ajustes::EscribirVarios(
                    {{Ajuste::AlAbrir, "Normal"}, {Ajuste::AlConectar, "No Cambiar"}})
                    .empty());
        Form1 principal;
        QVERIFY(principal.Arrancar());
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        // From the period bar's own context menu …
        auto* transcurso = principal.findChild<QProgressBar*>(QStringLiteral("Transcurso"));
        QCOMPARE(transcurso->contextMenuPolicy(), Qt::CustomContextMenu);
        auto* menu = principal.findChild<QMenu*>(QStringLiteral("MenuTranscurso"));
        QVERIFY(menu);
        QAction* historial = menu->findChild<QAction*>(QStringLiteral("Historial"));
        QVERIFY(historial);
        QVERIFY2(historial->text().startsWith(QStringLiteral("Historial de periodos...\t")),
                 qPrintable(historial->text()));
        QStringList abiertas;
        AlAbrirse([&](QWidget* modal) { abiertas << (modal ? modal->windowTitle() : QString()); });
        emit transcurso->customContextMenuRequested(QPoint(5, 3));
        QTRY_VERIFY(menu->isVisible());
        historial->trigger();
        QCOMPARE(abiertas, QStringList{"Historial"});
        menu->hide();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        // … and from the keyboard.
        AlAbrirse([&](QWidget* modal) { abiertas << (modal ? modal->windowTitle() : QString()); });
        QTest::keyClick(&principal, Qt::Key_H, Qt::ControlModifier);
        QTRY_COMPARE(abiertas, (QStringList{"Historial", "Historial"}));

        // During a call it only beeps, as the toolbar's windows do.
        principal.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QVERIFY(principal.LlamadaEnCurso());
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QTest::keyClick(&principal, Qt::Key_H, Qt::ControlModifier);
        historial->trigger();
        QTRY_COMPARE(m_Entorno->Dialogos().Pitidos, 2);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(PruebaVentanaHistorial)
#include "PruebaVentanaHistorial.moc"
