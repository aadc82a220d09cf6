// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"

#include "calllog/CerrojoRegistro.h"
#include "common/Disco.h"
#include "common/ErroresArchivo.h"
#include "common/ErroresInyectados.h"
#include "common/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ArchivoLlamadas {

namespace {

// Day numbers (from 30/12/1899) of the first and the last day a date literal can hold.
constexpr double PrimerDia = -657434.0; // 1 January 100
constexpr double UltimoDia = 2958465.0; // 31 December 9999

using Operacion = ErroresInyectados::Operacion;

// ---------------------------------------------------------------- reading

struct Cursor
{
    const char* p;
    const char* fin; ///< end of the line, its line break excluded
};

bool EsEspacio(char c)
{
    return c == ' ' || c == '\t';
}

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

/** The first CR or LF from p on, or fin. */
const char* FinDeLinea(const char* p, const char* fin)
{
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(fin - p));
    const char* final = lf ? static_cast<const char*>(lf) : fin;
    const void* cr = std::memchr(p, '\r', static_cast<size_t>(final - p));
    return cr ? static_cast<const char*>(cr) : final;
}

const char* const NombresCampos[] = {"la fecha",     "la hora",    "la duración",
                                     "los segundos", "el importe", "la tarifa"};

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
        Fallo(QStringLiteral("%1 «%2» no es válida.")
                  .arg(QString::fromUtf8(NombresCampos[campo]),
                       QString::fromLatin1(inicio, static_cast<qsizetype>(final - inicio))));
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

// ---------------------------------------------------------------- writing

/** The fixed-width part of a line, built in place: a QByteArray append per digit is slow. */
class Texto
{
public:
    void Caracter(char c) { m_Bytes[m_Largo++] = c; }
    void Cadena(const char* c)
    {
        while (*c)
            Caracter(*c++);
    }
    void Cifras(quint64 n, int minimo)
    {
        char cifras[20];
        int k = 0;
        do {
            cifras[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        for (int i = k; i < minimo; ++i)
            Caracter('0');
        while (k > 0)
            Caracter(cifras[--k]);
    }
    void Entero(qint64 n)
    {
        if (n < 0)
            Caracter('-');
        Cifras(n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n), 1);
    }
    /** The file form of an amount, as Dinero::TextoArchivo writes it. */
    void Importe(Dinero importe)
    {
        const qint64 d = importe.Diezmilesimas();
        const quint64 magnitud = d < 0 ? 0 - static_cast<quint64>(d) : static_cast<quint64>(d);
        if (d < 0)
            Caracter('-');
        Cifras(magnitud / 10000, 1);
        quint64 fraccion = magnitud % 10000;
        if (fraccion == 0)
            return;
        int cifras = 4;
        while (fraccion % 10 == 0) {
            fraccion /= 10;
            --cifras;
        }
        Caracter('.');
        Cifras(fraccion, cifras);
    }
    void Hora(int segundos)
    {
        Cifras(static_cast<quint64>(segundos / 3600), 2);
        Caracter(':');
        Cifras(static_cast<quint64>(segundos % 3600 / 60), 2);
        Caracter(':');
        Cifras(static_cast<quint64>(segundos % 60), 2);
    }

    const char* Datos() const { return m_Bytes; }
    qsizetype Largo() const { return m_Largo; }

private:
    char m_Bytes[128]; // three literals of 21, a 16-bit number, an amount of 21 and separators
    qsizetype m_Largo = 0;
};

/** A date literal; cero is the text of the value zero in this field. */
bool EscribirLiteral(Texto& salida, ValorFecha valor, const char* cero, QString* motivo,
                     const char* campo)
{
    const double dias = valor.Dias();
    const auto fueraDeRango = [&] {
        if (motivo)
            *motivo = QStringLiteral("%1 de la llamada está fuera de las fechas que admite el "
                                     "archivo (años 100 a 9999).")
                          .arg(QString::fromUtf8(campo));
        return false;
    };
    if (!std::isfinite(dias) || dias < PrimerDia - 1.0 || dias >= UltimoDia + 1.0)
        return fueraDeRango();
    const bool conFecha = valor.TieneFecha();
    const int segundos = valor.SegundosDelDia();
    if (!conFecha && segundos == 0) {
        salida.Cadena(cero);
        return true;
    }
    salida.Caracter('#');
    if (conFecha) {
        const QDate fecha = valor.Fecha();
        if (fecha.year() < 100 || fecha.year() > 9999)
            return fueraDeRango();
        salida.Cifras(static_cast<quint64>(fecha.year()), 4);
        salida.Caracter('-');
        salida.Cifras(static_cast<quint64>(fecha.month()), 2);
        salida.Caracter('-');
        salida.Cifras(static_cast<quint64>(fecha.day()), 2);
        if (segundos != 0)
            salida.Caracter(' ');
    }
    if (segundos != 0 || !conFecha)
        salida.Hora(segundos);
    salida.Caracter('#');
    return true;
}

bool CodificarEn(QByteArray& salida, const Llamada& llamada, QString* motivo)
{
    for (const QChar c : llamada.Tarifa) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            c.unicode() > 0xFF) {
            if (motivo)
                *motivo = QStringLiteral("La tarifa «%1» no se puede guardar: no puede contener "
                                         "comillas, saltos de línea ni caracteres como «%2».")
                              .arg(llamada.Tarifa, c == QLatin1Char('\r') || c == QLatin1Char('\n')
                                                       ? QStringLiteral("↵")
                                                       : QString(c));
            return false;
        }
    }
    if (llamada.Tarifa.size() > LargoMaximoTarifa) {
        if (motivo)
            *motivo = QStringLiteral("La tarifa tiene %1 caracteres y no se puede guardar: no "
                                     "puede tener más de %2.")
                          .arg(llamada.Tarifa.size())
                          .arg(LargoMaximoTarifa);
        return false;
    }
    // A length of a day or more does not fit a time of day; the grid shows the longest one.
    ValorFecha duracion = llamada.Duracion;
    if (duracion.TieneFecha() && duracion.Dias() > 0.0)
        duracion = ValorFecha::DesdeSegundos(86399);
    Texto linea;
    if (!EscribirLiteral(linea, llamada.Fecha, "#1899-12-30#", motivo, "La fecha"))
        return false;
    linea.Caracter(',');
    if (!EscribirLiteral(linea, llamada.Hora, "#00:00:00#", motivo, "La hora"))
        return false;
    linea.Caracter(',');
    if (!EscribirLiteral(linea, duracion, "#00:00:00#", motivo, "La duración"))
        return false;
    linea.Caracter(',');
    linea.Entero(llamada.Segundos);
    linea.Caracter(',');
    linea.Importe(llamada.Importe);
    linea.Cadena(",\"");
    salida.append(linea.Datos(), linea.Largo());
    const qsizetype inicio = salida.size();
    salida.resize(inicio + llamada.Tarifa.size());
    char* tarifa = salida.data() + inicio;
    for (const QChar c : llamada.Tarifa)
        *tarifa++ = static_cast<char>(c.unicode());
    salida.append("\"\r\n", 3);
    return true;
}

