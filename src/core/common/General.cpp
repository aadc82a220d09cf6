// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/General.h"

#include "common/Version.h"

namespace General {

// Writes durations, counts and projects days of the week, and divides integers with rounding.
// ProyectarDia calls ContarDias once for the whole period and once up to today, then scales the
// amount by the two counts. Both rounding divisions share Cociente, which truncates and reports
// where the remainder lies against one half; they differ only in what they do with an exact half.
QString FormatoHora(qint32 segundos)
{
    // Written digit by digit: the meter and the tray's tooltip ask for it every second.
    char texto[16];
    int largo = 0;
    qint32 horas = segundos / 3600;
    char cifrasHoras[10];
    int k = 0;
    // Digits come out lowest first and are copied back in reverse; the do loop yields one digit
    // even for zero hours.
    do {
        cifrasHoras[k++] = static_cast<char>('0' + horas % 10);
        horas /= 10;
    } while (horas != 0);
    if (k < 2)
        texto[largo++] = '0';
    while (k > 0)
        texto[largo++] = cifrasHoras[--k];
    const qint32 minutos = (segundos % 3600) / 60;
    const qint32 resto = segundos % 60;
    for (const qint32 parte : {minutos, resto}) {
        texto[largo++] = ':';
        texto[largo++] = static_cast<char>('0' + parte / 10);
        texto[largo++] = static_cast<char>('0' + parte % 10);
    }
    return QString::fromLatin1(texto, largo);
}

qint32 SegundosDelDia(QTime hora)
{
    return hora.hour() * 3600 + hora.minute() * 60 + hora.second();
}

qint32 SegundosDelDia(ValorFecha valor)
{
    return valor.SegundosDelDia();
}

qint64 ContarDias(QDate desde, QDate hasta, int dia)
{
    if (!desde.isValid() || !hasta.isValid() || hasta < desde || dia < 1 || dia > 7)
        return 0;
    const qint64 total = desde.daysTo(hasta) + 1;
    const qint64 semanas = total / 7;
    const qint64 resto = total % 7;
    // Days from desde to the first dia, which falls among the leftover days when this is below
    // resto. Ten days from a Wednesday leave three over: Friday (2) counts twice, Saturday (3)
    // once.
    const int desplazamiento = (dia - desde.dayOfWeek() + 7) % 7;
    return semanas + (desplazamiento < resto ? 1 : 0);
}

std::optional<Dinero> ProyectarDia(QDate inicio, QDate fin, QDate hoy, int dia, Dinero suma)
{
    const qint64 enPeriodo = ContarDias(inicio, fin, dia);
    const qint64 pasados = ContarDias(inicio, hoy, dia);
    // This also keeps zero out of the divisor below; a hoy before inicio counts as zero too.
    if (pasados == 0)
        return std::nullopt;
    return Dinero::DesdeDouble(static_cast<double>(enPeriodo) *
                               (suma.ADouble() / static_cast<double>(pasados)));
}

namespace {

/** Quotient truncated toward zero, and whether the remainder is below, at or above one half. */
qint64 Cociente(qint64 numerador, qint64 divisor, int& mitad)
{
    if (divisor < 0) {
        numerador = -numerador;
        divisor = -divisor;
    }
    const qint64 cociente = numerador / divisor;
    const qint64 resto = numerador % divisor;
    const qint64 doble = 2 * (resto < 0 ? -resto : resto);
    mitad = doble < divisor ? -1 : (doble == divisor ? 0 : 1);
    return cociente;
}

} // namespace

qint64 DivisionRedondeada(qint64 numerador, qint64 divisor)
{
    int mitad = 0;
    const qint64 cociente = Cociente(numerador, divisor, mitad);
    if (mitad < 0)
        return cociente;
    // The sign comes from the operands because the quotient may be 0: -1 / 2 truncates to 0 and
    // must go to -1.
    const bool negativo = (numerador < 0) != (divisor < 0);
    return negativo ? cociente - 1 : cociente + 1;
}

qint64 DivisionRedondeadaPar(qint64 numerador, qint64 divisor)
{
    int mitad = 0;
    const qint64 cociente = Cociente(numerador, divisor, mitad);
    // An exact half stays on an even quotient: 5 / 2 gives 2, while 7 / 2 moves from 3 to 4.
    if (mitad < 0 || (mitad == 0 && cociente % 2 == 0))
        return cociente;
    const bool negativo = (numerador < 0) != (divisor < 0);
    return negativo ? cociente - 1 : cociente + 1;
}

QString TituloVersion()
{
    return QStringLiteral("Tarimetro %1.%2")
        .arg(TARIMETRO_VERSION_MAYOR)
        .arg(TARIMETRO_VERSION_REVISION);
}

} // namespace General
