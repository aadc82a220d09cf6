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

    QTabWidget* Pestana;
    QWidget* Picture1;
    QWidget* Picture2;
    QWidget* Picture3;
    QPushButton* AceptarBoton;
    QPushButton* Cancelar;

    QComboBox* Combo1;
    QComboBox* Combo2;
    QCheckBox* Check5;
    QCheckBox* Check6;
    QCheckBox* Check7;
    QCheckBox* Check8;  ///< FestivosSINO
    QCheckBox* Check9;  ///< AvisosPresupuestoSINO
    QCheckBox* Check10; ///< AvisoFranjaSINO
    QLineEdit* Text7;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QLineEdit* Text10; ///< Presupuesto
    ArribaAbajo* UpDown3;
    ArribaAbajo* UpDown4;
    ArribaAbajo* UpDown5;

    /** "Mientras está conectado", "Al conectar", "Al desconectar", "Cuando el importe sea igual a".
     */
    std::array<FilaSonido, 4> Filas{};

    /** The stored window modes, kept when they are none of the list. */
    QString m_AlAbrir;
    QString m_AlConectar;
};
