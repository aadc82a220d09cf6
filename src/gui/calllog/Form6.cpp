// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/Form6.h"

#include "bill/VentanaCotejo.h"
#include "calllog/ArchivoLlamadas.h"
#include "calllog/CeldasLlamadas.h"
#include "calllog/Estadisticas.h"
#include "calllog/ListadoLlamadas.h"
#include "calllog/ModeloLlamadas.h"
#include "calllog/NombreGuardado.h"
#include "calllog/RecuperacionLlamadas.h"
#include "calllog/ReescrituraLlamadas.h"
#include "charts/DibujoGraficos.h"
#include "charts/Graficos.h"
#include "common/EncajePantalla.h"
#include "common/ErroresArchivo.h"
#include "common/Formatos.h"
#include "common/Lienzo.h"
#include "common/NombresAccesibles.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "history/Historial.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Shows one file of stored calls in a grid, with a toolbar to edit, print, total, chart and
// compare them. A button reaches PulsarBoton, which runs the command held in its row of Botones.
// CargarLlamadas fills the model from m_ArchivoActual; an edit changes a copy of that list and
// goes through Reescribir, which writes the file and loads it again, so the grid follows the disk.
// m_Copiados marks a damaged file the user agreed to open for its readable calls. m_Vista says
// which chart shares the window, and m_Soltando keeps one button's change from setting off another
// command.
const QString MensajeIlegible = QStringLiteral("No es un archivo de llamadas o está dañado");
const QString Titulo = QStringLiteral("Llamadas registradas");

/** The buttons whose commands change the file shown. */
constexpr const char* BotonesQueCambian[] = {"Nuevo", "ModificarCelda", "EliminarLlamada"};

/** "Periodo del 20/11/2026 al 19/12/2026", or the file's name when it tells no dates. */
QString NombreConcluido(const QString& archivo)
{
    // The canonical path resolves symbolic links, so the dates are taken from the name of the real
    // file and not from that of a link to it.
    const QString nombre = QFileInfo(QFileInfo(archivo).canonicalFilePath()).fileName();
    const std::optional<Historial::Fechas> fechas = Historial::FechasDeNombre(nombre);
    if (!fechas)
        return QStringLiteral("\"%1\" del historial").arg(nombre);
    QString texto =
        QStringLiteral("Periodo del %1 al %2")
            .arg(Formatos::TextoFecha(fechas->Inicio), Formatos::TextoFecha(fechas->Final));
    // Only numbers above 1 are shown: a second file with the same dates ends in " (2)", the first
    // has no suffix.
    if (fechas->Numero > 1)
        texto += QStringLiteral(" (%1)").arg(fechas->Numero);
    return texto;
}

// Positions in Botones counted from 1, separators included. They must follow any row added or
// moved above them, as must the 16 used for "Estimado": otherwise the chart commands would release
// the wrong buttons.
constexpr int BotonRegularidad = 11;
constexpr int BotonImportes = 12;

/**
 * The keyboard of the window: the standard keys of the commands that have one,
 * given to the toolbar's own buttons so that a key does exactly what a click
 * does, and Tab from the grid through every button.
 */
QString MotivoEnLinea(const QString& motivo)
{
    // The line break belongs to the reason, so that a message without one does not end in an empty
    // line.
    return motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo;
}

// Finds the actions by object name and asks the window for its grid and toolbar, so it has to run
// after CrearBarra and CrearTabla. A name that is not found is passed over without a word, so
// renaming a button in Botones silently takes away its key.
void PonerTeclado(Form6& ventana)
{
    const struct
    {
        const char* Boton;
        QKeySequence::StandardKey Tecla;
    } atajos[] = {{"Nuevo", QKeySequence::New},
                  {"Abrir", QKeySequence::Open},
                  {"Guardar", QKeySequence::Save},
                  {"Imprimir", QKeySequence::Print},
                  {"Inicio", QKeySequence::Refresh}};
    for (const auto& atajo : atajos) {
        if (auto* accion = ventana.findChild<QAction*>(QLatin1String(atajo.Boton)))
            accion->setShortcuts(atajo.Tecla);
    }

    // Delete belongs to the grid: it deletes the call of the current cell only while
    // the grid itself has the focus, so a cell editor keeps the key for its own text.
    QTableView* tabla = ventana.Tabla();
    if (auto* eliminar = ventana.findChild<QAction*>(QStringLiteral("EliminarLlamada"))) {
        auto* tecla = new QShortcut(QKeySequence::Delete, tabla);
        tecla->setContext(Qt::WidgetShortcut);
        QObject::connect(tecla, &QShortcut::activated, eliminar, [eliminar] {
            // A disabled action ignores trigger, so in a read-only file the Delete key would seem
            // dead; the beep tells the user that the key arrived and was refused.
            if (eliminar->isEnabled())
                eliminar->trigger();
            else
                Dialogos::Actual().Pitar();
        });
    }

    // Tab leaves the grid (the arrows move between its cells) and goes round the
    // buttons, which a toolbar leaves out of the focus chain; the grid has the focus first.
    tabla->setTabKeyNavigation(false);
    QToolBar* barra = ventana.BarraHerramientas();
    for (QAction* accion : barra->actions()) {
        // Separators have a widget of their own and would become empty stops for Tab. TabFocus,
        // unlike StrongFocus, does not move the focus on a click, so the grid keeps it when a
        // button is used with the mouse.
        if (QWidget* boton = barra->widgetForAction(accion); boton && !accion->isSeparator())
            boton->setFocusPolicy(Qt::TabFocus);
    }
    tabla->setFocus();
}

} // namespace

// One row of the toolbar. CrearBarra makes the action from the first four fields and PulsarBoton
// calls Accion; both find the row by its position, which is why separators take up a row too.
struct Form6::DefinicionBoton
{
    const char* Nombre; ///< objectName; empty for a separator
    const char* Texto;  ///< tooltip
    const char* Icono;
    bool Doble; ///< check button, stays pressed
    /** The command, told whether a check button is left pressed; none for a separator. */
    void (*Accion)(Form6& ventana, bool pulsado);
};

