// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/LectorDeReferencia.h"

#include <QRegularExpression>

#include <optional>

namespace LectorDeReferencia {

namespace {

using ArchivoLlamadas::Lectura;

// Reads a call log from bytes: cuts it into lines, reads six comma-separated fields from each and
// stops at the first bad one with a reason in Spanish. Leer gives every line that is not blank to
// a Linea, whose helpers share one position moving from left to right, so they must be called in
// field order. The outcome is all or nothing: a failure returns a new Lectura with its line number
// and no calls.
bool EsEspacio(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray SinEspacios(QByteArray texto)
{
    while (!texto.isEmpty() && EsEspacio(texto.front()))
        texto.remove(0, 1);
    while (!texto.isEmpty() && EsEspacio(texto.back()))
        texto.chop(1);
    return texto;
}

// Anchored at both ends: a pattern must match the whole text, not a part of it.
QRegularExpression Expresion(const char* patron)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(patron)));
}

/** "H:MM", "HH:MM:SS" ... from the capture `primera` on; invalid where it is no time of day. */
QTime Hora(const QRegularExpressionMatch& m, int primera)
{
    // Seconds that were not written give an empty capture and count as 0. QTime refuses values
    // such as 24:00, which the pattern lets through.
    const QString segundos = m.captured(primera + 2);
    return QTime(m.captured(primera).toInt(), m.captured(primera + 1).toInt(),
                 segundos.isEmpty() ? 0 : segundos.toInt());
}

