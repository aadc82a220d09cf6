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
class QKeyEvent;
class QPushButton;

/**
 * "Periodo de fechas": the start and end dates of the billing period, chosen on a month
 * calendar, with the mouse or with the keys: the calendar is one stop of Tab, its arrows move
 * the chosen day (across months), and Space or Enter on a day puts it into the field whose
 * turn it is (first "Fecha Inicial", then "Fecha Final"; its caption is bold meanwhile).
 * Enter on a field presses "Aceptar".
 */
class Form10 : public QDialog
{
    Q_OBJECT

public:
    explicit Form10(QWidget* padre = nullptr);

signals:
    /** The period was stored: the main window redraws its progress bar. */
    void PeriodoCambiado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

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
    /** The chosen day into the field; false (after a beep) when there is none. */
    bool FechaPulsada(int campo);
    void Aceptar();

    /** A key on day cell k; false for the keys it leaves to others. */
    bool TeclaDia(int celda, const QKeyEvent& tecla);
    /** Moves the chosen day, into the month it falls in; a beep outside the years shown. */
    void MoverDia(int dias, int meses);
    /** Tab reaches the calendar at the chosen day's cell, or at the day a field would take. */
    void PonerFocoCalendario();
    /** The caption of the field whose turn it is, in bold while the keys work on the days. */
    void MostrarTurno();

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
    int m_Celda = 0; ///< the cell chosen last (it may be empty)
    int m_Turno = 0; ///< the field a day takes from the keys: 0 "Fecha Inicial", 1 "Fecha Final"
    bool m_TurnoConTeclas = false; ///< the calendar was reached, or is used, with the keys
    int PrimerDia = 1;
    int DiasMes = 31;
    quint8 DiaElegido = 0;
};
