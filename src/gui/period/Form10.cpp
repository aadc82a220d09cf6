// SPDX-License-Identifier: GPL-3.0-or-later
#include "period/Form10.h"

#include "common/ArribaAbajo.h"
#include "common/BotonFocoVisible.h"
#include "common/EncajePantalla.h"
#include "common/EtiquetaPulsable.h"
#include "common/ListaFocoVisible.h"
#include "common/NombresAccesibles.h"
#include "common/Reloj.h"
#include "period/PeriodoFechas.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user pick the first and last day of the billing period on a one-month calendar and
// stores both in the settings. Mes, PrimerDia and DiasMes describe the month drawn; a new month or
// year goes through MesElegido, which updates them and redraws the cells. ElegirCelda turns a cell
// into DiaElegido, and FechaPulsada writes that day into a date field and passes the turn to the
// other. Keys pressed on a day go from eventFilter to TeclaDia and end in those same methods.
const QColor ColorCabecera(192, 255, 255);
const QColor ColorElegido(0, 255, 255);

// The range of the year's arrows, and the limits of MoverDia: Left on 1 January 1998 only beeps.
constexpr int AnioMinimo = 1998;
constexpr int AnioMaximo = 2099;

// Without the automatic fill a plain child widget would not paint the palette's colour.
void PonerFondo(QWidget* control, const QColor& color)
{
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Window, color);
    control->setPalette(paleta);
    control->setAutoFillBackground(true);
}

} // namespace

// The parts are built before Colocar, which needs them all; Tab follows this order of creation, as
// no other is set.
Form10::Form10(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Periodo de fechas"));

    const int lado = qMax(fontMetrics().horizontalAdvance(QStringLiteral("00")) +
                              2 * fontMetrics().averageCharWidth(),
                          fontMetrics().height() + 6);
    QHBoxLayout* mesAnio = CrearMesAnio();
    Picture1 = CrearLetras(lado);
    Picture2 = CrearCeldas(lado);
    CrearFechas();
    Command1 = new BotonFocoVisible(QStringLiteral("Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QIcon(QStringLiteral(":/meter/iconos/periodo.svg")).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignCenter);
    Colocar(mesAnio);

    // Before the signals are connected: filling Combo1 and Text1 would otherwise run MesElegido in
    // the middle of Cargar.
    Cargar();
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form10::MesElegido);
    connect(Text1, &QLineEdit::textChanged, this, &Form10::AnioCambiado);
    connect(Command1, &QPushButton::clicked, this, &Form10::Aceptar);
}

QHBoxLayout* Form10::CrearMesAnio()
{
    Combo1 = new ListaFocoVisible(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    NombresAccesibles::Titulo(Combo1, QStringLiteral("Mes"));
    Combo1->addItems({QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                      QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"),
                      QStringLiteral("Julio"), QStringLiteral("Agosto"),
                      QStringLiteral("Septiembre"), QStringLiteral("Octubre"),
                      QStringLiteral("Noviembre"), QStringLiteral("Diciembre")});
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(4);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setAccessibleName(QStringLiteral("Año"));
    Text1->setFixedWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                         2 * Text1->fontMetrics().averageCharWidth());
    UpDown1 = new ArribaAbajo(Text1, AnioMinimo, AnioMaximo, 1, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));

    auto* mesAnio = new QHBoxLayout;
    mesAnio->setSpacing(2);
    mesAnio->addWidget(Combo1, 1);
    mesAnio->addSpacing(4);
    mesAnio->addWidget(Text1);
    mesAnio->addWidget(UpDown1);
    return mesAnio;
}