/**
 * Writes all of bytes straight to the descriptor, past any buffer, so that a
 * failure is known at once with its errno: 0, or the errno.
 */
int EscribirDescriptor(QFileDevice& archivo, const QByteArray& bytes, const QString& ruta)
{
    qsizetype largo = bytes.size();
    const int inyectado = ErroresInyectados::Error(Operacion::Escritura, ruta);
    if (inyectado != 0)
        largo /= 2; // a device that fails half way
#ifdef Q_OS_UNIX
    const char* p = bytes.constData();
    while (largo > 0) {
        const ssize_t n = ::write(archivo.handle(), p, static_cast<size_t>(largo));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        p += n;
        largo -= n;
    }
#else
    if (archivo.write(bytes.constData(), largo) != largo || !archivo.flush())
        return EIO;
#endif
    return inyectado;
}

int SincronizarDescriptor(QFileDevice& archivo, const QString& ruta)
{
    if (const int inyectado = ErroresInyectados::Error(Operacion::Sincronizacion, ruta))
        return inyectado;
#ifdef Q_OS_UNIX
    return ::fsync(archivo.handle()) == 0 ? 0 : errno;
#else
    return archivo.flush() ? 0 : EIO;
#endif
}

/** Cuts the file back on its descriptor: QFileDevice::resize would first flush what failed. */
void Recortar(QFileDevice& archivo, qint64 tamano)
{
#ifdef Q_OS_UNIX
    while (::ftruncate(archivo.handle(), static_cast<off_t>(tamano)) != 0 && errno == EINTR) {
    }
    ::fsync(archivo.handle());
#else
    archivo.resize(tamano);
#endif
}

Escritura Fallo(const QString& ruta, const QString& motivo)
{
    return Escritura{false, ruta, motivo};
}

