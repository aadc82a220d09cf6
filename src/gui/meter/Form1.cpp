// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Form1.h"

#include "calllog/Form6.h"
#include "common/Colores.h"
#include "common/EncajePantalla.h"
#include "common/EtiquetaCifra.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "common/IconoSvg.h"
#include "common/NombresAccesibles.h"
#include "common/Reloj.h"
#include "history/VentanaHistorial.h"
#include "meter/AcercaDe.h"
#include "meter/Arranque.h"
#include "meter/EstiloBarra.h"
#include "meter/Icono.h"
#include "meter/TemporizadorConTag.h"
#include "period/Form10.h"
#include "platform/AvisoTerminacion.h"
#include "platform/BandejaSistema.h"
#include "platform/Dialogos.h"
#include "platform/NotificacionesEscritorio.h"
#include "platform/OnlineControl.h"
#include "platform/VigiaEnlaces.h"
#include "settings/Ajustes.h"
#include "settings/Form3.h"
#include "tariffs/Festivos.h"
#include "tariffs/Form8.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <cstdio>

namespace {

const QString Iniciar_ = QStringLiteral("Iniciar");

/**
 * On Wayland a client may minimize its window but the compositor never tells it whether the
 * window is minimized, nor lets it bring the window back; Qt forgets the state it asked for.
 */
bool SinEstadoMinimizado()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
const QString Parar_ = QStringLiteral("Parar");
const QString EsperandoConexion = QStringLiteral("Esperando conexión");
const QString ConsejoFondo = QStringLiteral("doble clic para ocultar");
const QString ConsejoTranscurso = QStringLiteral("Progreso del periodo");
/** What a screen reader calls the figures' panel until it knows the band in force. */
const QString NombreFondo = QStringLiteral("Cifras de la llamada");

constexpr int EscalaTranscurso = 1000;
/** The day's check waits for midnight, but never longer than this (a suspend, a clock set). */
constexpr qint64 EsperaDiaMaxima = 3600 * 1000;

/** A caption without the accelerator marks some desktops add by themselves. */
QString SinAceleradores(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

using Urgencia = NotificacionesEscritorio::Urgencia;

/** A notice on the desktop; one of the same class replaces the one still shown. */
void Notificar(const char* clase, const QString& titulo, const QString& resumen,
               const QString& texto, Urgencia nivel, bool abrirRegistro)
{
    NotificacionesEscritorio::Aviso aviso;
    aviso.Clase = QLatin1String(clase);
    aviso.Titulo = titulo;
    aviso.Resumen = resumen;
    aviso.Texto = texto;
    aviso.Nivel = nivel;
    aviso.AbrirRegistro = abrirRegistro;
    NotificacionesEscritorio::Actual().Notificar(aviso);
}

} // namespace

Form1::Form1(QWidget* padre)
    : QMainWindow(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint)
    , m_Contador(new Contador(this))
{
    // The labels' first captions, until a call has figures of its own.
    Contador::Cifras iniciales;
    iniciales.Duracion = QStringLiteral("00:00:00");
    iniciales.Facturados = QStringLiteral("0");
    iniciales.Pesetas = QStringLiteral("0");
    iniciales.Euros = QStringLiteral("0");
    PonerCifras(iniciales);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarimetro 4.0"));
    CrearMenu();
    CrearBarra();
    CrearControles();
    CrearTemporizadores();
    CrearHistorial();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Its size comes from its layout when it is first shown (setVisible): a start hidden in
    // the tray, whose minimized state creates the native window, measures no text for it.
    setAttribute(Qt::WA_Resized);

    connect(m_Contador, &Contador::Avisar, this, &Form1::Mostrar);
    connect(m_Contador, &Contador::Sonar, this,
            [this](const QString& archivo) { Sonido().PlayWave(archivo, 1); });
    connect(m_Contador, &Contador::Notificacion, this,
            [this](const QString& titulo, const QString& texto, Contador::TipoNotificacion tipo) {
                // The log cannot be opened while the call that passed the amount runs.
                if (tipo == Contador::TipoNotificacion::Importe) {
                    Notificar("importe", titulo, QStringLiteral("Importe superado"), texto,
                              Urgencia::Normal, false);
                    // A screen reader hears the amount that set the alert off.
                    NombresAccesibles::Anunciar(Label6);
                }
                // The running call may be lost: the most urgent of the notices.
                else if (tipo == Contador::TipoNotificacion::Respaldo)
                    Notificar("respaldo", titulo, QStringLiteral("Llamada sin respaldo"), texto,
                              Urgencia::Critica, false);
                else if (tipo == Contador::TipoNotificacion::Franja)
                    Notificar("franja", titulo, QStringLiteral("Franja horaria"), texto,
                              Urgencia::Baja, false);
                else
                    Notificar("presupuesto", titulo, QStringLiteral("Presupuesto del periodo"),
                              texto, Urgencia::Normal, true);
            });
    connect(m_Contador, &Contador::Proteccion, this, &Form1::MostrarProteccion);

    connect(qApp, &QCoreApplication::aboutToQuit, this, &Form1::TerminarSesion);
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { TerminarSesion(); });
#endif
}

