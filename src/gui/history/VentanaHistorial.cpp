// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/VentanaHistorial.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/ComparacionTarifas.h"
#include "calllog/Estadisticas.h"
#include "calllog/Form6.h"
#include "charts/DibujoGraficos.h"
#include "charts/Graficos.h"
#include "common/Formatos.h"
#include "common/Lienzo.h"
#include "common/Rutas.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Periodo = Historial::Periodo;

const QStringList Cabeceras{
    QStringLiteral("Periodo"), QStringLiteral("Llamadas"), QStringLiteral("Tiempo de conexión"),
    QStringLiteral("Pesetas"), QStringLiteral("Euros"),    QStringLiteral("Presupuesto")};

QString TextoFechas(const Periodo& p)
{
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

QString TextoPresupuesto(const Periodo& p)
{
    if (!p.Presupuesto || *p.Presupuesto <= 0)
        return QString();
    const double parte = p.Figuras.Total.Importe.ADouble() / *p.Presupuesto * 100.0;
    return QStringLiteral("%1 % de %2 pts")
        .arg(Formatos::FormatoDecimales(parte, 0), QString::number(*p.Presupuesto));
}

} // namespace

VentanaHistorial::VentanaHistorial(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VentanaHistorial"));
    setWindowTitle(QStringLiteral("Historial"));
    setWindowIcon(QIcon(QStringLiteral(":/llamadas/ventana.svg")));
    m_Festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);

    m_Carpeta = new QLabel(this);
    m_Carpeta->setObjectName(QStringLiteral("Carpeta"));
    m_Carpeta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CrearTabla();
    m_Grafico = new Lienzo(this);
    m_Grafico->setObjectName(QStringLiteral("Grafico"));
    m_Grafico->setMinimumHeight(120);
    m_Grafico->setAccessibleName(QStringLiteral("Importe de cada periodo"));
    CrearBotones();

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(m_Carpeta);
    columna->addWidget(m_Tabla, 3);
    columna->addWidget(m_Grafico, 2);
    auto* botones = new QHBoxLayout;
    botones->addWidget(m_Abrir);
    botones->addWidget(m_Comparar);
    botones->addWidget(m_CompararOtro);
    botones->addStretch(1);
    botones->addWidget(m_Cerrar);
    columna->addLayout(botones);

    Cargar();

    // Wide enough for every column of the table as it opens, within the screen.
    m_Tabla->resizeColumnsToContents();
    int columnas = 2 * m_Tabla->frameWidth() + m_Tabla->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_Tabla->columnCount(); ++c)
        columnas += std::max(m_Tabla->horizontalHeader()->sectionSize(c),
                             m_Tabla->horizontalHeader()->sectionSizeHint(c));
    const QMargins margenes = columna->contentsMargins();
    const QFontMetrics medidas(font());
    int ancho = std::max(640, columnas + margenes.left() + margenes.right());
    if (const QScreen* pantalla = screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width() * 9 / 10);
    resize(ancho, std::max(480, medidas.height() * 28));
    if (const QScreen* pantalla = screen()) {
        QRect marco(QPoint(), size());
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
}

void VentanaHistorial::CrearTabla()
{
    m_Tabla = new QTableWidget(0, static_cast<int>(Cabeceras.size()), this);
    m_Tabla->setObjectName(QStringLiteral("Tabla"));
    m_Tabla->setHorizontalHeaderLabels(Cabeceras);
    m_Tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Tabla->setWordWrap(false);
    m_Tabla->verticalHeader()->hide();
    // Each column as wide as its longest text, the budget's taking what is left.
    m_Tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Tabla->horizontalHeader()->setStretchLastSection(true);
    m_Tabla->horizontalHeader()->setHighlightSections(false);
    connect(m_Tabla, &QTableWidget::cellDoubleClicked, this,
            [this](int fila, int) { AbrirFila(fila); });
    connect(m_Tabla, &QTableWidget::currentCellChanged, this, [this](int fila) {
        const bool hay = fila >= 0 && fila < m_Periodos.size();
        m_Abrir->setEnabled(hay && m_Periodos.at(fila).Tipo != Periodo::Estado::Ajeno);
        m_Comparar->setEnabled(hay && m_Periodos.at(fila).Tipo == Periodo::Estado::Correcto);
    });
}