// The order here is the order on screen and also the number of each button, from 1 for "Nuevo" to
// 20 for "Inicio". Object names are used as keys by PonerTeclado and BotonesQueCambian, and the
// row order by BotonRegularidad, BotonImportes and Boton(16).
const Form6::DefinicionBoton Form6::Botones[] = {
    {"Nuevo", "Nuevo", "nuevo", false, [](Form6& v, bool) { v.NuevoArchivo(); }},
    {"Abrir", "Abrir", "abrir", false, [](Form6& v, bool) { v.AbrirArchivo(); }},
    {"Guardar", "Guardar", "guardar", false, [](Form6& v, bool) { v.GuardarArchivo(); }},
    {"", "", "", false, nullptr},
    {"Imprimir", "Imprimir", "imprimir", false, [](Form6& v, bool) { v.ImprimirListado(); }},
    {"CambiarFuente", "Cambiar fuente", "fuente", false, [](Form6& v, bool) { v.CambiarFuente(); }},
    {"", "", "", false, nullptr},
    {"ModificarCelda", "Modificar celda", "modificar", false,
     [](Form6& v, bool) { v.ModificarCelda(); }},
    {"EliminarLlamada", "Eliminar llamada", "eliminar", false,
     [](Form6& v, bool) { v.EliminarLlamada(); }},
    {"", "", "", false, nullptr},
    {"Regularidad", "Regularidad", "regularidad", true,
     [](Form6& v, bool pulsado) { v.PulsarRegularidad(pulsado); }},
    {"ImportePorHoraYDia", "Importe por hora y día", "importes", true,
     [](Form6& v, bool pulsado) { v.PulsarImportes(pulsado); }},
    {"", "", "", false, nullptr},
    {"DatosHoy", "Datos hoy", "hoy", false, [](Form6& v, bool) { v.DatosHoy(); }},
    {"Totales", "Totales", "totales", false, [](Form6& v, bool) { v.MostrarTotales(); }},
    {"Estimado", "Estimado", "estimado", false, [](Form6& v, bool) { v.MostrarEstimado(); }},
    {"", "", "", false, nullptr},
    {"ColorearSegunTarifa", "Colorear según tarifa", "colorear", true,
     [](Form6& v, bool pulsado) { v.ColorearTarifa(pulsado); }},
    {"", "", "", false, nullptr},
    {"Inicio", "Inicio", "inicio", false, [](Form6& v, bool) { v.Inicio(); }},
};

// The order of the steps matters. The model has to exist before the grid takes it, and the toolbar
// before the file is opened, because PonerArchivo enables or disables its buttons. Opening a
// damaged file can already ask questions here, before the window is on screen. The size is worked
// out after the opening steps, since they set the grid's font from the settings. An empty archivo
// means the program's own file of calls.
Form6::Form6(QWidget* padre, const QString& tarifa, const QString& archivo)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_Tarifa(tarifa)
{
    setWindowTitle(Titulo);
    setWindowIcon(QIcon(QStringLiteral(":/llamadas/ventana.svg")));

    m_Modelo = new ModeloLlamadas(this);
    CrearBarra();
    CrearTabla();
    CrearCotejo();
    m_Grafico = new Lienzo(this);
    m_Grafico->setObjectName(QStringLiteral("Grafico"));
    m_Grafico2 = new Lienzo(this);
    m_Grafico2->setObjectName(QStringLiteral("Grafico2"));
    m_Grafico3 = new Lienzo(this);
    m_Grafico3->setObjectName(QStringLiteral("Grafico3"));
    NombresAccesibles::Grafico(m_Grafico, QStringLiteral("Regularidad"));
    NombresAccesibles::Grafico(m_Grafico2, QStringLiteral("Importe por hora"));
    NombresAccesibles::Grafico(m_Grafico3, QStringLiteral("Importe por día"));
    m_Grafico->hide();
    m_Grafico2->hide();
    m_Grafico3->hide();
    PonerTeclado(*this);

    PasosDeApertura(archivo.isEmpty() ? Rutas::ArchivoLlamadas() : archivo);

    // A client area of 7290 × 4935 twips, widened where the toolbar or a four-digit
    // date in the grid's font would not fit, centred on the screen.
    const double twips = logicalDpiX() / 1440.0;
    const QFontMetrics medidas(m_Flex->font());
    // Width of one column: the longer of a full date and the longest tariff name, plus two average
    // characters as margin. The window then takes the largest of three widths, so at 96 dots per
    // inch it is never narrower than 7290 / 15 = 486 pixels.
    const int columna =
        std::max(medidas.horizontalAdvance(Formatos::TextoFecha(QDate(2000, 12, 28))),
                 medidas.horizontalAdvance(QStringLiteral("Interprovincial"))) +
        medidas.averageCharWidth() * 2;
    const int ancho = std::max(
        {qRound(7290 * twips), m_Barra->sizeHint().width(), CeldasLlamadas::Columnas * columna});
    resize(ancho, qRound(4935 * twips));
    EncajePantalla::CentrarAntesDeMostrar(this);

    ColocarControles();
}

Form6::~Form6() = default;

