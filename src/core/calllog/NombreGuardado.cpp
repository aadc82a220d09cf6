// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/NombreGuardado.h"

#include <QRegularExpression>
#include <QStringList>

namespace NombreGuardado {

// Completes a typed file name with the extension of the chosen filter. ConExtension decides from
// the name alone whether one is needed, then appends what ExtensionDelFiltro finds; an empty
// result leaves the name as typed.
QString ExtensionDelFiltro(const QString& filtro)
{
    // The patterns stand between the last pair of parentheses: "Texto (*.a *.b)".
    const qsizetype abre = filtro.lastIndexOf(QLatin1Char('('));
    const qsizetype cierra = filtro.lastIndexOf(QLatin1Char(')'));
    if (abre < 0 || cierra < abre)
        return QString();
    // "*.csv" yields ".csv", while "*.*" and "*.tar.gz" do not match, so the loop goes on to the
    // next pattern.
    static const QRegularExpression Patron(QStringLiteral("^\\*(\\.[^*?\\[\\]./\\\\]+)$"));
    const QStringList patrones =
        filtro.mid(abre + 1, cierra - abre - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& patron : patrones) {
        const QRegularExpressionMatch encontrado = Patron.match(patron);
        if (encontrado.hasMatch())
            return encontrado.captured(1);
    }
    return QString();
}

QString ConExtension(const QString& nombre, const QString& filtroElegido)
{
    const QString archivo = nombre.mid(nombre.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype inicio = 0;
    // Leading dots are stepped over before looking for another, so ".informe" still gains an
    // extension and ".informe.txt" does not.
    while (inicio < archivo.size() && archivo.at(inicio) == QLatin1Char('.'))
        ++inicio;
    if (inicio == archivo.size() || archivo.indexOf(QLatin1Char('.'), inicio) >= 0)
        return nombre;
    return nombre + ExtensionDelFiltro(filtroElegido);
}

} // namespace NombreGuardado
