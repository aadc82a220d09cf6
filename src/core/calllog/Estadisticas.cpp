// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/Estadisticas.h"

#include "common/Formatos.h"
#include "common/General.h"

#include <cmath>
#include <limits>

namespace Estadisticas {

namespace {

// Billed seconds are whole numbers; their sum is shown without separators.
QString TextoSegundos(double segundos)
{
    // Rounds to the nearest whole number before the cast, which on its own would cut the fraction
    // off.
    return QString::number(static_cast<qint64>(std::llround(segundos)));
}

} // namespace

qint32 DuracionSegundos(const Llamada& llamada)
{
    return llamada.Duracion.SegundosDelDia();
}

// One pass feeds both the figures of a single day and the estimates. Importe, Segundos and
// Duracion are added up separately, so billed seconds and connection time can differ. An empty
// list gives the zeros of a new Totales.
Totales CalcularTotales(const Llamadas& lista)
{
    Totales t;
    for (const Llamada& llamada : lista) {
        t.TotalImporte += llamada.Importe;
        t.TotalSegundos += llamada.Segundos;
        t.TotalConexion += DuracionSegundos(llamada);
    }
    return t;
}

QString TextoDuracion(qint64 segundos)
{
    // FormatoHora takes a 32-bit count, so only values that survive the cast go there. The rest
    // are built by hand: 2147483648 gives 596523:14:08, and -3661 gives -01:01:01.
    if (segundos >= 0 && segundos <= std::numeric_limits<qint32>::max())
        return General::FormatoHora(static_cast<qint32>(segundos));
    const bool negativo = segundos < 0;
    // The sign is taken off first, because / and % on a negative number would put a minus in each
    // part.
    const qint64 s = negativo ? -segundos : segundos;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negativo ? QStringLiteral("-") : QString())
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

DatosDia CalcularDatosHoy(const Llamadas& lista, QDate hoy)
{
    const ValorFecha hoyValor = ValorFecha::DesdeFecha(hoy);
    // The matching calls are gathered in a list of their own so that CalcularTotales can add them
    // up unchanged.
    Llamadas deHoy;
    for (const Llamada& llamada : lista) {
        if (llamada.Fecha == hoyValor)
            deHoy.append(llamada);
    }
    return {deHoy.size(), CalcularTotales(deHoy)};
}

QString TextoDatosHoy(const DatosDia& datos, const QLocale& local)
{
    // Only the amount follows local; the counts go through QString::number, which ignores the
    // locale.
    return QStringLiteral("Llamadas efectuadas: \t") + QString::number(datos.Llamadas) +
           QStringLiteral("\nSegundos facturados: \t") + TextoSegundos(datos.Suma.TotalSegundos) +
           QStringLiteral(" \"") + QStringLiteral("\nTiempo de conexión: \t") +
           TextoDuracion(datos.Suma.TotalConexion) +
           QStringLiteral("\nImporte de las llamadas: \t") +
           datos.Suma.TotalImporte.TextoPlano(local) + QStringLiteral(" pts");
}

std::optional<Dinero> ImporteEstimadoDia(const Llamadas& lista, int dia, QDate inicio, QDate fin,
                                         QDate hoy)
{
    Dinero suma;
    for (const Llamada& llamada : lista) {
        // Only the weekday is compared, not the period, so lista must already be limited to the
        // calls that should count.
        if (llamada.Fecha.NumeroDia() == dia)
            suma += llamada.Importe;
    }
    return General::ProyectarDia(inicio, fin, hoy, dia, suma);
}

std::optional<Estimado> CalcularEstimado(const Llamadas& lista, std::optional<QDate> inicio,
                                         std::optional<QDate> fin, QDate hoy)
{
    // The optionals are tested before they are dereferenced, here and below.
    if (!inicio || !fin || !inicio->isValid() || !fin->isValid() || !hoy.isValid())
        return std::nullopt;
    // Both end days count: from the 1st to the 30th is 29 + 1 = 30 days.
    const qint64 diasPeriodo = inicio->daysTo(*fin) + 1; // D + 1
    // This is 1 when hoy is inicio and 0 the day before; it is a divisor below, so 0 has to be
    // turned away.
    const qint64 diasPasados = inicio->daysTo(hoy) + 1;  // T + 1
    const qint64 n = lista.size();
    // A period that ends before it starts would only give negative figures.
    if (diasPeriodo <= 0 || diasPasados == 0 || n == 0)
        return std::nullopt;

    Estimado e;
    Dinero suma;
    // Each weekday is projected on its own, and one without a projection voids the whole estimate.
    // The sum stays unrounded until all seven are in.
    for (int dia = 1; dia <= 7; ++dia) {
        const auto importe = ImporteEstimadoDia(lista, dia, *inicio, *fin, hoy);
        if (!importe)
            return std::nullopt;
        suma += *importe;
    }
    e.ImporteEstimado = suma.RedondeadoADos();
    // Integer counts and ten-thousandths: one division and one rounding each, so that
    // an exact half (31,5 calls, 16,115 pesetas) rounds as every other amount does.
    e.ImporteDiario = e.ImporteEstimado.DivididoADos(diasPeriodo);
    // Week and month are multiples of the daily amount already rounded: 1000.00 over 30 days gives
    // 33.33, then 233.31 and 999.90, not 1000.00.
    e.ImporteSemanal = e.ImporteDiario * 7;
    e.ImporteMensual = e.ImporteDiario * 30;

    const Totales t = CalcularTotales(lista);
    // Multiplying before dividing keeps the precision: 50 calls in 7 days give 500 / 7, stored as
    // 71 tenths, and over a 30-day period 1500 / 7, stored as 214.
    e.LlamadasDiaDecimas = General::DivisionRedondeada(n * 10, diasPasados);
    e.LlamadasEstimadas = General::DivisionRedondeada(n * diasPeriodo, diasPasados);
    // An average of the calls already made, with no projection in it.
    e.ImporteLlamada = t.TotalImporte.DivididoADos(n);
    e.TiempoEstimado = General::DivisionRedondeadaPar(t.TotalConexion * diasPeriodo, diasPasados);
    return e;
}

QString TextoEstimado(const Estimado& e, const QLocale& local)
{
    const QString pts = QStringLiteral(" pts");
    return QStringLiteral("Llamadas al día: \t\t") +
           Formatos::FormatoEscalado(e.LlamadasDiaDecimas, 1, local) +
           QStringLiteral("\nLlamadas estimadas: \t") +
           Formatos::FormatoEscalado(e.LlamadasEstimadas, 0, local) +
           QStringLiteral("\nTiempo estimado: \t\t") + TextoDuracion(e.TiempoEstimado) +
           QStringLiteral("\nImporte por llamada: \t") + e.ImporteLlamada.TextoFijo(local) + pts +
           QStringLiteral("\nImporte diario: \t\t") + e.ImporteDiario.TextoFijo(local) + pts +
           QStringLiteral("\nImporte semanal: \t\t") + e.ImporteSemanal.TextoFijo(local) + pts +
           QStringLiteral("\nImporte mensual: \t\t") + e.ImporteMensual.TextoPlano(local) + pts +
           QStringLiteral("\nImporte estimado: \t\t") + e.ImporteEstimado.TextoFijo(local) + pts;
}

QString MotivoSinEstimado(std::optional<QDate> inicio, std::optional<QDate> fin)
{
    // Mirrors the date checks of CalcularEstimado; equal dates pass, as a period of one day. The
    // other causes share the second text, so call this only after CalcularEstimado came back
    // empty.
    if (!inicio || !fin || !inicio->isValid() || !fin->isValid() || *fin < *inicio)
        return QStringLiteral("El periodo de facturación guardado no es válido: elíjalo de "
                              "nuevo en la ventana Periodo.");
    return QStringLiteral("Aún no hay estimado: hacen falta llamadas en el registro y que el "
                          "periodo lleve al menos siete días.");
}

} // namespace Estadisticas
