// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/CeldasLlamadas.h"

#include "common/Formatos.h"

#include <QRegularExpression>

#include <cmath>

namespace CeldasLlamadas {

namespace {

// Order of day, month and year in the locale's short date: "dMy", "Mdy", "yMd"…
QString OrdenFecha(const QLocale& local)
{
    const QString formato = Formatos::FormatoFechaCorta(local);
    QString orden;
    bool entreComillas = false;
    for (const QChar c : formato) {
        // Quoted text in a format is literal, so the "d" of a quoted 'de' must not count as the
        // day. A doubled quote flips the flag twice and leaves it as it was.
        if (c == QLatin1Char('\'')) {
            entreComillas = !entreComillas;
            continue;
        }
        if (entreComillas)
            continue;
        // Only the first of a run of letters is kept: "dd/MM/yyyy" gives "dMy".
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) &&
            !orden.contains(c))
            orden += c;
    }
    // LeerSoloFecha indexes positions 0 to 2 of this text, so a format lacking one of the three
    // letters must not get through.
    return orden.size() == 3 ? orden : QStringLiteral("dMy");
}

std::optional<QDate> LeerSoloFecha(const QString& texto, const QLocale& local)
{
    // Any of the three groups may hold four digits because the year can come in any position. The
    // separators need not be the locale's nor match each other: with "dMy", "5/3-2027" is 5 March
    // 2027.
    static const QRegularExpression patron(
        QStringLiteral("^(\\d{1,4})[/\\-.](\\d{1,4})[/\\-.](\\d{1,4})$"));
    const QRegularExpressionMatch m = patron.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QString orden = OrdenFecha(local);
    int dia = 0;
    int mes = 0;
    int anio = 0;
    for (int i = 0; i < 3; ++i) {
        const QString parte = m.captured(i + 1);
        const int valor = parte.toInt();
        switch (orden.at(i).unicode()) {
        case 'd':
            // The pattern lets four digits through, so the limit for a day is set here: with
            // "dMy", "2027/3/5" is refused rather than read in another order.
            if (parte.size() > 2)
                return std::nullopt;
            dia = valor;
            break;
        case 'M':
            if (parte.size() > 2)
                return std::nullopt;
            mes = valor;
            break;
        default:
            // Three digits are neither a short year nor a full one. The count of digits decides,
            // not the value: "27" is 2027, but "0027" is the year 27.
            if (parte.size() == 3)
                return std::nullopt;
            // A year of one or two digits lies in 1930 … 2029.
            anio = parte.size() <= 2 ? valor + (valor < 30 ? 2000 : 1900) : valor;
            break;
        }
    }
    // QDate judges the three numbers together, which rejects 31/2, month 13 and 29 February
    // outside leap years.
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

std::optional<QTime> LeerSoloHora(const QString& texto, const QLocale& local)
{
    // The last group takes whatever follows the digits, so stray text reaches the check of the
    // mark below and is refused there: "12:345" leaves "5", which is no mark.
    static const QRegularExpression patron(
        QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2}))?\\s*(.*)$"));
    const QRegularExpressionMatch m = patron.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    int horas = m.captured(1).toInt();
    const int minutos = m.captured(2).toInt();
    const int segundos = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString marca = m.captured(4).trimmed();
    if (!marca.isEmpty()) {
        // The English marks are accepted beside the locale's own, in upper or lower case.
        const bool am = marca.compare(local.amText(), Qt::CaseInsensitive) == 0 ||
                        marca.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0;
        const bool pm = marca.compare(local.pmText(), Qt::CaseInsensitive) == 0 ||
                        marca.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || horas < 1 || horas > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 am is 0, 12 pm is 12 and
        // 3 pm is 15.
        horas = horas % 12 + (pm ? 12 : 0);
    }
    // 24:00 is refused. LeerHora reads lengths through here too, so a typed length stops at
    // 23:59:59.
    if (horas > 23 || minutos > 59 || segundos > 59)
        return std::nullopt;
    return QTime(horas, minutos, segundos);
}

// A number typed with the user's decimal separator (and, if the user writes
// them, thousands separators), kept exact to four decimals.
std::optional<Dinero> LeerNumero(const QString& texto, const QLocale& local)
{
    // The exact reading goes first, so that a double, with its binary rounding, is used only for
    // texts that DesdeTextoLocal does not take.
    if (const auto exacto = Dinero::DesdeTextoLocal(texto, local))
        return exacto;
    bool correcto = false;
    const double valor = local.toDouble(texto.trimmed(), &correcto);
    // An amount is counted in ten-thousandths in 64 bits: 9.0e14 becomes 9.0e18, just under the
    // limit of about 9.22e18. The test for finite values also stops NaN, which would pass the
    // comparison.
    if (!correcto || !std::isfinite(valor) || std::fabs(valor) > 9.0e14)
        return std::nullopt;
    return Dinero::DesdeDouble(valor);
}

// Whole number, halves to the even neighbour.
qint64 RedondearPar(Dinero d)
{
    const qint64 diez = d.Diezmilesimas();
    // Division truncates towards zero and the remainder keeps the sign, so -3.5 (-35000) gives -3
    // and -5000.
    qint64 cociente = diez / 10000;
    const qint64 resto = diez % 10000;
    const qint64 magnitud = resto < 0 ? -resto : resto;
    // An exact half moves only an odd quotient: 2.5 stays at 2, while 3.5 goes to 4 and -3.5 to
    // -4. The direction comes from diez because the quotient of -0.6 is 0 and has lost its sign.
    if (magnitud > 5000 || (magnitud == 5000 && cociente % 2 != 0))
        cociente += diez < 0 ? -1 : 1;
    return cociente;
}

} // namespace