Form1::~Form1() = default;

void Form1::CrearMenu()
{
    Princi = new QMenu(QStringLiteral("Ver principal"), this);
    Princi->setObjectName(QStringLiteral("Princi"));
    Conectar = Princi->addAction(Iniciar_);
    Conectar->setObjectName(QStringLiteral("Conectar"));
    Princi->addSeparator()->setObjectName(QStringLiteral("sepa"));
    Principal = Princi->addAction(QStringLiteral("Abrir Tarimetro"));
    Principal->setObjectName(QStringLiteral("Principal"));
    Princi->addSeparator()->setObjectName(QStringLiteral("sepa3"));
    volver = Princi->addAction(QStringLiteral("Ninguna opción"));
    volver->setObjectName(QStringLiteral("volver"));
    cerrar = Princi->addAction(QStringLiteral("Cerrar Tarimetro"));
    cerrar->setObjectName(QStringLiteral("cerrar"));

    connect(Conectar, &QAction::triggered, this, &Form1::ConectarClick);
    connect(Principal, &QAction::triggered, this, &Form1::Restaurar);
    connect(cerrar, &QAction::triggered, this, &Form1::Cerrar);
}

void Form1::CrearBarra()
{
    Barra = new QToolBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setMovable(false);
    Barra->setFloatable(false);
    Barra->toggleViewAction()->setVisible(false);
    Barra->setContextMenuPolicy(Qt::PreventContextMenu);
    Barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Barra->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, Barra);

    const auto boton = [this](int indice, const char* nombre, const QString& texto,
                              const QString& icono) {
        QAction* accion =
            Barra->addAction(IconoSvg::Crear(QStringLiteral(":/meter/iconos/") + icono), texto);
        accion->setObjectName(QLatin1String(nombre));
        // The toolbar would drop the " ..." of "Sobre ..." from a derived label.
        accion->setIconText(texto);
        connect(accion, &QAction::triggered, this, [this, indice] { PulsarBarra(indice); });
    };
    boton(1, "BotonOpciones", QStringLiteral("&Opciones"), QStringLiteral("opciones.svg"));
    Barra->addSeparator();
    boton(3, "BotonLlamadas", QStringLiteral("&Llamadas"), QStringLiteral("llamadas.svg"));
    Barra->addSeparator();
    boton(5, "BotonPeriodo", QStringLiteral("&Periodo"), QStringLiteral("periodo.svg"));
    boton(6, "BotonTarifas", QStringLiteral("&Tarifas"), QStringLiteral("tarifas.svg"));
    Barra->addSeparator();
    boton(8, "BotonSobre", QStringLiteral("&Sobre ..."), QStringLiteral("acerca.svg"));
    // Made after the buttons, so that it outlives them.
    auto* estilo = new EstiloBarra;
    estilo->setParent(Barra);
    for (QAction* accion : Barra->actions()) {
        if (!accion->isSeparator())
            Barra->widgetForAction(accion)->setStyle(estilo);
    }
    NombresAccesibles::Barra(Barra, QStringLiteral("Barra de herramientas"));
}

