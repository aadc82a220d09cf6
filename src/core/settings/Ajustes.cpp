// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Ajustes.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/ErroresArchivo.h"
#include "common/Formatos.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "settings/ClavesAjustes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <QDateTime>

#include <cerrno>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace Ajustes {

namespace {

// Shared by each QSettings opened here, so that the write and the later read-back parse the file
// alike.
QSettings::Format Formato()
{
    return QSettings::IniFormat;
}

/** The stored spelling of a name: the exact one when present, else the first that differs only in
 * case. */
QString Coincidente(const QStringList& nombres, const QString& buscado)
{
    // The exact spelling wins, so a file holding both "datos" and "Datos" is read from the one
    // asked for. With no match the result is empty, which Ubicar takes as not found.
    if (nombres.contains(buscado))
        return buscado;
    for (const QString& nombre : nombres) {
        if (nombre.compare(buscado, Qt::CaseInsensitive) == 0)
            return nombre;
    }
    return QString();
}

/** Section and key as spelled in the store, or the given spelling for what is not there yet. */
struct Ubicacion
{
    QString Seccion;
    QString Clave;
    bool Existe = false;

    // QSettings takes the text before the slash as the group, so this path works only while no
    // other group is open.
    QString Ruta() const { return Seccion + QLatin1Char('/') + Clave; }
};

/**
 * Where keys are in one read of the store: the sections and their keys are listed once,
 * not again for each key (start-up looks at every key of the table).
 */
class Indice
{
public:
    explicit Indice(QSettings& ajustes)
        : m_Ajustes(ajustes)
        , m_Grupos(ajustes.childGroups())
    {}

    Ubicacion Ubicar(const QString& seccion, const QString& clave)
    {
        Ubicacion u{seccion, clave, false};
        const QString grupo = Coincidente(m_Grupos, seccion);
        if (grupo.isEmpty())
            return u;
        u.Seccion = grupo;
        auto claves = m_Claves.find(grupo);
        if (claves == m_Claves.end()) {
            m_Ajustes.beginGroup(grupo);
            claves = m_Claves.insert(grupo, m_Ajustes.childKeys());
            m_Ajustes.endGroup();
        }
        const QString nombre = Coincidente(*claves, clave);
        if (!nombre.isEmpty()) {
            u.Clave = nombre;
            u.Existe = true;
        }
        return u;
    }

private:
    QSettings& m_Ajustes;
    QStringList m_Grupos;
    QHash<QString, QStringList> m_Claves;
};

Ubicacion Ubicar(QSettings& ajustes, const QString& seccion, const QString& clave)
{
    return Indice(ajustes).Ubicar(seccion, clave);
}

QString Texto(const QVariant& valor)
{
    // An unquoted value with commas, written by hand, comes back as a list.
    if (valor.typeId() == QMetaType::QStringList)
        return valor.toStringList().join(QStringLiteral(", "));
    return valor.toString();
}

std::optional<qint64> ConvertirEntero(const QString& texto, qint64 minimo, qint64 maximo)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    bool correcto = false;
    // Base 10 is fixed, so "010" is ten and "0x10" is refused.
    const qint64 valor = limpio.toLongLong(&correcto, 10);
    // The range is checked on 64 bits, before the callers narrow the value; a text too long even
    // for 64 bits fails in toLongLong.
    if (!correcto || valor < minimo || valor > maximo)
        return std::nullopt;
    return valor;
}

/** Whether the settings file may be written: missing, or a sane regular file through its links. */
bool SePuedeEscribir()
{
    return ComprobarArchivoAjustes().Correcta;
}

Resultado NoGuardado(const QString& motivo = QString(), int error = 0)
{
    return Resultado::Fallo(
        ErroresArchivo::Mensaje(
            QStringLiteral("No se pueden guardar los ajustes de Tarimetro en %1"),
            Rutas::ArchivoAjustes(), motivo),
        error);
}

/** Every key of the store with its value. */
QMap<QString, QVariant> Todos(QSettings& ajustes)
{
    QMap<QString, QVariant> valores;
    for (const QString& clave : ajustes.allKeys())
        valores.insert(clave, ajustes.value(clave));
    return valores;
}

