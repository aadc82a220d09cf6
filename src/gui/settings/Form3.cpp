// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Form3.h"

#include "common/ArribaAbajo.h"
#include "common/EncajePantalla.h"
#include "common/General.h"
#include "common/ListaFocoVisible.h"
#include "platform/CSSound.h"
#include "platform/Dialogos.h"
#include "settings/Ajustes.h"
#include "settings/InicioSesion.h"
#include "settings/ValidacionOpciones.h"
#include "tariffs/Tarifas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Builds the options dialog, fills it from the stored settings and the values the meter is using,
// and checks and saves them when the user accepts. The constructor makes the three pages first and
// loads them last, because loading writes to controls of all three. Aceptar then works in steps:
// numbers, sounds, the autostart entry, and at the end the settings; the first step that fails
// shows a message and leaves the dialog open. The four sound rows share the array Filas, whose
// order the building, loading and saving code must agree on.
const QStringList ModosAbrir{QStringLiteral("Normal"), QStringLiteral("Minimizado"),
                             QStringLiteral("Mini Icono")};
// These texts are both shown and stored: PonerModo looks for the stored text among them and
// Guardar writes the chosen one back. Rewording one would leave a setting saved earlier without a
// match.
const QStringList ModosConectar{QStringLiteral("No Cambiar"), QStringLiteral("Normal"),
                                QStringLiteral("Minimizado"), QStringLiteral("Mini Icono")};

// digitos sets only the width, not a limit on what can be typed; the number itself is checked in
// Aceptar. With 3 the box is as wide as "0000" plus two average characters, which leaves room for
// the frame and the cursor.
QLineEdit* CampoNumero(const char* nombre, int digitos, QWidget* padre)
{
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    campo->setAlignment(Qt::AlignRight);
    const QFontMetrics medidas = campo->fontMetrics();
    campo->setFixedWidth(medidas.horizontalAdvance(QString(digitos + 1, QLatin1Char('0'))) +
                         2 * medidas.averageCharWidth());
    return campo;
}

/** The arrows of a setting's box, with the bounds and the step of its row of the key table. */
ArribaAbajo* Flechas(const char* nombre, QLineEdit* campo, Ajuste ajuste, QWidget* padre)
{
    const ClavesAjustes::Flechas& fila = ClavesAjustes::De(ajuste).Arriba;
    // Only a setting whose row has a positive step may be given arrows. The check exists in debug
    // builds alone.
    Q_ASSERT(fila.Paso > 0);
    auto* flechas = new ArribaAbajo(campo, fila.Minimo, fila.Maximo, fila.Paso, padre);
    flechas->setObjectName(QString::fromLatin1(nombre));
    return flechas;
}

/** A text box, its arrows and a unit, in one row. */
QHBoxLayout* FilaNumero(QLineEdit* campo, ArribaAbajo* flechas, const QString& unidad)
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(0);
    fila->addWidget(campo);
    fila->addWidget(flechas);
    if (!unidad.isEmpty()) {
        fila->addSpacing(6);
        // The label has no parent here; it gets one when this row ends up in the layout of a page.
        fila->addWidget(new QLabel(unidad));
    }
    fila->addStretch(1);
    return fila;
}

