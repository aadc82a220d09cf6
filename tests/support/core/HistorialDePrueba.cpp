// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/HistorialDePrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "settings/Ajustes.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

namespace HistorialDePrueba {

// Fills the log, the history and the settings with made-up periods, as if the program had been
// used for months. For each ended period Crear has DelPeriodo make the calls, writes them to the
// one current log and has GuardarPeriodo store that log, so writing must come before storing. The
// last log written stays as the current period. At the first failure it returns with Correcto
// false and the paths stored so far.
Llamadas DelPeriodo(QDate inicio, QDate final, quint32 semilla, int cuantas)
{
    QRandomGenerator azar(semilla);
    const QStringList tarifas{QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                              QStringLiteral("Interprovincial")};
    // Both ends count: 20 May to 19 June is 31 days, and bounded() leaves out its upper limit.
    const qint64 dias = inicio.daysTo(final) + 1;
    Llamadas lista;
    for (int i = 0; i < cuantas; ++i) {
        Llamada l;
        l.Fecha = ValorFecha::DesdeFecha(inicio.addDays(azar.bounded(dias)));
        l.Hora = ValorFecha::DesdeSegundos(azar.bounded(86400));
        const int duracion = azar.bounded(1, 5400);
        l.Duracion = ValorFecha::DesdeSegundos(duracion);
        l.Segundos = static_cast<qint16>(duracion);
        // One in four costs one of a few round amounts: ties among the dearest.
        l.Importe = azar.bounded(4) == 0 ? Dinero::DesdeEntero(100 * (1 + azar.bounded(3)))
                                         : Dinero::DesdeDiezmilesimas(azar.bounded(1, 4000000));
        l.Tarifa = tarifas.at(azar.bounded(3));
        lista.append(l);
    }
    // A log holds its calls in the order they were made.
    std::stable_sort(lista.begin(), lista.end(), [](const Llamada& a, const Llamada& b) {
        // Calls of the same second keep the order in which they were made up, so a seed gives one
        // list only.
        return a.Fecha.Fecha() != b.Fecha.Fecha()
                   ? a.Fecha.Fecha() < b.Fecha.Fecha()
                   : a.Hora.SegundosDelDia() < b.Hora.SegundosDelDia();
    });
    return lista;
}

Creado Crear(QDate desde, int meses, quint32 semilla, int llamadasPorPeriodo, bool presupuestos)
{
    Creado creado;
    const QString llamadas = Rutas::ArchivoLlamadas();
    QDate inicio = desde;
    for (int m = 0; m < meses; ++m) {
        const QDate final = inicio.addMonths(1).addDays(-1);
        if (!ArchivoLlamadas::Escribir(llamadas,
                                       DelPeriodo(inicio, final, semilla + m, llamadasPorPeriodo))
                 .Correcta)
            return creado;
        // Periods 0, 2 and 4 get 3000, 3200 and 3400; the odd ones get none.
        const std::optional<qint32> presupuesto =
            presupuestos && m % 2 == 0 ? std::optional<qint32>(3000 + 100 * m) : std::nullopt;
        const Historial::Guardado guardado =
            Historial::GuardarPeriodo(llamadas, inicio, final, presupuesto);
        if (!guardado.Correcta)
            return creado;
        // Falls on m = 2, 5, 8 and so on, so with fewer than three periods no summary is removed.
        if (m % 3 == 2)
            QFile::remove(ResumenPeriodo::RutaResumen(guardado.Ruta));
        creado.Rutas.append(guardado.Ruta);
        inicio = final.addDays(1);
    }
    creado.InicioActual = inicio;
    creado.FinalActual = inicio.addMonths(1).addDays(-1);
    // The calls stop ten days before the end, as in a period still running: one ending on 19 June
    // has them up to the 9th. The seed follows on from the last stored period's.
    if (!ArchivoLlamadas::Escribir(llamadas, DelPeriodo(inicio, creado.FinalActual.addDays(-10),
                                                        semilla + meses, llamadasPorPeriodo))
             .Correcta)
        return creado;
    if (!Ajustes::EscribirFecha(Ajuste::FechaInicio, creado.InicioActual) ||
        !Ajustes::EscribirFecha(Ajuste::FechaFinal, creado.FinalActual))
        return creado;
    creado.Correcto = true;
    return creado;
}

} // namespace HistorialDePrueba