void Form1::CrearControles()
{
    Fondo = new QFrame(this);
    Fondo->setObjectName(QStringLiteral("Fondo"));
    Fondo->setToolTip(ConsejoFondo);
    Fondo->setAccessibleName(NombreFondo);
    Fondo->setAutoFillBackground(true);
    // A client area 4230 twips wide.
    Fondo->setMinimumWidth(qRound(4230 * logicalDpiX() / 1440.0));
    Fondo->installEventFilter(this);
    setCentralWidget(Fondo);

    // A figure is read by a screen reader with its caption, and says nothing by itself as it
    // changes every second; the captions are read without the dots that lead the eye on.
    const auto etiqueta = [this](const char* nombre, const QString& texto, Qt::Alignment lado,
                                 const char* cifraDe = nullptr) {
        QLabel* label = cifraDe ? new EtiquetaCifra(QString::fromUtf8(cifraDe), texto, Fondo)
                                : new QLabel(texto, Fondo);
        if (!cifraDe)
            label->setAccessibleName(texto.section(QStringLiteral(" ."), 0, 0).trimmed());
        label->setObjectName(QLatin1String(nombre));
        label->setAlignment(lado | Qt::AlignVCenter);
        return label;
    };
    Label8 =
        etiqueta("Label8", QStringLiteral("Segundos facturados ..............."), Qt::AlignLeft);
    Label2 = etiqueta("Label2", QStringLiteral("0"), Qt::AlignRight, "Segundos facturados");
    Label5 = etiqueta("Label5", QStringLiteral("Importe en euros ......................"),
                      Qt::AlignLeft);
    Label1 = etiqueta("Label1", QStringLiteral("0"), Qt::AlignRight, "Importe en euros");
    Label4 =
        etiqueta("Label4", QStringLiteral("Importe en pesetas  ................."), Qt::AlignLeft);
    Label6 = etiqueta("Label6", QStringLiteral("0"), Qt::AlignRight, "Importe en pesetas");
    Label3 = etiqueta("Label3", QStringLiteral("Duración .................................."),
                      Qt::AlignLeft);
    Label7 = etiqueta("Label7", QStringLiteral("00:00:00"), Qt::AlignRight, "Duración");

    auto* cifras = new QGridLayout;
    cifras->setHorizontalSpacing(12);
    cifras->setVerticalSpacing(2);
    cifras->setColumnStretch(0, 1);
    cifras->addWidget(Label8, 0, 0);
    cifras->addWidget(Label2, 0, 1);
    cifras->addWidget(Label5, 1, 0);
    cifras->addWidget(Label1, 1, 1);
    cifras->addWidget(Label4, 2, 0);
    cifras->addWidget(Label6, 2, 1);
    cifras->addWidget(Label3, 3, 0);
    cifras->addWidget(Label7, 3, 1);

    Transcurso = new QProgressBar(Fondo);
    Transcurso->setObjectName(QStringLiteral("Transcurso"));
    Transcurso->setToolTip(ConsejoTranscurso);
    Transcurso->setRange(0, EscalaTranscurso);
    Transcurso->setValue(0);
    Transcurso->setTextVisible(false);
    Transcurso->setFixedHeight(9);

    Command1 = new QPushButton(Iniciar_, Fondo);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);

    auto* columna = new QVBoxLayout(Fondo);
    columna->setContentsMargins(12, 16, 12, 8);
    columna->setSpacing(10);
    columna->addLayout(cifras);
    columna->addSpacing(6);
    columna->addWidget(Transcurso);
    columna->addWidget(Command1);

    // The status bar itself comes when the window is first shown (CrearBarraEstado).
    const auto panel = [this](const char* nombre, const char* cifraDe = nullptr) {
        QLabel* label = cifraDe ? new EtiquetaCifra(QString::fromUtf8(cifraDe), QString(), this)
                                : new QLabel(this);
        label->setObjectName(QLatin1String(nombre));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    Panel1 = panel("Panel1", "Hora");
    Panel2 = panel("Panel2", "Fecha");
    Panel3 = panel("Panel3", "Tarifa");
    // Shown only while the running call cannot be kept on disk.
    PanelRespaldo = panel("PanelRespaldo");
    PanelRespaldo->setText(QStringLiteral("Sin respaldo"));
    PanelRespaldo->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    PanelRespaldo->hide();
}

void Form1::CrearBarraEstado()
{
    // A status bar lays itself out as soon as it exists, measuring text, and the first text
    // measured loads the fonts: a start hidden in the tray needs none.
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    for (QLabel* panel : {Panel1, Panel2, Panel3})
        Status->addPermanentWidget(panel, 1);
    Status->addPermanentWidget(PanelRespaldo, 0);
    PanelRespaldo->setVisible(!m_Contador->Protegida());
    setStatusBar(Status);
}

void Form1::EncajarBarra()
{
    // Half a point at a time, down to four fifths of the font: a font that does not fit even
    // then widens the window, so that no caption is ever cut.
    const int ancho = Fondo->minimumWidth();
    QFont letra = Barra->font();
    const qreal minimo = letra.pointSizeF() * 0.8;
    if (minimo <= 0)
        return;
    while (Barra->sizeHint().width() > ancho && letra.pointSizeF() - 0.5 >= minimo) {
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
        Barra->setFont(letra);
    }
}

void Form1::CrearHistorial()
{
    // Reached from places that change nothing of the window's look: the period bar's
    // context menu and a key.
    m_MenuTranscurso = new QMenu(this);
    m_MenuTranscurso->setObjectName(QStringLiteral("MenuTranscurso"));
    // The key is the window's own (below): the menu only names it.
    QAction* historial = m_MenuTranscurso->addAction(
        QStringLiteral("Historial de periodos...\t") +
        QKeySequence(Qt::CTRL | Qt::Key_H).toString(QKeySequence::NativeText));
    historial->setObjectName(QStringLiteral("Historial"));
    connect(historial, &QAction::triggered, this, &Form1::AbrirHistorial);
    Transcurso->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Transcurso, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        m_MenuTranscurso->popup(Transcurso->mapToGlobal(punto));
    });
    auto* atajo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    atajo->setObjectName(QStringLiteral("AtajoHistorial"));
    connect(atajo, &QShortcut::activated, this, &Form1::AbrirHistorial);
}