/** Whether ruta, followed through its links, is a regular file or nothing at all. */
bool SePuedeReemplazar(const QString& ruta)
{
    const QFileInfo info(ruta);
    return !info.exists() || info.isFile();
}

const QString Intacto = QStringLiteral(" El archivo anterior sigue intacto.");

Escritura EscribirBytes(const QString& ruta, const QByteArray& bytes)
{
    if (!SePuedeReemplazar(ruta))
        return Fallo(ruta, QStringLiteral("No se puede reemplazar: ") +
                               ErroresArchivo::MotivoNoRegular(ruta));
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return Fallo(ruta, QStringLiteral("No se puede crear: %1.").arg(archivo.errorString()));
    int error = EscribirDescriptor(archivo, bytes, ruta);
    if (error == 0)
        error = SincronizarDescriptor(archivo, ruta);
    if (error == 0)
        error = ErroresInyectados::Error(Operacion::Renombrado, ruta);
    if (error != 0) {
        archivo.cancelWriting();
        return Fallo(ruta, ErroresArchivo::Motivo(error) + Intacto);
    }
    // Another link may have been put in its place meanwhile: QSaveFile would rename over it.
    if (!SePuedeReemplazar(ruta)) {
        archivo.cancelWriting();
        return Fallo(ruta, QStringLiteral("No se puede reemplazar: ") +
                               ErroresArchivo::MotivoNoRegular(ruta));
    }
    if (!archivo.commit())
        return Fallo(ruta, archivo.errorString() + QLatin1Char('.') + Intacto);
    Disco::SincronizarCarpetaDe(ruta);
    return Escritura{true, QString(), QString()};
}

/** The lines that hold a call, as the reader counts them. */
qsizetype ContarLineas(const QByteArray& bytes)
{
    qsizetype lineas = 0;
    bool conTexto = false;
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') {
            lineas += conTexto ? 1 : 0;
            conTexto = false;
        } else if (!EsEspacio(c)) {
            conTexto = true;
        }
    }
    return lineas + (conTexto ? 1 : 0);
}

} // namespace

Lectura LeerBytes(const QByteArray& bytes)
{
    return Lector(bytes).Leer();
}

QString Lectura::Mensaje(const QString& texto) const
{
    return ErroresArchivo::Mensaje(texto, Archivo, Motivo);
}

QString Escritura::Mensaje(const QString& texto) const
{
    return ErroresArchivo::Mensaje(texto, Archivo, Motivo);
}

namespace {

Lectura FalloLectura(const QString& ruta, const QString& motivo)
{
    Lectura lectura;
    lectura.Archivo = ruta;
    lectura.Motivo = motivo;
    return lectura;
}

QString MotivoDemasiadoGrande(qint64 tamano)
{
    return QStringLiteral("Tiene %1 bytes, más de los %2 que puede ocupar un archivo de %3 "
                          "llamadas: no es un archivo de llamadas.")
        .arg(tamano)
        .arg(MaximoBytesArchivo)
        .arg(MaximoLlamadas);
}

/** Where the last line begins: past the last line break, or the size when the file ends in one. */
qsizetype InicioUltimaLinea(const QByteArray& bytes)
{
    qsizetype i = bytes.size();
    while (i > 0 && bytes.at(i - 1) != '\n' && bytes.at(i - 1) != '\r')
        --i;
    return i;
}

/**
 * Saves the torn last line of the log ruta, byte for byte, into a new file
 * beside it ("<log>.linea-cortada-AAAAMMDD-HHMMSS", never over another one) and
 * puts it on disk. Escritura::Archivo names the new file when it succeeds.
 */
Escritura ApartarLineaCortada(const QString& ruta, const QByteArray& linea)
{
    const QString base = ruta + QStringLiteral(".linea-cortada-") +
                         Reloj::Actual().Ahora().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nombre = base;
    for (int n = 2;; ++n) {
        QFile aparte(nombre);
        if (aparte.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            int error = EscribirDescriptor(aparte, linea, nombre);
            if (error == 0)
                error = SincronizarDescriptor(aparte, nombre);
            if (error != 0) {
                aparte.close();
                QFile::remove(nombre);
                return Fallo(ruta, QStringLiteral("Su última línea está cortada y no se ha "
                                                  "podido apartar en «%1»: %2 La llamada no se "
                                                  "ha guardado y el archivo sigue como estaba.")
                                       .arg(QDir::toNativeSeparators(nombre),
                                            ErroresArchivo::Motivo(error)));
            }
            aparte.close();
            Disco::SincronizarCarpetaDe(nombre);
            return Escritura{true, nombre, QString()};
        }
        if (!QFileInfo::exists(nombre) || n > 1000)
            return Fallo(ruta, QStringLiteral("Su última línea está cortada y no se ha podido "
                                              "apartar en «%1»: %2. La llamada no se ha "
                                              "guardado y el archivo sigue como estaba.")
                                   .arg(QDir::toNativeSeparators(nombre), aparte.errorString()));
        nombre = base + QLatin1Char('.') + QString::number(n);
    }
}

} // namespace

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