void Form6::CrearBarra()
{
    m_Barra = new QToolBar(this);
    m_Barra->setObjectName(QStringLiteral("Barra"));
    m_Barra->setMovable(false);
    m_Barra->setFloatable(false);
    m_Barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_Barra->setIconSize(QSize(20, 20)); // all twenty fit the window at its opening size
    const int numero = static_cast<int>(std::size(Botones));
    // One entry more than there are rows: index 0 stays null so that button numbers start at 1, as
    // in Boton and PulsarBoton. Twenty rows give 21 entries.
    m_Botones.fill(nullptr, numero + 1);
    for (int i = 1; i <= numero; ++i) {
        const DefinicionBoton& definicion = Botones[i - 1];
        QAction* accion = nullptr;
        if (*definicion.Nombre == '\0') {
            accion = m_Barra->addSeparator();
            accion->setObjectName(QStringLiteral("Separador%1").arg(i));
        } else {
            const QString texto = QString::fromUtf8(definicion.Texto);
            accion = m_Barra->addAction(
                QIcon(QStringLiteral(":/llamadas/%1.svg").arg(QLatin1String(definicion.Icono))),
                texto);
            accion->setObjectName(QLatin1String(definicion.Nombre));
            accion->setToolTip(texto);
            accion->setCheckable(definicion.Doble);
        }
        // A check button answers its new state, however it came: a click, or a screen reader
        // that toggles the button without triggering its action.
        if (definicion.Doble)
            connect(accion, &QAction::toggled, this, [this, i] { PulsarBoton(i); });
        else
            connect(accion, &QAction::triggered, this, [this, i] { PulsarBoton(i); });
        m_Botones[i] = accion;
    }
    // Its tooltip says why it would give no figures (ConsejoEstimado).
    if (QWidget* estimado = m_Barra->widgetForAction(Boton(16)))
        estimado->installEventFilter(this);
    NombresAccesibles::Barra(m_Barra, QStringLiteral("Barra de herramientas"));
}

void Form6::CrearTabla()
{
    m_Flex = new QTableView(this);
    m_Flex->setObjectName(QStringLiteral("Flex"));
    m_Flex->setAccessibleName(QStringLiteral("Llamadas"));
    m_Flex->setModel(m_Modelo);
    m_Flex->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Flex->setSelectionBehavior(QAbstractItemView::SelectItems);
    // No cell is edited in place. A change goes through ModificarCelda, which checks the value and
    // rewrites the file, so the grid does not show a value that was not stored.
    m_Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Flex->setWordWrap(false);
    m_Flex->setCornerButtonEnabled(false);
    // Fixed row heights keep a full log of 32 766 rows quick to lay out.
    m_Flex->verticalHeader()->hide();
    m_Flex->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Seven columns of equal width over the whole grid.
    m_Flex->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_Flex->horizontalHeader()->setSectionsClickable(false);
    m_Flex->horizontalHeader()->setHighlightSections(false);
    connect(m_Flex, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& indice) {
        // ModificarCelda works on the current cell, so the cell under the pointer is made current
        // first. The read-only check is repeated here because a double click does not pass through
        // the toolbar's disabled button.
        m_Flex->setCurrentIndex(indice);
        if (m_SoloLectura)
            Dialogos::Actual().Pitar();
        else
            ModificarCelda();
    });
}

void Form6::CrearCotejo()
{
    // Reached as "Historial" is from the main window, through places that change nothing of
    // the window's look: the grid's context menu and a key.
    m_MenuFlex = new QMenu(this);
    m_MenuFlex->setObjectName(QStringLiteral("MenuFlex"));
    const QKeySequence tecla(Qt::CTRL | Qt::Key_K);
    // Qt shows the text after the tab where a menu puts its shortcuts, but the action itself has
    // no key. The QShortcut made below is the one that answers it, also while the menu is closed.
    QAction* cotejar = m_MenuFlex->addAction(QStringLiteral("Cotejar con la factura…\t") +
                                             tecla.toString(QKeySequence::NativeText));
    cotejar->setObjectName(QStringLiteral("Cotejar"));
    connect(cotejar, &QAction::triggered, this, [this] { VentanaCotejo::Cotejar(this); });
    m_Flex->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Flex, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        // A scroll area reports this point in the coordinates of its viewport; mapping it from the
        // grid itself would shift the menu by the height of the headings.
        m_MenuFlex->popup(m_Flex->viewport()->mapToGlobal(punto));
    });
    auto* atajo = new QShortcut(tecla, this);
    atajo->setObjectName(QStringLiteral("AtajoCotejo"));
    connect(atajo, &QShortcut::activated, this, [this] { VentanaCotejo::Cotejar(this); });
}

const Llamadas& Form6::ListaLlamadas() const
{
    return m_Modelo->Lista();
}

// Accepts the numbers 1 to 20 and returns nullptr for others, so PulsarBoton can test the result
// rather than the index.
QAction* Form6::Boton(int Indice) const
{
    return Indice >= 1 && Indice < m_Botones.size() ? m_Botones.at(Indice) : nullptr;
}

// Reads the settings and then the file; it serves both the constructor and Inicio, so returning to
// the program's file also picks up settings changed meanwhile. The holiday setting reaches the
// model before the calls do. A file that fails the normal read goes on to RecuperarLlamadas, after
// the headings are set, so the grid already has them while the questions are open.
void Form6::PasosDeApertura(const QString& archivo)
{
    m_NombreFuente = Ajustes::Leer(Ajuste::Fuente);
    m_TamanoFuente = Ajustes::LeerByte(Ajuste::FontSize).value_or(0);
    m_FechaInicio = Ajustes::Leer(Ajuste::FechaInicio);
    m_FechaFinal = Ajustes::LeerFecha(Ajuste::FechaFinal);
    m_Festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);
    m_Modelo->PonerFestivos(m_Festivos);

    // A missing name or size keeps the grid usable with the program's font, at 8 points.
    QFont fuente = font();
    // A blank font name leaves the dialog's own family, and a missing size, read as 0, becomes 8
    // points; setPointSize does not accept 0.
    if (!m_NombreFuente.trimmed().isEmpty())
        fuente.setFamily(m_NombreFuente);
    fuente.setPointSize(m_TamanoFuente > 0 ? m_TamanoFuente : 8);
    PonerFuente(fuente);

    PonerArchivo(archivo);
    const bool leido = CargarLlamadas();
    PonerCabeceras();
    if (!leido)
        RecuperarLlamadas();
}

