// SPDX-License-Identifier: GPL-3.0-or-later
// Whole calls through the main window, in simulated time.
#include "support/core/AyudaLlamadas.h"
#include "support/core/BancoContador.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/ConexionDePrueba.h"
#include "support/gui/ContadorEventos.h"
#include "support/gui/DialogosDePrueba.h"
#include "support/gui/EntornoVentanas.h"
#include "support/gui/LectorPantalla.h"
#include "support/gui/NotificacionesDePrueba.h"
#include "support/gui/ReproductorDePrueba.h"
#include "support/gui/VentanaModal.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/General.h"
#include "common/Rutas.h"
#include "common/Version.h"
#include "meter/Arranque.h"
#include "meter/Form1.h"
#include "meter/Icono.h"
#include "settings/Ajustes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

/**
 * Test dialogs during one of whose boxes SIGTERM arrives, as when the session ends while
 * the box waits: the box waits until the program has been told.
 */
class DialogosConSenal : public DialogosDePrueba
{
public:
    // Lets the base class record the box and choose its answer first, and raises the signal
    // afterwards if the text is the one in TerminarDurante. The answer returned is the one already
    // chosen, so the caller carries on as after a normal box, except that the program may have
    // been told to end in the meantime.
    QMessageBox::StandardButton Mensaje(QWidget* padre, QMessageBox::Icon icono,
                                        const QString& titulo, const QString& texto,
                                        QMessageBox::StandardButtons botones,
                                        QMessageBox::StandardButton porDefecto) override
    {
        // Noted while the box is being asked for, since a window may get its icon late in
        // start-up. A box without a parent counts as having no icon to take.
        ConIcono.append(padre && !padre->windowIcon().isNull());
        const QMessageBox::StandardButton respuesta =
            DialogosDePrueba::Mensaje(padre, icono, titulo, texto, botones, porDefecto);
        // As long as a test sets no text, no signal is sent and these dialogs behave like plain
        // DialogosDePrueba.
        if (!TerminarDurante.isEmpty() && texto == TerminarDurante) {
            ::kill(::getpid(), SIGTERM);
            // qWaitFor keeps the event loop running, so the window can handle the signal while the
            // box is still open. Without a Terminado callback, or if the window has not ended
            // within ten seconds, Recibida is left false and the test can tell.
            Recibida = QTest::qWaitFor([this] { return Terminado && Terminado(); }, 10000);
        }
        return respuesta;
    }

    QString TerminarDurante;
    // Asked again and again during the wait. The test supplies it, because the dialogs exist
    // before the window and have no pointer to it.
    std::function<bool()> Terminado;
    bool Recibida = false;
    /** Whether the parent of each box had the program's icon for it to take. */
    QList<bool> ConIcono;
};

/** Everything a whole call needs: a window's environment, and a tray and a link of the test's. */
struct Banco
{
    // The dialogs are created here and owned by Entorno, which gives them back as their base type;
    // the downcast holds because this constructor passed in a DialogosConSenal. Reloj, Dialogos
    // and Reproductor refer to objects inside Entorno, so Entorno has to stay declared, and
    // therefore initialised, before them.
    explicit Banco(const QDateTime& ahora)
        : Entorno(ahora, std::make_unique<DialogosConSenal>())
        , Reloj(Entorno.Reloj())
        , Dialogos(static_cast<DialogosConSenal&>(Entorno.Dialogos()))
        , Reproductor(Entorno.Reproductor())
    {}

    /** The defaults of a first run, then the given settings. */
    void Ajustar(const Ajustes::Valores& ajustes = {})
    {
        BancoPrueba::AjustarEn(Reloj.Hoy(), ajustes);
    }

    // Ventana is set before Form1::Arrancar() runs, so a callback fired by a start-up box can
    // already reach the window. Tests that start a second time reset Ventana first: make_unique
    // builds the new window before the assignment destroys the old one, and the two would overlap.
    bool Arrancar()
    {
        Ventana = std::make_unique<Form1>();
        return Ventana->Arrancar();
    }

    // Finds a child of the window by type and object name. A wrong name or type aborts the run
    // with that name in the output, so callers use the result without a null check.
    template<class T>
    T* Control(const char* nombre) const
    {
        T* control = Ventana->findChild<T*>(QLatin1String(nombre));
        if (!control)
            qFatal("No control named %s", nombre);
        return control;
    }

    QString Texto(const char* etiqueta) const { return Control<QLabel>(etiqueta)->text(); }
    QTimer* Timer(const char* nombre) const { return Control<QTimer>(nombre); }

    // Goes through the button and not through a method of the window, so a disabled button is
    // respected: click() on it does nothing, which deteccionAutomatica() depends on.
    void Pulsar() { Control<QPushButton>("Command1")->click(); }

    /** Lets n seconds go by, one tick of Timer1 for each. */
    void Segundos(int n)
    {
        // The clock moves before the tick, so the tick of a second already sees that second: with
        // no negotiation time, Segundos(30) right after the start gives a call of 00:00:30. Timer2
        // and Timer5 are not driven here; tests that look at the status bar or the blinking call
        // those slots themselves.
        for (int i = 0; i < n; ++i) {
            Reloj.Avanzar(1);
            Ventana->Timer1Timer();
        }
    }

    static QByteArray Leer(const QString& ruta) { return BancoPrueba::Leer(ruta); }
    QByteArray Registro() const { return BancoPrueba::Leer(Rutas::ArchivoLlamadas()); }
    static void EscribirArchivo(const QString& ruta, const QByteArray& bytes)
    {
        BancoPrueba::EscribirArchivo(ruta, bytes);
    }

    int MensajesCon(QMessageBox::Icon icono) const
    {
        int n = 0;
        for (const auto& mensaje : Dialogos.Mensajes)
            n += mensaje.Icono == icono ? 1 : 0;
        return n;
    }

    // Kept first among the members: the three references below are bound to what it owns.
    EntornoVentanas Entorno;
    RelojSimulado& Reloj;
    DialogosConSenal& Dialogos;
    ReproductorDePrueba& Reproductor;
    BandejaDePrueba Bandeja;
    /** Without a notification service unless the test starts one: notices go to Bandeja. */
    NotificacionesDePrueba Notificaciones;
    ConexionDePrueba Conexion;
    // Kept last, so that it is destroyed first, while the clock, dialogs, tray, notices and link
    // are still there.
    std::unique_ptr<Form1> Ventana;
};

// 25 May 1999 was a Tuesday, 22 May a Saturday.
const QDate Martes(1999, 5, 25);
// The two dates give different bands and prices, so a test's expected amounts belong to its own
// date and cannot be moved to the other.
const QDate Sabado(1999, 5, 22);

// UTF-8 bytes with CR LF line ends, turned into a QString where the question is compared. The
// whole text is matched, line ends included.
const QByteArray PreguntaSalida =
    "En estos momentos tiene lugar una llamada, si sale del programa,\r\n"
    "dicha llamada no quedará almacenada en la base de datos.\r\n"
    "¿Esta seguro de que desea salir?";

} // namespace

