// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Form1.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "common/Dialogos.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "meter/AcercaDe.h"
#include "meter/AvisoTerminacion.h"
#include "meter/BandejaSistema.h"
#include "meter/Icono.h"
#include "meter/OnlineControl.h"
#include "meter/RegistroLlamada.h"
#include "meter/Renovacion.h"
#include "meter/VigiaEnlaces.h"
#include "period/Form10.h"
#include "settings/Ajustes.h"
#include "settings/Form3.h"
#include "tariffs/Form8.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <cstdio>
#include <limits>

namespace {

const QString Iniciar_ = QStringLiteral("Iniciar");
const QString Parar_ = QStringLiteral("Parar");
const QString EsperandoConexion = QStringLiteral("Esperando conexión");

const QString Datos = QStringLiteral("Datos");
const QString Opciones = QStringLiteral("Opciones");
const QString Sonidos = QStringLiteral("Sonidos");
const QString SeccionTarifas = QStringLiteral("Tarifas");

constexpr int EscalaTranscurso = 1000;

/** The current moment to the whole second. */
QDateTime AhoraEntero()
{
    const QDateTime ahora = Reloj::Actual().Ahora();
    return ahora.addMSecs(-ahora.time().msec());
}

/** A caption without the accelerator marks some desktops add by themselves. */
QString SinAceleradores(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

/** &H00BBGGRR to a colour. */
QColor ColorDesdeBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

/** The resident memory of this process in KiB, from /proc/self/status. */
QByteArray MemoriaResidente()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArrayLiteral("0");
    const QList<QByteArray> lineas = estado.readAll().split('\n');
    for (const QByteArray& linea : lineas) {
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0);
    }
    return QByteArrayLiteral("0");
}

} // namespace

Form1::Form1(QWidget* padre)
    : QMainWindow(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarimetro 4.0"));
    setWindowIcon(QIcon(QStringLiteral(":/meter/iconos/tarimetro.svg")));
    CrearMenu();
    CrearBarra();
    CrearControles();
    CrearTemporizadores();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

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
        QAction* accion = Barra->addAction(QIcon(QStringLiteral(":/meter/iconos/") + icono), texto);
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
}