void Form1::CrearTemporizadores()
{
    const auto temporizador = [this](const char* nombre, int intervalo, void (Form1::*accion)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(nombre));
        timer->setInterval(intervalo);
        connect(timer, &QTimer::timeout, this, accion);
        return timer;
    };
    Timer1 = temporizador("Timer1", 1000, &Form1::TickTimer1);
    Timer2 = temporizador("Timer2", 1000, &Form1::Timer2Timer);
    Timer3 = temporizador("Timer3", 100, &Form1::Timer3Timer);
    Timer4 = temporizador("Timer4", 100, &Form1::Timer4Timer);
    // Its Tag, which remembers the icon shown last, changes at every blink.
    Timer5 = new TemporizadorConTag(this);
    Timer5->setObjectName(QStringLiteral("Timer5"));
    Timer5->setInterval(500);
    connect(Timer5, &QTimer::timeout, this, &Form1::Timer5Timer);
    // Precise, so that the ticks keep their phase and TickTimer1 can gather the others.
    for (QTimer* timer : {Timer1, Timer2, static_cast<QTimer*>(Timer5)})
        timer->setTimerType(Qt::PreciseTimer);
    CambioDia = temporizador("CambioDia", 0, &Form1::CambioDiaTimer);
    CambioDia->setSingleShot(true);
    CambioDia->setTimerType(Qt::VeryCoarseTimer);
    // The kernel's link news run the detection handlers at once; Timer3/Timer4 are then
    // only a slow safety net, and poll every 100 ms again if the news stop.
    m_Vigia = new VigiaEnlaces(this);
    connect(m_Vigia, &VigiaEnlaces::CambioEnlaces, this, [this] {
        if (Timer3->isActive())
            Timer3Timer();
        else if (Timer4->isActive())
            Timer4Timer();
    });
    connect(m_Vigia, &VigiaEnlaces::DejoDeFuncionar, this, [this] {
        Timer3->setInterval(100);
        Timer4->setInterval(100);
    });
}

bool Form1::Arrancar()
{
    // Before the first message box of start-up: a session that ends while one waits must
    // find the program listening.
    if (!m_Aviso) {
        m_Aviso = new AvisoTerminacion(this);
        connect(m_Aviso, &AvisoTerminacion::TerminacionPedida, this, &Form1::TerminarSesion);
    }
    setWindowTitle(General::TituloVersion());
    m_Arrancando = true;
    Arranque arranque(*m_Contador);
    const bool arrancado = arranque.Arrancar();
    m_Arrancando = false;
    if (!arrancado || Terminado())
        return false;

    if (Arranque::DeteccionAlArrancar())
        PonerDeteccion(true);

    AplicarModoInicial(Ajustes::Leer(Ajuste::AlAbrir));

    connect(&BandejaSistema::Actual(), &BandejaSistema::DobleClic, this, &Form1::Restaurar,
            Qt::UniqueConnection);
    connect(&NotificacionesEscritorio::Actual(), &NotificacionesEscritorio::RegistroPedido, this,
            &Form1::AbrirRegistroAvisado, Qt::UniqueConnection);
    m_LineaBandeja = LineaBandeja();
    Icono::PonerIcono(Princi, Icono::IconoReposo(), ConsejoBandeja(), m_LineaBandeja);
    // After the icon: without a notification service the notice is shown beside it.
    if (arranque.PrimeraVez())
        Notificar("primera-vez", QStringLiteral("Tarimetro"),
                  QStringLiteral("Tarimetro sigue en marcha"), Arranque::TextoPrimeraVez(),
                  Urgencia::Normal, false);

    PintarTranscurso(arranque.ProgresoArranque());
    m_Contador->RecargarFestivos();
    RevisarPresupuesto();

    // Filled once even when hidden; from now on only while it can be seen.
    Timer2Timer();
    if (SeVe())
        Timer2->start();
    ArmarCambioDia();
    return true;
}

void Form1::MostrarProteccion(bool protegida, const QString& motivo)
{
    // Before the window is first shown there is no status bar yet: it takes the state then.
    if (Status)
        PanelRespaldo->setVisible(!protegida);
    PanelRespaldo->setToolTip(
        protegida ? QString()
                  : QStringLiteral("La llamada en curso no se puede guardar en el disco: si "
                                   "Tarimetro termina de repente, se perderá.\n%1")
                        .arg(motivo));
}

void Form1::PonerIconoVentana()
{
    // A native window draws its icon from the SVG at four sizes as soon as it has one: only
    // when a window of the program is to be seen, not for a start hidden in the tray.
    if (m_ConIcono)
        return;
    m_ConIcono = true;
    setWindowIcon(QIcon(QStringLiteral(":/meter/iconos/tarimetro.svg")));
}

void Form1::Mostrar(Contador::TipoAviso tipo, const QString& texto)
{
    // The box takes the icon of its parent.
    PonerIconoVentana();
    Dialogos::Actual().Mensaje(this,
                               tipo == Contador::TipoAviso::Critico ? QMessageBox::Critical
                                                                    : QMessageBox::Information,
                               QString(), texto);
}

bool Form1::LlamadaEnCurso() const
{
    return Timer1->isActive();
}

void Form1::setVisible(bool visible)
{
    const bool antes = isVisible();
    if (visible)
        PonerIconoVentana();
    else
        m_MinimizarAlMapear = false;
    if (visible && !m_Centrada) {
        m_Centrada = true;
        CrearBarraEstado();
        EncajarBarra();
        adjustSize();
        EncajePantalla::CentrarAntesDeMostrar(this);
    }
    QMainWindow::setVisible(visible);
    // The window system says when the window reaches the screen or leaves it: a window
    // shown minimized stays on the screen where no window manager takes it away.
    if (QWindow* nativa = windowHandle(); nativa && nativa != m_Nativa) {
        m_Nativa = nativa;
        nativa->installEventFilter(this);
    }
    if (isVisible() != antes)
        Refrescar();
}

