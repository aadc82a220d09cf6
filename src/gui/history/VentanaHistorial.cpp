// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/VentanaHistorial.h"

#include "bill/VentanaCotejo.h"
#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "calllog/Estadisticas.h"
#include "calllog/Form6.h"
#include "calllog/NombreGuardado.h"
#include "commandline/ExportacionLlamadas.h"
#include "common/EncajePantalla.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "common/Lienzo.h"
#include "common/NombresAccesibles.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "history/GraficoHistorial.h"
#include "history/ResumenesPendientes.h"
#include "history/SeleccionHistorial.h"
#include "platform/Dialogos.h"
#include "platform/MedicionArranque.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Periodo = Historial::Periodo;

// Shows the telephone cost history as a table and a bar chart, by period or by year, and compares,
// exports, opens or prints what is chosen in it. Cargar lists the periods, then Mostrar works out
// the years, has Rellenar fill the table, puts the chosen rows back and redraws the chart. Logs
// without a summary are read by a worker thread, whose results TomarResumenes merges into
// m_Periodos. Table rows reach their data through m_Filas, so a row number must go through
// PeriodoDeFila or AnioDeFila and holds good until the next filling.
const QStringList CabecerasAnios{
    QStringLiteral("Año"),     QStringLiteral("Llamadas"), QStringLiteral("Tiempo de conexión"),
    QStringLiteral("Pesetas"), QStringLiteral("Euros"),    QStringLiteral("Presupuesto")};

// The same six columns as CabecerasAnios but for the first heading. The order is shared with the
// Columna enum and with the cells CeldasSuma returns, so a column added or moved has to change in
// all of them.
const QStringList Cabeceras{
    QStringLiteral("Periodo"), QStringLiteral("Llamadas"), QStringLiteral("Tiempo de conexión"),
    QStringLiteral("Pesetas"), QStringLiteral("Euros"),    QStringLiteral("Presupuesto")};

// Names a period by its dates, with a number after them when Numero is above 1 and a note when the
// period is still running: dates with Numero 2 end in " (2)". The table's first column, the
// chart's tooltips and the titles of comparisons take their text from here.
QString TextoFechas(const Periodo& p)
{
    // Without both dates there is no range to write: the running period gets a fixed name and the
    // others fall back on their own.
    if (!p.Inicio.isValid() || !p.Final.isValid())
        return p.EnCurso ? QStringLiteral("Periodo actual") : p.Nombre;
    QString texto =
        Formatos::TextoFecha(p.Inicio) + QStringLiteral(" – ") + Formatos::TextoFecha(p.Final);
    if (p.Numero > 1)
        texto += QStringLiteral(" (%1)").arg(p.Numero);
    if (p.EnCurso)
        texto += QStringLiteral(" (en curso)");
    return texto;
}

// The amount as a percentage of the budget, without decimals: 1500 pesetas against a budget of
// 3000 give 50. It divides by the budget, so the caller must rule out zero first.
QString TextoParte(Dinero importe, double presupuesto)
{
    const double parte = importe.ADouble() / presupuesto * 100.0;
    return QStringLiteral("%1 % de %2 pts")
        .arg(Formatos::FormatoDecimales(parte, 0), Formatos::FormatoDecimales(presupuesto, 0));
}

QString TextoPresupuesto(const Periodo& p)
{
    // No budget, or one of zero or less, leaves the cell empty; this also keeps the division in
    // TextoParte from meeting a zero.
    if (!p.Presupuesto || *p.Presupuesto <= 0)
        return QString();
    return TextoParte(p.Figuras.Total.Importe, *p.Presupuesto);
}

// The first five cells of a row with figures, in the order of the headings. The budget's cell is
// left to the caller, since a period and a year get theirs from different places. Euros are worked
// out from the pesetas here and are not stored.
QStringList CeldasSuma(const QString& etiqueta, const ResumenPeriodo::Suma& s)
{
    return {etiqueta, QString::number(s.Llamadas), Estadisticas::TextoDuracion(s.Conexion),
            s.Importe.TextoPlano(), Formatos::FormatoFijo(s.Importe.ADouble() / PesetasPorEuro)};
}

QString Fecha(QDate fecha)
{
    return Formatos::TextoFecha(fecha);
}

/** "Años 2025, 2026 y 2027". */
QString Enumeracion(const QStringList& partes)
{
    // An empty list gives an empty text and a single name gives itself, with no comma or "y".
    if (partes.size() < 2)
        return partes.join(QString());
    // The last name is taken off a copy so that it can be joined with "y": for 2025, 2026 and 2027
    // the first two become "2025, 2026" and the result is "2025, 2026 y 2027".
    QStringList primeras = partes;
    const QString ultima = primeras.takeLast();
    return primeras.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima;
}

/** Its calls can be read: a period still being summarised is read as it stands. */
bool Legible(const Periodo& p)
{
    // Wider than the test for Correcto made when filling the table: a pending period has no
    // figures to show yet, but its log can already be compared or exported. Damaged and foreign
    // files fail both tests.
    return p.Tipo == Periodo::Estado::Correcto || p.Tipo == Periodo::Estado::Pendiente;
}

// Positions in the table, counted from 0 in the order of the headings. m_Columna is compared with
// these values when sorting, and printing uses ColPeriodo to tell the text column from the
// figures.
enum Columna { ColPeriodo, ColLlamadas, ColTiempo, ColPesetas, ColEuros, ColPresupuesto };

} // namespace

// One line about a period, for its bar's tooltip and for the spoken summary of the chart. A period
// without figures gives the second cell of its row instead, which holds the reason or the notice
// that it is being summarised.
QString VentanaHistorial::TextoBarra(const Periodo& p)
{
    if (p.Tipo != Periodo::Estado::Correcto)
        return TextoFechas(p) + QStringLiteral(": ") + Celdas(p).value(1);
    const ResumenPeriodo::Suma& s = p.Figuras.Total;
    return QStringLiteral("%1: %2 %3, %4 pts")
        .arg(TextoFechas(p), QString::number(s.Llamadas),
             s.Llamadas == 1 ? QStringLiteral("llamada") : QStringLiteral("llamadas"),
             s.Importe.TextoFijo());
}

// The chart in words for a screen reader: how many periods there are and which cost the most. Only
// periods with figures compete. If none has any, the count stands alone.
QString VentanaHistorial::ResumenGrafico(const QVector<Periodo>& periodos)
{
    const Periodo* mayor = nullptr;
    for (const Periodo& p : periodos) {
        // The comparison is strict, so of two periods with the same amount the earlier in the list
        // is named.
        if (p.Tipo == Periodo::Estado::Correcto &&
            (!mayor || mayor->Figuras.Total.Importe < p.Figuras.Total.Importe))
            mayor = &p;
    }
    const QString cuantos = periodos.size() == 1
                                ? QStringLiteral("1 periodo")
                                : QStringLiteral("%1 periodos").arg(periodos.size());
    return mayor ? cuantos + QStringLiteral("; el de mayor importe: ") + TextoBarra(*mayor)
                 : cuantos;
}