void Form1::CrearControles()
{
    Fondo = new QFrame(this);
    Fondo->setObjectName(QStringLiteral("Fondo"));
    Fondo->setToolTip(QStringLiteral("doble clic para ocultar"));
    Fondo->setAutoFillBackground(true);
    Fondo->setMinimumWidth(282);
    Fondo->installEventFilter(this);
    setCentralWidget(Fondo);

    const auto etiqueta = [this](const char* nombre, const QString& texto, Qt::Alignment lado) {
        auto* label = new QLabel(texto, Fondo);
        label->setObjectName(QLatin1String(nombre));
        label->setAlignment(lado | Qt::AlignVCenter);
        return label;
    };
    Label8 =
        etiqueta("Label8", QStringLiteral("Segundos facturados ..............."), Qt::AlignLeft);
    Label2 = etiqueta("Label2", QStringLiteral("0"), Qt::AlignRight);
    Label5 = etiqueta("Label5", QStringLiteral("Importe en euros ......................"),
                      Qt::AlignLeft);
    Label1 = etiqueta("Label1", QStringLiteral("0"), Qt::AlignRight);
    Label4 =
        etiqueta("Label4", QStringLiteral("Importe en pesetas  ................."), Qt::AlignLeft);
    Label6 = etiqueta("Label6", QStringLiteral("0"), Qt::AlignRight);
    Label3 = etiqueta("Label3", QStringLiteral("Duración .................................."),
                      Qt::AlignLeft);
    Label7 = etiqueta("Label7", QStringLiteral("00:00:00"), Qt::AlignRight);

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
    Transcurso->setToolTip(QStringLiteral("Progreso del periodo"));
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

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    const auto panel = [this](const char* nombre, int estirar) {
        auto* label = new QLabel(Status);
        label->setObjectName(QLatin1String(nombre));
        label->setAlignment(Qt::AlignCenter);
        Status->addPermanentWidget(label, estirar);
        return label;
    };
    Panel1 = panel("Panel1", 1);
    Panel2 = panel("Panel2", 1);
    Panel3 = panel("Panel3", 1);
    setStatusBar(Status);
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
    Timer1 = temporizador("Timer1", 1000, &Form1::Timer1Timer);
    Timer2 = temporizador("Timer2", 1000, &Form1::Timer2Timer);
    Timer3 = temporizador("Timer3", 100, &Form1::Timer3Timer);
    Timer4 = temporizador("Timer4", 100, &Form1::Timer4Timer);
    Timer5 = temporizador("Timer5", 500, &Form1::Timer5Timer);
    Timer5->setProperty("Tag", QString());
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
    const QDate hoy = Reloj::Actual().Hoy();
    // The repair creates a missing log; a rollover must still know it was missing.
    const bool habiaRegistro = QFileInfo::exists(Rutas::ArchivoLlamadas());
    Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(hoy);

    const std::optional<QDate> inicio = Ajustes::LeerFecha(Datos, QStringLiteral("FechaInicio"));
    const std::optional<QDate> final = Ajustes::LeerFecha(Datos, QStringLiteral("FechaFinal"));
    const std::optional<quint8> iva = Ajustes::LeerByte(Opciones, QStringLiteral("IVA"));
    const std::optional<quint8> cuantoIva =
        Ajustes::LeerByte(Opciones, QStringLiteral("CuantoIVA"));
    const std::optional<quint8> negociacion =
        Ajustes::LeerByte(Opciones, QStringLiteral("Negociacion"));
    if (!inicio || !final || !iva || !cuantoIva || !negociacion) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se han podido leer los ajustes de Tarimetro, ni siquiera después "
                           "de restablecer sus valores iniciales.\n"
                           "Compruebe que se puede escribir en el archivo \"%1\".\n\n"
                           "El programa no puede iniciarse.")
                .arg(Rutas::ArchivoAjustes()));
        return false;
    }
    Tarifas::IVA = *iva;
    Tarifas::CuantoIVA = *cuantoIva;
    Tarifas::Negociacion = *negociacion;
    Tarifas::Tarifa = Ajustes::Leer(SeccionTarifas, QStringLiteral("Tarifa"));

    setWindowTitle(General::TituloVersion());

    if (!reparacion.PrimeraVez && !reparacion.Claves.isEmpty()) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Information, QString(),
            QStringLiteral("Algunos ajustes guardados no se podían leer y se han restablecido "
                           "a sus valores iniciales:\n%1")
                .arg(reparacion.Claves.join(QStringLiteral(", "))));
    }

    RenovarPeriodo(hoy, habiaRegistro);

    if (Ajustes::LeerByte(Opciones, QStringLiteral("AutoSINO")) == quint8(1))
        PonerDeteccion(true);

    AplicarModoInicial(Ajustes::Leer(Opciones, QStringLiteral("AlAbrir")));

    connect(&BandejaSistema::Actual(), &BandejaSistema::DobleClic, this, &Form1::Restaurar,
            Qt::UniqueConnection);
    Icono::PonerIcono(Princi, Icono::IconoReposo(), EsperandoConexion);

    if (qEnvironmentVariable("TARIMETRO_MEDIR_ARRANQUE") == QLatin1String("1")) {
        const QByteArray linea = "arranque-listo rss_kib=" + MemoriaResidente() + '\n';
        std::fputs(linea.constData(), stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    }

    // After a rollover the bar runs from the new start over the length the period had when
    // start-up read it.
    const std::optional<QDate> inicioActual =
        Ajustes::LeerFecha(Datos, QStringLiteral("FechaInicio"));
    PintarTranscurso(inicioActual, inicioActual ? std::optional<QDate>(
                                                      inicioActual->addDays(inicio->daysTo(*final)))
                                                : std::nullopt);

    if (!m_Aviso) {
        m_Aviso = new AvisoTerminacion(this);
        connect(m_Aviso, &AvisoTerminacion::TerminacionPedida, this, &Form1::TerminarSesion);
    }
    Timer2Timer();
    Timer2->start();
    return true;
}

