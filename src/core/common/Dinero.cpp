// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Dinero.h"

#include "common/General.h"

#include <cmath>
#include <limits>

// Rounds, divides, prints and reads amounts held as a whole count of ten-thousandths. Text goes
// through one private pair, Texto to write and DesdeTexto to read; the file and locale forms only
// choose the separator. Rounding to fewer decimals works on integers: the quotient truncates
// toward zero and the remainder decides the last step. A value that does not fit gives zero from
// DesdeDouble but an empty optional from the readers.
Dinero Dinero::DesdeDouble(double valor)
{
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double escalado = std::nearbyint(valor * 10000.0);
    // Written as a negated condition so that NaN, which fails both comparisons, also gives zero.
    // The maximum becomes 2^63 as a double, one more than fits, so the upper comparison must be
    // strict or the cast below would be undefined.
    if (!(escalado > static_cast<double>(std::numeric_limits<qint64>::min()) &&
          escalado < static_cast<double>(std::numeric_limits<qint64>::max())))
        return Dinero(0);
    return Dinero(static_cast<qint64>(escalado));
}

Dinero Dinero::RedondeadoADos() const
{
    const qint64 cociente = m_Diezmilesimas / 100;
    const qint64 resto = m_Diezmilesimas % 100;
    // The remainder has the sign of the amount: 12350 gives 123 and 50, so 124 hundredths; -12350
    // gives -123 and -50, so -124.
    qint64 r = cociente;
    if (resto >= 50)
        ++r;
    else if (resto <= -50)
        --r;
    return Dinero(r * 100);
}

Dinero Dinero::DivididoADos(qint64 divisor) const
{
    // Hundredths of a peseta are hundreds of ten-thousandths.
    return Dinero(General::DivisionRedondeada(m_Diezmilesimas, divisor * 100) * 100);
}

qint64 Dinero::RedondeadoAEntero() const
{
    const qint64 cociente = m_Diezmilesimas / 10000;
    const qint64 resto = m_Diezmilesimas % 10000;
    if (resto >= 5000)
        return cociente + 1;
    if (resto <= -5000)
        return cociente - 1;
    return cociente;
}

QString Dinero::Texto(QChar separador) const
{
    const bool negativo = m_Diezmilesimas < 0;
    // Work with the magnitude as unsigned so that the smallest value does not overflow.
    const quint64 magnitud = negativo ? 0 - static_cast<quint64>(m_Diezmilesimas)
                                      : static_cast<quint64>(m_Diezmilesimas);
    QString texto;
    if (negativo)
        texto += QLatin1Char('-');
    texto += QString::number(magnitud / 10000);
    quint64 fraccion = magnitud % 10000;
    // A whole amount gets no separator, and the loop that strips zeros would not end on 0. For
    // 10050, the fraction 50 becomes 5 with three digits, padded back to 005: 1.005.
    if (fraccion != 0) {
        int cifras = 4;
        while (fraccion % 10 == 0) {
            fraccion /= 10;
            --cifras;
        }
        texto += separador;
        texto += QStringLiteral("%1").arg(fraccion, cifras, 10, QLatin1Char('0'));
    }
    return texto;
}

QString Dinero::TextoArchivo() const
{
    return Texto(QLatin1Char('.'));
}

QString Dinero::TextoPlano(const QLocale& local) const
{
    const QString separador = local.decimalPoint();
    return Texto(separador.isEmpty() ? QLatin1Char('.') : separador.at(0));
}

qint64 Dinero::CentimosDeEuro() const
{
    // Cents = ten-thousandths × 100 / 1663860 = 10 d / 166386; half a cent more before the
    // division rounds half away from zero.
    const qint64 doble = 20 * m_Diezmilesimas;
    // Both sides are doubled, so half of this divisor is 166386 itself. One peseta gives (200000 +
    // 166386) / 332772 = 1 cent; negative amounts are negated around the division because it
    // truncates toward zero.
    constexpr qint64 Divisor = 2 * 166386;
    return doble >= 0 ? (doble + 166386) / Divisor : -((-doble + 166386) / Divisor);
}

