// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/Graficos.h"

#include "calllog/Estadisticas.h"
#include "common/Formatos.h"
#include "tariffs/Festivos.h"
#include "tariffs/Tarifas.h"

#include <algorithm>
#include <cmath>

namespace Graficos {

namespace {

// The hour of the time of day and the day of the week of the date, as the band
// lookups take them; -1 and 0 when a value holds no usable time or date.
int HoraDe(const Llamada& llamada)
{
    const QTime hora = llamada.Hora.Hora();
    return hora.isValid() ? hora.hour() : -1;
}

int DiaDe(const Llamada& llamada)
{
    const QDate fecha = llamada.Fecha.Fecha();
    return fecha.isValid() ? fecha.dayOfWeek() : 0;
}

// The band follows the schedule the day is charged under: a holiday's is Sunday's.
quint32 ColorDe(const Llamada& llamada, bool festivos)
{
    // Both values are tested before the casts below: an hour of -1 would turn into 255 as a
    // quint8. A call without a usable time or day gets 0, which the band sums leave out.
    const int hora = HoraDe(llamada);
    const int dia = Festivos::DiaDeTarifa(llamada.Fecha.Fecha(), festivos);
    if (hora < 0 || dia < 1)
        return 0;
    return Tarifas::ColorFranja(static_cast<quint8>(hora), static_cast<quint8>(dia),
                                llamada.Tarifa);
}

// Hours, minutes and seconds as FormatoHora writes them, for a sum of durations
// that a full log of long calls can carry beyond 32 bits.
QString TextoTiempo(qint64 segundos)
{
    // 3725 seconds give "01:02:05". Two digits is the least width, not a limit, so 360000 seconds
    // give "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

QString TextoCuota(Dinero parte, Dinero total, const QLocale& local)
{
    // With no amount in any band the share is 0 by decision, since 0 divided by 0 is not a number
    // that can be printed.
    const double cuota = total == Dinero() ? 0.0 : parte.ADouble() / total.ADouble() * 100.0;
    return Formatos::FormatoFijo(cuota, local) + QStringLiteral(" %");
}

} // namespace

int AnchoLinea(int n)
{
    if (n <= 75)
        return 5;
    if (n <= 100)
        return 4;
    if (n <= 125)
        return 3;
    if (n <= 150)
        return 2;
    return 1;
}

Regularidad CalcularRegularidad(const Llamadas& lista)
{
    Regularidad r;
    r.Maximo = Dinero();
    // 114000 ten-thousandths are 11.4. The two extremes start from fixed values, not from the
    // first call, so an empty list gives 0 and 11.4, and calls that all cost more than 11.4 still
    // leave the minimum there.
    r.Minimo = Dinero::DesdeDiezmilesimas(114000);
    for (const Llamada& llamada : lista) {
        if (llamada.Importe > r.Maximo)
            r.Maximo = llamada.Importe;
        if (llamada.Importe < r.Minimo)
            r.Minimo = llamada.Importe;
    }
    r.Ancho = AnchoLinea(static_cast<int>(lista.size()));
    return r;
}

Importes CalcularImportes(const Llamadas& lista)
{
    Importes importes;
    for (const Llamada& llamada : lista) {
        const int hora = HoraDe(llamada);
        // Hours and days are tested apart: a call with a valid date but no usable time adds to its
        // day and to no hour, so the two sets of sums can differ.
        if (hora >= 0 && hora < 24) {
            importes.PorHora[static_cast<std::size_t>(hora)] += llamada.Importe;
            ++importes.LlamadasHora[static_cast<std::size_t>(hora)];
        }
        const int dia = DiaDe(llamada);
        // The calendar day counts here, without the holiday rule that ColorDe applies. Monday is 1
        // in Qt and goes to index 0.
        if (dia >= 1 && dia <= 7) {
            importes.PorDia[static_cast<std::size_t>(dia - 1)] += llamada.Importe;
            ++importes.LlamadasDia[static_cast<std::size_t>(dia - 1)];
        }
    }
    // The maxima start at 0 and only a larger sum replaces them, so they stay 0 when no sum is
    // positive.
    for (const Dinero& suma : importes.PorHora)
        if (suma > importes.MaximoHora)
            importes.MaximoHora = suma;
    for (const Dinero& suma : importes.PorDia)
        if (suma > importes.MaximoDia)
            importes.MaximoDia = suma;
    return importes;
}

int BarraEn(int x, int ancho, int cuantas)
{
    if (ancho <= 0 || cuantas <= 0 || x < 0 || x >= ancho)
        return -1;
    // The middle of the pixel, in the chart's own units: bar i stands from 2i + 1 to 2i + 2.
    const double unidad = (x + 0.5) * (2.0 * cuantas + 1.0) / ancho;
    // Half a unit is taken off so that bar i owns 2i + 0.5 to 2i + 2.5. With 7 bars in 150 pixels
    // a unit is 10 pixels: x = 30 is 3.05 units and falls in bar 1, while x = 145 gives 7 and is
    // in the right margin. The floor matters on the left: x = 0 gives -0.225, which a plain cast
    // would turn into bar 0.
    const int barra = static_cast<int>(std::floor((unidad - 0.5) / 2.0));
    return barra >= 0 && barra < cuantas ? barra : -1;
}

int PuntoEn(const Llamadas& lista, int x, int y, int ancho, int alto, double radio)
{
    const int n = static_cast<int>(lista.size());
    if (n < 2 || ancho <= 0 || alto <= 0)
        return -1;
    const Regularidad r = CalcularRegularidad(lista);
    const double maximo = r.Maximo.ADouble();
    const double minimo = r.Minimo.ADouble();
    // Equal extremes leave no vertical scale; sy below would divide by zero.
    if (maximo == minimo)
        return -1;
    // As DibujarRegularidad maps them: call k at k × ancho ÷ (n − 1), its amount from the top.
    const double sx = ancho / (n - 1.0);
    // Negative on purpose: each amount minus the maximum is zero or negative too, so the product
    // grows downwards. With alto 100, maximum 20 and minimum 10, sy is -10 and an amount of 15
    // lies at 50.
    const double sy = alto / (minimo - maximo);
    const double px = x + 0.5;
    const double py = y + 0.5;
    // Only the calls whose column can lie within radio of the pointer are measured, which keeps a
    // long list cheap. The floor and the ceil widen the range by less than one call on each side,
    // and the clamps keep k a valid index.
    const int desde = std::max(0, static_cast<int>(std::floor((px - radio) / sx)));
    const int hasta = std::min(n - 1, static_cast<int>(std::ceil((px + radio) / sx)));
    int mejor = -1;
    // Distances are compared squared, so no root is needed. Starting from the squared radius also
    // rejects any point farther than radio.
    double distancia = radio * radio;
    for (int k = desde; k <= hasta; ++k) {
        const double dx = k * sx - px;
        const double dy = (lista[k].Importe.ADouble() - maximo) * sy - py;
        const double d = dx * dx + dy * dy;
        // A point exactly at radio counts, and between two equally near the later call wins.
        if (d <= distancia) {
            distancia = d;
            mejor = k;
        }
    }
    return mejor;
}

namespace {

QString TextoLlamadas(int n)
{
    return n == 1 ? QStringLiteral("1 llamada") : QStringLiteral("%1 llamadas").arg(n);
}

} // namespace

QString TextoHora(const Importes& importes, int hora, const QLocale& local)
{
    if (hora < 0 || hora > 23)
        return QString();
    const auto i = static_cast<std::size_t>(hora);
    // The first arg fills both marks %1 with the two-digit hour. The second takes its two texts in
    // one call, so that nothing inside them is read as a mark.
    return QStringLiteral("De %1:00 a %1:59: %2, %3 pts")
        .arg(hora, 2, 10, QLatin1Char('0'))
        .arg(TextoLlamadas(importes.LlamadasHora[i]), importes.PorHora[i].TextoFijo(local));
}

QString TextoDia(const Importes& importes, int dia, const QLocale& local)
{
    // In the order of PorDia, Monday first. The names hold accented letters in UTF-8, hence
    // fromUtf8 below.
    static const char* const Nombres[] = {"Lunes",   "Martes", "Miércoles", "Jueves",
                                          "Viernes", "Sábado", "Domingo"};
    if (dia < 0 || dia > 6)
        return QString();
    const auto i = static_cast<std::size_t>(dia);
    return QStringLiteral("%1: %2, %3 pts")
        .arg(QString::fromUtf8(Nombres[i]), TextoLlamadas(importes.LlamadasDia[i]),
             importes.PorDia[i].TextoFijo(local));
}

QString TextoLlamada(const Llamadas& lista, int k, const QLocale& local)
{
    if (k < 0 || k >= lista.size())
        return QString();
    const Llamada& llamada = lista.at(k);
    return QStringLiteral("Llamada %1, del %2 a las %3: %4 pts")
        .arg(QString::number(k + 1), Formatos::TextoValorFecha(llamada.Fecha, local),
             Formatos::TextoValorFecha(llamada.Hora, local), llamada.Importe.TextoPlano(local));
}

namespace {

/** The index of the largest of the sums, the first of equals; -1 when every one is 0. */
template<typename Sumas>
int MayorSuma(const Sumas& sumas)
{
    int mayor = -1;
    for (int i = 0; i < static_cast<int>(sumas.size()); ++i) {
        const Dinero suma = sumas[static_cast<std::size_t>(i)];
        // The test of mayor comes before its use as an index, which would otherwise start at -1.
        // Sums of 0 or less are never chosen, and the strict comparison keeps the earliest of
        // equals.
        if (Dinero() < suma && (mayor < 0 || sumas[static_cast<std::size_t>(mayor)] < suma))
            mayor = i;
    }
    return mayor;
}

template<std::size_t N>
int TotalLlamadas(const std::array<int, N>& llamadas)
{
    int total = 0;
    for (int n : llamadas)
        total += n;
    return total;
}

} // namespace

QString ResumenRegularidad(const Llamadas& lista, const QLocale& local)
{
    if (lista.isEmpty())
        return QStringLiteral("Sin llamadas");
    // Starts at call 0, not at -1 as MayorSuma does, so a list whose amounts are all 0 still names
    // its first call. Among equal amounts the first stays.
    int mayor = 0;
    for (int k = 1; k < lista.size(); ++k) {
        if (lista.at(mayor).Importe < lista.at(k).Importe)
            mayor = k;
    }
    return QStringLiteral("%1; la de mayor importe: %2")
        .arg(TextoLlamadas(static_cast<int>(lista.size())), TextoLlamada(lista, mayor, local));
}

QString ResumenHoras(const Importes& importes, const QLocale& local)
{
    const int mayor = MayorSuma(importes.PorHora);
    if (mayor < 0)
        return QStringLiteral("Sin importes");
    // The count adds up the calls placed in some hour, so one without a usable time is missing
    // from it.
    return QStringLiteral("%1; la hora de mayor importe: %2")
        .arg(TextoLlamadas(TotalLlamadas(importes.LlamadasHora)),
             TextoHora(importes, mayor, local));
}

QString ResumenDias(const Importes& importes, const QLocale& local)
{
    const int mayor = MayorSuma(importes.PorDia);
    if (mayor < 0)
        return QStringLiteral("Sin importes");
    // Here the calls without a valid date are the ones not counted.
    return QStringLiteral("%1; el día de mayor importe: %2")
        .arg(TextoLlamadas(TotalLlamadas(importes.LlamadasDia)), TextoDia(importes, mayor, local));
}

TotalesFranja CalcularFranjas(const Llamadas& lista, bool festivos)
{
    TotalesFranja franjas;
    for (const Llamada& llamada : lista) {
        // Any colour other than the three bands, such as the 0 of a call without a usable time,
        // falls to the default and its amount enters no sum.
        switch (ColorDe(llamada, festivos)) {
        case Tarifas::ColorPunta:
            franjas.Punta += llamada.Importe;
            break;
        case Tarifas::ColorNormal:
            franjas.Normal += llamada.Importe;
            break;
        case Tarifas::ColorReducida:
            franjas.Reducida += llamada.Importe;
            break;
        default:
            break;
        }
    }
    return franjas;
}

QString TextoTotales(const Llamadas& lista, const QLocale& local, bool festivos)
{
    // The totals of every other figure of the log (the history, the budget, the listing).
    const Estadisticas::Totales totales = Estadisticas::CalcularTotales(lista);
    const Dinero totalImporte = totales.TotalImporte;
    const qint64 totalSegundos = static_cast<qint64>(std::llround(totales.TotalSegundos));
    const qint64 totalConexion = totales.TotalConexion;
    const TotalesFranja franjas = CalcularFranjas(lista, festivos);
    // The shares are taken over what the bands hold, not over totalImporte, so that they add up to
    // 100 apart from rounding. With 60 in punta, 30 in normal and 10 in no band, they are two
    // thirds and one third.
    const Dinero enFranjas = franjas.Punta + franjas.Normal + franjas.Reducida;

    const QChar tab = QLatin1Char('\t');
    const QChar salto = QLatin1Char('\n');
    QString texto;
    texto += QStringLiteral("Llamadas efectuadas: ") + tab + QString::number(lista.size()) + salto;
    texto += QStringLiteral("Segundos facturados: ") + tab + QString::number(totalSegundos) +
             QStringLiteral(" \"") + salto;
    texto += QStringLiteral("Tiempo de conexión: ") + tab + TextoTiempo(totalConexion) + salto;
    texto += QStringLiteral("Importe hora punta:") + tab + tab +
             TextoCuota(franjas.Punta, enFranjas, local) + salto;
    texto += QStringLiteral("Importe hora normal:") + tab +
             TextoCuota(franjas.Normal, enFranjas, local) + salto;
    texto += QStringLiteral("Importe hora reducida:") + tab +
             TextoCuota(franjas.Reducida, enFranjas, local) + salto;
    texto += QStringLiteral("Importe en euros:") + tab + tab +
             Formatos::FormatoFijo(totalImporte.ADouble() / PesetasPorEuro, local) +
             QStringLiteral(" €") + salto;
    texto += QStringLiteral("Importe en pesetas: ") + tab + tab + totalImporte.TextoPlano(local) +
             QStringLiteral(" pts");
    return texto;
}

QVector<quint32> ColoresFilas(const Llamadas& lista, bool festivos)
{
    QVector<quint32> colores;
    colores.reserve(lista.size());
    // One entry for each call, the 0 ones too, so that index i of the result stays the colour of
    // lista[i].
    for (const Llamada& llamada : lista)
        colores.append(ColorDe(llamada, festivos));
    return colores;
}

} // namespace Graficos