// Switches the window to another file without reading it: CargarLlamadas has to follow. It decides
// whether the file belongs to a concluded period and matches the title and the three changing
// buttons to that.
void Form6::PonerArchivo(const QString& archivo)
{
    m_ArchivoActual = archivo;
    // The consent to show a damaged file holds for that file alone. If it stayed set, the next
    // damaged file would be opened for its readable calls without asking.
    m_Copiados.reset();
    // The disk refuses to change it all the same: the window only says so beforehand.
    m_SoloLectura = Disco::EsConcluido(archivo);
    setWindowTitle(m_SoloLectura ? Titulo + QStringLiteral(" - ") + NombreConcluido(archivo) +
                                       QStringLiteral(" (concluido, no se puede modificar)")
                                 : Titulo);
    for (const char* nombre : BotonesQueCambian) {
        if (auto* accion = findChild<QAction*>(QLatin1String(nombre)))
            accion->setEnabled(!m_SoloLectura);
    }
}

void Form6::AvisarArchivoIlegible()
{
    Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                               MensajeIlegible + MotivoEnLinea(m_MotivoIlegible));
}

// Deals with a file that the normal read refused. It returns true when the grid ends up showing
// calls, and false when nothing could be recovered, the user declined or the copy failed. A
// concluded file is opened just to be seen; another one is opened only after a copy of its present
// bytes has been saved. In both cases m_Copiados must be set before CargarLlamadas, which
// otherwise treats the file as unreadable and empties the grid.
bool Form6::RecuperarLlamadas()
{
    const RecuperacionLlamadas::Recuperacion recuperacion =
        RecuperacionLlamadas::RecuperarArchivo(m_ArchivoActual);
    // Another writer may have finished with the file between the failed read and this one. If no
    // damage is found now, the normal read is tried again and no question is asked.
    if (recuperacion.Correcta && !recuperacion.Danado() && CargarLlamadas())
        return true; // mended meanwhile
    if (!recuperacion.Correcta || recuperacion.Lista.isEmpty()) {
        AvisarArchivoIlegible();
        return false;
    }
    if (m_SoloLectura) {
        // Never rewritten, so no copy is needed: the good calls are only shown.
        if (Dialogos::Actual().Mensaje(
                this, QMessageBox::Question, QString(),
                MensajeIlegible + MotivoEnLinea(m_MotivoIlegible) + QStringLiteral("\n\n") +
                    RecuperacionLlamadas::TextoRecuperacion(recuperacion) +
                    QStringLiteral("\n¿Desea ver las llamadas que se pueden leer? El archivo "
                                   "guarda un periodo concluido y no se modificará."),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return false;
        m_Copiados = recuperacion.Bytes;
        CargarLlamadas();
        return true;
    }
    const auto respuesta = Dialogos::Actual().Mensaje(
        this, QMessageBox::Question, QString(),
        MensajeIlegible + MotivoEnLinea(m_MotivoIlegible) + QStringLiteral("\n\n") +
            RecuperacionLlamadas::TextoRecuperacion(recuperacion) +
            QStringLiteral("\n¿Desea abrir las llamadas que se pueden leer? Antes se guardará una "
                           "copia del archivo tal como está."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (respuesta != QMessageBox::Yes)
        return false;
    // The copy first: a later change of the list rewrites the file with the good calls alone.
    const RecuperacionLlamadas::Copia copia = RecuperacionLlamadas::GuardarCopia(
        m_ArchivoActual, recuperacion.Bytes, Reloj::Actual().Ahora());
    if (!copia.Correcta) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se ha podido guardar una copia del archivo dañado, así que no se "
                           "abre. El archivo no se ha modificado.") +
                MotivoEnLinea(copia.Motivo));
        return false;
    }
    m_Copiados = recuperacion.Bytes;
    CargarLlamadas();
    Dialogos::Actual().Mensaje(
        this, QMessageBox::Information, QString(),
        QStringLiteral("Se ha guardado una copia del archivo tal como estaba en \"%1\".\n"
                       "El archivo no se modifica hasta que cambie la lista; entonces solo "
                       "guardará las llamadas que se muestran y las que se añadan.")
            .arg(QDir::toNativeSeparators(copia.Ruta)));
    return true;
}

void Form6::PonerFuente(const QFont& fuente)
{
    m_Flex->setFont(fuente);
    // Row heights are fixed and do not follow the font by themselves. Six pixels are added to the
    // height of the text: a font 15 pixels high gives rows of 21.
    m_Flex->verticalHeader()->setDefaultSectionSize(QFontMetrics(fuente).height() + 6);
}

// Fills the model from m_ArchivoActual and tells whether there was something valid to show. The
// normal read comes first, and its success ends the special treatment of a damaged file. If it
// fails and m_Copiados is set, the readable calls are shown instead; without it the list is
// emptied, so the calls of an earlier file do not remain under the new title.
bool Form6::CargarLlamadas()
{
    // Taken before the model gets its new list, because replacing the rows can make the grid lose
    // its current cell.
    const QModelIndex anterior = m_Flex->currentIndex();
    ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(m_ArchivoActual);
    // Kept from the normal read even when recovery later succeeds, since RecuperarLlamadas shows
    // it in its question.
    m_MotivoIlegible = lectura.Motivo;
    if (lectura.Correcta) {
        m_Copiados.reset();
    } else if (m_Copiados) {
        // A damaged file the user chose to see: what can be read of it, for as long as it is shown.
        RecuperacionLlamadas::Recuperacion recuperacion =
            RecuperacionLlamadas::RecuperarArchivo(m_ArchivoActual);
        lectura.Correcta = recuperacion.Correcta;
        lectura.Lista = std::move(recuperacion.Lista);
    }
    m_Modelo->PonerLlamadas(lectura.Correcta ? lectura.Lista : Llamadas());
    // The same cell stays current where it still exists; the first row otherwise.
    const int filas = m_Modelo->rowCount();
    if (filas > 0) {
        // After the last of ten calls is deleted, the old row 9 becomes min(9, 8) = 8, the new
        // last row. The column is kept as it was.
        const int fila = anterior.isValid() ? std::min(anterior.row(), filas - 1) : 0;
        const int columna = anterior.isValid() ? anterior.column() : 0;
        m_Flex->setCurrentIndex(m_Modelo->index(fila, columna));
    }
    return lectura.Correcta;
}

void Form6::PonerCabeceras()
{
    m_Modelo->PonerCabeceras(CeldasLlamadas::Cabeceras());
}

// Writes an edited list in place of the one shown and returns true when it was stored.
// ListaLlamadas goes along as the list the edit started from, so that calls appended meanwhile can
// be told from other changes. All outcomes end in CargarLlamadas: after a refusal the grid shows
// what the file holds and not the failed edit.
bool Form6::Reescribir(const Llamadas& editadas)
{
    // The meter may have appended calls since the file was read: they are kept
    // after the edited list. Any other change of the file refuses the edit.
    using Desenlace = ReescrituraLlamadas::Reescritura::Desenlace;
    // A damaged file that was opened for its good calls is read the same way, under
    // the same lock: only those are written back, whatever else it holds being in a copy.
    std::optional<RecuperacionLlamadas::Relectura> relectura;
    // Passed to the rewriting so that it reads the file in the same way as the window does.
    // relectura gets a value only if the normal read fails and the user had accepted the damaged
    // file; the tests after the rewriting use it to tell these cases apart.
    const auto leer = [&]() {
        ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(m_ArchivoActual);
        if (lectura.Correcta || !m_Copiados)
            return lectura;
        relectura = RecuperacionLlamadas::ReleerParaReescribir(m_ArchivoActual, *m_Copiados,
                                                               Reloj::Actual().Ahora());
        lectura.Correcta = relectura->Correcta;
        lectura.Lista = relectura->Lectura.Lista;
        if (!relectura->Correcta)
            lectura.Motivo = relectura->Motivo;
        return lectura;
    };
    const ReescrituraLlamadas::Reescritura reescritura =
        ReescrituraLlamadas::Reescribir(m_ArchivoActual, ListaLlamadas(), editadas, leer);
    // The damaged file could be read again but the step as a whole failed: its new copy could not
    // be saved. This has to be tested before the general outcome, which would report the file as
    // unreadable and hide the real reason.
    if (relectura && !relectura->Correcta && relectura->Lectura.Correcta) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se ha podido guardar una copia del archivo dañado y no se ha "
                           "modificado.") +
                MotivoEnLinea(relectura->Motivo));
        CargarLlamadas();
        return false;
    }
    if (relectura && !relectura->CopiaNueva.isEmpty()) {
        // The new copy's bytes become the known ones, so the next rewrite compares the file with
        // this content and not with what it held when it was opened.
        m_Copiados = relectura->Lectura.Bytes;
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Information, QString(),
            QStringLiteral("El archivo dañado ha cambiado desde que se abrió: se ha guardado "
                           "otra copia en \"%1\".")
                .arg(QDir::toNativeSeparators(relectura->CopiaNueva)));
    }
    if (reescritura.Estado == Desenlace::Ilegible) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            ErroresArchivo::Mensaje(
                QStringLiteral("El archivo de llamadas %1 ya no se puede leer y no se "
                               "ha modificado"),
                m_ArchivoActual, reescritura.Motivo));
        CargarLlamadas();
        return false;
    }
    if (reescritura.Estado == Desenlace::Cambiado) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("El archivo de llamadas ha cambiado desde que se leyó y no se ha "
                           "modificado.\nSe muestran de nuevo las llamadas que contiene ahora."));
        CargarLlamadas();
        return false;
    }
    const bool escrita = reescritura.Estado == Desenlace::Escrita;
    if (!escrita)
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            ErroresArchivo::Mensaje(
                QStringLiteral("No se ha podido modificar el archivo de llamadas %1"),
                m_ArchivoActual, reescritura.Motivo));
    CargarLlamadas();
    return escrita;
}

