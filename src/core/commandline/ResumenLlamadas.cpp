// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/ResumenLlamadas.h"

#include "calllog/Estadisticas.h"
#include "charts/Graficos.h"
#include "common/Formatos.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace ResumenLlamadas {

namespace {

QList<QPair<QString, QString>> Filas(const QString& lineas)
{
    QList<QPair<QString, QString>> filas;
    for (const QString& linea : lineas.split(QLatin1Char('\n'))) {
        const qsizetype tab = linea.indexOf(QLatin1Char('\t'));
        QString valor = tab < 0 ? QString() : linea.mid(tab);
        while (valor.startsWith(QLatin1Char('\t')))
            valor.remove(0, 1);
        filas.append({(tab < 0 ? linea : linea.left(tab)).trimmed(), valor});
    }
    return filas;
}

qsizetype AnchoEtiquetas(const QString& lineas)
{
    qsizetype ancho = 0;
    for (const auto& fila : Filas(lineas))
        ancho = qMax(ancho, fila.first.size());
    return ancho;
}

} // namespace

QString Alinear(const QString& lineas, qsizetype ancho)
{
    QString texto;
    for (const auto& [etiqueta, valor] : Filas(lineas))
        texto +=
            QStringLiteral("  ") + etiqueta.leftJustified(ancho + 2) + valor + QLatin1Char('\n');
    return texto;
}

QString Texto(const QString& ruta, const Llamadas& lista, std::optional<QDate> inicio,
              std::optional<QDate> fin, QDate hoy, const QLocale& local)
{
    const QString totales = Graficos::TextoTotales(lista, local);
    QString periodo;
    if (inicio && fin)
        periodo = QStringLiteral("Periodo de facturación:\tdel ") +
                  Formatos::TextoFecha(*inicio, local) + QStringLiteral(" al ") +
                  Formatos::TextoFecha(*fin, local);
    const std::optional<Estadisticas::Estimado> estimado =
        Estadisticas::CalcularEstimado(lista, inicio, fin, hoy);
    if (estimado)
        periodo += QLatin1Char('\n') + Estadisticas::TextoEstimado(*estimado, local);
    // One column for the values of both blocks.
    const qsizetype ancho = qMax(AnchoEtiquetas(totales), AnchoEtiquetas(periodo));

    QString texto = QStringLiteral("Registro: ") + ruta + QStringLiteral("\n\n");
    texto += QStringLiteral("Cálculo total\n") + Alinear(totales, ancho);
    texto += QStringLiteral("\nEstimado\n");
    if (inicio && fin)
        texto += Alinear(periodo, ancho);
    else
        texto += QStringLiteral("  El periodo de facturación guardado no es válido: "
                                "elíjalo de nuevo en la ventana Periodo.\n");
    if (!estimado && inicio && fin)
        texto += QStringLiteral("  Aún no hay estimado: hacen falta llamadas en el registro y "
                                "que el periodo lleve al menos siete días.\n");
    return texto;
}

} // namespace ResumenLlamadas
