// SPDX-License-Identifier: GPL-3.0-or-later
// The session ends (SIGTERM, SIGHUP) while a modal window or box is open during a call: the
// call is stored, every nested event loop ends and so does the program's own.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/DialogosDePrueba.h"
#include "support/gui/NotificacionesDePrueba.h"
#include "support/gui/ReproductorDePrueba.h"

#include "common/Rutas.h"
#include "meter/Form1.h"
#include "settings/Ajustes.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const QDate Martes(1999, 5, 25);

QByteArray Leer(const QString& ruta)
{
    return AyudaLlamadas::ContenidoOAusente(ruta);
}

} // namespace

class PruebaTerminacionModal : public QObject
{
    Q_OBJECT

private slots:
    void senalConVentanaModal_data()
    {
        QTest::addColumn<int>("senal");
        QTest::addColumn<QString>("modal");
        for (const int senal : {SIGTERM, SIGHUP}) {
            const char* nombre = senal == SIGTERM ? "SIGTERM" : "SIGHUP";
            QTest::addRow("%s, un diálogo", nombre) << senal << QStringLiteral("dialogo");
            // Its close button is No: closing it must never answer Yes.
            QTest::addRow("%s, una pregunta Sí/No", nombre) << senal << QStringLiteral("pregunta");
            // No button answers Esc: the box refuses to be closed, and must go all the same.
            QTest::addRow("%s, una caja sin botón de cierre", nombre)
                << senal << QStringLiteral("sinCierre");
            QTest::addRow("%s, una caja dentro de un diálogo", nombre)
                << senal << QStringLiteral("anidada");
        }
    }

    void senalConVentanaModal()
    {
        QFETCH(int, senal);
        QFETCH(QString, modal);
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(Martes, QTime(10, 0)));
        DialogosDePrueba dialogos;
        ReproductorDePrueba reproductor;
        BandejaDePrueba bandeja;
        NotificacionesDePrueba notificaciones;
        ConexionDePrueba conexion;
        QVERIFY(Ajustes::ValoresPorDefecto(reloj.Hoy()));
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::Negociacion, "0"}}).empty());
        auto ventana = std::make_unique<Form1>();
        QVERIFY(ventana->Arrancar());

        ventana->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QVERIFY(ventana->LlamadaEnCurso());
        for (int i = 0; i < 50; ++i) {
            reloj.Avanzar(1);
            ventana->Timer1Timer();
        }

        int resultadoExterior = -1;
        int resultadoInterior = -1;
        bool respuestaSi = false;
        // Run from the program's own event loop, as in the program.
        QTimer::singleShot(0, ventana.get(), [&] {
            QDialog dialogo(ventana.get());
            QMessageBox caja(QMessageBox::Question, QString(), QStringLiteral("¿Seguro?"),
                             modal == QLatin1String("sinCierre")
                                 ? QMessageBox::Yes | QMessageBox::Save
                                 : QMessageBox::Yes | QMessageBox::No,
                             modal == QLatin1String("anidada") ? static_cast<QWidget*>(&dialogo)
                                                               : ventana.get());
            // The signal is waiting in the pipe when the innermost loop starts.
            if (modal == QLatin1String("anidada")) {
                QTimer::singleShot(0, &dialogo, [&] {
                    QVERIFY(::raise(senal) == 0);
                    resultadoInterior = caja.exec();
                });
                resultadoExterior = dialogo.exec();
            } else if (modal == QLatin1String("pregunta") || modal == QLatin1String("sinCierre")) {
                QVERIFY(::raise(senal) == 0);
                resultadoExterior = caja.exec();
                respuestaSi = caja.clickedButton() == caja.button(QMessageBox::Yes) ||
                              (caja.clickedButton() &&
                               caja.clickedButton() == caja.button(QMessageBox::Save));
                QVERIFY(!caja.isVisible());
            } else {
                QVERIFY(::raise(senal) == 0);
                resultadoExterior = dialogo.exec();
            }
        });
        // Only a safeguard, so that a program that does not end fails instead of hanging.
        QTimer vigilante;
        vigilante.setSingleShot(true);
        connect(&vigilante, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        vigilante.start(20000);
        const int estado = QCoreApplication::exec();
        vigilante.stop();

        QCOMPARE(estado, 0);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(ventana->Terminado());
        QVERIFY(!ventana->LlamadaEnCurso());
        QVERIFY(!respuestaSi);
        if (modal == QLatin1String("dialogo") || modal == QLatin1String("anidada"))
            QCOMPARE(resultadoExterior, int(QDialog::Rejected));
        if (modal == QLatin1String("anidada"))
            QVERIFY(resultadoInterior != int(QMessageBox::Yes));
        QCOMPARE(Leer(Rutas::ArchivoLlamadas()),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:50#,0,11.4,\"Metropolitana\"\r\n"));
        // Stored, so nothing is left on disk for the next start to store again.
        QVERIFY(!QFile::exists(Rutas::CarpetaDatos() + QStringLiteral("/llamada-en-curso")));
        QVERIFY(dialogos.Mensajes.isEmpty());
    }
};

QTEST_MAIN(PruebaTerminacionModal)
#include "PruebaTerminacionModal.moc"
