// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"
#include "common/Dinero.h"
#include "platform/Impresora.h"
#include "tariffs/Tarifas.h"

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVector>

#include <optional>

class Lienzo;
class ModeloLlamadas;
class QAction;
class QMenu;
class QTableView;
class QToolBar;

/**
 * "Llamadas registradas": the calls of one log file in a grid, with the toolbar
 * of file commands, editing, today's figures, estimates, charts and the printed
 * listing. Every change is written to the file at once and the grid read again
 * from it, so that the grid always shows what is stored.
 */
class Form6 : public QDialog
{
    Q_OBJECT

public:
    /**
     * The charts' background shows the band in force for tarifa: by default the
     * tariff the meter is applying, which stays so for the session even when it
     * could not be stored. It opens archivo, by default "llamadas.rdl", as "Abrir"
     * would open it; "Inicio" returns to "llamadas.rdl" all the same.
     */
    explicit Form6(QWidget* padre = nullptr, const QString& tarifa = Tarifas::Tarifa,
                   const QString& archivo = QString());
    ~Form6() override;

    /**
     * Reads ArchivoActual into the grid; false (and the heading row alone) when it cannot be read.
     * A damaged file whose good calls the user chose to see gives those calls.
     */
    bool CargarLlamadas();
    void PonerCabeceras();

    void NuevoArchivo();
    void AbrirArchivo();
    void GuardarArchivo();
    void CambiarFuente();
    void ModificarCelda();
    void EliminarLlamada();
    void ImprimirListado();
    /** "Inicio": the opening steps again, then the visible charts redrawn. */
    void Inicio();

    void CalcularTotales();
    void DatosHoy();
    void MostrarEstimado();
    std::optional<Dinero> ImporteEstimadoDia(int Dia) const;
    /** Why "Estimado" would give no figures now; empty when it would give them. */
    QString MotivoSinEstimado() const;

    void DibujarRegularidad();
    void DibujarImportes();
    void ColorearTarifa(bool Colorear);
    void MostrarTotales();

    /** The toolbar's dispatch by button index 1 … 20; any other index does nothing. */
    void PulsarBoton(int Indice);

    const QString& ArchivoActual() const { return m_ArchivoActual; }
    /** ArchivoActual is an ended period's log: shown, never changed; "Guardar" takes a copy. */
    bool SoloLectura() const { return m_SoloLectura; }
    const Llamadas& ListaLlamadas() const;
    ModeloLlamadas* Modelo() const { return m_Modelo; }
    QTableView* Tabla() const { return m_Flex; }
    QToolBar* BarraHerramientas() const { return m_Barra; }
    /** Button 1 … 20 of the toolbar (separators included), nullptr for any other index. */
    QAction* Boton(int Indice) const;
    Lienzo* GraficoRegularidad() const { return m_Grafico; }
    Lienzo* GraficoHoras() const { return m_Grafico2; }
    Lienzo* GraficoDias() const { return m_Grafico3; }
    const QString& NombreFuente() const { return m_NombreFuente; }
    quint8 TamanoFuente() const { return m_TamanoFuente; }
    Dinero TotalImporte() const { return m_TotalImporte; }
    double TotalSegundos() const { return m_TotalSegundos; }
    qint64 TotalConexion() const { return m_TotalConexion; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Vista { Ninguna, Regularidad, Importes };

    /** One button of the toolbar, separators included. */
    struct DefinicionBoton;
    /** The toolbar, button by button from index 1, each with its command. */
    static const DefinicionBoton Botones[];

    void CrearBarra();
    void CrearTabla();
    /** "Cotejar con la factura…": the grid's context menu and Ctrl+K. */
    void CrearCotejo();
    void PasosDeApertura(const QString& archivo);
    /** ArchivoActual becomes archivo; an ended period's log is shown read-only. */
    void PonerArchivo(const QString& archivo);
    void PonerFuente(const QFont& fuente);
    bool Reescribir(const Llamadas& editadas);
    void RedibujarGraficos();
    void ColocarControles();
    void PulsarRegularidad(bool Pulsado);
    void PulsarImportes(bool Pulsado);
    void AvisarArchivoIlegible();
    /** Offers to show the calls of ArchivoActual that can be read; true when they are shown. */
    bool RecuperarLlamadas();
    /** The tooltip of "Estimado", with the reason when it would give no figures. */
    QString ConsejoEstimado(const QString& motivo) const;

    QToolBar* m_Barra = nullptr;
    QTableView* m_Flex = nullptr;
    QMenu* m_MenuFlex = nullptr;
    ModeloLlamadas* m_Modelo = nullptr;
    Lienzo* m_Grafico = nullptr;
    Lienzo* m_Grafico2 = nullptr;
    Lienzo* m_Grafico3 = nullptr;
    QVector<QAction*> m_Botones; ///< index 0 unused, 1 … 20 as in the toolbar

    Vista m_Vista = Vista::Ninguna;
    bool m_Soltando = false; ///< a button's command runs, or the window releases the buttons
    QString m_Tarifa;
    QString m_ArchivoActual;
    bool m_SoloLectura = false;
    QString m_NombreFuente;
    quint8 m_TamanoFuente = 0;
    QString m_FechaInicio;
    std::optional<QDate> m_FechaFinal;
    QString m_MotivoIlegible; ///< why ArchivoActual did not read, at its last read
    /** ArchivoActual as copied when the user chose to see what can be read of it. */
    std::optional<QByteArray> m_Copiados;
    bool m_Festivos = false; ///< FestivosSINO, read when the window opens

    Dinero m_TotalImporte;
    double m_TotalSegundos = 0.0;
    qint64 m_TotalConexion = 0;

    // Kept for the window's life, so that the printer chosen once is proposed again.
    Impresora m_Impresora;
};
