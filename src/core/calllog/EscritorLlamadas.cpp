// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a call log: the line of a call, the append with its rules (the line cap, the
// torn last line, the lock) and the whole rewrite. The disk itself is Disco's.
#include "calllog/ArchivoLlamadas.h"

#include "calllog/CerrojoRegistro.h"
#include "calllog/LineasRegistro.h"
#include "common/ErroresArchivo.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "common/TextoBytes.h"
#include "disk/Disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace ArchivoLlamadas {

namespace {

using LineasRegistro::EsEspacio;
using LineasRegistro::MotivoDemasiadoGrande;
using LineasRegistro::PrimerDia;
using LineasRegistro::UltimoDia;

/** A date literal; cero is the text of the value zero in this field. */
bool EscribirLiteral(TextoBytes& salida, ValorFecha valor, const char* cero, QString* motivo,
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
    // isfinite is needed apart from the range test: comparisons with NaN are false, so NaN would
    // pass the other two. The limits are a day wider at each end, and the year test below settles
    // the exact years.
    if (!std::isfinite(dias) || dias < PrimerDia - 1.0 || dias >= UltimoDia + 1.0)
        return fueraDeRango();
    const bool conFecha = valor.TieneFecha();
    const int segundos = valor.SegundosDelDia();
    // The value zero has no date and no time to show, so the field's own text stands for it: the
    // zero date in Fecha, midnight in the other two.
    if (!conFecha && segundos == 0) {
        salida.Cadena(cero);
        return true;
    }
    salida.Caracter('#');
    // Three shapes come out of here: "#1999-05-23#" for a date at midnight, "#1999-05-23
    // 14:05:03#" for a date with a time, and "#14:05:03#" for a time alone.
    if (conFecha) {
        const QDate fecha = valor.Fecha();
        if (fecha.year() < 100 || fecha.year() > 9999)
            return fueraDeRango();
        salida.Fecha(fecha);
        if (segundos != 0)
            salida.Caracter(' ');
    }
    if (segundos != 0 || !conFecha)
        salida.Hora(segundos);
    salida.Caracter('#');
    return true;
}

// Appends one whole record to salida or nothing. The fields that can fail are built in a local
// buffer, and salida is touched only after the last check, so a failure leaves no half line in the
// bytes of a list.
bool CodificarEn(QByteArray& salida, const Llamada& llamada, QString* motivo)
{
    // A quote or a line break inside the name would end the field or the line early when read
    // back, and a character above 0xFF has no Latin-1 byte.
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
    // Characters and bytes are the same number in Latin-1, so this limit of 1024 − 128 = 896 also
    // bounds the bytes and leaves 128 for the rest of the line.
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
    // A duration of 25 hours is therefore written as "#23:59:59#"; Segundos is written separately
    // and is not cut here.
    if (duracion.TieneFecha() && duracion.Dias() > 0.0)
        duracion = ValorFecha::DesdeSegundos(86399);
    TextoBytes linea;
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
    // The name is written straight into the grown array, one byte for each character. The pointer
    // is taken after resize, which may move the data, and the cast loses nothing because larger
    // characters were refused above.
    const qsizetype inicio = salida.size();
    salida.resize(inicio + llamada.Tarifa.size());
    char* tarifa = salida.data() + inicio;
    for (const QChar c : llamada.Tarifa)
        *tarifa++ = static_cast<char>(c.unicode());
    salida.append("\"\r\n", 3);
    return true;
}

Escritura Fallo(const QString& ruta, const QString& motivo)
{
    return Escritura{Resultado::Fallo(motivo), ruta};
}

// Takes no lock of its own: Escribir and Vaciar call it with the log's lock held.
Escritura EscribirBytes(const QString& ruta, const QByteArray& bytes)
{
    const Disco::Resultado escrito = Disco::Reemplazar(ruta, bytes);
    if (!escrito.Correcta)
        return Fallo(ruta, escrito.Motivo);
    return Escritura{Resultado::Bien(), QString()};
}

/** The lines that hold a call, as the reader counts them. */
qsizetype ContarLineas(const QByteArray& bytes)
{
    // Counts a line at its first break, if it has something other than spaces, and then clears the
    // mark. The LF of a CR LF thus adds nothing, blank lines do not count, and a last line without
    // a break does: "a\r\n\r\nb" gives 2.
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

/** Where the last line begins: past the last line break, or the size when the file ends in one. */
qsizetype InicioUltimaLinea(const QByteArray& bytes)
{
    // For "abc\r\nde" it returns 5, the position of the "d"; for "abc\r\n" it returns 5 too, which
    // is the size, so the last line is empty.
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
    // A name already taken gives EEXIST and the next one is tried: the plain name, then ".2", ".3"
    // and so on up to ".1000". Any other error ends the search at once, since another name would
    // not cure it.
    for (int n = 1; n <= 1000; ++n) {
        const QString nombre = n == 1 ? base : base + QLatin1Char('.') + QString::number(n);
        const Disco::Resultado aparte = Disco::CrearNuevo(nombre, linea);
        if (aparte.Correcta)
            return Escritura{Resultado::Bien(), nombre};
        if (aparte.Error != EEXIST)
            return Fallo(ruta, QStringLiteral("Su última línea está cortada y no se ha podido "
                                              "apartar en «%1»: %2 La llamada no se ha guardado y "
                                              "el archivo sigue como estaba.")
                                   .arg(QDir::toNativeSeparators(nombre), aparte.Motivo));
    }
    return Fallo(ruta, QStringLiteral("Su última línea está cortada y ya hay demasiados archivos "
                                      "«%1…» para apartarla. La llamada no se ha guardado y el "
                                      "archivo sigue como estaba.")
                           .arg(QDir::toNativeSeparators(base)));
}

} // namespace

ResultadoDe<QByteArray> CodificarLinea(const Llamada& llamada)
{
    QByteArray linea;
    // Room for an ordinary line: the example in the header takes 58 bytes with its CR LF.
    linea.reserve(64);
    QString motivo;
    if (!CodificarEn(linea, llamada, &motivo))
        return ResultadoDe<QByteArray>::Fallo(motivo);
    return ResultadoDe<QByteArray>::Bien(linea);
}

// One call that cannot be encoded fails the whole list, so no partial log reaches the disk. The
// message gives its position counting from 1.
ResultadoDe<QByteArray> Codificar(const Llamadas& lista)
{
    if (lista.size() > MaximoLlamadas)
        return ResultadoDe<QByteArray>::Fallo(
            QStringLiteral("Una lista no puede tener más de %1 llamadas.").arg(MaximoLlamadas));
    QByteArray bytes;
    bytes.reserve(lista.size() * 56);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        QString porQue;
        // The reason is put in last, so that a "%1" inside a tariff name is not taken for a place
        // to fill.
        if (!CodificarEn(bytes, lista.at(i), &porQue))
            return ResultadoDe<QByteArray>::Fallo(
                QStringLiteral("Llamada %1: %2").arg(i + 1).arg(porQue));
    }
    return ResultadoDe<QByteArray>::Bien(bytes);
}