// Runs the main window through whole calls and checks what it shows, stores, plays and announces.
// A test builds a Banco at a fixed date and time, writes settings with Ajustar(), starts the
// window with Arrancar() and presses the button with Pulsar(); from there it moves the simulated
// clock and calls the timer slots by hand, so hours pass in an instant. Results are read from the
// window's labels, from the fakes for dialogs, tray, notices, sound and link, and from the bytes
// of the call log. Settings have to be written before Arrancar() unless a test is about changing
// them while the program runs.
class PruebaForm1 : public QObject
{
    Q_OBJECT

private slots:
    // Set before a window is built, so that the expected Spanish texts and figures do not depend
    // on the locale of the machine that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // Pins the fixed texts, the order of the tray menu and the intervals of the timers. The other
    // tests mostly call the timer slots directly, so a changed interval would show here first.
    void controlesYTitulos()
    {
        Banco banco(QDateTime(Martes, QTime(12, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        QCOMPARE(banco.Ventana->windowTitle(), QStringLiteral("Tarimetro %1.%2")
                                                   .arg(TARIMETRO_VERSION_MAYOR)
                                                   .arg(TARIMETRO_VERSION_REVISION));
        QCOMPARE(banco.Control<QPushButton>("Command1")->text(), QStringLiteral("Iniciar"));
        QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:00:00"));
        QCOMPARE(banco.Texto("Label2"), QStringLiteral("0"));
        QCOMPARE(banco.Texto("Label3"),
                 QStringLiteral("Duración .................................."));
        QCOMPARE(banco.Texto("Label4"), QStringLiteral("Importe en pesetas  ................."));
        QCOMPARE(banco.Texto("Label5"), QStringLiteral("Importe en euros ......................"));
        QCOMPARE(banco.Texto("Label8"), QStringLiteral("Segundos facturados ..............."));
        QVERIFY(!(banco.Ventana->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(banco.Ventana->windowFlags() & Qt::WindowMinimizeButtonHint);

        QStringList menu;
        // Separators become "-", so one comparison covers texts, order and grouping of the menu.
        for (QAction* accion : banco.Control<QMenu>("Princi")->actions())
            menu << (accion->isSeparator() ? QStringLiteral("-") : accion->text());
        QCOMPARE(menu, QStringList({"Iniciar", "-", "Abrir Tarimetro", "-", "Ninguna opción",
                                    "Cerrar Tarimetro"}));
        QCOMPARE(banco.Timer("Timer1")->interval(), 1000);
        QCOMPARE(banco.Timer("Timer2")->interval(), 1000);
        QCOMPARE(banco.Timer("Timer3")->interval(), 100);
        QCOMPARE(banco.Timer("Timer4")->interval(), 100);
        QCOMPARE(banco.Timer("Timer5")->interval(), 500);
        QVERIFY(!banco.Timer("Timer1")->isActive());
        // Filled at start-up although the first start hides the window ("Mini Icono").
        QCOMPARE(banco.Texto("Panel3"), QStringLiteral("Metropolitana"));
        QCOMPARE(banco.Texto("Panel1"), QStringLiteral("12:00:00"));
        // Timer2 runs while the status bar can be seen.
        QVERIFY(!banco.Ventana->isVisible());
        QVERIFY(!banco.Timer("Timer2")->isActive());
        banco.Ventana->Restaurar();
        QVERIFY(banco.Timer("Timer2")->isActive());
    }

    // Two things are checked: that no control or menu entry lacks a description, and that the
    // names of the figures are made from their current values. A name computed once at start-up
    // would pass the first half and fail after the ten seconds of call below.
    void lectorDePantalla()
    {
        Banco banco(QDateTime(Martes, QTime(12, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Ventana->Restaurar();
        // The tray menu is inspected on its own as well, and both lists of shortcomings are joined
        // so that a failure prints them all.
        QStringList faltas = LectorPantalla::Faltas(banco.Ventana.get());
        faltas += LectorPantalla::Faltas(banco.Control<QMenu>("Princi"));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        const auto nombre = [&banco](const char* control) {
            return LectorPantalla::Nombre(banco.Control<QWidget>(control));
        };
        QCOMPARE(nombre("Label6"), QStringLiteral("Importe en pesetas: 0"));
        QCOMPARE(nombre("Label7"), QStringLiteral("Duración: 00:00:00"));
        QCOMPARE(nombre("Label4"), QStringLiteral("Importe en pesetas"));
        QCOMPARE(nombre("Panel1"), QStringLiteral("Hora: 12:00:00"));
        QCOMPARE(nombre("Panel3"), QStringLiteral("Tarifa: Metropolitana"));
        QVERIFY2(nombre("Transcurso")
                     .contains(QRegularExpression(QStringLiteral(
                         "^Progreso del periodo: \\d+ %, del \\d\\d/\\d\\d/\\d{4} al "
                         "\\d\\d/\\d\\d/\\d{4}$"))),
                 qPrintable(nombre("Transcurso")));

        // The reader is given the figures as they stand when it asks.
        banco.Pulsar();
        // Segundos() ticks Timer1 alone. The clock of the status bar belongs to Timer2, so both
        // slots are called for each second, and 12:00:00 becomes 12:00:10.
        for (int i = 0; i < 10; ++i) {
            banco.Reloj.Avanzar(1);
            banco.Ventana->Timer1Timer();
            banco.Ventana->Timer2Timer();
        }
        QVERIFY(banco.Texto("Label6") != QStringLiteral("0"));
        QCOMPARE(nombre("Label6"), QStringLiteral("Importe en pesetas: ") + banco.Texto("Label6"));
        QCOMPARE(nombre("Label7"), QStringLiteral("Duración: ") + banco.Texto("Label7"));
        QCOMPARE(nombre("Panel1"), QStringLiteral("Hora: 12:00:10"));
    }

    // The band is otherwise told by the background colour, which a screen reader cannot convey, so
    // it must be in the name of the background too. Ten seconds from 21:59:55 end at 22:00:05,
    // just past the change.
    void lectorOyeLaFranja()
    {
        // Metropolitana: hora punta until 22:00 on a weekday, then hora reducida.
        Banco banco(QDateTime(Martes, QTime(21, 59, 55)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Ventana->Restaurar();
        auto* fondo = banco.Control<QWidget>("Fondo");
        QVERIFY2(LectorPantalla::Nombre(fondo).startsWith(
                     QStringLiteral("Cifras de la llamada: Hora punta")),
                 qPrintable(LectorPantalla::Nombre(fondo)));
        banco.Pulsar();
        for (int i = 0; i < 10; ++i) {
            banco.Reloj.Avanzar(1);
            banco.Ventana->Timer1Timer();
            banco.Ventana->Timer2Timer();
        }
        QVERIFY2(LectorPantalla::Nombre(fondo).startsWith(
                     QStringLiteral("Cifras de la llamada: Hora reducida")),
                 qPrintable(LectorPantalla::Nombre(fondo)));
    }

    // The negotiation time counts as part of the call: 20 seconds plus one tick is 21, and 160 -
    // 21 leaves 139 of the initial charge. The cost is that charge, 11,40 pesetas, which at
    // 166,386 pesetas to the euro is 0,0685, shown as 0,07.
    void primerTickConNegociacion()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "20"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        QCOMPARE(banco.Control<QPushButton>("Command1")->text(), QStringLiteral("Parar"));
        QCOMPARE(banco.Control<QAction>("Conectar")->text(), QStringLiteral("Parar"));
        QVERIFY(banco.Timer("Timer1")->isActive());
        QVERIFY(banco.Timer("Timer5")->isActive());
        banco.Segundos(1);
        QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:00:21"));
        // "Metropolitana" counts down the 160 seconds of the initial charge.
        QCOMPARE(banco.Texto("Label2"), QStringLiteral("139"));
        QCOMPARE(banco.Texto("Label6"), QStringLiteral("11,40"));
        QCOMPARE(banco.Texto("Label1"), QStringLiteral("0,07 €"));

        // A call stopped before its first tick shows its own figures, not those of the one before.
        banco.Pulsar();
        banco.Pulsar();
        banco.Pulsar();
        // The three presses stopped the first call, started a second and stopped it in the same
        // second. Its duration is therefore the bare 20 seconds of negotiation, not the 21 left on
        // the label by the first, and both calls are in the log.
        QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:00:20"));
        QCOMPARE(banco.Registro().count("\r\n"), 2);
    }

    // While minimized during a call, the caption carries the duration, the seconds left and the
    // amount, as it is all the taskbar shows. The caption must return to the program's name once
    // the window is restored, and also when the call ends with the window minimized.
    void tituloMinimizado()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AlAbrir, "Normal"}, {Ajuste::AlConectar, "Minimizado"}});
        QVERIFY(banco.Arrancar());
        QVERIFY(!banco.Ventana->isMinimized());
        banco.Pulsar();
        QVERIFY(banco.Ventana->isMinimized());
        banco.Segundos(1);
        QCOMPARE(banco.Ventana->windowTitle(), QStringLiteral("00:00:21    139 \"   11,40 pts"));
        banco.Segundos(1);
        QCOMPARE(banco.Ventana->windowTitle(), QStringLiteral("00:00:22    138 \"   11,40 pts"));
        banco.Ventana->Restaurar();
        QVERIFY(!banco.Ventana->isMinimized());
        banco.Segundos(1);
        QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        // Minimized again by hand, and the call then stopped without another tick: the end of the
        // call itself has to put the plain caption back.
        banco.Ventana->showMinimized();
        banco.Pulsar();
        QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        // AlAbrir "Normal" brings the window back after the call.
        QVERIFY(!banco.Ventana->isMinimized());
        QVERIFY(banco.Ventana->isVisible());
    }

    // A window manager maps a window normal whatever state it was given while hidden, and says
    // so: the window shown minimized is minimized again. Only that first word is overruled;
    // what the user does with the window manager afterwards stands.
    void minimizadaPeseAlGestor_data()
    {
        // enLlamada says at which point the row looks at the window: during the call, or after its
        // end. titulo is the caption expected then; 00:00:21 is 20 seconds of negotiation and one
        // tick.
        QTest::addColumn<QString>("alAbrir");
        QTest::addColumn<QString>("alConectar");
        QTest::addColumn<bool>("enLlamada");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("hayBandeja");
        QTest::newRow("hidden in the tray, minimized for the call")
            << "Mini Icono"
            << "Minimizado" << true << "00:00:21    139 \"   11,40 pts" << true;
        QTest::newRow("hidden for the call, minimized at its end")
            << "Minimizado"
            << "Mini Icono" << false << General::TituloVersion() << true;
        QTest::newRow("minimized at start")
            << "Minimizado"
            << "No Cambiar" << true << "00:00:21    139 \"   11,40 pts" << true;
        QTest::newRow("no notification area: minimized at start in place of hidden")
            << "Mini Icono"
            << "No Cambiar" << true << "00:00:21    139 \"   11,40 pts" << false;
    }

    // Plays the window manager's part by setting states on the native window. The steps follow the
    // row: a report of "normal" right after the window is shown minimized must be overruled, while
    // the same report later on is the user's wish and must be obeyed.
    void minimizadaPeseAlGestor()
    {
        QFETCH(QString, alAbrir);
        QFETCH(QString, alConectar);
        QFETCH(bool, enLlamada);
        QFETCH(QString, titulo);
        QFETCH(bool, hayBandeja);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AlAbrir, alAbrir}, {Ajuste::AlConectar, alConectar}});
        banco.Bandeja.HayBandeja = hayBandeja;
        QVERIFY(banco.Arrancar());
        // The window system's word on how it mapped the window, as a window manager gives it.
        const auto mapeada = [&banco](Qt::WindowStates estado) {
            // There is no native window until the widget is first shown, so this must not be
            // called while the window is still hidden from start-up. A failure here leaves the
            // lambda, not the test.
            QVERIFY(banco.Ventana->windowHandle());
            banco.Ventana->windowHandle()->setWindowStates(estado);
            QCoreApplication::processEvents();
        };
        // Without a tray, "Mini Icono" cannot hide the window, so this row joins those that are
        // minimized from the start. Outside a call the minimized window keeps the plain caption.
        if (alAbrir == QLatin1String("Minimizado") || !hayBandeja) {
            QVERIFY(banco.Ventana->isVisible());
            QVERIFY(banco.Ventana->isMinimized());
            mapeada(Qt::WindowNoState);
            QVERIFY(banco.Ventana->isMinimized());
            QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        }
        banco.Pulsar();
        // This row hides the window for the call, so nothing is mapped until the call ends; the
        // window manager's first report comes after the second press.
        if (!enLlamada) {
            QVERIFY(!banco.Ventana->isVisible());
            banco.Segundos(1);
            banco.Pulsar();
        } else if (alConectar == QLatin1String("Minimizado")) {
            mapeada(Qt::WindowNoState);
        }
        // The state is checked before and after the report of the row that ends its call, since
        // that window has only just been shown.
        QVERIFY(banco.Ventana->isVisible());
        QVERIFY(banco.Ventana->isMinimized());
        if (!enLlamada)
            mapeada(Qt::WindowNoState);
        QVERIFY(banco.Ventana->isMinimized());
        // The caption is refreshed by the tick. After the end of a call no tick is needed, as no
        // figures are shown.
        if (enLlamada)
            banco.Segundos(1);
        QCOMPARE(banco.Ventana->windowTitle(), titulo);

        // The user brings it back from the window manager, and minimizes it from there.
        mapeada(Qt::WindowNoState);
        QVERIFY(!banco.Ventana->isMinimized());
        if (!enLlamada)
            return;
        banco.Segundos(1);
        QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        mapeada(Qt::WindowMinimized);
        QVERIFY(banco.Ventana->isMinimized());
        // The third tick of the call: 20 + 3 = 23 seconds, and 160 - 23 = 137 left. The caption
        // changes back to figures because this time the window was minimized after its first
        // report.
        banco.Segundos(1);
        QCOMPARE(banco.Ventana->windowTitle(), QStringLiteral("00:00:23    137 \"   11,40 pts"));
    }

    // The list is compared after the start and again after the stop, so a sound played twice, or
    // at the wrong end of the call, fails as well as a missing one.
    void sonidosDeInicioYFinal()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::InicioSINO, "1"},
                       {Ajuste::InicioSonido, "inicio.wav"},
                       {Ajuste::FinalSINO, "1"},
                       {Ajuste::FinalSonido, "final.wav"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        QCOMPARE(banco.Reproductor.Reproducidos, QStringList{"inicio.wav"});
        banco.Segundos(3);
        banco.Pulsar();
        QCOMPARE(banco.Reproductor.Reproducidos, QStringList({"inicio.wav", "final.wav"}));
    }

    void ordenDelInicio_data()
    {
        QTest::addColumn<QString>("alConectar");
        QTest::newRow("hidden, back on the screen for the call") << "Normal";
        QTest::newRow("shown, hidden in the tray for the call") << "Mini Icono";
    }

    // The order can't be seen once the press has returned, so the state is captured at the moment
    // the start sound is asked for.
    void ordenDelInicio()
    {
        // Timer1 first, then the window's mode for the call, then the start sound, and only
        // then the blinking of Timer5.
        QFETCH(QString, alConectar);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::InicioSINO, "1"},
                       {Ajuste::InicioSonido, "inicio.wav"},
                       {Ajuste::AlAbrir, alConectar == "Normal" ? "Mini Icono" : "Normal"},
                       {Ajuste::AlConectar, alConectar}});
        QVERIFY(banco.Arrancar());
        // Taken before the press, because the two rows go in opposite directions: one shows the
        // window for the call, the other hides it. What counts is that visibility has changed, not
        // which way.
        const bool visibleAntes = banco.Ventana->isVisible();
        QStringList visto;
        banco.Reproductor.AlReproducir = [&](const QString&) {
            visto << (banco.Timer("Timer1")->isActive() ? "Timer1" : "sin Timer1")
                  << (banco.Ventana->isVisible() != visibleAntes ? "modo" : "sin modo")
                  << (banco.Timer("Timer5")->isActive() ? "Timer5" : "sin Timer5");
        };
        banco.Pulsar();
        QCOMPARE(banco.Reproductor.Reproducidos, QStringList{"inicio.wav"});
        QCOMPARE(visto, (QStringList{"Timer1", "modo", "sin Timer5"}));
        QVERIFY(banco.Timer("Timer5")->isActive());
        // The callback refers to visto and visibleAntes, which are destroyed before banco. It is
        // removed so that nothing can call it after they are gone.
        banco.Reproductor.AlReproducir = nullptr;
    }

    // Timer3 looks for a link while no call runs and Timer4 looks for its loss during one, so
    // exactly one of them is active while detection is on. The button and the menu entry are
    // disabled for as long as detection decides.
    void deteccionAutomatica()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AutoSINO, "1"}, {Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancar());
        QVERIFY(banco.Timer("Timer3")->isActive());
        QVERIFY(!banco.Timer("Timer4")->isActive());
        QVERIFY(!banco.Control<QPushButton>("Command1")->isEnabled());
        QVERIFY(!banco.Control<QAction>("Conectar")->isEnabled());

        // A look without a link must leave everything as it is.
        banco.Ventana->Timer3Timer();
        QVERIFY(!banco.Ventana->LlamadaEnCurso());

        banco.Conexion.Conectada = true;
        banco.Ventana->Timer3Timer();
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        QVERIFY(!banco.Timer("Timer3")->isActive());
        QVERIFY(banco.Timer("Timer4")->isActive());
        QCOMPARE(banco.Control<QAction>("Conectar")->text(), QStringLiteral("Parar"));
        // The disabled button cannot stop the call by hand.
        banco.Pulsar();
        QVERIFY(banco.Ventana->LlamadaEnCurso());

        // Still connected after 30 seconds, so the first Timer4 look changes nothing; the call
        // ends at the look that finds the link gone. Thirty seconds are within the 160 of the
        // initial charge, hence the 11.4 in the log.
        banco.Segundos(30);
        banco.Ventana->Timer4Timer();
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        banco.Conexion.Conectada = false;
        banco.Ventana->Timer4Timer();
        QVERIFY(!banco.Ventana->LlamadaEnCurso());
        QVERIFY(banco.Timer("Timer3")->isActive());
        QVERIFY(!banco.Timer("Timer4")->isActive());
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:30#,0,11.4,\"Metropolitana\"\r\n"));

        // With no call running, switching detection off stops the search and gives the controls
        // back at once, and switching it on reverses both.
        banco.Ventana->PonerDeteccion(false);
        QVERIFY(!banco.Timer("Timer3")->isActive());
        QVERIFY(banco.Control<QPushButton>("Command1")->isEnabled());
        QVERIFY(banco.Control<QAction>("Conectar")->isEnabled());
        banco.Ventana->PonerDeteccion(true);
        QVERIFY(banco.Timer("Timer3")->isActive());
        QVERIFY(!banco.Control<QPushButton>("Command1")->isEnabled());
    }

    void deteccionApagadaDuranteUnaLlamada_data()
    {
        QTest::addColumn<bool>("aMano");
        QTest::newRow("the link drops: the call is stored") << false;
        QTest::newRow("stopped by hand: the drop of the link starts nothing") << true;
    }

    // Switching detection off must not abandon the call it started: Timer4 keeps watching the link
    // so that the call still ends with it, and the controls are enabled so that the user can end
    // it first. Both ways must store the same single record.
    void deteccionApagadaDuranteUnaLlamada()
    {
        // The options window, open while detection starts a call, is accepted with detection off.
        QFETCH(bool, aMano);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AutoSINO, "1"}, {Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancar());
        banco.Conexion.Conectada = true;
        banco.Ventana->Timer3Timer();
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        banco.Segundos(30);

        banco.Ventana->PonerDeteccion(false);
        QVERIFY(!banco.Timer("Timer3")->isActive());
        QVERIFY(banco.Timer("Timer4")->isActive());
        QVERIFY(banco.Control<QPushButton>("Command1")->isEnabled());
        QVERIFY(banco.Control<QAction>("Conectar")->isEnabled());
        QVERIFY(banco.Ventana->LlamadaEnCurso());

        // Stopped by hand while the link is still up: Timer4 has to stop too, or the later loss of
        // the link would act on a call that is over.
        if (aMano) {
            banco.Pulsar();
            QVERIFY(!banco.Ventana->LlamadaEnCurso());
            QVERIFY(!banco.Timer("Timer4")->isActive());
        }
        banco.Conexion.Conectada = false;
        // The slot is called only if its timer runs, as the event loop would do. In the row
        // stopped by hand this step is therefore empty.
        if (banco.Timer("Timer4")->isActive())
            banco.Ventana->Timer4Timer();
        QVERIFY(!banco.Ventana->LlamadaEnCurso());
        QVERIFY(!banco.Timer("Timer4")->isActive());
        // Detection is off: the next connection is not waited for.
        QVERIFY(!banco.Timer("Timer3")->isActive());
        QCOMPARE(banco.Control<QPushButton>("Command1")->text(), QStringLiteral("Iniciar"));
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:30#,0,11.4,\"Metropolitana\"\r\n"));
    }

    // The link is up before the program starts, so no change from down to up is ever seen;
    // detection must go by the state it finds.
    void deteccionConEnlaceYaActivo()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AutoSINO, "1"}});
        banco.Conexion.Conectada = true;
        QVERIFY(banco.Arrancar());
        // No slot is called by hand here: the event loop runs until Timer3 fires by itself, which
        // shows that start-up really set it going.
        QTRY_VERIFY(banco.Ventana->LlamadaEnCurso());
    }

    void primeraVez_data()
    {
        QTest::addColumn<bool>("hayBandeja");
        QTest::addColumn<QStringList>("notificaciones");
        QTest::newRow("with a notification area: hidden, and told where it went")
            << true
            << QStringList{"Tarimetro|Tarimetro sigue funcionando en el área de notificación. "
                           "Haga doble clic en su icono para abrir la ventana, o pulse en él con "
                           "el botón derecho para ver sus opciones."};
        QTest::newRow("without one: minimized, not hidden, nothing told, nothing broken")
            << false << QStringList{};
    }

    // No settings are written beforehand, which is what makes this a first run. The bar works in
    // thousandths: day 1 of 61 is 1000 / 61 = 16,4, rounded to 16. The window counts as minimized
    // in both rows; what differs is whether it is also hidden.
    void primeraVez()
    {
        QFETCH(bool, hayBandeja);
        QFETCH(QStringList, notificaciones);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Bandeja.HayBandeja = hayBandeja;
        QVERIFY(banco.Arrancar());
        QVERIFY(banco.Dialogos.Mensajes.isEmpty());
        // "Mini Icono", the first-run mode.
        QVERIFY(banco.Ventana->isMinimized());
        QCOMPARE(banco.Ventana->isVisible(), !hayBandeja);
        // Hidden in the tray, the window is not made on the screen yet.
        QCOMPARE(banco.Ventana->windowHandle() != nullptr, !hayBandeja);
        QCOMPARE(banco.Bandeja.Anadidos, 1);
        QCOMPARE(banco.Bandeja.Consejo, QStringLiteral("Esperando conexión"));
        QCOMPARE(banco.Bandeja.Menu.data(), banco.Control<QMenu>("Princi"));
        // Icons have no useful equality of their own, so the pictures are compared pixel by pixel
        // at 16 pixels.
        QCOMPARE(banco.Bandeja.Icono.pixmap(16).toImage(),
                 Icono::IconoReposo().pixmap(16).toImage());
        // The first day of a period of 61 days.
        QCOMPARE(banco.Control<QProgressBar>("Transcurso")->value(), qRound(1000.0 / 61));
        QCOMPARE(banco.Bandeja.Notificaciones, notificaciones);
        // Told once only: the next start finds the settings stored.
        banco.Ventana.reset();
        banco.Bandeja.Notificaciones.clear();
        // The settings written by the first start are still in place, so this is an ordinary start
        // and the notice must not return.
        QVERIFY(banco.Arrancar());
        QVERIFY(banco.Bandeja.Notificaciones.isEmpty());
    }

    void avisosDeArranque()
    {
        // The notices of start-up, in order, each in its own box under the program's name.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        // The period ended on 31 March and today is 2 April, so start-up has to renew it and set
        // its calls aside.
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(),
                               "#1999-03-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n");
        // A folder where the file of old calls should be makes writing that file fail, which
        // brings the second, critical box. Start-up still succeeds and the tray icon is added.
        QVERIFY(QDir().mkpath(Rutas::ArchivoAntiguas()));
        QVERIFY(banco.Arrancar());
        QCOMPARE(banco.Dialogos.Mensajes.size(), 2);
        QCOMPARE(banco.Dialogos.Mensajes[0].Icono, QMessageBox::Information);
        QCOMPARE(banco.Dialogos.Mensajes[0].Titulo, QStringLiteral("Tarimetro"));
        QCOMPARE(banco.Dialogos.Mensajes[0].Texto,
                 QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo."));
        QCOMPARE(banco.Dialogos.Mensajes[0].Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(banco.Dialogos.Mensajes[1].Icono, QMessageBox::Critical);
        QCOMPARE(banco.Dialogos.Mensajes[1].Titulo, QStringLiteral("Tarimetro"));
        QVERIFY(banco.Dialogos.Mensajes[1].Texto.contains(Rutas::ArchivoAntiguas()));
        QCOMPARE(banco.Bandeja.Anadidos, 1);
    }

    // The hidden start leaves icon and status bar for later. The box of the renewed period is the
    // exception that needs the icon early, and Restaurar() must then supply both in full.
    void iconoYBarraDeEstado()
    {
        // A start hidden in the tray sets no icon and lays out no status bar, but a box of
        // start-up has the icon, and the window has both once shown.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        QVERIFY(banco.Arrancar());
        QVERIFY(!banco.Ventana->isVisible());
        // One entry, so one box, and its parent had an icon when it opened.
        QCOMPARE(banco.Dialogos.ConIcono, QList<bool>{true});
        banco.Ventana->Restaurar();
        QVERIFY(!banco.Ventana->windowIcon().pixmap(QSize(32, 32)).isNull());
        const QStatusBar* status = banco.Ventana->statusBar();
        QCOMPARE(status->objectName(), QStringLiteral("Status"));
        QVERIFY(!status->isSizeGripEnabled());
        // The panels are made late, so their parent, visibility and text are all checked: an empty
        // panel would mean that they were created without being filled.
        for (const char* panel : {"Panel1", "Panel2", "Panel3"}) {
            QLabel* label = banco.Control<QLabel>(panel);
            QCOMPARE(label->parentWidget(), status);
            QVERIFY(label->isVisible());
            QCOMPARE(label->text().isEmpty(), false);
        }
        QCOMPARE(banco.Texto("Panel3"), QStringLiteral("Metropolitana"));
    }

    // One second separates the two colours, so the change has to come from the first Timer2 tick
    // in the new band, with no other event to prompt it.
    void colorDeFondo()
    {
        // Metropolitana on a working day: reduced until 07:59:59, peak from 08:00:00.
        Banco banco(QDateTime(Martes, QTime(7, 59, 59)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        QWidget* fondo = banco.Control<QWidget>("Fondo");
        QCOMPARE(fondo->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
        banco.Reloj.Avanzar(1);
        banco.Ventana->Timer2Timer();
        QCOMPARE(fondo->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(banco.Texto("Panel1"), QStringLiteral("8:00:00"));
    }

    void colorEnFestivo_data()
    {
        QTest::addColumn<QString>("festivosSINO");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("franja");
        QTest::newRow("switch off: a Tuesday's peak")
            << "0" << QColor(0xFF, 0xC0, 0xC0)
            << "Hora punta, 4,52 pts/min\nhasta las 22:00\ndespués hora reducida, 1,64 pts/min";
        QTest::newRow("switch on: a Sunday's reduced band")
            << "1" << QColor(0xC0, 0xFF, 0xC0)
            << "Hora reducida, 1,64 pts/min\nhasta mañana a las 08:00\ndespués hora punta, "
               "4,52 pts/min";
    }

    // Colour and tooltip must agree on the band. With the switch on, the holiday is priced like a
    // Sunday, so the reduced band lasts until 08:00 the next morning instead of the peak until
    // 22:00.
    void colorEnFestivo()
    {
        // 12 October 1999, a Tuesday and a national holiday, at 10:00.
        QFETCH(QString, festivosSINO);
        QFETCH(QColor, color);
        QFETCH(QString, franja);
        Banco banco(QDateTime(QDate(1999, 10, 12), QTime(10, 0)));
        banco.Ajustar({{Ajuste::FestivosSINO, festivosSINO}});
        QVERIFY(banco.Arrancar());
        QCOMPARE(banco.Control<QWidget>("Fondo")->palette().color(QPalette::Window), color);
        QCOMPARE(banco.Control<QLabel>("Panel3")->toolTip(), franja);
        // The next day is a working day whatever the switch says.
        banco.Reloj.Avanzar(86400);
        // 86400 seconds later it is Wednesday at 10:00, peak hours in both rows, so the holiday
        // must not outlast its day.
        banco.Ventana->Timer2Timer();
        QCOMPARE(banco.Control<QWidget>("Fondo")->palette().color(QPalette::Window),
                 QColor(0xFF, 0xC0, 0xC0));
    }

    // The same text has to be on the band panel, the background and the four figures; the
    // background alone puts the double-click hint before it. The test goes through a change of
    // band, the time covered by the initial charge, the time after it and the end of the call.
    void consejosDeFranja()
    {
        // Metropolitana on a working day: reduced until 07:59:59, peak from 08:00 to 22:00.
        Banco banco(QDateTime(Martes, QTime(7, 59, 59)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::AlConectar, "Normal"}});
        QVERIFY(banco.Arrancar());
        // A failed QCOMPARE inside the lambda returns from the lambda only, so the test asks
        // currentTestFailed() after each use that has more steps behind it.
        const auto comprobar = [&banco](const QString& franja) {
            QCOMPARE(banco.Control<QWidget>("Fondo")->toolTip(),
                     QStringLiteral("doble clic para ocultar\n") + franja);
            QCOMPARE(banco.Control<QLabel>("Panel3")->toolTip(), franja);
            for (const char* cifra : {"Label1", "Label2", "Label6", "Label7"})
                QCOMPARE(banco.Control<QLabel>(cifra)->toolTip(), franja);
        };
        comprobar(QStringLiteral(
            "Hora reducida, 1,64 pts/min\nhasta las 08:00\ndespués hora punta, 4,52 pts/min"));
        if (QTest::currentTestFailed())
            return;
        const QString punta = QStringLiteral(
            "Hora punta, 4,52 pts/min\nhasta las 22:00\ndespués hora reducida, 1,64 pts/min");
        banco.Reloj.Avanzar(1);
        banco.Ventana->Timer2Timer();
        comprobar(punta);
        if (QTest::currentTestFailed())
            return;

        // A call started at 08:00:00: the initial charge covers its first 160 seconds.
        banco.Pulsar();
        // One second into the call the tooltip gains two lines: 08:00:00 plus 160 seconds is
        // 08:02:40, the moment the charge stops covering the call.
        banco.Segundos(1);
        banco.Ventana->Timer2Timer();
        comprobar(punta +
                  QStringLiteral("\nel coste inicial cubre la llamada\nhasta las 08:02:40"));
        if (QTest::currentTestFailed())
            return;
        // Now 161 seconds into the call, one past what the charge covers, so the two extra lines
        // must be gone although the call still runs.
        banco.Segundos(160);
        banco.Ventana->Timer2Timer();
        comprobar(punta);
        if (QTest::currentTestFailed())
            return;
        banco.Pulsar();
        banco.Ventana->Timer2Timer();
        comprobar(punta);
    }

    // Follows one budget through its period: off, on, passed during a call, stored, the day after,
    // and after the last day. At each stage the tooltip and the list of notices are both checked,
    // so a notice told twice shows up as well as a missing one.
    void presupuestoEnLaBarra()
    {
        // May's period, a budget of 100 pesetas; Interprovincial on a Saturday night.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        // The amount alert is set to 9000 so that this call stays far below it: the one sound
        // heard later can then only be the budget's.
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::AlAbrir, "Normal"},
                       {Ajuste::AlConectar, "Normal"},
                       {Ajuste::PasoSINO, "1"},
                       {Ajuste::PasoSonido, "paso.wav"},
                       {Ajuste::Importe, "9000"}});
        QVERIFY(banco.Arrancar());
        QProgressBar* transcurso = banco.Control<QProgressBar>("Transcurso");
        // Switched off, the tooltip is the one it always was.
        QCOMPARE(transcurso->toolTip(), QStringLiteral("Progreso del periodo"));

        // The budget is changed between two starts, so the new window reads it at start-up. The
        // old progress bar dies with the old window, which is why its pointer is fetched again
        // below.
        banco.Ventana.reset();
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, "100").Correcta);
        QVERIFY(banco.Arrancar());
        transcurso = banco.Control<QProgressBar>("Transcurso");
        // 22 to 31 May: ten days.
        QCOMPARE(transcurso->toolTip(),
                 QStringLiteral("Progreso del periodo\nGastado 0,00 de 100 pts; quedan 10,00 pts "
                                "al día hasta el 31/05/1999"));
        QVERIFY(banco.Bandeja.Notificaciones.isEmpty());

        // Passed during the call: told at its tick, with the call counted, and not again at
        // its stop.
        banco.Pulsar();
        banco.Reloj.Avanzar(499);
        // The clock jumps 499 seconds and one more comes with the tick: a call of 500 seconds,
        // 00:08:20, from a single tick. This works because the duration is taken from the clock
        // and not from the number of ticks.
        banco.Segundos(1);
        QCOMPARE(banco.Bandeja.Notificaciones,
                 QStringList{"Tarimetro|Se ha superado el presupuesto del periodo: gastado "
                             "102,00 de 100 pts con la llamada en curso."});
        QCOMPARE(transcurso->toolTip(),
                 QStringLiteral("Progreso del periodo\nGastado 102,00 de 100 pts (con la llamada "
                                "en curso); presupuesto superado en 2,00 pts"));
        // Stopping stores the call. The amount spent stays at 102,00, now read from the log, and
        // the words about the call in progress must go from the tooltip without a second notice.
        banco.Pulsar();
        QCOMPARE(banco.Bandeja.Notificaciones,
                 QStringList{"Tarimetro|Se ha superado el presupuesto del periodo: gastado "
                             "102,00 de 100 pts con la llamada en curso."});
        QCOMPARE(banco.Reproductor.Reproducidos, QStringList{"paso.wav"});
        QCOMPARE(transcurso->toolTip(),
                 QStringLiteral("Progreso del periodo\nGastado 102,00 de 100 pts; presupuesto "
                                "superado en 2,00 pts"));

        // Timer2 looks once a day: the estimate of the period is above the budget.
        banco.Reloj.Avanzar(60);
        // A minute later it is still 22 May, a day already looked at, so the notices stay at one.
        banco.Ventana->Timer2Timer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 1);
        // Midnight of the next day permits one more look, which brings the estimate. The second
        // call of the slot on the same day must add nothing.
        banco.Reloj.Poner(QDateTime(QDate(1999, 5, 23), QTime(0, 0)));
        banco.Ventana->Timer2Timer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 2);
        QVERIFY2(banco.Bandeja.Notificaciones[1].startsWith(
                     "Tarimetro|El importe estimado del periodo hasta el 31/05/1999, "),
                 qPrintable(banco.Bandeja.Notificaciones[1]));
        banco.Ventana->Timer2Timer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 2);

        // After the period's last day nothing more is told, and the tooltip says it ended.
        banco.Reloj.Poner(QDateTime(QDate(1999, 6, 1), QTime(0, 0)));
        // The period ended on 31 May and the program has run on without a restart. The spent
        // amount is still shown, but with the end date in place of a daily allowance or an excess.
        banco.Ventana->Timer2Timer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 2);
        QCOMPARE(transcurso->toolTip(),
                 QStringLiteral("Progreso del periodo\nGastado 102,00 de 100 pts; el periodo "
                                "terminó el 31/05/1999"));
    }

    void llamadaConVentanaOculta_data()
    {
        // alConectar and alAbrir decide where the window is during and after the call; detectada
        // lets the link start and end it instead of the button. avisada and visible are the
        // results, and no row expects both.
        QTest::addColumn<QString>("alConectar");
        QTest::addColumn<QString>("alAbrir");
        QTest::addColumn<bool>("detectada");
        QTest::addColumn<bool>("hayBandeja");
        QTest::addColumn<bool>("avisada");
        QTest::addColumn<bool>("visible");
        // The end-of-call notice only where the window is still hidden once the call ends.
        QTest::newRow("hidden, it stays hidden: told")
            << "Mini Icono"
            << "Mini Icono" << false << true << true << false;
        QTest::newRow("hidden, it comes back: nothing")
            << "Mini Icono"
            << "Normal" << false << true << false << true;
        QTest::newRow("hidden, it comes back minimized: nothing")
            << "Mini Icono"
            << "Minimizado" << false << true << false << true;
        QTest::newRow("stopped by hand, the window hides at once: told")
            << "Normal"
            << "Mini Icono" << false << true << true << false;
        QTest::newRow("the link drops, the window hides at once: told")
            << "No Cambiar"
            << "Mini Icono" << true << true << true << false;
        QTest::newRow("shown all along: nothing") << "Normal"
                                                  << "Normal" << false << true << false << true;
        QTest::newRow("minimized, not hidden: nothing")
            << "Minimizado"
            << "Minimizado" << false << true << false << true;
        QTest::newRow("no notification area: minimized instead, nothing")
            << "Mini Icono"
            << "Mini Icono" << false << false << false << true;
    }

    // The rule under test: the notice of a finished call is for a user who cannot see the window.
    // Visibility after the window has taken its place for the end of the call decides, not
    // visibility during the call, so the check needs the real order of those two steps.
    void llamadaConVentanaOculta()
    {
        QFETCH(QString, alConectar);
        QFETCH(QString, alAbrir);
        QFETCH(bool, detectada);
        QFETCH(bool, hayBandeja);
        QFETCH(bool, avisada);
        QFETCH(bool, visible);
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::AlAbrir, "Normal"},
                       {Ajuste::AlConectar, alConectar},
                       {Ajuste::AutoSINO, detectada ? "1" : "0"}});
        banco.Bandeja.HayBandeja = hayBandeja;
        QVERIFY(banco.Arrancar());
        // The window is shown at the start; what the call's end does comes from AlAbrir.
        QVERIFY(Ajustes::Escribir(Ajuste::AlAbrir, alAbrir).Correcta);
        if (detectada) {
            banco.Conexion.Conectada = true;
            banco.Ventana->Timer3Timer();
        } else {
            banco.Pulsar();
        }
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        // As elsewhere, 499 seconds in one jump and one by the tick make the 00:08:20 of the
        // notice.
        banco.Reloj.Avanzar(499);
        banco.Segundos(1);
        if (detectada) {
            banco.Conexion.Conectada = false;
            banco.Ventana->Timer4Timer();
        } else {
            banco.Pulsar();
        }
        QVERIFY(!banco.Ventana->LlamadaEnCurso());
        // 102,00 pesetas divided by 166,386 is 0,613, shown as 0,61 €.
        const QStringList aviso{"Tarimetro|Llamada de 00:08:20: 102,00 pts (0,61 €)"};
        QCOMPARE(banco.Bandeja.Notificaciones, avisada ? aviso : QStringList{});
        QCOMPARE(banco.Ventana->isVisible(), visible);
    }

    void avisosAlEscritorio()
    {
        // With the desktop's notification service: each notice of the meter, with the summary,
        // urgency and action of its kind; no balloon.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Notificaciones.Servicio = true;
        // Every notice of a call is provoked at once: 50 pesetas is below the price of the call,
        // so the amount alert goes off, and the window stays hidden, so its end is told.
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::AlAbrir, "Mini Icono"},
                       {Ajuste::AlConectar, "Mini Icono"},
                       {Ajuste::PasoSINO, "1"},
                       {Ajuste::PasoSonido, "paso.wav"},
                       {Ajuste::Importe, "50"}});
        QVERIFY(banco.Arrancar());
        // A reference to the fake's live list, so its size below is always the current one. The
        // two notices kept for later are copied out instead, because the list grows with the next
        // call.
        const auto& recibidas = banco.Notificaciones.Recibidas;
        QVERIFY(recibidas.isEmpty());

        // A whole call of the given length with a single tick, at its last second. That tick
        // raises the amount alert; the press after it raises the end-of-call notice, so the order
        // of the two is fixed.
        const auto llamada = [&banco](int segundos) {
            banco.Pulsar();
            banco.Reloj.Avanzar(segundos - 1);
            banco.Segundos(1);
            banco.Pulsar();
        };
        llamada(500);
        QCOMPARE(recibidas.size(), 2);
        const auto importe = recibidas[0];
        QCOMPARE(importe.Programa, QStringLiteral("Tarimetro"));
        QCOMPARE(importe.Icono, QStringLiteral("tarimetro"));
        QCOMPARE(importe.Resumen, QStringLiteral("Importe superado"));
        QCOMPARE(importe.Texto,
                 QStringLiteral("La llamada ha superado el importe de 50 pesetas: 102,00 pts."));
        QCOMPARE(importe.Urgencia(), 1);
        QVERIFY(importe.Acciones.isEmpty());
        const auto fin = recibidas[1];
        QCOMPARE(fin.Resumen, QStringLiteral("Llamada terminada"));
        QCOMPARE(fin.Texto, QStringLiteral("Llamada de 00:08:20: 102,00 pts (0,61 €)"));
        // In the desktop notification standard 0 is low urgency and 1 normal: the end of a call is
        // mere information, passing the amount is not.
        QCOMPARE(fin.Urgencia(), 0);
        QVERIFY(importe.Urgencia() > fin.Urgencia());
        // Actions travel as pairs, a key for the program followed by the text for the user.
        QCOMPARE(fin.Acciones, QStringList({"registro", "Abrir el registro"}));
        // A replaced id of 0 means a new notice. The two kinds need ids of their own, or the end
        // of the call would wipe out the amount alert shown just before it.
        QVERIFY(fin.Reemplaza == 0 && importe.Reemplaza == 0 && fin.Id != importe.Id);

        // The next call's notices take the place of the last ones.
        llamada(500);
        QCOMPARE(recibidas.size(), 4);
        QCOMPARE(recibidas[2].Resumen, QStringLiteral("Importe superado"));
        QCOMPARE(recibidas[2].Reemplaza, importe.Id);
        QCOMPARE(recibidas[3].Resumen, QStringLiteral("Llamada terminada"));
        QCOMPARE(recibidas[3].Texto, QStringLiteral("Llamada de 00:08:20: 102,00 pts (0,61 €)"));
        QCOMPARE(recibidas[3].Reemplaza, fin.Id);
        // The tray's balloon is the fallback. With the service present it must stay unused, or the
        // user would be told everything twice.
        QVERIFY(banco.Bandeja.Notificaciones.isEmpty());
    }

    void presupuestoTrasCambiarElPeriodo_data()
    {
        // 25 May 1999; May shown, 1 May a Saturday: day d lies in cell 5 + d.
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("dia");
        QTest::addColumn<QString>("guardada");
        QTest::newRow("the end brought in a day") << 1 << 30 << "30/5/1999";
        QTest::newRow("the start moved on a day") << 0 << 2 << "2/5/1999";
    }

    // What has been told is remembered across an edit of the dates and across a restart, as long
    // as the period is in substance the same. The test compares the full list of notices after
    // each step, and it is not cleared in between, so a repetition would lengthen it.
    void presupuestoTrasCambiarElPeriodo()
    {
        // 600 of 1000 pts spent: 50 % told at the start. New dates of the same period in
        // "Periodo" tell it neither then nor at the next start; a crossing that is new still is.
        QFETCH(int, campo);
        QFETCH(int, dia);
        QFETCH(QString, guardada);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, "1000"},
                       {Ajuste::AvisosPresupuestoSINO, "1"},
                       {Ajuste::AlAbrir, "Normal"}});
        // The record goes straight into the log before the start, so the 600 pesetas are there
        // without a call being made: 60 % of the budget, past the 50 % mark and short of 80 %.
        QVERIFY(ArchivoLlamadas::Anadir(Rutas::ArchivoLlamadas(),
                                        AyudaLlamadas::Hacer(QDate(1999, 5, 3), QTime(8, 0), 60, 60,
                                                             Dinero::DesdeEntero(600)))
                    .Correcta);
        QVERIFY(banco.Arrancar());
        const QStringList cincuenta{"Tarimetro|Se ha llegado al 50 % del presupuesto del "
                                    "periodo: gastado 600,00 de 1000 pts."};
        QCOMPARE(banco.Bandeja.Notificaciones, cincuenta);

        // The window is modal, so PulsarBarra() does not return until it closes. The second
        // function works in it from inside that wait.
        const bool abierta = VentanaModal::Atender(
            [&] { banco.Ventana->PulsarBarra(5); },
            [&](QWidget* periodo) {
                const auto control = [periodo](const QString& nombre) {
                    QWidget* hallado = periodo->findChild<QWidget*>(nombre);
                    if (!hallado)
                        qFatal("No control named %s", qPrintable(nombre));
                    return hallado;
                };
                // Picks the day, assigns it to the start (0) or the end (1), then accepts. With
                // day d in cell 5 + d, 30 May is Label(35) and 2 May is Label(7).
                QTest::mouseClick(control(QStringLiteral("Label(%1)").arg(5 + dia)),
                                  Qt::LeftButton);
                QTest::mouseClick(control(QStringLiteral("Fechas(%1)").arg(campo)), Qt::LeftButton);
                QTest::mouseClick(control(QStringLiteral("Command1")), Qt::LeftButton);
            });
        QVERIFY(abierta);
        QCOMPARE(Ajustes::Leer(campo == 0 ? Ajuste::FechaInicio : Ajuste::FechaFinal), guardada);
        QCOMPARE(banco.Bandeja.Notificaciones, cincuenta);

        // A new window has no memory of its own, so the notice already given has to be known from
        // what was stored.
        banco.Ventana.reset();
        QVERIFY(banco.Arrancar());
        QCOMPARE(banco.Bandeja.Notificaciones, cincuenta);

        // 850 spent: 80 % is news, told at the look after the window closes.
        QVERIFY(ArchivoLlamadas::Anadir(Rutas::ArchivoLlamadas(),
                                        AyudaLlamadas::Hacer(QDate(1999, 5, 4), QTime(8, 0), 60, 60,
                                                             Dinero::DesdeEntero(250)))
                    .Correcta);
        // Closed without a change, the window still leads to a look at the budget. 600 + 250 = 850
        // of 1000 is 85 %, past the mark of 80 %.
        QVERIFY(VentanaModal::Atender([&] { banco.Ventana->PulsarBarra(5); },
                                      [](QWidget* periodo) { periodo->close(); }));
        QCOMPARE(banco.Bandeja.Notificaciones,
                 cincuenta + QStringList{"Tarimetro|Se ha llegado al 80 % del presupuesto del "
                                         "periodo: gastado 850,00 de 1000 pts."});
    }

    // The window is visible throughout, so no end-of-call notice is due and the single notice
    // received is the budget's.
    void presupuestoAlEscritorio()
    {
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Notificaciones.Servicio = true;
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::AlAbrir, "Normal"},
                       {Ajuste::AlConectar, "Normal"},
                       {Ajuste::Presupuesto, "100"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Reloj.Avanzar(499);
        banco.Segundos(1);
        banco.Pulsar();
        const auto& recibidas = banco.Notificaciones.Recibidas;
        QCOMPARE(recibidas.size(), 1);
        QCOMPARE(recibidas[0].Resumen, QStringLiteral("Presupuesto del periodo"));
        QCOMPARE(recibidas[0].Texto, QStringLiteral("Se ha superado el presupuesto del periodo: "
                                                    "gastado 102,00 de 100 pts con la llamada en "
                                                    "curso."));
        QCOMPARE(recibidas[0].Urgencia(), 1);
        QCOMPARE(recibidas[0].Acciones, QStringList({"registro", "Abrir el registro"}));
        // The next day's estimate takes the place of the budget's last news.
        banco.Reloj.Poner(QDateTime(QDate(1999, 5, 23), QTime(0, 0)));
        // Both kinds of budget news share one place on the desktop: the estimate replaces the
        // notice of the day before, so an outdated figure does not stay beside the new one.
        banco.Ventana->Timer2Timer();
        QCOMPARE(recibidas.size(), 2);
        QVERIFY(recibidas[1].Texto.startsWith("El importe estimado del periodo"));
        QCOMPARE(recibidas[1].Reemplaza, recibidas[0].Id);
        QVERIFY(banco.Bandeja.Notificaciones.isEmpty());
    }

    // No settings are written, so this is a first start. With neither tray nor service the notice
    // would be dropped, as in primeraVez(); here the service makes up for the missing tray.
    void primeraVezAlEscritorio()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Notificaciones.Servicio = true;
        banco.Bandeja.HayBandeja = false;
        QVERIFY(banco.Arrancar());
        // Even without a notification area the service shows it.
        QCOMPARE(banco.Notificaciones.Recibidas.size(), 1);
        const auto& aviso = banco.Notificaciones.Recibidas[0];
        QCOMPARE(aviso.Resumen, QStringLiteral("Tarimetro sigue en marcha"));
        QCOMPARE(aviso.Texto, Arranque::TextoPrimeraVez());
        QCOMPARE(aviso.Urgencia(), 1);
        QVERIFY(aviso.Acciones.isEmpty());
    }

    // Settings keep the window hidden before, during and after the call, so its end sends the one
    // notice whose action is then chosen.
    void abrirElRegistroDesdeUnAviso()
    {
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Notificaciones.Servicio = true;
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::AlAbrir, "Mini Icono"},
                       {Ajuste::AlConectar, "Mini Icono"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Segundos(30);
        banco.Pulsar();
        QCOMPARE(banco.Notificaciones.Recibidas.size(), 1);
        const quint32 id = banco.Notificaciones.Recibidas[0].Id;

        // Chosen while no call runs: the call log window, as its toolbar button opens it.
        QStringList abiertas;
        // Choosing the action may open a modal window, which blocks in an event loop of its own.
        // The closing step is therefore queued first and runs inside that loop, noting the title
        // and closing the window. If none opens, it runs in processEvents() and notes nothing,
        // which is the result expected during a call.
        const auto elegir = [&] {
            QTimer::singleShot(0, banco.Ventana.get(), [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    abiertas << modal->windowTitle();
                    modal->close();
                }
            });
            banco.Notificaciones.Elegir(id);
            QCoreApplication::processEvents();
        };
        elegir();
        QCOMPARE(abiertas, QStringList{"Llamadas registradas"});
        QCOMPARE(banco.Dialogos.Pitidos, 0);
        QVERIFY(!QApplication::activeModalWidget());

        // During a call it only beeps, as the toolbar does.
        banco.Pulsar();
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        // A second choice of the same notice, now during a call: the list of opened windows stays
        // as it was and the beep is the only sign.
        elegir();
        QCOMPARE(abiertas, QStringList{"Llamadas registradas"});
        QCOMPARE(banco.Dialogos.Pitidos, 1);
        QVERIFY(banco.Ventana->LlamadaEnCurso());
    }

    void transcurso_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("final");
        QTest::addColumn<int>("valor");
        QTest::newRow("day 10 of 20") << "1/5/1999"
                                      << "20/5/1999" << 500;
        QTest::newRow("not begun yet: empty") << "10/6/1999"
                                              << "20/6/1999" << 0;
        QTest::newRow("no length (end before start): empty") << "10/5/1999"
                                                             << "9/5/1999" << 0;
        QTest::newRow("an invalid date: empty") << "31/2/1999"
                                                << "20/5/1999" << 0;
    }

    // The bar shows the days gone, today included, in thousandths of the period: on 10 May, 10 of
    // 20 days give 500. The other rows have no meaningful share and must give 0, not a negative
    // value or a division by nothing.
    void transcurso()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, final);
        QFETCH(int, valor);
        Banco banco(QDateTime(QDate(1999, 5, 10), QTime(9, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        // The dates are written after start-up, so that start-up cannot react to them by renewing
        // the period; DibujarTranscurso() then has to read them afresh.
        QVERIFY(Ajustes::Escribir(Ajuste::FechaInicio, inicio).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::FechaFinal, final).Correcta);
        banco.Ventana->DibujarTranscurso();
        QCOMPARE(banco.Control<QProgressBar>("Transcurso")->value(), valor);
    }

    void transcursoTrasRenovacion_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("valor");
        // March, 31 days, is followed by 1/4–30/4; the bar keeps March's length.
        QTest::newRow("second day of the new period") << QDate(1999, 4, 2) << 65;
        QTest::newRow("last day of the new period: not full") << QDate(1999, 4, 30) << 968;
    }

    // The figures follow from March's 31 days: 2 April is 2 / 31 = 64,5 thousandths, rounded to
    // 65, and 30 April is 30 / 31 = 967,7, rounded to 968. With April's own 30 days the last row
    // would be full.
    void transcursoTrasRenovacion()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, valor);
        Banco banco(QDateTime(hoy, QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        QVERIFY(banco.Arrancar());
        // Confirms that the renewal took place, as the bar is only worth checking after it. The
        // dates it writes have two digits for day and month.
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
        QCOMPARE(banco.Control<QProgressBar>("Transcurso")->value(), valor);
    }

    void cerrarDuranteUnaLlamada_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("respuesta");
        QTest::newRow("Yes: leaves without storing the call") << QMessageBox::Yes;
        QTest::newRow("No: the call goes on") << QMessageBox::No;
        // Enter at the question takes the default button: it must not throw the call away.
        QTest::newRow("Enter: the default button keeps the call") << QMessageBox::NoButton;
    }

    // The call is worth a question, and the answer decides between two complete outcomes: gone
    // with the tray icon removed and nothing in the log, or still running as if nobody had tried
    // to close.
    void cerrarDuranteUnaLlamada()
    {
        QFETCH(QMessageBox::StandardButton, respuesta);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AlAbrir, "Normal"}, {Ajuste::AlConectar, "No Cambiar"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Segundos(60);
        // With nothing queued the fake dialogs answer with the default button, which stands for
        // the Enter key. The expected default is therefore also checked by its effect.
        if (respuesta != QMessageBox::NoButton)
            banco.Dialogos.Respuestas.enqueue(respuesta);
        banco.Ventana->close();

        QCOMPARE(banco.Dialogos.Mensajes.size(), 1);
        const auto& pregunta = banco.Dialogos.Mensajes[0];
        QCOMPARE(pregunta.Icono, QMessageBox::Question);
        QCOMPARE(pregunta.Texto, QString::fromUtf8(PreguntaSalida));
        QCOMPARE(pregunta.Botones, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(pregunta.PorDefecto, QMessageBox::No);
        QCOMPARE(pregunta.Titulo, QStringLiteral("Tarimetro"));
        // Empty in all three rows: a refused exit does not store the running call early, and an
        // accepted one does not store it at all.
        QCOMPARE(banco.Registro(), QByteArray());
        if (respuesta == QMessageBox::Yes) {
            QVERIFY(!banco.Ventana->LlamadaEnCurso());
            QVERIFY(!banco.Ventana->isVisible());
            QCOMPARE(banco.Bandeja.Eliminados, 1);
        } else {
            QVERIFY(banco.Ventana->LlamadaEnCurso());
            QVERIFY(banco.Ventana->isVisible());
            QCOMPARE(banco.Bandeja.Eliminados, 0);
            banco.Segundos(1);
            // The call lost no time to the question: 20 seconds of negotiation, 60 before the
            // attempt and 1 after it make 81, that is 00:01:21.
            QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:01:21"));
        }
    }

    // Two losses are at stake at the exit, the running call and one that could not be written, and
    // each has its own question. A "No" to the second must leave everything running, although the
    // first was already answered with "Yes".
    void cerrarConLlamadasSinGuardar()
    {
        // A call kept in memory is not dropped at the exit without asking.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::AlAbrir, "Normal"}, {Ajuste::AlConectar, "No Cambiar"}});
        QVERIFY(banco.Arrancar());
        // A folder in place of the log makes writing a call fail, so the first call ends up in
        // LlamadasPendientes().
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QDir().mkpath(Rutas::ArchivoLlamadas()));
        banco.Pulsar();
        banco.Segundos(30);
        banco.Pulsar();
        QCOMPARE(banco.Ventana->LlamadasPendientes().size(), 1);
        // A second call, left running, so that the exit has both a live call and a pending one to
        // ask about.
        banco.Pulsar();
        banco.Segundos(5);

        banco.Dialogos.Mensajes.clear();
        // One answer for each question, in the order they come: yes, abandon the running call; no,
        // do not lose the kept one.
        banco.Dialogos.Respuestas.enqueue(QMessageBox::Yes);
        banco.Dialogos.Respuestas.enqueue(QMessageBox::No);
        banco.Ventana->close();
        QCOMPARE(banco.Dialogos.Mensajes.size(), 2);
        QCOMPARE(banco.Dialogos.Mensajes[1].Icono, QMessageBox::Question);
        QVERIFY(banco.Dialogos.Mensajes[1].Texto.contains(Rutas::ArchivoLlamadas()));
        QVERIFY(banco.Ventana->isVisible());
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        QCOMPARE(banco.Control<QPushButton>("Command1")->text(), QStringLiteral("Parar"));
        QCOMPARE(banco.Bandeja.Eliminados, 0);

        // Once the log can be written again, the exit stores what was kept.
        QVERIFY(QDir(Rutas::ArchivoLlamadas()).removeRecursively());
        // One answer is enough this time. The question about the running call returns, but the
        // pending call can now be written, so there is nothing else to ask.
        banco.Dialogos.Respuestas.enqueue(QMessageBox::Yes);
        banco.Ventana->close();
        QVERIFY(!banco.Ventana->isVisible());
        QCOMPARE(banco.Bandeja.Eliminados, 1);
        // Just the first call: 30 seconds plus 20 of negotiation give 50, and the stored start is
        // moved back by those 20 seconds, from 10:00:00 to 09:59:40. The second was given up with
        // the "Yes".
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#09:59:40#,#00:00:50#,0,11.4,\"Metropolitana\"\r\n"));
    }

    // With nothing to lose there is nothing to ask: the menu entry ends the program at once, takes
    // the tray icon away and stops the clock of the status bar.
    void cerrarSinLlamada()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Control<QAction>("cerrar")->trigger();
        QVERIFY(banco.Dialogos.Mensajes.isEmpty());
        QCOMPARE(banco.Bandeja.Eliminados, 1);
        QVERIFY(!banco.Timer("Timer2")->isActive());
    }

    void ajustesIlegibles()
    {
        // The settings file cannot be written nor read: start-up ends with a message, no loop.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        // A folder at the path of the settings file blocks both reading and writing it. Arrancar()
        // must return false after a single message that names the path, before a tray icon is
        // added.
        QDir().mkpath(Rutas::ArchivoAjustes());
        QVERIFY(!banco.Arrancar());
        QCOMPARE(banco.Dialogos.Mensajes.size(), 1);
        QCOMPARE(banco.Dialogos.Mensajes[0].Icono, QMessageBox::Critical);
        QVERIFY(banco.Dialogos.Mensajes[0].Texto.contains(Rutas::ArchivoAjustes()));
        QCOMPARE(banco.Bandeja.Anadidos, 0);
    }

    // Each Timer5 call switches between two pictures, starting with the blinking one, and Tag
    // keeps which of the two is up. Stopping the call has to restore the idle picture and text
    // whichever was showing.
    void parpadeoYConsejo()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Segundos(1);
        banco.Ventana->Timer5Timer();
        QCOMPARE(banco.Timer("Timer5")->property("Tag").toString(), QStringLiteral("1"));
        QCOMPARE(banco.Bandeja.Icono.pixmap(16).toImage(),
                 Icono::IconoParpadeo().pixmap(16).toImage());
        QCOMPARE(banco.Bandeja.Consejo,
                 QStringLiteral("Conectado:   00:00:21   139 segundos   11,40 pesetas"));
        banco.Ventana->Timer5Timer();
        QCOMPARE(banco.Timer("Timer5")->property("Tag").toString(), QStringLiteral("2"));
        QCOMPARE(banco.Bandeja.Icono.pixmap(16).toImage(),
                 Icono::IconoReposo().pixmap(16).toImage());
        // The tray shares the window's menu, so its first entry changes along with the button.
        QCOMPARE(banco.Bandeja.Menu->actions().first()->text(), QStringLiteral("Parar"));
        banco.Pulsar();
        QVERIFY(!banco.Timer("Timer5")->isActive());
        QCOMPARE(banco.Bandeja.Consejo, QStringLiteral("Esperando conexión"));
        QCOMPARE(banco.Bandeja.Icono.pixmap(16).toImage(),
                 Icono::IconoReposo().pixmap(16).toImage());
    }

    void consejoDeLaBandejaConPresupuesto_data()
    {
        QTest::addColumn<bool>("oculta");
        QTest::newRow("the window shown") << false;
        QTest::newRow("the window hidden in the tray") << true;
    }

    // Recomputes both tooltips independently, in whole céntimos, for every second of a ten-minute
    // call, and compares them with what the program shows. The budget runs out along the way, so
    // the change from "left" to "exceeded" is covered too, in the shown and the hidden window.
    void consejoDeLaBandejaConPresupuesto()
    {
        // 100 pesetas for May, 80 spent, 25 to 31 May left: the fixed texts first, what is
        // left on a line below; during the call what is left counts the call so far, and says
        // so, every second, in the tray's tooltip and in the period bar's.
        QFETCH(bool, oculta);
        Banco banco(QDateTime(QDate(1999, 5, 25), QTime(10, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Presupuesto, "100"},
                       {Ajuste::AlAbrir, oculta ? "Mini Icono" : "Normal"},
                       {Ajuste::AlConectar, "No Cambiar"}});
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(),
                               "#1999-05-03#,#10:00:00#,#00:05:00#,300,80,\"Provincial\"\r\n");
        QVERIFY(banco.Arrancar());
        QCOMPARE(banco.Ventana->isVisible(), !oculta);
        QProgressBar* transcurso = banco.Control<QProgressBar>("Transcurso");
        // 100 - 80 leaves 20,00; over the seven days from 25 to 31 May, both included, that is
        // 2,857 a day, shown as 2,86.
        QCOMPARE(banco.Bandeja.Consejo,
                 QStringLiteral("Esperando conexión\nPresupuesto: quedan 20,00 de 100 pts"));
        QCOMPARE(transcurso->toolTip(),
                 QStringLiteral("Progreso del periodo\nGastado 80,00 de 100 pts; quedan 2,86 pts "
                                "al día hasta el 31/05/1999"));
        ContadorEventos eventos;
        eventos.Vigilar(transcurso);

        // The texts again from the amount the tray shows, in céntimos.
        const auto fijo = [](qint64 centimos) {
            // Takes amounts from zero up; callers pass the size of an excess and not a negative
            // remainder. The second part is padded to two digits, so 805 gives 8,05.
            return QStringLiteral("%1,%2")
                .arg(centimos / 100)
                .arg(centimos % 100, 2, 10, QLatin1Char('0'));
        };
        const QRegularExpression pesetas(QStringLiteral("   (\\d+),(\\d\\d) pesetas$"));
        // Builds the expected texts from the amount in the tray's first line, so a wrong price is
        // not noticed here, only a budget that does not match it. A failed check returns from the
        // lambda alone, which is why callers then ask currentTestFailed().
        const auto esperados = [&](QString& bandeja, QString& barra) {
            const QString primera = banco.Bandeja.Consejo.section(QLatin1Char('\n'), 0, 0);
            const QRegularExpressionMatch cifra = pesetas.match(primera);
            QVERIFY2(cifra.hasMatch(), qPrintable(primera));
            // 80 pesetas from the log plus the call so far, in céntimos: at 11,40 this is 8000 +
            // 1140 = 9140, leaving 860.
            const qint64 gastado =
                8000 + cifra.captured(1).toLongLong() * 100 + cifra.captured(2).toLongLong();
            const qint64 queda = 10000 - gastado;
            const QString marca = QStringLiteral(" (con la llamada en curso)");
            bandeja =
                primera + QLatin1Char('\n') +
                (queda >= 0 ? QStringLiteral("Presupuesto: quedan %1 de 100 pts").arg(fijo(queda))
                            : QStringLiteral("Presupuesto superado en %1 pts").arg(fijo(-queda))) +
                marca;
            // Seven days left, the céntimos of a day rounded half up.
            barra =
                QStringLiteral("Progreso del periodo\nGastado %1 de 100 pts").arg(fijo(gastado)) +
                marca +
                (queda >= 0 ? QStringLiteral("; quedan %1 pts al día hasta el 31/05/1999")
                                  .arg(fijo((2 * queda + 7) / 14))
                            : QStringLiteral("; presupuesto superado en %1 pts").arg(fijo(-queda)));
        };

        banco.Pulsar();
        int cambios = 0;
        QString anterior = transcurso->toolTip();
        for (int s = 1; s <= 601; ++s) {
            banco.Segundos(1);
            // Timer5 is called on odd seconds only. On the even ones the tray's text must already
            // be right from the tick of Timer1 alone.
            if (s % 2)
                banco.Ventana->Timer5Timer();
            QString bandeja;
            QString barra;
            esperados(bandeja, barra);
            // The lambda may have failed and left empty texts; comparing with those would only
            // bury the real message.
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(banco.Bandeja.Consejo, bandeja);
            if (!oculta) {
                QCOMPARE(transcurso->toolTip(), barra);
                cambios += barra != anterior ? 1 : 0;
                anterior = barra;
            }
            // One comparison with a literal text, so that the computed ones are anchored: 21
            // seconds of call, 160 - 21 = 139, and 20,00 - 11,40 = 8,60.
            if (s == 1)
                QCOMPARE(banco.Bandeja.Consejo,
                         QStringLiteral("Conectado:   00:00:21   139 segundos   11,40 pesetas\n"
                                        "Presupuesto: quedan 8,60 de 100 pts (con la llamada en "
                                        "curso)"));
        }
        // The bar is given its tooltip when it changes, not every second; hidden, not at all
        // until it is shown, and then at once.
        QCOMPARE(eventos.Cuantos(transcurso, QEvent::ToolTipChange), oculta ? 0 : cambios);
        // The tooltip has to stand still at times for the count above to prove anything. It does
        // while the initial charge lasts: from s = 2 to 140 the call still costs 11,40.
        QVERIFY(cambios < 601);
        if (oculta) {
            banco.Ventana->Restaurar();
            QString bandeja;
            QString barra;
            esperados(bandeja, barra);
            QCOMPARE(transcurso->toolTip(), barra);
        }

        // Stored, the call of 46,13 pesetas passes it: the log's figures, unmarked.
        banco.Pulsar();
        // The call lasted 601 + 20 = 621 seconds, 461 of them after the initial charge. At 4,52
        // pesetas a minute these cost 34,73, with 11,40 that is 46,13, and 80 + 46,13 passes the
        // budget by 26,13.
        QCOMPARE(banco.Bandeja.Consejo,
                 QStringLiteral("Esperando conexión\nPresupuesto superado en 26,13 pts"));
        QCOMPARE(transcurso->toolTip(),
                 QStringLiteral("Progreso del periodo\nGastado 126,13 de 100 pts; presupuesto "
                                "superado en 26,13 pts"));
        // The budget off: the texts alone again at the next look, the next day.
        QVERIFY(Ajustes::Escribir(Ajuste::Presupuesto, QStringLiteral("0")).Correcta);
        banco.Reloj.Poner(QDateTime(QDate(1999, 5, 26), QTime(0, 0, 1)));
        // Both slots that take a daily look are called, the one for a visible window and the one
        // that works while it is hidden, so the check is the same in both rows.
        banco.Ventana->Timer2Timer();
        banco.Ventana->CambioDiaTimer();
        QCOMPARE(banco.Bandeja.Consejo, QStringLiteral("Esperando conexión"));
    }

    void ventanaOcultaSinRefrescar_data()
    {
        QTest::addColumn<bool>("minimizada");
        QTest::newRow("brought back from the tray: normal") << false;
        QTest::newRow("shown minimized: figures and caption, no status bar") << true;
    }

    // The saving has two sides: a hidden window must not be touched while the call goes on, and it
    // must be right the moment it can be seen. Events are counted beside the values, because
    // writing the same value again would leave no trace in the values alone.
    void ventanaOcultaSinRefrescar()
    {
        // Metropolitana on a working day: reduced until 07:59:59, peak from 08:00:00. The
        // first start hides the window ("Mini Icono"); the call leaves it as it is.
        QFETCH(bool, minimizada);
        Banco banco(QDateTime(Martes, QTime(7, 59, 50)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::AlConectar, "No Cambiar"}});
        QVERIFY(banco.Arrancar());
        QVERIFY(!banco.Ventana->isVisible());
        QWidget* fondo = banco.Control<QWidget>("Fondo");
        QLabel* panel3 = banco.Control<QLabel>("Panel3");
        const QColor reducida(0xC0, 0xFF, 0xC0);
        const QColor punta(0xFF, 0xC0, 0xC0);
        QCOMPARE(fondo->palette().color(QPalette::Window), reducida);
        ContadorEventos eventos;
        for (QObject* objeto : {static_cast<QObject*>(banco.Ventana.get()),
                                static_cast<QObject*>(fondo), static_cast<QObject*>(panel3)})
            eventos.Vigilar(objeto);

        banco.Pulsar();
        QVERIFY(!banco.Timer("Timer2")->isActive());
        banco.Segundos(30);
        QCoreApplication::processEvents();
        // The meter ticked (the tray shows the call), the hidden window was left alone:
        // not even its caption, although it is minimized.
        QVERIFY(banco.Ventana->isMinimized());
        QVERIFY2(banco.Bandeja.Consejo.startsWith("Conectado:   00:00:30   "),
                 qPrintable(banco.Bandeja.Consejo));
        QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:00:00"));
        QCOMPARE(banco.Texto("Label6"), QStringLiteral("0"));
        QCOMPARE(banco.Texto("Panel1"), QStringLiteral("7:59:50"));
        QCOMPARE(fondo->palette().color(QPalette::Window), reducida);
        QVERIFY(panel3->toolTip().startsWith(QStringLiteral("Hora reducida")));
        QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        QCOMPARE(eventos.Cuantos(banco.Ventana.get(), QEvent::WindowTitleChange), 0);
        // The band did change at 08:00:00, during these 30 seconds, so a count of 0 shows that the
        // update was really held back and not merely unnecessary.
        QCOMPARE(eventos.Cuantos(fondo, QEvent::PaletteChange), 0);
        QCOMPARE(eventos.Cuantos(panel3, QEvent::ToolTipChange), 0);
        QVERIFY(!banco.Timer("Timer2")->isActive());

        // Shown, it is brought up to date at once, without waiting for a tick.
        if (minimizada)
            banco.Ventana->showMinimized();
        else
            banco.Ventana->Restaurar();
        QVERIFY(banco.Ventana->isVisible());
        QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:00:30"));
        // The tray was kept up to date all along, so the labels brought up now must agree with it
        // figure by figure.
        QCOMPARE(banco.Bandeja.Consejo, QStringLiteral("Conectado:   ") + banco.Texto("Label7") +
                                            "   " + banco.Texto("Label2") + " segundos   " +
                                            banco.Texto("Label6") + " pesetas");
        QVERIFY(banco.Texto("Label1").endsWith(QStringLiteral(" €")));
        if (minimizada) {
            // The status bar and the band cannot be seen: still left alone.
            QCOMPARE(banco.Ventana->windowTitle(), QStringLiteral("00:00:30    ") +
                                                       banco.Texto("Label2") + " \"   " +
                                                       banco.Texto("Label6") + " pts");
            QVERIFY(!banco.Timer("Timer2")->isActive());
            QCOMPARE(banco.Texto("Panel1"), QStringLiteral("7:59:50"));
            QCOMPARE(fondo->palette().color(QPalette::Window), reducida);
            banco.Ventana->Restaurar();
        }
        QCOMPARE(banco.Ventana->windowTitle(), General::TituloVersion());
        QVERIFY(banco.Timer("Timer2")->isActive());
        QCOMPARE(banco.Texto("Panel1"), QStringLiteral("8:00:20"));
        QCOMPARE(fondo->palette().color(QPalette::Window), punta);
        QVERIFY2(panel3->toolTip().startsWith(QStringLiteral("Hora punta")),
                 qPrintable(panel3->toolTip()));

        // Seen, the band is given to the window when it changes, not at every second.
        eventos.Olvidar();
        for (int i = 0; i < 3; ++i) {
            banco.Reloj.Avanzar(1);
            banco.Ventana->Timer2Timer();
        }
        QCOMPARE(banco.Texto("Panel1"), QStringLiteral("8:00:23"));
        QCOMPARE(eventos.Cuantos(fondo, QEvent::PaletteChange), 0);
        QCOMPARE(eventos.Cuantos(panel3, QEvent::ToolTipChange), 0);

        // Hidden again (double click on the background), nothing runs for it.
        QTest::mouseDClick(fondo, Qt::LeftButton);
        QVERIFY(!banco.Ventana->isVisible());
        QVERIFY(!banco.Timer("Timer2")->isActive());
        banco.Segundos(5);
        // The label keeps the value it had when the window was hidden, while the tray goes on. 30
        // seconds, 3 with the clock moved and only Timer2 called, and 5 more make 38, since the
        // duration comes from the clock.
        QCOMPARE(banco.Texto("Label7"), QStringLiteral("00:00:30"));
        QVERIFY(banco.Bandeja.Consejo.startsWith("Conectado:   00:00:38   "));
    }

    void relojAlMostrarse_data()
    {
        QTest::addColumn<QString>("camino");
        QTest::newRow("a call starts (AlConectar Normal)") << "conectar";
        QTest::newRow("double click on the tray icon") << "bandeja";
        QTest::newRow("\"Abrir Tarimetro\" in the tray menu") << "menu";
        QTest::newRow("a second start asks the first to show") << "segundo";
        QTest::newRow("the end of a call (AlAbrir Normal)") << "abrir";
    }

    // Each way of showing the window is a path of its own through the program, and each must bring
    // the clock, the colour and Timer2 along. 07:59:50 plus 60 seconds is 08:00:50; no tick is
    // given, so the values can only come from the showing itself.
    void relojAlMostrarse()
    {
        // Hidden in the tray at 07:59:50 (reduced band) on a working day; shown a minute
        // later (peak band): the status bar and the background show the time at once, and
        // Timer2 keeps them running.
        QFETCH(QString, camino);
        Banco banco(QDateTime(Martes, QTime(7, 59, 50)));
        banco.Ajustar({{Ajuste::Negociacion, "0"},
                       {Ajuste::AlAbrir, "Mini Icono"},
                       {Ajuste::AlConectar, camino == "conectar" ? "Normal" : "No Cambiar"}});
        QVERIFY(banco.Arrancar());
        QVERIFY(!banco.Ventana->isVisible());
        QWidget* fondo = banco.Control<QWidget>("Fondo");
        const QColor punta(0xFF, 0xC0, 0xC0);
        // To end by showing itself, this row needs a call already running. AlAbrir is changed
        // after the hidden start, so that it takes effect when the press further down stops the
        // call.
        if (camino == "abrir") {
            banco.Pulsar();
            QVERIFY(Ajustes::Escribir(Ajuste::AlAbrir, "Normal").Correcta);
        }
        banco.Reloj.Avanzar(60);
        QVERIFY(!banco.Ventana->isVisible());
        QVERIFY(!banco.Timer("Timer2")->isActive());

        if (camino == "conectar" || camino == "abrir")
            banco.Pulsar();
        else if (camino == "bandeja")
            banco.Bandeja.DobleClicar();
        else if (camino == "menu")
            banco.Control<QAction>("Principal")->trigger();
        else
            banco.Ventana->Restaurar();

        QVERIFY(banco.Ventana->isVisible());
        QVERIFY(!banco.Ventana->isMinimized());
        QCOMPARE(banco.Texto("Panel1"), QStringLiteral("8:00:50"));
        QCOMPARE(fondo->palette().color(QPalette::Window), punta);
        QVERIFY(banco.Timer("Timer2")->isActive());
    }

    void bandejaSoloCuandoCambia_data()
    {
        QTest::addColumn<int>("parpadeos");
        QTest::addColumn<int>("imagenesAlParar");
        QTest::newRow("stopped on the idle picture: only the tooltip changes") << 6 << 0;
        QTest::newRow("stopped on the second picture: both change") << 7 << 1;
    }

    // Handing a tooltip or picture to the tray is work for the desktop, so the fake's lists record
    // each time it is done. An even number of blinks ends on the idle picture and stopping adds
    // none; after an odd number it adds one.
    void bandejaSoloCuandoCambia()
    {
        QFETCH(int, parpadeos);
        QFETCH(int, imagenesAlParar);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::AlConectar, "No Cambiar"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Bandeja.Consejos.clear();
        banco.Bandeja.Iconos.clear();

        // Each second the tick, and the blinks of that moment and of half a second later.
        for (int i = 0; i < parpadeos; ++i) {
            if (i % 2 == 0)
                banco.Segundos(1);
            banco.Ventana->Timer5Timer();
        }
        // A tick comes with every second blink, starting with the first: 6 blinks make 3 seconds
        // and 7 make 4. Each second changes the tooltip once; the second blink of a second must
        // not send it again.
        const int segundos = (parpadeos + 1) / 2;
        QCOMPARE(banco.Bandeja.Consejos.size(), segundos);
        for (int i = 0; i < segundos; ++i)
            QVERIFY2(banco.Bandeja.Consejos[i].startsWith(
                         QStringLiteral("Conectado:   00:00:0%1   ").arg(i + 1)),
                     qPrintable(banco.Bandeja.Consejos[i]));
        QCOMPARE(banco.Bandeja.Iconos.size(), parpadeos);
        for (int i = 0; i < parpadeos; ++i) {
            const QIcon esperado = i % 2 == 0 ? Icono::IconoParpadeo() : Icono::IconoReposo();
            // cacheKey() compares identity and not pixels: the same shared icon has to be handed
            // over, so an icon drawn anew for every blink would fail here.
            QCOMPARE(banco.Bandeja.Iconos[i].cacheKey(), esperado.cacheKey());
        }

        // A tick whose figures did not change gives the tray nothing.
        banco.Ventana->Timer1Timer();
        // The clock has not moved since the last tick, so all figures are equal and neither list
        // may grow.
        QCOMPARE(banco.Bandeja.Consejos.size(), segundos);
        QCOMPARE(banco.Bandeja.Iconos.size(), parpadeos);

        banco.Pulsar();
        QCOMPARE(banco.Bandeja.Consejos.size(), segundos + 1);
        QCOMPARE(banco.Bandeja.Consejos.last(), QStringLiteral("Esperando conexión"));
        QCOMPARE(banco.Bandeja.Iconos.size(), parpadeos + imagenesAlParar);
        QCOMPARE(banco.Bandeja.Icono.cacheKey(), Icono::IconoReposo().cacheKey());
    }

    // The slot has to do two jobs each time it is called: take the day's look at the budget if the
    // date is new, and set the timer for its next call. Both are checked at 22:00, just before
    // midnight and just after it.
    void cambioDeDiaConLaVentanaOculta()
    {
        // As in presupuestoEnLaBarra, with the window hidden all the while: the budget's
        // daily look comes at midnight from a timer of its own, Timer2 being stopped.
        Banco banco(QDateTime(Sabado, QTime(22, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/5/1999"},
                       {Ajuste::FechaFinal, "31/5/1999"},
                       {Ajuste::Negociacion, "0"},
                       {Ajuste::Tarifa, "Interprovincial"},
                       {Ajuste::AlConectar, "No Cambiar"},
                       {Ajuste::Presupuesto, "100"}});
        QVERIFY(banco.Arrancar());
        QTimer* cambioDia = banco.Timer("CambioDia");
        QVERIFY(cambioDia->isActive());
        // Single-shot, since each wait has a length of its own, worked out from the time left.
        QVERIFY(cambioDia->isSingleShot());
        // Two hours to midnight: it looks again in an hour at the most.
        QCOMPARE(cambioDia->interval(), 3600 * 1000);
        banco.Pulsar();
        banco.Reloj.Avanzar(499);
        banco.Segundos(1);
        banco.Pulsar();
        // The budget's, during the call, and the call's own at its end.
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 2);
        QVERIFY(banco.Bandeja.Notificaciones[0].contains("presupuesto"));
        QVERIFY(!banco.Ventana->isVisible());

        banco.Reloj.Poner(QDateTime(Sabado, QTime(23, 59, 50)));
        banco.Ventana->CambioDiaTimer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 2);
        // Ten seconds remain until midnight. The extra one makes the timer fire inside the new day
        // and not on its edge.
        QCOMPARE(cambioDia->interval(), 11 * 1000);

        // The clock is set and the slot called by hand, as a real wait would not move the
        // simulated time.
        banco.Reloj.Poner(QDateTime(QDate(1999, 5, 23), QTime(0, 0, 1)));
        banco.Ventana->CambioDiaTimer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 3);
        QVERIFY2(banco.Bandeja.Notificaciones[2].startsWith(
                     "Tarimetro|El importe estimado del periodo hasta el 31/05/1999, "),
                 qPrintable(banco.Bandeja.Notificaciones[2]));
        QVERIFY(cambioDia->isActive());
        QVERIFY(!banco.Timer("Timer2")->isActive());
        // Once a day: the next look tells nothing new.
        banco.Ventana->CambioDiaTimer();
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 3);
    }

    // The four windows could change settings or the log under a running call, so they are refused
    // with a beep each. The about box touches neither and is allowed.
    void barraDuranteUnaLlamada()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        for (const char* boton : {"BotonOpciones", "BotonLlamadas", "BotonPeriodo", "BotonTarifas"})
            banco.Control<QAction>(boton)->trigger();
        QCOMPARE(banco.Dialogos.Pitidos, 4);
        QVERIFY(banco.Dialogos.Mensajes.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());

        // The beep count stays at 4, and the call is still running after the box.
        banco.Control<QAction>("BotonSobre")->trigger();
        QCOMPARE(banco.Dialogos.Pitidos, 4);
        QCOMPARE(banco.Dialogos.Mensajes.size(), 1);
        const auto& acerca = banco.Dialogos.Mensajes[0];
        QCOMPARE(acerca.Titulo, QStringLiteral("Acerca de ..."));
        QCOMPARE(acerca.Icono, QMessageBox::NoIcon);
        QCOMPARE(acerca.Botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The first line is the same name and version as the caption, followed by an empty line;
        // the rest is checked for the licence alone.
        const QStringList lineas = acerca.Texto.split(QLatin1Char('\n'));
        QCOMPARE(lineas.value(0), banco.Ventana->windowTitle());
        QCOMPARE(lineas.value(1), QString());
        QVERIFY(acerca.Texto.contains(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(banco.Ventana->LlamadaEnCurso());
    }

    void restaurarYOcultar_data()
    {
        QTest::addColumn<bool>("hayBandeja");
        QTest::newRow("with a notification area") << true;
        QTest::newRow("without one") << false;
    }

    // Without a tray a hidden window could not be brought back, so hiding must leave it visible
    // there, merely minimized. The same steps are run in both settings and only the visibility in
    // between differs.
    void restaurarYOcultar()
    {
        QFETCH(bool, hayBandeja);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Bandeja.HayBandeja = hayBandeja;
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Bandeja.DobleClicar();
        QVERIFY(banco.Ventana->isVisible());
        QVERIFY(!banco.Ventana->isMinimized());

        QWidget* fondo = banco.Control<QWidget>("Fondo");
        QTest::mouseDClick(fondo, Qt::LeftButton);
        QCOMPARE(banco.Ventana->isVisible(), !hayBandeja);

        // This entry leaves the window as it is, hidden or not, whereas "Principal" brings it back
        // in both rows.
        banco.Control<QAction>("volver")->trigger();
        QCOMPARE(banco.Ventana->isVisible(), !hayBandeja);
        banco.Control<QAction>("Principal")->trigger();
        QVERIFY(banco.Ventana->isVisible());
    }

    // The menu entry starts and stops the same call as the button, and both texts change together
    // whichever of the two was used.
    void conectarDelMenu()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        QVERIFY(banco.Arrancar());
        banco.Control<QAction>("Conectar")->trigger();
        QVERIFY(banco.Ventana->LlamadaEnCurso());
        QCOMPARE(banco.Control<QPushButton>("Command1")->text(), QStringLiteral("Parar"));
        banco.Segundos(20);
        banco.Control<QAction>("Conectar")->trigger();
        QVERIFY(!banco.Ventana->LlamadaEnCurso());
        QCOMPARE(banco.Control<QAction>("Conectar")->text(), QStringLiteral("Iniciar"));
        QCOMPARE(banco.Registro().count("\r\n"), 1);
    }

    // When the system ends the program nobody may be there to answer, so the call is stored
    // without a question, unlike the user's own closing of the window, and the tray icon is
    // removed.
    void senalDeTerminacion()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Segundos(45);
        // The signal is sent to the test's own process. The window is expected to act on it from
        // the event loop, which QTRY_VERIFY keeps running.
        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
        QTRY_VERIFY(!banco.Ventana->LlamadaEnCurso());
        QVERIFY(banco.Dialogos.Mensajes.isEmpty());
        QCOMPARE(banco.Bandeja.Eliminados, 1);
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:45#,0,11.4,\"Metropolitana\"\r\n"));
    }

    void senalDuranteElAvisoDeRenovacion()
    {
        // SIGTERM while the rollover's message waits: start-up ends cleanly, the logs are as
        // they were, and the next start shows the message again and sets the calls aside.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        const QByteArray concluidas =
            "#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,\"Metropolitana\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), concluidas);
        const QString aviso =
            QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo.");
        // The text picks the box during which the signal is sent; it has to match the message
        // exactly, or no signal goes out and Recibida stays false.
        banco.Dialogos.TerminarDurante = aviso;
        // The window is made later, in Arrancar(), so the callback asks first whether there is
        // one.
        banco.Dialogos.Terminado = [&banco] { return banco.Ventana && banco.Ventana->Terminado(); };

        // False although no file failed: having been told to end counts as not started, and the
        // tray icon is never added.
        QVERIFY(!banco.Arrancar());
        QVERIFY(banco.Dialogos.Recibida);
        QVERIFY(banco.Ventana->Terminado());
        QCOMPARE(banco.Dialogos.Mensajes.size(), 1);
        QCOMPARE(banco.Bandeja.Anadidos, 0);
        QVERIFY(!banco.Timer("Timer2")->isActive());
        QCOMPARE(banco.Registro(), concluidas);

        // A second start on the same files, with the signal switched off. Nothing of the first
        // attempt may have been left half done: the message comes again, the March calls move to
        // the file of old calls, and the log is left empty.
        banco.Ventana.reset();
        banco.Dialogos.TerminarDurante.clear();
        banco.Dialogos.Mensajes.clear();
        QVERIFY(banco.Arrancar());
        QCOMPARE(banco.Dialogos.Mensajes.size(), 1);
        QCOMPARE(banco.Dialogos.Mensajes[0].Texto, aviso);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), concluidas);
        QCOMPARE(banco.Registro(), QByteArray());
        // The new dates are saved by the completed start; the period of March is followed by the
        // whole of April.
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("30/04/1999"));
        QCOMPARE(banco.Bandeja.Anadidos, 1);
    }

    // The same outcome as with SIGTERM, reached through TerminarSesion() directly: the call is
    // stored once, no box is shown and the tray icon goes.
    void finDeSesion()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancar());
        banco.Pulsar();
        banco.Segundos(45);
        banco.Ventana->TerminarSesion();
        QVERIFY(!banco.Ventana->LlamadaEnCurso());
        QVERIFY(banco.Dialogos.Mensajes.isEmpty());
        QCOMPARE(banco.Bandeja.Eliminados, 1);
        QCOMPARE(banco.Registro().count("\r\n"), 1);
    }
};

QTEST_MAIN(PruebaForm1)
#include "PruebaForm1.moc"