QFrame* Form10::CrearLetras(int lado)
{
    auto* cabecera = new QFrame(this);
    cabecera->setObjectName(QStringLiteral("Picture1"));
    PonerFondo(cabecera, ColorCabecera);
    auto* letras = new QGridLayout(cabecera);
    // The same side margins and spacing as in CrearCeldas, which keep each letter over its column.
    letras->setContentsMargins(2, 0, 2, 0);
    letras->setSpacing(0);
    const QString textosLetras[] = {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("X"),
                                    QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"),
                                    QStringLiteral("D")};
    for (int i = 0; i < 7; ++i) {
        auto* letra = new QLabel(textosLetras[i], cabecera);
        letra->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        letra->setAlignment(Qt::AlignCenter);
        letra->setFixedWidth(lado);
        letras->addWidget(letra, 0, i);
    }
    return cabecera;
}

// Cells count from 1, seven to a row: cell 10 goes to row (10 - 1) / 7 = 1, column (10 - 1) % 7 =
// 2, under the X. The same number indexes Label, whose entry 0 is not set here.
QFrame* Form10::CrearCeldas(int lado)
{
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("Picture2"));
    PonerFondo(area, Qt::white);
    auto* celdas = new QGridLayout(area);
    celdas->setContentsMargins(2, 2, 2, 2);
    celdas->setSpacing(0);
    for (int k = 1; k <= CalendarioMes::Celdas; ++k) {
        auto* celda = new EtiquetaPulsable(QString(), area);
        celda->setObjectName(QStringLiteral("Label(%1)").arg(k));
        celda->setAlignment(Qt::AlignCenter);
        celda->setFixedSize(lado, lado);
        celda->PonerFondo(Qt::white);
        // One cell at a time takes Tab (PonerFocoCalendario); the others take a click.
        celda->setFocusPolicy(Qt::ClickFocus);
        celda->installEventFilter(this);
        NombresAccesibles::Cifra(celda, QStringLiteral("Día"));
        celdas->addWidget(celda, (k - 1) / 7, (k - 1) % 7);
        connect(celda, &EtiquetaPulsable::Pulsada, this, [this, k] { ElegirCelda(k); });
        Label[static_cast<std::size_t>(k)] = celda;
    }
    // The sixth row: a month of 31 days that starts in cell 7 ends in cell 37, at row (37 - 1) / 7
    // = 5.
    celdas->setRowMinimumHeight(5, lado);
    return area;
}