// The form in which Guardar writes a switch to the settings.
QString Interruptor(const QCheckBox* casilla)
{
    return casilla->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// The match is of the whole text and its case, so "normal" does not select "Normal". A text that
// is not in the list gives index -1, which leaves the list with nothing selected; TextoModo relies
// on that.
void PonerModo(QComboBox* lista, const QString& modo)
{
    lista->setCurrentIndex(lista->findText(modo, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The counterpart of PonerModo. With nothing selected it gives back the text read at loading, so
// that accepting the dialog does not replace an unknown stored mode with one the user never chose.
QString TextoModo(const QComboBox* lista, const QString& guardado)
{
    return lista->currentIndex() >= 0 ? lista->currentText() : guardado;
}

} // namespace

Form3::Form3(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Opciones"));

    Pestana = new QTabWidget(this);
    Pestana->setObjectName(QStringLiteral("Pestana"));
    Pestana->setAccessibleName(QStringLiteral("Opciones"));
    // The pages are made without a parent; addTab() hands them to the tab widget, which then owns
    // them.
    Picture1 = CrearGeneral();
    Picture2 = CrearSonidos();
    Picture3 = CrearPresupuesto();
    Pestana->addTab(Picture1, QStringLiteral("General"));
    Pestana->addTab(Picture2, QStringLiteral("Sonidos"));
    Pestana->addTab(Picture3, QStringLiteral("Presupuesto"));

    auto* botones = new QDialogButtonBox(this);
    AceptarBoton = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    AceptarBoton->setObjectName(QStringLiteral("Aceptar"));
    // Enter accepts the dialog. The small buttons of the sound rows give up autoDefault so as not
    // to take this over when they have the focus.
    AceptarBoton->setDefault(true);
    Cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    // Connected to Aceptar and not to accept(): the dialog may close only after the checks and the
    // saving have passed.
    connect(AceptarBoton, &QPushButton::clicked, this, &Form3::Aceptar);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Pestana);
    principal->addWidget(botones);
    // The dialog keeps to the size its layout asks for, so the user cannot resize it and it
    // follows a change of contents.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    // This comes last because it writes to the controls of the three pages. The toggled
    // connections are already in place by then.
    Cargar();
}

QWidget* Form3::CrearGeneral()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("Picture1"));

    auto* formato = new QGroupBox(QStringLiteral("Formato de la ventana"), pagina);
    Combo1 = new ListaFocoVisible(formato);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(ModosAbrir);
    Combo2 = new ListaFocoVisible(formato);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems(ModosConectar);
    auto* modos = new QFormLayout(formato);
    modos->addRow(QStringLiteral("Iniciar el programa como"), Combo1);
    modos->addRow(QStringLiteral("Iniciar la conexión como"), Combo2);

    Check7 = new QCheckBox(QStringLiteral("Autodetectar una conexión"), pagina);
    Check7->setObjectName(QStringLiteral("Check7"));
    Check6 = new QCheckBox(QStringLiteral("Incluir el IVA en llamadas"), pagina);
    Check6->setObjectName(QStringLiteral("Check6"));
    Text9 = CampoNumero("Text9", 3, pagina);
    // The box has no label of its own, just a switch before it and a unit after it, so a screen
    // reader needs this name.
    Text9->setAccessibleName(QStringLiteral("Porcentaje del IVA"));
    UpDown5 = Flechas("UpDown5", Text9, Ajuste::CuantoIVA, pagina);
    Check5 = new QCheckBox(QStringLiteral("Ejecutar al iniciar Windows"), pagina);
    Check5->setObjectName(QStringLiteral("Check5"));
    Check5->setToolTip(QStringLiteral("Inicia Tarimetro cada vez que entra en la sesión del "
                                      "escritorio"));
    Check8 = new QCheckBox(QStringLiteral("Cobrar los festivos nacionales como domingos"), pagina);
    Check8->setObjectName(QStringLiteral("Check8"));
    Check8->setToolTip(QStringLiteral("1 y 6 de enero, Viernes Santo, 1 de mayo, 15 de agosto, "
                                      "12 de octubre, 1 de noviembre, 6, 8 y 25 de diciembre"));

    Text7 = CampoNumero("Text7", 3, pagina);
    UpDown4 = Flechas("UpDown4", Text7, Ajuste::Negociacion, pagina);
    Text8 = CampoNumero("Text8", 3, pagina);
    UpDown3 = Flechas("UpDown3", Text8, Ajuste::NoAceptar, pagina);

    auto* iva = new QHBoxLayout;
    iva->addWidget(Check6);
    iva->addStretch(1);
    iva->addLayout(FilaNumero(Text9, UpDown5, QStringLiteral("%")));

    auto* numeros = new QFormLayout;
    auto* etiquetaNegociacion = new QLabel(QStringLiteral("Tiempo de Negociación"), pagina);
    // QFormLayout ties a label to its field by itself only when the field is a widget. Here the
    // field is a row of several, so the label is tied to the box by hand.
    etiquetaNegociacion->setBuddy(Text7);
    numeros->addRow(etiquetaNegociacion, FilaNumero(Text7, UpDown4, QStringLiteral("segundos")));
    auto* etiquetaMenores = new QLabel(QStringLiteral("No guardar llamadas menores de"), pagina);
    etiquetaMenores->setBuddy(Text8);
    numeros->addRow(etiquetaMenores, FilaNumero(Text8, UpDown3, QStringLiteral("segundos")));

    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(formato);
    columna->addWidget(Check7);
    columna->addLayout(iva);
    columna->addWidget(Check5);
    columna->addWidget(Check8);
    columna->addLayout(numeros);
    // The switch came later than the fields below it: Tab follows the page, top to bottom.
    QWidget::setTabOrder(Check5, Check8);
    QWidget::setTabOrder(Check8, Text7);
    columna->addStretch(1);

    // The percentage follows its switch. Disabling leaves the number in the box, and Aceptar still
    // checks and saves it, so turning the tax off does not lose the rate.
    connect(Check6, &QCheckBox::toggled, this, [this](bool activo) {
        Text9->setEnabled(activo);
        UpDown5->setEnabled(activo);
    });
    return pagina;
}