bool Form1::RenovarPeriodo(QDate hoy, bool habiaRegistro)
{
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Datos, QStringLiteral("FechaInicio"));
    const std::optional<QDate> final = Ajustes::LeerFecha(Datos, QStringLiteral("FechaFinal"));
    if (!inicio || !final)
        return false;
    const std::optional<Renovacion::Periodo> nuevo =
        Renovacion::PeriodoSiguiente(*inicio, *final, hoy);
    if (!nuevo)
        return false;

    // The end first: should the start fail, the period stays ended no more, and the logs
    // are not moved twice.
    const bool guardado = Ajustes::Escribir(Datos, QStringLiteral("FechaFinal"),
                                            Formatos::EscribirFechaDMA(nuevo->Final)) &&
                          Ajustes::Escribir(Datos, QStringLiteral("FechaInicio"),
                                            Formatos::EscribirFechaDMA(nuevo->Inicio));
    if (!guardado) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido guardar el "
                           "nuevo periodo en el archivo \"%1\".\n"
                           "El registro de llamadas se conserva tal como estaba.")
                .arg(Rutas::ArchivoAjustes()));
        return false;
    }
    Dialogos::Actual().Mensaje(
        this, QMessageBox::Information, QString(),
        QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo."));

    const QString llamadas = Rutas::ArchivoLlamadas();
    // With no log to copy, "antiguas.rdl" keeps the period it holds.
    const ArchivoLlamadas::Escritura copia =
        habiaRegistro ? ArchivoLlamadas::Copiar(llamadas, Rutas::ArchivoAntiguas())
                      : ArchivoLlamadas::Escritura{};
    if (habiaRegistro && !copia.Correcta && QFileInfo(llamadas).size() > 0) {
        // Emptying the log now would lose the calls of the period that has ended.
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se han podido copiar las llamadas del periodo concluido en "
                           "\"%1\":\n%2\n\nLas llamadas se conservan en \"%3\".")
                .arg(Rutas::ArchivoAntiguas(), copia.Motivo, llamadas));
        return true;
    }
    const ArchivoLlamadas::Escritura vaciado = ArchivoLlamadas::Vaciar(llamadas);
    if (!vaciado.Correcta) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("No se ha podido vaciar el archivo \"%1\":\n%2")
                                       .arg(llamadas, vaciado.Motivo));
    }
    return true;
}

bool Form1::LlamadaEnCurso() const
{
    return Timer1->isActive();
}

void Form1::setVisible(bool visible)
{
    if (visible && !m_Centrada) {
        m_Centrada = true;
        adjustSize();
        if (const QScreen* pantalla = screen())
            move(pantalla->availableGeometry().center() - rect().center());
    }
    QMainWindow::setVisible(visible);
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

    const QDateTime ahora = AhoraEntero();
    Tarifas::MomentoInicio = ahora;
    DiaLlamada = ahora.date();
    InicioLlamada = General::SegundosDelDia(ahora.time()) - Tarifas::Negociacion;

    AvisoImporte = true;
    m_HayCifras = false;
    m_IntervaloAlerta = 0;
    if (Ajustes::LeerInterruptor(Sonidos, QStringLiteral("AlertaSINO"))) {
        const std::optional<qint16> minutos =
            Ajustes::LeerEntero16(Sonidos, QStringLiteral("Periodo2"));
        if (minutos && *minutos > 0) {
            m_IntervaloAlerta = qint64(*minutos) * 60;
            m_SiguienteAlerta = m_IntervaloAlerta;
            m_SonidoAlerta = Ajustes::Leer(Sonidos, QStringLiteral("AlertaSonido"));
        }
    }

    Timer1->start();
    AplicarModo(Ajustes::Leer(Opciones, QStringLiteral("AlConectar")));
    if (Ajustes::LeerInterruptor(Sonidos, QStringLiteral("InicioSINO")))
        Sonido().PlayWave(Ajustes::Leer(Sonidos, QStringLiteral("InicioSonido")), 1);
    Timer5->start();
}

void Form1::Timer1Timer()
{
    CalcularCifras();
    ComprobarImporte();
    ComprobarAlertaPeriodica();
    PonerTitulo();
}

void Form1::CalcularCifras()
{
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(Tarifas::MomentoInicio, AhoraEntero(), Tarifas::Negociacion,
                                 Tarifas::Tarifa, Tarifas::IVA, Tarifas::CuantoIVA);
    Tarifas::SegundosLlamada = estado.SegundosLlamada;
    Tarifas::Facturados = estado.Facturados;
    m_Estado = estado;
    m_HayCifras = true;

    const qint64 segundos = qBound(qint64(0), estado.SegundosLlamada.RedondeadoAEntero(),
                                   qint64(std::numeric_limits<qint32>::max()));
    Label7->setText(General::FormatoHora(static_cast<qint32>(segundos)));
    Label6->setText(estado.Coste.TextoFijo());
    Label2->setText(QString::number(estado.Mostrados));
    // The euros come from the pesetas as shown, rounded to two decimals.
    Label1->setText(
        Formatos::FormatoFijo(estado.Coste.RedondeadoADos().ADouble() / PesetasPorEuro) +
        QStringLiteral(" €"));
}