// Builds the widgets, lays them out, loads the history and only then chooses the window's size,
// since the width depends on the texts in the table.
VentanaHistorial::VentanaHistorial(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VentanaHistorial"));
    setWindowTitle(QStringLiteral("Historial"));
    setWindowIcon(QIcon(QStringLiteral(":/llamadas/ventana.svg")));
    // Read once as the window opens and handed to every comparison made from it, so a change of
    // the setting shows in the next window.
    m_Festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);

    m_Carpeta = new QLabel(this);
    m_Carpeta->setObjectName(QStringLiteral("Carpeta"));
    m_Carpeta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // On a narrow screen the folder goes to a line of its own under the words.
    m_Carpeta->setWordWrap(true);
    m_Estado = new QLabel(this);
    m_Estado->setObjectName(QStringLiteral("Estado"));
    m_Estado->hide();
    m_Llegadas = new QTimer(this);
    m_Llegadas->setSingleShot(true);
    // What the summaries bring within a tenth of a second fills the table once.
    m_Llegadas->setInterval(100);
    // The timer gathers arrivals and the thread's own end calls the same method directly, so the
    // last entries do not wait for the timer.
    connect(m_Llegadas, &QTimer::timeout, this, &VentanaHistorial::TomarResumenes);
    // The table first: it has the focus as the window opens, the switch after it.
    CrearTabla();
    m_VerPeriodos = new QRadioButton(QStringLiteral("Por &periodos"), this);
    m_VerPeriodos->setObjectName(QStringLiteral("VerPeriodos"));
    m_VerPeriodos->setChecked(true);
    m_VerAnios = new QRadioButton(QStringLiteral("Por a&ños"), this);
    m_VerAnios->setObjectName(QStringLiteral("VerAnios"));
    m_VerAnios->setToolTip(
        QStringLiteral("Un renglón por año, cada llamada en el año de su fecha"));
    auto* vistas = new QButtonGroup(this);
    vistas->addButton(m_VerPeriodos);
    vistas->addButton(m_VerAnios);
    // Listening to one button is enough: the group is exclusive, so choosing periods unchecks this
    // one and the signal comes with false. It is connected after the first setChecked, so building
    // the window does not switch views.
    connect(m_VerAnios, &QRadioButton::toggled, this,
            [this](bool anios) { PonerVista(anios ? Vista::Anios : Vista::Periodos); });
    m_Grafico = new Lienzo(this);
    m_Grafico->setObjectName(QStringLiteral("Grafico"));
    // Lower on a short screen (683 x 384 at twice the scale), where the table needs the room.
    m_Grafico->setMinimumHeight(screen() ? std::min(120, screen()->availableGeometry().height() / 4)
                                         : 120);
    NombresAccesibles::Grafico(m_Grafico, QStringLiteral("Importe de cada periodo"));
    CrearBotones();

    auto* columna = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(m_Carpeta, 1);
    arriba->addWidget(m_Estado);
    arriba->addWidget(m_VerPeriodos);
    arriba->addWidget(m_VerAnios);
    columna->addLayout(arriba);
    columna->addWidget(m_Tabla, 3);
    columna->addWidget(m_Grafico, 2);
    // The commands in one row where the screen has room for it, else in two: the period's
    // and the comparisons', then what is made of the table and the chart.
    const QList<QWidget*> primeros{m_Abrir, m_Comparar, m_CompararOtro, m_Cotejar};
    const QList<QWidget*> segundos{m_Exportar, m_GuardarImagen, m_Imprimir};
    // The width one row would need: the close button, the seven others with a gap for each, and
    // the layout's margins.
    int anchoBotones = m_Cerrar->sizeHint().width();
    for (const QWidget* boton : primeros + segundos)
        anchoBotones += boton->sizeHint().width() + columna->spacing();
    const QMargins margenesBotones = columna->contentsMargins();
    anchoBotones += margenesBotones.left() + margenesBotones.right();
    const QScreen* pantallaBotones = screen();
    // Two rows when that width passes nine tenths of the screen's usable width: at 1366 pixels the
    // limit is 1229. The result is kept because MostrarEstado also uses it to decide whether the
    // folder and the progress fit side by side.
    m_Estrecha =
        pantallaBotones && anchoBotones > pantallaBotones->availableGeometry().width() * 9 / 10;
    auto* botones = new QHBoxLayout;
    if (!m_Estrecha) {
        for (QWidget* boton : {m_Abrir, m_Comparar, m_CompararOtro, m_Exportar, m_GuardarImagen,
                               m_Imprimir, m_Cotejar})
            botones->addWidget(boton);
        botones->addStretch(1);
        botones->addWidget(m_Cerrar);
        columna->addLayout(botones);
    } else {
        for (QWidget* boton : primeros)
            botones->addWidget(boton);
        botones->addStretch(1);
        auto* abajo = new QHBoxLayout;
        for (QWidget* boton : segundos)
            abajo->addWidget(boton);
        abajo->addStretch(1);
        abajo->addWidget(m_Cerrar);
        columna->addLayout(botones);
        columna->addLayout(abajo);
    }

    // This has to come after every widget exists and m_Estrecha is set: it fills the table,
    // updates the buttons, draws the chart and shows the progress line.
    Cargar();

    // Wide enough for every column of the table as it opens, within the screen.
    m_Tabla->resizeColumnsToContents();
    // The table's frame on both sides and room for the scroll bar, to which the columns are added.
    // Each column counts the larger of its present width and its wanted one, so that a section
    // narrower than its contents does not make the window too small.
    int columnas = 2 * m_Tabla->frameWidth() + m_Tabla->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_Tabla->columnCount(); ++c)
        columnas += std::max(m_Tabla->horizontalHeader()->sectionSize(c),
                             m_Tabla->horizontalHeader()->sectionSizeHint(c));
    const QMargins margenes = columna->contentsMargins();
    const QFontMetrics medidas(font());
    // The widest of 640 pixels, the whole table with its margins, and what the layout asks for,
    // then cut to nine tenths of the screen.
    int ancho =
        std::max({640, columnas + margenes.left() + margenes.right(), columna->sizeHint().width()});
    if (const QScreen* pantalla = screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width() * 9 / 10);
    // Room for 28 lines of text and at least 480 pixels: a font 15 pixels high gives 420 and so
    // 480, one of 20 pixels gives 560.
    int alto = std::max(480, medidas.height() * 28);
    if (const QScreen* pantalla = screen())
        alto = std::min(alto, pantalla->availableGeometry().height() * 9 / 10);
    // The layout's minimum height goes last, so it prevails over the screen's limit and no widget
    // is squeezed below what it needs.
    resize(ancho, std::max(alto, minimumSizeHint().height()));
    EncajePantalla::CentrarAntesDeMostrar(this);
    // The keys move through the periods from the start: the view's switch, first in the
    // chain, would take an arrow for a change of view.
    m_Tabla->setFocus();
}

VentanaHistorial::~VentanaHistorial()
{
    // Before any member goes: it may be handing entries over.
    m_Resumenes.reset();
}

// Creates the table with headings and no rows, and connects its signals. The buttons do not exist
// yet, and the handlers use them, so no row may be added or made current before CrearBotones has
// run.
void VentanaHistorial::CrearTabla()
{
    m_Tabla = new QTableWidget(0, static_cast<int>(Cabeceras.size()), this);
    m_Tabla->setObjectName(QStringLiteral("Tabla"));
    m_Tabla->setAccessibleName(QStringLiteral("Periodos"));
    m_Tabla->setHorizontalHeaderLabels(Cabeceras);
    m_Tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several periods, a year or all of them for the comparison and the export.
    m_Tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Tabla->setWordWrap(false);
    m_Tabla->verticalHeader()->hide();
    // Each column as wide as its longest text, the budget's taking what is left.
    m_Tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Tabla->horizontalHeader()->setStretchLastSection(true);
    m_Tabla->horizontalHeader()->setHighlightSections(false);
    // Clicks on a heading go to Ordenar, and Qt's own sorting stays off. Were Qt to move the items
    // by itself, m_Filas would no longer say which period or year a row shows.
    m_Tabla->horizontalHeader()->setSectionsClickable(true);
    m_Tabla->horizontalHeader()->setSortIndicatorShown(true);
    m_Tabla->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    connect(m_Tabla->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        // A second click on the same heading turns the order round.
        const Qt::SortOrder orden = columna == m_Columna && m_Orden == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        Ordenar(columna, orden);
    });
    connect(m_Tabla, &QTableWidget::cellDoubleClicked, this,
            [this](int fila, int) { AbrirFila(fila); });
    // Moving sideways within a row changes the cell but not the chosen bar, so the chart is
    // redrawn only for another row. The chart is checked because the table is created before it.
    connect(m_Tabla, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        ActualizarBotones();
        // The chosen bar follows the chosen row.
        if (fila != anterior && m_Grafico)
            DibujarGrafico();
    });
    // The selection can change while the current cell stays put, as when all rows are selected,
    // and comparing and exporting depend on the selection.
    connect(m_Tabla, &QTableWidget::itemSelectionChanged, this,
            &VentanaHistorial::ActualizarBotones);
}