std::optional<QByteArray> CodificarLinea(const Llamada& llamada, QString* motivo)
{
    QByteArray linea;
    linea.reserve(64);
    if (!CodificarEn(linea, llamada, motivo))
        return std::nullopt;
    return linea;
}

std::optional<QByteArray> Codificar(const Llamadas& lista, QString* motivo)
{
    if (lista.size() > MaximoLlamadas) {
        if (motivo)
            *motivo =
                QStringLiteral("Una lista no puede tener más de %1 llamadas.").arg(MaximoLlamadas);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(lista.size() * 56);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        QString porQue;
        if (!CodificarEn(bytes, lista.at(i), &porQue)) {
            if (motivo)
                *motivo = QStringLiteral("Llamada %1: %2").arg(i + 1).arg(porQue);
            return std::nullopt;
        }
    }
    return bytes;
}

Escritura Anadir(const QString& ruta, const Llamada& llamada)
{
    QString motivo;
    const auto linea = CodificarLinea(llamada, &motivo);
    if (!linea)
        return Fallo(ruta, motivo);
    if (!SePuedeReemplazar(ruta))
        return Fallo(ruta, QStringLiteral("No se puede guardar la llamada en él: ") +
                               ErroresArchivo::MotivoNoRegular(ruta));
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return Fallo(ruta, cerrojo.Motivo());
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return Fallo(ruta, QStringLiteral("No se puede abrir para guardar la llamada: %1.")
                               .arg(archivo.errorString()));
#ifdef Q_OS_UNIX
    struct stat estado;
    if (::fstat(archivo.handle(), &estado) != 0 || !S_ISREG(estado.st_mode))
        return Fallo(ruta, QStringLiteral("No se puede guardar la llamada en él: ") +
                               ErroresArchivo::MotivoNoRegular(ruta));
#endif
    qint64 tamano = archivo.size();
    if (tamano > MaximoBytesArchivo)
        return Fallo(ruta, MotivoDemasiadoGrande(tamano) +
                               QStringLiteral(" La llamada no se ha guardado."));
    QByteArray datos;
    if (tamano > 0) {
        if (!archivo.seek(0))
            return Fallo(ruta, QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
        const QByteArray actual = archivo.readAll();
        if (ContarLineas(actual) >= MaximoLlamadas)
            return Fallo(ruta, QStringLiteral("Ya tiene %1 llamadas, el máximo; la llamada no se "
                                              "ha guardado.")
                                   .arg(MaximoLlamadas));
        qsizetype corte = InicioUltimaLinea(actual);
        const QByteArray ultima = actual.mid(corte);
        if (!ultima.isEmpty() && ContarLineas(ultima) > 0 && !LeerBytes(ultima).Correcta) {
            // Torn by a crash in the middle of an append: closing it would leave a line no
            // reader accepts, and the whole log refused from then on. It goes into a file of
            // its own, and the call follows the last whole one.
            const Escritura aparte = ApartarLineaCortada(ruta, ultima);
            if (!aparte.Correcta)
                return aparte;
            Recortar(archivo, corte);
            tamano = corte;
            if (archivo.size() != tamano)
                return Fallo(ruta, QStringLiteral("No se ha podido quitar del archivo su última "
                                                  "línea, que estaba cortada (se conserva "
                                                  "en «%1»). La llamada no se ha guardado.")
                                       .arg(QDir::toNativeSeparators(aparte.Archivo)));
        } else {
            corte = actual.size();
        }
        // A crash or an editor may have left the last line without its line break.
        if (corte > 0 && actual.at(corte - 1) == '\r')
            datos = "\n";
        else if (corte > 0 && actual.at(corte - 1) != '\n')
            datos = "\r\n";
    }
    datos += *linea;
    int error = EscribirDescriptor(archivo, datos, ruta);
    if (error == 0)
        error = SincronizarDescriptor(archivo, ruta);
    if (error != 0) {
        // Take back a part of a line, so that the file stays readable.
        Recortar(archivo, tamano);
        return Fallo(ruta, ErroresArchivo::Motivo(error) +
                               QStringLiteral(" La llamada no se ha guardado y el archivo sigue "
                                              "como estaba."));
    }
    archivo.close();
    return Escritura{true, QString(), QString()};
}

Escritura Escribir(const QString& ruta, const Llamadas& lista)
{
    QString motivo;
    const auto bytes = Codificar(lista, &motivo);
    if (!bytes)
        return Fallo(ruta, motivo);
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return Fallo(ruta,
                     QStringLiteral("%1 El archivo sigue como estaba.").arg(cerrojo.Motivo()));
    return EscribirBytes(ruta, *bytes);
}

Escritura Vaciar(const QString& ruta)
{
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return Fallo(ruta,
                     QStringLiteral("%1 El archivo sigue como estaba.").arg(cerrojo.Motivo()));
    return EscribirBytes(ruta, QByteArray());
}

QStringList QuitarTemporales(const QString& ruta)
{
    const QFileInfo registro(ruta);
    const QDir carpeta = registro.absoluteDir();
    const QString nombre = registro.fileName();
    const QStringList candidatos =
        carpeta.entryList({nombre + QStringLiteral(".??????")},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    QStringList quitados;
    if (candidatos.isEmpty())
        return quitados;
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return quitados;
    for (const QString& candidato : candidatos) {
        const QStringView cola = QStringView(candidato).mid(nombre.size() + 1);
        // QTemporaryFile fills its XXXXXX with ASCII letters only.
        const bool esTemporal = std::all_of(cola.begin(), cola.end(), [](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        });
        const QFileInfo info(carpeta.filePath(candidato));
        if (esTemporal && info.isFile() && !info.isSymLink() && QFile::remove(info.filePath()))
            quitados.append(candidato);
    }
    return quitados;
}

Escritura Copiar(const QString& origen, const QString& destino)
{
    // The reason names the source: the caller's message names the destination.
    const Lectura lectura = [&] {
        const QFileInfo info(origen);
        if (!info.exists())
            return FalloLectura(origen, QStringLiteral("No existe el archivo de origen %1.")
                                            .arg(ErroresArchivo::Nombre(origen)));
        if (!info.isFile())
            return FalloLectura(
                origen, QStringLiteral("El origen %1 ").arg(ErroresArchivo::Nombre(origen)) +
                            ErroresArchivo::MotivoNoRegular(origen));
        return Lectura{true, {}, 0, origen, QString()};
    }();
    if (!lectura.Correcta)
        return Fallo(destino, lectura.Motivo);
    // Always in the same order, so that two copies the other way round cannot
    // each hold one log and wait for the other.
    const bool origenPrimero =
        QFileInfo(origen).absoluteFilePath() <= QFileInfo(destino).absoluteFilePath();
    const CerrojoRegistro primero(origenPrimero ? origen : destino);
    if (!primero.Tomado())
        return Fallo(destino,
                     QStringLiteral("%1 El archivo sigue como estaba.").arg(primero.Motivo()));
    const CerrojoRegistro segundo(origenPrimero ? destino : origen);
    if (!segundo.Tomado())
        return Fallo(destino,
                     QStringLiteral("%1 El archivo sigue como estaba.").arg(segundo.Motivo()));
    QFile archivo(origen);
    if (!archivo.open(QIODevice::ReadOnly))
        return Fallo(destino, QStringLiteral("No se puede abrir el archivo de origen %1: %2.")
                                  .arg(ErroresArchivo::Nombre(origen), archivo.errorString()));
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        return Fallo(destino, QStringLiteral("No se puede leer el archivo de origen %1: %2.")
                                  .arg(ErroresArchivo::Nombre(origen), archivo.errorString()));
    archivo.close();
    return EscribirBytes(destino, bytes);
}

qint16 SegundosRegistrables(qint64 segundos)
{
    return static_cast<qint16>(std::clamp<qint64>(segundos, std::numeric_limits<qint16>::min(),
                                                  std::numeric_limits<qint16>::max()));
}

ValorFecha DuracionRegistrable(qint64 segundos)
{
    return ValorFecha::DesdeSegundos(static_cast<int>(std::clamp<qint64>(segundos, 0, 86399)));
}

} // namespace ArchivoLlamadas
