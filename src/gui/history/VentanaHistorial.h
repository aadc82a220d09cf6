// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/Historial.h"

#include <QDialog>
#include <QVector>

class Lienzo;
class QLabel;
class QPushButton;
class QTableWidget;

/**
 * "Historial": every ended period kept in the folder "historial", and the current
 * one, in a table (dates, calls, connection time, pesetas, euros and the share of
 * the budget where one was set) over a bar chart of the amount of each. A double
 * click (or "Abrir") shows a period in "Llamadas registradas"; "Comparar tarifas"
 * tells what its calls would have cost under each tariff.
 */
class VentanaHistorial : public QDialog
{
    Q_OBJECT

public:
    explicit VentanaHistorial(QWidget* padre = nullptr);

    /** Reads the history again (the summaries that no longer fit are written anew). */
    void Cargar();

    /** The period of a row in "Llamadas registradas", as "Abrir" opens any log. */
    void AbrirFila(int fila);
    /** The comparison of the tariffs for the calls of a row, in a message box. */
    void CompararFila(int fila);
    /** The comparison for a log chosen in the open dialog. */
    void CompararOtro();

    const QVector<Historial::Periodo>& Periodos() const { return m_Periodos; }
    QTableWidget* Tabla() const { return m_Tabla; }
    Lienzo* Grafico() const { return m_Grafico; }

    /** The texts of a row's cells, as the table shows them. */
    static QStringList Celdas(const Historial::Periodo& periodo);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CrearTabla();
    void CrearBotones();
    void DibujarGrafico();
    void Comparar(const QString& ruta, const QString& titulo);
    int FilaActual() const;

    QLabel* m_Carpeta = nullptr;
    QTableWidget* m_Tabla = nullptr;
    Lienzo* m_Grafico = nullptr;
    QPushButton* m_Abrir = nullptr;
    QPushButton* m_Comparar = nullptr;
    QPushButton* m_CompararOtro = nullptr;
    QPushButton* m_Cerrar = nullptr;

    QVector<Historial::Periodo> m_Periodos; ///< the rows, in order: the history, then the current
    bool m_Festivos = false;
};
