// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill/VentanaCotejo.h"

#include "bill/ExportacionCotejo.h"
#include "bill/LectorFactura.h"
#include "bill/LlamadasGuardadas.h"
#include "bill/ModeloCotejo.h"
#include "common/EncajePantalla.h"
#include "common/ErroresArchivo.h"
#include "common/Formatos.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "platform/Dialogos.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Estado = ParCotejo::Estado;

/** The unreadable lines the window lists; the rest are counted. */
constexpr int IlegiblesVisibles = 12;

// Shows the comparison of a phone bill with the stored calls in a modal dialog and exports it.
// Cotejar asks for the bill and passes it to CotejarArchivo, which reads it, gathers the stored
// calls, compares both and runs the window. The window keeps its own copy of the result, from
// which the filters, table, totals and export are all made. The check boxes act on a proxy between
// model and table, so hiding rows changes neither the totals nor what is exported.
QString Cifra(Dinero pesetas)
{
    return pesetas.TextoFijo() + QStringLiteral(" pts (") +
           Formatos::FormatoFijo(pesetas.ADouble() / PesetasPorEuro) + QStringLiteral(" €)");
}

// Two existing files are compared by canonical path, which resolves symbolic links and ".." steps,
// so a link to the bill counts as the bill. A file not yet created has no canonical path (Qt
// returns an empty string), hence the comparison of absolute paths in that case.
bool MismoArchivo(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

} // namespace

// The members are copied before the Crear methods run, since these read m_Cotejo. The widgets are
// created first and put in the layouts afterwards; as Qt's default tab order follows creation, the
// keyboard goes from the filters to the table and then to the two buttons.
VentanaCotejo::VentanaCotejo(const QString& factura, const Factura& leida,
                             const ResultadoCotejo& cotejo, const QStringList& avisos,
                             QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_Factura(factura)
    , m_Cotejo(cotejo)
{
    setObjectName(QStringLiteral("VentanaCotejo"));
    setWindowTitle(QStringLiteral("Cotejo con la factura"));
    setWindowIcon(QIcon(QStringLiteral(":/llamadas/ventana.svg")));

    m_Cabecera = new QLabel(this);
    m_Cabecera->setObjectName(QStringLiteral("Cabecera"));
    m_Cabecera->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QString cabecera = QStringLiteral("Factura: ") +
                       LectorFactura::Visible(QDir::toNativeSeparators(factura), 4096);
    // Without a valid first day there is no billed period to tell, and the line is left out of the
    // heading.
    if (cotejo.Primero.isValid())
        cabecera +=
            QStringLiteral("\nDías facturados: del %1 al %2")
                .arg(Formatos::TextoFecha(cotejo.Primero), Formatos::TextoFecha(cotejo.Ultimo));
    for (const QString& aviso : avisos)
        cabecera += QLatin1Char('\n') + aviso;
    m_Cabecera->setText(cabecera);

    CrearFiltros();
    CrearTabla(leida);
    CrearTotales();
    CrearBotones();

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(m_Cabecera);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
    for (QCheckBox* filtro : std::as_const(m_Filtros))
        filtros->addWidget(filtro);
    filtros->addStretch(1);
    columna->addLayout(filtros);
    columna->addWidget(m_Tabla, 1);
    columna->addWidget(m_Ilegibles);
    columna->addWidget(m_Totales);
    auto* botones = new QHBoxLayout;
    botones->addWidget(m_Exportar);
    botones->addStretch(1);
    botones->addWidget(m_Cerrar);
    columna->addLayout(botones);

    m_Tabla->resizeColumnsToContents();
    // Wide enough for the columns at their contents' size, with 40 pixels to spare for what lies
    // beside them, and at least 720. The screen's limit is applied last and so wins: on an
    // available width of 1920 the window opens no wider than 1728.
    int ancho = 2 * m_Tabla->frameWidth() + 40;
    for (int c = 0; c < m_Modelo->columnCount(); ++c)
        ancho += m_Tabla->horizontalHeader()->sectionSize(c);
    ancho = std::max(ancho, 720);
    if (const QScreen* pantalla = screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width() * 9 / 10);
    resize(ancho, std::max(480, fontMetrics().height() * 30));
    EncajePantalla::CentrarAntesDeMostrar(this);
    m_Tabla->setFocus();
}

void VentanaCotejo::CrearFiltros()
{
    const struct
    {
        Estado Tipo;
        const char* Nombre;
        const char* Texto;
        int Cuantas;
    } filtros[] = {
        {Estado::Coincide, "FiltroCoincide", "&Coinciden", m_Cotejo.Totales.Coinciden},
        {Estado::Difiere, "FiltroDifiere", "&Difieren", m_Cotejo.Totales.Difieren},
        {Estado::SoloFactura, "FiltroSoloFactura", "Solo en la &factura",
         m_Cotejo.Totales.SoloFactura},
        {Estado::SoloRegistro, "FiltroSoloRegistro", "Solo en el &registro",
         m_Cotejo.Totales.SoloRegistro},
    };
    for (const auto& f : filtros) {
        auto* casilla = new QCheckBox(
            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.Texto)).arg(f.Cuantas), this);
        casilla->setObjectName(QLatin1String(f.Nombre));
        // Checked before the signal is connected, so building the boxes does not run Filtrar. The
        // proxy has no pattern yet and lets every row through, which agrees with four checked
        // boxes.
        casilla->setChecked(true);
        connect(casilla, &QCheckBox::toggled, this, &VentanaCotejo::Filtrar);
        m_Filtros.insert(f.Tipo, casilla);
    }
}

