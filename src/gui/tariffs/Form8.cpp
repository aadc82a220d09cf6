// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Form8.h"

#include "common/Colores.h"
#include "common/EncajePantalla.h"
#include "common/EtiquetaCifra.h"
#include "common/EtiquetaPulsable.h"
#include "common/ListaFocoVisible.h"
#include "common/NombresAccesibles.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"
#include "tariffs/FilasTarifa.h"
#include "tariffs/Tarifas.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Builds the tariff dialog in code and keeps its table in step with two choices, the tariff in
// Combo1 and the kind of day in m_DiaMostrado. A click on a day goes to MostrarDia, which
// remembers the day, recolours the day labels and has Rellenar write the rows; a change of tariff
// takes the same path with the remembered day. Browsing changes nothing outside the dialog: only
// Aceptar announces a tariff and stores it. The constructor depends on its order, since the table
// needs the headings and the first MostrarDia needs every widget in place.
const QColor ColorDiaMostrado(247, 242, 153);
const QColor ColorDiaOculto(192, 192, 192);

// Works on a copy of the widget's palette, so its other colours stay as they were. Automatic
// filling has to be on, because a child widget does not otherwise paint its Window colour and the
// parent would show through.
void PonerFondo(QWidget* control, const QColor& color)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Window, color);
    control->setPalette(paleta);
    control->setAutoFillBackground(true);
}

QLabel* Etiqueta(const char* nombre, const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(QString::fromLatin1(nombre));
    return etiqueta;
}

} // namespace