void Form1::changeEvent(QEvent* evento)
{
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::WindowStateChange) {
        if (m_MinimizarAlMapear) {
            m_MinimizarAlMapear = false;
            if (isVisible() && !isMinimized()) {
                Minimizar();
                return;
            }
        }
        Refrescar();
    }
    // The keyboard comes only to a window on the screen: the user has brought it back.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && m_Minimizada) {
        m_Minimizada = false;
        Refrescar();
    }
}

bool Form1::Minimizada() const
{
    return isMinimized() || (m_Minimizada && SinEstadoMinimizado());
}

bool Form1::SeVe() const
{
    if (!isVisible())
        return false;
    if (!isMinimized())
        return true;
    // A window manager unmaps a minimized window. Without one (or with one that keeps it
    // up) the window stays where it was put, and the window system exposes it. The
    // platforms that draw nothing expose every window they are asked to show.
    static const bool sinPantalla = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                    QGuiApplication::platformName() == QLatin1String("minimal");
    return !sinPantalla && m_Nativa && m_Nativa->isExposed();
}

void Form1::Refrescar()
{
    if (Terminado())
        return;
    if (!SeVe()) {
        Timer2->stop();
        // Minimized, the window still has a caption and figures (drawn when it comes back).
        if (!isVisible())
            return;
    }
    MostrarCifras(m_Cifras);
    // Until its first tick a call leaves the caption alone, as the ticks do.
    if (Timer1->isActive() && m_Tictac)
        PonerTitulo();
    if (Timer1->isActive())
        SeguirPresupuesto();
    if (SeVe() && !Timer2->isActive()) {
        Timer2Timer();
        Timer2->start();
    }
}

// ---------------------------------------------------------------------------
// Start, tick and stop

void Form1::Command1Click()
{
    const QString titulo = SinAceleradores(Command1->text());
    if (titulo == Iniciar_)
        Iniciar();
    else if (titulo == Parar_)
        Parar(true);
}

void Form1::ConectarClick()
{
    Command1Click();
}

void Form1::Iniciar()
{
    Command1->setText(Parar_);
    Conectar->setText(Parar_);
    m_Contador->Iniciar();
    m_Tictac = false;
    Timer1->start();
    AplicarModo(Ajustes::Leer(Ajuste::AlConectar));
    m_Contador->SonarInicio();
    Timer5->start();
}

void Form1::Timer1Timer()
{
    // The meter ticks whatever the window shows: the checkpoint and the alerts need it.
    PonerCifras(m_Contador->Tick());
    m_Tictac = Timer1->isActive();
    if (isVisible()) {
        MostrarCifras(m_Cifras);
        PonerTitulo();
    }
    SeguirPresupuesto();
    Icono::CambiarConsejo(ConsejoBandeja(), m_LineaBandeja);
}

void Form1::TickTimer1()
{
    Timer1Timer();
    // One wake-up a second for all that changes each second: a blink due in the second
    // half of its interval is given now (and the blinking keeps this phase), and the
    // status bar is refreshed here instead of by Timer2 a moment later.
    if (Timer5->isActive() && Timer5->remainingTime() <= Timer5->interval() / 2) {
        Timer5Timer();
        Timer5->start();
    }
    if (Timer2->isActive()) {
        Timer2Timer();
        Timer2->start();
    }
}

void Form1::MostrarCifras(const Contador::Cifras& cifras)
{
    Label7->setText(cifras.Duracion);
    Label6->setText(cifras.Pesetas);
    Label2->setText(cifras.Facturados);
    Label1->setText(cifras.Euros);
}

void Form1::PonerTitulo()
{
    if (Minimizada()) {
        setWindowTitle(m_Cifras.Duracion + QStringLiteral("    ") + m_Cifras.Facturados +
                       QStringLiteral(" \"   ") + m_Cifras.Pesetas + QStringLiteral(" pts"));
    } else {
        setWindowTitle(General::TituloVersion());
    }
}

void Form1::PonerCifras(const Contador::Cifras& cifras)
{
    m_Cifras = cifras;
    // Written once for each new figures: the blink gives it to the tray twice a second.
    const QLatin1String conectado("Conectado:   "), espacios("   "), segundos(" segundos   "),
        pesetas(" pesetas");
    QString consejo;
    consejo.reserve(conectado.size() + cifras.Duracion.size() + espacios.size() +
                    cifras.Facturados.size() + segundos.size() + cifras.Pesetas.size() +
                    pesetas.size());
    consejo.append(conectado).append(cifras.Duracion).append(espacios);
    consejo.append(cifras.Facturados).append(segundos).append(cifras.Pesetas).append(pesetas);
    m_ConsejoLlamada = consejo;
}

QString Form1::ConsejoBandeja() const
{
    if (!Timer1->isActive())
        return EsperandoConexion;
    return m_ConsejoLlamada;
}

