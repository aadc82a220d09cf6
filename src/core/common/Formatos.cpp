// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Formatos.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Formatos {

namespace {

// Widens every run of a field letter outside quotes to the given length,
// leaving longer runs (month names, for instance) as they are.
QString Ensanchar(const QString& formato, QChar letra, int minimo, int siCorto)
{
    // Works through the pattern run by run. A doubled quote, which stands for a literal one,
    // toggles the flag twice and leaves it as it was.
    QString resultado;
    bool entreComillas = false;
    for (int i = 0; i < formato.size();) {
        const QChar c = formato.at(i);
        if (c == QLatin1Char('\'')) {
            entreComillas = !entreComillas;
            resultado += c;
            ++i;
            continue;
        }
        if (!entreComillas && c == letra) {
            int j = i;
            while (j < formato.size() && formato.at(j) == letra)
                ++j;
            const int largo = j - i;
            // With a minimum of 2, "d" becomes "dd" while "MMMM" keeps its four letters, since a
            // longer run has another meaning.
            resultado += QString(largo < minimo ? siCorto : largo, letra);
            i = j;
            continue;
        }
        resultado += c;
        ++i;
    }
    return resultado;
}

/** Digits already rounded, with the locale's sign and decimal separator; no "-0,00". */
QString TextoCifras(bool negativo, const QString& entero, const QString& fraccion,
                    const QLocale& local)
{
    const auto soloCeros = [](const QString& t) {
        return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    };
    // The sign depends on the digits that remain: -0.004 at two decimals arrives as "0" and "00"
    // and loses its minus. An empty fraction counts as zeros, so this also holds without decimals.
    const bool cero = soloCeros(entero) && soloCeros(fraccion);
    QString texto = negativo && !cero ? local.negativeSign() : QString();
    texto += entero;
    if (!fraccion.isEmpty()) {
        const QString separador = local.decimalPoint();
        texto += separador.isEmpty() ? QStringLiteral(".") : separador;
        texto += fraccion;
    }
    return texto;
}

/**
 * LeerFechaDMA's expression on an ASCII text, where \\s is a space, a tab or a line break (\\t
 * \\n \\v \\f \\r) and \\d a digit 0-9: the start reads its dates before any expression is
 * compiled. Empty when the text holds anything else; otherwise whether it matched, and its
 * day, month, year and the year's number of digits.
 */
std::optional<bool> LeerFechaAscii(const QString& texto, int& dia, int& mes, int& anio,
                                   int& cifrasAnio)
{
    for (const QChar c : texto) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const qsizetype fin = texto.size();
    qsizetype i = 0;
    const auto espacios = [&] {
        while (i < fin && (texto.at(i) == QLatin1Char(' ') ||
                           (texto.at(i) >= QLatin1Char('\t') && texto.at(i) <= QLatin1Char('\r'))))
            ++i;
    };
    // Up to `maximo` digits (at least one), as a number; -1 when there is none.
    const auto numero = [&](int maximo, int& cifras) {
        int valor = 0;
        cifras = 0;
        while (i < fin && cifras < maximo && texto.at(i).isDigit()) {
            valor = valor * 10 + (texto.at(i).unicode() - '0');
            ++cifras;
            ++i;
        }
        return cifras > 0 ? valor : -1;
    };
    const auto separador = [&] {
        if (i < fin && (texto.at(i) == QLatin1Char('/') || texto.at(i) == QLatin1Char('-') ||
                        texto.at(i) == QLatin1Char('.'))) {
            ++i;
            return true;
        }
        return false;
    };
    int cifras = 0;
    espacios();
    if ((dia = numero(2, cifras)) < 0)
        return false;
    espacios();
    if (!separador())
        return false;
    espacios();
    if ((mes = numero(2, cifras)) < 0)
        return false;
    espacios();
    if (!separador())
        return false;
    espacios();
    // (\\d{2}|\\d{4}) before spaces and the end: a run of exactly two or four digits.
    if ((anio = numero(5, cifrasAnio)) < 0 || (cifrasAnio != 2 && cifrasAnio != 4))
        return false;
    espacios();
    return i == fin;
}

} // namespace

std::optional<QLocale> LocalEnLugarDe(const QLocale& sistema)
{
    // Only a locale whose language is C gets a replacement; for the others nullopt tells the
    // caller that there is none.
    if (sistema.language() != QLocale::C)
        return std::nullopt;
    return QLocale(QLocale::Spanish, QLocale::Spain);
}

QString FormatoFechaCorta(const QLocale& local)
{
    QString formato = local.dateFormat(QLocale::ShortFormat);
    // Each call widens one letter and leaves the others, so "d/M/yy" ends as "dd/MM/yyyy", with
    // the order and separators of the locale intact.
    formato = Ensanchar(formato, QLatin1Char('d'), 2, 2);
    formato = Ensanchar(formato, QLatin1Char('M'), 2, 2);
    formato = Ensanchar(formato, QLatin1Char('y'), 4, 4);
    return formato;
}