// CustomizeWindowHint drops the default window decorations, so only the title and the close button
// named here are asked for.
Form8::Form8(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Tarifas"));

    QHBoxLayout* arriba = CrearEleccion();
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    QHBoxLayout* dias = CrearDias();
    // Must run before CrearTabla, which measures the heading texts and places the labels in a
    // grid.
    CrearCabeceras();
    QGridLayout* cabeceras = CrearTabla();

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(arriba);
    principal->addWidget(Line1);
    principal->addLayout(dias);
    principal->addLayout(cabeceras);
    principal->addWidget(Label4);
    // Ties the window to the layout's size hint, so the user cannot resize it; a wider column
    // would resize the window itself, hence the width reserved by AnchoColumna.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    for (const Tarifas::DatosTarifa& tarifa : Tarifas::TablaTarifas())
        Combo1->addItem(QString::fromLatin1(tarifa.Nombre));
    const QString guardada = Ajustes::Leer(Ajuste::Tarifa);
    // Adding the first item has already selected it. A stored name that matches none gives -1,
    // which clears that selection instead of presenting the first tariff as the saved one.
    Combo1->setCurrentIndex(Combo1->findText(guardada, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Connected after the list is filled and positioned, so those steps do not call TarifaElegida;
    // the table is first filled by MostrarDia below.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form8::TarifaElegida);
    connect(Command1, &QPushButton::clicked, this, &Form8::Aceptar);

    MostrarDia(Tarifas::TipoDia::Laborable);
}

QHBoxLayout* Form8::CrearEleccion()
{
    Combo1 = new ListaFocoVisible(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    NombresAccesibles::Titulo(Combo1, QStringLiteral("Tarifa"));
    Command1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Combo1, 1);
    arriba->addWidget(Command1);
    return arriba;
}

QHBoxLayout* Form8::CrearDias()
{
    const char* nombresDias[] = {"Label1", "Label2", "Label3"};
    const QString textosDias[] = {QStringLiteral("Laborales"), QStringLiteral("Sábados"),
                                  QStringLiteral("Festivos")};
    for (std::size_t i = 0; i < Dias.size(); ++i) {
        Dias[i] = new EtiquetaPulsable(textosDias[i], this);
        Dias[i]->setObjectName(QString::fromLatin1(nombresDias[i]));
        Dias[i]->setMargin(2);
        // A label takes no focus by default; this lets the days be reached with Tab as well as by
        // a click.
        Dias[i]->setFocusPolicy(Qt::StrongFocus);
        Dias[i]->setCursor(Qt::PointingHandCursor);
        Dias[i]->PonerFondo(ColorDiaOculto);
        // The position becomes the kind of day, so the label texts must follow the order of the
        // TipoDia values. The lambda captures its own copy, which keeps each label tied to its day
        // after the loop ends.
        const auto tipo = static_cast<Tarifas::TipoDia>(i);
        connect(Dias[i], &EtiquetaPulsable::Pulsada, this, [this, tipo] { MostrarDia(tipo); });
    }

    auto* dias = new QHBoxLayout;
    dias->addStretch(1);
    for (EtiquetaPulsable* dia : Dias) {
        dias->addWidget(dia);
        dias->addStretch(1);
    }
    return dias;
}

void Form8::CrearCabeceras()
{
    // The three arrays are matched by position, not by the number in the name: Label10 is "Inicio"
    // and comes before Label9, "Final".
    const char* nombresCabeceras[] = {"Label10", "Label9", "Label11", "Label12"};
    const QString textosCabeceras[] = {QStringLiteral("Inicio"), QStringLiteral("Final"),
                                       QStringLiteral("Coste Ini"), QStringLiteral("Coste Min")};
    const QString consejos[] = {QStringLiteral("Inicio del periodo"),
                                QStringLiteral("Fin del periodo"), QStringLiteral("Coste Inicial"),
                                QStringLiteral("Coste cada minuto")};
    for (std::size_t i = 0; i < Cabeceras.size(); ++i) {
        Cabeceras[i] = Etiqueta(nombresCabeceras[i], textosCabeceras[i], this);
        Cabeceras[i]->setAlignment(Qt::AlignCenter);
        Cabeceras[i]->setFrameShape(QFrame::Box);
        Cabeceras[i]->setMargin(1);
        Cabeceras[i]->setToolTip(consejos[i]);
        PonerFondo(Cabeceras[i], Qt::white);
    }
}

QGridLayout* Form8::CrearTabla()
{
    Label4 = new QFrame(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    PonerFondo(Label4, Qt::white);

    const char* nombresFranjas[] = {"Label5", "Label6", "Label7", "Label26"};
    // Indexed by row and column. The last row starts at Label27 because Label25 is the billing
    // note and Label26 that row's band.
    const char* nombresCeldas[4][4] = {{"Label13", "Label14", "Label15", "Label16"},
                                       {"Label17", "Label18", "Label19", "Label20"},
                                       {"Label21", "Label22", "Label23", "Label24"},
                                       {"Label27", "Label28", "Label29", "Label30"}};
    const QString consejosCabeceras[] = {
        QStringLiteral("Inicio del periodo"), QStringLiteral("Fin del periodo"),
        QStringLiteral("Coste Inicial"), QStringLiteral("Coste cada minuto")};
    auto* tabla = new QGridLayout(Label4);
    const int margen = style()->pixelMetric(QStyle::PM_LayoutLeftMargin) / 2;
    tabla->setContentsMargins(margen, margen, margen, margen);
    tabla->setHorizontalSpacing(0);
    for (std::size_t fila = 0; fila < Franjas.size(); ++fila) {
        Franjas[fila] = Etiqueta(nombresFranjas[fila], QString(), Label4);
        PonerFondo(Franjas[fila], Qt::white);
        // The band spans all four columns and shares its grid cells with the figures, so one
        // coloured label serves as the background of the whole row.
        tabla->addWidget(Franjas[fila], static_cast<int>(fila), 0, 1, 4);
        for (std::size_t columna = 0; columna < 4; ++columna) {
            // Read with its column's heading: "Coste cada minuto: 1,64 pts".
            QLabel* celda = new EtiquetaCifra(consejosCabeceras[columna], QString(), Label4);
            celda->setObjectName(QString::fromLatin1(nombresCeldas[fila][columna]));
            celda->setAlignment(Qt::AlignCenter);
            celda->setMargin(1);
            tabla->addWidget(celda, static_cast<int>(fila), static_cast<int>(columna));
            // Keeps the figure above the band that occupies the same place.
            celda->raise();
            Celdas[fila][columna] = celda;
        }
    }
    Label25 = Etiqueta("Label25", QStringLiteral("Facturación por segundos."), Label4);
    tabla->addWidget(Label25, 4, 0, 1, 4);

    // The headings stand over the columns of the panel.
    auto* cabeceras = new QGridLayout;
    // The panel's layout starts inside its frame, while the headings lie outside it. With a style
    // margin of 11, halved to 5, and a frame of 1, the headings are indented by 6 to meet the
    // columns.
    const int sangria = margen + Label4->frameWidth();
    cabeceras->setContentsMargins(sangria, 0, sangria, 0);
    cabeceras->setHorizontalSpacing(0);
    // Headings and figures are in separate grids that know nothing of each other; the same minimum
    // width, stretch and zero spacing in both keep the columns aligned.
    const int ancho = AnchoColumna();
    for (int columna = 0; columna < 4; ++columna) {
        cabeceras->addWidget(Cabeceras[static_cast<std::size_t>(columna)], 0, columna);
        cabeceras->setColumnMinimumWidth(columna, ancho);
        cabeceras->setColumnStretch(columna, 1);
        tabla->setColumnMinimumWidth(columna, ancho);
        tabla->setColumnStretch(columna, 1);
    }
    return cabeceras;
}

// Collects the headings and the cells of every tariff for the three kinds of day, then takes the
// widest. An absent value counts as an empty text. If the widest takes 60 pixels and an average
// character 7, the column gets 60 + 21 = 81.
int Form8::AnchoColumna() const
{
    // Wide enough for every text any tariff can show, so the window keeps its size.
    QStringList textos;
    for (const QLabel* cabecera : Cabeceras)
        textos << cabecera->text();
    for (const Tarifas::DatosTarifa& tarifa : Tarifas::TablaTarifas()) {
        for (auto tipo :
             {Tarifas::TipoDia::Laborable, Tarifas::TipoDia::Sabado, Tarifas::TipoDia::Festivo}) {
            for (const FilasTarifa::Fila& fila :
                 FilasTarifa::Calcular(QString::fromLatin1(tarifa.Nombre), tipo, locale())) {
                for (const auto& texto : {fila.Inicio, fila.Final, fila.CosteIni, fila.CosteMin})
                    textos << texto.value_or(QString());
            }
        }
    }
    int ancho = 0;
    for (const QString& texto : textos)
        ancho = qMax(ancho, fontMetrics().horizontalAdvance(texto));
    return ancho + 3 * fontMetrics().averageCharWidth();
}

// The day is stored first so that TarifaElegida can repeat this call for another tariff. The
// highlight compares positions with TipoDia values, the same correspondence CrearDias relies on.
void Form8::MostrarDia(Tarifas::TipoDia tipo)
{
    m_DiaMostrado = tipo;
    for (std::size_t i = 0; i < Dias.size(); ++i)
        Dias[i]->PonerFondo(static_cast<int>(i) == static_cast<int>(tipo) ? ColorDiaMostrado
                                                                          : ColorDiaOculto);
    Rellenar(tipo);
}

void Form8::TarifaElegida()
{
    // Empty until the first MostrarDia, in which case there is no table to refresh.
    if (m_DiaMostrado)
        MostrarDia(*m_DiaMostrado);
}

void Form8::Rellenar(Tarifas::TipoDia tipo)
{
    // The row index is used directly on Celdas and Franjas, so the result may not hold more than
    // their four rows.
    const FilasTarifa::Filas filas = FilasTarifa::Calcular(Combo1->currentText(), tipo, locale());
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilasTarifa::Fila& fila = filas[i];
        // Pointers to the optionals, in column order, avoid copying the texts: one dereference
        // reaches the optional, the second its string.
        const std::optional<QString>* textos[] = {&fila.Inicio, &fila.Final, &fila.CosteIni,
                                                  &fila.CosteMin};
        for (std::size_t columna = 0; columna < 4; ++columna) {
            if (*textos[columna])
                Celdas[i][columna]->setText(**textos[columna]);
        }
        if (fila.Color)
            PonerFondo(Franjas[i], Colores::DesdeBgr(*fila.Color));
    }
}

void Form8::Aceptar()
{
    const QString tarifa = Combo1->currentText();
    // A refused tariff leaves the dialog open with the focus on the list, and nothing has been
    // announced or stored yet.
    if (!Tarifas::EsTarifaValida(tarifa)) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("Elija una tarifa de la lista."));
        Combo1->setFocus();
        return;
    }
    // Announced before saving, so a failed write costs only the stored setting: the message says
    // the tariff lasts until the program closes, and the dialog is accepted either way.
    emit TarifaCambiada(tarifa);
    if (!Ajustes::Escribir(Ajuste::Tarifa, tarifa).Correcta)
        Dialogos::Actual().Mensaje(
            this, QMessageBox::Critical, QString(),
            QStringLiteral("No se ha podido guardar la tarifa elegida en los ajustes del "
                           "programa.\nSe aplicará hasta que se cierre el programa."));
    accept();
}

void Form8::showEvent(QShowEvent* suceso)
{
    QDialog::showEvent(suceso);
    // Centred on the screen, wherever the main window stands.
    if (!suceso->spontaneous())
        EncajePantalla::Centrar(this);
}