void VentanaCotejo::CrearTabla(const Factura& leida)
{
    m_Modelo = new ModeloCotejo(m_Cotejo, leida.Otras, this);
    m_Filtrado = new QSortFilterProxyModel(this);
    m_Filtrado->setSourceModel(m_Modelo);
    // The proxy matches the state's number, not the visible text, so the wording of the states can
    // change without touching the filter. Column 0 serves as the key, though the model gives the
    // same number for every column of a row.
    m_Filtrado->setFilterRole(ModeloCotejo::EstadoRol);
    m_Filtrado->setFilterKeyColumn(0);
    m_Tabla = new QTableView(this);
    m_Tabla->setObjectName(QStringLiteral("Tabla"));
    m_Tabla->setModel(m_Filtrado);
    m_Tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Tabla->setWordWrap(false);
    m_Tabla->verticalHeader()->hide();
    m_Tabla->horizontalHeader()->setStretchLastSection(true);
    m_Tabla->horizontalHeader()->setHighlightSections(false);
    m_Tabla->setAccessibleName(QStringLiteral("Llamadas de la factura y del registro"));
}

void VentanaCotejo::CrearTotales()
{
    m_Ilegibles = new QLabel(this);
    m_Ilegibles->setObjectName(QStringLiteral("Ilegibles"));
    m_Ilegibles->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Ilegibles->setWordWrap(true);
    if (m_Cotejo.Ilegibles.isEmpty()) {
        m_Ilegibles->hide();
    } else {
        QStringList lineas{QStringLiteral("Líneas de la factura que no se han podido leer:")};
        // Twelve lines at most are written out: with 15 unreadable ones the label lists 12 and
        // ends with "y 3 más.", while exactly 12 get no closing line.
        for (qsizetype i = 0; i < m_Cotejo.Ilegibles.size() && i < IlegiblesVisibles; ++i)
            lineas << QStringLiteral("  línea %1: %2")
                          .arg(m_Cotejo.Ilegibles.at(i).Linea)
                          .arg(m_Cotejo.Ilegibles.at(i).Motivo);
        if (m_Cotejo.Ilegibles.size() > IlegiblesVisibles)
            lineas
                << QStringLiteral("  y %1 más.").arg(m_Cotejo.Ilegibles.size() - IlegiblesVisibles);
        m_Ilegibles->setText(lineas.join(QLatin1Char('\n')));
    }

    const TotalesCotejo& t = m_Cotejo.Totales;
    m_Totales = new QLabel(this);
    m_Totales->setObjectName(QStringLiteral("Totales"));
    m_Totales->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Totales->setText(QStringLiteral("Factura: %1     Registro: %2     Diferencia: %3")
                           .arg(Cifra(t.Factura), Cifra(t.Registro), Cifra(t.Diferencia())) +
                       QLatin1Char('\n') +
                       (m_Cotejo.TodoCoincide()
                            ? QStringLiteral("La factura coincide con el registro.")
                            : QStringLiteral("La factura no coincide con el registro.")));
}

