// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a call log: the line format, field by field, without a QDate or a QString per field.
#include "calllog/ArchivoLlamadas.h"

#include "calllog/LineasRegistro.h"
#include "common/ErroresArchivo.h"

#include <QFile>
#include <QFileInfo>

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
    if (p != fin || cifras + decimales == 0) // signs, long numbers, rounding: the full reader
        return Dinero::DesdeTextoArchivo(QString::fromLatin1(texto));
    for (int d = decimales; d < 4; ++d)
        fraccion *= 10;
    const qint64 valor = entero * 10000 + fraccion;
    return Dinero::DesdeDiezmilesimas(negativo ? -valor : valor);
}

/** Why a field does not convert, by field: each name with its own agreement. */
const char* const NoValidos[] = {
    "la fecha «%1» no es válida.",    "la hora «%1» no es válida.",
    "la duración «%1» no es válida.", "los segundos «%1» no son válidos.",
    "el importe «%1» no es válido.",  "la tarifa «%1» no es válida."};

class Lector
{
public:
    explicit Lector(const QByteArray& bytes)
        : m_Bytes(bytes)
    {}

    Lectura Leer()
    {
        const char* p = m_Bytes.constData();
        const char* fin = p + m_Bytes.size();
        m_Resultado.Lista.reserve(std::min<qsizetype>(m_Bytes.size() / 40 + 1, MaximoLlamadas));
        while (p < fin) {
            ++m_Linea;
            const char* finLinea = FinDeLinea(p, fin);
            Cursor c{p, finLinea};
            SaltarEspacios(c);
            if (c.p < c.fin) {
                if (m_Resultado.Lista.size() >= MaximoLlamadas)
                    return Fallo(QStringLiteral("El archivo tiene más de %1 llamadas y no se puede "
                                                "abrir entero.")
                                     .arg(MaximoLlamadas));
                Llamada llamada;
                if (!LeerLinea(c, llamada))
                    return m_Resultado;
                m_Resultado.Lista.append(std::move(llamada));
            }
            p = finLinea;
            if (p < fin && *p == '\r')
                ++p;
            if (p < fin && *p == '\n')
                ++p;
        }
        m_Resultado.Correcta = true;
        m_Resultado.Linea = 0;
        return std::move(m_Resultado);
    }

private:
    Lectura Fallo(const QString& motivo)
    {
        m_Resultado.Correcta = false;
        m_Resultado.Lista.clear();
        m_Resultado.Linea = m_Linea;
        m_Resultado.Motivo = QStringLiteral("Línea %1: %2").arg(m_Linea).arg(motivo);
        return m_Resultado;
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
        // Most lines name one of three tariffs: share the text instead of copying it.
        if (tarifa != m_UltimaTarifaBytes) {
            m_UltimaTarifaBytes = QByteArray(tarifa.constData(), tarifa.size());
            m_UltimaTarifa = QString::fromLatin1(m_UltimaTarifaBytes);
        }
        llamada.Tarifa = m_UltimaTarifa;
        return true;
    }

    const QByteArray& m_Bytes;
    Lectura m_Resultado;
    int m_Linea = 0;
    QByteArray m_UltimaTarifaBytes;
    QString m_UltimaTarifa;
};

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
    return Lector(bytes).Leer();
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
    if (!archivo.open(QIODevice::ReadOnly))
        return FalloLectura(ruta,
                            QStringLiteral("No se puede abrir: %1.").arg(archivo.errorString()));
    // Measured again on the open file: it may have been replaced meanwhile.
    if (archivo.size() > MaximoBytesArchivo)
        return FalloLectura(ruta, MotivoDemasiadoGrande(archivo.size()));
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        return FalloLectura(ruta,
                            QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
    archivo.close();
    if (bytes.size() > MaximoBytesArchivo)
        return FalloLectura(ruta, MotivoDemasiadoGrande(bytes.size()));
    Lectura lectura = LeerBytes(bytes);
    lectura.Archivo = ruta;
    if (!lectura.Correcta)
        lectura.Motivo = QStringLiteral("Está dañado. %1").arg(lectura.Motivo);
    return lectura;
}

} // namespace ArchivoLlamadas
