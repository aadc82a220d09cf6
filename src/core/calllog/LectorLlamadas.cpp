// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a call log: the line format, field by field, without a QDate or a QString per field.
// A line as the writer writes it is read in one pass (LineaEscrita); any other, and any that
// is wrong, goes through the tolerant reader of the line format, which alone explains failures.
#include "calllog/ArchivoLlamadas.h"

#include "calllog/LineasRegistro.h"
#include "common/ErroresArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace ArchivoLlamadas {

namespace {

using LineasRegistro::EsEspacio;
using LineasRegistro::FinDeLinea;
using LineasRegistro::MotivoDemasiadoGrande;

struct Cursor
{
    const char* p;
    const char* fin; ///< end of the line, its line break excluded
};

void SaltarEspacios(Cursor& c)
{
    while (c.p < c.fin && EsEspacio(*c.p))
        ++c.p;
}

/** Reads up to `cifras` (at least one) decimal digits. */
bool LeerCifras(const char*& p, const char* fin, int minimo, int maximo, int& valor)
{
    valor = 0;
    int n = 0;
    while (p < fin && n < maximo && *p >= '0' && *p <= '9') {
        valor = valor * 10 + (*p - '0');
        ++p;
        ++n;
    }
    return n >= minimo;
}

bool EsBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

/** Days from 30 December 1899 of a valid Gregorian date (civil-from-days arithmetic). */
qint64 DiasDesdeBase(int anio, int mes, int dia)
{
    const qint64 a = anio - (mes <= 2 ? 1 : 0);
    const qint64 era = (a >= 0 ? a : a - 399) / 400;
    const qint64 anioEra = a - era * 400;
    const qint64 diaAnio = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const qint64 diaEra = anioEra * 365 + anioEra / 4 - anioEra / 100 + diaAnio;
    // 693899: days from 1 March of year 0 to 30 December 1899.
    return era * 146097 + diaEra - 693899;
}

/** A date as days from the base date; QDate is too slow for thirty thousand lines. */
bool LeerFechaTexto(const char*& p, const char* fin, qint64& dias)
{
    static constexpr int DiasMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int anio = 0, mes = 0, dia = 0;
    if (!LeerCifras(p, fin, 4, 4, anio) || p >= fin || *p++ != '-' ||
        !LeerCifras(p, fin, 1, 2, mes) || p >= fin || *p++ != '-' || !LeerCifras(p, fin, 1, 2, dia))
        return false;
    if (anio < 100 || mes < 1 || mes > 12 || dia < 1)
        return false;
    if (dia > DiasMes[mes - 1] + (mes == 2 && EsBisiesto(anio) ? 1 : 0))
        return false;
    dias = DiasDesdeBase(anio, mes, dia);
    return true;
}

bool LeerHoraTexto(const char*& p, const char* fin, int& segundos)
{
    int h = 0, m = 0, s = 0;
    if (!LeerCifras(p, fin, 1, 2, h) || p >= fin || *p++ != ':' || !LeerCifras(p, fin, 2, 2, m))
        return false;
    if (p < fin && *p == ':') {
        ++p;
        if (!LeerCifras(p, fin, 2, 2, s))
            return false;
    }
    if (h > 23 || m > 59 || s > 59)
        return false;
    segundos = h * 3600 + m * 60 + s;
    return true;
}

/** The text between the two "#": a date, a time, or a date, spaces and a time. */
bool ConvertirLiteral(const char* p, const char* fin, ValorFecha& valor)
{
    while (p < fin && EsEspacio(*p))
        ++p;
    while (fin > p && EsEspacio(fin[-1]))
        --fin;
    if (p >= fin)
        return false;
    const char* q = p;
    while (q < fin && *q >= '0' && *q <= '9')
        ++q;
    if (q < fin && *q == ':') {
        int segundos = 0;
        if (!LeerHoraTexto(p, fin, segundos) || p != fin)
            return false;
        valor = ValorFecha::DesdeSegundos(segundos);
        return true;
    }
    qint64 dias = 0;
    if (!LeerFechaTexto(p, fin, dias))
        return false;
    if (p == fin) {
        valor = ValorFecha(static_cast<double>(dias));
        return true;
    }
    if (!EsEspacio(*p))
        return false;
    while (p < fin && EsEspacio(*p))
        ++p;
    int segundos = 0;
    if (!LeerHoraTexto(p, fin, segundos) || p != fin)
        return false;
    // As ValorFecha::DesdeFechaHora: before the base date the fraction still counts from midnight.
    const double fraccion = ValorFecha::DesdeSegundos(segundos).Dias();
    valor = ValorFecha(dias < 0 ? static_cast<double>(dias) - fraccion
                                : static_cast<double>(dias) + fraccion);
    return true;
}

/** An unquoted field: up to the next comma or the end of the line, without trailing spaces. */
QByteArray Campo(Cursor& c)
{
    const char* inicio = c.p;
    const void* coma = std::memchr(c.p, ',', static_cast<size_t>(c.fin - c.p));
    c.p = coma ? static_cast<const char*>(coma) : c.fin;
    const char* final = c.p;
    while (final > inicio && EsEspacio(final[-1]))
        --final;
    return QByteArray::fromRawData(inicio, static_cast<qsizetype>(final - inicio));
}

enum class Entero16 { Correcto, NoEsNumero, FueraDeIntervalo };

/** A whole number, or a decimal one rounded half to even as a 16-bit integer conversion does. */
Entero16 ConvertirSegundos(const QByteArray& texto, qint16& valor)
{
    const char* p = texto.constData();
    const char* fin = p + texto.size();
    bool negativo = false;
    if (p < fin && (*p == '-' || *p == '+'))
        negativo = *p++ == '-';
    qint64 entero = 0;
    int cifras = 0;
    for (; p < fin && *p >= '0' && *p <= '9'; ++p, ++cifras)
        entero = std::min<qint64>(entero * 10 + (*p - '0'), 1000000);
    int primeraDecimal = -1;
    bool restoNoNulo = false;
    if (p < fin && *p == '.') {
        ++p;
        for (; p < fin && *p >= '0' && *p <= '9'; ++p, ++cifras) {
            if (primeraDecimal < 0)
                primeraDecimal = *p - '0';
            else if (*p != '0')
                restoNoNulo = true;
        }
    }
    if (p != fin || cifras == 0)
        return Entero16::NoEsNumero;
    if (primeraDecimal > 5 || (primeraDecimal == 5 && (restoNoNulo || entero % 2 == 1)))
        ++entero;
    const qint64 resultado = negativo ? -entero : entero;
    if (resultado < std::numeric_limits<qint16>::min() ||
        resultado > std::numeric_limits<qint16>::max())
        return Entero16::FueraDeIntervalo;
    valor = static_cast<qint16>(resultado);
    return Entero16::Correcto;
}

/** The file form of an amount; the usual short forms without building a QString. */
std::optional<Dinero> ConvertirImporte(const QByteArray& texto)
{
    const char* p = texto.constData();
    const char* fin = p + texto.size();
    const bool negativo = p < fin && *p == '-';
    if (negativo)
        ++p;
    qint64 entero = 0;
    int cifras = 0;
    for (; p < fin && *p >= '0' && *p <= '9' && cifras < 14; ++p, ++cifras)
        entero = entero * 10 + (*p - '0');
    qint64 fraccion = 0;
    int decimales = 0;
    if (p < fin && *p == '.') {
        ++p;
        for (; p < fin && *p >= '0' && *p <= '9' && decimales < 4; ++p, ++decimales)
            fraccion = fraccion * 10 + (*p - '0');
    }
    if (p != fin || cifras + decimales == 0) {
        // Signs, long numbers, rounding: the full reader, on a copy kept on the stack.
        QVarLengthArray<char16_t, 64> letras(texto.size());
        std::transform(texto.cbegin(), texto.cend(), letras.begin(),
                       [](char c) { return char16_t(static_cast<unsigned char>(c)); });
        return Dinero::DesdeTextoArchivo(QStringView(letras.constData(), letras.size()));
    }
    for (int d = decimales; d < 4; ++d)
        fraccion *= 10;
    const qint64 valor = entero * 10000 + fraccion;
    return Dinero::DesdeDiezmilesimas(negativo ? -valor : valor);
}

/** The value of the two decimal digits at p, or -1. */
inline int DosCifras(const char* p)
{
    const unsigned decenas = static_cast<unsigned char>(p[0]) - unsigned('0');
    const unsigned unidades = static_cast<unsigned char>(p[1]) - unsigned('0');
    return decenas <= 9 && unidades <= 9 ? int(decenas * 10 + unidades) : -1;
}

/** "HH:MM:SS" at p as seconds after midnight, or -1. */
inline int HoraEscrita(const char* p)
{
    if (p[2] != ':' || p[5] != ':')
        return -1;
    const int h = DosCifras(p), m = DosCifras(p + 3), s = DosCifras(p + 6);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

/**
 * The texts of the tariff names of one read. In a log a few names take turns, so the last ones
 * seen are kept, and the calls of one name share one text instead of allocating a copy each.
 */
class TarifasVistas
{
public:
    /** The text of the name if it is one of those kept, or null. */
    const QString* Buscar(const char* nombre, qsizetype largo) const
    {
        const quint32 clave = Clave(nombre, largo);
        for (int i = 0; i < m_Cuantas; ++i) {
            if (m_Vistas[i].Clave == clave && Igual(m_Vistas[i], nombre, largo))
                return &m_Vistas[i].Texto;
        }
        return nullptr;
    }

    const QString& Texto(const char* nombre, qsizetype largo)
    {
        if (const QString* vista = Buscar(nombre, largo))
            return *vista;
        Vista& sitio = m_Vistas[m_Cuantas < Guardadas ? m_Cuantas++ : m_Reemplazo++ % Guardadas];
        sitio.Clave = Clave(nombre, largo);
        sitio.Texto = QString::fromLatin1(nombre, largo);
        if (largo <= LargoCopiado)
            std::memcpy(sitio.Bytes, nombre, static_cast<size_t>(largo));
        return sitio.Texto;
    }

private:
    static constexpr int Guardadas = 8;
    static constexpr qsizetype LargoCopiado = 32;

    struct Vista
    {
        quint32 Clave = 0;
        char Bytes[LargoCopiado]; ///< the name, when it is no longer than this
        QString Texto;
    };

    /** Length, first and last byte: enough to tell apart the few names of one log. */
    static quint32 Clave(const char* nombre, qsizetype largo)
    {
        if (largo == 0)
            return 0;
        return quint32(largo) ^ quint32(static_cast<unsigned char>(nombre[0])) << 16 ^
               quint32(static_cast<unsigned char>(nombre[largo - 1])) << 24;
    }

    static bool Igual(const Vista& vista, const char* nombre, qsizetype largo)
    {
        if (vista.Texto.size() != largo)
            return false;
        if (largo <= LargoCopiado)
            return std::memcmp(vista.Bytes, nombre, static_cast<size_t>(largo)) == 0;
        const QChar* letras = vista.Texto.constData();
        for (qsizetype i = 0; i < largo; ++i) {
            if (letras[i].unicode() != static_cast<unsigned char>(nombre[i]))
                return false;
        }
        return true;
    }

    Vista m_Vistas[Guardadas];
    int m_Cuantas = 0;
    int m_Reemplazo = 0;
};

/**
 * The form in which the writer writes a line, read in one pass:
 *   #AAAA-MM-DD#,#HH:MM:SS#,#HH:MM:SS#,-123,-45.6789,"Provincial" and CR LF, LF or the end,
 * each literal as a date, a time, or a date, one space and a time. Leer() gives false, and
 * leaves the line to the tolerant reader, wherever the line is written otherwise or does not
 * convert; where it gives true, the tolerant reader would have read the same call.
 */
class LineaEscrita
{
public:
    explicit LineaEscrita(TarifasVistas& tarifas)
        : m_Tarifas(tarifas)
    {}

    /** Reads the line at p into llamada and moves p to the next line. */
    bool Leer(const char*& p, const char* fin, Llamada& llamada)
    {
        const char* q = p;
        if (!Literal(q, fin, llamada.Fecha) || !Literal(q, fin, llamada.Hora) ||
            !Literal(q, fin, llamada.Duracion) || !Segundos(q, fin, llamada.Segundos) ||
            !Importe(q, fin, llamada.Importe))
            return false;
        if (q >= fin || *q != '"')
            return false;
        const char* nombre = ++q;
        const auto* cierre =
            static_cast<const char*>(std::memchr(nombre, '"', static_cast<size_t>(fin - nombre)));
        if (!cierre || cierre - nombre > LargoMaximoTarifa)
            return false;
        const qsizetype largo = cierre - nombre;
        q = cierre + 1;
        if (q < fin && *q != '\r' && *q != '\n')
            return false;
        // The quote found may be on a later line; a name kept has no line break.
        const QString* tarifa = m_Tarifas.Buscar(nombre, largo);
        if (!tarifa) {
            if (std::find_if(nombre, cierre, [](char c) { return c == '\r' || c == '\n'; }) !=
                cierre)
                return false;
            tarifa = &m_Tarifas.Texto(nombre, largo);
        }
        // A copy and a move: QString's copy assignment is not inline.
        llamada.Tarifa = QString(*tarifa);
        if (q < fin && *q == '\r')
            ++q;
        if (q < fin && *q == '\n')
            ++q;
        p = q;
        return true;
    }

private:
    /** A literal and the comma after it. */
    bool Literal(const char*& p, const char* fin, ValorFecha& valor)
    {
        // The shortest is #HH:MM:SS#, and the longest #AAAA-MM-DD HH:MM:SS#,
        if (fin - p < 11 || p[0] != '#')
            return false;
        if (p[3] == ':') {
            const int segundos = HoraEscrita(p + 1);
            if (segundos < 0 || p[9] != '#' || p[10] != ',')
                return false;
            valor = ValorFecha::DesdeSegundos(segundos);
            p += 11;
            return true;
        }
        qint64 dias = 0;
        if (fin - p < 13 || !Fecha(p + 1, dias))
            return false;
        if (p[11] == '#') {
            if (p[12] != ',')
                return false;
            valor = ValorFecha(static_cast<double>(dias));
            p += 13;
            return true;
        }
        if (fin - p < 22 || p[11] != ' ' || p[20] != '#' || p[21] != ',')
            return false;
        const int segundos = HoraEscrita(p + 12);
        if (segundos < 0)
            return false;
        // As ValorFecha::DesdeFechaHora: before the base date the fraction still counts from
        // midnight.
        const double fraccion = ValorFecha::DesdeSegundos(segundos).Dias();
        valor = ValorFecha(dias < 0 ? static_cast<double>(dias) - fraccion
                                    : static_cast<double>(dias) + fraccion);
        p += 22;
        return true;
    }

    /** "AAAA-MM-DD" at p, a valid date of year 100 or later. Most calls share the day of the
     * call before them. */
    bool Fecha(const char* p, qint64& dias)
    {
        if (m_HayDia && std::memcmp(p, m_Dia, sizeof m_Dia) == 0) {
            dias = m_Dias;
            return true;
        }
        static constexpr int DiasMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int siglo = DosCifras(p), anioDelSiglo = DosCifras(p + 2);
        if (siglo < 1 || anioDelSiglo < 0 || p[4] != '-' || p[7] != '-')
            return false;
        const int anio = siglo * 100 + anioDelSiglo;
        const int mes = DosCifras(p + 5), dia = DosCifras(p + 8);
        if (mes < 1 || mes > 12 || dia < 1 ||
            dia > DiasMes[mes - 1] + (mes == 2 && EsBisiesto(anio) ? 1 : 0))
            return false;
        dias = DiasDesdeBase(anio, mes, dia);
        std::memcpy(m_Dia, p, sizeof m_Dia);
        m_Dias = dias;
        m_HayDia = true;
        return true;
    }

    /** Whole seconds of a 16-bit integer and the comma after them. */
    static bool Segundos(const char*& p, const char* fin, qint16& valor)
    {
        const char* q = p;
        const bool negativo = q < fin && *q == '-';
        if (negativo)
            ++q;
        const char* cifras = q;
        int entero = 0;
        for (; q < fin && q - cifras < 5 && *q >= '0' && *q <= '9'; ++q)
            entero = entero * 10 + (*q - '0');
        if (q == cifras || q >= fin || *q != ',')
            return false;
        entero = negativo ? -entero : entero;
        if (entero < std::numeric_limits<qint16>::min() ||
            entero > std::numeric_limits<qint16>::max())
            return false;
        valor = static_cast<qint16>(entero);
        p = q + 1;
        return true;
    }

    /** An amount with at most fourteen whole digits and four decimals, and the comma after it.
     */
    static bool Importe(const char*& p, const char* fin, Dinero& valor)
    {
        const char* q = p;
        const bool negativo = q < fin && *q == '-';
        if (negativo)
            ++q;
        const char* cifras = q;
        qint64 entero = 0;
        for (; q < fin && q - cifras < 14 && *q >= '0' && *q <= '9'; ++q)
            entero = entero * 10 + (*q - '0');
        bool hayCifras = q != cifras;
        qint64 fraccion = 0;
        int decimales = 0;
        if (q < fin && *q == '.') {
            for (++q; q < fin && decimales < 4 && *q >= '0' && *q <= '9'; ++q, ++decimales)
                fraccion = fraccion * 10 + (*q - '0');
            hayCifras = hayCifras || decimales > 0;
        }
        if (!hayCifras || q >= fin || *q != ',')
            return false;
        static constexpr qint64 Escala[] = {10000, 1000, 100, 10, 1};
        const qint64 diezmilesimas = entero * 10000 + fraccion * Escala[decimales];
        valor = Dinero::DesdeDiezmilesimas(negativo ? -diezmilesimas : diezmilesimas);
        p = q + 1;
        return true;
    }

    TarifasVistas& m_Tarifas;
    char m_Dia[10] = {};
    qint64 m_Dias = 0;
    bool m_HayDia = false;
};

/** Why a field does not convert, by field: each name with its own agreement. */
const char* const NoValidos[] = {
    "la fecha «%1» no es válida.",    "la hora «%1» no es válida.",
    "la duración «%1» no es válida.", "los segundos «%1» no son válidos.",
    "el importe «%1» no es válido.",  "la tarifa «%1» no es válida."};

/** Reads the lines of a log, all of them at once or a piece of the file at a time. */
class Lector
{
public:
    /** tamano: the size of the whole log, for the room the list takes at once. */
    explicit Lector(qint64 tamano)
    {
        m_Resultado.Lista.reserve(std::min<qint64>(tamano / 40 + 1, MaximoLlamadas));
    }

    /**
     * Reads the lines of [p, fin): the rest of the log, or a piece of it that ends with a line
     * feed, so that no line end is split. False, with the failure kept, at the first line
     * that does not read.
     */
    bool Leer(const char* p, const char* fin)
    {
        Llamadas& lista = m_Resultado.Lista;
        while (p < fin) {
            ++m_Linea;
            if (*p == '#' && lista.size() < MaximoLlamadas) {
                if (m_Escrita.Leer(p, fin, lista.emplace_back()))
                    continue;
                lista.removeLast();
            }
            const char* finLinea = FinDeLinea(p, fin);
            Cursor c{p, finLinea};
            SaltarEspacios(c);
            if (c.p < c.fin) {
                if (lista.size() >= MaximoLlamadas) {
                    Fallo(QStringLiteral("El archivo tiene más de %1 llamadas y no se puede "
                                         "abrir entero.")
                              .arg(MaximoLlamadas));
                    return false;
                }
                if (!LeerLinea(c, lista.emplace_back()))
                    return false;
            }
            p = finLinea;
            if (p < fin && *p == '\r')
                ++p;
            if (p < fin && *p == '\n')
                ++p;
        }
        return true;
    }

    /** The calls read, or the failure. */
    Lectura Resultado() &&
    {
        if (m_Resultado.Motivo.isEmpty()) {
            m_Resultado.Correcta = true;
            m_Resultado.Linea = 0;
        }
        return std::move(m_Resultado);
    }

private:
    void Fallo(const QString& motivo)
    {
        m_Resultado.Correcta = false;
        m_Resultado.Lista.clear();
        m_Resultado.Linea = m_Linea;
        m_Resultado.Motivo = QStringLiteral("Línea %1: %2").arg(m_Linea).arg(motivo);
    }

    bool Incompleta()
    {
        Fallo(QStringLiteral("la llamada está incompleta (tiene menos de seis campos)."));
        return false;
    }

    bool NoConvierte(int campo, const char* inicio, const char* final)
    {
        Fallo(QString::fromUtf8(NoValidos[campo])
                  .arg(QString::fromLatin1(inicio, static_cast<qsizetype>(final - inicio))));
        return false;
    }

    /** Moves past the comma that ends a field; false at the end of the line. */
    static bool Separador(Cursor& c)
    {
        SaltarEspacios(c);
        if (c.p < c.fin && *c.p == ',') {
            ++c.p;
            return true;
        }
        return false;
    }

    bool LeerFecha(Cursor& c, int campo, ValorFecha& valor)
    {
        SaltarEspacios(c);
        const char* inicio = c.p;
        if (c.p >= c.fin || *c.p != '#') {
            const QByteArray texto = Campo(c);
            return NoConvierte(campo, texto.constData(), texto.constData() + texto.size());
        }
        const void* cierre = std::memchr(c.p + 1, '#', static_cast<size_t>(c.fin - c.p - 1));
        if (!cierre)
            return NoConvierte(campo, inicio, c.fin);
        const char* final = static_cast<const char*>(cierre);
        if (!ConvertirLiteral(c.p + 1, final, valor))
            return NoConvierte(campo, inicio, final + 1);
        c.p = final + 1;
        SaltarEspacios(c);
        if (c.p < c.fin && *c.p != ',')
            return NoConvierte(campo, inicio, c.fin);
        return true;
    }

    bool LeerLinea(Cursor& c, Llamada& llamada)
    {
        if (!LeerFecha(c, 0, llamada.Fecha))
            return false;
        if (!Separador(c))
            return Incompleta();
        if (!LeerFecha(c, 1, llamada.Hora))
            return false;
        if (!Separador(c))
            return Incompleta();
        if (!LeerFecha(c, 2, llamada.Duracion))
            return false;
        if (!Separador(c))
            return Incompleta();

        SaltarEspacios(c);
        const QByteArray segundos = Campo(c);
        switch (ConvertirSegundos(segundos, llamada.Segundos)) {
        case Entero16::Correcto:
            break;
        case Entero16::NoEsNumero:
            return NoConvierte(3, segundos.constData(), segundos.constData() + segundos.size());
        case Entero16::FueraDeIntervalo:
            Fallo(QStringLiteral("los segundos %1 están fuera del intervalo −32 768 … 32 767.")
                      .arg(QString::fromLatin1(segundos)));
            return false;
        }
        if (!Separador(c))
            return Incompleta();

        SaltarEspacios(c);
        const QByteArray importe = Campo(c);
        const auto dinero = ConvertirImporte(importe);
        if (!dinero)
            return NoConvierte(4, importe.constData(), importe.constData() + importe.size());
        llamada.Importe = *dinero;
        if (!Separador(c))
            return Incompleta();

        SaltarEspacios(c);
        QByteArray tarifa;
        if (c.p < c.fin && *c.p == '"') {
            const char* inicio = c.p + 1;
            const void* cierre = std::memchr(inicio, '"', static_cast<size_t>(c.fin - inicio));
            if (!cierre) {
                Fallo(QStringLiteral("falta la comilla que cierra la tarifa."));
                return false;
            }
            const char* final = static_cast<const char*>(cierre);
            tarifa = QByteArray::fromRawData(inicio, static_cast<qsizetype>(final - inicio));
            c.p = final + 1;
            SaltarEspacios(c);
            if (c.p < c.fin && *c.p != ',') {
                Fallo(QStringLiteral("hay texto después de la tarifa."));
                return false;
            }
        } else {
            tarifa = Campo(c);
        }
        if (c.p < c.fin) {
            Fallo(QStringLiteral("la línea tiene más de seis campos."));
            return false;
        }
        if (tarifa.size() > LargoMaximoTarifa) {
            Fallo(QStringLiteral("la tarifa tiene más de %1 caracteres.").arg(LargoMaximoTarifa));
            return false;
        }
        llamada.Tarifa = QString(m_Tarifas.Texto(tarifa.constData(), tarifa.size()));
        return true;
    }

    Lectura m_Resultado;
    int m_Linea = 0;
    TarifasVistas m_Tarifas;
    LineaEscrita m_Escrita{m_Tarifas};
};

// Small enough for the heap to keep it between reads, large enough for few system calls.
constexpr qsizetype TamanoTrozo = 64 * 1024;

Lectura FalloLectura(const QString& ruta, const QString& motivo)
{
    Lectura lectura;
    lectura.Archivo = ruta;
    lectura.Motivo = motivo;
    return lectura;
}

} // namespace

Lectura LeerBytes(const QByteArray& bytes)
{
    Lector lector(bytes.size());
    lector.Leer(bytes.constData(), bytes.constData() + bytes.size());
    return std::move(lector).Resultado();
}

Lectura Leer(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists())
        return FalloLectura(ruta, QStringLiteral("No existe el archivo."));
    // Opening a FIFO would wait for a writer, and reading a device would not end.
    if (!info.isFile())
        return FalloLectura(ruta, QStringLiteral("No se puede leer: ") +
                                      ErroresArchivo::MotivoNoRegular(ruta));
    if (info.size() > MaximoBytesArchivo)
        return FalloLectura(ruta, MotivoDemasiadoGrande(info.size()));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FalloLectura(ruta,
                            QStringLiteral("No se puede abrir: %1.").arg(archivo.errorString()));
    // Measured again on the open file: it may have been replaced meanwhile. What is appended
    // later is not read.
    const qint64 tamano = archivo.size();
    if (tamano > MaximoBytesArchivo)
        return FalloLectura(ruta, MotivoDemasiadoGrande(tamano));