/** One value to store under its section and key. */
struct Escrito
{
    QString Seccion;
    QString Clave;
    QString Valor;
};

/** Stores every value in one replacement of the file: all of them, or none. */
Resultado EscribirEn(const std::vector<Escrito>& escritos)
{
    // QSettings replaces the target of a link by renaming over it, whatever it is.
    const Resultado comprobado = ComprobarArchivoAjustes();
    if (!comprobado.Correcta)
        return comprobado;
    // QSettings writes a draft and the disk module puts it in place: its own replace of the
    // file would put an empty one there when the disk is full.
    QMap<QString, QVariant> esperados;
    const auto escribir = [&](const QString& borrador) {
        QSettings ajustes(borrador, Formato());
        if (!ajustes.isWritable())
            return false;
        QStringList rutas;
        for (const Escrito& escrito : escritos) {
            const Ubicacion u = Ubicar(ajustes, escrito.Seccion, escrito.Clave);
            ajustes.setValue(u.Ruta(), escrito.Valor);
            rutas << u.Ruta();
        }
        ajustes.sync();
        esperados = Todos(ajustes);
        if (ajustes.status() != QSettings::NoError)
            return false;
        // A key given twice holds the last of its values.
        for (qsizetype i = 0; i < rutas.size(); ++i) {
            if (rutas.lastIndexOf(rutas.at(i)) == i &&
                Texto(esperados.value(rutas.at(i))) != escritos[std::size_t(i)].Valor)
                return false;
        }
        return true;
    };
    // Read afresh: a QSettings with nothing to write reads its file again.
    const auto comprobar = [&](const QString& borrador) {
        QSettings comprobacion(borrador, Formato());
        return comprobacion.status() == QSettings::NoError && Todos(comprobacion) == esperados;
    };
    const Disco::Resultado guardado =
        Disco::GuardarCon(Rutas::ArchivoAjustes(), escribir, comprobar);
    if (!guardado.Correcta)
        return NoGuardado(guardado.Motivo, guardado.Error);
    return Resultado::Bien();
}

Resultado EscribirEn(const QString& seccion, const QString& clave, const QString& valor)
{
    return EscribirEn(std::vector<Escrito>{{seccion, clave, valor}});
}

QString LeerTexto(const QString& seccion, const QString& clave)
{
    QSettings ajustes(Rutas::ArchivoAjustes(), Formato());
    const Ubicacion u = Ubicar(ajustes, seccion, clave);
    // A missing key and a key stored empty both read as empty text; ExisteTexto tells them apart.
    if (!u.Existe)
        return QString();
    return Texto(ajustes.value(u.Ruta()));
}

bool ExisteTexto(const QString& seccion, const QString& clave)
{
    QSettings ajustes(Rutas::ArchivoAjustes(), Formato());
    return Ubicar(ajustes, seccion, clave).Existe;
}

Resultado EscribirTexto(const QString& seccion, const QString& clave, const QString& valor)
{
    // QSettings would read a FIFO for ever, then replace it.
    const Resultado comprobado = ComprobarArchivoAjustes();
    if (!comprobado.Correcta)
        return comprobado;
    return EscribirEn(seccion, clave, valor);
}

/**
 * A copy of the settings file beside it, "Tarimetro.conf.anterior", or .2, .3 …
 * when an earlier one is there: an earlier copy, or anything else standing under
 * the name, is never replaced. Valor names the copy (or the first name tried).
 */