/** What stands between the two "#": a date, a time, or a date, spaces and a time. */
std::optional<ValorFecha> Literal(const QByteArray& entre)
{
    // A colon straight after the leading digits marks a time. "14:05" goes that way; "1999-05-23
    // 14:05" meets a "-" first and is read as a date.
    static const QRegularExpression empiezaPorHora(QStringLiteral("^[0-9]*:"));
    static const QRegularExpression hora = Expresion("([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?");
    static const QRegularExpression fecha = Expresion(
        "([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?:[ \\t]+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?");
    const QString texto = QString::fromLatin1(SinEspacios(entre));
    if (empiezaPorHora.match(texto).hasMatch()) {
        const QRegularExpressionMatch m = hora.match(texto);
        if (!m.hasMatch() || !Hora(m, 1).isValid())
            return std::nullopt;
        return ValorFecha::DesdeHora(Hora(m, 1));
    }
    const QRegularExpressionMatch m = fecha.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const int anio = m.captured(1).toInt();
    const QDate dia(anio, m.captured(2).toInt(), m.captured(3).toInt());
    // "0099-01-01" fits the pattern, but years below 100 are refused; QDate refuses days that do
    // not exist, such as 30 February.
    if (anio < 100 || !dia.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return ValorFecha::DesdeFecha(dia);
    if (!Hora(m, 4).isValid())
        return std::nullopt;
    return ValorFecha::DesdeFechaHora(dia, Hora(m, 4));
}

// The two failures are kept apart because each has its own message.
enum class Entero { Correcto, NoEsNumero, FueraDeIntervalo };

/** A number of seconds, its decimals rounded half to even. */
Entero Segundos(const QByteArray& campo, qint16& valor)
{
    static const QRegularExpression numero = Expresion("([+-]?)([0-9]*)(?:\\.([0-9]*))?");
    const QRegularExpressionMatch m = numero.match(QString::fromLatin1(campo));
    // Digits may be missing on one side of the point but not on both: ".5" and "5." are read,
    // while "", "-" and "." are not numbers.
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return Entero::NoEsNumero;
    QString cifras = m.captured(2);
    // Leading zeros go first so that the length test counts real digits. "000" becomes empty,
    // which toLongLong turns into 0.
    while (cifras.startsWith(QLatin1Char('0')))
        cifras.remove(0, 1);
    // Checked on the text, so that a very long number cannot overflow the conversion below.
    if (cifras.size() > 6) // a million or more
        return Entero::FueraDeIntervalo;
    qint64 entero = cifras.toLongLong();
    const QString decimales = m.captured(3);
    if (!decimales.isEmpty()) {
        const int primera = decimales.at(0).digitValue();
        const bool restoNoNulo =
            decimales.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // A lone 5 rounds up only an odd number: 2.5 gives 2 and 3.5 gives 4. Anything but zeros
        // after the 5 rounds up, so 2.51 gives 3.
        if (primera > 5 || (primera == 5 && (restoNoNulo || entero % 2 == 1)))
            ++entero;
    }
    if (m.captured(1) == QLatin1String("-"))
        entero = -entero;
    // The range is tested after rounding: 32767.5 becomes 32768 and is refused, while -32768.5
    // rounds to -32768 and is accepted.
    if (entero < -32768 || entero > 32767)
        return Entero::FueraDeIntervalo;
    valor = static_cast<qint16>(entero);
    return Entero::Correcto;
}

/** One line, its line break excluded; the reason where it does not read. */
class Linea
{
public:
    explicit Linea(const QByteArray& texto)
        : m_Texto(texto)
    {}

    std::optional<Llamada> Leer()
    {
        Llamada llamada;
        // The three "#" fields in file order; the same index picks the field's message in
        // NoValido.
        ValorFecha* literales[] = {&llamada.Fecha, &llamada.Hora, &llamada.Duracion};
        for (int campo = 0; campo < 3; ++campo) {
            SaltarEspacios();
            if (AlFinal() || m_Texto.at(m_i) != '#')
                return NoValido(campo, Campo());
            const qsizetype abre = m_i;
            const qsizetype cierra = m_Texto.indexOf('#', abre + 1);
            // With no closing "#", the message quotes the rest of the line.
            if (cierra < 0)
                return NoValido(campo, m_Texto.mid(abre));
            const auto valor = Literal(m_Texto.mid(abre + 1, cierra - abre - 1));
            if (!valor)
                return NoValido(campo, m_Texto.mid(abre, cierra - abre + 1));
            *literales[campo] = *valor;
            m_i = cierra + 1;
            SaltarEspacios();
            // Stray text after the closing "#" makes the field invalid, whereas a line that ends
            // there is incomplete. Hence this test before Coma.
            if (!AlFinal() && m_Texto.at(m_i) != ',')
                return NoValido(campo, m_Texto.mid(abre));
            if (!Coma())
                return Incompleta();
        }

        SaltarEspacios();
        // A line that ends right after the third comma gives an empty field here, reported as
        // invalid seconds and not as an incomplete line.
        const QByteArray segundos = Campo();
        switch (Segundos(segundos, llamada.Segundos)) {
        case Entero::Correcto:
            break;
        case Entero::NoEsNumero:
            return NoValido(3, segundos);
        case Entero::FueraDeIntervalo:
            return Falla(
                QStringLiteral("los segundos %1 están fuera del intervalo −32 768 … 32 767.")
                    .arg(QString::fromLatin1(segundos)));
        }
        if (!Coma())
            return Incompleta();

        SaltarEspacios();
        const QByteArray importe = Campo();
        const auto dinero = Dinero::DesdeTextoArchivo(QString::fromLatin1(importe));
        if (!dinero)
            return NoValido(4, importe);
        llamada.Importe = *dinero;
        if (!Coma())
            return Incompleta();

        SaltarEspacios();
        QByteArray tarifa;
        // Between quotes, commas and outer spaces belong to the tariff, and the next quote closes
        // it. Without quotes it ends at a comma and loses its trailing spaces.
        if (!AlFinal() && m_Texto.at(m_i) == '"') {
            const qsizetype cierra = m_Texto.indexOf('"', m_i + 1);
            if (cierra < 0)
                return Falla(QStringLiteral("falta la comilla que cierra la tarifa."));
            tarifa = m_Texto.mid(m_i + 1, cierra - m_i - 1);
            m_i = cierra + 1;
            SaltarEspacios();
            if (!AlFinal() && m_Texto.at(m_i) != ',')
                return Falla(QStringLiteral("hay texto después de la tarifa."));
        } else {
            tarifa = Campo();
        }
        // Both branches stop at a comma or at the end, so anything left means a seventh field.
        if (!AlFinal())
            return Falla(QStringLiteral("la línea tiene más de seis campos."));
        // Counted in bytes, which in Latin-1 equals characters.
        if (tarifa.size() > ArchivoLlamadas::LargoMaximoTarifa)
            return Falla(QStringLiteral("la tarifa tiene más de %1 caracteres.")
                             .arg(ArchivoLlamadas::LargoMaximoTarifa));
        llamada.Tarifa = QString::fromLatin1(tarifa);
        return llamada;
    }

    // Meaningful once Leer has returned nothing.
    QString Motivo() const { return m_Motivo; }

private:
    bool AlFinal() const { return m_i >= m_Texto.size(); }

    void SaltarEspacios()
    {
        while (!AlFinal() && EsEspacio(m_Texto.at(m_i)))
            ++m_i;
    }

    bool Coma()
    {
        // Spaces are skipped even when no comma follows; the position then rests on whatever was
        // found.
        SaltarEspacios();
        if (AlFinal() || m_Texto.at(m_i) != ',')
            return false;
        ++m_i;
        return true;
    }

    /** Up to the next comma or the end of the line, without the spaces before it. */
    QByteArray Campo()
    {
        qsizetype coma = m_Texto.indexOf(',', m_i);
        if (coma < 0)
            coma = m_Texto.size();
        QByteArray campo = m_Texto.mid(m_i, coma - m_i);
        // Stops on the comma without taking it, which is left for Coma to do.
        m_i = coma;
        while (!campo.isEmpty() && EsEspacio(campo.back()))
            campo.chop(1);
        return campo;
    }

    // Returning nullopt_t lets a caller record the reason and leave with nothing in a single
    // return.
    std::nullopt_t Falla(const QString& motivo)
    {
        m_Motivo = motivo;
        return std::nullopt;
    }

    std::nullopt_t Incompleta()
    {
        return Falla(QStringLiteral("la llamada está incompleta (tiene menos de seis campos)."));
    }

    std::nullopt_t NoValido(int campo, const QByteArray& texto)
    {
        // Each field's name with its own agreement.
        static const QString textos[] = {QStringLiteral("la fecha «%1» no es válida."),
                                         QStringLiteral("la hora «%1» no es válida."),
                                         QStringLiteral("la duración «%1» no es válida."),
                                         QStringLiteral("los segundos «%1» no son válidos."),
                                         QStringLiteral("el importe «%1» no es válido."),
                                         QStringLiteral("la tarifa «%1» no es válida.")};
        return Falla(textos[campo].arg(QString::fromLatin1(texto)));
    }

    QByteArray m_Texto;
    qsizetype m_i = 0;
    QString m_Motivo;
};

Lectura Fallida(int linea, const QString& motivo)
{
    Lectura lectura;
    lectura.Linea = linea;
    // The reason is put in last, so a "%1" inside text quoted from the log is not replaced.
    lectura.Motivo = QStringLiteral("Línea %1: %2").arg(linea).arg(motivo);
    return lectura;
}

} // namespace

