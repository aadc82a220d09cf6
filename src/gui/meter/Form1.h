// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "meter/Contador.h"
#include "platform/CSSound.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class AvisoTerminacion;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QWindow;
class TemporizadorConTag;
class VigiaEnlaces;

/**
 * The main window: meters one call at a time, second by second, stores it in
 * "llamadas.rdl" when it stops, lives in the notification area and opens the
 * other windows from its toolbar. Its controls carry the names they are known
 * by (Command1, Label1 … Label8, Fondo, Transcurso, Barra, Status, Timer1 …
 * Timer5, the tray menu Princi and its items); the toolbar's actions are
 * BotonOpciones, BotonLlamadas, BotonPeriodo, BotonTarifas and BotonSobre,
 * the status bar's panels Panel1, Panel2 and Panel3.
 */
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget* padre = nullptr);
    ~Form1() override;

    /**
     * Start-up: settings (repairing what cannot be read), billing period
     * rollover, automatic detection, window mode, tray icon and period bar.
     * False when the program cannot start (after telling the user) or is ending.
     */
    bool Arrancar();
    /** The program is ending (the user left, the session ended or SIGTERM arrived). */
    bool Terminado() const { return m_Contador->Terminando(); }

    /** A call is being metered (Timer1 runs). */
    bool LlamadaEnCurso() const;
    /** Calls that could not be written to the log yet; they go first at the next store. */
    const Llamadas& LlamadasPendientes() const { return m_Contador->Pendientes(); }

    /**
     * Centres the window before it is first shown. Shown, it is brought up to date and
     * its status bar runs; hidden, nothing on it is refreshed.
     */
    void setVisible(bool visible) override;