QWidget* Form3::CrearSonidos()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("Picture2"));
    auto* rejilla = new QGridLayout(pagina);
    rejilla->setColumnStretch(0, 1);

    // The order is shared with Cargar, which reads its arrays by the same index, and with Guardar,
    // which names the rows by number: 0 while connected, 1 on connecting, 2 on disconnecting, 3 on
    // reaching an amount. The fourth file box is Text5 because Text4 and Text6 are the number
    // boxes added after the loop.
    const struct
    {
        const char* Casilla;
        const char* Texto;
        const char* Archivo;
        const char* Buscar;
        const char* Probar;
    } nombres[] = {
        {"Check1", "Mientras está conectado", "Text1", "Command1", "Command2"},
        {"Check2", "Al conectar", "Text2", "Command3", "Command4"},
        {"Check3", "Al desconectar", "Text3", "Command5", "Command6"},
        {"Check4", "Cuando el importe sea igual a", "Text5", "Command9", "Command10"},
    };

    // The loop runs to the size of Filas, so the table above must have an entry for each of its
    // rows.
    for (std::size_t i = 0; i < Filas.size(); ++i) {
        FilaSonido& fila = Filas[i];
        fila.Casilla = new QCheckBox(QString::fromUtf8(nombres[i].Texto), pagina);
        fila.Casilla->setObjectName(QString::fromLatin1(nombres[i].Casilla));
        fila.Archivo = new QLineEdit(pagina);
        fila.Archivo->setObjectName(QString::fromLatin1(nombres[i].Archivo));
        fila.Archivo->setAccessibleName(
            QStringLiteral("Archivo de sonido: %1").arg(QString::fromUtf8(nombres[i].Texto)));
        fila.Archivo->setMinimumWidth(fila.Archivo->fontMetrics().averageCharWidth() * 28);
        fila.Buscar = new QPushButton(QStringLiteral("..."), pagina);
        fila.Buscar->setObjectName(QString::fromLatin1(nombres[i].Buscar));
        fila.Buscar->setToolTip(QStringLiteral("Buscar archivo de sonido"));
        fila.Probar = new QPushButton(QStringLiteral(">"), pagina);
        fila.Probar->setObjectName(QString::fromLatin1(nombres[i].Probar));
        fila.Probar->setToolTip(QStringLiteral("Probar el sonido"));
        // "..." and ">" say nothing to a screen reader: it reads what they do, and for which row.
        fila.Buscar->setAccessibleName(QStringLiteral("Buscar archivo de sonido: %1")
                                           .arg(QString::fromUtf8(nombres[i].Texto)));
        fila.Probar->setAccessibleName(
            QStringLiteral("Probar el sonido: %1").arg(QString::fromUtf8(nombres[i].Texto)));
        for (QPushButton* boton : {fila.Buscar, fila.Probar}) {
            // Push buttons in a dialog are autoDefault unless told otherwise; with the focus on
            // one of these, Enter would open the file search or play a sound instead of accepting.
            boton->setAutoDefault(false);
            boton->setFixedWidth(boton->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                                 4 * boton->fontMetrics().averageCharWidth());
        }

        const int renglon = static_cast<int>(i) * 3;
        rejilla->addWidget(fila.Casilla, renglon, 0, 1, 3);
        rejilla->addWidget(fila.Archivo, renglon + 1, 0);
        rejilla->addWidget(fila.Buscar, renglon + 1, 1);
        rejilla->addWidget(fila.Probar, renglon + 1, 2);

        // The handlers keep a pointer to the element of Filas, not a copy: Extra and ExtraFlechas
        // are filled in after this loop, and PonerGrupo must see them. The elements must therefore
        // stay where they are while the dialog lives.
        const FilaSonido* esta = &fila;
        connect(fila.Casilla, &QCheckBox::toggled, this,
                [this, esta](bool activo) { PonerGrupo(*esta, activo); });
        connect(fila.Buscar, &QPushButton::clicked, this, [this, esta] { BuscarSonido(*esta); });
        // Plays the file named in the box at that moment, so a sound can be tried before it is
        // saved.
        connect(fila.Probar, &QPushButton::clicked, this, [esta] {
            CSSound sonido;
            sonido.PlayWave(esta->Archivo->text(), 1);
        });
    }

    // Only the first and the last row have a number box. The other two get none, which is why
    // PonerGrupo tests its pointers.
    Filas[0].Extra = CampoNumero("Text4", 5, pagina);
    Filas[0].ExtraFlechas = Flechas("UpDown1", Filas[0].Extra, Ajuste::Periodo2, pagina);
    rejilla->addLayout(FilaNumero(Filas[0].Extra, Filas[0].ExtraFlechas, QStringLiteral("Minutos")),
                       2, 0, 1, 3);
    Filas[3].Extra = CampoNumero("Text6", 5, pagina);
    Filas[3].ExtraFlechas = Flechas("UpDown2", Filas[3].Extra, Ajuste::Importe, pagina);
    Filas[0].Extra->setAccessibleName(
        QStringLiteral("Minutos entre sonidos mientras está conectado"));
    Filas[3].Extra->setAccessibleName(QStringLiteral("Importe del aviso en pesetas"));
    rejilla->addLayout(FilaNumero(Filas[3].Extra, Filas[3].ExtraFlechas, QStringLiteral("Pesetas")),
                       11, 0, 1, 3);
    // "Minutos" belongs to the first row: Tab reaches it before the second row's box.
    QWidget::setTabOrder(Filas[0].Probar, Filas[0].Extra);
    rejilla->setRowStretch(12, 1);
    return pagina;
}