    // A piece at a time into one small buffer, which the heap gives again read after read,
    // instead of the whole file into fresh pages that the system must first hand over.
    Lector lector(tamano);
    QByteArray trozo(TamanoTrozo, Qt::Uninitialized);
    qsizetype pendientes = 0; // the start of a line whose end is not read yet
    qint64 leidos = 0;
    bool correcta = true;
    while (correcta && leidos < tamano) {
        if (pendientes == trozo.size()) // a line longer than the buffer
            trozo.resize(trozo.size() * 2);
        const qint64 n = archivo.read(trozo.data() + pendientes,
                                      std::min<qint64>(trozo.size() - pendientes, tamano - leidos));
        if (n < 0)
            return FalloLectura(ruta,
                                QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
        if (n == 0)
            break;
        leidos += n;
        const char* inicio = trozo.constData();
        const char* fin = inicio + pendientes + n;
        const char* corte = fin;
        while (corte > inicio && corte[-1] != '\n')
            --corte;
        correcta = lector.Leer(inicio, corte);
        pendientes = fin - corte;
        std::memmove(trozo.data(), corte, static_cast<size_t>(pendientes));
    }
    if (correcta)
        lector.Leer(trozo.constData(), trozo.constData() + pendientes);
    archivo.close();
    Lectura lectura = std::move(lector).Resultado();
    lectura.Archivo = ruta;
    if (!lectura.Correcta)
        lectura.Motivo = QStringLiteral("Está dañado. %1").arg(lectura.Motivo);
    return lectura;
}

} // namespace ArchivoLlamadas