// Creates the commands and connects them. Opening acts on the current row, while comparing and
// exporting act on all the rows selected.
void VentanaHistorial::CrearBotones()
{
    const auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        // Push buttons in a dialog are auto-default unless told otherwise, and Return would press
        // one of them. Here keyPressEvent gives Return its meaning, which is to open the current
        // row.
        b->setAutoDefault(false);
        return b;
    };
    m_Abrir = boton("Abrir", QStringLiteral("&Abrir"));
    m_Abrir->setToolTip(
        QStringLiteral("Muestra las llamadas del periodo en «Llamadas registradas»"));
    m_Comparar = boton("CompararTarifas", QStringLiteral("&Comparar tarifas"));
    m_Comparar->setToolTip(QStringLiteral("Lo que habrían costado las llamadas de lo elegido (un "
                                          "periodo, varios, un año o todos) con cada tarifa"));
    m_CompararOtro = boton("CompararOtro", QStringLiteral("Comparar &otro registro..."));
    m_Exportar = boton("Exportar", QStringLiteral("&Exportar..."));
    m_Exportar->setToolTip(QStringLiteral("Escribe las llamadas de lo elegido, cada una con su "
                                          "periodo, en CSV o en JSON"));
    m_Cotejar = boton("Cotejar", QStringLiteral("Cotejar con la &factura…"));
    m_Cotejar->setToolTip(QStringLiteral(
        "La lista de llamadas de la factura del teléfono junto a las llamadas guardadas"));
    m_GuardarImagen = boton("GuardarImagen", QStringLiteral("Guardar &imagen..."));
    m_GuardarImagen->setToolTip(QStringLiteral("Guarda el gráfico en PNG o en SVG"));
    m_Imprimir = boton("Imprimir", QStringLiteral("I&mprimir..."));
    m_Imprimir->setToolTip(QStringLiteral("Imprime la tabla, tal como se ve, y el gráfico"));
    m_Cerrar = boton("Cerrar", QStringLiteral("Cerrar"));
    connect(m_Abrir, &QPushButton::clicked, this, [this] { AbrirFila(FilaActual()); });
    connect(m_Comparar, &QPushButton::clicked, this, &VentanaHistorial::CompararSeleccion);
    connect(m_CompararOtro, &QPushButton::clicked, this, &VentanaHistorial::CompararOtro);
    connect(m_Exportar, &QPushButton::clicked, this, &VentanaHistorial::Exportar);
    connect(m_GuardarImagen, &QPushButton::clicked, this, &VentanaHistorial::GuardarImagen);
    connect(m_Imprimir, &QPushButton::clicked, this, &VentanaHistorial::Imprimir);
    // Ctrl+P, as in "Llamadas registradas".
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this,
            &VentanaHistorial::Imprimir);
    connect(m_Cotejar, &QPushButton::clicked, this, [this] { VentanaCotejo::Cotejar(this); });
    connect(m_Cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

// The texts of a period's row. With figures there are six cells, one per column; otherwise there
// are two, the name and the reason, and PonerFila stretches the second over the rest. TextoBarra
// also relies on the reason being the second.
QStringList VentanaHistorial::Celdas(const Periodo& p)
{
    if (p.Tipo == Periodo::Estado::Ajeno)
        return {p.Nombre, QStringLiteral("Archivo ajeno: ") + p.Motivo};
    if (p.Tipo == Periodo::Estado::Danado)
        return {TextoFechas(p), QStringLiteral("Archivo dañado: ") + p.Motivo};
    if (p.Tipo == Periodo::Estado::Pendiente)
        return {TextoFechas(p), QStringLiteral("Resumiendo…")};
    return CeldasSuma(TextoFechas(p), p.Figuras.Total) << TextoPresupuesto(p);
}

// Reads the whole history again, on opening and after a log has been open in its own window.
// Periods with a summary show at once; the others appear as pending until the worker thread brings
// their figures.
void VentanaHistorial::Cargar()
{
    // Taken first, while the table, m_Filas and m_Periodos still belong together; once the list is
    // replaced, a row can no longer be traced to its period.
    const Lugar lugar = LugarActual();
    // What an earlier reading has written is read below as summaries.
    m_Resumenes.reset();
    m_Llegadas->stop();
    m_Periodos = Historial::Listar(Historial::Resumenes::Aplazar);
    QStringList pendientes;
    for (const Periodo& p : m_Periodos)
        if (p.Tipo == Periodo::Estado::Pendiente)
            pendientes << p.Ruta;
    // The current period after the ended ones, before any file that is no period.
    const auto ajeno = std::find_if(m_Periodos.begin(), m_Periodos.end(), [](const Periodo& p) {
        return p.Tipo == Periodo::Estado::Ajeno;
    });
    // With no foreign file in the list the position found is the end, and the current period is
    // simply appended. The iterator that insert returns gives its index, because the insertion may
    // move the list's storage and leave the earlier iterator invalid.
    const auto actual = m_Periodos.insert(ajeno, Historial::Actual());
    const int indiceActual = static_cast<int>(std::distance(m_Periodos.begin(), actual));
    m_Carpeta->setText(QStringLiteral("Periodos concluidos guardados en %1")
                           .arg(QDir::toNativeSeparators(Historial::Carpeta())));
    // The row chosen before wins; on the first load there is none, so the current period is
    // chosen.
    Mostrar(lugar, indiceActual);

    // The logs without a summary are read off this thread, once: each writes its summary.
    if (!pendientes.isEmpty()) {
        m_Resumenes = std::make_unique<ResumenesPendientes>(pendientes);
        // A timer already running is left alone. Starting it again at each arrival would put off
        // the filling for as long as files kept coming in close together.
        connect(m_Resumenes.get(), &ResumenesPendientes::Avance, this, [this] {
            if (!m_Llegadas->isActive())
                m_Llegadas->start();
        });
        connect(m_Resumenes.get(), &QThread::finished, this, &VentanaHistorial::TomarResumenes);
        m_Resumenes->start(QThread::LowPriority);
    }
    MostrarEstado();
    // With nothing to summarise the signal goes out here; otherwise TomarResumenes sends it when
    // the thread has ended.
    if (!m_Resumenes)
        emit Resumido();
}

// Remembers the current row and the selected ones by what they show and not by row number, as an
// index in m_Periodos or a year's number. Only the fields of the view in use are filled; the
// others stay at "none", -1 or 0.
VentanaHistorial::Lugar VentanaHistorial::LugarActual() const
{
    Lugar lugar;
    lugar.Periodo = m_Vista == Vista::Periodos ? PeriodoDeFila(FilaActual()) : -1;
    lugar.Anio = m_Vista == Vista::Anios ? AnioDeFila(FilaActual()) : 0;
    if (!m_Tabla->selectionModel())
        return lugar;
    for (const QModelIndex& indice : m_Tabla->selectionModel()->selectedRows()) {
        if (m_Vista == Vista::Periodos)
            lugar.Periodos << PeriodoDeFila(indice.row());
        else
            lugar.Anios << AnioDeFila(indice.row());
    }
    return lugar;
}

// Rebuilds the years and the table from m_Periodos, then restores the current row, the selection
// and the chart, in that order. The second argument is the period to choose when the remembered
// one is missing; -1 chooses none.
void VentanaHistorial::Mostrar(const Lugar& lugar, int elegido)
{
    // The years of every call, the current period's too: what the year cost so far.
    m_Anios.clear();
    const QMap<int, ResumenPeriodo::Suma> anios = Historial::TotalesPorAnio(m_Periodos);
    for (auto it = anios.cbegin(); it != anios.cend(); ++it)
        m_Anios.append(Anio{it.key(), it.value(),
                            SeleccionHistorial::PresupuestoDelAnio(m_Periodos, it.key())});

    Rellenar();
    int fila = -1;
    if (m_Vista == Vista::Periodos) {
        // The remembered index counts only if it falls within the present list. The row is then
        // looked up in m_Filas, since sorting may have put that period anywhere in the table.
        const int buscado =
            lugar.Periodo >= 0 && lugar.Periodo < m_Periodos.size() ? lugar.Periodo : elegido;
        fila = static_cast<int>(m_Filas.indexOf(buscado));
    } else {
        // Years are matched by number because m_Anios has just been rebuilt and a position in it
        // may now mean another year. If the year is gone, the last row is taken.
        for (int f = 0; f < m_Filas.size(); ++f)
            if (AnioDeFila(f) == lugar.Anio)
                fila = f;
        if (fila < 0)
            fila = static_cast<int>(m_Filas.size()) - 1;
    }
    if (fila >= 0)
        m_Tabla->setCurrentCell(fila, 0);
    // The rows chosen stay chosen as the figures come in.
    QItemSelection elegidas;
    // The selection is gathered apart and applied after the current cell, since setting that cell
    // selects its row alone. If nothing was selected, the selection left by setCurrentCell stands.
    for (int f = 0; f < m_Filas.size(); ++f) {
        const bool elegida = m_Vista == Vista::Periodos ? lugar.Periodos.contains(PeriodoDeFila(f))
                                                        : lugar.Anios.contains(AnioDeFila(f));
        if (elegida)
            elegidas.select(m_Tabla->model()->index(f, 0),
                            m_Tabla->model()->index(f, m_Tabla->columnCount() - 1));
    }
    if (!elegidas.isEmpty())
        m_Tabla->selectionModel()->select(elegidas, QItemSelectionModel::ClearAndSelect);
    // Called outright because the filling blocks the table's signals, and a current row that keeps
    // its number sends none even though its figures have changed.
    DibujarGrafico();
}

// Moves what the worker thread has read into m_Periodos and refreshes the window. It runs on each
// tick of the timer and once more when the thread ends.
void VentanaHistorial::TomarResumenes()
{
    // A tick or the end of a thread may still be delivered after the worker has been discarded,
    // and then there is nothing to take.
    if (!m_Resumenes)
        return;
    // Whatever it read before it ended is there to take.
    const bool acabado = m_Resumenes->isFinished();
    // The end was noted before taking the entries. The other way round, an entry read between the
    // two steps would be lost when the worker is discarded below.
    const QVector<Periodo> leidos = m_Resumenes->Tomar();
    // Entries are matched by path, not by position, as the current period has been inserted in the
    // list since. One that is no longer pending is left as it is.
    for (const Periodo& leido : leidos)
        for (Periodo& p : m_Periodos)
            if (p.Tipo == Periodo::Estado::Pendiente && p.Ruta == leido.Ruta)
                p = leido;
    if (acabado) {
        m_Llegadas->stop();
        m_Resumenes.reset();
    }
    // Nothing new means no refill. The place is read from the table as it stands, so the rows
    // chosen survive each batch of figures.
    if (!leidos.isEmpty())
        Mostrar(LugarActual(), -1);
    MostrarEstado();
    // The signal goes last, when the table and the progress line are already up to date for
    // whoever listens. The time is noted only if the window has been painted; before that,
    // paintEvent reports whether the summaries were done.
    if (acabado) {
        if (m_Pintada)
            MedicionArranque::HistorialResumido(m_Tabla->rowCount());
        emit Resumido();
    }
}

void VentanaHistorial::MostrarEstado()
{
    // On a narrow screen the line has no room for both: the folder comes back once done.
    m_Carpeta->setVisible(!m_Estrecha || !m_Resumenes);
    if (!m_Resumenes) {
        m_Estado->hide();
        return;
    }
    // The line shows how many logs the worker has done out of those it was given, not out of all
    // the periods.
    m_Estado->setText(QStringLiteral("Resumiendo los periodos sin resumen: %1 de %2…")
                          .arg(m_Resumenes->Hechos())
                          .arg(m_Resumenes->Total()));
    m_Estado->show();
}

// Switches between periods and years: new headings, the order back to the first column, the table
// refilled and a row chosen. Rows selected in one view are not carried to the other, as they stand
// for different things.
void VentanaHistorial::PonerVista(Vista vista)
{
    if (vista == m_Vista)
        return;
    m_Vista = vista;
    {
        // Checking the buttons from here would send toggled and call this method again. The
        // blocker covers the one button whose signal is connected.
        const QSignalBlocker bloqueo(m_VerAnios);
        m_VerAnios->setChecked(vista == Vista::Anios);
        m_VerPeriodos->setChecked(vista == Vista::Periodos);
    }
    m_Columna = 0;
    m_Orden = Qt::AscendingOrder;
    m_Tabla->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_Tabla->setHorizontalHeaderLabels(vista == Vista::Anios ? CabecerasAnios : Cabeceras);
    Rellenar();
    m_Grafico->setAccessibleName(vista == Vista::Anios ? QStringLiteral("Importe de cada año")
                                                       : QStringLiteral("Importe de cada periodo"));
    // The period under way, or the year of today's calls: the last of either list.
    int fila = static_cast<int>(m_Filas.size()) - 1;
    // The running period is searched for because files that are no period may stand after it in
    // the list. In the view of years the last row is kept.
    if (vista == Vista::Periodos)
        for (int f = 0; f < m_Filas.size(); ++f)
            if (m_Periodos.at(m_Filas.at(f)).EnCurso)
                fila = f;
    if (fila >= 0)
        m_Tabla->setCurrentCell(fila, 0);
    // If the new current row has the same number as the old one, the table sends no change, so the
    // buttons and the chart are brought up to date here.
    ActualizarBotones();
    DibujarGrafico();
}

// Sorts by a column and keeps the current period or year chosen in its new row. A column outside
// the table is ignored.
void VentanaHistorial::Ordenar(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= Cabeceras.size())
        return;
    // Noted before the refill, which reorders m_Filas and would make the same row number mean
    // another period.
    const int periodo = m_Vista == Vista::Periodos ? PeriodoDeFila(FilaActual()) : -1;
    const int anio = m_Vista == Vista::Anios ? AnioDeFila(FilaActual()) : 0;
    m_Columna = columna;
    m_Orden = orden;
    m_Tabla->horizontalHeader()->setSortIndicator(columna, orden);
    Rellenar();
    // The row chosen stays chosen where it went.
    for (int f = 0; f < m_Filas.size(); ++f)
        if ((m_Vista == Vista::Periodos && m_Filas.at(f) == periodo) ||
            (m_Vista == Vista::Anios && AnioDeFila(f) == anio))
            m_Tabla->setCurrentCell(f, 0);
}