void Form1::ComprobarImporte()
{
    // Once fired the alert stays quiet until the next call: no need to read the store.
    if (!Timer1->isActive() || !AvisoImporte)
        return;
    const bool sonar = Ajustes::LeerInterruptor(Sonidos, QStringLiteral("PasoSINO"));
    const QString sonido = Ajustes::Leer(Sonidos, QStringLiteral("PasoSonido"));
    const std::optional<qint16> importe = Ajustes::LeerEntero16(Sonidos, QStringLiteral("Importe"));
    const std::optional<Dinero> mostrado = Dinero::DesdeTextoLocal(Label6->text());
    if (!importe || !mostrado)
        return;
    if (*mostrado > Dinero::DesdeEntero(*importe)) {
        AvisoImporte = false;
        if (sonar)
            Sonido().PlayWave(sonido, 1);
    }
}

void Form1::ComprobarAlertaPeriodica()
{
    if (m_IntervaloAlerta <= 0)
        return;
    const qint64 transcurridos = Tarifas::MomentoInicio.secsTo(AhoraEntero());
    if (transcurridos < m_SiguienteAlerta)
        return;
    // One alert however many intervals went by since the last tick.
    m_SiguienteAlerta = (transcurridos / m_IntervaloAlerta + 1) * m_IntervaloAlerta;
    if (!m_SonidoAlerta.isEmpty())
        Sonido().PlayWave(m_SonidoAlerta, 1);
}

void Form1::PonerTitulo()
{
    if (isMinimized()) {
        setWindowTitle(Label7->text() + QStringLiteral("    ") + Label2->text() +
                       QStringLiteral(" \"   ") + Label6->text() + QStringLiteral(" pts"));
    } else {
        setWindowTitle(General::TituloVersion());
    }
}

void Form1::Parar(bool avisos)
{
    Command1->setText(Iniciar_);
    Conectar->setText(Iniciar_);
    setWindowTitle(General::TituloVersion());

    const QString noAceptar = Ajustes::Leer(Opciones, QStringLiteral("NoAceptar"));
    Timer1->stop();

    // Stopped before its first tick: its own figures, not those left by the call before.
    if (!m_HayCifras)
        CalcularCifras();

    if (RegistroLlamada::SeGuarda(m_Estado.SegundosLlamada, noAceptar))
        m_Pendientes.append(
            RegistroLlamada::Construir(DiaLlamada, InicioLlamada, m_Estado, Tarifas::Tarifa));
    GuardarPendientes(avisos);

    if (avisos && Ajustes::LeerInterruptor(Sonidos, QStringLiteral("FinalSINO")))
        Sonido().PlayWave(Ajustes::Leer(Sonidos, QStringLiteral("FinalSonido")), 1);
    Timer5->stop();
    if (avisos)
        AplicarModo(Ajustes::Leer(Opciones, QStringLiteral("AlAbrir")));
    Icono::CambiarIcono(Icono::IconoReposo(), EsperandoConexion);
}

bool Form1::GuardarPendientes(bool avisos)
{
    const QString ruta = Rutas::ArchivoLlamadas();
    while (!m_Pendientes.isEmpty()) {
        const ArchivoLlamadas::Escritura escritura =
            ArchivoLlamadas::Anadir(ruta, m_Pendientes.first());
        if (!escritura.Correcta) {
            if (avisos) {
                const QString cuales = m_Pendientes.size() == 1
                                           ? QStringLiteral("la llamada")
                                           : QStringLiteral("%1 llamadas").arg(m_Pendientes.size());
                Dialogos::Actual().Mensaje(
                    this, QMessageBox::Critical, QString(),
                    QStringLiteral("No se ha podido guardar %1 en el archivo \"%2\":\n%3\n\n"
                                   "Tarimetro la conserva y volverá a intentarlo al terminar "
                                   "la próxima llamada.")
                        .arg(cuales, ruta, escritura.Motivo));
            }
            return false;
        }
        m_Pendientes.removeFirst();
    }
    return true;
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
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        show();
    } else if (modo == QLatin1String("Minimizado")) {
        setWindowState(windowState() | Qt::WindowMinimized);
        show();
    } else if (modo == QLatin1String("Mini Icono")) {
        setWindowState(windowState() | Qt::WindowMinimized);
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
        setWindowState(windowState() | Qt::WindowMinimized);
        show();
    }
}

void Form1::Restaurar()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool Form1::eventFilter(QObject* objeto, QEvent* evento)
{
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
    const quint32 color =
        Tarifas::ColorFranja(static_cast<quint8>(ahora.time().hour()),
                             static_cast<quint8>(ahora.date().dayOfWeek()), Tarifas::Tarifa);
    QPalette paleta;
    if (color != 0) {
        paleta.setColor(QPalette::Window, ColorDesdeBgr(color));
        // The bands are light colours: dark text whatever the desktop's theme.
        paleta.setColor(QPalette::WindowText, Qt::black);
    }
    Fondo->setPalette(paleta);
}