ResultadoDe<QString> CopiarAnterior(const QString& archivo)
{
    const QString base = archivo + QStringLiteral(".anterior");
    QFile original(archivo);
    if (!original.open(QIODevice::ReadOnly)) {
        ResultadoDe<QString> fallo = ResultadoDe<QString>::Fallo(original.errorString());
        // On failure Valor still carries the name that was tried, for RepararAjustes to put in its
        // message.
        fallo.Valor = base;
        return fallo;
    }
    // The read is bounded, but a file that ComprobarArchivoAjustes accepted has at most
    // MaximoBytesAjustes and fits whole.
    const QByteArray bytes = original.read(MaximoBytesAjustes + 1);
    for (int n = 1; n <= 1000; ++n) {
        // The first name has no number; the next ones are ".anterior.2", ".anterior.3" and so on
        // up to 1000.
        const QString nombre = n == 1 ? base : base + QLatin1Char('.') + QString::number(n);
        const Disco::Resultado copia = Disco::CrearNuevo(nombre, bytes);
        if (copia.Correcta)
            return ResultadoDe<QString>::Bien(nombre);
        // EEXIST means that the name is taken, so the next one is tried. Any other error would
        // probably repeat under every name, so it ends the search.
        if (copia.Error != EEXIST) {
            ResultadoDe<QString> fallo = ResultadoDe<QString>::Fallo(copia.Motivo, copia.Error);
            fallo.Valor = nombre;
            return fallo;
        }
    }
    ResultadoDe<QString> fallo =
        ResultadoDe<QString>::Fallo(QStringLiteral("ya hay demasiadas copias anteriores"));
    fallo.Valor = base;
    return fallo;
}

} // namespace

std::optional<quint8> ConvertirByte(const QString& texto)
{
    // "255" is accepted, while "256" and "-1" give empty instead of wrapping round in the cast.
    const auto valor = ConvertirEntero(texto, 0, 255);
    if (!valor)
        return std::nullopt;
    return static_cast<quint8>(*valor);
}

std::optional<qint16> ConvertirEntero16(const QString& texto)
{
    const auto valor = ConvertirEntero(texto, std::numeric_limits<qint16>::min(),
                                       std::numeric_limits<qint16>::max());
    if (!valor)
        return std::nullopt;
    return static_cast<qint16>(*valor);
}

std::optional<qint32> ConvertirNumero(const QString& texto)
{
    const auto valor = ConvertirEntero(texto, std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max());
    if (!valor)
        return std::nullopt;
    return static_cast<qint32>(*valor);
}

std::optional<QDate> ConvertirFecha(const QString& texto)
{
    return Formatos::LeerFechaDMA(texto);
}

namespace {

QString SeccionDe(Ajuste ajuste)
{
    return ClavesAjustes::De(ajuste).SeccionTexto();
}

QString NombreDe(Ajuste ajuste)
{
    return ClavesAjustes::De(ajuste).NombreTexto();
}

} // namespace

Sello SelloArchivo()
{
    return SelloArchivo(QFile::encodeName(Rutas::ArchivoAjustes()));
}

Sello SelloArchivo(const QByteArray& ruta)
{
    Sello sello;
#ifdef Q_OS_UNIX
    struct stat estado;
    if (::stat(ruta.constData(), &estado) == 0) {
        const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
        sello = Sello{qint64(estado.st_ino), qint64(estado.st_size), ns(estado.st_mtim),
                      ns(estado.st_ctim)};
    }
#else
    const QFileInfo info(QFile::decodeName(ruta));
    if (info.exists())
        sello = Sello{0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000,
                      info.metadataChangeTime().toMSecsSinceEpoch() * 1000000};
#endif
    return sello;
}

QString Leer(Ajuste ajuste)
{
    return LeerTexto(SeccionDe(ajuste), NombreDe(ajuste));
}

QStringList LeerVarios(const std::vector<Ajuste>& ajustes)
{
    QSettings almacen(Rutas::ArchivoAjustes(), Formato());
    Indice indice(almacen);
    QStringList textos;
    textos.reserve(int(ajustes.size()));
    for (const Ajuste ajuste : ajustes) {
        const Ubicacion u = indice.Ubicar(SeccionDe(ajuste), NombreDe(ajuste));
        textos.append(u.Existe ? Texto(almacen.value(u.Ruta())) : QString());
    }
    return textos;
}

bool Existe(Ajuste ajuste)
{
    return ExisteTexto(SeccionDe(ajuste), NombreDe(ajuste));
}

Resultado Escribir(Ajuste ajuste, const QString& valor)
{
    return EscribirTexto(SeccionDe(ajuste), NombreDe(ajuste), valor);
}

std::optional<quint8> LeerByte(Ajuste ajuste)
{
    return ConvertirByte(Leer(ajuste));
}

