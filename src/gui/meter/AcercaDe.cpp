// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/AcercaDe.h"

#include "common/General.h"
#include "platform/Dialogos.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace General {

namespace {

// A label without a tab distance of its own stops every 80 pixels.
constexpr qreal DistanciaTabulador = 80.0;

// The first stop strictly after x: 79 gives 80, but 80 gives 160. Each step thus moves forward,
// which the loop in Alinear needs to end.
qreal TrasTabulador(qreal x)
{
    return (std::floor(x / DistanciaTabulador) + 1.0) * DistanciaTabulador;
}

/** Every value after its label's tab starts at the same stop: short labels get more tabs. */
QStringList Alinear(const QStringList& lineas, const QFont& fuente)
{
    const QFontMetricsF medidas(fuente);
    qreal parada = 0.0;
    // The widest label decides: labels of 60 and 100 pixels reach 80 and 160, so the common stop
    // is 160. Lines without a tab do not count.
    for (const QString& linea : lineas) {
        const qsizetype tab = linea.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            parada = std::max(parada, TrasTabulador(medidas.horizontalAdvance(linea.left(tab))));
    }
    QStringList alineadas;
    for (const QString& linea : lineas) {
        const qsizetype tab = linea.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            alineadas << linea;
            continue;
        }
        QString tabs = QStringLiteral("\t");
        // With the common stop at 160, a label of 60 lands on 80 and gets a second tab; one of 100
        // lands on 160 and keeps one.
        for (qreal x = TrasTabulador(medidas.horizontalAdvance(linea.left(tab))); x < parada;
             x = TrasTabulador(x))
            tabs += QLatin1Char('\t');
        // Only the first tab is widened; a later one stays in the value.
        alineadas << linea.left(tab) + tabs + linea.mid(tab + 1);
    }
    return alineadas;
}

} // namespace

QString TextoAcercaDe()
{
    // Tabs counted in another font could miss the common stop.
    return TextoAcercaDe(QApplication::font("QMessageBox"));
}

QString TextoAcercaDe(const QFont& fuente)
{
    const QStringList lineas{
        TituloVersion(),
        QString(),
        QStringLiteral("Autores:\tlos desarrolladores de Tarimetro"),
        QStringLiteral("Software libre:\tGPL-3.0-or-later, sin ninguna garantía"),
        QString(),
        QStringLiteral("Problemas:\tel gestor de incidencias del proyecto"),
    };
    return Alinear(lineas, fuente).join(QLatin1Char('\n'));
}

void AcercaDe(QWidget* padre)
{
    Dialogos::Actual().Mensaje(padre, QMessageBox::NoIcon, QStringLiteral("Acerca de ..."),
                               TextoAcercaDe(), QMessageBox::Ok);
}

} // namespace General
