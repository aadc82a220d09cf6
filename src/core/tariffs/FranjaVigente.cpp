// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/FranjaVigente.h"

#include "tariffs/Festivos.h"

#include <QStringList>
#include <QTime>

namespace FranjaVigente {

namespace {

// Finds the price band in force at a moment and the moment it gives way to another. Calcular gets
// the day's schedule through Festivos and the tariff table, locates the interval holding the local
// second and walks forward until the band differs; apart from that, it works out when the seconds
// covered by the initial charge run out. Texto then writes the resulting Estado as lines, with
// Valida, Fin and FinCosteInicial deciding which of them appear.
constexpr qint32 UltimoSegundo = 86399;
// Saturday afternoon, Sunday and a holiday Monday are the longest run of one band.
constexpr int DiasBuscados = 8;

const Tarifas::Horario* HorarioDe(const Tarifas::DatosTarifa& tarifa, QDate fecha, bool festivos)
{
    Tarifas::TipoDia tipo = Tarifas::TipoDia::Laborable;
    // An invalid date has day number 0, which TipoDeDia refuses, so the caller gets nullptr and
    // not the working-day schedule set above.
    if (!Tarifas::TipoDeDia(Festivos::DiaDeTarifa(fecha, festivos), tipo))
        return nullptr;
    return &tarifa.Horarios[static_cast<int>(tipo)];
}

/** The interval of the day's schedule holding the second of the day, or nullptr. */
const Tarifas::Intervalo* IntervaloDe(const Tarifas::Horario& horario, qint32 segundo)
{
    for (int i = 0; i < horario.Cuantos; ++i) {
        const Tarifas::Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
        if (segundo >= intervalo.Desde && segundo <= intervalo.Hasta)
            return &intervalo;
    }
    return nullptr;
}

QString Capitalizada(const QString& texto)
{
    return texto.isEmpty() ? texto : texto.left(1).toUpper() + texto.mid(1);
}

QString NombreDia(int dia)
{
    static const char* const Nombres[] = {"lunes",   "martes", "miércoles", "jueves",
                                          "viernes", "sábado", "domingo"};
    return dia >= 1 && dia <= 7 ? QString::fromUtf8(Nombres[dia - 1]) : QString();
}

QString TextoHasta(const QDateTime& momento, const QDateTime& fin)
{
    const QString hora = fin.time().toString(QStringLiteral("HH:mm"));
    // Counts calendar dates, not spans of 24 hours: from 23:00 to 08:00 the next morning is one
    // day, so the text says "mañana".
    const qint64 dias = momento.date().daysTo(fin.date());
    if (dias == 0)
        return QStringLiteral("hasta las ") + hora;
    if (dias == 1)
        return QStringLiteral("hasta mañana a las ") + hora;
    return QStringLiteral("hasta el %1 a las %2").arg(NombreDia(fin.date().dayOfWeek()), hora);
}

} // namespace

QString NombreFranja(Tarifas::Franja franja)
{
    switch (franja) {
    case Tarifas::Franja::Reducida:
        return QStringLiteral("hora reducida");
    case Tarifas::Franja::Normal:
        return QStringLiteral("hora normal");
    case Tarifas::Franja::Punta:
        return QStringLiteral("hora punta");
    }
    return QString();
}

Estado Calcular(const QString& tarifa, const QDateTime& momento, bool festivos,
                const QDateTime& inicioLlamada, quint8 negociacion)
{
    Estado estado;
    const Tarifas::DatosTarifa* datos = Tarifas::BuscarTarifa(tarifa);
    if (!datos || !momento.isValid())
        return estado;
    const QDateTime local = momento.toLocalTime();
    QDate fecha = local.date();
    const Tarifas::Horario* horario = HorarioDe(*datos, fecha, festivos);
    const Tarifas::Intervalo* intervalo =
        horario ? IntervaloDe(*horario, local.time().msecsSinceStartOfDay() / 1000) : nullptr;
    if (!intervalo)
        return estado;
    estado.Valida = true;
    estado.Banda = intervalo->Banda;
    estado.PrecioMinuto = datos->PrecioMinuto[static_cast<int>(intervalo->Banda)];

    // Walk the following intervals, day after day, to the first of another band.
    for (int dias = 0; dias < DiasBuscados;) {
        // Intervals follow each other without a gap, so the next one is found by its first second:
        // after 28800 … 50399 the search is for 50400.
        qint32 siguiente = intervalo->Hasta + 1;
        // Only crossing midnight counts towards DiasBuscados. The new date gets its own schedule,
        // perhaps of another kind, and the search starts again at second 0.
        if (intervalo->Hasta >= UltimoSegundo) {
            fecha = fecha.addDays(1);
            ++dias;
            horario = HorarioDe(*datos, fecha, festivos);
            siguiente = 0;
        }
        intervalo = horario ? IntervaloDe(*horario, siguiente) : nullptr;
        if (!intervalo)
            break;
        // Equal bands on both sides of midnight count as one. For "Metropolitana" on a Saturday at
        // 15:00, the reduced band runs through Sunday into an ordinary Monday, and Fin is Monday
        // at 08:00.
        if (intervalo->Banda != estado.Banda) {
            estado.Fin = QDateTime(fecha, QTime::fromMSecsSinceStartOfDay(siguiente * 1000));
            estado.Siguiente = intervalo->Banda;
            estado.PrecioSiguiente = datos->PrecioMinuto[static_cast<int>(intervalo->Banda)];
            break;
        }
    }

    if (datos->SegundosCubiertos > 0 && inicioLlamada.isValid()) {
        // As the cost has it: covered while the call, negotiation included, is no longer than
        // the covered seconds; charging begins at the covered seconds after the whole second
        // in which the meter started, less the negotiation.
        const qint64 msInicio = inicioLlamada.toMSecsSinceEpoch();
        const qint64 transcurridos =
            (momento.toMSecsSinceEpoch() - msInicio) + qint64(negociacion) * 1000;
        // A moment that precedes the start by more than the negotiation seconds gives a negative
        // figure and no covered time.
        if (transcurridos >= 0 && transcurridos <= qint64(datos->SegundosCubiertos) * 1000) {
            // Rounds down also before 1970, where plain division would round towards zero: −1 ms
            // belongs to second −1, not 0.
            const qint64 segundoInicio = msInicio >= 0 ? msInicio / 1000 : (msInicio - 999) / 1000;
            // A meter started at 10:00:00.4 with 10 negotiation seconds and 160 covered ones gives
            // 10:02:30.
            estado.FinCosteInicial = QDateTime::fromSecsSinceEpoch(
                segundoInicio - negociacion + datos->SegundosCubiertos, Qt::LocalTime);
        }
    }
    return estado;
}

QString Texto(const Estado& estado, const QDateTime& momento, const QLocale& local)
{
    if (!estado.Valida)
        return QString();
    // Short lines: on one line the tooltip is wider than the main window and hides it.
    const QString porMinuto = QStringLiteral(" pts/min");
    QStringList lineas{Capitalizada(NombreFranja(estado.Banda)) + QStringLiteral(", ") +
                       estado.PrecioMinuto.TextoPlano(local) + porMinuto};
    if (estado.Fin.isValid()) {
        lineas << TextoHasta(momento.toLocalTime(), estado.Fin)
               << QStringLiteral("después ") + NombreFranja(estado.Siguiente) +
                      QStringLiteral(", ") + estado.PrecioSiguiente.TextoPlano(local) + porMinuto;
    }
    if (estado.FinCosteInicial.isValid()) {
        lineas << QStringLiteral("el coste inicial cubre la llamada")
               << QStringLiteral("hasta las ") +
                      estado.FinCosteInicial.toLocalTime().time().toString(
                          QStringLiteral("HH:mm:ss"));
    }
    return lineas.join(QLatin1Char('\n'));
}

} // namespace FranjaVigente