QString FormatoHoraLarga(const QLocale& local)
{
    QString formato = local.timeFormat(QLocale::LongFormat);
    // Drop the time-zone field with the brackets and spaces around it.
    static const QRegularExpression zona(QStringLiteral("\\s*[\\(\\[]?t+[\\)\\]]?\\s*"));
    // "HH:mm:ss (t)" becomes "HH:mm:ss"; the final trim covers spaces elsewhere at the ends.
    formato.remove(zona);
    return formato.trimmed();
}

QString TextoFecha(QDate fecha, const QLocale& local)
{
    return local.toString(fecha, FormatoFechaCorta(local));
}

QString TextoHora(QTime hora, const QLocale& local)
{
    return local.toString(hora, FormatoHoraLarga(local));
}

QString TextoValorFecha(ValorFecha valor, const QLocale& local)
{
    if (!valor.TieneFecha())
        return TextoHora(valor.Hora(), local);
    if (!valor.TieneHora())
        return TextoFecha(valor.Fecha(), local);
    return TextoFecha(valor.Fecha(), local) + QLatin1Char(' ') + TextoHora(valor.Hora(), local);
}

QString EscribirFechaDMA(QDate fecha)
{
    // The pattern is fixed and takes no locale, so LeerFechaDMA can read the result whatever the
    // user's settings.
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> LeerFechaDMA(const QString& texto)
{
    int dia = 0;
    int mes = 0;
    int anio = 0;
    int cifrasAnio = 0;
    if (const std::optional<bool> leida = LeerFechaAscii(texto, dia, mes, anio, cifrasAnio)) {
        if (!*leida)
            return std::nullopt;
    } else {
        // Other than ASCII: the expression, whose \\s and \\d take Unicode's spaces and digits.
        static const QRegularExpression patron(QStringLiteral(
            "^\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{2}|\\d{4})\\s*$"));
        const QRegularExpressionMatch m = patron.match(texto);
        if (!m.hasMatch())
            return std::nullopt;
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        anio = m.captured(3).toInt();
        cifrasAnio = int(m.captured(3).size());
    }
    if (cifrasAnio == 2)
        anio += anio < 30 ? 2000 : 1900;
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

QString FormatoDecimales(double valor, int decimales, const QLocale& local)
{
    if (!std::isfinite(valor))
        return QString();
    // Round the decimal value the user reads (16,115), not its binary neighbour
    // (16,11499…): the shortest text that gives the same double back, then half
    // away from zero on its digits.
    const QString exacto =
        QLocale::c().toString(std::fabs(valor), 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = exacto.indexOf(QLatin1Char('.'));
    QString entero = punto < 0 ? exacto : exacto.left(punto);
    QString fraccion = punto < 0 ? QString() : exacto.mid(punto + 1);
    // Leaves at least one digit beyond the wanted decimals, so the rounding digit read below
    // exists. decimales must not be negative.
    while (fraccion.size() <= decimales)
        fraccion += QLatin1Char('0');
    // For 16.115 and two decimals the digit looked at is the last 5, so "1611" is raised to "1612"
    // and the result is 16.12.
    const bool subir = fraccion.at(decimales) >= QLatin1Char('5');
    QString cifras = entero + fraccion.left(decimales);
    if (subir) {
        // The carry runs leftwards through the nines: 9.995 gives "999", then "000", and the 1 put
        // in front makes "1000", or 10.00.
        qsizetype i = cifras.size() - 1;
        for (; i >= 0 && cifras.at(i) == QLatin1Char('9'); --i)
            cifras[i] = QLatin1Char('0');
        if (i < 0)
            cifras.prepend(QLatin1Char('1'));
        else
            cifras[i] = QChar(cifras.at(i).unicode() + 1);
    }
    // The cut is counted from the right because the carry may have added a digit on the left.
    entero = cifras.left(cifras.size() - decimales);
    fraccion = cifras.right(decimales);
    return TextoCifras(valor < 0, entero, fraccion, local);
}

QString FormatoEscalado(qint64 valor, int decimales, const QLocale& local)
{
    // Negating as unsigned gives the right magnitude even for the smallest qint64, which has no
    // positive counterpart.
    const quint64 magnitud =
        valor < 0 ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    QString cifras = QString::number(magnitud);
    // Zeros in front guarantee a whole part: 5 with two decimals becomes "005", split into "0" and
    // "05".
    while (cifras.size() <= decimales)
        cifras.prepend(QLatin1Char('0'));
    return TextoCifras(valor < 0, cifras.left(cifras.size() - decimales), cifras.right(decimales),
                       local);
}

QString FormatoFijo(double valor, const QLocale& local)
{
    return FormatoDecimales(valor, 2, local);
}

QString CadenaJson(const QString& texto)
{
    QString salida = QStringLiteral("\"");
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '"':
            salida += QStringLiteral("\\\"");
            break;
        case '\\':
            salida += QStringLiteral("\\\\");
            break;
        case '\n':
            salida += QStringLiteral("\\n");
            break;
        case '\r':
            salida += QStringLiteral("\\r");
            break;
        case '\t':
            salida += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                salida += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                salida += c;
        }
    }
    return salida + QLatin1Char('"');
}

} // namespace Formatos