Lectura Leer(const QByteArray& bytes)
{
    Lectura lectura;
    int numero = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // A line ends at the first CR or LF; CR LF, LF and CR alone each end one.
        ++numero;
        qsizetype final = i;
        while (final < bytes.size() && bytes.at(final) != '\r' && bytes.at(final) != '\n')
            ++final;
        const QByteArray texto = bytes.mid(i, final - i);
        i = final;
        // CR is tried before LF, so CR LF is taken as one break and does not add an empty line to
        // the count.
        if (i < bytes.size() && bytes.at(i) == '\r')
            ++i;
        if (i < bytes.size() && bytes.at(i) == '\n')
            ++i;
        // Blank lines were already counted, so the numbers in messages match the file's own lines.
        if (SinEspacios(texto).isEmpty())
            continue;
        // Exactly MaximoLlamadas calls are accepted. The next line with content fails on the limit
        // before it is read, even if it is malformed.
        if (lectura.Lista.size() >= MaximoLlamadas)
            return Fallida(numero, QStringLiteral("El archivo tiene más de %1 llamadas y no se "
                                                  "puede abrir entero.")
                                       .arg(MaximoLlamadas));
        Linea linea(texto);
        const std::optional<Llamada> llamada = linea.Leer();
        if (!llamada)
            return Fallida(numero, linea.Motivo());
        lectura.Lista.append(*llamada);
    }
    // Reached when no line has failed; empty input therefore reads correctly as an empty list.
    lectura.Correcta = true;
    return lectura;
}

} // namespace LectorDeReferencia