void Form10::CrearFechas()
{
    Label10 = new QLabel(QStringLiteral("Fecha Inicial"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label11 = new QLabel(QStringLiteral("Fecha Final"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    const QString ayudas[] = {QStringLiteral("Pulse aquí para poner el día elegido como fecha "
                                             "inicial"),
                              QStringLiteral("Pulse aquí para poner el día elegido como fecha "
                                             "final")};
    for (std::size_t i = 0; i < Fechas.size(); ++i) {
        auto* campo = new EtiquetaPulsable(QString(), this);
        campo->setObjectName(QStringLiteral("Fechas(%1)").arg(i));
        campo->setAlignment(Qt::AlignCenter);
        campo->setFrameShape(QFrame::Box);
        campo->setMargin(2);
        campo->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                               2 * fontMetrics().averageCharWidth());
        campo->setCursor(Qt::PointingHandCursor);
        campo->setFocusPolicy(Qt::StrongFocus);
        campo->installEventFilter(this);
        campo->setToolTip(ayudas[i]);
        campo->PonerFondo(Qt::white);
        const int indice = static_cast<int>(i);
        connect(campo, &EtiquetaPulsable::Pulsada, this, [this, indice] { FechaPulsada(indice); });
        Fechas[i] = campo;
    }
    Label10->setBuddy(Fechas[0]);
    Label11->setBuddy(Fechas[1]);
    NombresAccesibles::Cifra(Fechas[0], Label10->text());
    NombresAccesibles::Cifra(Fechas[1], Label11->text());
    // Room for the bold caption of the field in turn, so that the window keeps its size.
    for (QLabel* titulo : {Label10, Label11}) {
        QFont negrita = titulo->font();
        negrita.setBold(true);
        titulo->setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(titulo->text()));
    }
}

void Form10::Colocar(QHBoxLayout* mesAnio)
{
    auto* calendario = new QVBoxLayout;
    calendario->setSpacing(0);
    calendario->addLayout(mesAnio);
    calendario->addSpacing(6);
    calendario->addWidget(Picture1);
    calendario->addWidget(Picture2);

    auto* lateral = new QVBoxLayout;
    lateral->addWidget(Image1);
    lateral->addStretch(1);
    lateral->addWidget(Label10);
    lateral->addWidget(Fechas[0]);
    lateral->addSpacing(6);
    lateral->addWidget(Label11);
    lateral->addWidget(Fechas[1]);
    lateral->addSpacing(6);
    lateral->addWidget(Command1);

    auto* principal = new QHBoxLayout(this);
    principal->addLayout(calendario);
    principal->addSpacing(6);
    principal->addLayout(lateral);
    // The window takes the size its contents ask for, and the user cannot resize it.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// Opens on today, whatever period is stored. The date fields show the stored texts as they are;
// Aceptar checks them. The month is drawn before ElegirCelda, which needs PrimerDia and DiasMes to
// find the day.
void Form10::Cargar()
{
    const QDate hoy = Reloj::Actual().Hoy();
    Mes = hoy.month();
    Combo1->setCurrentIndex(Mes - 1);
    Text1->setText(QString::number(hoy.year()));
    PrimerDia = CalendarioMes::PrimerDia(hoy.year(), Mes);
    DibujarMes(hoy.year());
    ElegirCelda(CalendarioMes::CeldaDelDia(PrimerDia, hoy.day()));
    Fechas[0]->setText(Ajustes::Leer(Ajuste::FechaInicio));
    Fechas[1]->setText(Ajustes::Leer(Ajuste::FechaFinal));
}

// With a year that cannot be read, or nothing selected in the list, it returns before changing
// anything, so Mes, PrimerDia and DiasMes still describe the month on the screen.
void Form10::MesElegido(int posicion)
{
    const std::optional<int> anio = CalendarioMes::LeerAnio(Text1->text());
    if (!anio || posicion < 0)
        return;
    PrimerDia = CalendarioMes::PrimerDia(*anio, posicion + 1);
    Mes = posicion + 1;
    DibujarMes(*anio);
    // Today's number may be missing from this month: on a 31st, with 30 days starting in cell 6,
    // this asks for cell 36 although the days end in cell 35. DiaElegido then keeps its earlier
    // value.
    ElegirCelda(CalendarioMes::CeldaDelDia(PrimerDia, Reloj::Actual().Hoy().day()));
}

void Form10::AnioCambiado()
{
    // The month of the list is taken too: after a change of month made while the year
    // was being typed, the calendar would otherwise count the days of the old month.
    MesElegido(Combo1->currentIndex());
}

// A cell without a day (0) is painted too, but leaves DiaElegido alone. The focus comes last
// because it may fall back on DiaElegido.
void Form10::ElegirCelda(int celda)
{
    if (celda < 1 || celda > CalendarioMes::Celdas)
        return;
    BlanquearDias();
    Label[static_cast<std::size_t>(celda)]->PonerFondo(ColorElegido);
    m_Celda = celda;
    const int dia = CalendarioMes::DiaDeCelda(PrimerDia, DiasMes, celda);
    if (dia != 0)
        DiaElegido = static_cast<quint8>(dia);
    PonerFocoCalendario();
}

// Writes the chosen day into field campo, 0 the start and 1 the end, and gives the turn to the
// other (1 - campo). DiaElegido may come from a longer month, so it is limited first: a 31 kept
// from May becomes 30 in June. Without a year or a day it beeps and changes nothing.
bool Form10::FechaPulsada(int campo)
{
    const std::optional<int> anio = CalendarioMes::LeerAnio(Text1->text());
    if (!anio || DiaElegido == 0) {
        Dialogos::Actual().Pitar();
        return false;
    }
    const int dia = CalendarioMes::LimitarDia(DiaElegido, DiasMes);
    Fechas[static_cast<std::size_t>(campo)]->setText(CalendarioMes::TextoFecha(dia, Mes, *anio));
    m_Turno = 1 - campo;
    MostrarTurno();
    return true;
}

// A spontaneous event comes from the window system, as when a minimized window returns; the window
// then stays where the user left it.
void Form10::showEvent(QShowEvent* evento)
{
    // The focus shows from the start, not only once Tab has been pressed.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(evento);
    // Centred on the screen, wherever the main window stands.
    if (!evento->spontaneous())
        EncajePantalla::Centrar(this);
}

// Watches the day cells and both date fields. Focus events are noted and passed on; a key used
// here returns true and does not reach the widget.
bool Form10::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool esCelda = objeto->parent() == Picture2;
    if (esCelda && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        // A day clicked with the mouse needs no turn shown: the mouse picks the field itself.
        if (evento->type() == QEvent::FocusIn)
            m_TurnoConTeclas = static_cast<QFocusEvent*>(evento)->reason() != Qt::MouseFocusReason;
        MostrarTurno();
    } else if (evento->type() == QEvent::KeyPress) {
        const auto& tecla = *static_cast<QKeyEvent*>(evento);
        if (esCelda) {
            m_TurnoConTeclas = true;
            for (int k = 1; k <= CalendarioMes::Celdas; ++k) {
                if (objeto == Label[static_cast<std::size_t>(k)])
                    return TeclaDia(k, tecla) || QDialog::eventFilter(objeto, evento);
            }
        }
        const bool esCampo = objeto == Fechas[0] || objeto == Fechas[1];
        if (esCampo && (tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter)) {
            Command1->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

bool Form10::TeclaDia(int celda, const QKeyEvent& tecla)
{
    // The keypad's arrows and Enter carry KeypadModifier and count as the others do; with Shift,
    // Ctrl or Alt the key is left to its usual handling.
    if (tecla.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (tecla.key()) {
    case Qt::Key_Left:
        MoverDia(-1, 0);
        return true;
    case Qt::Key_Right:
        MoverDia(1, 0);
        return true;
    case Qt::Key_Up:
        MoverDia(-7, 0);
        return true;
    case Qt::Key_Down:
        MoverDia(7, 0);
        return true;
    case Qt::Key_PageUp:
        MoverDia(0, -1);
        return true;
    case Qt::Key_PageDown:
        MoverDia(0, 1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Chosen first, so that the date written is the day that has the focus, not an earlier
        // choice.
        ElegirCelda(celda);
        FechaPulsada(m_Turno);
        return true;
    default:
        return false;
    }
}

// QDate does the arithmetic: 3 March 2024 less 7 days is 25 February, and 31 January plus a month
// is the last day of February. The target is worked out before the controls change, because
// MesElegido replaces the chosen day.
void Form10::MoverDia(int dias, int meses)
{
    const std::optional<int> anio = CalendarioMes::LeerAnio(Text1->text());
    if (!anio || DiaElegido == 0) {
        Dialogos::Actual().Pitar();
        return;
    }
    const QDate desde(*anio, Mes, CalendarioMes::LimitarDia(DiaElegido, DiasMes));
    const QDate destino = desde.addDays(dias).addMonths(meses);
    if (!destino.isValid() || destino.year() < AnioMinimo || destino.year() > AnioMaximo) {
        Dialogos::Actual().Pitar();
        return;
    }
    // The year first: its change shows the month of the list in the new year.
    if (destino.year() != *anio)
        Text1->setText(QString::number(destino.year()));
    // Mes is already current after a change of year. Left on 1 January 2024 sets the year to 2023,
    // which draws January 2023; then 12 differs from Mes, 1, and the list moves to position 11.
    if (destino.month() != Mes)
        Combo1->setCurrentIndex(destino.month() - 1);
    // A redraw has chosen today's number, so the target day is chosen again, with the PrimerDia of
    // the new month.
    ElegirCelda(CalendarioMes::CeldaDelDia(PrimerDia, destino.day()));
    // Redrawing disables the cells for a moment, and Qt takes the focus from a disabled widget. A
    // reason other than the mouse makes eventFilter show the turn.
    Label[static_cast<std::size_t>(m_Celda)]->setFocus(Qt::OtherFocusReason);
}

// Keeps a single Tab stop in the calendar, normally the chosen cell. If that one is empty, the
// limited DiaElegido decides: with PrimerDia 6, 30 days and DiaElegido 31, the stop is cell 35.
void Form10::PonerFocoCalendario()
{
    int celda = m_Celda;
    const bool vacia = celda < 1 || !Label[static_cast<std::size_t>(celda)]->isEnabled();
    if (vacia && DiaElegido != 0)
        celda =
            CalendarioMes::CeldaDelDia(PrimerDia, CalendarioMes::LimitarDia(DiaElegido, DiasMes));
    for (int k = 1; k <= CalendarioMes::Celdas; ++k)
        Label[static_cast<std::size_t>(k)]->setFocusPolicy(k == celda ? Qt::StrongFocus
                                                                      : Qt::ClickFocus);
}

// The bold caption names the date that Space or Enter fills next. Both are set each time, so the
// previous one loses its bold.
void Form10::MostrarTurno()
{
    const QWidget* foco = QApplication::focusWidget();
    const bool enCalendario = foco && foco->parent() == Picture2 && m_TurnoConTeclas;
    const std::array<QLabel*, 2> titulos{Label10, Label11};
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        QFont letra = titulos[i]->font();
        letra.setBold(enCalendario && static_cast<int>(i) == m_Turno);
        titulos[i]->setFont(letra);
    }
}

// Checks, stores, announces and closes, in that order. A failed check or write shows a message and
// leaves the dialog open with its dates.
void Form10::Aceptar()
{
    const QString inicio = Fechas[0]->text();
    const QString final = Fechas[1]->text();
    const PeriodoFechas::Fallo fallo = PeriodoFechas::Comprobar(inicio, final);
    if (fallo != PeriodoFechas::Fallo::Ninguno) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   PeriodoFechas::Mensaje(fallo, inicio, final));
        return;
    }

    // One write for both: half a period would roll over at the wrong time.
    const std::vector<Ajuste> fallidos =
        Ajustes::EscribirVarios({{Ajuste::FechaInicio, inicio}, {Ajuste::FechaFinal, final}});
    if (!fallidos.empty()) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("No se ha podido guardar el periodo de fechas "
                                                  "en los ajustes del programa."));
        return;
    }
    // Only after the write, so that a receiver reading the settings finds the new period.
    emit PeriodoCambiado();
    accept();
}

// Reads Mes, which must be set before.
void Form10::CalcularDiasMes(int anio)
{
    DiasMes = CalendarioMes::DiasDelMes(anio, Mes);
}

// Cells outside the month stay like this, and PonerFocoCalendario takes a disabled cell for an
// empty one.
void Form10::LimpiarDias()
{
    for (int k = 1; k <= CalendarioMes::Celdas; ++k) {
        Label[static_cast<std::size_t>(k)]->clear();
        Label[static_cast<std::size_t>(k)]->setEnabled(false);
    }
}

void Form10::BlanquearDias()
{
    for (int k = 1; k <= CalendarioMes::Celdas; ++k)
        Label[static_cast<std::size_t>(k)]->PonerFondo(Qt::white);
}

// PrimerDia, the cell of day 1, must be set before. With PrimerDia 5 and 31 days, cells 5 to 35
// are filled, and cell 35 shows 35 - 5 + 1 = 31. Colours are left to ElegirCelda.
void Form10::DibujarMes(int anio)
{
    LimpiarDias();
    CalcularDiasMes(anio);
    for (int k = PrimerDia; k <= DiasMes + PrimerDia - 1; ++k) {
        Label[static_cast<std::size_t>(k)]->setText(QString::number(k - PrimerDia + 1));
        Label[static_cast<std::size_t>(k)]->setEnabled(true);
    }
}
