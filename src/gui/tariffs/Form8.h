// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/TablaTarifas.h"

#include <QDialog>

#include <array>
#include <optional>

class EtiquetaPulsable;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

/** "Tarifas": the tariff table of a kind of day, and the choice of the tariff applied. */
class Form8 : public QDialog
{
    Q_OBJECT

public:
    explicit Form8(QWidget* padre = nullptr);

signals:
    /** "Aceptar" gives the meter the tariff chosen. */
    void TarifaCambiada(const QString& tarifa);

protected:
    void showEvent(QShowEvent* suceso) override;

private:
    /** The tariff list and "Aceptar", in one row. */
    QHBoxLayout* CrearEleccion();
    /** "Laborales", "Sábados" and "Festivos", in one row. */
    QHBoxLayout* CrearDias();
    void CrearCabeceras();
    /** The panel Label4 with its rows; answers the row of headings over its columns. */
    QGridLayout* CrearTabla();

    /** A click on "Laborales", "Sábados" or "Festivos". */
    void MostrarDia(Tarifas::TipoDia tipo);
    void TarifaElegida();
    void Aceptar();
    void Rellenar(Tarifas::TipoDia tipo);
    int AnchoColumna() const;

    QComboBox* Combo1;
    QPushButton* Command1;
    QFrame* Line1;
    std::array<EtiquetaPulsable*, 3> Dias{};
    std::array<QLabel*, 4> Cabeceras{};
    QFrame* Label4;
    std::array<QLabel*, 4> Franjas{};
    /** Per row: Inicio, Final, Coste Ini, Coste Min. */
    std::array<std::array<QLabel*, 4>, 4> Celdas{};
    QLabel* Label25;

    std::optional<Tarifas::TipoDia> m_DiaMostrado;
};