QWidget* Form3::CrearPresupuesto()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("Picture3"));
    // The one number box without arrows: the budget is typed by hand.
    Text10 = CampoNumero("Text10", 10, pagina);
    Text10->setAccessibleName(QStringLiteral("Presupuesto del periodo"));
    auto* etiqueta = new QLabel(QStringLiteral("Presupuesto del periodo"), pagina);
    // A plain row ties no label to its box, unlike a form layout.
    etiqueta->setBuddy(Text10);
    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta);
    fila->addWidget(Text10);
    fila->addWidget(new QLabel(QStringLiteral("pesetas"), pagina));
    fila->addStretch(1);
    auto* nota = new QLabel(QStringLiteral("Con 0 no se usa ningún presupuesto."), pagina);
    nota->setWordWrap(true);
    // Added below what the page had, so that nothing above moves.
    Check9 = new QCheckBox(QStringLiteral("Avisar también al 50 % y al 80 %"), pagina);
    Check9->setObjectName(QStringLiteral("Check9"));
    Check9->setToolTip(QStringLiteral("Además del aviso al superar el presupuesto, uno al gastar "
                                      "la mitad y otro al gastar el 80 %"));
    Check10 = new QCheckBox(QStringLiteral("Avisar de la franja más barata"), pagina);
    Check10->setObjectName(QStringLiteral("Check10"));
    Check10->setToolTip(QStringLiteral("Al empezar una llamada en una franja más cara que la "
                                       "siguiente del día, dice cuándo empieza la más barata; y "
                                       "avisa cuando la franja cambia durante la llamada"));
    auto* columna = new QVBoxLayout(pagina);
    columna->addLayout(fila);
    columna->addWidget(nota);
    columna->addWidget(Check9);
    columna->addWidget(Check10);
    columna->addStretch(1);
    return pagina;
}

