// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calllog/Llamada.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

/**
 * The list of calls of the call log window as a table: row r is call r + 1,
 * seven columns ("Nº" … "Tarifa"), the texts formatted only when a cell is
 * shown, so that a full log loads at once. Rows can be given a background of
 * their own (the colouring by time band). A row's tooltip is its bill,
 * recomputed when asked, with the tax settings in use by the meter.
 */
class ModeloLlamadas : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloLlamadas(QObject* padre = nullptr);

    /** Replaces every row; the rows come back uncoloured. */
    void PonerLlamadas(const Llamadas& lista);
    const Llamadas& Lista() const { return m_Lista; }

    void PonerCabeceras(const QStringList& cabeceras);

    /** One colour per row, &H00BBGGRR; 0 keeps the default background. */
    void PonerColores(const QVector<quint32>& colores);
    void QuitarColores();
    bool Coloreado() const { return !m_Colores.isEmpty(); }

    /** Whether a row's bill, its tooltip, charges public holidays as Sundays. */
    void PonerFestivos(bool festivos) { m_Festivos = festivos; }

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

private:
    void AvisarColores();

    Llamadas m_Lista;
    QStringList m_Cabeceras;
    QVector<quint32> m_Colores;
    bool m_Festivos = false;
};
