// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Cotejo.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class ModeloCotejo;
class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

/**
 * "Cotejo con la factura": the bill's calls beside the stored ones, in a table coloured
 * by state (coincide, difiere, solo en la factura, solo en el registro), with a filter
 * for each state, the lines of the bill that could not be read, the totals, and
 * "Exportar..." to JSON or CSV. The bill itself is only read.
 */
class VentanaCotejo : public QDialog
{
    Q_OBJECT

public:
    VentanaCotejo(const QString& factura, const Factura& leida, const ResultadoCotejo& cotejo,
                  const QStringList& avisos, QWidget* padre = nullptr);

    /**
     * "Cotejar con la factura...": asks for the bill, reads it and every stored call, and
     * shows the check; a bill that cannot be read is told in a message and nothing else
     * happens.
     */
    static void Cotejar(QWidget* padre);
    /** The same for a bill already chosen. */
    static void CotejarArchivo(QWidget* padre, const QString& factura);

    /** Asks where, and writes the check there as JSON or CSV (by the type or the extension). */
    void Exportar();

    const ResultadoCotejo& Resultado() const { return m_Cotejo; }
    QTableView* Tabla() const { return m_Tabla; }
    QCheckBox* Filtro(ParCotejo::Estado estado) const { return m_Filtros.value(estado); }
    QLabel* Totales() const { return m_Totales; }
    QLabel* Ilegibles() const { return m_Ilegibles; }

private:
    void CrearFiltros();
    void CrearTabla(const Factura& leida);
    void CrearTotales();
    void CrearBotones();
    void Filtrar();

    QString m_Factura;
    ResultadoCotejo m_Cotejo;
    QLabel* m_Cabecera = nullptr;
    QMap<ParCotejo::Estado, QCheckBox*> m_Filtros;
    ModeloCotejo* m_Modelo = nullptr;
    QSortFilterProxyModel* m_Filtrado = nullptr;
    QTableView* m_Tabla = nullptr;
    QLabel* m_Ilegibles = nullptr;
    QLabel* m_Totales = nullptr;
    QPushButton* m_Exportar = nullptr;
    QPushButton* m_Cerrar = nullptr;
};
