// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/LectorPantalla.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QRegularExpression>
#include <QWidget>

namespace {

bool Interactivo(QAccessibleInterface* i)
{
    switch (i->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::Table:
    case QAccessible::Cell:
        return true;
    default:
        return i->state().focusable;
    }
}

/** A name that says nothing: empty, or punctuation alone ("...", ">"). */
bool SinNombre(const QString& nombre)
{
    static const QRegularExpression letra(QStringLiteral("[\\p{L}\\p{N}]"));
    return !nombre.contains(letra);
}

/** A figure read bare: digits and their signs, no word to tell what it counts. */
bool CifraSola(const QString& nombre)
{
    static const QRegularExpression cifra(
        QStringLiteral("^[\\s\\d.,:/%+\\-–]*\\d[\\s\\d.,:/%+\\-–]*(pts|€|%|\")?$"));
    return cifra.match(nombre.trimmed()).hasMatch();
}

QString Paso(QAccessibleInterface* i)
{
    return QStringLiteral("%1 «%2»").arg(QString::number(int(i->role()), 16),
                                         i->text(QAccessible::Name));
}

void Recorrer(QAccessibleInterface* i, const QString& camino, QStringList& faltas, int hondo)
{
    if (!i || !i->isValid() || hondo > 40)
        return;
    const QString aqui = camino + QStringLiteral(" / ") + Paso(i);
    const QString nombre = i->text(QAccessible::Name);
    const auto falta = [&](const QString& que) { faltas << aqui + QStringLiteral(": ") + que; };

    // A list's popup is read as the list itself; a row's heading is its number.
    const QAccessibleInterface* padre = i->parent();
    const bool deLista = padre && padre->role() == QAccessible::ComboBox;
    const bool cabecera = i->role() == QAccessible::RowHeader || i->role() == QAccessible::Cell;
    if (Interactivo(i) && SinNombre(nombre) && !deLista && !cabecera)
        falta(QStringLiteral("control sin nombre"));
    if (CifraSola(nombre) && !cabecera)
        falta(QStringLiteral("cifra sin título"));
    if (i->role() == QAccessible::ComboBox && i->relations(QAccessible::Label).isEmpty())
        falta(QStringLiteral("lista sin título"));
    // A chart is drawn, and summed up, when it is shown.
    if (i->role() == QAccessible::Chart && !i->state().invisible &&
        (SinNombre(nombre) || SinNombre(i->text(QAccessible::Description))))
        falta(QStringLiteral("gráfico sin título o sin resumen"));
    if (i->role() == QAccessible::Cell) {
        if (QAccessibleTableCellInterface* celda = i->tableCellInterface()) {
            const QList<QAccessibleInterface*> cabeceras = celda->columnHeaderCells();
            const QString cabecera =
                cabeceras.isEmpty() ? QString() : cabeceras.first()->text(QAccessible::Name);
            // Qt makes the heading cells afresh for each call and leaves them to the caller:
            // through the cache, so that one it keeps itself goes only once.
            for (QAccessibleInterface* c : cabeceras)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(c));
            if (cabecera.isEmpty() || !nombre.startsWith(cabecera))
                falta(QStringLiteral("celda sin su cabecera"));
        }
    }

    // A table's cells are many alike: its first rows tell for the rest.
    const int hijos = i->childCount();
    const int limite = i->role() == QAccessible::Table ? qMin(hijos, 64) : hijos;
    for (int k = 0; k < limite; ++k)
        Recorrer(i->child(k), aqui, faltas, hondo + 1);
}

} // namespace

QStringList LectorPantalla::Faltas(QWidget* ventana)
{
    QStringList faltas;
    Recorrer(QAccessible::queryAccessibleInterface(ventana), QString(), faltas, 0);
    return faltas;
}

QString LectorPantalla::Nombre(QObject* control)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(control);
    return i ? i->text(QAccessible::Name) : QString();
}