void Form1::Parar(bool avisos)
{
    Command1->setText(Iniciar_);
    Conectar->setText(Iniciar_);
    setWindowTitle(General::TituloVersion());

    Timer1->stop();
    // The call Timer4 watched is over, however it ended.
    Timer4->stop();
    m_Contador->Parar(avisos);
    PonerCifras(m_Contador->CifrasActuales());
    if (isVisible())
        MostrarCifras(m_Cifras);
    // The figures the call ended with, told once to a screen reader.
    for (QLabel* cifra : {Label7, Label2, Label6, Label1})
        NombresAccesibles::Anunciar(cifra);

    Timer5->stop();
    if (avisos) {
        AplicarModo(Ajustes::Leer(Ajuste::AlAbrir));
        // Hidden in the notification area, the window would never show what the call cost;
        // back on the screen it shows it itself.
        if (isHidden())
            Notificar("llamada", QStringLiteral("Tarimetro"), QStringLiteral("Llamada terminada"),
                      m_Contador->TextoLlamadaTerminada(), Urgencia::Baja, true);
        RevisarPresupuesto();
    }
    m_LineaBandeja = LineaBandeja();
    Icono::CambiarIcono(Icono::IconoReposo(), ConsejoBandeja(), m_LineaBandeja);
}

CSSound& Form1::Sonido()
{
    if (!m_Sonido)
        m_Sonido = std::make_unique<CSSound>();
    return *m_Sonido;
}

// ---------------------------------------------------------------------------
// Window modes, tray and toolbar

void Form1::AplicarModo(const QString& modo)
{
    if (modo == QLatin1String("Normal")) {
        QuitarMinimizado(true);
        show();
    } else if (modo == QLatin1String("Minimizado")) {
        MostrarMinimizada();
    } else if (modo == QLatin1String("Mini Icono")) {
        // Qt makes the native window to minimize it: a window not made yet (hidden in the
        // tray since start-up) only notes the state, and takes it when it is first shown.
        if (windowHandle())
            Minimizar();
        else
            overrideWindowState(windowState() | Qt::WindowMinimized);
        Ocultar();
    }
}

void Form1::AplicarModoInicial(const QString& modo)
{
    if (modo == QLatin1String("Normal") || modo == QLatin1String("Minimizado") ||
        modo == QLatin1String("Mini Icono"))
        AplicarModo(modo);
    else
        show();
}

void Form1::Ocultar()
{
    // Without a notification area a hidden window could never come back.
    if (BandejaSistema::Actual().Disponible()) {
        hide();
    } else {
        MostrarMinimizada();
    }
}

void Form1::MostrarMinimizada()
{
    Minimizar();
    // A window manager maps a window in the state it finds in its hints, which Qt writes
    // normal whatever state the window was given while it was hidden: it is minimized again
    // once the window manager has said how it mapped it.
    m_MinimizarAlMapear = isHidden();
    show();
}

void Form1::AbrirRegistroAvisado()
{
    if (Terminado())
        return;
    // A window of the program is open already: it is the one the user is shown.
    if (QWidget* abierta = QApplication::activeModalWidget()) {
        abierta->raise();
        abierta->activateWindow();
        return;
    }
    PulsarBarra(3);
}

void Form1::Minimizar()
{
    setWindowState(windowState() | Qt::WindowMinimized);
    m_Minimizada = true;
}

void Form1::QuitarMinimizado(bool tambienMaximizada)
{
    if (Minimizada() && isVisible() && SinEstadoMinimizado())
        hide();
    m_Minimizada = false;
    m_MinimizarAlMapear = false;
    setWindowState(windowState() & ~(tambienMaximizada ? Qt::WindowMinimized | Qt::WindowMaximized
                                                       : Qt::WindowMinimized));
}

void Form1::Restaurar()
{
    QuitarMinimizado(false);
    show();
    raise();
    activateWindow();
}