std::optional<qint16> LeerEntero16(Ajuste ajuste)
{
    return ConvertirEntero16(Leer(ajuste));
}

std::optional<qint32> LeerNumero(Ajuste ajuste)
{
    return ConvertirNumero(Leer(ajuste));
}

std::optional<qint64> LeerAcotado(Ajuste ajuste)
{
    return ClavesAjustes::De(ajuste).Numero(Leer(ajuste));
}

std::optional<QDate> LeerFecha(Ajuste ajuste)
{
    return ConvertirFecha(Leer(ajuste));
}

bool LeerInterruptor(Ajuste ajuste)
{
    const auto valor = LeerByte(ajuste);
    // The number is compared, not the text, so " 1 " and "01" also count as on; a missing key, an
    // empty text or "2" is off.
    return valor && *valor == 1;
}

bool EscribirFecha(Ajuste ajuste, QDate fecha)
{
    return Escribir(ajuste, Formatos::EscribirFechaDMA(fecha)).Correcta;
}

std::vector<Ajuste> EscribirVarios(const Valores& valores)
{
    std::vector<Ajuste> fallidos;
    if (!SePuedeEscribir()) {
        for (const auto& valor : valores)
            fallidos.push_back(valor.first);
        return fallidos;
    }
    std::vector<Escrito> escritos;
    for (const auto& [ajuste, valor] : valores)
        escritos.push_back({SeccionDe(ajuste), NombreDe(ajuste), valor});
    if (!EscribirEn(escritos).Correcta) {
        for (const auto& valor : valores)
            fallidos.push_back(valor.first);
    }
    return fallidos;
}

bool ValoresPorDefecto(QDate hoy)
{
    if (!SePuedeEscribir())
        return false;
    // Every default in one replacement of the file, each put on disk, not one for each key.
    std::vector<Escrito> escritos;
    for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
        escritos.push_back({clave.SeccionTexto(), clave.NombreTexto(), clave.ValorPorDefecto(hoy)});
    const bool correcto = EscribirEn(escritos).Correcta;
    return ArchivoLlamadas::Vaciar(Rutas::ArchivoLlamadas()).Correcta && correcto;
}

Resultado ComprobarArchivoAjustes()
{
    const QString ruta = Rutas::ArchivoAjustes();
    const QFileInfo info(ruta);
    const auto refusado = [&](const QString& motivo) {
        return Resultado::Fallo(
            ErroresArchivo::Mensaje(QStringLiteral("No se pueden leer los ajustes de Tarimetro "
                                                   "en %1"),
                                    ruta, motivo) +
            QStringLiteral("\n\nEl programa no puede iniciarse."));
    };
    // QFileInfo follows links, so a link whose target does not exist also counts as a missing
    // file.
    if (!info.exists())
        return Resultado::Bien();
    // The kind is tested before the size, because the size of a FIFO or a device says nothing
    // about its contents.
    if (!info.isFile())
        return refusado(QStringLiteral("El archivo de ajustes ") +
                        ErroresArchivo::MotivoNoRegular(ruta));
    // A file of exactly MaximoBytesAjustes is still accepted.
    if (info.size() > MaximoBytesAjustes)
        return refusado(QStringLiteral("Tiene %1 bytes, más de los %2 que puede ocupar un archivo "
                                       "de ajustes: no lo es. Muévalo o bórrelo para empezar con "
                                       "los valores iniciales.")
                            .arg(info.size())
                            .arg(MaximoBytesAjustes));
    return Resultado::Bien();
}