void VentanaCotejo::CrearBotones()
{
    m_Exportar = new QPushButton(QStringLiteral("&Exportar…"), this);
    m_Exportar->setObjectName(QStringLiteral("Exportar"));
    // Push buttons in a dialog are auto-default, so Enter pressed in the table or on a check box
    // would click one of them. With this off on both, Enter neither exports nor closes from there.
    m_Exportar->setAutoDefault(false);
    m_Exportar->setToolTip(QStringLiteral("Guarda el cotejo en JSON o en CSV"));
    m_Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_Cerrar->setObjectName(QStringLiteral("Cerrar"));
    m_Cerrar->setAutoDefault(false);
    connect(m_Exportar, &QPushButton::clicked, this, &VentanaCotejo::Exportar);
    connect(m_Cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds one pattern from the numbers of the checked states. If states 0 and 2 are checked it is
// "^(0|2)$"; the anchors demand the whole number, so 1 would not match 12. With nothing checked,
// "x" stands in because an empty group would make a pattern that no longer says what is wanted,
// and no number contains that letter.
void VentanaCotejo::Filtrar()
{
    QStringList estados;
    for (auto it = m_Filtros.cbegin(); it != m_Filtros.cend(); ++it)
        if (it.value()->isChecked())
            estados << QString::number(int(it.key()));
    // No state chosen shows no line.
    m_Filtrado->setFilterRegularExpression(QRegularExpression(QStringLiteral("^(%1)$").arg(
        estados.isEmpty() ? QStringLiteral("x") : estados.join(QLatin1Char('|')))));
}

void VentanaCotejo::Exportar()
{
    const QString json = QStringLiteral("JSON (*.json)");
    const QString csv = QStringLiteral("CSV (*.csv)");
    const Dialogos::ArchivoElegido elegido = Dialogos::Actual().ArchivoParaGuardar(
        this, QStringLiteral("Exportar el cotejo"), json + QStringLiteral(";;") + csv,
        QFileInfo(m_Factura).absolutePath());
    if (elegido.Nombre.isEmpty())
        return;
    QString ruta = elegido.Nombre;
    // A typed extension of csv or json decides the format over the dialog's filter. With another
    // extension, or none, the filter decides and its extension is appended: "cotejo" under the CSV
    // filter becomes "cotejo.csv", and "cotejo.txt" under JSON becomes "cotejo.txt.json". The
    // comparison with the bill comes after this, because it has to see the final name.
    const QString sufijo = QFileInfo(ruta).suffix().toLower();
    bool comoCsv = sufijo == QLatin1String("csv");
    if (sufijo != QLatin1String("csv") && sufijo != QLatin1String("json")) {
        comoCsv = elegido.Filtro == csv;
        ruta += comoCsv ? QStringLiteral(".csv") : QStringLiteral(".json");
    }
    // The bill is never written, not even when it is chosen by mistake.
    if (MismoArchivo(ruta, m_Factura)) {
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            ErroresArchivo::Mensaje(QStringLiteral("No se exporta el cotejo sobre la propia "
                                                   "factura %1."),
                                    ruta, QStringLiteral("Elija otro nombre.")));
        return;
    }
    // The leading :: is needed: inside this class the plain name Resultado finds the member
    // function, not the type. The whole m_Cotejo is written, including lines that the filters hide
    // at the moment.
    const ::Resultado escrito = Disco::Reemplazar(
        ruta, comoCsv ? ExportacionCotejo::Csv(m_Cotejo) : ExportacionCotejo::Json(m_Cotejo));
    if (!escrito.Correcta)
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            ErroresArchivo::Mensaje(QStringLiteral("No se ha podido exportar el cotejo a %1"), ruta,
                                    escrito.Motivo));
}

void VentanaCotejo::Cotejar(QWidget* padre)
{
    const QString factura = Dialogos::Actual().ArchivoParaAbrir(
        padre, QStringLiteral("Cotejar con la factura"),
        QStringLiteral("Lista de llamadas de la factura (*.csv *.txt *.tsv);;Todos los archivos "
                       "(*)"),
        QDir::homePath());
    if (factura.isEmpty())
        return;
    CotejarArchivo(padre, factura);
}

// The bill is read first, so one that cannot be read ends here with a message before the stored
// calls are gathered. Warnings from gathering the calls do not stop the check; they appear in the
// window's heading.
void VentanaCotejo::CotejarArchivo(QWidget* padre, const QString& factura)
{
    const ResultadoDe<Factura> leida = LectorFactura::Leer(factura);
    if (!leida.Correcta) {
        Dialogos::Actual().Mensaje(
            padre, QMessageBox::Critical, QString(),
            ErroresArchivo::Mensaje(QStringLiteral("No se puede cotejar la factura %1"), factura,
                                    leida.Motivo));
        return;
    }
    const LlamadasGuardadas::Reunion guardadas =
        LlamadasGuardadas::Reunir(LlamadasGuardadas::Archivos(
            Rutas::ArchivoLlamadas(), Rutas::ArchivoAntiguas(), Rutas::CarpetaHistorial()));
    VentanaCotejo ventana(factura, leida.Valor, Cotejo::Cotejar(leida.Valor, guardadas.Lista),
                          guardadas.Avisos, padre);
    // The window lives on the stack, so exec must block until it is closed; show would return at
    // once and the window would be destroyed.
    ventana.exec();
}