bool Form1::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_Nativa && evento->type() == QEvent::Expose) {
        Refrescar();
        return false;
    }
    if (objeto == Fondo && evento->type() == QEvent::MouseButtonDblClick) {
        if (BandejaSistema::Actual().Disponible())
            hide();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void Form1::Timer2Timer()
{
    const QDateTime ahora = Reloj::Actual().Ahora();
    Panel1->setText(Formatos::TextoHora(ahora.time()));
    Panel2->setText(Formatos::TextoFecha(ahora.date()));
    Panel3->setText(Tarifas::Tarifa);
    const int dia = Festivos::DiaDeTarifa(ahora.date(), m_Contador->FestivosVigentes());
    const quint32 color = Tarifas::ColorFranja(static_cast<quint8>(ahora.time().hour()),
                                               static_cast<quint8>(dia), Tarifas::Tarifa);
    // A new palette repaints Fondo and every figure on it: only when the band changes.
    if (color != m_ColorFondo) {
        m_ColorFondo = color;
        QPalette paleta;
        if (color != 0) {
            paleta.setColor(QPalette::Window, Colores::DesdeBgr(color));
            // The bands are light colours: dark text whatever the desktop's theme.
            paleta.setColor(QPalette::WindowText, Qt::black);
        }
        Fondo->setPalette(paleta);
    }
    PonerConsejosFranja(ahora);
    if (m_Contador->ComprobarDia())
        PonerConsejoTranscurso();
}

void Form1::PonerConsejosFranja(const QDateTime& ahora)
{
    const QString franja = m_Contador->TextoFranja(ahora);
    if (franja == m_Franja)
        return;
    m_Franja = franja;
    Fondo->setToolTip(franja.isEmpty() ? ConsejoFondo : ConsejoFondo + QLatin1Char('\n') + franja);
    // A screen reader is told of the new band once, by the panel's name.
    Fondo->setAccessibleName(franja.isEmpty() ? NombreFondo
                                              : NombreFondo + QStringLiteral(": ") +
                                                    franja.section(QLatin1Char('\n'), 0, 0));
    for (QLabel* cifra : {Label1, Label2, Label6, Label7})
        cifra->setToolTip(franja);
    Panel3->setToolTip(franja);
}

void Form1::RevisarPresupuesto()
{
    m_Contador->ComprobarPresupuesto();
    PonerConsejoTranscurso();
}

void Form1::PonerConsejoTranscurso()
{
    PonerConsejoBarra();
    // During a call the ticks and the blink give the tray its tooltip, line included.
    m_RevisionLinea = m_Contador->RevisionPresupuesto();
    m_LineaBandeja = LineaBandeja();
    if (!Timer1->isActive() && BandejaSistema::Actual().Disponible())
        Icono::CambiarConsejo(ConsejoBandeja(), m_LineaBandeja);
}

void Form1::PonerConsejoBarra()
{
    m_RevisionBarra = m_Contador->RevisionPresupuesto();
    const QString presupuesto = Presupuesto::TextoBarra(m_Contador->CifrasPresupuesto());
    const QString consejo = presupuesto.isEmpty()
                                ? ConsejoTranscurso
                                : ConsejoTranscurso + QLatin1Char('\n') + presupuesto;
    if (Transcurso->toolTip() != consejo)
        Transcurso->setToolTip(consejo);
}

void Form1::SeguirPresupuesto()
{
    const quint64 revision = m_Contador->RevisionPresupuesto();
    if (revision != m_RevisionLinea) {
        m_RevisionLinea = revision;
        m_LineaBandeja = LineaBandeja();
    }
    // Hidden, the bar is left alone: it is brought up to date when it is shown.
    if (revision != m_RevisionBarra && isVisible())
        PonerConsejoBarra();
}

QString Form1::LineaBandeja() const
{
    return Presupuesto::TextoBandeja(m_Contador->CifrasPresupuesto());
}

void Form1::AbrirHistorial()
{
    if (Timer1->isActive()) {
        Dialogos::Actual().Pitar();
        return;
    }
    VentanaHistorial historial(this);
    historial.exec();
    // A period shown in "Llamadas registradas" may have been the current one, and edited.
    RevisarPresupuesto();
}

void Form1::Timer5Timer()
{
    static const QString Uno = QStringLiteral("1");
    static const QString Dos = QStringLiteral("2");
    QIcon icono;
    if (Timer5->Tag() != Uno) {
        Timer5->PonerTag(Uno);
        icono = Icono::IconoParpadeo();
    } else {
        Timer5->PonerTag(Dos);
        icono = Icono::IconoReposo();
    }
    // The tooltip changes with the figures, once a second: the tray is given only the picture.
    Icono::CambiarIcono(icono, ConsejoBandeja(), m_LineaBandeja);
}

void Form1::CambioDiaTimer()
{
    if (m_Contador->ComprobarDia())
        PonerConsejoTranscurso();
    ArmarCambioDia();
}

void Form1::ArmarCambioDia()
{
    if (Terminado())
        return;
    const QDateTime ahora = Reloj::Actual().Ahora();
    const QDateTime medianoche(ahora.date().addDays(1), QTime(0, 0));
    // A second past midnight: a coarse timer may come a little early.
    const qint64 espera = qBound(qint64(1000), ahora.msecsTo(medianoche) + 1000, EsperaDiaMaxima);
    CambioDia->start(static_cast<int>(espera));
}

void Form1::PulsarBarra(int indice)
{
    PonerIconoVentana();
    if (indice == 8) {
        General::AcercaDe(this);
        return;
    }
    if (indice != 1 && indice != 3 && indice != 5 && indice != 6)
        return;
    if (Timer1->isActive()) {
        Dialogos::Actual().Pitar();
        return;
    }
    switch (indice) {
    case 1: {
        // The options window shows the values the meter holds, as stored now.
        m_Contador->RecargarCalculo();
        Form3 opciones(this);
        connect(&opciones, &Form3::DeteccionCambiada, this, &Form1::PonerDeteccion);
        connect(&opciones, &Form3::CalculoCambiado, m_Contador, &Contador::PonerCalculo);
        opciones.exec();
        m_Contador->RecargarFestivos();
        RevisarPresupuesto();
        Timer2Timer();
        break;
    }
    case 3: {
        Form6 llamadas(this, Tarifas::Tarifa);
        llamadas.exec();
        RevisarPresupuesto();
        break;
    }
    case 5: {
        Form10 periodo(this);
        connect(&periodo, &Form10::PeriodoCambiado, this, &Form1::DibujarTranscurso);
        periodo.exec();
        RevisarPresupuesto();
        break;
    }
    case 6: {
        Form8 tarifas(this);
        connect(&tarifas, &Form8::TarifaCambiada, m_Contador, &Contador::PonerTarifa);
        tarifas.exec();
        Timer2Timer();
        break;
    }
    default:
        break;
    }
}

void Form1::DibujarTranscurso()
{
    PintarTranscurso(Arranque::ProgresoPeriodo());
}

void Form1::PintarTranscurso(std::optional<double> progreso)
{
    const double parte = progreso ? qBound(0.0, *progreso, 100.0) : 0.0;
    Transcurso->setValue(qRound(parte / 100.0 * EscalaTranscurso));
    // A screen reader reads the bar as the eye does: how far the period has gone, and its dates.
    QString nombre = ConsejoTranscurso;
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Ajuste::FechaInicio);
    const std::optional<QDate> final = Ajustes::LeerFecha(Ajuste::FechaFinal);
    if (progreso && inicio && final)
        nombre += QStringLiteral(": %1 %, del %2 al %3")
                      .arg(QString::number(qFloor(parte)), Formatos::TextoFecha(*inicio),
                           Formatos::TextoFecha(*final));
    if (Transcurso->accessibleName() != nombre)
        Transcurso->setAccessibleName(nombre);
}

