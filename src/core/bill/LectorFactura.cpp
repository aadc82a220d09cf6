// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill/LectorFactura.h"

#include "common/ErroresArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

// Reads an operator's call list from delimited text into a Factura. Leer checks and loads the
// file, then LeerBytes decodes it, looks for the first line that names all the needed columns, and
// takes each later line apart with that header's separator and column positions. Small parsers
// turn the fields into date, time, duration and amount; a line that fails one is recorded with its
// number and a reason, and reading goes on. Calls wait in a list of Pendiente until all lines are
// read, because the currency of an amount without a unit may depend on a later line.
enum class Columna { Otra, Fecha, Hora, FechaHora, Duracion, Importe };

/** Lower case, without accents or spare spaces: "Duración (s)" gives "duracion (s)". */
QString Normalizado(QStringView texto)
{
    // Most fields are plain ASCII: nothing to take off but the case.
    bool ascii = true;
    for (const QChar c : texto)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return texto.toString().toLower().simplified();
    // Decomposition splits "ó" into "o" and a combining accent, which the loop then drops as a
    // non-spacing mark.
    const QString descompuesto = texto.toString().normalized(QString::NormalizationForm_D);
    QString limpio;
    limpio.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            limpio += c.toLower();
    return limpio.simplified();
}

const QRegularExpression& UnidadEuros()
{
    // Expects text from Normalizado, as it only knows lower case. The word boundaries keep
    // "europa" from counting as a unit.
    static const QRegularExpression re(QStringLiteral("€|\\beur(o|os)?\\b"));
    return re;
}

const QRegularExpression& UnidadPesetas()
{
    // The optional point belongs to the abbreviation. Left behind, the one in "45,60 pts." would
    // be taken for a decimal point and the amount refused.
    static const QRegularExpression re(QStringLiteral("\\b(pts|ptas|pta|pesetas|peseta)\\b\\.?"));
    return re;
}

std::optional<Moneda> UnidadDe(const QString& normalizado)
{
    // Euros are tried first, so a text that names both currencies counts as euros.
    if (UnidadEuros().match(normalizado).hasMatch())
        return Moneda::Euros;
    if (UnidadPesetas().match(normalizado).hasMatch())
        return Moneda::Pesetas;
    return std::nullopt;
}

bool EsONombra(const QString& nombre, std::initializer_list<const char*> palabras)
{
    for (const char* palabra : palabras) {
        const QLatin1String p(palabra);
        // The space after the word makes "hora inicio" match "hora" but not "horario".
        if (nombre == p || nombre.startsWith(p + QLatin1Char(' ')))
            return true;
    }
    return false;
}

Columna ClaseColumna(const QString& cabecera, std::optional<Moneda>& unidad)
{
    QString nombre = Normalizado(cabecera);
    // The unit is read before the parentheses are removed, since it is often inside them: "Importe
    // (€)" gives euros and then the bare name "importe".
    unidad = UnidadDe(nombre);
    static const QRegularExpression parentesis(QStringLiteral("\\([^)]*\\)"));
    nombre.remove(parentesis);
    nombre.remove(UnidadEuros());
    nombre.remove(UnidadPesetas());
    nombre = nombre.simplified();
    while (nombre.endsWith(QLatin1Char(':')) || nombre.endsWith(QLatin1Char('.')))
        nombre.chop(1);
    // These come before the test for "fecha", which would also accept "fecha y hora" and leave the
    // line without a time column.
    if (nombre == QLatin1String("fecha y hora") || nombre == QLatin1String("fecha/hora") ||
        nombre == QLatin1String("fecha hora") || nombre == QLatin1String("fecha-hora"))
        return Columna::FechaHora;
    if (EsONombra(nombre, {"fecha"}))
        return Columna::Fecha;
    if (EsONombra(nombre, {"hora"}))
        return Columna::Hora;
    if (EsONombra(nombre, {"duracion", "tiempo", "segundos"}))
        return Columna::Duracion;
    if (EsONombra(nombre, {"importe", "coste", "precio"}))
        return Columna::Importe;
    return Columna::Otra;
}