void Form6::RedibujarGraficos()
{
    // isHidden tells whether the chart itself was hidden, while isVisible would also be false when
    // the window is not on screen. The third canvas is shown and hidden together with the second,
    // and DibujarImportes draws both, so one test is enough.
    if (!m_Grafico->isHidden())
        DibujarRegularidad();
    if (!m_Grafico2->isHidden())
        DibujarImportes();
}

// Empties the file on show; it does not ask for a new name. That loses its calls, so the question
// has "No" as its default answer.
void Form6::NuevoArchivo()
{
    const auto respuesta = Dialogos::Actual().Mensaje(
        this, QMessageBox::Question, QString(),
        QStringLiteral("Al crear un nuevo archivo de llamadas se perderá el actual\n"
                       "¿Esta seguro de querer continuar?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (respuesta != QMessageBox::Yes)
        return;
    const ArchivoLlamadas::Escritura escritura = ArchivoLlamadas::Vaciar(m_ArchivoActual);
    if (!escritura.Correcta)
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            escritura.Mensaje(QStringLiteral("No se ha podido vaciar el archivo de llamadas %1")));
    // The file is read again even if emptying failed, to show what it still holds. The message
    // about an unreadable file is given only after a successful emptying; otherwise it would be a
    // second message for the same failure.
    if (!CargarLlamadas() && escritura.Correcta)
        AvisarArchivoIlegible();
}

void Form6::AbrirArchivo()
{
    const QString archivo = Dialogos::Actual().ArchivoParaAbrir(
        this, QStringLiteral("Abrir archivo de llamadas ..."),
        QStringLiteral("Documento de Tarimetro (*.rdl)"), Rutas::CarpetaDatos());
    if (archivo.isEmpty())
        return;
    // The new file is set before it is read, because both CargarLlamadas and RecuperarLlamadas
    // work on m_ArchivoActual.
    PonerArchivo(archivo);
    if (!CargarLlamadas() && !RecuperarLlamadas())
        return;
    RedibujarGraficos();
}

// Writes the calls shown under the name chosen, with the extension completed from the filter. Two
// names need care. One changed by that completion may belong to an existing file the dialog did
// not ask about, so the question is put here. One that is the file on show goes through
// Reescribir, which keeps calls added since it was read; Escribir would put the older list over
// them.
void Form6::GuardarArchivo()
{
    const Dialogos::ArchivoElegido elegido = Dialogos::Actual().ArchivoParaGuardar(
        this, QStringLiteral("Guardar registro de llamadas como ..."),
        QStringLiteral("Documento de Tarimetro (*.rdl);;Documento de Microsoft Excel (*.csv)"),
        Rutas::CarpetaDatos());
    if (elegido.Nombre.isEmpty())
        return;
    const QString archivo = NombreGuardado::ConExtension(elegido.Nombre, elegido.Filtro);
    // The dialog asked before replacing the name typed, not the one completed here.
    if (archivo != elegido.Nombre && QFileInfo::exists(archivo) &&
        QFileInfo(archivo) != QFileInfo(m_ArchivoActual) &&
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Question, QString(),
            QStringLiteral("El archivo \"%1\" ya existe.\r\n¿Desea reemplazarlo?")
                .arg(QDir::toNativeSeparators(archivo)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Saved over the file shown: the calls appended meanwhile must not be dropped.
    if (QFileInfo(archivo) == QFileInfo(m_ArchivoActual)) {
        Reescribir(ListaLlamadas());
        return;
    }
    const ArchivoLlamadas::Escritura escritura =
        ArchivoLlamadas::Escribir(archivo, ListaLlamadas());
    if (!escritura.Correcta)
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            escritura.Mensaje(QStringLiteral("No se ha podido guardar el archivo %1")));
}

void Form6::CambiarFuente()
{
    const std::optional<QFont> elegida = Dialogos::Actual().Fuente(this, m_Flex->font());
    if (!elegida)
        return;
    // Only the family and the size are taken from the font chosen; weight, slant and the rest stay
    // as the grid has them. A font set in pixels reports a point size of -1, and then the present
    // size is kept.
    QFont fuente = m_Flex->font();
    fuente.setFamily(elegida->family());
    if (elegida->pointSizeF() > 0)
        fuente.setPointSizeF(elegida->pointSizeF());
    PonerFuente(fuente);
    m_NombreFuente = elegida->family();
    // Stored as a whole number, halves to the even neighbour.
    const double tamano = std::nearbyint(fuente.pointSizeF());
    // The size is stored in a quint8. The test is written as a negation so that a value that is
    // not a number fails it too. The grid keeps the font chosen in either case; what is skipped is
    // storing it.
    if (!(tamano >= 0 && tamano <= 255))
        return;
    m_TamanoFuente = static_cast<quint8>(tamano);
    const std::vector<Ajuste> fallidos = Ajustes::EscribirVarios(
        {{Ajuste::Fuente, m_NombreFuente}, {Ajuste::FontSize, QString::number(m_TamanoFuente)}});
    if (!fallidos.empty())
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se ha podido guardar la fuente elegida en los "
                           "ajustes del programa"));
}