void Form3::Cargar()
{
    // What cannot be read shows 0; for the three values the meter holds, the value in use.
    const auto numero = [](std::optional<qint64> valor) {
        return QString::number(valor.value_or(0));
    };

    // Both arrays follow the order of Filas: the file and the switch at one index belong to the
    // same row. A change of order in one needs the same change in the other, in CrearSonidos and
    // in Guardar.
    const Ajuste archivos[] = {Ajuste::AlertaSonido, Ajuste::InicioSonido, Ajuste::FinalSonido,
                               Ajuste::PasoSonido};
    const Ajuste interruptores[] = {Ajuste::AlertaSINO, Ajuste::InicioSINO, Ajuste::FinalSINO,
                                    Ajuste::PasoSINO};
    for (std::size_t i = 0; i < Filas.size(); ++i) {
        Filas[i].Archivo->setText(Ajustes::Leer(archivos[i]));
        Filas[i].Casilla->setChecked(Ajustes::LeerInterruptor(interruptores[i]));
        // setChecked() emits toggled only when the state changes. A new box is unchecked, so a
        // switch that is stored as off emits nothing, and without this call its row would stay
        // enabled.
        PonerGrupo(Filas[i], Filas[i].Casilla->isChecked());
    }
    Filas[0].Extra->setText(numero(Ajustes::LeerAcotado(Ajuste::Periodo2)));
    Filas[3].Extra->setText(numero(Ajustes::LeerAcotado(Ajuste::Importe)));

    Check7->setChecked(Ajustes::LeerInterruptor(Ajuste::AutoSINO));
    // The meter holds this switch as a number, where 1 is on; CalculoCambiado sends it back in the
    // same form.
    Check6->setChecked(Tarifas::IVA == 1);
    // Set by hand for the same reason as in the sound rows: loading an unchecked switch emits no
    // signal.
    Text9->setEnabled(Check6->isChecked());
    UpDown5->setEnabled(Check6->isChecked());
    Check5->setChecked(Ajustes::LeerInterruptor(Ajuste::InicioWindowsSINO));
    Check8->setChecked(Ajustes::LeerInterruptor(Ajuste::FestivosSINO));
    Check9->setChecked(Ajustes::LeerInterruptor(Ajuste::AvisosPresupuestoSINO));
    Check10->setChecked(Ajustes::LeerInterruptor(Ajuste::AvisoFranjaSINO));
    Text10->setText(QString::number(Ajustes::LeerAcotado(Ajuste::Presupuesto).value_or(0)));
    Text7->setText(QString::number(Tarifas::Negociacion));
    Text9->setText(QString::number(Tarifas::CuantoIVA));
    Text8->setText(QString::number(Ajustes::LeerAcotado(Ajuste::NoAceptar).value_or(0)));

    // The stored texts are kept beside the lists because a list cannot hold a mode it does not
    // know. TextoModo falls back on them when saving.
    m_AlAbrir = Ajustes::Leer(Ajuste::AlAbrir);
    m_AlConectar = Ajustes::Leer(Ajuste::AlConectar);
    PonerModo(Combo1, m_AlAbrir);
    PonerModo(Combo2, m_AlConectar);
}

// Enables or disables what depends on the switch of a row, but not the switch itself, which must
// stay usable to turn the row on again. The file name remains in its disabled box and Guardar
// still writes it, so a sound turned off keeps its file.
void Form3::PonerGrupo(const FilaSonido& fila, bool activo)
{
    for (QWidget* control : std::initializer_list<QWidget*>{fila.Archivo, fila.Buscar, fila.Probar,
                                                            fila.Extra, fila.ExtraFlechas}) {
        if (control)
            control->setEnabled(activo);
    }
}

void Form3::BuscarSonido(const FilaSonido& fila)
{
    const QString archivo =
        Dialogos::Actual().ArchivoParaAbrir(this, QStringLiteral("Buscar archivo de sonido"),
                                            QStringLiteral("Archivos de sonido(*.wav )"));
    // An empty name means that no file was chosen, and the box keeps what it had. A chosen one
    // only goes into the box; it is stored when the dialog is accepted.
    if (!archivo.isEmpty())
        fila.Archivo->setText(archivo);
}