// Where each needed column is, counted from 0, with -1 for one not found. Unidad is the currency
// named by the amount column's title, if any. Otras and NombresOtras run in parallel: position and
// original title of each remaining column.
struct Cabecera
{
    QChar Separador;
    int Campos = 0;
    int Fecha = -1;
    int Hora = -1;
    int FechaHora = -1;
    int Duracion = -1;
    int Importe = -1;
    std::optional<Moneda> Unidad;
    QVector<int> Otras;
    QStringList NombresOtras;

    bool Completa() const
    {
        // A combined date and time column stands in for the two separate ones.
        return (FechaHora >= 0 || (Fecha >= 0 && Hora >= 0)) && Duracion >= 0 && Importe >= 0;
    }
};

/** The fields of a line: quoted ones unquoted (a doubled quote is one), the others trimmed. */
ResultadoDe<QStringList> Campos(QStringView linea, QChar separador)
{
    QStringList campos;
    // At the top of each round of the loop, i is at the first character of a field, or at n for an
    // empty last field.
    qsizetype i = 0;
    const qsizetype n = linea.size();
    const auto espacio = [&](qsizetype k) {
        return k < n && linea.at(k) != separador &&
               (linea.at(k) == QLatin1Char(' ') || linea.at(k) == QChar(0xA0));
    };
    while (true) {
        while (espacio(i))
            ++i;
        QString campo;
        if (i < n && linea.at(i) == QLatin1Char('"')) {
            ++i;
            bool cerrada = false;
            // Separators inside quotes are plain text, and "a""b" in quotes yields a single quote
            // between the letters. A field cannot run on to the next line, because the text is
            // split into lines beforehand.
            while (i < n) {
                if (linea.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && linea.at(i + 1) == QLatin1Char('"')) {
                        campo += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    cerrada = true;
                    break;
                }
                campo += linea.at(i++);
            }
            if (!cerrada)
                return ResultadoDe<QStringList>::Fallo(
                    QStringLiteral("tiene unas comillas sin cerrar"));
            while (espacio(i))
                ++i;
            if (i < n && linea.at(i) != separador)
                return ResultadoDe<QStringList>::Fallo(
                    QStringLiteral("tiene texto tras unas comillas cerradas"));
            campos << campo.trimmed();
        } else {
            // An unquoted field runs to the next separator, and a quote in the middle of it is an
            // ordinary character.
            const qsizetype fin = linea.indexOf(separador, i);
            const qsizetype hasta = fin < 0 ? n : fin;
            campos << linea.mid(i, hasta - i).toString().trimmed();
            i = hasta;
        }
        // Tested before stepping over the separator, so that "a;" gives two fields, the second
        // empty: i moves to n and one more round adds it.
        if (i >= n)
            break;
        ++i; // the separator
    }
    return ResultadoDe<QStringList>::Bien(campos);
}

std::optional<Cabecera> LeerCabecera(QStringView linea)
{
    // The first separator that yields a complete header wins. The comma comes last because it can
    // also occur within a title of a list separated by semicolons or tabs.
    for (const QChar separador : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        if (!linea.contains(separador))
            continue;
        const ResultadoDe<QStringList> campos = Campos(linea, separador);
        if (!campos.Correcta)
            continue;
        Cabecera c;
        c.Separador = separador;
        c.Campos = int(campos.Valor.size());
        for (int k = 0; k < c.Campos; ++k) {
            std::optional<Moneda> unidad;
            int* sitio = nullptr;
            switch (ClaseColumna(campos.Valor.at(k), unidad)) {
            case Columna::Fecha:
                sitio = &c.Fecha;
                break;
            case Columna::Hora:
                sitio = &c.Hora;
                break;
            case Columna::FechaHora:
                sitio = &c.FechaHora;
                break;
            case Columna::Duracion:
                sitio = &c.Duracion;
                break;
            case Columna::Importe:
                sitio = &c.Importe;
                // Checked while the position is still unset, so a second amount column cannot
                // change the unit taken from the first.
                if (*sitio < 0)
                    c.Unidad = unidad;
                break;
            case Columna::Otra:
                break;
            }
            // A second column of the same kind is kept and shown as another one.
            if (sitio && *sitio < 0) {
                *sitio = k;
            } else {
                // Reached by unknown columns and by repeated ones. The title is kept as written,
                // not normalised, because it is shown.
                c.Otras << k;
                c.NombresOtras << campos.Valor.at(k);
            }
        }
        if (c.Completa())
            return c;
    }
    return std::nullopt;
}

