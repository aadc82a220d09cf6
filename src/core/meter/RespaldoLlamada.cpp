// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/RespaldoLlamada.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/CerrojoRegistro.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "disk/Disco.h"
#include "meter/RegistroLlamada.h"
#include "tariffs/Tarifas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

const QString RespaldoLlamada::NombreArchivo = QStringLiteral("llamada-en-curso");

namespace {

constexpr char Marca[] = "TARIMETRO-LLAMADA-1";
constexpr int LargoMaximoTarifa = 48;

QString TextoError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Nombre(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

/** The first free name of the form base, base.2, base.3 … */
QString NombreLibre(const QString& base)
{
    QString nombre = base;
    for (int n = 2; QFileInfo::exists(nombre); ++n)
        nombre = base + QLatin1Char('.') + QString::number(n);
    return nombre;
}

QByteArray LeerTodo(const QString& ruta, bool* correcto)
{
    QFile archivo(ruta);
    *correcto = archivo.open(QIODevice::ReadOnly);
    if (!*correcto)
        return QByteArray();
    const QByteArray bytes = archivo.readAll();
    *correcto = archivo.error() == QFileDevice::NoError;
    return bytes;
}

/** Whether the log holds this very line, as the meter appends it. */
bool YaEnRegistro(const QByteArray& registro, const QByteArray& linea)
{
    if (registro.startsWith(linea))
        return true;
    const QByteArray conSalto = '\n' + linea;
    return registro.contains(conSalto);
}

} // namespace

bool RespaldoLlamada::Datos::operator==(const Datos& otro) const
{
    return Inicio == otro.Inicio && Negociacion == otro.Negociacion && Tarifa == otro.Tarifa &&
           IVA == otro.IVA && CuantoIVA == otro.CuantoIVA && UltimoTick == otro.UltimoTick;
}

RespaldoLlamada::RespaldoLlamada(const QString& carpeta)
    : m_Ruta(QDir(carpeta).filePath(NombreArchivo))
{}

RespaldoLlamada::~RespaldoLlamada()
{
    Conservar();
}

// ---------------------------------------------------------------- the record

QByteArray RespaldoLlamada::Codificar(const Datos& datos)
{
    return CodificarMs(datos, datos.Inicio.toMSecsSinceEpoch(),
                       datos.UltimoTick.toMSecsSinceEpoch());
}

QByteArray RespaldoLlamada::CodificarMs(const Datos& datos, qint64 inicio, qint64 ultimo)
{
    QByteArray cuerpo;
    cuerpo.reserve(TamanoRegistro);
    cuerpo += Marca;
    cuerpo += ';';
    cuerpo += QByteArray::number(inicio);
    cuerpo += ';';
    cuerpo += QByteArray::number(ultimo);
    cuerpo += ';';
    cuerpo += QByteArray::number(datos.Negociacion);
    cuerpo += ';';
    cuerpo += QByteArray::number(datos.IVA);
    cuerpo += ';';
    cuerpo += QByteArray::number(datos.CuantoIVA);
    cuerpo += ';';
    cuerpo += datos.Tarifa.toLatin1();
    cuerpo += ';';
    cuerpo += QByteArray::number(qChecksum(cuerpo), 16).rightJustified(4, '0');
    if (cuerpo.size() >= TamanoRegistro)
        return QByteArray();
    cuerpo.append(TamanoRegistro - 1 - cuerpo.size(), ' ');
    cuerpo += '\n';
    return cuerpo;
}

std::optional<RespaldoLlamada::Datos> RespaldoLlamada::Decodificar(const QByteArray& bytes,
                                                                   QString* motivo)
{
    const auto fallo = [motivo](const QString& porQue) -> std::optional<Datos> {
        if (motivo)
            *motivo = porQue;
        return std::nullopt;
    };
    if (bytes.size() != TamanoRegistro || !bytes.endsWith('\n'))
        return fallo(
            QStringLiteral("tiene %1 bytes en lugar de %2").arg(bytes.size()).arg(TamanoRegistro));
    const QByteArray texto = bytes.chopped(1).trimmed();
    if (texto.size() < 4)
        return fallo(QStringLiteral("está vacío"));
    const QByteArray cuerpo = texto.chopped(4);
    bool esNumero = false;
    const uint suma = texto.right(4).toUInt(&esNumero, 16);
    if (!esNumero || suma != qChecksum(cuerpo))
        return fallo(QStringLiteral("su suma de comprobación no cuadra"));
    const QList<QByteArray> campos = cuerpo.split(';');
    if (campos.size() != 8 || campos.at(0) != Marca || !campos.at(7).isEmpty())
        return fallo(QStringLiteral("no es una llamada en curso de Tarimetro"));

    bool bien[5] = {};
    const qint64 inicio = campos.at(1).toLongLong(&bien[0]);
    const qint64 ultimo = campos.at(2).toLongLong(&bien[1]);
    const uint negociacion = campos.at(3).toUInt(&bien[2]);
    const uint iva = campos.at(4).toUInt(&bien[3]);
    const uint cuantoIva = campos.at(5).toUInt(&bien[4]);
    for (const bool b : bien) {
        if (!b)
            return fallo(QStringLiteral("tiene un número que no se entiende"));
    }
    if (negociacion > 255 || iva > 255 || cuantoIva > 255)
        return fallo(QStringLiteral("tiene un número fuera de su intervalo"));
    if (ultimo < inicio)
        return fallo(QStringLiteral("su último instante es anterior al comienzo de la llamada"));
    Datos datos;
    datos.Inicio = QDateTime::fromMSecsSinceEpoch(inicio);
    datos.UltimoTick = QDateTime::fromMSecsSinceEpoch(ultimo);
    datos.Negociacion = static_cast<quint8>(negociacion);
    datos.IVA = static_cast<quint8>(iva);
    datos.CuantoIVA = static_cast<quint8>(cuantoIva);
    datos.Tarifa = QString::fromLatin1(campos.at(6));
    if (!datos.Inicio.isValid() || !datos.UltimoTick.isValid())
        return fallo(QStringLiteral("tiene una fecha que no es válida"));
    return datos;
}

// ---------------------------------------------------------------- while the call runs

bool RespaldoLlamada::Comenzar(const Datos& datos)
{
    Conservar();
    m_Motivo.clear();
    const QString tarifa = datos.Tarifa;
    for (const QChar c : tarifa) {
        if (c.unicode() > 0xFF || c.unicode() < 0x20 || c == QLatin1Char(';')) {
            m_Motivo = QStringLiteral("La tarifa «%1» no se puede guardar en el respaldo de la "
                                      "llamada.")
                           .arg(tarifa);
            return false;
        }
    }
    if (tarifa.size() > LargoMaximoTarifa || !datos.Inicio.isValid()) {
        m_Motivo = QStringLiteral("La llamada no se puede guardar en su respaldo.");
        return false;
    }
    // A call that could not be stored keeps its file until the next start stores it.
    if (QFileInfo::exists(m_Ruta)) {
        const QString aparte = NombreLibre(m_Ruta + QStringLiteral(".pendiente"));
        if (!QFile::rename(m_Ruta, aparte)) {
            m_Motivo = QStringLiteral("No se puede apartar el respaldo «%1» de una llamada "
                                      "anterior; la llamada en curso no tendrá respaldo.")
                           .arg(Nombre(m_Ruta));
            return false;
        }
    }
    m_Descriptor = ::open(QFile::encodeName(m_Ruta).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_Descriptor < 0) {
        m_Motivo = QStringLiteral("No se puede crear el respaldo de la llamada «%1»: %2")
                       .arg(Nombre(m_Ruta), TextoError(errno));
        return false;
    }
    m_Datos = datos;
    m_InicioMs = m_Datos.Inicio.toMSecsSinceEpoch();
    if (!m_Datos.UltimoTick.isValid() || m_Datos.UltimoTick.toMSecsSinceEpoch() < m_InicioMs)
        m_Datos.UltimoTick = m_Datos.Inicio;
    m_UltimoMs = m_Datos.UltimoTick.toMSecsSinceEpoch();
    m_Escrituras = 0;
    m_Sincronizaciones = 0;
    if (!Escribir() || !Sincronizar()) {
        const QString motivo = m_Motivo;
        Terminar();
        m_Motivo = motivo;
        return false;
    }
    Disco::SincronizarCarpetaDe(m_Ruta);
    m_UltimaSincronizacionMs = m_UltimoMs;
    return true;
}

bool RespaldoLlamada::Anotar(const QDateTime& momento)
{
    if (m_Descriptor < 0)
        return false;
    // In milliseconds: each comparison of two local QDateTime asks the C library for the offset.
    const qint64 ms = momento.toMSecsSinceEpoch();
    if (ms >= m_InicioMs) {
        m_Datos.UltimoTick = momento;
        m_UltimoMs = ms;
    } else {
        m_Datos.UltimoTick = m_Datos.Inicio;
        m_UltimoMs = m_InicioMs;
    }
    if (!Escribir())
        return false;
    const qint64 desde = m_UltimoMs - m_UltimaSincronizacionMs;
    if (desde >= SegundosEntreSincronizaciones * 1000 || desde < 0) {
        if (!Sincronizar())
            return false;
        m_UltimaSincronizacionMs = m_UltimoMs;
    }
    return true;
}

void RespaldoLlamada::Terminar()
{
    Conservar();
    QFile::remove(m_Ruta);
}

void RespaldoLlamada::Conservar()
{
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
}

QString RespaldoLlamada::Apartar()
{
    Conservar();
    if (!QFileInfo::exists(m_Ruta))
        return QString();
    const QString aparte = NombreLibre(m_Ruta + QStringLiteral(".pendiente"));
    if (!QFile::rename(m_Ruta, aparte))
        return m_Ruta;
    Disco::SincronizarCarpetaDe(m_Ruta);
    return aparte;
}

bool RespaldoLlamada::Escribir()
{
    const QByteArray registro = CodificarMs(m_Datos, m_InicioMs, m_UltimoMs);
    const ssize_t escritos =
        ::pwrite(m_Descriptor, registro.constData(), static_cast<size_t>(registro.size()), 0);
    if (escritos != registro.size()) {
        m_Motivo = QStringLiteral("No se ha podido escribir el respaldo de la llamada «%1»: %2")
                       .arg(Nombre(m_Ruta), escritos < 0 ? TextoError(errno)
                                                         : QStringLiteral("escritura incompleta"));
        return false;
    }
    ++m_Escrituras;
    return true;
}

bool RespaldoLlamada::Sincronizar()
{
    if (::fsync(m_Descriptor) != 0) {
        m_Motivo = QStringLiteral("No se ha podido llevar al disco el respaldo de la llamada "
                                  "«%1»: %2")
                       .arg(Nombre(m_Ruta), TextoError(errno));
        return false;
    }
    ++m_Sincronizaciones;
    return true;
}

// ---------------------------------------------------------------- at start-up

Llamada RespaldoLlamada::Registro(const Datos& datos)
{
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(datos.Inicio, datos.UltimoTick, datos.Negociacion, datos.Tarifa,
                                 datos.IVA, datos.CuantoIVA);
    const qint32 inicioLlamada = General::SegundosDelDia(datos.Inicio.time()) - datos.Negociacion;
    return RegistroLlamada::Construir(datos.Inicio.date(), inicioLlamada, estado, datos.Tarifa);
}

bool RespaldoLlamada::SeGuarda(const Datos& datos, const QString& noAceptar)
{
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(datos.Inicio, datos.UltimoTick, datos.Negociacion, datos.Tarifa,
                                 datos.IVA, datos.CuantoIVA);
    return RegistroLlamada::SeGuarda(estado.SegundosLlamada, noAceptar);
}

QList<RespaldoLlamada::Recuperacion> RespaldoLlamada::Recuperar(const QString& carpeta,
                                                                const QString& registro,
                                                                const QString& noAceptar)
{
    using Resultado = Recuperacion::Resultado;
    QList<Recuperacion> resultados;
    const QDir dir(carpeta);
    // The running call last: the ones set aside are older.
    QStringList nombres =
        dir.entryList({NombreArchivo + QStringLiteral(".pendiente*")}, QDir::Files, QDir::Name);
    if (dir.exists(NombreArchivo))
        nombres.append(NombreArchivo);

    for (const QString& nombre : std::as_const(nombres)) {
        const QString ruta = dir.filePath(nombre);
        Recuperacion recuperacion;
        bool leido = false;
        const QByteArray bytes = LeerTodo(ruta, &leido);
        QString porQue;
        const std::optional<Datos> datos =
            leido ? Decodificar(bytes, &porQue) : std::optional<Datos>();
        if (!leido)
            porQue = QStringLiteral("no se puede leer");
        if (!datos) {
            recuperacion.Estado = Resultado::Danada;
            const QString aparte =
                NombreLibre(dir.filePath(NombreArchivo + QStringLiteral(".danada")));
            if (QFile::rename(ruta, aparte))
                recuperacion.Mensaje =
                    QStringLiteral("Tarimetro terminó durante una llamada, pero el archivo que la "
                                   "guardaba, «%1», %2 y la llamada no se ha podido recuperar.\n"
                                   "El archivo se conserva como «%3».")
                        .arg(Nombre(ruta), porQue, Nombre(aparte));
            else
                recuperacion.Mensaje =
                    QStringLiteral("Tarimetro terminó durante una llamada, pero el archivo que la "
                                   "guardaba, «%1», %2 y la llamada no se ha podido recuperar.\n"
                                   "El archivo se deja donde está.")
                        .arg(Nombre(ruta), porQue);
            resultados.append(recuperacion);
            continue;
        }

        recuperacion.Registro = Registro(*datos);
        if (!SeGuarda(*datos, noAceptar)) {
            recuperacion.Estado = Resultado::NoSeGuarda;
            QFile::remove(ruta);
            resultados.append(recuperacion);
            continue;
        }
        const std::optional<QByteArray> linea =
            ArchivoLlamadas::CodificarLinea(recuperacion.Registro);
        {
            // From the look at the log to the append, nobody else writes it.
            const CerrojoRegistro cerrojo(registro);
            bool registroLeido = false;
            const QByteArray actual = LeerTodo(registro, &registroLeido);
            if (cerrojo.Tomado() && linea && registroLeido && YaEnRegistro(actual, *linea)) {
                recuperacion.Estado = Resultado::YaGuardada;
            } else {
                const ArchivoLlamadas::Escritura escritura =
                    cerrojo.Tomado()
                        ? ArchivoLlamadas::Anadir(registro, recuperacion.Registro)
                        : ArchivoLlamadas::Escritura{false, registro, cerrojo.Motivo()};
                recuperacion.Estado =
                    escritura.Correcta ? Resultado::Guardada : Resultado::NoGuardada;
                if (!escritura.Correcta)
                    recuperacion.Mensaje =
                        QStringLiteral("Tarimetro terminó durante una llamada y no ha podido "
                                       "guardarla al arrancar:\n%1\n\nLa llamada se conserva y "
                                       "se volverá a intentar en el próximo arranque.")
                            .arg(escritura.Mensaje(QStringLiteral(
                                "No se ha podido guardar la llamada en el archivo %1")));
            }
        }
        if (recuperacion.Estado != Resultado::NoGuardada)
            QFile::remove(ruta);
        if (recuperacion.Estado == Resultado::Guardada) {
            const Llamada& llamada = recuperacion.Registro;
            recuperacion.Mensaje =
                QStringLiteral("Tarimetro terminó durante una llamada. Se ha recuperado y "
                               "guardado tal como estaba en su último segundo:\n"
                               "%1 a las %2, duración %3, %4 pesetas.")
                    .arg(Formatos::TextoFecha(llamada.Fecha.Fecha()),
                         Formatos::TextoHora(llamada.Hora.Hora()),
                         General::FormatoHora(General::SegundosDelDia(llamada.Duracion)),
                         llamada.Importe.TextoFijo());
        }
        resultados.append(recuperacion);
    }
    return resultados;
}
