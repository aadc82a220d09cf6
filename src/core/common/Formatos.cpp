// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Formatos.h"

#include <QRegularExpression>

#include <cmath>

namespace Formatos {

namespace {

// Widens every run of a field letter outside quotes to the given length,
// leaving longer runs (month names, for instance) as they are.
QString Ensanchar(const QString& formato, QChar letra, int minimo, int siCorto)
{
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
            resultado += QString(largo < minimo ? siCorto : largo, letra);
            i = j;
            continue;
        }
        resultado += c;
        ++i;
    }
    return resultado;
}

} // namespace

QString FormatoFechaCorta(const QLocale& local)
{
    QString formato = local.dateFormat(QLocale::ShortFormat);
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
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> LeerFechaDMA(const QString& texto)
{
    static const QRegularExpression patron(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = patron.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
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
    QLocale sinGrupos = local;
    sinGrupos.setNumberOptions(local.numberOptions() | QLocale::OmitGroupSeparator);
    // Round half away from zero on the decimal value, as a user expects of a figure.
    const double escala = std::pow(10.0, decimales);
    double redondeado = std::round(valor * escala) / escala;
    if (redondeado == 0.0)
        redondeado = 0.0; // no "-0,00"
    return sinGrupos.toString(redondeado, 'f', decimales);
}

QString FormatoFijo(double valor, const QLocale& local)
{
    return FormatoDecimales(valor, 2, local);
}

} // namespace Formatos