// Asks for a new value for the current cell and stores it in the file. Column 0 cannot be edited.
// An empty answer is treated like a cancelled dialog, so a field cannot be blanked this way. The
// charts are redrawn even if the rewriting was refused, because the list was loaded again and may
// have changed.
void Form6::ModificarCelda()
{
    const QModelIndex actual = m_Flex->currentIndex();
    if (!actual.isValid() || actual.column() == 0 || actual.row() >= ListaLlamadas().size())
        return;
    // Counted from 1 for the dialog's title, like the column there: the cell at index (4, 2) is
    // announced as "5 - 3".
    const int fila = actual.row() + 1;
    const int columna = actual.column();
    const QString texto = m_Modelo->data(actual).toString();
    const QString titulo = QStringLiteral("Valor a modificar:   \"") + texto +
                           QStringLiteral("\"   Celda:   ") + QString::number(fila) +
                           QStringLiteral(" - ") + QString::number(columna + 1);
    const std::optional<QString> respuesta = Dialogos::Actual().Entrada(
        this, titulo, QStringLiteral("Introduzca el nuevo valor"), texto);
    if (!respuesta || respuesta->isEmpty())
        return;

    // The edit is made on a copy because the model's list has to stay as it was read: Reescribir
    // compares it with the file to find out whether something else changed it.
    Llamadas editadas = ListaLlamadas();
    Llamada& llamada = editadas[fila - 1];
    Resultado modificado = CeldasLlamadas::ModificarCampo(llamada, columna, *respuesta);
    // The field can be valid by itself and the call still not fit a line of the file, so the whole
    // call is encoded as a trial. A failure is told here, before the file is touched.
    if (modificado.Correcta)
        modificado = ArchivoLlamadas::CodificarLinea(llamada);
    const QString motivo =
        modificado.Motivo.isEmpty()
            ? QStringLiteral("El valor introducido no se puede guardar en el archivo de llamadas")
            : modificado.Motivo;
    if (!modificado.Correcta) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(), motivo);
        return;
    }
    Reescribir(editadas);
    RedibujarGraficos();
}

