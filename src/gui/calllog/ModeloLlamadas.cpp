// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ModeloLlamadas.h"

#include "calllog/CeldasLlamadas.h"
#include "calllog/DesgloseLlamada.h"
#include "common/Colores.h"
#include "tariffs/Tarifas.h"

#include <QBrush>
#include <QColor>

// Serves the call list to a view from three members: the calls, the headings and an optional
// colour per row. The setters here replace a member and emit the matching notice, and data()
// builds each cell from them on request. PonerLlamadas drops the colours, so PonerColores has to
// come after it.
ModeloLlamadas::ModeloLlamadas(QObject* padre)
    : QAbstractTableModel(padre)
{}

void ModeloLlamadas::PonerLlamadas(const Llamadas& lista)
{
    beginResetModel();
    m_Lista = lista;
    // Colours are matched to calls by position alone, so old ones would land on the wrong calls.
    m_Colores.clear();
    endResetModel();
}

void ModeloLlamadas::PonerCabeceras(const QStringList& cabeceras)
{
    m_Cabeceras = cabeceras;
    emit headerDataChanged(Qt::Horizontal, 0, CeldasLlamadas::Columnas - 1);
}

void ModeloLlamadas::PonerColores(const QVector<quint32>& colores)
{
    m_Colores = colores;
    // Keeps one entry per row: a short list is filled up with 0, the default background, and a
    // long one is cut. With no calls it ends empty, and Coloreado() is false.
    m_Colores.resize(m_Lista.size());
    AvisarColores();
}

void ModeloLlamadas::QuitarColores()
{
    if (m_Colores.isEmpty())
        return;
    m_Colores.clear();
    AvisarColores();
}

void ModeloLlamadas::AvisarColores()
{
    // One notice for the whole table: the view repaints once, not once per cell.
    if (!m_Lista.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

int ModeloLlamadas::rowCount(const QModelIndex& padre) const
{
    // A valid parent is a cell, and cells of a table have no children, hence 0.
    return padre.isValid() ? 0 : m_Lista.size();
}

int ModeloLlamadas::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : CeldasLlamadas::Columnas;
}

QVariant ModeloLlamadas::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_Lista.size())
        return QVariant();
    const int fila = indice.row();
    switch (rol) {
    case Qt::DisplayRole:
        return CeldasLlamadas::TextoCelda(m_Lista.at(fila), fila + 1, indice.column());
    case Qt::AccessibleTextRole: {
        // A screen reader reads a cell with its column's heading: "Importe: 45,6".
        const QString cabecera = m_Cabeceras.value(indice.column());
        const QString texto =
            CeldasLlamadas::TextoCelda(m_Lista.at(fila), fila + 1, indice.column());
        // An empty cell is read as its heading alone, without the colon.
        return texto.isEmpty() ? cabecera : cabecera + QStringLiteral(": ") + texto;
    }
    case Qt::ToolTipRole: {
        const Llamada& llamada = m_Lista.at(fila);
        return DesgloseLlamada::Texto(
            DesgloseLlamada::Calcular(llamada, Tarifas::IVA, Tarifas::CuantoIVA, m_Festivos),
            llamada);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // While the rows are uncoloured m_Colores is empty, so the size check yields 0 instead of
        // reading past its end.
        const quint32 color = fila < m_Colores.size() ? m_Colores.at(fila) : 0;
        if (color == 0)
            return QVariant();
        if (rol == Qt::ForegroundRole)
            return QBrush(Qt::black); // readable on the light band colours under any theme
        return QBrush(Colores::DesdeBgr(color));
    }
    default:
        return QVariant();
    }
}

QVariant ModeloLlamadas::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 &&
        seccion < m_Cabeceras.size())
        return m_Cabeceras.at(seccion);
    // Row headings count from 1: section 0 shows 1.
    if (orientacion == Qt::Vertical && rol == Qt::DisplayRole)
        return seccion + 1;
    return QVariant();
}
