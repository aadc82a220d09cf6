// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/RecuperacionLlamadas.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/LineasRegistro.h"
#include "disk/Disco.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace RecuperacionLlamadas {

namespace {

// Salvages the readable calls of a damaged log and sees that its bytes are kept in a copy before
// the log is rewritten. Recuperar splits the bytes into lines and sorts them into calls, damaged
// lines and calls beyond the limit, while RecuperarArchivo feeds it from disk.
// ReleerParaReescribir reads the file again, asks CopiaCubre whether the earlier copy still
// suffices, and calls GuardarCopia if not. Failures come back as a Motivo in the result, and the
// last two functions put a recovery into words.
QString Nombre(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

using LineasRegistro::EsEspacio;
using LineasRegistro::FinDeLinea;

// exists() follows links and is false for one whose target is gone, so isSymLink() is needed for
// such a name to count as taken.
bool Ocupado(const QString& ruta)
{
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

// More than enough for copies made within one second; a name is never reused.
constexpr int MaximoCopiasPorSegundo = 1000;

} // namespace

// Correcta is set from the start and stays set even if no line can be read: damage shows only in
// LineasDanadas. The bytes go along so that the caller can copy or compare exactly what was
// parsed.
Recuperacion Recuperar(const QByteArray& bytes)
{
    Recuperacion resultado;
    resultado.Correcta = true;
    resultado.Bytes = bytes;
    // Only a first guess of one call per 40 bytes, capped at the list's limit: 4000 bytes reserve
    // room for 101.
    resultado.Lista.reserve(std::min<qsizetype>(bytes.size() / 40 + 1, MaximoLlamadas));
    const char* p = bytes.constData();
    const char* fin = p + bytes.size();
    int linea = 0;
    while (p < fin) {
        // Blank lines are counted too, though they are neither calls nor damage, so the numbers
        // reported match the lines of the file.
        ++linea;
        const char* finLinea = FinDeLinea(p, fin);
        const char* inicio = p;
        while (inicio < finLinea && EsEspacio(*inicio))
            ++inicio;
        if (inicio < finLinea) {
            // Each line alone through the reader itself, so that a call reads here as it reads
            // there.
            const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::LeerBytes(
                QByteArray::fromRawData(p, static_cast<qsizetype>(finLinea - p)));
            // A line the reader accepts without getting exactly one call from it is damaged as
            // well. This test comes before the limit, so damaged lines are still reported once the
            // list is full.
            if (!lectura.Correcta || lectura.Lista.size() != 1)
                resultado.LineasDanadas.append(linea);
            else if (resultado.Lista.size() < MaximoLlamadas)
                resultado.Lista.append(lectura.Lista.first());
            else
                ++resultado.Sobrantes;
        }
        // CR LF ends one line, while a lone CR or LF ends one by itself; "\r\r" is thus two ends
        // and "\n\r" too. Stepping over the terminator is also what makes the loop advance on an
        // empty line.
        p = finLinea;
        if (p < fin && *p == '\r')
            ++p;
        if (p < fin && *p == '\n')
            ++p;
    }
    return resultado;
}

Recuperacion RecuperarArchivo(const QString& ruta)
{
    Recuperacion resultado;
    QFile archivo(ruta);
    if (!archivo.exists()) {
        resultado.Motivo = QStringLiteral("No existe el archivo «%1».").arg(Nombre(ruta));
        return resultado;
    }
    if (!archivo.open(QIODevice::ReadOnly)) {
        // The two-argument arg() fills both places at once, so a "%2" within the path is not taken
        // for a placeholder.
        resultado.Motivo = QStringLiteral("No se puede abrir el archivo «%1»: %2")
                               .arg(Nombre(ruta), archivo.errorString());
        return resultado;
    }
    const QByteArray bytes = archivo.readAll();
    // readAll() returns whatever it got before a failure; without this test a partial read would
    // pass for the whole file.
    if (archivo.error() != QFileDevice::NoError) {
        resultado.Motivo = QStringLiteral("No se puede leer el archivo «%1»: %2")
                               .arg(Nombre(ruta), archivo.errorString());
        return resultado;
    }
    return Recuperar(bytes);
}

// Puts the copy beside the original: "registro.log" with numero 2 gives "registro-danado-", the
// moment, then "-2.log". Number 1 adds no suffix, and ".registro" is all base, with no extension.
QString NombreCopia(const QString& ruta, const QDateTime& momento, int numero)
{
    const QFileInfo info(ruta);
    const QString nombre = info.fileName();
    // The extension is what follows the last dot, unless that dot starts the name.
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    const QString extension = punto > 0 ? nombre.mid(punto) : QString();
    QString copia =
        base + QStringLiteral("-danado-") + momento.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (numero > 1)
        copia += QLatin1Char('-') + QString::number(numero);
    return info.dir().filePath(copia + extension);
}

// Tries numbers 1, 2, 3... until a name is free. Only a taken name leads to the next number; any
// other failure ends the search with its reason.
Copia GuardarCopia(const QString& ruta, const QByteArray& bytes, const QDateTime& momento)
{
    Copia resultado;
    for (int numero = 1; numero <= MaximoCopiasPorSegundo; ++numero) {
        const QString nombre = NombreCopia(ruta, momento, numero);
        if (Ocupado(nombre))
            continue;
        // Never over a file that appeared since the look above either.
        const Disco::Resultado copia = Disco::CrearNuevo(nombre, bytes);
        // Must be tested before Correcta, or a name taken in the meantime would end the search as
        // a failed write.
        if (copia.Error == EEXIST)
            continue;
        if (!copia.Correcta) {
            resultado.Motivo = QStringLiteral("No se ha podido escribir la copia «%1»: %2")
                                   .arg(Nombre(nombre), copia.Motivo);
            // Written whole but not made durable: it stays, as a copy that may help.
            return resultado;
        }
        resultado.Correcta = true;
        resultado.Ruta = nombre;
        return resultado;
    }
    resultado.Motivo =
        QStringLiteral("Ya hay demasiadas copias de «%1» con la hora de ahora.").arg(Nombre(ruta));
    return resultado;
}

// True when the earlier copy still holds all that could be lost: the file must begin with the
// copied bytes, and anything after them must be whole lines that read well. With "A\n" copied,
// "A\nB\n" is covered if B is a readable call; a change within the copied part never is.
bool CopiaCubre(const QByteArray& copiados, const QByteArray& actuales)
{
    if (!actuales.startsWith(copiados))
        return false;
    const QByteArray anadidos = actuales.mid(copiados.size());
    if (anadidos.isEmpty())
        return true;
    // What was appended must begin a line of its own, or it has changed the copy's last line.
    const bool lineaNueva = copiados.isEmpty() || copiados.endsWith('\n') ||
                            copiados.endsWith('\r') || anadidos.startsWith('\n') ||
                            anadidos.startsWith('\r');
    return lineaNueva && Recuperar(anadidos).LineasDanadas.isEmpty();
}

// The caller should rewrite from Lectura, the state just read, and only when Correcta is set.
// CopiaNueva is filled only if another copy had to be made.
Relectura ReleerParaReescribir(const QString& ruta, const QByteArray& copiados,
                               const QDateTime& momento)
{
    Relectura resultado;
    resultado.Lectura = RecuperarArchivo(ruta);
    if (!resultado.Lectura.Correcta) {
        resultado.Motivo = resultado.Lectura.Motivo;
        return resultado;
    }
    if (!CopiaCubre(copiados, resultado.Lectura.Bytes)) {
        // Saves the very bytes that were parsed rather than reading the file once more, so the
        // copy and the list agree.
        const Copia copia = GuardarCopia(ruta, resultado.Lectura.Bytes, momento);
        if (!copia.Correcta) {
            resultado.Motivo = copia.Motivo;
            return resultado;
        }
        resultado.CopiaNueva = copia.Ruta;
    }
    resultado.Correcta = true;
    return resultado;
}

QString TextoLineas(const QVector<int>& lineas)
{
    constexpr int Mostradas = 10;
    if (lineas.isEmpty())
        return QString();
    if (lineas.size() == 1)
        return QStringLiteral("la línea %1").arg(lineas.first());
    QStringList numeros;
    const qsizetype cuantas = std::min<qsizetype>(lineas.size(), Mostradas);
    for (qsizetype i = 0; i < cuantas; ++i)
        numeros << QString::number(lineas.at(i));
    if (lineas.size() > Mostradas)
        return QStringLiteral("las líneas %1 y otras %2")
            .arg(numeros.join(QStringLiteral(", ")))
            .arg(lineas.size() - Mostradas);
    // Between two and ten numbers get here, so taking the last leaves at least one to join.
    const QString ultima = numeros.takeLast();
    return QStringLiteral("las líneas %1 y %2").arg(numeros.join(QStringLiteral(", ")), ultima);
}

// Singular and plural are whole separate sentences, as verb and noun both change; zero calls take
// the plural. Damaged lines and surplus calls are mentioned only when there are some.
QString TextoRecuperacion(const Recuperacion& recuperacion)
{
    const qsizetype buenas = recuperacion.Lista.size();
    QString texto = buenas == 1 ? QStringLiteral("Se puede leer 1 llamada.")
                                : QStringLiteral("Se pueden leer %1 llamadas.").arg(buenas);
    if (!recuperacion.LineasDanadas.isEmpty()) {
        const QString lineas = TextoLineas(recuperacion.LineasDanadas);
        texto += recuperacion.LineasDanadas.size() == 1
                     ? QStringLiteral(" No se puede leer %1.").arg(lineas)
                     : QStringLiteral(" No se pueden leer %1.").arg(lineas);
    }
    if (recuperacion.Sobrantes == 1)
        texto +=
            QStringLiteral(" Otra llamada no cabe en la lista, que admite %1.").arg(MaximoLlamadas);
    else if (recuperacion.Sobrantes > 1)
        texto += QStringLiteral(" Otras %1 llamadas no caben en la lista, que admite %2.")
                     .arg(recuperacion.Sobrantes)
                     .arg(MaximoLlamadas);
    return texto;
}

} // namespace RecuperacionLlamadas