public slots:
    /** The start/stop toggle: "Iniciar" starts a call, "Parar" stops it. */
    void Command1Click();
    void ConectarClick();

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    /** The day may have changed: the budget's daily check, hidden or not (armed to midnight). */
    void CambioDiaTimer();

    /** Automatic detection on (the button and Conectar disabled) or off. */
    void PonerDeteccion(bool activa);
    /** Redraws Transcurso from the stored billing period and today's date. */
    void DibujarTranscurso();
    /** A toolbar button by its index (1 … 8; 2, 4 and 7 are separators). */
    void PulsarBarra(int indice);
    /** Brings the window back from the tray: normal state, shown. */
    void Restaurar();
    /** "Abrir el registro" on a notice: the log as its toolbar button opens it. */
    void AbrirRegistroAvisado();
    /** "Historial": the ended periods (context menu of Transcurso, Ctrl+H); beeps during a call. */
    void AbrirHistorial();
    /** "Cerrar Tarimetro": ends the program, asking first when a call runs. */
    void Cerrar();
    /**
     * The desktop session ends or SIGTERM arrived: nobody can answer a question,
     * so a running call is stored as if stopped, the tray icon goes and the program ends.
     */
    void TerminarSesion();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearControles();
    void CrearBarra();
    void CrearMenu();
    void CrearTemporizadores();
    void CrearHistorial();
    /** The status bar with its panels, before the window is first shown. */
    void CrearBarraEstado();
    /** The toolbar's font, a little smaller where the window's would widen the window. */
    void EncajarBarra();

    /** Timer1's tick, with what else changes each second in the same wake-up. */
    void TickTimer1();
    void Iniciar();
    /** Stops the call; without avisos no message, sound or window change (session end). */
    void Parar(bool avisos);
    void MostrarCifras(const Contador::Cifras& cifras);
    /** The figures of the call, and the tray's tooltip that shows them. */
    void PonerCifras(const Contador::Cifras& cifras);
    void PonerTitulo();
    /** The status bar says whether the running call is kept on disk. */
    void MostrarProteccion(bool protegida, const QString& motivo);
    /** The tray tooltip: the call's figures, or what the icon waits for. */
    QString ConsejoBandeja() const;
    /** The window's icon, once the window or a box of its is to be seen. */
    void PonerIconoVentana();
    /** A notice of the meter, in a message box. */
    void Mostrar(Contador::TipoAviso tipo, const QString& texto);

    void AplicarModo(const QString& modo);
    void AplicarModoInicial(const QString& modo);
    void Ocultar();
    /**
     * Takes the window out of the minimized state (and of the maximized one with
     * tambienMaximizada), to be shown next. On Wayland a client may minimize its window but
     * has no way to bring it back: a minimized window there is hidden first, and shown again
     * it comes back on the screen as a new one.
     */
    void QuitarMinimizado(bool tambienMaximizada);
    /** Minimizes the window, and remembers it did (QuitarMinimizado). */
    void Minimizar();
    /** Shows the window minimized, under a window manager too (changeEvent). */
    void MostrarMinimizada();
    /**
     * Whether the window is minimized: on Wayland, where nobody says, minimized by the program
     * and neither brought back by it nor given the keyboard since.
     */
    bool Minimizada() const;
    /**
     * The status bar and the band can be seen: shown, and not minimized or still exposed
     * by the window system although minimized.
     */
    bool SeVe() const;
    /** Everything the window shows, up to date; Timer2 runs while it can be seen. */
    void Refrescar();
    void ArmarCambioDia();

    /** The band in force on the figures and on Panel3, as Timer2 sees it each second. */
    void PonerConsejosFranja(const QDateTime& ahora);
    /** Checks the budget again (notices included) and puts its line on Transcurso's tooltip. */
    void RevisarPresupuesto();
    void PonerConsejoTranscurso();
    /** The period bar's tooltip, with the budget's figures. */
    void PonerConsejoBarra();
    /**
     * During a call, the budget's texts follow its figures when they change: the tray's line
     * at once, the bar's tooltip while the window is shown (or when it is shown again).
     */
    void SeguirPresupuesto();
    /** The budget's line of the tray tooltip (empty without a budget). */
    QString LineaBandeja() const;

    /** Fills Transcurso with a percentage of the period (empty when there is none). */
    void PintarTranscurso(std::optional<double> progreso);

    /** The questions before leaving; false when the user chose to stay. */
    bool PuedeSalir();
    void Terminar();

    CSSound& Sonido();

    QToolBar* Barra = nullptr;    ///< the toolbar: Opciones, Llamadas, Periodo, Tarifas, Sobre …
    QStatusBar* Status = nullptr; ///< the status bar under Fondo
    QLabel* Panel1 = nullptr;     ///< status bar: the time of day
    QLabel* Panel2 = nullptr;     ///< status bar: today's date
    QLabel* Panel3 = nullptr;     ///< status bar: the tariff, the band in force as tooltip
    QLabel* PanelRespaldo =
        nullptr;              ///< status bar: "Sin respaldo" while the call has no checkpoint
    QFrame* Fondo = nullptr;  ///< the figures' background, in the colour of the band
    QLabel* Label1 = nullptr; ///< the amount in euros
    QLabel* Label2 = nullptr; ///< the seconds billed
    QLabel* Label3 = nullptr; ///< caption "Duración"
    QLabel* Label4 = nullptr; ///< caption "Importe en pesetas"
    QLabel* Label5 = nullptr; ///< caption "Importe en euros"
    QLabel* Label6 = nullptr; ///< the amount in pesetas
    QLabel* Label7 = nullptr; ///< the call's duration, hh:mm:ss
    QLabel* Label8 = nullptr; ///< caption "Segundos facturados"
    QProgressBar* Transcurso = nullptr; ///< how much of the billing period has gone by
    QPushButton* Command1 = nullptr;    ///< starts or stops a call by hand

    QMenu* Princi = nullptr;           ///< the tray icon's menu
    QMenu* m_MenuTranscurso = nullptr; ///< Transcurso's context menu: "Historial de periodos"
    QAction* Conectar = nullptr;       ///< Princi: starts or stops a call, as Command1
    QAction* Principal = nullptr;      ///< Princi: "Abrir Tarimetro", the window back on the screen
    QAction* volver = nullptr;         ///< Princi: "Ninguna opción", which only closes the menu
    QAction* cerrar = nullptr;         ///< Princi: "Cerrar Tarimetro"

    QTimer* Timer1 = nullptr; ///< each second of a call: the meter's tick and the figures
    QTimer* Timer2 = nullptr; ///< each second while the window can be seen: status bar, band
    QTimer* Timer3 = nullptr; ///< detection on: waits for a connection, then starts a call
    QTimer* Timer4 = nullptr; ///< detection on, during a call: waits for the line to drop
    TemporizadorConTag* Timer5 = nullptr; ///< during a call: the tray icon's blinking
    QTimer* CambioDia = nullptr;          ///< just past midnight: the budget's new day
    VigiaEnlaces* m_Vigia = nullptr;

    Contador* m_Contador = nullptr;
    AvisoTerminacion* m_Aviso = nullptr;

    /** The figures of the call, as the window shows them once it can be seen. */
    Contador::Cifras m_Cifras;
    QString m_ConsejoLlamada; ///< the tray's tooltip during a call, from m_Cifras
    bool m_Tictac = false;    ///< the running call has been ticked
    /** What Fondo and the figures show of the band, so that each is set only when it changes. */
    std::optional<quint32> m_ColorFondo;
    std::optional<QString> m_Franja;

    bool Conectado = false;
    bool m_Deteccion = false; ///< automatic detection is on
    std::unique_ptr<CSSound> m_Sonido;

    QString m_LineaBandeja; ///< the budget's line of the tray's tooltip
    /** The meter's budget figures (RevisionPresupuesto) the tray's line and the bar's show. */
    quint64 m_RevisionLinea = 0;
    quint64 m_RevisionBarra = 0;
    /** The native window, whose exposure tells whether a minimized window can be seen. */
    QPointer<QWindow> m_Nativa;
    bool m_Centrada = false;
    bool m_Minimizada = false; ///< minimized by the program, and not brought back since
    /// Shown minimized from hidden: minimized again if the window system maps it normal.
    bool m_MinimizarAlMapear = false;
    bool m_ConIcono = false;
    bool m_Arrancando = false;
};