// Fills the table from m_Periodos or m_Anios in the order asked for. It first sorts m_Filas, a
// list of indices, and then writes one row for each. The table's signals are blocked meanwhile, so
// whoever calls it sets the current row and redraws the chart afterwards.
void VentanaHistorial::Rellenar()
{
    using Suma = ResumenPeriodo::Suma;
    const bool anios = m_Vista == Vista::Anios;
    const int cuantas = static_cast<int>(anios ? m_Anios.size() : m_Periodos.size());
    // Periods still being summarised: the years' sums and the dearest and cheapest wait.
    const bool pendientes =
        std::any_of(m_Periodos.cbegin(), m_Periodos.cend(),
                    [](const Periodo& p) { return p.Tipo == Periodo::Estado::Pendiente; });
    // From here on m_Filas[row] is an index in the list of the present view: 2, 0, 1 means that
    // the first row shows the third entry. It starts in the list's order and is then sorted.
    m_Filas.resize(cuantas);
    for (int i = 0; i < cuantas; ++i)
        m_Filas[i] = i;

    // The key of a row for the column; what has no figures has none.
    const auto clave = [&](int i) -> std::optional<double> {
        if (m_Columna == ColPeriodo)
            return static_cast<double>(i); // the order of the dates
        const Suma* s = nullptr;
        std::optional<double> presupuesto;
        if (anios) {
            // A year's sums lack the calls of the periods still being summarised.
            if (pendientes)
                return std::nullopt;
            s = &m_Anios.at(i).Figuras;
            presupuesto = m_Anios.at(i).Presupuesto;
        } else {
            const Periodo& p = m_Periodos.at(i);
            if (p.Tipo != Periodo::Estado::Correcto)
                return std::nullopt;
            s = &p.Figuras.Total;
            if (p.Presupuesto && *p.Presupuesto > 0)
                presupuesto = *p.Presupuesto;
        }
        // Pesetas and euros share a key, since one is the other divided by a constant. The
        // budget's column sorts by the part spent and not by the budget itself: 1500 of 3000 gives
        // 0.5 and goes before 900 of 1000, which gives 0.9.
        switch (m_Columna) {
        case ColLlamadas:
            return static_cast<double>(s->Llamadas);
        case ColTiempo:
            return static_cast<double>(s->Conexion);
        case ColPesetas:
        case ColEuros:
            return s->Importe.ADouble();
        case ColPresupuesto:
            if (!presupuesto)
                return std::nullopt;
            return s->Importe.ADouble() / *presupuesto;
        default:
            return std::nullopt;
        }
    };
    // Rows without a key go after those with one in either direction, so damaged files do not jump
    // to the top when the order is turned round. Two without a key count as equal, and the stable
    // sort leaves them, like other ties, in the list's order.
    std::stable_sort(m_Filas.begin(), m_Filas.end(), [&](int a, int b) {
        const std::optional<double> ka = clave(a);
        const std::optional<double> kb = clave(b);
        if (!ka || !kb)
            return ka.has_value() && !kb.has_value();
        return m_Orden == Qt::AscendingOrder ? *ka < *kb : *ka > *kb;
    });

    // The dearest and the cheapest of the ended periods, once every one has its figures: one
    // still being summarised may be either.
    const SeleccionHistorial::Extremos extremos =
        pendientes ? SeleccionHistorial::Extremos{}
                   : SeleccionHistorial::PeriodosExtremos(m_Periodos);
    // Columns fitted to their contents measure every row again at each new cell of a table on
    // the screen: they are fitted once, when the table is full.
    QHeaderView* cabecera = m_Tabla->horizontalHeader();
    cabecera->setSectionResizeMode(QHeaderView::Interactive);
    // Replacing the cells could send changes of the current cell or the selection, and their
    // handlers would then work on a half-filled table.
    const QSignalBlocker silencio(m_Tabla);
    // Spans belong to row positions and outlast the cells. One left from the last filling would
    // hide the figures of a period that has been summarised or sorted into that row.
    m_Tabla->clearSpans();
    m_Tabla->setRowCount(cuantas);
    for (int fila = 0; fila < cuantas; ++fila) {
        const int i = m_Filas.at(fila);
        if (anios) {
            const Anio& a = m_Anios.at(i);
            // Until every period is summarised no year's sums are whole: any period may hold
            // calls of any year (its dates may have been moved), so none is shown as a total.
            if (pendientes) {
                PonerFila(fila, {QString::number(a.Numero), QStringLiteral("Resumiendo…")},
                          QStringLiteral("Las llamadas de %1 de todos los periodos, cuando estén "
                                         "resumidos")
                              .arg(a.Numero),
                          false);
                continue;
            }
            QStringList celdas = CeldasSuma(QString::number(a.Numero), a.Figuras);
            celdas << (a.Presupuesto ? TextoParte(a.Figuras.Importe, *a.Presupuesto) : QString());
            PonerFila(fila, celdas,
                      QStringLiteral("Las llamadas de %1 de todos los periodos").arg(a.Numero),
                      true);
            continue;
        }
        const Periodo& p = m_Periodos.at(i);
        const QStringList celdas = Celdas(p);
        const bool legible = p.Tipo == Periodo::Estado::Correcto;
        // A readable period shows its file's path as the tooltip; any other shows the whole
        // reason, which the table may cut short.
        QString consejo = legible ? QDir::toNativeSeparators(p.Ruta) : celdas.value(1);
        QColor marca;
        // The extremes are indices in m_Periodos, so they are compared with i and not with the
        // row. A period that is both, being the only one, would be marked as the dearest.
        if (i == extremos.MasCaro) {
            consejo += QStringLiteral("\nEl periodo concluido más caro");
            marca = QColor(0xa0, 0x10, 0x10);
        } else if (i == extremos.MasBarato) {
            consejo += QStringLiteral("\nEl periodo concluido más barato");
            marca = QColor(0x10, 0x70, 0x20);
        }
        PonerFila(fila, celdas, consejo, legible);
        if (marca.isValid())
            for (int columna = 0; columna < m_Tabla->columnCount(); ++columna) {
                // The bold face is more than looks: Imprimir recognises the marked rows by it.
                QTableWidgetItem* celda = m_Tabla->item(fila, columna);
                QFont negrita = celda->font();
                negrita.setBold(true);
                celda->setFont(negrita);
                celda->setForeground(marca);
            }
    }
    cabecera->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Needed because the table's signals were blocked and the buttons have heard nothing of the
    // new rows.
    if (m_Abrir)
        ActualizarBotones();
}