int Numero(QStringView texto)
{
    // toInt gives 0 for text that is not a number, so callers pass only digits already matched by
    // a pattern.
    return texto.toInt();
}

std::optional<QDate> LeerFecha(const QString& texto)
{
    // Day first: "3/4/1998" is 3 April. The back reference demands the same mark twice, so
    // "3/4-1998" is refused.
    static const QRegularExpression dma(
        QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression amd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QRegularExpressionMatch m = amd.match(texto);
    if (m.hasMatch()) {
        const QDate fecha(Numero(m.capturedView(1)), Numero(m.capturedView(2)),
                          Numero(m.capturedView(3)));
        // The pattern checks only the shape; isValid refuses days such as 1998-02-31.
        return fecha.isValid() ? std::optional<QDate>(fecha) : std::nullopt;
    }
    m = dma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    int anio = Numero(m.capturedView(4));
    // Two digits: the bills of this program's line are from 1970 to 2069.
    if (m.capturedView(4).size() == 2)
        anio += anio >= 70 ? 1900 : 2000;
    const QDate fecha(anio, Numero(m.capturedView(3)), Numero(m.capturedView(1)));
    return fecha.isValid() ? std::optional<QDate>(fecha) : std::nullopt;
}

std::optional<int> LeerHora(const QString& texto)
{
    // Seconds are optional and count as 0 when left out: "9:05" gives 9 * 3600 + 5 * 60 = 32700.
    static const QRegularExpression hms(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = hms.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = Numero(m.capturedView(1));
    const int mi = Numero(m.capturedView(2));
    const int s = m.capturedView(3).isEmpty() ? 0 : Numero(m.capturedView(3));
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return h * 3600 + mi * 60 + s;
}

/** hh:mm:ss, mm:ss (the minutes may pass 59) or whole seconds ("323", "323 s"). */
std::optional<qint64> LeerDuracion(const QString& texto)
{
    // Groups 1 to 3 are hours, minutes and seconds; group 4 is a plain count of seconds. Two parts
    // are minutes and seconds, not hours and minutes: "5:23" is 323 seconds, "1:05:23" is 3923.
    static const QRegularExpression forma(QStringLiteral(
        "^(?:(?:(\\d{1,4}):)?(\\d{1,5}):(\\d{2})|(\\d{1,7})\\s*(?:s|seg|segundos)?)$"));
    const QRegularExpressionMatch m = forma.match(Normalizado(texto));
    if (!m.hasMatch())
        return std::nullopt;
    if (!m.capturedView(4).isEmpty())
        return m.capturedView(4).toLongLong();
    const qint64 horas = m.capturedView(1).isEmpty() ? 0 : m.capturedView(1).toLongLong();
    const qint64 minutos = m.capturedView(2).toLongLong();
    const qint64 segundos = m.capturedView(3).toLongLong();
    // Minutes are limited to 59 only when hours are given, so "90:00" is 5400 seconds but
    // "1:90:00" is refused.
    if (segundos > 59 || (!m.capturedView(1).isEmpty() && minutos > 59))
        return std::nullopt;
    return horas * 3600 + minutos * 60 + segundos;
}

// An amount as written. Unidad is empty when the text names no currency, which LeerBytes settles
// afterwards.
struct ImporteLeido
{
    Dinero Valor;
    std::optional<Moneda> Unidad;
};

/**
 * "45,60 pts", "1.234,5", "0.27 €", "-3,25", "EUR 12": a decimal comma or point and
 * thousands points. A lone point followed by exactly three digits ("1.234") groups
 * thousands, as pesetas are written; any other lone point is a decimal point.
 */
ResultadoDe<ImporteLeido> LeerImporte(const QString& texto)
{
    using R = ResultadoDe<ImporteLeido>;
    QString numero = Normalizado(texto);
    ImporteLeido leido;
    // The unit has to be read before the next lines strip it from the text.
    leido.Unidad = UnidadDe(numero);
    numero.remove(UnidadEuros());
    numero.remove(UnidadPesetas());
    numero.remove(QLatin1Char(' '));
    numero.remove(QChar(0xA0));
    // Some programs write the typographic minus sign; the pattern below knows only the hyphen.
    numero.replace(QChar(0x2212), QLatin1Char('-'));
    static const QRegularExpression forma(QStringLiteral("^([-+]?)([0-9.,]*[0-9][0-9.,]*)$"));
    const QRegularExpressionMatch m = forma.match(numero);
    // An empty reason means "not an amount", and LeerBytes words that message. Other reasons are
    // the end of a sentence that begins with the quoted amount.
    if (!m.hasMatch())
        return R::Fallo(QString());
    const bool negativo = m.capturedView(1) == QLatin1String("-");
    QString cifras = m.captured(2);
    const qsizetype coma = cifras.lastIndexOf(QLatin1Char(','));
    const qsizetype punto = cifras.lastIndexOf(QLatin1Char('.'));
    qsizetype decimal = -1;
    if (coma >= 0 && punto >= 0) {
        // With both marks present the later one is the decimal mark: the comma in "1.234,50", the
        // point in "1,234.50".
        decimal = std::max(coma, punto);
    } else if (coma >= 0) {
        // Commas with no point do not group thousands, so there can be only one, and it is the
        // decimal mark.
        if (cifras.count(QLatin1Char(',')) > 1)
            return R::Fallo(QString());
        decimal = coma;
    } else if (punto >= 0) {
        // "1.234" has three digits after the point and "1.234.567" has two points: both group
        // thousands. "0.27" has two digits after it, so its point is decimal.
        const bool miles = cifras.count(QLatin1Char('.')) > 1 || cifras.size() - punto - 1 == 3;
        if (!miles)
            decimal = punto;
    }
    QString entera = decimal < 0 ? cifras : cifras.left(decimal);
    const QString decimales = decimal < 0 ? QString() : cifras.mid(decimal + 1);
    if (decimales.contains(QLatin1Char('.')) || decimales.contains(QLatin1Char(',')))
        return R::Fallo(QString());
    // Thousands: groups of three after the first.
    if (entera.contains(QLatin1Char('.')) || entera.contains(QLatin1Char(','))) {
        // The thousands mark is the opposite of the decimal one, or the point when there are no
        // decimals.
        const QChar miles = decimal >= 0 && cifras.at(decimal) == QLatin1Char('.')
                                ? QLatin1Char(',')
                                : QLatin1Char('.');
        const QStringList grupos = entera.split(miles);
        if (grupos.first().isEmpty() || grupos.first().size() > 3)
            return R::Fallo(QString());
        // Refuses "1.23.456", whose second group has two digits.
        for (qsizetype g = 1; g < grupos.size(); ++g)
            if (grupos.at(g).size() != 3)
                return R::Fallo(QString());
        entera = grupos.join(QString());
        // The other mark can hide in a group of the right length: "1.2,3,50" has the groups "1"
        // and "2,3", which join to "12,3".
        if (entera.contains(QLatin1Char('.')) || entera.contains(QLatin1Char(',')))
            return R::Fallo(QString());
    }
    // Dinero is built from ten-thousandths, so a fifth decimal could not be kept and the amount is
    // refused rather than cut.
    if (decimales.size() > 4)
        return R::Fallo(QStringLiteral("tiene más de cuatro decimales"));
    // Fourteen digits times 10000 stay below 10^18, which fits in qint64; fifteen could overflow.
    // Leading zeros count too.
    if (entera.size() > 14)
        return R::Fallo(QStringLiteral("es demasiado grande"));
    // Decimals are padded to four digits: "45,6" gives 45 * 10000 + 6000 = 456000. An empty whole
    // part counts as 0, so ",50" gives 5000. The sign is applied afterwards, or "-0,50" would lose
    // it.
    const qint64 diezmilesimas =
        entera.toLongLong() * 10000 + (decimales + QStringLiteral("0000")).left(4).toLongLong();
    leido.Valor = Dinero::DesdeDiezmilesimas(negativo ? -diezmilesimas : diezmilesimas);
    return R::Bien(leido);
}

QString Entre(const QString& texto)
{
    // Quotes a field of the bill inside a message, passing it through Visible because the text
    // comes straight from the file.
    return QStringLiteral("«") + LectorFactura::Visible(texto) + QStringLiteral("»");
}

bool EsLineaDeTotal(const QStringList& campos)
{
    // The word may be in any field, even in an ordinary call's description, so the caller also
    // checks that the line has no date before skipping it.
    for (const QString& campo : campos) {
        const QString n = Normalizado(campo);
        if (n.contains(QLatin1String("total")) || n.startsWith(QLatin1String("suma")))
            return true;
    }
    return false;
}

/** The text of the file: UTF-8 (with or without its mark) when it is valid UTF-8, else Latin-1. */
QString Texto(const QByteArray& bytes)
{
    QByteArrayView vista(bytes);
    // Left in place, the mark could end up in front of the first column's name and keep it from
    // being recognised.
    if (vista.startsWith("\xEF\xBB\xBF"))
        vista = vista.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so hasError means something only after this
    // line. Stateless makes a sequence cut off at the end an error as well.
    const QString texto = utf8.decode(vista);
    if (!utf8.hasError())
        return texto;
    // Latin-1 has a character for every byte, so this cannot fail. The whole text is decoded
    // again, not just the part in error.
    return QString::fromLatin1(vista);
}

// A call already read, whose currency may still be open. Llamada.Unidad is not final until Unidad
// here has been settled.
struct Pendiente
{
    LlamadaFactura Llamada;
    std::optional<Moneda> Unidad;
};

} // namespace

QString LectorFactura::Visible(QStringView texto, qsizetype maximo)
{
    QString visible = texto.left(maximo).toString();
    // The cut may fall between the two halves of a surrogate pair; the lone first half is dropped.
    if (!visible.isEmpty() && visible.back().isHighSurrogate())
        visible.chop(1);
    // Control and format characters, such as an escape or a change of writing direction, could
    // upset the message they are shown in. Each is replaced one for one, so the length comparison
    // below still detects only shortening.
    for (QChar& c : visible)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char('?');
    if (visible.size() < texto.size())
        visible += QStringLiteral("…");
    return visible;
}

ResultadoDe<Factura> LectorFactura::LeerBytes(const QByteArray& bytes)
{
    using R = ResultadoDe<Factura>;
    const QString texto = Texto(bytes);
    // The pieces are views into texto, which must stay alive and unchanged while they are used.
    const QList<QStringView> lineas = QStringView(texto).split(QLatin1Char('\n'));

    std::optional<Cabecera> cabecera;
    qsizetype k = 0;
    // Lines above the header, such as a title or the customer's details, are passed over without a
    // report. The increment still runs after the header is found, so k ends at the line below it.
    for (; k < lineas.size() && !cabecera; ++k) {
        QStringView linea = lineas.at(k);
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        cabecera = LeerCabecera(linea);
    }
    if (!cabecera)
        return R::Fallo(QStringLiteral("No es una lista de llamadas: ninguna línea nombra las "
                                       "columnas de la fecha, la hora, la duración y el importe."));

    Factura factura;
    factura.Otras = cabecera->NombresOtras;
    QVector<Pendiente> pendientes;
    const auto ilegible = [&factura](qsizetype numero, const QString& motivo) {
        factura.Ilegibles.append({int(numero), motivo});
    };
    for (; k < lineas.size(); ++k) {
        // Counted from 1 over the whole file, header included, so that the user can find the line.
        const qsizetype numero = k + 1;
        QStringView linea = lineas.at(k);
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        if (linea.trimmed().isEmpty())
            continue;
        const ResultadoDe<QStringList> leidos = Campos(linea, cabecera->Separador);
        if (!leidos.Correcta) {
            // Campos gives only the end of the sentence; its subject and final point are added
            // here.
            ilegible(numero, QStringLiteral("La línea ") + leidos.Motivo + QLatin1Char('.'));
            continue;
        }
        QStringList campos = leidos.Valor;
        bool vacia = true;
        // A line of separators alone, such as ";;;", counts as blank and is not reported.
        for (const QString& campo : campos)
            vacia = vacia && campo.isEmpty();
        if (vacia)
            continue;
        // Empty fields at the end are what some programs leave; any other extra is not.
        while (campos.size() > cabecera->Campos && campos.back().isEmpty())
            campos.removeLast();
        const int columnaFecha = cabecera->FechaHora >= 0 ? cabecera->FechaHora : cabecera->Fecha;
        const QString campoFecha =
            columnaFecha < campos.size() ? campos.at(columnaFecha) : QString();
        // A total with no readable date is skipped without a report. This precedes the field count
        // check because a total line may have a different shape. Only the part before the first
        // space is tried, so a combined "3/4/1998 10:15" also shows a date.
        if (EsLineaDeTotal(campos) && !LeerFecha(campoFecha.section(QLatin1Char(' '), 0, 0)))
            continue;
        if (campos.size() > cabecera->Campos) {
            ilegible(numero, QStringLiteral("La línea tiene %1 campos y la cabecera %2.")
                                 .arg(campos.size())
                                 .arg(cabecera->Campos));
            continue;
        }
        // A line may have fewer fields than the header. The absent ones read as empty: a needed
        // one is then reported as missing, another column just stays blank.
        const auto campo = [&campos](int columna) {
            return columna < campos.size() ? campos.at(columna) : QString();
        };

        Pendiente p;
        p.Llamada.Linea = int(numero);
        if (cabecera->FechaHora >= 0) {
            const QString fechaHora = campo(cabecera->FechaHora).simplified();
            static const QRegularExpression partes(QStringLiteral("^(\\S+)[ T](\\S+)$"));
            const QRegularExpressionMatch m = partes.match(fechaHora);
            const std::optional<QDate> fecha =
                m.hasMatch() ? LeerFecha(m.captured(1)) : std::nullopt;
            const std::optional<int> hora = m.hasMatch() ? LeerHora(m.captured(2)) : std::nullopt;
            // From here on the first field that fails gives the line its only reason, and the rest
            // of the line is not read.
            if (!fecha || !hora) {
                ilegible(numero, fechaHora.isEmpty()
                                     ? QStringLiteral("Falta la fecha y la hora.")
                                     : QStringLiteral("La fecha y hora %1 no es una fecha con "
                                                      "su hora.")
                                           .arg(Entre(fechaHora)));
                continue;
            }
            p.Llamada.Fecha = *fecha;
            p.Llamada.Hora = *hora;
        } else {
            const QString textoFecha = campo(cabecera->Fecha);
            const std::optional<QDate> fecha = LeerFecha(textoFecha);
            if (!fecha) {
                ilegible(
                    numero,
                    textoFecha.isEmpty()
                        ? QStringLiteral("Falta la fecha.")
                        : QStringLiteral("La fecha %1 no es una fecha.").arg(Entre(textoFecha)));
                continue;
            }
            const QString textoHora = campo(cabecera->Hora);
            const std::optional<int> hora = LeerHora(textoHora);
            if (!hora) {
                ilegible(numero,
                         textoHora.isEmpty()
                             ? QStringLiteral("Falta la hora.")
                             : QStringLiteral("La hora %1 no es una hora.").arg(Entre(textoHora)));
                continue;
            }
            p.Llamada.Fecha = *fecha;
            p.Llamada.Hora = *hora;
        }
        const QString textoDuracion = campo(cabecera->Duracion);
        const std::optional<qint64> duracion = LeerDuracion(textoDuracion);
        if (!duracion) {
            ilegible(numero, textoDuracion.isEmpty()
                                 ? QStringLiteral("Falta la duración.")
                                 : QStringLiteral("La duración %1 no es una duración.")
                                       .arg(Entre(textoDuracion)));
            continue;
        }
        p.Llamada.Duracion = *duracion;
        const QString textoImporte = campo(cabecera->Importe);
        const ResultadoDe<ImporteLeido> importe = LeerImporte(textoImporte);
        if (!importe.Correcta) {
            // Three cases: no text at all, text that is not an amount, and an amount refused for a
            // stated reason, as in "El importe «1,23456» tiene más de cuatro decimales."
            if (textoImporte.isEmpty())
                ilegible(numero, QStringLiteral("Falta el importe."));
            else if (importe.Motivo.isEmpty())
                ilegible(
                    numero,
                    QStringLiteral("El importe %1 no es un importe.").arg(Entre(textoImporte)));
            else
                ilegible(
                    numero,
                    QStringLiteral("El importe %1 %2.").arg(Entre(textoImporte), importe.Motivo));
            continue;
        }
        p.Llamada.Importe = importe.Valor.Valor;
        // A unit written beside the amount outranks the header's. With neither, it stays empty
        // until all lines are read.
        p.Unidad = importe.Valor.Unidad ? importe.Valor.Unidad : cabecera->Unidad;
        for (const int otra : cabecera->Otras)
            p.Llamada.Otros << campo(otra);
        pendientes.append(std::move(p));
    }

    // An amount without a unit is in the header's, else in the first one a value names.
    std::optional<Moneda> unidad = cabecera->Unidad;
    // Only the first named unit is taken. With no unit in the header, "100" followed by "0,27 €"
    // makes the bill, and so the 100 too, euros.
    for (const Pendiente& p : pendientes)
        if (!unidad && p.Unidad)
            unidad = p.Unidad;
    factura.Unidad = unidad.value_or(Moneda::Pesetas);
    factura.Llamadas.reserve(pendientes.size());
    for (Pendiente& p : pendientes) {
        // Each call keeps its own unit, so one bill can hold amounts in both currencies.
        p.Llamada.Unidad = p.Unidad.value_or(factura.Unidad);
        factura.Llamadas.append(std::move(p.Llamada));
    }
    // A list with only unreadable lines is still a result, so that their reasons reach the user.
    if (factura.Llamadas.isEmpty() && factura.Ilegibles.isEmpty())
        return R::Fallo(QStringLiteral("La lista de llamadas está vacía: bajo la cabecera no hay "
                                       "ninguna llamada."));
    return R::Bien(std::move(factura));
}

ResultadoDe<Factura> LectorFactura::Leer(const QString& ruta)
{
    using R = ResultadoDe<Factura>;
    const QFileInfo info(ruta);
    if (!info.exists())
        return R::Fallo(QStringLiteral("No existe el archivo."));
    // Opening a FIFO would wait for a writer, and reading a device would not end.
    if (!info.isFile())
        return R::Fallo(QStringLiteral("No se puede leer: ") +
                        ErroresArchivo::MotivoNoRegular(ruta));
    const auto demasiado = [](qint64 tamano) {
        // Rounded up to whole megabytes: 1048577 bytes are told as 2 MB, so that a file just over
        // the limit does not seem to equal it.
        return R::Fallo(QStringLiteral("Tiene %1 MB, más que ninguna factura (%2 MB como mucho).")
                            .arg((tamano + 1024 * 1024 - 1) / (1024 * 1024))
                            .arg(MaximoBytes / (1024 * 1024)));
    };
    // Spares opening and reading a file already known to be too large.
    if (info.size() > MaximoBytes)
        return demasiado(info.size());
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return R::Fallo(QStringLiteral("No se puede abrir: %1.").arg(archivo.errorString()));
    // Measured again on the open file, which may have been replaced meanwhile.
    const QByteArray bytes = archivo.read(MaximoBytes + 1);
    if (archivo.error() != QFileDevice::NoError)
        return R::Fallo(QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
    // One byte more than the limit was asked for, so a longer result means the file exceeds it.
    // The size told is then that of the part read, not of the whole file.
    if (bytes.size() > MaximoBytes)
        return demasiado(bytes.size());
    return LeerBytes(bytes);
}
