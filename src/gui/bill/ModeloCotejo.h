// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bill/Cotejo.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVector>

/**
 * The lines of a check as a table: the state, the start, both durations and amounts,
 * the clock's difference and the bill's other columns; each row painted by its state.
 * Role EstadoRol gives the state as a number, for the filters.
 */
class ModeloCotejo : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int EstadoRol = Qt::UserRole + 1;
    /** The columns before the bill's own. */
    static const QStringList Cabeceras;

    ModeloCotejo(const ResultadoCotejo& cotejo, const QStringList& otras, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    /** "Coincide", "Difiere", "Solo en la factura", "Solo en el registro". */
    static QString TextoEstado(ParCotejo::Estado estado);
    static QColor ColorEstado(ParCotejo::Estado estado);

private:
    QString Celda(const ParCotejo& par, int columna) const;

    QVector<ParCotejo> m_Lineas;
    QStringList m_Otras;
    Moneda m_Unidad;
};