// Writes one row and replaces whatever it held. With legible false, the second cell is aligned
// left and spans the remaining columns, as it holds a sentence and not a number.
void VentanaHistorial::PonerFila(int fila, const QStringList& celdas, const QString& consejo,
                                 bool legible)
{
    // Every column gets an item, an empty one where the list is short, so that the tooltip and the
    // accessible text cover the whole row.
    for (int columna = 0; columna < Cabeceras.size(); ++columna) {
        auto* celda =
            new QTableWidgetItem(columna < celdas.size() ? celdas.at(columna) : QString());
        celda->setTextAlignment(columna == 0 || !legible ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
        celda->setToolTip(consejo);
        // A screen reader reads a cell with its column's heading: "Pesetas: 57,9".
        const QTableWidgetItem* cabecera = m_Tabla->horizontalHeaderItem(columna);
        const QString titulo = cabecera ? cabecera->text() : QString();
        celda->setData(Qt::AccessibleTextRole, celda->text().isEmpty()
                                                   ? titulo
                                                   : titulo + QStringLiteral(": ") + celda->text());
        // The table takes ownership of the item and deletes the one it replaces, so pointers to a
        // row's old cells must not be kept.
        m_Tabla->setItem(fila, columna, celda);
    }
    if (!legible) {
        // Five columns of the six, from the second on. Imprimir looks at this span to know that a
        // row has just two texts.
        m_Tabla->setSpan(fila, 1, 1, static_cast<int>(Cabeceras.size()) - 1);
        // The reason of an unreadable file runs over the figure columns and is cut where
        // they end (the tooltip holds it whole): it sets no column's width.
        // The row's height comes from its first cell.
        m_Tabla->item(fila, 1)->setData(Qt::SizeHintRole, QSize(0, 0));
    }
}

// Opening needs a current row that is a period; a damaged one can be opened too. Comparing and
// exporting need at least one selected row whose calls can be read, and in the view of years any
// row will do.
void VentanaHistorial::ActualizarBotones()
{
    const int periodo = m_Vista == Vista::Periodos ? PeriodoDeFila(FilaActual()) : -1;
    m_Abrir->setEnabled(periodo >= 0 && m_Periodos.at(periodo).Tipo != Periodo::Estado::Ajeno);
    bool alguna = false;
    for (const int fila : FilasElegidas()) {
        const int i = PeriodoDeFila(fila);
        alguna = alguna || m_Vista == Vista::Anios || (i >= 0 && Legible(m_Periodos.at(i)));
    }
    m_Comparar->setEnabled(alguna);
    m_Exportar->setEnabled(alguna);
}

// The index in m_Periodos of the period a row shows, or -1 for a row out of range or in the view
// of years. Callers test for -1 before using the index, which spares them asking for the view.
int VentanaHistorial::PeriodoDeFila(int fila) const
{
    if (m_Vista != Vista::Periodos || fila < 0 || fila >= m_Filas.size())
        return -1;
    return m_Filas.at(fila);
}

// The year a row shows. Zero stands for no year, both for a row out of range and in the view of
// periods, and Elegir skips it.
int VentanaHistorial::AnioDeFila(int fila) const
{
    if (m_Vista != Vista::Anios || fila < 0 || fila >= m_Filas.size())
        return 0;
    return m_Anios.at(m_Filas.at(fila)).Numero;
}

// The name under a bar, in two lines to keep it narrow: month and year for a period a month long,
// otherwise the two dates and the year of the last one. Without both dates it is the period's own
// name.
QString VentanaHistorial::NombreBarra(const Periodo& p)
{
    if (!p.Inicio.isValid() || !p.Final.isValid())
        return p.Nombre;
    // A month long: the month that holds most of its days, as its bill is named.
    if (p.Final == p.Inicio.addMonths(1).addDays(-1)) {
        // The middle day decides the month. From 20 November to 19 December there are 29 days
        // between the ends, half is 14, and 20 November plus 14 days is 4 December, so the bar is
        // named after December.
        const QDate medio = p.Inicio.addDays(p.Inicio.daysTo(p.Final) / 2);
        return QLocale().monthName(medio.month(), QLocale::ShortFormat) + QLatin1Char('\n') +
               QString::number(medio.year());
    }
    return p.Inicio.toString(QStringLiteral("dd/MM")) + QStringLiteral("–") +
           p.Final.toString(QStringLiteral("dd/MM")) + QLatin1Char('\n') +
           QString::number(p.Final.year());
}

// Gathers the bars of the present view and, in consejos, a tooltip for each. The two lists run in
// step: the index BarraEn gives for a point also finds its text. The window, the image file and
// the printer all draw from this.
GraficoHistorial::Datos VentanaHistorial::DatosGrafico(QVector<QString>& consejos) const
{
    GraficoHistorial::Datos datos;
    consejos.clear();
    const auto consejo = [](const QString& nombre, const ResumenPeriodo::Suma& s) {
        return QStringLiteral("%1: %2 %3, %4 pts")
            .arg(nombre, QString::number(s.Llamadas),
                 s.Llamadas == 1 ? QStringLiteral("llamada") : QStringLiteral("llamadas"),
                 s.Importe.TextoFijo());
    };
    if (m_Vista == Vista::Anios) {
        const int elegido = AnioDeFila(FilaActual());
        for (const Anio& a : m_Anios) {
            if (a.Numero == elegido)
                datos.Elegida = static_cast<int>(datos.Barras.size());
            datos.Barras.append(
                {QString::number(a.Numero), a.Figuras.Importe, true, a.Presupuesto});
            consejos.append(consejo(QString::number(a.Numero), a.Figuras));
        }
        return datos;
    }
    // A bar for each period, in the order of their dates; a file that is no period has none.
    const int elegido = PeriodoDeFila(FilaActual());
    for (int i = 0; i < m_Periodos.size(); ++i) {
        const Periodo& p = m_Periodos.at(i);
        if (p.Tipo == Periodo::Estado::Ajeno)
            continue;
        // The chosen bar is counted in bars and not in periods, because files that are no period
        // are skipped and get none.
        if (i == elegido)
            datos.Elegida = static_cast<int>(datos.Barras.size());
        const bool legible = p.Tipo == Periodo::Estado::Correcto;
        std::optional<double> presupuesto;
        // A budget of zero or less is passed on as no budget, as in the table.
        if (p.Presupuesto && *p.Presupuesto > 0)
            presupuesto = *p.Presupuesto;
        // A period without figures, damaged or still pending, keeps its slot with a zero amount
        // and Legible false, so the bars stay in the order of the dates.
        datos.Barras.append(
            {NombreBarra(p), legible ? p.Figuras.Total.Importe : Dinero(), legible, presupuesto});
        consejos.append(TextoBarra(p));
    }
    return datos;
}

// Draws the chart as an image for the widget, then renews what goes with it: the summary for
// screen readers and the tooltips. It has to run after any change of the data, the view, the
// chosen row or the size.
void VentanaHistorial::DibujarGrafico()
{
    QVector<QString> consejos;
    const GraficoHistorial::Datos datos = DatosGrafico(consejos);
    // Drawn at the screen's scale, sharp on a screen of twice the pixels.
    const qreal escala = m_Grafico->devicePixelRatioF();
    // At least one pixel each way: a widget not yet laid out may have no size, and a painter
    // cannot work on an empty image.
    const QSize tamano = m_Grafico->size().expandedTo(QSize(1, 1));
    // The image has the screen's real pixels while the drawing goes on in the widget's units: 400
    // by 150 at a scale of 2 makes an image of 800 by 300, and the ratio set below lets the
    // painter still work in 400 by 150.
    QImage imagen(tamano * escala, QImage::Format_RGB32);
    imagen.setDevicePixelRatio(escala);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the widget receives it.
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing, false);
        pintor.setRenderHint(QPainter::TextAntialiasing, true);
        GraficoHistorial::Dibujar(pintor, datos, tamano, font());
    }
    m_Grafico->PonerImagen(imagen);
    if (m_Vista == Vista::Periodos) {
        QVector<Periodo> periodos;
        // Files that are no period are left out, so the number spoken agrees with the bars drawn.
        for (const Periodo& p : m_Periodos)
            if (p.Tipo != Periodo::Estado::Ajeno)
                periodos.append(p);
        NombresAccesibles::ResumenGrafico(m_Grafico, ResumenGrafico(periodos));
    } else {
        const Anio* mayor = nullptr;
        for (const Anio& a : m_Anios)
            if (!mayor || mayor->Figuras.Importe < a.Figuras.Importe)
                mayor = &a;
        const QString cuantos = m_Anios.size() == 1 ? QStringLiteral("1 año")
                                                    : QStringLiteral("%1 años").arg(m_Anios.size());
        // The year's position in m_Anios also finds its tooltip, as DatosGrafico adds one text for
        // each year in the same order.
        NombresAccesibles::ResumenGrafico(
            m_Grafico, mayor ? cuantos + QStringLiteral("; el de mayor importe: ") +
                                   consejos.at(static_cast<int>(mayor - m_Anios.constData()))
                             : cuantos);
    }
    // Measured with the same data, size and font as the drawing, or the tooltips would not fall on
    // their bars. The function below holds its own copies because it is called long after this
    // method has returned.
    const GraficoHistorial::Geometria geometria = GraficoHistorial::Medir(datos, tamano, font());
    m_Grafico->PonerConsejos([consejos, geometria, escala](const QPoint& punto) {
        // The tooltip's point is in the widget's pixels.
        const int i = GraficoHistorial::BarraEn(geometria, punto);
        return i < 0 ? QString() : consejos.at(i);
    });
}