// ---------------------------------------------------------------------------
// Automatic detection

void Form1::PonerDeteccion(bool activa)
{
    m_Deteccion = activa;
    // Timer4 is left alone: a detected call goes on being watched and ends with its link.
    if (activa) {
        Timer3->setInterval(m_Vigia->Funciona() ? VigiaEnlaces::IntervaloSeguridad : 100);
        Timer4->setInterval(Timer3->interval());
        if (!Timer4->isActive())
            Timer3->start();
        // No news come for a link that is already up: one look as soon as polling would take.
        QTimer::singleShot(100, this, [this] { emit m_Vigia->CambioEnlaces(); });
    } else {
        Timer3->stop();
    }
    Command1->setEnabled(!activa);
    Conectar->setEnabled(!activa);
}

void Form1::Timer3Timer()
{
    Conectado = OnlineControl::Actual().Connected();
    if (Conectado) {
        Command1Click();
        Timer3->stop();
        Timer4->start();
    }
}

void Form1::Timer4Timer()
{
    Conectado = OnlineControl::Actual().Connected();
    if (!Conectado) {
        Command1Click();
        Timer4->stop();
        // Switched off during the call: the next connection is not waited for.
        if (m_Deteccion)
            Timer3->start();
    }
}

// ---------------------------------------------------------------------------
// Shutdown

bool Form1::PuedeSalir()
{
    PonerIconoVentana();
    for (const Contador::Pregunta& pregunta : m_Contador->PreguntasDeSalida()) {
        const QMessageBox::StandardButton respuesta =
            Dialogos::Actual().Mensaje(this, QMessageBox::Question, QString(), pregunta.Texto,
                                       QMessageBox::Yes | QMessageBox::No,
                                       pregunta.SiPorDefecto ? QMessageBox::Yes : QMessageBox::No);
        if (respuesta != QMessageBox::Yes)
            return false;
    }
    return true;
}

void Form1::closeEvent(QCloseEvent* evento)
{
    if (Terminado()) {
        evento->accept();
        return;
    }
    if (!PuedeSalir()) {
        evento->ignore();
        return;
    }
    evento->accept();
    Terminar();
}

void Form1::Cerrar()
{
    if (Terminado() || !PuedeSalir())
        return;
    Terminar();
    close();
}

void Form1::TerminarSesion()
{
    if (Terminado())
        return;
    if (Timer1->isActive())
        Parar(false);
    const Resultado guardadas = m_Contador->TerminarSesion();
    // Nobody is there to read a box: the calls lost are named where a log of the session goes.
    if (!guardadas.Correcta)
        std::fprintf(stderr, "%s\n", qPrintable(guardadas.Motivo));
    Terminar();
    close();
    // A window or box open (options, a question, the log) holds an event loop of its own
    // that quit() may leave running: each is closed, the innermost first, so that main ends.
    // Before the main loop runs this is also what stops start-up at the box it waits on.
    for (int vueltas = 0; vueltas < 32; ++vueltas) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        // close() lets a message box answer with its Esc button, never with Yes.
        modal->close();
        if (auto* dialogo = qobject_cast<QDialog*>(modal); dialogo && dialogo->isVisible())
            dialogo->reject();
        else if (modal->isVisible())
            modal->hide();
    }
    // Unlike quit(), a window that refuses to close cannot hold this back.
    QCoreApplication::exit(guardadas.Correcta ? 0 : 1);
}

void Form1::Terminar()
{
    m_Contador->Salir();
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    Timer4->stop();
    Timer5->stop();
    CambioDia->stop();
    Icono::QuitarIcono();
    QCoreApplication::quit();
}