// Shows why a value was refused and takes the user to it. The page is brought to the front before
// the focus is given, since a control on a hidden page cannot take the keyboard.
void Form3::Rechazar(QWidget* control, QWidget* pagina, const QString& mensaje)
{
    Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(), mensaje);
    Pestana->setCurrentWidget(pagina);
    control->setFocus();
    // In a text box the refused value is selected, so that typing replaces it. The autostart
    // switch also comes through here; the cast gives null for it and nothing is selected.
    if (auto* campo = qobject_cast<QLineEdit*>(control))
        campo->selectAll();
}

// The order of the steps matters, because some take effect at once and are not undone by a later
// refusal. The numbers come first, so a wrong one stops everything before any change; then the
// calculation values are sent out, the sounds are checked, the autostart entry is written,
// detection is told, and the settings are saved. Every refusal returns with the dialog open, and
// only a complete save reaches accept().
void Form3::Aceptar()
{
    ValidacionOpciones::Textos textos;
    textos.CuantoIVA = Text9->text();
    textos.Negociacion = Text7->text();
    textos.NoAceptar = Text8->text();
    textos.Periodo2 = Filas[0].Extra->text();
    textos.Importe = Filas[3].Extra->text();
    textos.Presupuesto = Text10->text();
    const ValidacionOpciones::Comprobacion comprobado = ValidacionOpciones::Comprobar(textos);
    // Without values the result carries the refused field and the message for it.
    if (!comprobado.Valores) {
        QLineEdit* campo = CampoDe(comprobado.Rechazado);
        // The page is found by asking which one contains the box, with the first page as the
        // remaining case, so moving a box to another page needs no change here.
        QWidget* pagina = Picture1;
        if (Picture2->isAncestorOf(campo))
            pagina = Picture2;
        else if (Picture3->isAncestorOf(campo))
            pagina = Picture3;
        Rechazar(campo, pagina, comprobado.Mensaje);
        return;
    }
    // A reference into comprobado, which must outlive its uses down to Guardar.
    const ValidacionOpciones::Numeros& n = *comprobado.Valores;

    // These three reach the meter now, even when saving is refused below.
    emit CalculoCambiado(Check6->isChecked() ? 1 : 0, n.CuantoIVA, n.Negociacion);

    // The interval is typed in minutes and converted to seconds here: 5 gives 300. Guardar stores
    // it twice, as this text in Periodo and as the plain number of minutes in Periodo2. The
    // product is a 32-bit number, which holds up to 35791394 minutes.
    const QString periodo = General::FormatoHora(static_cast<qint32>(n.Periodo2) * 60);

    for (const FilaSonido& fila : Filas) {
        // Only a row that is switched on needs a file, and only an empty name is refused; whether
        // the file exists is not looked at. With several such rows the first one is reported, and
        // the rest come up at the next attempt.
        if (fila.Casilla->isChecked() && fila.Archivo->text().isEmpty()) {
            Rechazar(fila.Archivo, Picture2, QStringLiteral("No hay ningún sonido asociado"));
            return;
        }
    }

    InicioSesion& inicio = InicioSesion::Actual();
    // Done at every accept, not just when the switch has changed, so an entry that is wanted is
    // written again with the path the program is running from now.
    const Resultado entrada = Check5->isChecked()
                                  ? inicio.Poner(QCoreApplication::applicationFilePath())
                                  : inicio.Quitar();
    // Stopping here, before Guardar, keeps the stored switch from saying something that the
    // autostart entry does not.
    if (!entrada.Correcta) {
        const QString mensaje =
            Check5->isChecked()
                ? QStringLiteral("No se ha podido crear la entrada de inicio automático \"%1\".")
                : QStringLiteral("No se ha podido quitar la entrada de inicio automático \"%1\".");
        // The reason goes on a second line, and only when there is one, so the message never ends
        // in a blank line.
        Rechazar(Check5, Picture1,
                 mensaje.arg(InicioSesion::Archivo()) +
                     (entrada.Motivo.isEmpty() ? QString() : QLatin1Char('\n') + entrada.Motivo));
        return;
    }

    // Sent only once the sounds and the autostart entry have passed, unlike the calculation values
    // above, but still before the settings are saved.
    emit DeteccionCambiada(Check7->isChecked());

    // An empty list is the success case. Anything in it keeps the dialog open, with what the user
    // typed still there for another try.
    if (!Guardar(n, periodo).empty()) {
        Dialogos::Actual().Mensaje(this, QMessageBox::Critical, QString(),
                                   QStringLiteral("No se han podido guardar las opciones en los "
                                                  "ajustes del programa."));
        return;
    }
    accept();
}

