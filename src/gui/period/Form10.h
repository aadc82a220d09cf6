// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "period/CalendarioMes.h"

#include <QDialog>

#include <array>

class ArribaAbajo;
class EtiquetaPulsable;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

/** "Periodo de fechas": the start and end dates of the billing period, chosen on a month calendar.
 */
class Form10 : public QDialog
{
    Q_OBJECT

public:
    explicit Form10(QWidget* padre = nullptr);

signals:
    /** The period was stored: the main window redraws its progress bar. */
    void PeriodoCambiado();

private:
    QHBoxLayout* CrearMesAnio();
    QFrame* CrearLetras(int lado);
    QFrame* CrearCeldas(int lado);
    void CrearFechas();
    void Colocar(QHBoxLayout* mesAnio);
    /** Today's month, today's cell chosen, and the stored dates in the fields. */
    void Cargar();

    void MesElegido(int posicion);
    void AnioCambiado();
    void ElegirCelda(int celda);
    void FechaPulsada(int campo);
    void Aceptar();

    void CalcularDiasMes(int anio);
    void LimpiarDias();
    void BlanquearDias();
    void DibujarMes(int anio);

    QComboBox* Combo1;
    QLineEdit* Text1;
    ArribaAbajo* UpDown1;
    QFrame* Picture1;
    QFrame* Picture2;
    /** Label(1) … Label(37); index 0 unused. */
    std::array<EtiquetaPulsable*, CalendarioMes::Celdas + 1> Label{};
    QLabel* Label10;
    QLabel* Label11;
    std::array<EtiquetaPulsable*, 2> Fechas{};
    QPushButton* Command1;
    QLabel* Image1;

    int Mes = 1;
    int PrimerDia = 1;
    int DiasMes = 31;
    quint8 DiaElegido = 0;
};