void VentanaHistorial::paintEvent(QPaintEvent* evento)
{
    QDialog::paintEvent(evento);
    // Only the first painting is reported, along with whether the summaries were already complete
    // by then.
    if (!m_Pintada) {
        m_Pintada = true;
        MedicionArranque::HistorialPintado(m_Tabla->rowCount(), !Resumiendo());
    }
}

void VentanaHistorial::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The chart fills its place at any size; the tooltips follow the new drawing.
    if (m_Grafico)
        DibujarGrafico();
}

int VentanaHistorial::FilaActual() const
{
    return m_Tabla ? m_Tabla->currentRow() : -1;
}

// The selected rows from top to bottom, or the current row if none is selected; empty if there is
// neither. They are sorted because the selection model promises no order.
QVector<int> VentanaHistorial::FilasElegidas() const
{
    QVector<int> filas;
    for (const QModelIndex& indice : m_Tabla->selectionModel()->selectedRows())
        filas.append(indice.row());
    if (filas.isEmpty() && FilaActual() >= 0)
        filas.append(FilaActual());
    std::sort(filas.begin(), filas.end());
    return filas;
}

/** The calls of the rows chosen, with a title that names them. */
struct VentanaHistorial::Eleccion
{
    QString Titulo;
    // The calls in Lista and the period of each in PeriodoDe are added together and must keep the
    // same order, since the export reads one beside the other. Danados names the logs that could
    // not be read.
    SeleccionHistorial::Seleccion Llamadas;
    bool Vacia = true; ///< nothing readable chosen
};

