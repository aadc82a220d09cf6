// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ClavesAjustes.h"
#include "settings/ValidacionOpciones.h"

#include <QDialog>

#include <array>
#include <vector>

class ArribaAbajo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

/** "Opciones": the general options, the sounds and the budget, applied and saved by "Aceptar". */
class Form3 : public QDialog
{
    Q_OBJECT

public:
    explicit Form3(QWidget* padre = nullptr);

signals:
    /** Automatic detection was switched on or off by "Aceptar". */
    void DeteccionCambiada(bool activa);
    /** "Aceptar" gives the meter its IVA, CuantoIVA and Negociacion. */
    void CalculoCambiado(quint8 iva, quint8 cuantoIVA, quint8 negociacion);

protected:
    void showEvent(QShowEvent* suceso) override;

private:
    struct FilaSonido
    {
        QCheckBox* Casilla;
        QLineEdit* Archivo;
        QPushButton* Buscar;
        QPushButton* Probar;
        QLineEdit* Extra = nullptr;
        ArribaAbajo* ExtraFlechas = nullptr;
    };

    QWidget* CrearGeneral();
    QWidget* CrearSonidos();
    QWidget* CrearPresupuesto();
    void Cargar();
    void PonerGrupo(const FilaSonido& fila, bool activo);
    void BuscarSonido(const FilaSonido& fila);
    void Aceptar();
    /** Saves every option; returns the settings that could not be written. */
    std::vector<Ajuste> Guardar(const ValidacionOpciones::Numeros& n, const QString& periodo);
    /** The text box of a field the options check speaks of. */
    QLineEdit* CampoDe(ValidacionOpciones::Campo campo) const;
    void Rechazar(QWidget* control, QWidget* pagina, const QString& mensaje);

    QTabWidget* Pestana;       ///< the tabs "General", "Sonidos", "Presupuesto"
    QWidget* Picture1;         ///< tab "General"
    QWidget* Picture2;         ///< tab "Sonidos"
    QWidget* Picture3;         ///< tab "Presupuesto"
    QPushButton* AceptarBoton; ///< "Aceptar": checks, applies and saves
    QPushButton* Cancelar;     ///< "Cancelar": closes without saving

    QComboBox* Combo1;    ///< "Iniciar el programa como": AlAbrir
    QComboBox* Combo2;    ///< "Iniciar la conexión como": AlConectar
    QCheckBox* Check5;    ///< "Ejecutar al iniciar Windows": InicioWindowsSINO, the autostart entry
    QCheckBox* Check6;    ///< "Incluir el IVA en llamadas": IVA; enables Text9
    QCheckBox* Check7;    ///< "Autodetectar una conexión": AutoSINO
    QCheckBox* Check8;    ///< festivos charged as Sundays: FestivosSINO
    QCheckBox* Check9;    ///< notices at 50 % and 80 % of the budget: AvisosPresupuestoSINO
    QCheckBox* Check10;   ///< notice of a dearer band than the next: AvisoFranjaSINO
    QLineEdit* Text7;     ///< negotiation seconds: Negociacion
    QLineEdit* Text8;     ///< calls not longer than this are not stored: NoAceptar
    QLineEdit* Text9;     ///< the IVA percentage: CuantoIVA
    QLineEdit* Text10;    ///< the period's budget in pesetas: Presupuesto
    ArribaAbajo* UpDown3; ///< Text8's arrows
    ArribaAbajo* UpDown4; ///< Text7's arrows
    ArribaAbajo* UpDown5; ///< Text9's arrows

    /**
     * The rows of "Sonidos", each a check box, its file, "..." and ">": "Mientras está
     * conectado" (Check1, Text1, Command1, Command2, minutes in Text4 with UpDown1), "Al
     * conectar" (Check2, Text2, Command3, Command4), "Al desconectar" (Check3, Text3, Command5,
     * Command6) and "Cuando el importe sea igual a" (Check4, Text5, Command9, Command10, pesetas
     * in Text6 with UpDown2).
     */
    std::array<FilaSonido, 4> Filas{};

    /** The stored window modes, kept when they are none of the list. */
    QString m_AlAbrir;
    QString m_AlConectar;
};