void Form6::EliminarLlamada()
{
    const QModelIndex actual = m_Flex->currentIndex();
    if (!actual.isValid() || actual.row() >= ListaLlamadas().size()) {
        Dialogos::Actual().Pitar();
        return;
    }
    // The user sees calls numbered from 1 and the list counts from 0: "llamada 3" is removed at
    // index 2.
    const int fila = actual.row() + 1;
    const auto respuesta = Dialogos::Actual().Mensaje(
        this, QMessageBox::Question, QString(),
        QStringLiteral("¿Desea realmente eliminar la llamada %1?").arg(fila),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (respuesta == QMessageBox::Yes) {
        Llamadas editadas = ListaLlamadas();
        editadas.removeAt(fila - 1);
        Reescribir(editadas);
    }
    RedibujarGraficos();
}

void Form6::ImprimirListado()
{
    if (!m_Impresora.Elegir(this))
        return;
    // The totals are worked out again because DatosHoy keeps the figures of a single day in the
    // same members. Without this, a listing printed after it would carry that day's totals in its
    // heading.
    CalcularTotales();

    const Llamadas& lista = ListaLlamadas();
    QVector<ListadoLlamadas::Linea> lineas;
    lineas.reserve(lista.size());
    for (int k = 0; k < lista.size(); ++k)
        lineas.append(ListadoLlamadas::LineaLlamada(lista.at(k), k + 1));
    const Estadisticas::Totales totales{m_TotalImporte, m_TotalSegundos, m_TotalConexion};
    // The listing is printed in the stored whole size, whatever fraction the dialog gave.
    QFont fuente = m_Flex->font();
    if (m_TamanoFuente > 0)
        fuente.setPointSize(m_TamanoFuente);
    const bool impreso = m_Impresora.ImprimirListado(
        fuente,
        ListadoLlamadas::Cabecera(QDir::toNativeSeparators(m_ArchivoActual), Reloj::Actual().Hoy(),
                                  totales, lista.size()),
        ListadoLlamadas::Titulos(), lineas);
    if (!impreso)
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se ha podido imprimir el listado de llamadas"));
}

// Returns to the program's own file from whichever one is open, reading the settings again. A
// chart on show is redrawn with the calls loaded.
void Form6::Inicio()
{
    PasosDeApertura(Rutas::ArchivoLlamadas());
    RedibujarGraficos();
}

void Form6::CalcularTotales()
{
    const Estadisticas::Totales totales = Estadisticas::CalcularTotales(ListaLlamadas());
    m_TotalImporte = totales.TotalImporte;
    m_TotalSegundos = totales.TotalSegundos;
    m_TotalConexion = totales.TotalConexion;
}

// Puts the day's sums in the members that CalcularTotales uses for the whole list. Code that needs
// the full totals later has to call CalcularTotales first, as ImprimirListado and MostrarEstimado
// do.
void Form6::DatosHoy()
{
    const Estadisticas::DatosDia datos =
        Estadisticas::CalcularDatosHoy(ListaLlamadas(), Reloj::Actual().Hoy());
    m_TotalImporte = datos.Suma.TotalImporte;
    m_TotalSegundos = datos.Suma.TotalSegundos;
    m_TotalConexion = datos.Suma.TotalConexion;
    Dialogos::Actual().Mensaje(this, QMessageBox::NoIcon, QStringLiteral("Cálculo día de hoy"),
                               Estadisticas::TextoDatosHoy(datos));
}

// The estimate needs both ends of the billing period. The start is kept as the text of the setting
// and converted here, so one that is not a date gives an empty result, as does a missing end.
std::optional<Dinero> Form6::ImporteEstimadoDia(int Dia) const
{
    const std::optional<QDate> inicio = Ajustes::ConvertirFecha(m_FechaInicio);
    if (!inicio || !m_FechaFinal)
        return std::nullopt;
    return Estadisticas::ImporteEstimadoDia(ListaLlamadas(), Dia, *inicio, *m_FechaFinal,
                                            Reloj::Actual().Hoy());
}

// Shows the estimate or, if it cannot be made, beeps and opens a tooltip under the button with the
// reason. The full totals are recalculated only after the estimate has succeeded, so a refusal
// leaves the earlier figures in place.
void Form6::MostrarEstimado()
{
    const std::optional<Estadisticas::Estimado> estimado =
        Estadisticas::CalcularEstimado(ListaLlamadas(), Ajustes::ConvertirFecha(m_FechaInicio),
                                       m_FechaFinal, Reloj::Actual().Hoy());
    if (!estimado) {
        Dialogos::Actual().Pitar();
        // The beep alone tells nothing on a machine without sound: the reason, by the button.
        if (QWidget* boton = m_Barra->widgetForAction(Boton(16)))
            QToolTip::showText(boton->mapToGlobal(QPoint(0, boton->height())),
                               ConsejoEstimado(MotivoSinEstimado()), boton);
        return;
    }
    CalcularTotales();
    Dialogos::Actual().Mensaje(this, QMessageBox::NoIcon,
                               QStringLiteral("Estadística de las llamadas"),
                               Estadisticas::TextoEstimado(*estimado));
}

// Makes the same calculation as MostrarEstimado to learn whether it would succeed, and returns an
// empty text if so. The tooltip and the button therefore agree on when there are figures.
QString Form6::MotivoSinEstimado() const
{
    const std::optional<QDate> inicio = Ajustes::ConvertirFecha(m_FechaInicio);
    if (Estadisticas::CalcularEstimado(ListaLlamadas(), inicio, m_FechaFinal,
                                       Reloj::Actual().Hoy()))
        return QString();
    return Estadisticas::MotivoSinEstimado(inicio, m_FechaFinal);
}

QString Form6::ConsejoEstimado(const QString& motivo) const
{
    const QString consejo = Boton(16)->toolTip();
    return motivo.isEmpty() ? consejo : consejo + QLatin1Char('\n') + motivo;
}

// Replaces the tooltip of "Estimado" when there is a reason for it to give no figures, and returns
// true so that Qt does not show the plain one over it. With no reason the event follows its usual
// course. The event type is tested first, so other events do not look up the button.
bool Form6::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip && objeto == m_Barra->widgetForAction(Boton(16))) {
        const QString motivo = MotivoSinEstimado();
        if (!motivo.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(),
                               ConsejoEstimado(motivo), static_cast<QWidget*>(objeto));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Form6::DibujarRegularidad()
{
    QImage imagen = m_Grafico->ImagenNueva();
    const Llamadas lista = ListaLlamadas();
    Graficos::DibujarRegularidad(imagen, lista, Graficos::ColorFondoActual(m_Tarifa, m_Festivos));
    m_Grafico->PonerImagen(imagen);
    NombresAccesibles::ResumenGrafico(m_Grafico, Graficos::ResumenRegularidad(lista));
    // The values of the drawing, not of the list as it may be later: the tooltip tells what
    // the picture shows.
    const QSize tamano = imagen.size();
    const double radio = std::max(4, Graficos::AnchoLinea(static_cast<int>(lista.size())) + 2);
    m_Grafico->PonerConsejos([lista, tamano, radio](const QPoint& punto) {
        return Graficos::TextoLlamada(
            lista,
            Graficos::PuntoEn(lista, punto.x(), punto.y(), tamano.width(), tamano.height(), radio));
    });
}

// Draws the amounts by hour and by weekday on two canvases from the same list. The tooltips
// capture the sums and the widths of the pictures by value, so they go on describing what was
// drawn after this method has returned. The 24 and the 7 are the numbers of bars the width is
// divided into to find the one under the pointer.
void Form6::DibujarImportes()
{
    QImage horas = m_Grafico2->ImagenNueva();
    QImage dias = m_Grafico3->ImagenNueva();
    Graficos::DibujarImportes(horas, dias, ListaLlamadas(),
                              Graficos::ColorFondoActual(m_Tarifa, m_Festivos));
    m_Grafico2->PonerImagen(horas);
    m_Grafico3->PonerImagen(dias);
    const Graficos::Importes importes = Graficos::CalcularImportes(ListaLlamadas());
    NombresAccesibles::ResumenGrafico(m_Grafico2, Graficos::ResumenHoras(importes));
    NombresAccesibles::ResumenGrafico(m_Grafico3, Graficos::ResumenDias(importes));
    const int anchoHoras = horas.width();
    const int anchoDias = dias.width();
    m_Grafico2->PonerConsejos([importes, anchoHoras](const QPoint& punto) {
        return Graficos::TextoHora(importes, Graficos::BarraEn(punto.x(), anchoHoras, 24));
    });
    m_Grafico3->PonerConsejos([importes, anchoDias](const QPoint& punto) {
        return Graficos::TextoDia(importes, Graficos::BarraEn(punto.x(), anchoDias, 7));
    });
}

void Form6::ColorearTarifa(bool Colorear)
{
    if (Colorear)
        m_Modelo->PonerColores(Graficos::ColoresFilas(ListaLlamadas(), m_Festivos));
    else
        m_Modelo->QuitarColores();
}

void Form6::MostrarTotales()
{
    CalcularTotales();
    Dialogos::Actual().Mensaje(this, QMessageBox::NoIcon, QStringLiteral("Cálculo total"),
                               Graficos::TextoTotales(ListaLlamadas(), QLocale(), m_Festivos));
}

// Single entry for all the buttons. m_Soltando stays true while a command runs, so a check button
// released by that command comes back here and stops. For example, pressing "Regularidad" with the
// amounts on show unchecks button 12; without the flag, PulsarImportes(false) would run in the
// middle of it.
void Form6::PulsarBoton(int Indice)
{
    QAction* boton = Boton(Indice);
    // A check button the window itself releases (the other chart's) does nothing of its own.
    if (!boton || m_Soltando)
        return;
    const QScopedValueRollback<bool> soltando(m_Soltando, true);
    // Separators are connected like plain buttons but have no command, so the pointer can be null.
    if (const auto accion = Botones[Indice - 1].Accion)
        accion(*this, boton->isChecked());
}

// The canvases are placed and shown before the drawing, so the picture is made for the size the
// chart has on screen. Releasing the button goes back to the grid alone; the old picture stays in
// the hidden canvas and is drawn afresh at the next press.
void Form6::PulsarRegularidad(bool Pulsado)
{
    if (!Pulsado) {
        m_Vista = Vista::Ninguna;
        ColocarControles();
        return;
    }
    m_Botones.at(BotonImportes)->setChecked(false);
    m_Vista = Vista::Regularidad;
    ColocarControles();
    DibujarRegularidad();
}

void Form6::PulsarImportes(bool Pulsado)
{
    if (!Pulsado) {
        m_Vista = Vista::Ninguna;
        ColocarControles();
        return;
    }
    // Unchecking the other chart's button does not reach PulsarRegularidad, because m_Soltando is
    // set at this point. Changing the view is therefore left to the next line.
    m_Botones.at(BotonRegularidad)->setChecked(false);
    m_Vista = Vista::Importes;
    ColocarControles();
    DibujarImportes();
}

// Places the controls by hand from the window's size and m_Vista; there is no layout. With 470
// pixels free under the toolbar and a chart chosen, grid and chart get 235 each. It has to be
// called after each change of m_Vista, since it also decides which canvases are visible.
void Form6::ColocarControles()
{
    const int ancho = width();
    const int altoBarra = m_Barra->sizeHint().height();
    m_Barra->setGeometry(0, 0, ancho, altoBarra);
    // A window lower than its toolbar would give a negative height, which is cut to 0.
    const int altoLibre = std::max(0, height() - altoBarra);
    // With a chart shown the grid takes the upper half, the chart the lower.
    const int altoTabla = m_Vista == Vista::Ninguna ? altoLibre : altoLibre / 2;
    m_Flex->setGeometry(0, altoBarra, ancho, altoTabla);
    const int arriba = altoBarra + altoTabla;
    m_Grafico->setGeometry(0, arriba, ancho, altoTabla);
    m_Grafico2->setGeometry(0, arriba, ancho / 2, altoTabla);
    // The second chart takes what the first leaves, so an odd width loses no pixel: 501 is split
    // into 250 and 251.
    m_Grafico3->setGeometry(ancho / 2, arriba, ancho - ancho / 2, altoTabla);
    m_Grafico->setVisible(m_Vista == Vista::Regularidad);
    m_Grafico2->setVisible(m_Vista == Vista::Importes);
    m_Grafico3->setVisible(m_Vista == Vista::Importes);
}

void Form6::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // Every resize hides the charts and releases their buttons; colouring stays.
    m_Vista = Vista::Ninguna;
    // Unchecking the buttons emits toggled, and the flag makes PulsarBoton ignore it; otherwise
    // each release would run its own command and place the controls again. The rollback restores
    // the earlier value, so a resize that arrives while a command is running does not clear that
    // command's flag.
    const QScopedValueRollback<bool> soltando(m_Soltando, true);
    m_Botones.at(BotonRegularidad)->setChecked(false);
    m_Botones.at(BotonImportes)->setChecked(false);
    ColocarControles();
}