Escritura Anadir(const QString& ruta, const Llamada& llamada)
{
    // Encoded before the disk is touched: a call that cannot be written neither creates the log
    // nor disturbs it.
    const ResultadoDe<QByteArray> linea = CodificarLinea(llamada);
    if (!linea.Correcta)
        return Fallo(ruta, linea.Motivo);
    if (!Disco::SePuedeReemplazar(ruta))
        return Fallo(ruta, QStringLiteral("No se puede guardar la llamada en él: ") +
                               ErroresArchivo::MotivoNoRegular(ruta));
    // Refused by the disk all the same: asked first, so that nothing is set aside beside it.
    if (Disco::EsConcluido(ruta))
        return Fallo(ruta, Disco::MotivoConcluido());
    // Held until the function returns, so the count, the repair of the last line and the append
    // see one state of the log among the writers that take this lock. Declared before archivo, it
    // is let go after the file is closed.
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return Fallo(ruta, cerrojo.Motivo());
    QFile archivo(ruta);
    // The same open file is read, cut and appended to. Append creates it when missing and does not
    // empty it, and Unbuffered leaves no written bytes waiting in QFile's buffer.
    if (!archivo.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return Fallo(ruta, QStringLiteral("No se puede abrir para guardar la llamada: %1.")
                               .arg(archivo.errorString()));
#ifdef Q_OS_UNIX
    // Asks the open descriptor, not the path: the name may have come to mean something else since
    // the check above.
    struct stat estado;
    if (::fstat(archivo.handle(), &estado) != 0 || !S_ISREG(estado.st_mode))
        return Fallo(ruta, QStringLiteral("No se puede guardar la llamada en él: ") +
                               ErroresArchivo::MotivoNoRegular(ruta));
#endif
    qint64 tamano = archivo.size();
    // Checked before readAll, so that an enormous file is not brought into memory.
    if (tamano > MaximoBytesArchivo)
        return Fallo(ruta, MotivoDemasiadoGrande(tamano) +
                               QStringLiteral(" La llamada no se ha guardado."));
    QByteArray datos;
    if (tamano > 0) {
        // A file opened to append starts at its end, where there would be nothing to read.
        if (!archivo.seek(0))
            return Fallo(ruta, QStringLiteral("No se puede leer: %1.").arg(archivo.errorString()));
        const QByteArray actual = archivo.readAll();
        if (ContarLineas(actual) >= MaximoLlamadas)
            return Fallo(ruta, QStringLiteral("Ya tiene %1 llamadas, el máximo; la llamada no se "
                                              "ha guardado.")
                                   .arg(MaximoLlamadas));
        // From here on corte marks the end of the bytes that stay in the log: the start of the
        // last line if that line is torn, the full size otherwise.
        qsizetype corte = InicioUltimaLinea(actual);
        const QByteArray ultima = actual.mid(corte);
        // Three cases stay in place: a log that ends in a line break, a last line of spaces only,
        // and a whole call that lacks just its break. Only text that does not read as a call is
        // set aside.
        if (!ultima.isEmpty() && ContarLineas(ultima) > 0 && !LeerBytes(ultima).Correcta) {
            // Torn by a crash in the middle of an append: closing it would leave a line no
            // reader accepts, and the whole log refused from then on. It goes into a file of
            // its own, and the call follows the last whole one.
            const Escritura aparte = ApartarLineaCortada(ruta, ultima);
            // The copy comes before the cut: if it cannot be made, the log still has its torn line
            // and nothing is lost.
            if (!aparte.Correcta)
                return aparte;
            // tamano follows the cut because the append below is told that size; the real size is
            // compared too, so that the call is not added after a cut that did not take effect.
            const Disco::Resultado recorte = Disco::Recortar(archivo, corte);
            tamano = corte;
            if (!recorte.Correcta || archivo.size() != tamano)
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
    // The missing break and the new line travel together in one append, so the log is not left
    // with the break alone between two writes. After a lone CR only the LF is added, and an empty
    // log needs neither.
    datos += linea.Valor;
    const Disco::Resultado anadido = Disco::Anadir(archivo, datos, tamano);
    if (!anadido.Correcta)
        return Fallo(ruta, anadido.Motivo + QStringLiteral(" La llamada no se ha guardado y el "
                                                           "archivo sigue como estaba."));
    archivo.close();
    return Escritura{Resultado::Bien(), QString()};
}

// Encoding comes before the lock: an invalid list fails without making other writers wait.
Escritura Escribir(const QString& ruta, const Llamadas& lista)
{
    const ResultadoDe<QByteArray> bytes = Codificar(lista);
    if (!bytes.Correcta)
        return Fallo(ruta, bytes.Motivo);
    if (Disco::EsConcluido(ruta))
        return Fallo(ruta, Disco::MotivoConcluido());
    // The lock keeps an append by another process from falling between the start of this rewrite
    // and the replacement, where its call would be lost.
    const CerrojoRegistro cerrojo(ruta);
    if (!cerrojo.Tomado())
        return Fallo(ruta,
                     QStringLiteral("%1 El archivo sigue como estaba.").arg(cerrojo.Motivo()));
    return EscribirBytes(ruta, bytes.Valor);
}

// Replaces the log with no bytes through the same path as Escribir, instead of cutting the open
// file.
Escritura Vaciar(const QString& ruta)
{
    if (Disco::EsConcluido(ruta))
        return Fallo(ruta, Disco::MotivoConcluido());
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
    // The 6 is the length of the XXXXXX tail. The loop tests only that the tail is made of
    // letters, so it depends on this number; "cerrojo", the tail of the lock's own file, is all
    // letters too but has seven.
    const QStringList candidatos =
        Rutas::EntradasQueEmpiezan(carpeta, nombre + QLatin1Char('.'), 6,
                                   QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    QStringList quitados;
    // Leaves before the lock is taken, so the usual case of nothing to remove creates no lock
    // file.
    if (candidatos.isEmpty())
        return quitados;
    const CerrojoRegistro cerrojo(ruta);
    // An empty list here means that another writer kept the lock, not that there was nothing to
    // remove; the files stay for a later call.
    if (!cerrojo.Tomado())
        return quitados;
    for (const QString& candidato : candidatos) {
        // Skips the name and its dot: for "llamadas.rdl" and "llamadas.rdl.aBcDeF" the tail is
        // "aBcDeF".
        const QStringView cola = QStringView(candidato).mid(nombre.size() + 1);
        // QTemporaryFile fills its XXXXXX with ASCII letters only.
        const bool esTemporal = std::all_of(cola.begin(), cola.end(), [](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        });
        // Looked at again under the lock, because the list was made before it and a rewrite may
        // have ended meanwhile. A file that cannot be removed is just left out of the result.
        const QFileInfo info(carpeta.filePath(candidato));
        if (esTemporal && info.isFile() && !info.isSymLink() &&
            Disco::Borrar(info.filePath()).Correcta)
            quitados.append(candidato);
    }
    return quitados;
}

namespace {

/** Copies origen to destino under both locks: escribir puts the bytes in place. */
Escritura CopiarCon(const QString& origen, const QString& destino,
                    Disco::Resultado (*escribir)(const QString&, const QByteArray&))
{
    const auto FalloLectura = [](const QString& ruta, const QString& motivo) {
        return Lectura{Resultado::Fallo(motivo), {}, 0, ruta};
    };
    // The reason names the source: the caller's message names the destination.
    const Lectura lectura = [&] {
        // Checked before either lock is taken, so a missing source leaves no lock file beside the
        // two logs.
        const QFileInfo info(origen);
        if (!info.exists())
            return FalloLectura(origen, QStringLiteral("No existe el archivo de origen %1.")
                                            .arg(ErroresArchivo::Nombre(origen)));
        if (!info.isFile())
            return FalloLectura(
                origen, QStringLiteral("El origen %1 ").arg(ErroresArchivo::Nombre(origen)) +
                            ErroresArchivo::MotivoNoRegular(origen));
        return Lectura{Resultado::Bien(), {}, 0, origen};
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
    // Copying a to b and b to a both lock a first. When the two paths are the same, the second
    // lock nests in the first within this thread and does not wait for itself.
    const CerrojoRegistro segundo(origenPrimero ? destino : origen);
    if (!segundo.Tomado())
        return Fallo(destino,
                     QStringLiteral("%1 El archivo sigue como estaba.").arg(segundo.Motivo()));
    QFile archivo(origen);
    // The size is asked first to refuse a large file without reading it, and the bytes are counted
    // again after the read, since a program that ignores the lock may make the file grow in
    // between.
    if (archivo.size() > MaximoBytesArchivo)
        return Fallo(destino, QStringLiteral("El origen %1: ").arg(ErroresArchivo::Nombre(origen)) +
                                  MotivoDemasiadoGrande(archivo.size()));
    if (!archivo.open(QIODevice::ReadOnly))
        return Fallo(destino, QStringLiteral("No se puede abrir el archivo de origen %1: %2.")
                                  .arg(ErroresArchivo::Nombre(origen), archivo.errorString()));
    // One byte more than the limit is enough to tell a file that is too large from one of exactly
    // that size.
    const QByteArray bytes = archivo.read(MaximoBytesArchivo + 1);
    // A failed read can return few bytes or none; without this test they would replace the
    // destination as if they were the whole log.
    if (archivo.error() != QFileDevice::NoError)
        return Fallo(destino, QStringLiteral("No se puede leer el archivo de origen %1: %2.")
                                  .arg(ErroresArchivo::Nombre(origen), archivo.errorString()));
    archivo.close();
    if (bytes.size() > MaximoBytesArchivo)
        return Fallo(destino, QStringLiteral("El origen %1: ").arg(ErroresArchivo::Nombre(origen)) +
                                  MotivoDemasiadoGrande(bytes.size()));
    const Disco::Resultado escrito = escribir(destino, bytes);
    if (!escrito.Correcta)
        return Fallo(destino, escrito.Motivo);
    return Escritura{Resultado::Bien(), QString()};
}

} // namespace

// An ended period's log is refused before the source is looked at or any lock taken; the bytes
// otherwise replace the destination whole.
Escritura Copiar(const QString& origen, const QString& destino)
{
    if (Disco::EsConcluido(destino))
        return Fallo(destino, Disco::MotivoConcluido());
    return CopiarCon(origen, destino, Disco::Reemplazar);
}

// Has no EsConcluido test, unlike Copiar: an ended log is the expected destination here, and
// Disco::EscribirConcluido decides what may be written to it.
Escritura CopiarConcluido(const QString& origen, const QString& destino)
{
    return CopiarCon(origen, destino, Disco::EscribirConcluido);
}

} // namespace ArchivoLlamadas