QString Dinero::TextoFijo(const QLocale& local) const
{
    const qint64 centimos = RedondeadoADos().m_Diezmilesimas / 100;
    // The sign is taken after rounding, so -0.001 gives 0.00 without a minus.
    const bool negativo = centimos < 0;
    const quint64 magnitud =
        negativo ? 0 - static_cast<quint64>(centimos) : static_cast<quint64>(centimos);
    const QString separador = local.decimalPoint();
    QString texto;
    if (negativo)
        texto += QLatin1Char('-');
    texto += QString::number(magnitud / 100);
    texto += separador.isEmpty() ? QStringLiteral(".") : separador;
    const auto resto = static_cast<unsigned>(magnitud % 100);
    texto += QLatin1Char(static_cast<char>('0' + resto / 10));
    texto += QLatin1Char(static_cast<char>('0' + resto % 10));
    return texto;
}

std::optional<Dinero> Dinero::DesdeTexto(QStringView texto, QChar separador)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negativo = false;
    if (texto.at(0) == QLatin1Char('-') || texto.at(0) == QLatin1Char('+')) {
        negativo = texto.at(0) == QLatin1Char('-');
        ++i;
    }
    constexpr quint64 Limite = static_cast<quint64>(std::numeric_limits<qint64>::max());
    quint64 entero = 0;
    int cifrasEnteras = 0;
    for (; i < texto.size() && texto.at(i).isDigit(); ++i) {
        const int cifra = texto.at(i).digitValue();
        if (cifra < 0)
            return std::nullopt;
        entero = entero * 10 + static_cast<quint64>(cifra);
        // Checked at each digit, this bound keeps the next multiplication by ten and the later one
        // by 10000 from overflowing. The fraction can still pass the limit, hence the second check
        // on total.
        if (entero > Limite / 10000)
            return std::nullopt;
        ++cifrasEnteras;
    }
    quint64 fraccion = 0;
    int cifrasFraccion = 0;
    bool mitadExacta = false;
    bool masDeMitad = false;
    if (i < texto.size() && texto.at(i) == separador) {
        ++i;
        int posicion = 0;
        for (; i < texto.size() && texto.at(i).isDigit(); ++i, ++posicion) {
            const int cifra = texto.at(i).digitValue();
            if (cifra < 0)
                return std::nullopt;
            // Four decimals are kept; the fifth places the rest against one half, and a later
            // nonzero digit turns an exact half into more. 0.00005 gives 0, 0.00015 gives 0.0002
            // and 0.000051 gives 0.0001.
            if (posicion < 4) {
                fraccion = fraccion * 10 + static_cast<quint64>(cifra);
            } else if (posicion == 4) {
                masDeMitad = cifra > 5;
                mitadExacta = cifra == 5;
            } else if (cifra != 0) {
                if (mitadExacta) {
                    mitadExacta = false;
                    masDeMitad = true;
                }
            }
            ++cifrasFraccion;
        }
        for (int p = std::min(cifrasFraccion, 4); p < 4; ++p)
            fraccion *= 10;
    }
    // Unread characters refuse the whole text. Digits on one side of the separator are enough, but
    // a lone separator is not.
    if (i != texto.size() || cifrasEnteras + cifrasFraccion == 0)
        return std::nullopt;
    quint64 total = entero * 10000 + fraccion;
    // More than four decimals: round to the nearest ten-thousandth, ties to even.
    if (masDeMitad || (mitadExacta && (total % 2 == 1)))
        ++total;
    if (total > Limite)
        return std::nullopt;
    const qint64 valor = static_cast<qint64>(total);
    return Dinero(negativo ? -valor : valor);
}

std::optional<Dinero> Dinero::DesdeTextoArchivo(QStringView texto)
{
    return DesdeTexto(texto, QLatin1Char('.'));
}

std::optional<Dinero> Dinero::DesdeTextoLocal(QStringView texto, const QLocale& local)
{
    const QString separador = local.decimalPoint();
    return DesdeTexto(texto, separador.isEmpty() ? QLatin1Char('.') : separador.at(0));
}