Reparacion RepararAjustes(QDate hoy)
{
    Reparacion reparacion;
    if (!ComprobarArchivoAjustes().Correcta)
        return reparacion; // not read, and never replaced
    std::optional<QSettings> ajustes;
    ajustes.emplace(Rutas::ArchivoAjustes(), Formato());
    const auto& tabla = ClavesAjustes::Todas();

    bool algoGuardado = false;
    QVector<const ClavesAjustes::Clave*> ilegibles;
    QVector<const ClavesAjustes::Clave*> nuevas;
    bool fechaIlegible = false;
    Indice indice(*ajustes);
    for (const ClavesAjustes::Clave& clave : tabla) {
        const Ubicacion u = indice.Ubicar(clave.SeccionTexto(), clave.NombreTexto());
        algoGuardado = algoGuardado || u.Existe;
        // A number out of its row's bounds is no value of the key: every read would ignore it.
        const QString texto = u.Existe ? Texto(ajustes->value(u.Ruta())) : QString();
        const bool legible = u.Existe && clave.Convierte(texto) &&
                             (clave.Valores.Vacio() || clave.Numero(texto).has_value());
        if (!legible) {
            ilegibles.append(&clave);
            if (!u.Existe && clave.Nueva)
                nuevas.append(&clave);
            fechaIlegible = fechaIlegible || clave.Tipo == ClavesAjustes::Conversion::Fecha;
        }
    }
    // The two ends of the period go together: a new start against an old end
    // would give a period of any length.
    if (fechaIlegible) {
        for (const ClavesAjustes::Clave& clave : tabla) {
            if (clave.Tipo == ClavesAjustes::Conversion::Fecha && !ilegibles.contains(&clave))
                ilegibles.append(&clave);
        }
    }
    reparacion.PrimeraVez = !algoGuardado;

    bool correcto = true;
    // A file with nothing readable is the user's all the same: kept before it is replaced.
    const QString archivo = Rutas::ArchivoAjustes();
    if (!algoGuardado && QFileInfo(archivo).size() > 0) {
        ajustes.reset();
        const ResultadoDe<QString> copia = CopiarAnterior(archivo);
        // Emptied rather than removed, so that a link stays a link; QSettings will not
        // write over a file it could not parse.
        const Disco::Resultado vaciado =
            copia.Correcta ? Disco::Reemplazar(archivo, QByteArray()) : Disco::Resultado();
        if (copia.Correcta && vaciado.Correcta) {
            ajustes.emplace(archivo, Formato());
            reparacion.Aviso = ErroresArchivo::Mensaje(
                QStringLiteral("El archivo de ajustes %1 no contenía ningún ajuste legible y se "
                               "ha sustituido por los valores iniciales"),
                archivo,
                QStringLiteral("Su contenido anterior se conserva en %1.")
                    .arg(ErroresArchivo::Nombre(copia.Valor)));
        } else {
            // Not replaced: a start without settings is better than a lost file.
            reparacion.Aviso = ErroresArchivo::Mensaje(
                QStringLiteral("El archivo de ajustes %1 no contiene ningún ajuste legible"),
                archivo,
                copia.Correcta
                    ? QStringLiteral(
                          "Se ha copiado en %1, pero no se ha podido vaciar (%2) y no se "
                          "ha sustituido.")
                          .arg(ErroresArchivo::Nombre(copia.Valor), vaciado.Motivo)
                    : QStringLiteral("No se ha podido hacer una copia en %1 (%2) y no se ha "
                                     "sustituido.")
                          .arg(ErroresArchivo::Nombre(copia.Valor), copia.Motivo));
            return reparacion;
        }
    }
    // In the order of the table, whatever the order in which they were found, and in one
    // replacement of the file: a first start puts the file on disk once, not once a key.
    std::vector<Escrito> escritos;
    for (const ClavesAjustes::Clave& clave : tabla) {
        if (!ilegibles.contains(&clave))
            continue;
        escritos.push_back({clave.SeccionTexto(), clave.NombreTexto(), clave.ValorPorDefecto(hoy)});
        const QString ruta = clave.SeccionTexto() + QLatin1Char('/') + clave.NombreTexto();
        if (reparacion.PrimeraVez || !nuevas.contains(&clave))
            reparacion.Claves.append(ruta);
        else
            reparacion.Nuevas.append(ruta);
    }
    if (!escritos.empty())
        correcto = EscribirEn(escritos).Correcta;
    const QString llamadas = Rutas::ArchivoLlamadas();
    if (!QFileInfo::exists(llamadas))
        correcto = ArchivoLlamadas::Vaciar(llamadas).Correcta && correcto;
    reparacion.Correcta = correcto;
    return reparacion;
}

} // namespace Ajustes