void VentanaHistorial::CrearBotones()
{
    const auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        return b;
    };
    m_Abrir = boton("Abrir", QStringLiteral("&Abrir"));
    m_Abrir->setToolTip(
        QStringLiteral("Muestra las llamadas del periodo en «Llamadas registradas»"));
    m_Comparar = boton("CompararTarifas", QStringLiteral("&Comparar tarifas"));
    m_Comparar->setToolTip(
        QStringLiteral("Lo que habrían costado las llamadas del periodo con cada tarifa"));
    m_CompararOtro = boton("CompararOtro", QStringLiteral("Comparar &otro registro..."));
    m_Cerrar = boton("Cerrar", QStringLiteral("Cerrar"));
    connect(m_Abrir, &QPushButton::clicked, this, [this] { AbrirFila(FilaActual()); });
    connect(m_Comparar, &QPushButton::clicked, this, [this] { CompararFila(FilaActual()); });
    connect(m_CompararOtro, &QPushButton::clicked, this, &VentanaHistorial::CompararOtro);
    connect(m_Cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList VentanaHistorial::Celdas(const Periodo& p)
{
    if (p.Tipo == Periodo::Estado::Ajeno)
        return {p.Nombre, QStringLiteral("Archivo ajeno: ") + p.Motivo};
    if (p.Tipo == Periodo::Estado::Danado)
        return {TextoFechas(p), QStringLiteral("Archivo dañado: ") + p.Motivo};
    const ResumenPeriodo::Suma& s = p.Figuras.Total;
    return {TextoFechas(p),
            QString::number(s.Llamadas),
            Estadisticas::TextoDuracion(s.Conexion),
            s.Importe.TextoPlano(),
            Formatos::FormatoFijo(s.Importe.ADouble() / PesetasPorEuro),
            TextoPresupuesto(p)};
}

void VentanaHistorial::Cargar()
{
    const int anterior = FilaActual();
    m_Periodos = Historial::Listar(Historial::Resumenes::Leer);
    // The summaries of the logs read afresh once the window is up: opening does not wait for them.
    QTimer::singleShot(0, this, [periodos = m_Periodos] { Historial::GuardarResumenes(periodos); });
    // The current period after the ended ones, before any file that is no period.
    const auto ajeno = std::find_if(m_Periodos.begin(), m_Periodos.end(), [](const Periodo& p) {
        return p.Tipo == Periodo::Estado::Ajeno;
    });
    const auto actual = m_Periodos.insert(ajeno, Historial::Actual());
    m_Carpeta->setText(QStringLiteral("Periodos concluidos guardados en %1")
                           .arg(QDir::toNativeSeparators(Historial::Carpeta())));

    m_Tabla->clearSpans();
    m_Tabla->setRowCount(static_cast<int>(m_Periodos.size()));
    for (int fila = 0; fila < m_Periodos.size(); ++fila) {
        const Periodo& p = m_Periodos.at(fila);
        const QStringList celdas = Celdas(p);
        for (int columna = 0; columna < Cabeceras.size(); ++columna) {
            auto* celda =
                new QTableWidgetItem(columna < celdas.size() ? celdas.at(columna) : QString());
            celda->setTextAlignment(columna == 0 || celdas.size() < Cabeceras.size()
                                        ? Qt::AlignLeft | Qt::AlignVCenter
                                        : Qt::AlignRight | Qt::AlignVCenter);
            celda->setToolTip(p.Tipo == Periodo::Estado::Correcto ? QDir::toNativeSeparators(p.Ruta)
                                                                  : celdas.value(1));
            m_Tabla->setItem(fila, columna, celda);
        }
        if (celdas.size() < Cabeceras.size())
            m_Tabla->setSpan(fila, 1, 1, static_cast<int>(Cabeceras.size()) - 1);
    }
    const int fila = anterior >= 0 && anterior < m_Periodos.size()
                         ? anterior
                         : static_cast<int>(std::distance(m_Periodos.begin(), actual));
    m_Tabla->setCurrentCell(fila, 0);
    DibujarGrafico();
}

void VentanaHistorial::DibujarGrafico()
{
    // A bar for each period, in the table's order; a file that is no period has none.
    QVector<Periodo> periodos;
    QVector<Dinero> importes;
    for (const Periodo& p : m_Periodos) {
        if (p.Tipo == Periodo::Estado::Ajeno)
            continue;
        periodos.append(p);
        importes.append(p.Tipo == Periodo::Estado::Correcto ? p.Figuras.Total.Importe : Dinero());
    }
    QImage imagen = m_Grafico->ImagenNueva();
    Graficos::DibujarBarras(imagen, importes, Qt::white);
    m_Grafico->PonerImagen(imagen);
    const int ancho = imagen.width();
    m_Grafico->PonerConsejos([periodos, ancho](const QPoint& punto) {
        const int i = Graficos::BarraEn(punto.x(), ancho, static_cast<int>(periodos.size()));
        if (i < 0)
            return QString();
        const Periodo& p = periodos.at(i);
        if (p.Tipo != Periodo::Estado::Correcto)
            return TextoFechas(p) + QStringLiteral(": ") + Celdas(p).value(1);
        const ResumenPeriodo::Suma& s = p.Figuras.Total;
        return QStringLiteral("%1: %2 %3, %4 pts")
            .arg(TextoFechas(p), QString::number(s.Llamadas),
                 s.Llamadas == 1 ? QStringLiteral("llamada") : QStringLiteral("llamadas"),
                 s.Importe.TextoFijo());
    });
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

void VentanaHistorial::AbrirFila(int fila)
{
    if (fila < 0 || fila >= m_Periodos.size() ||
        m_Periodos.at(fila).Tipo == Periodo::Estado::Ajeno) {
        Dialogos::Actual().Pitar();
        return;
    }
    // The row stays the chosen one when the history is read again.
    m_Tabla->setCurrentCell(fila, std::max(0, m_Tabla->currentColumn()));
    {
        Form6 llamadas(this, Tarifas::Tarifa, m_Periodos.at(fila).Ruta);
        llamadas.exec();
    }
    // The log may have been edited there: its figures are read again.
    Cargar();
}

void VentanaHistorial::CompararFila(int fila)
{
    if (fila < 0 || fila >= m_Periodos.size() ||
        m_Periodos.at(fila).Tipo != Periodo::Estado::Correcto) {
        Dialogos::Actual().Pitar();
        return;
    }
    const Periodo& p = m_Periodos.at(fila);
    Comparar(p.Ruta, p.EnCurso ? QStringLiteral("Periodo actual, ") + TextoFechas(p)
                               : QStringLiteral("Periodo ") + TextoFechas(p));
}

void VentanaHistorial::CompararOtro()
{
    const QString archivo = Dialogos::Actual().ArchivoParaAbrir(
        this, QStringLiteral("Comparar las tarifas de un registro ..."),
        QStringLiteral("Documento de Tarimetro (*.rdl)"), Rutas::CarpetaDatos());
    if (archivo.isEmpty())
        return;
    Comparar(archivo, QDir::toNativeSeparators(archivo));
}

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