// Reads the calls of the rows chosen and makes up a title for them. It reads the logs anew at each
// call and does not use the figures in the table, so pending periods are included as well.
VentanaHistorial::Eleccion VentanaHistorial::Elegir() const
{
    Eleccion e;
    const QVector<int> filas = FilasElegidas();
    if (m_Vista == Vista::Anios) {
        QStringList nombres;
        for (const int fila : filas) {
            const int anio = AnioDeFila(fila);
            if (anio == 0)
                continue;
            nombres << QString::number(anio);
            // A year's calls may be spread over several periods, so the periods concerned are
            // found first and their logs are then read for that year alone.
            const SeleccionHistorial::Seleccion del =
                SeleccionHistorial::Leer(SeleccionHistorial::DelAnio(m_Periodos, anio), anio);
            e.Llamadas.Lista += del.Lista;
            e.Llamadas.PeriodoDe += del.PeriodoDe;
            // The same damaged log can turn up under two of the years chosen; it is named once in
            // the notice.
            for (const QString& danado : del.Danados)
                if (!e.Llamadas.Danados.contains(danado))
                    e.Llamadas.Danados << danado;
        }
        e.Vacia = nombres.isEmpty();
        if (nombres.size() == m_Anios.size() && nombres.size() > 1)
            e.Titulo =
                QStringLiteral("Todos los años, %1 a %2").arg(nombres.first(), nombres.last());
        else
            e.Titulo = (nombres.size() == 1 ? QStringLiteral("Año ") : QStringLiteral("Años ")) +
                       Enumeracion(nombres);
        return e;
    }
    QVector<Periodo> elegidos;
    // Damaged periods stay in the selection so that the reading can report them; files that are no
    // period are dropped.
    for (const int fila : filas) {
        const int i = PeriodoDeFila(fila);
        if (i >= 0 && m_Periodos.at(i).Tipo != Periodo::Estado::Ajeno)
            elegidos.append(m_Periodos.at(i));
    }
    // In the order of their dates, whatever the table's.
    std::sort(elegidos.begin(), elegidos.end(), [this](const Periodo& a, const Periodo& b) {
        const auto lugar = [this](const Periodo& p) {
            for (int i = 0; i < m_Periodos.size(); ++i)
                if (m_Periodos.at(i).Ruta == p.Ruta)
                    return i;
            return -1;
        };
        // Periods are ordered by their position in m_Periodos, found by path because these are
        // copies.
        return lugar(a) < lugar(b);
    });
    e.Llamadas = SeleccionHistorial::Leer(elegidos, std::nullopt);
    qsizetype legibles = 0;
    qsizetype todos = 0;
    for (const Periodo& p : elegidos)
        legibles += Legible(p) ? 1 : 0;
    for (const Periodo& p : m_Periodos)
        todos += p.Tipo == Periodo::Estado::Ajeno ? 0 : 1;
    // One readable log is enough to go on. Foreign files do not count towards the total either, so
    // choosing every real period is titled as all of them, while three out of five give "3
    // periodos" with the first and last dates.
    e.Vacia = legibles == 0;
    if (elegidos.size() == 1) {
        const Periodo& p = elegidos.first();
        e.Titulo = p.EnCurso ? QStringLiteral("Periodo actual, ") + TextoFechas(p)
                             : QStringLiteral("Periodo ") + TextoFechas(p);
    } else if (!elegidos.isEmpty()) {
        // If the first or last period lacks its date, its name takes the date's place in the
        // title.
        const QString desde = elegidos.first().Inicio.isValid() ? Fecha(elegidos.first().Inicio)
                                                                : elegidos.first().Nombre;
        const QString hasta =
            elegidos.last().Final.isValid() ? Fecha(elegidos.last().Final) : elegidos.last().Nombre;
        e.Titulo = (elegidos.size() == todos ? QStringLiteral("Todos los periodos")
                                             : QStringLiteral("%1 periodos").arg(elegidos.size())) +
                   QStringLiteral(", del %1 al %2").arg(desde, hasta);
    }
    return e;
}

void VentanaHistorial::keyPressEvent(QKeyEvent* evento)
{
    // The table passes Return on after it; the dialog has no default button to take it.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        evento->modifiers() == Qt::NoModifier) {
        // The key goes through the button, so it opens a row under the same conditions as a click
        // does. The event is accepted even when the button is disabled, which keeps the dialog
        // from handling the key itself.
        if (m_Abrir->isEnabled())
            m_Abrir->click();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Opens a period's log in a modal window and loads the history again once it closes. A year's row
// or a foreign file just sounds the bell, as a double click can reach them although the button is
// disabled.
void VentanaHistorial::AbrirFila(int fila)
{
    const int i = PeriodoDeFila(fila);
    if (i < 0 || m_Periodos.at(i).Tipo == Periodo::Estado::Ajeno) {
        Dialogos::Actual().Pitar();
        return;
    }
    // The row stays the chosen one when the history is read again.
    m_Tabla->setCurrentCell(fila, std::max(0, m_Tabla->currentColumn()));
    {
        // The block destroys that window before the history is read again.
        Form6 llamadas(this, Tarifas::Tarifa, m_Periodos.at(i).Ruta);
        llamadas.exec();
    }
    // The log may have been edited there: its figures are read again.
    Cargar();
}

// Compares the tariffs for a single period, read straight from its log. A row that is no period or
// cannot be read sounds the bell.
void VentanaHistorial::CompararFila(int fila)
{
    const int i = PeriodoDeFila(fila);
    if (i < 0 || !Legible(m_Periodos.at(i))) {
        Dialogos::Actual().Pitar();
        return;
    }
    const Periodo& p = m_Periodos.at(i);
    Comparar(p.Ruta, p.EnCurso ? QStringLiteral("Periodo actual, ") + TextoFechas(p)
                               : QStringLiteral("Periodo ") + TextoFechas(p));
}

// Compares what the chosen calls would have cost with each tariff. One period goes by way of
// CompararFila; several periods, or years, are first gathered by Elegir into one list and compared
// as a whole.
void VentanaHistorial::CompararSeleccion()
{
    const QVector<int> filas = FilasElegidas();
    // One period alone reads its log as it stands, as "Comparar otro registro" does.
    if (m_Vista == Vista::Periodos && filas.size() == 1) {
        CompararFila(filas.first());
        return;
    }
    const Eleccion e = Elegir();
    if (e.Vacia) {
        Dialogos::Actual().Pitar();
        return;
    }
    const ComparacionTarifas::Comparacion comparacion = ComparacionTarifas::Comparar(
        e.Llamadas.Lista, Tarifas::IVA, Tarifas::CuantoIVA, m_Festivos);
    QString texto = e.Titulo + QStringLiteral("\n\n") + ComparacionTarifas::Texto(comparacion);
    // Logs that could not be read are named under the result, so the totals are not taken as
    // complete. The second argument makes the verb plural: one name gives "puede", two or more
    // give "pueden".
    if (!e.Llamadas.Danados.isEmpty())
        texto += QStringLiteral("\n\nNo se cuentan las llamadas de %1, que no se puede%2 leer.")
                     .arg(Enumeracion(e.Llamadas.Danados),
                          e.Llamadas.Danados.size() == 1 ? QString() : QStringLiteral("n"));
    Dialogos::Actual().Mensaje(this, QMessageBox::NoIcon, QStringLiteral("Comparación de tarifas"),
                               texto);
}

void VentanaHistorial::CompararOtro()
{
    const QString archivo = Dialogos::Actual().ArchivoParaAbrir(
        this, QStringLiteral("Comparar las tarifas de un registro ..."),
        QStringLiteral("Documento de Tarimetro (*.rdl)"), Rutas::CarpetaDatos());
    // An empty name means that the dialog was cancelled.
    if (archivo.isEmpty())
        return;
    Comparar(archivo, QDir::toNativeSeparators(archivo));
}

// Reads one log and shows the comparison under the title given. If the log cannot be read, the
// reason is shown and nothing is compared.
void VentanaHistorial::Comparar(const QString& ruta, const QString& titulo)
{
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    if (!lectura.Correcta) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            lectura.Mensaje(QStringLiteral("No se puede comparar: el archivo %1 no es un archivo "
                                           "de llamadas o está dañado")));
        return;
    }
    const ComparacionTarifas::Comparacion comparacion =
        ComparacionTarifas::Comparar(lectura.Lista, Tarifas::IVA, Tarifas::CuantoIVA, m_Festivos);
    Dialogos::Actual().Mensaje(this, QMessageBox::NoIcon, QStringLiteral("Comparación de tarifas"),
                               titulo + QStringLiteral("\n\n") +
                                   ComparacionTarifas::Texto(comparacion));
}