// The switch has no default label, so a compiler that warns about unhandled enumerators will point
// out a new field missing here. The return after it serves only a value outside the enumeration,
// so the caller gets a box and not null.
QLineEdit* Form3::CampoDe(ValidacionOpciones::Campo campo) const
{
    switch (campo) {
    case ValidacionOpciones::Campo::CuantoIVA:
        return Text9;
    case ValidacionOpciones::Campo::Negociacion:
        return Text7;
    case ValidacionOpciones::Campo::NoAceptar:
        return Text8;
    case ValidacionOpciones::Campo::Periodo2:
        return Filas[0].Extra;
    case ValidacionOpciones::Campo::Importe:
        return Filas[3].Extra;
    case ValidacionOpciones::Campo::Presupuesto:
        return Text10;
    }
    return Text9;
}

// Hands over the whole dialog in one call, each value as text. Rows 0 to 3 of Filas go to the
// Alerta, Inicio, Final and Paso settings, the same pairing as in Cargar. Files and numbers of
// disabled controls are written too, and the two modes pass through TextoModo to keep an unknown
// one. A new option needs a line here and its reading in Cargar.
std::vector<Ajuste> Form3::Guardar(const ValidacionOpciones::Numeros& n, const QString& periodo)
{
    return Ajustes::EscribirVarios({
        {Ajuste::AlertaSonido, Filas[0].Archivo->text()},
        {Ajuste::AlertaSINO, Interruptor(Filas[0].Casilla)},
        {Ajuste::InicioSonido, Filas[1].Archivo->text()},
        {Ajuste::InicioSINO, Interruptor(Filas[1].Casilla)},
        {Ajuste::FinalSonido, Filas[2].Archivo->text()},
        {Ajuste::FinalSINO, Interruptor(Filas[2].Casilla)},
        {Ajuste::Periodo, periodo},
        {Ajuste::Periodo2, QString::number(n.Periodo2)},
        {Ajuste::PasoSINO, Interruptor(Filas[3].Casilla)},
        {Ajuste::PasoSonido, Filas[3].Archivo->text()},
        {Ajuste::Importe, QString::number(n.Importe)},
        {Ajuste::AutoSINO, Interruptor(Check7)},
        {Ajuste::Negociacion, QString::number(n.Negociacion)},
        {Ajuste::AlAbrir, TextoModo(Combo1, m_AlAbrir)},
        {Ajuste::AlConectar, TextoModo(Combo2, m_AlConectar)},
        {Ajuste::NoAceptar, QString::number(n.NoAceptar)},
        {Ajuste::CuantoIVA, QString::number(n.CuantoIVA)},
        {Ajuste::IVA, Interruptor(Check6)},
        {Ajuste::InicioWindowsSINO, Interruptor(Check5)},
        {Ajuste::FestivosSINO, Interruptor(Check8)},
        {Ajuste::Presupuesto, QString::number(n.Presupuesto)},
        {Ajuste::AvisosPresupuestoSINO, Interruptor(Check9)},
        {Ajuste::AvisoFranjaSINO, Interruptor(Check10)},
    });
}

void Form3::showEvent(QShowEvent* suceso)
{
    // The base class goes first because QDialog places the window over its parent when it is
    // shown, which would undo the centring. A spontaneous event comes from the window system, as
    // when a minimised window is restored, and then the dialog stays where the user left it.
    QDialog::showEvent(suceso);
    // Centred on the screen, wherever the main window stands.
    if (!suceso->spontaneous())
        EncajePantalla::Centrar(this);
}
