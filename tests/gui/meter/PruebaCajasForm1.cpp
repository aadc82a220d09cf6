// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's boxes as the user gets them: real message boxes, shown over a main
// window hidden in the tray, exposed by the window system and centred on the screen.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/NotificacionesDePrueba.h"
#include "support/gui/ReproductorDePrueba.h"
#include "support/gui/VentanaModal.h"

#include "common/EncajePantalla.h"
#include "common/Rutas.h"
#include "common/TeclasRepetidas.h"
#include "disk/ErroresInyectados.h"
#include "meter/Form1.h"
#include "settings/Ajustes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cerrno>
#include <memory>

namespace {

const QDate Martes(1999, 5, 25);

/** A box as the user found it. */
struct Vista
{
    bool Expuesta = false;
    QString Texto;
    QRect Marco;
    QRect Pantalla;
};

bool Centrada(const Vista& vista)
{
    const QPoint diferencia = vista.Marco.center() - vista.Pantalla.center();
    // Without a window manager the frame is the one a box usually gets: its title bar is
    // taller than its bottom edge.
    return qAbs(diferencia.x()) <= 2 && qAbs(diferencia.y()) <= 16;
}

/** The box once the window system shows it and it has settled (a real one takes a moment). */
Vista Mirar(QWidget* caja)
{
    Vista vista;
    vista.Expuesta = QTest::qWaitForWindowExposed(caja, 5000);
    if (auto* mensaje = qobject_cast<QMessageBox*>(caja))
        vista.Texto = mensaje->text();
    const auto medir = [&] {
        vista.Marco = caja->frameGeometry();
        vista.Pantalla = caja->screen()->availableGeometry();
        return Centrada(vista);
    };
    // Not centred after a second: what it shows then is what the test reports.
    (void)QTest::qWaitFor(medir, 1000);
    return vista;
}

QString Donde(const Vista& vista)
{
    return QStringLiteral("%1x%2+%3+%4 en %5x%6")
        .arg(vista.Marco.width())
        .arg(vista.Marco.height())
        .arg(vista.Marco.x())
        .arg(vista.Marco.y())
        .arg(vista.Pantalla.width())
        .arg(vista.Pantalla.height());
}

/** Everything but the dialogs, which are the real ones. */
struct Banco
{
    explicit Banco(const QDateTime& ahora)
        : Reloj(ahora)
    {}
    ~Banco() { ErroresInyectados::Quitar(); }

    EntornoPrueba Entorno;
    RelojSimulado Reloj;
    ReproductorDePrueba Reproductor;
    BandejaDePrueba Bandeja;
    NotificacionesDePrueba Notificaciones;
    ConexionDePrueba Conexion;
    std::unique_ptr<Form1> Ventana;
};

/**
 * April's period is over, one call in its log, and the copy of that log fails for want of
 * room: the next start tells of the new period and puts the rollover off. False when the
 * settings or the log could not be written.
 */
bool AplazarRenovacion(const Banco& banco)
{
    if (!Ajustes::ValoresPorDefecto(banco.Reloj.Hoy()) ||
        !Ajustes::EscribirVarios(
             {{Ajuste::FechaInicio, "1/4/1999"}, {Ajuste::FechaFinal, "30/4/1999"}})
             .empty() ||
        !AyudaLlamadas::EscribirBytes(
            Rutas::ArchivoLlamadas(),
            "#1999-04-05#,#20:00:00#,#00:05:23#,323,45.6,\"Metropolitana\"\r\n"))
        return false;
    for (const auto operacion :
         {ErroresInyectados::Operacion::Creacion, ErroresInyectados::Operacion::Escritura})
        ErroresInyectados::Inyectar(operacion, ENOSPC, QStringLiteral("antiguas.rdl"));
    return true;
}

} // namespace

class PruebaCajasForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        EncajePantalla::Instalar();
        TeclasRepetidas::Instalar();
    }

    void llamadaQueNoSePuedeGuardar()
    {
        // Hidden in the tray all along ("Mini Icono", the call leaves it so); the log refuses
        // the call for want of room when it stops.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        QVERIFY(Ajustes::ValoresPorDefecto(banco.Reloj.Hoy()));
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::Negociacion, "0"},
                                         {Ajuste::NoAceptar, "0"},
                                         {Ajuste::AlConectar, "No Cambiar"}})
                    .empty());
        banco.Ventana = std::make_unique<Form1>();
        QVERIFY(banco.Ventana->Arrancar());
        QVERIFY(!banco.Ventana->isVisible());
        auto* command1 = banco.Ventana->findChild<QPushButton*>(QStringLiteral("Command1"));
        command1->click();
        banco.Reloj.Avanzar(30);
        banco.Ventana->Timer1Timer();
        for (const auto operacion :
             {ErroresInyectados::Operacion::Creacion, ErroresInyectados::Operacion::Escritura})
            ErroresInyectados::Inyectar(operacion, ENOSPC, QStringLiteral("llamadas.rdl"));

        Vista vista;
        const bool abierta = VentanaModal::Atender([&] { command1->click(); },
                                                   [&](QWidget* caja) {
                                                       vista = Mirar(caja);
                                                       caja->close();
                                                   });
        QVERIFY(abierta);
        QVERIFY(!banco.Ventana->LlamadaEnCurso());
        QVERIFY(vista.Expuesta);
        QVERIFY2(vista.Texto.startsWith(
                     QStringLiteral("No se ha podido guardar la llamada en el archivo")),
                 qPrintable(vista.Texto));
        QVERIFY2(Centrada(vista), qPrintable(Donde(vista)));
        QCOMPARE(banco.Ventana->LlamadasPendientes().size(), 1);
    }

    void aplazamientoTrasRespuestaDelTeclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void aplazamientoTrasRespuestaDelTeclado()
    {
        // The period ended; the notice of the new one is answered from the keyboard, then
        // the copy of the ended period fails for want of room: the rollover is put off, and
        // its box must reach the screen too.
        QFETCH(int, tecla);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        QVERIFY(AplazarRenovacion(banco));
        const QByteArray registro = AyudaLlamadas::ContenidoOAusente(Rutas::ArchivoLlamadas());
        banco.Ventana = std::make_unique<Form1>();

        // Each box as it comes: the first answered with the key, the next with Return.
        QList<Vista> vistas;
        QPointer<QWidget> ultima;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            QWidget* caja = QApplication::activeModalWidget();
            if (!caja || caja == ultima || !caja->isVisible())
                return;
            ultima = caja;
            vistas.append(Mirar(caja));
            QWidget* foco = caja->focusWidget() ? caja->focusWidget() : caja;
            QTest::keyClick(foco, vistas.size() == 1 ? Qt::Key(tecla) : Qt::Key_Return);
        });
        vigia.start();
        const bool arrancado = banco.Ventana->Arrancar();
        vigia.stop();
        QVERIFY(arrancado);
        QCOMPARE(vistas.size(), 2);
        QCOMPARE(vistas[0].Texto,
                 QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo."));
        QVERIFY2(vistas[1].Texto.startsWith(
                     QStringLiteral("No se han podido copiar las llamadas del periodo concluido")),
                 qPrintable(vistas[1].Texto));
        for (const Vista& vista : vistas) {
            QVERIFY(vista.Expuesta);
            QVERIFY2(Centrada(vista), qPrintable(Donde(vista)));
        }
        QVERIFY(!banco.Ventana->isVisible());
        QCOMPARE(AyudaLlamadas::ContenidoOAusente(Rutas::ArchivoLlamadas()), registro);
    }

    void aplazamientoTrasTeclaMantenida_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void aplazamientoTrasTeclaMantenida()
    {
        // The notice of the new period is answered with a key held a moment too long: its
        // repeats reach the box of the put-off rollover that opens in its place, which must
        // stay until the user answers it.
        QFETCH(int, tecla);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        QVERIFY(AplazarRenovacion(banco));
        banco.Ventana = std::make_unique<Form1>();

        QStringList textos;
        bool seguiaAbierta = false;
        QPointer<QWidget> ultima;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            QWidget* caja = QApplication::activeModalWidget();
            if (!caja || caja == ultima || !caja->isVisible())
                return;
            ultima = caja;
            textos.append(qobject_cast<QMessageBox*>(caja)
                              ? qobject_cast<QMessageBox*>(caja)->text()
                              : QString());
            QWidget* foco = caja->focusWidget() ? caja->focusWidget() : caja;
            if (textos.size() == 1) {
                // Pressed, and not yet released.
                QTest::keyPress(foco, Qt::Key(tecla));
                return;
            }
            QKeyEvent repeticion(QEvent::KeyPress, tecla, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(foco, &repeticion);
            seguiaAbierta = caja->isVisible();
            QTest::keyRelease(foco, Qt::Key(tecla));
            if (seguiaAbierta)
                QTest::keyClick(foco, Qt::Key_Return);
        });
        vigia.start();
        const bool arrancado = banco.Ventana->Arrancar();
        vigia.stop();
        QVERIFY(arrancado);
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos[0],
                 QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo."));
        QVERIFY2(textos[1].startsWith(
                     QStringLiteral("No se han podido copiar las llamadas del periodo concluido")),
                 qPrintable(textos[1]));
        QVERIFY(seguiaAbierta);
    }
};

QTEST_MAIN(PruebaCajasForm1)
#include "PruebaCajasForm1.moc"