// The position of a heading is the column number that TextoCelda and ModificarCampo switch on, so
// the three must change together.
QStringList Cabeceras()
{
    return {QStringLiteral("Nº"),       QStringLiteral("Fecha"),    QStringLiteral("Hora"),
            QStringLiteral("Duración"), QStringLiteral("Segundos"), QStringLiteral("Importe"),
            QStringLiteral("Tarifa")};
}

// The number in column 0 comes from the caller, as the call does not hold it. A column out of
// range gives an empty text.
QString TextoCelda(const Llamada& llamada, int numero, int columna, const QLocale& local)
{
    switch (columna) {
    case 0:
        return QString::number(numero);
    case 1:
        return Formatos::TextoValorFecha(llamada.Fecha, local);
    case 2:
        return Formatos::TextoValorFecha(llamada.Hora, local);
    case 3:
        return Formatos::TextoValorFecha(llamada.Duracion, local);
    case 4:
        return QString::number(llamada.Segundos);
    case 5:
        return llamada.Importe.TextoPlano(local);
    case 6:
        return llamada.Tarifa;
    default:
        return QString();
    }
}

std::optional<ValorFecha> LeerFecha(const QString& texto, const QLocale& local)
{
    // The first blank ends the date, so the date itself cannot contain spaces, while the time can:
    // "5/3/2027 8:30 pm" splits into "5/3/2027" and "8:30 pm".
    static const QRegularExpression partes(QStringLiteral("^(\\S+)(?:\\s+(.+))?$"));
    const QRegularExpressionMatch m = partes.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto fecha = LeerSoloFecha(m.captured(1), local);
    if (!fecha)
        return std::nullopt;
    // A date alone means midnight, but a time that is present and unreadable rejects the whole
    // text.
    QTime hora(0, 0);
    if (!m.captured(2).isEmpty()) {
        const auto leida = LeerSoloHora(m.captured(2).trimmed(), local);
        if (!leida)
            return std::nullopt;
        hora = *leida;
    }
    return ValorFecha::DesdeFechaHora(*fecha, hora);
}

std::optional<ValorFecha> LeerHora(const QString& texto, const QLocale& local)
{
    const auto hora = LeerSoloHora(texto.trimmed(), local);
    if (!hora)
        return std::nullopt;
    return ValorFecha::DesdeHora(*hora);
}

// The field is assigned only after its text has been accepted, so a failure leaves the call as it
// was. Column 0, the row number, falls to the default and cannot be edited.
Resultado ModificarCampo(Llamada& llamada, int columna, const QString& texto, const QLocale& local)
{
    switch (columna) {
    case 1: {
        const auto valor = LeerFecha(texto, local);
        if (!valor)
            return Resultado::Fallo(QStringLiteral("El valor introducido no es una fecha válida"));
        llamada.Fecha = *valor;
        return Resultado::Bien();
    }
    // A length is stored as a time of day, so both columns share one reader and differ only in the
    // message and the field.
    case 2:
    case 3: {
        const auto valor = LeerHora(texto, local);
        if (!valor)
            return Resultado::Fallo(
                columna == 2 ? QStringLiteral("El valor introducido no es una hora válida")
                             : QStringLiteral("El valor introducido no es una duración "
                                              "válida (horas:minutos:segundos)"));
        (columna == 2 ? llamada.Hora : llamada.Duracion) = *valor;
        return Resultado::Bien();
    }
    case 4: {
        const auto numero = LeerNumero(texto, local);
        if (!numero)
            return Resultado::Fallo(
                QStringLiteral("El valor introducido no es un número de segundos"));
        // Rounding comes before the range check, so the limits apply to the number stored: 32767.4
        // is accepted as 32767, but 32767.5 rounds to 32768 and is refused.
        const qint64 segundos = RedondearPar(*numero);
        if (segundos < -32768 || segundos > 32767)
            return Resultado::Fallo(
                QStringLiteral("Los segundos facturados deben estar entre -32768 y 32767"));
        llamada.Segundos = static_cast<qint16>(segundos);
        return Resultado::Bien();
    }
    case 5: {
        const auto importe = LeerNumero(texto, local);
        if (!importe)
            return Resultado::Fallo(QStringLiteral("El valor introducido no es un importe válido"));
        llamada.Importe = *importe;
        return Resultado::Bien();
    }
    case 6:
        // The log line has no escape for a double quote, and it is Latin-1 text.
        for (const QChar c : texto) {
            if (c == QLatin1Char('"'))
                return Resultado::Fallo(
                    QStringLiteral("El nombre de la tarifa no puede contener comillas dobles"));
            // Control characters are refused along with those above 0xFF, since a CR or LF inside
            // the name would split the line of the log. An "ñ" (0xF1) passes.
            if (c.unicode() > 0xFF || c.unicode() < 0x20 ||
                (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                return Resultado::Fallo(
                    QStringLiteral("El nombre de la tarifa contiene caracteres que no se pueden "
                                   "guardar en el archivo de llamadas"));
        }
        // Reached only once every character has passed; an empty name is accepted.
        llamada.Tarifa = texto;
        return Resultado::Bien();
    default:
        return Resultado::Fallo(QStringLiteral("Esta columna no se puede modificar"));
    }
}

} // namespace CeldasLlamadas
