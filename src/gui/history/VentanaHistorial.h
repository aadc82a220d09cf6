// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/GraficoHistorial.h"
#include "history/Historial.h"
#include "platform/Impresora.h"

#include <QDialog>
#include <QVector>

#include <memory>
#include <optional>

class Lienzo;
class ResumenesPendientes;
class QTimer;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

/**
 * "Historial": every ended period kept in the folder "historial", and the current
 * one, in a table (dates, calls, connection time, pesetas, euros and the share of
 * the budget where one was set) over a bar chart of the amount of each; or, at the
 * switch, a row per year, each call in the year of its date. The columns sort at a
 * click on their heading; the dearest and the cheapest ended period are marked. A
 * double click (or "Abrir") shows a period in "Llamadas registradas"; "Comparar
 * tarifas" tells what the calls of the rows chosen would have cost under each
 * tariff, in one box; "Exportar..." writes those calls, each with its period;
 * "Imprimir..." prints the table and the chart.
 * A period whose log has no summary that fits it shows "Resumiendo…" while its log
 * is read off this thread (ResumenesPendientes); its figures fill its row as they come.
 */
class VentanaHistorial : public QDialog
{
    Q_OBJECT

public:
    explicit VentanaHistorial(QWidget* padre = nullptr);
    /** Stops the summaries under way after the log being read. */
    ~VentanaHistorial() override;

    enum class Vista { Periodos, Anios };

    /**
     * Reads the history again from the summaries; the logs without one are read off this
     * thread, and their summaries written, while the window shows what is there.
     */
    void Cargar();
    /** Some logs are still being read for their summaries. */
    bool Resumiendo() const { return m_Resumenes != nullptr; }

    /** A row per period or a row per year. */
    void PonerVista(Vista vista);
    Vista VistaActual() const { return m_Vista; }
    /** Sorts the rows by a column; what cannot be read stays last in either order. */
    void Ordenar(int columna, Qt::SortOrder orden);

    /** The comparison of the tariffs over the calls of the rows chosen, in one message box. */
    void CompararSeleccion();
    /** The calls of the rows chosen to a CSV or JSON file the user names. */
    void Exportar();
    /** The chart as it is shown, to a PNG or SVG file the user names. */
    void GuardarImagen();
    /**
     * The table as it is shown (its rows in their order) and the chart, through the print
     * dialog, on the paper of the printed call listing.
     */
    void Imprimir();
    /** The chart's drawing as a file's bytes: PNG at the screen's scale, or SVG. */
    QByteArray ImagenGrafico(bool svg) const;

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
    /** A bar of the chart, as its tooltip tells it. */
    static QString TextoBarra(const Historial::Periodo& periodo);
    /** The chart as a screen reader gives it: how many periods, and the dearest. */
    static QString ResumenGrafico(const QVector<Historial::Periodo>& periodos);

    /** The name under a period's bar: "dic\n2026" for a month long, its dates otherwise. */
    static QString NombreBarra(const Historial::Periodo& periodo);

    /** The position in Periodos() of a row of the periods' view; -1 for none. */
    int PeriodoDeFila(int fila) const;
    /** The year of a row of the years' view; 0 for none. */
    int AnioDeFila(int fila) const;

signals:
    /** Every period of the history has its figures (or its reason); none is being read. */
    void Resumido();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    /** Return or Enter opens the row chosen, as "Abrir" does. */
    void keyPressEvent(QKeyEvent* evento) override;

private:
    /**
     * A name to save to, from the save dialog with the extension of the filter chosen; empty
     * when the user cancelled or would not replace a file already there.
     */
    QString ArchivoParaGuardar(const QString& titulo, const QString& filtros);
    struct Anio
    {
        int Numero = 0;
        ResumenPeriodo::Suma Figuras;
        std::optional<double> Presupuesto;
    };
    struct Eleccion;

    /** The row chosen and the others selected, by period (or by year). */
    struct Lugar
    {
        int Periodo = -1;
        int Anio = 0;
        QVector<int> Periodos;
        QVector<int> Anios;
    };

    void CrearTabla();
    void CrearBotones();
    Lugar LugarActual() const;
    /** Fills the table and the chart, the place given chosen again (elegido when it is gone). */
    void Mostrar(const Lugar& lugar, int elegido);
    /** The entries the summaries under way have read since the last call, put in their rows. */
    void TomarResumenes();
    void MostrarEstado();
    void Rellenar();
    void PonerFila(int fila, const QStringList& celdas, const QString& consejo, bool legible);
    void ActualizarBotones();
    void DibujarGrafico();
    GraficoHistorial::Datos DatosGrafico(QVector<QString>& consejos) const;
    void Comparar(const QString& ruta, const QString& titulo);
    int FilaActual() const;
    QVector<int> FilasElegidas() const;
    Eleccion Elegir() const;

    QLabel* m_Carpeta = nullptr;
    QTableWidget* m_Tabla = nullptr;
    Lienzo* m_Grafico = nullptr;
    QPushButton* m_Abrir = nullptr;
    QPushButton* m_Comparar = nullptr;
    QPushButton* m_CompararOtro = nullptr;
    QPushButton* m_Exportar = nullptr;
    QPushButton* m_GuardarImagen = nullptr;
    QPushButton* m_Imprimir = nullptr;
    QPushButton* m_Cotejar = nullptr;
    QPushButton* m_Cerrar = nullptr;
    QRadioButton* m_VerPeriodos = nullptr;
    QRadioButton* m_VerAnios = nullptr;
    QLabel* m_Estado = nullptr;
    QTimer* m_Llegadas = nullptr; ///< gathers what the summaries bring into one refill
    std::unique_ptr<ResumenesPendientes> m_Resumenes;
    bool m_Pintada = false;

    QVector<Historial::Periodo> m_Periodos; ///< in order: the history, then the current
    QVector<Anio> m_Anios;                  ///< the years of their calls, in order
    Vista m_Vista = Vista::Periodos;
    int m_Columna = 0;
    Qt::SortOrder m_Orden = Qt::AscendingOrder;
    QVector<int> m_Filas; ///< the period (or the year's place in m_Anios) of each row
    bool m_Festivos = false;
    bool m_Estrecha = false; ///< a narrow screen: the commands in two rows
    Impresora m_Impresora;   ///< the printer chosen is proposed again while the window is open
};