// Asks for a file name and completes its extension from the filter chosen. The result is empty if
// the user cancels or declines to replace a file, and callers then stop without a message.
QString VentanaHistorial::ArchivoParaGuardar(const QString& titulo, const QString& filtros)
{
    const Dialogos::ArchivoElegido elegido =
        Dialogos::Actual().ArchivoParaGuardar(this, titulo, filtros, QDir::homePath());
    if (elegido.Nombre.isEmpty())
        return QString();
    const QString archivo = NombreGuardado::ConExtension(elegido.Nombre, elegido.Filtro);
    // The dialog asked before replacing the name typed, not the one completed here.
    if (archivo != elegido.Nombre && QFileInfo::exists(archivo) &&
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Question, QString(),
            QStringLiteral("El archivo \"%1\" ya existe.\r\n¿Desea reemplazarlo?")
                .arg(QDir::toNativeSeparators(archivo)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return QString();
    return archivo;
}

// Writes the chosen calls with their periods. The calls are read before the name is asked for, so
// an empty selection sounds the bell without opening a dialog.
void VentanaHistorial::Exportar()
{
    const Eleccion e = Elegir();
    if (e.Vacia) {
        Dialogos::Actual().Pitar();
        return;
    }
    const QString archivo =
        ArchivoParaGuardar(QStringLiteral("Exportar las llamadas como ..."),
                           QStringLiteral("Datos CSV (*.csv);;Datos JSON (*.json)"));
    if (archivo.isEmpty())
        return;
    // The extension of the final name decides the format, in capitals or not; anything other than
    // json is written as CSV.
    const bool json =
        QFileInfo(archivo).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = json
                                 ? ExportacionLlamadas::Json(e.Llamadas.Lista, e.Llamadas.PeriodoDe)
                                 : ExportacionLlamadas::Csv(e.Llamadas.Lista, e.Llamadas.PeriodoDe);
    const Resultado escrito = Disco::Reemplazar(archivo, bytes);
    if (!escrito.Correcta) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("No se ha podido exportar a %1: %2")
                                       .arg(QDir::toNativeSeparators(archivo), escrito.Motivo));
        return;
    }
    // The file has been written by now with the calls that could be read; the warning names the
    // logs missing from it.
    if (!e.Llamadas.Danados.isEmpty())
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Warning, QString(),
            QStringLiteral("No se han exportado las llamadas de %1, que no se puede%2 leer.")
                .arg(Enumeracion(e.Llamadas.Danados),
                     e.Llamadas.Danados.size() == 1 ? QString() : QStringLiteral("n")));
}

// The chart as the bytes of an SVG or PNG file. The SVG is drawn afresh from the data, while the
// PNG is the image already on the screen, with its real pixels. An empty result tells
// GuardarImagen that the drawing failed.
QByteArray VentanaHistorial::ImagenGrafico(bool svg) const
{
    QVector<QString> consejos;
    const GraficoHistorial::Datos datos = DatosGrafico(consejos);
    const QSize tamano = m_Grafico->size().expandedTo(QSize(1, 1));
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generador;
        generador.setOutputDevice(&destino);
        generador.setSize(tamano);
        generador.setViewBox(QRect(QPoint(0, 0), tamano));
        generador.setTitle(QStringLiteral("Historial"));
        generador.setDescription(m_Grafico->accessibleName());
        QPainter pintor(&generador);
        GraficoHistorial::Dibujar(pintor, datos, tamano, font());
        // The generator completes the document when the painter ends, so that must happen before
        // the bytes are returned.
        pintor.end();
        return bytes;
    }
    // The picture shown, pixel for pixel.
    m_Grafico->Imagen().save(&destino, "PNG");
    return bytes;
}

// Prints the table as it stands, in its present view and order, with the chart. It reads the texts
// back from the cells, so what is printed agrees with the screen.
void VentanaHistorial::Imprimir()
{
    if (!m_Impresora.Elegir(this))
        return;

    Impresion::Tabla tabla;
    tabla.Cabecera << General::TituloVersion()
                   << QStringLiteral("Historial imprimido el día: ") +
                          Formatos::TextoFecha(Reloj::Actual().Hoy())
                   << m_Carpeta->text();
    for (int columna = 0; columna < m_Tabla->columnCount(); ++columna) {
        const QTableWidgetItem* cabecera = m_Tabla->horizontalHeaderItem(columna);
        tabla.Titulos << (cabecera ? cabecera->text() : QString());
        // The first column goes to the left and the figures to the right, as PonerFila aligns them
        // in the window.
        tabla.ADerecha << (columna != ColPeriodo);
    }
    // The rows in the order shown; an unreadable file's reason over the figures' columns.
    for (int fila = 0; fila < m_Tabla->rowCount(); ++fila) {
        Impresion::Fila impresa;
        // A row whose second cell spans others has two texts, name and reason; the columns under
        // the span are left out.
        const int columnas = m_Tabla->columnSpan(fila, 1) > 1 ? 2 : m_Tabla->columnCount();
        for (int columna = 0; columna < columnas; ++columna) {
            const QTableWidgetItem* celda = m_Tabla->item(fila, columna);
            impresa.Celdas << (celda ? celda->text() : QString());
            // One bold cell marks the whole row, which is how the dearest and cheapest periods
            // carry their mark onto paper.
            impresa.Marcada = impresa.Marcada || (celda && celda->font().bold());
        }
        tabla.Filas << impresa;
    }
    QVector<QString> consejos;
    const GraficoHistorial::Datos datos = DatosGrafico(consejos);
    // Sized in pixels, the font keeps to the drawing's scale on the printer's page.
    QFont letra = font();
    // Points are turned into pixels at 96 to the inch: 10 points give 13.3 and so 13 pixels. A
    // font already set in pixels has a point size of -1 and is left as it is.
    if (letra.pointSizeF() > 0)
        letra.setPixelSize(std::max(1, qRound(letra.pointSizeF() * 96.0 / 72.0)));
    // The drawing is handed over as a function so that the printing code can choose its size. It
    // keeps its own copies of the data and the font.
    tabla.Dibujo = [datos, letra](QPainter& pintor, QSize tamano) {
        GraficoHistorial::Dibujar(pintor, datos, tamano, letra);
    };
    tabla.Proporcion = 0.45;

    if (!m_Impresora.ImprimirTabla(font(), tabla))
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("No se ha podido imprimir el historial"));
}

// Saves the chart in a file. The extension decides between SVG and PNG, which is used for any
// other ending.
void VentanaHistorial::GuardarImagen()
{
    const QString archivo =
        ArchivoParaGuardar(QStringLiteral("Guardar el gráfico como ..."),
                           QStringLiteral("Imagen PNG (*.png);;Imagen SVG (*.svg)"));
    if (archivo.isEmpty())
        return;
    const bool svg =
        QFileInfo(archivo).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = ImagenGrafico(svg);
    // An empty drawing becomes a failure with its own reason and is not written, so a file already
    // there is not replaced by an empty one. Both kinds of failure end in the same message.
    const Resultado escrito = bytes.isEmpty()
                                  ? Resultado::Fallo(QStringLiteral("no se ha podido dibujar"))
                                  : Disco::Reemplazar(archivo, bytes);
    if (!escrito.Correcta)
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("No se ha podido guardar la imagen en %1: %2")
                                       .arg(QDir::toNativeSeparators(archivo), escrito.Motivo));
}
