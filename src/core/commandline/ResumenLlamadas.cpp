// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/ResumenLlamadas.h"

#include "calllog/Estadisticas.h"
#include "charts/Graficos.h"
#include "common/Formatos.h"
#include "period/Presupuesto.h"

#include <QList>
#include <QStringList>

namespace ResumenLlamadas {

namespace {

// Turns tab-separated lines of figures into terminal text with one value column. Texto first
// gathers up to three blocks of lines (totals, estimate, budget), then measures their labels
// through Filas, and last lays each block out with Alinear at the widest width. The measuring has
// to come after all blocks are built, since a label in one can push the values of the others.
// Filas does the parsing for both the measuring and the layout, so the two agree on what counts as
// a label.
struct Fila
{
    QString Etiqueta;
    QString Valor;
    // Tells a row with a tab but an empty value from a sentence without any tab; Valor is empty in
    // both cases.
    bool ConValor = false;
};

QList<Fila> Filas(const QString& lineas)
{
    QList<Fila> filas;
    // Splitting an empty string gives one empty piece, which would become a blank row.
    if (lineas.isEmpty())
        return filas;
    for (const QString& linea : lineas.split(QLatin1Char('\n'))) {
        const qsizetype tab = linea.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            filas.append({linea.trimmed(), QString(), false});
            continue;
        }
        // The value starts after the whole run of tabs, so "Gastado:\t\t50 pts" gives the label
        // "Gastado:" and the value "50 pts".
        QString valor = linea.mid(tab);
        while (valor.startsWith(QLatin1Char('\t')))
            valor.remove(0, 1);
        filas.append({linea.left(tab).trimmed(), valor, true});
    }
    return filas;
}

qsizetype AnchoEtiquetas(const QString& lineas)
{
    qsizetype ancho = 0;
    for (const Fila& fila : Filas(lineas))
        if (fila.ConValor)
            ancho = qMax(ancho, fila.Etiqueta.size());
    return ancho;
}

bool PeriodoValido(const Datos& d)
{
    // Both optionals are tested before they are dereferenced. Equal dates pass, as a period of one
    // day.
    return d.Inicio && d.Fin && d.Inicio->isValid() && d.Fin->isValid() && *d.Inicio <= *d.Fin;
}

QString LineasEstimado(const Datos& d, const QLocale& local)
{
    if (!d.PeriodoActual)
        return QStringLiteral("Sin estimado: este registro es de un periodo de facturación ya "
                              "terminado.");
    if (!PeriodoValido(d))
        return Estadisticas::MotivoSinEstimado(d.Inicio, d.Fin);
    QString lineas = QStringLiteral("Periodo de facturación:\tdel ") +
                     Formatos::TextoFecha(*d.Inicio, local) + QStringLiteral(" al ") +
                     Formatos::TextoFecha(*d.Fin, local);
    const std::optional<Estadisticas::Estimado> estimado =
        Estadisticas::CalcularEstimado(d.Lista, d.Inicio, d.Fin, d.Hoy);
    // A valid period can still give no estimate; the reason then follows the period line instead
    // of replacing it.
    if (estimado)
        return lineas + QLatin1Char('\n') + Estadisticas::TextoEstimado(*estimado, local);
    return lineas + QLatin1Char('\n') + Estadisticas::MotivoSinEstimado(d.Inicio, d.Fin);
}

/** The budget as the period bar's tooltip gives it; empty when it is off. */
QString LineasPresupuesto(const Datos& d, const QLocale& local)
{
    if (!d.PeriodoActual || !PeriodoValido(d))
        return QString();
    const Presupuesto::Cifras c =
        Presupuesto::Calcular(d.Lista, d.Presupuesto, d.Inicio, d.Fin, d.Hoy);
    if (!c.Activo)
        return QString();
    const QString pts = QStringLiteral(" pts");
    QString lineas = QStringLiteral("Presupuesto:\t") + QString::number(c.Pesetas) + pts +
                     QStringLiteral("\nGastado:\t") + c.Gastado.TextoFijo(local) + pts;
    const Dinero queda = Dinero::DesdeEntero(c.Pesetas) - c.Gastado;
    // Spending exactly the budget still counts as what is left, 0. With 5000 budgeted and 5200
    // spent, queda is -200 and is shown negated, as 200 exceeded.
    if (queda >= Dinero())
        lineas += QStringLiteral("\nQueda:\t") + queda.TextoFijo(local) + pts;
    else
        lineas += QStringLiteral("\nSuperado en:\t") + (-queda).TextoFijo(local) + pts;
    const QString fin = Formatos::TextoFecha(c.Fin, local);
    if (c.PorDia)
        lineas += QStringLiteral("\nQueda al día:\t") + c.PorDia->TextoFijo(local) +
                  QStringLiteral(" pts hasta el ") + fin;
    else if (c.DiasQuedan == 0)
        lineas += QStringLiteral("\nEl periodo terminó el ") + fin + QLatin1Char('.');
    return lineas;
}

} // namespace

QString Alinear(const QString& lineas, qsizetype ancho)
{
    QString texto;
    for (const Fila& fila : Filas(lineas)) {
        // leftJustified pads but does not cut: a label longer than ancho keeps its text and moves
        // its own value right. With ancho 12, "Gastado:" is padded to 14 characters.
        if (fila.ConValor)
            texto += QStringLiteral("  ") + fila.Etiqueta.leftJustified(ancho + 2) + fila.Valor +
                     QLatin1Char('\n');
        else
            texto += QStringLiteral("  ") + fila.Etiqueta + QLatin1Char('\n');
    }
    return texto;
}

QString Texto(const Datos& d, const QLocale& local)
{
    const QString totales = Graficos::TextoTotales(d.Lista, local, d.Festivos);
    const QString estimado = LineasEstimado(d, local);
    const QString presupuesto = LineasPresupuesto(d, local);
    // One column for the values of every block.
    const qsizetype ancho =
        qMax(qMax(AnchoEtiquetas(totales), AnchoEtiquetas(estimado)), AnchoEtiquetas(presupuesto));

    QString texto = QStringLiteral("Registro: ") + d.Ruta + QStringLiteral("\n\n");
    texto += QStringLiteral("Cálculo total\n") + Alinear(totales, ancho);
    texto += QStringLiteral("\nEstimado\n") + Alinear(estimado, ancho);
    // An empty block means there is no budget to show, so its heading goes too.
    if (!presupuesto.isEmpty())
        texto += QStringLiteral("\nPresupuesto\n") + Alinear(presupuesto, ancho);
    return texto;
}

} // namespace ResumenLlamadas
