// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill/ModeloCotejo.h"

#include "bill/LectorFactura.h"
#include "common/Formatos.h"
#include "common/General.h"

#include <QTime>

namespace {

// Presents the result of comparing a phone bill with the stored calls as a read-only table, one
// row for a pair of matching calls or for a call found on one side alone. The constructor copies
// the lines, the bill's extra headings and the currency, so the model stays a fixed snapshot. A
// view's request goes through data, which takes the row's pair and gets text from Celda, the row
// colour from ColorEstado or the bare state number used for filtering. Columns 0 to 7 are fixed by
// Cabeceras; those from 8 on come from the bill.
QString Duracion(qint64 segundos)
{
    return General::FormatoHora(qint32(std::min<qint64>(segundos, 2147483647)));
}

// Writes the amount as it stands and adds the sign of the unit, with no conversion. An amount in
// pesetas to be shown in euros has to be divided by PesetasPorEuro first, as column 6 of Celda
// does.
QString Importe(Dinero cantidad, Moneda unidad)
{
    if (unidad == Moneda::Euros)
        return Formatos::FormatoFijo(cantidad.ADouble()) + QStringLiteral(" €");
    return cantidad.TextoFijo() + QStringLiteral(" pts");
}

} // namespace

const QStringList ModeloCotejo::Cabeceras = {QStringLiteral("Estado"),
                                             QStringLiteral("Fecha"),
                                             QStringLiteral("Hora"),
                                             QStringLiteral("Duración factura"),
                                             QStringLiteral("Duración registro"),
                                             QStringLiteral("Importe factura"),
                                             QStringLiteral("Importe registro"),
                                             QStringLiteral("Desfase")};

ModeloCotejo::ModeloCotejo(const ResultadoCotejo& cotejo, const QStringList& otras, QObject* padre)
    : QAbstractTableModel(padre)
    , m_Lineas(cotejo.Lineas)
    , m_Otras(otras)
    , m_Unidad(cotejo.Unidad)
{}

int ModeloCotejo::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_Lineas.size());
}

int ModeloCotejo::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(Cabeceras.size() + m_Otras.size());
}

QString ModeloCotejo::TextoEstado(ParCotejo::Estado estado)
{
    switch (estado) {
    case ParCotejo::Estado::Coincide:
        return QStringLiteral("Coincide");
    case ParCotejo::Estado::Difiere:
        return QStringLiteral("Difiere");
    case ParCotejo::Estado::SoloFactura:
        return QStringLiteral("Solo en la factura");
    case ParCotejo::Estado::SoloRegistro:
        break;
    }
    // Reached by SoloRegistro through its break. A state added to the enumeration without a case
    // of its own would also end here and be shown as a call found in the log alone.
    return QStringLiteral("Solo en el registro");
}

QColor ModeloCotejo::ColorEstado(ParCotejo::Estado estado)
{
    switch (estado) {
    case ParCotejo::Estado::Coincide:
        return QColor(0xD8, 0xF5, 0xD8);
    case ParCotejo::Estado::Difiere:
        return QColor(0xF8, 0xC8, 0xC8);
    case ParCotejo::Estado::SoloFactura:
        return QColor(0xFF, 0xE8, 0xB0);
    case ParCotejo::Estado::SoloRegistro:
        break;
    }
    return QColor(0xC8, 0xDC, 0xF8);
}

QString ModeloCotejo::Celda(const ParCotejo& par, int columna) const
{
    switch (columna) {
    case 0:
        return TextoEstado(par.Tipo);
    case 1:
        return Formatos::TextoFecha(par.Fecha());
    case 2:
        // Hora counts seconds from midnight: 3661 gives 01:01:01. addSecs wraps round at 24 hours.
        return QTime(0, 0).addSecs(par.Hora()).toString(QStringLiteral("HH:mm:ss"));
    case 3:
        return par.Facturada ? Duracion(par.Facturada->Duracion) : QString();
    case 4:
        return par.Registrada ? Duracion(Cotejo::SegundosDuracion(*par.Registrada)) : QString();
    case 5:
        return par.Facturada ? Importe(par.Facturada->Importe, par.Facturada->Unidad) : QString();
    case 6: {
        if (!par.Registrada)
            return QString();
        // The stored amount is in pesetas and is shown in the unit of the bill's line beside it,
        // so that both amounts of a row can be compared by eye. A row without a bill line takes
        // the unit of the whole check.
        const Moneda unidad = par.Facturada ? par.Facturada->Unidad : m_Unidad;
        const Dinero pesetas = par.Registrada->Importe;
        return unidad == Moneda::Euros ? Formatos::FormatoFijo(pesetas.ADouble() / PesetasPorEuro) +
                                             QStringLiteral(" €")
                                       : Importe(pesetas, unidad);
    }
    case 7:
        // A difference needs both sides. The plus sign is added by hand because a number carries
        // only its minus: 3 gives "+3 s", -2 gives "-2 s" and 0 gives "0 s".
        return par.Facturada && par.Registrada
                   ? QStringLiteral("%1%2 s")
                         .arg(par.Desfase() > 0 ? QStringLiteral("+") : QString())
                         .arg(par.Desfase())
                   : QString();
    default:
        break;
    }
    // The eight fixed columns are taken off to index the bill's own: column 9 is Otros.at(1). A
    // bill line with fewer fields than there are headings leaves the cell empty.
    const int otra = columna - int(Cabeceras.size());
    if (!par.Facturada || otra >= par.Facturada->Otros.size())
        return QString();
    return LectorFactura::Visible(par.Facturada->Otros.at(otra), 200);
}

QVariant ModeloCotejo::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_Lineas.size())
        return QVariant();
    const ParCotejo& par = m_Lineas.at(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
        return Celda(par, indice.column());
    case Qt::AccessibleTextRole: {
        // A screen reader reads a cell with its column's heading: "Importe factura: 45,60 pts".
        const QString cabecera = headerData(indice.column(), Qt::Horizontal).toString();
        const QString texto = Celda(par, indice.column());
        return texto.isEmpty() ? cabecera : cabecera + QStringLiteral(": ") + texto;
    }
    case Qt::BackgroundRole:
        return ColorEstado(par.Tipo);
    case Qt::ForegroundRole:
        // The backgrounds of ColorEstado are fixed pale colours, so the text is fixed too; the
        // light text of a dark palette would be hard to read on them.
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return indice.column() >= 3 && indice.column() <= 7
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case EstadoRol:
        return int(par.Tipo);
    default:
        return QVariant();
    }
}

QVariant ModeloCotejo::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    if (seccion < Cabeceras.size())
        return Cabeceras.at(seccion);
    if (seccion - Cabeceras.size() < m_Otras.size())
        return LectorFactura::Visible(m_Otras.at(seccion - Cabeceras.size()), 60);
    return QVariant();
}