void Form1::Timer5Timer()
{
    QIcon icono;
    if (Timer5->property("Tag").toString() != QLatin1String("1")) {
        Timer5->setProperty("Tag", QStringLiteral("1"));
        icono = Icono::IconoParpadeo();
    } else {
        Timer5->setProperty("Tag", QStringLiteral("2"));
        icono = Icono::IconoReposo();
    }
    const QString consejo =
        QStringLiteral("Conectado:   ") + Label7->text() + QStringLiteral("   ") + Label2->text() +
        QStringLiteral(" segundos   ") + Label6->text() + QStringLiteral(" pesetas");
    Icono::CambiarIcono(icono, consejo);
}

void Form1::PulsarBarra(int indice)
{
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
        Form3 opciones(this);
        connect(&opciones, &Form3::DeteccionCambiada, this, &Form1::PonerDeteccion);
        opciones.exec();
        break;
    }
    case 3: {
        Form6 llamadas(this);
        llamadas.exec();
        break;
    }
    case 5: {
        Form10 periodo(this);
        connect(&periodo, &Form10::PeriodoCambiado, this, &Form1::DibujarTranscurso);
        periodo.exec();
        break;
    }
    case 6: {
        Form8 tarifas(this);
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
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Datos, QStringLiteral("FechaInicio"));
    const std::optional<QDate> final = Ajustes::LeerFecha(Datos, QStringLiteral("FechaFinal"));
    PintarTranscurso(inicio, final);
}

void Form1::PintarTranscurso(std::optional<QDate> inicio, std::optional<QDate> final)
{
    std::optional<double> progreso;
    if (inicio && final)
        progreso = Renovacion::Progreso(*inicio, *final, Reloj::Actual().Hoy());
    const double parte = progreso ? qBound(0.0, *progreso, 100.0) : 0.0;
    Transcurso->setValue(qRound(parte / 100.0 * EscalaTranscurso));
}

// ---------------------------------------------------------------------------
// Automatic detection

void Form1::PonerDeteccion(bool activa)
{
    if (activa) {
        Timer3->setInterval(m_Vigia->Funciona() ? VigiaEnlaces::IntervaloSeguridad : 100);
        Timer4->setInterval(Timer3->interval());
        if (!Timer4->isActive())
            Timer3->start();
        // No news come for a link that is already up: one look as soon as polling would take.
        QTimer::singleShot(100, this, [this] { emit m_Vigia->CambioEnlaces(); });
    } else {
        Timer3->stop();
        // Leaves a detected call running, to be stopped by hand.
        Timer4->stop();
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
        Timer3->start();
    }
}

// ---------------------------------------------------------------------------
// Shutdown

bool Form1::PuedeSalir()
{
    if (Timer1->isActive()) {
        const QMessageBox::StandardButton respuesta = Dialogos::Actual().Mensaje(
            this, QMessageBox::Question, QString(),
            QStringLiteral("En estos momentos tiene lugar una llamada, si sale del programa,\r\n"
                           "dicha llamada no quedará almacenada en la base de datos.\r\n"
                           "¿Esta seguro de que desea salir?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (respuesta != QMessageBox::Yes)
            return false;
    }
    if (!m_Pendientes.isEmpty() && !GuardarPendientes(false)) {
        const QMessageBox::StandardButton respuesta = Dialogos::Actual().Mensaje(
            this, QMessageBox::Question, QString(),
            QStringLiteral("Hay llamadas que todavía no se han podido guardar en el archivo "
                           "\"%1\"; si sale del programa se perderán.\r\n"
                           "¿Esta seguro de que desea salir?")
                .arg(Rutas::ArchivoLlamadas()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (respuesta != QMessageBox::Yes)
            return false;
    }
    return true;
}

void Form1::closeEvent(QCloseEvent* evento)
{
    if (m_Terminando) {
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
    if (m_Terminando || !PuedeSalir())
        return;
    Terminar();
    close();
}

void Form1::TerminarSesion()
{
    if (m_Terminando)
        return;
    if (Timer1->isActive())
        Parar(false);
    else
        GuardarPendientes(false);
    Terminar();
    close();
}

void Form1::Terminar()
{
    m_Terminando = true;
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    Timer4->stop();
    Timer5->stop();
    Icono::QuitarIcono();
    QCoreApplication::quit();
}
