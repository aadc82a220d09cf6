// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/RespaldoLlamada.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/CerrojoRegistro.h"
#include "common/ErroresArchivo.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "meter/RegistroLlamada.h"
#include "tariffs/Tarifas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps the running call in a small file of fixed size, so that a later start can store it if the
// program ends first. Comenzar creates the file in the data folder or else in the reserve one, and
// Anotar then overwrites only the moment of the last tick. At the stop, Apartar renames the file
// until the call is in the log, or Terminar deletes it. Recuperar walks through the files left in
// a folder, decodes each, works out its figures again from the two moments and appends the call to
// the log unless it is already there.
const QString RespaldoLlamada::NombreArchivo = QStringLiteral("llamada-en-curso");

namespace {

// The record: a line of text with what does not change during the call and its
// checksum, then the moment of the last tick as 8 bytes (little-endian ms since
// the epoch), the one field a tick changes, in one store.
constexpr char Marca[] = "TARIMETRO-LLAMADA-2";
constexpr char MarcaAnterior[] = "TARIMETRO-LLAMADA-1"; // the whole record as text
// The index of the line break that ends the text. The text fills the bytes before it, and the 8
// bytes after it hold the tick: 1 + 8 = 9 from the end.
constexpr int FinTexto = RespaldoLlamada::TamanoRegistro - 9;
constexpr int PosicionTick = RespaldoLlamada::TamanoRegistro - 8;
constexpr int LargoMaximoTarifa = 48;

QString Nombre(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

/** The first free name of the form base, base.2, base.3 … */
QString NombreLibre(const QString& base)
{
    QString nombre = base;
    // The link test catches dangling links, which exists() reports as absent. With base and base.2
    // taken, the answer is base.3.
    for (int n = 2; QFileInfo::exists(nombre) || QFileInfo(nombre).isSymLink(); ++n)
        nombre = base + QLatin1Char('.') + QString::number(n);
    return nombre;
}

/**
 * At most `maximo` bytes of a regular file, never following a link and never
 * waiting on a FIFO; a failure says why the file cannot be a checkpoint.
 */
ResultadoDe<QByteArray> LeerRegular(const QString& ruta, qint64 maximo)
{
    // O_NOFOLLOW makes open fail with ELOOP when the name itself is a link, and O_NONBLOCK lets it
    // return at once on a FIFO that has no writer.
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ResultadoDe<QByteArray>::Fallo(errno == ELOOP
                                                  ? QStringLiteral("es un enlace, no un archivo")
                                                  : QStringLiteral("no se puede leer"),
                                              errno);
    struct stat datos = {};
    // The check is made on the open descriptor, not on the path, so it speaks of the very file
    // that is read below.
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        ::close(fd);
        return ResultadoDe<QByteArray>::Fallo(QStringLiteral("no es un archivo normal"));
    }
    if (datos.st_size > maximo) {
        ::close(fd);
        return ResultadoDe<QByteArray>::Fallo(
            QStringLiteral("tiene %1 bytes, más de los %2 de un respaldo")
                .arg(qint64(datos.st_size))
                .arg(RespaldoLlamada::TamanoRegistro));
    }
    // Room for maximo bytes, whatever fstat said: a file that grows meanwhile is still read only
    // up to the limit.
    QByteArray bytes(static_cast<qsizetype>(maximo), Qt::Uninitialized);
    qsizetype leidos = 0;
    while (leidos < bytes.size()) {
        const ssize_t n =
            ::read(fd, bytes.data() + leidos, static_cast<size_t>(bytes.size() - leidos));
        // A signal that interrupts the read is no failure; the same stretch is asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return ResultadoDe<QByteArray>::Fallo(QStringLiteral("no se puede leer"), errno);
        }
        if (n == 0)
            break;
        leidos += n;
    }
    ::close(fd);
    // A file shorter than maximo ends the loop early, and the unused end of the buffer was never
    // initialised, so it must be cut off.
    bytes.truncate(leidos);
    return ResultadoDe<QByteArray>::Bien(bytes);
}

/** Whether the log holds this very line, as the meter appends it. */
bool YaEnRegistro(const QByteArray& registro, const QByteArray& linea)
{
    // A match counts only at the beginning of a line: at the start of the log here, or after a
    // line break below. The tail of a longer line is therefore not taken for this call.
    if (registro.startsWith(linea))
        return true;
    const QByteArray conSalto = '\n' + linea;
    return registro.contains(conSalto);
}

QByteArray Suma(const QByteArray& cuerpo)
{
    // Padded to four hexadecimal digits, 0x2f becoming "002f", because Decodificar cuts exactly
    // the last four characters off as the checksum.
    return QByteArray::number(qChecksum(cuerpo), 16).rightJustified(4, '0');
}

ResultadoDe<RespaldoLlamada::Datos> Fallo(const QString& motivo)
{
    return ResultadoDe<RespaldoLlamada::Datos>::Fallo(motivo);
}

/** The fields from the start on, the checksum already checked and left out. */
ResultadoDe<RespaldoLlamada::Datos> DatosDe(const QList<QByteArray>& campos, bool conUltimo,
                                            qint64 ultimoBinario)
{
    // Marca;inicio[;ultimo];negociacion;iva;cuantoIva;tarifa;
    const int n = conUltimo ? 1 : 0;
    // One flag for each number. The second stays true when the tick came in binary, since no text
    // is converted for it.
    bool bien[5] = {true, true, true, true, true};
    const qint64 inicio = campos.at(1).toLongLong(&bien[0]);
    const qint64 ultimo = conUltimo ? campos.at(2).toLongLong(&bien[1]) : ultimoBinario;
    const uint negociacion = campos.at(2 + n).toUInt(&bien[2]);
    const uint iva = campos.at(3 + n).toUInt(&bien[3]);
    const uint cuantoIva = campos.at(4 + n).toUInt(&bien[4]);
    for (const bool b : bien) {
        if (!b)
            return Fallo(QStringLiteral("tiene un número que no se entiende"));
    }
    // Checked before the narrowing to quint8 below, where 256 would silently become 0.
    if (negociacion > 255 || iva > 255 || cuantoIva > 255)
        return Fallo(QStringLiteral("tiene un número fuera de su intervalo"));
    // Equal moments are fine: that is a call with no tick yet. Comenzar and Anotar keep to the
    // same rule when they write.
    if (ultimo < inicio)
        return Fallo(QStringLiteral("tiene su último instante antes del comienzo de la llamada"));
    RespaldoLlamada::Datos datos;
    datos.Inicio = QDateTime::fromMSecsSinceEpoch(inicio);
    datos.UltimoTick = QDateTime::fromMSecsSinceEpoch(ultimo);
    datos.Negociacion = static_cast<quint8>(negociacion);
    datos.IVA = static_cast<quint8>(iva);
    datos.CuantoIVA = static_cast<quint8>(cuantoIva);
    // After the mark at 0 the tariff is field 5, or field 6 when the last tick stands among the
    // text fields (n = 1).
    datos.Tarifa = QString::fromLatin1(campos.at(5 + n));
    if (!datos.Inicio.isValid() || !datos.UltimoTick.isValid())
        return Fallo(QStringLiteral("tiene una fecha que no es válida"));
    return ResultadoDe<RespaldoLlamada::Datos>::Bien(datos);
}

} // namespace

bool RespaldoLlamada::Datos::operator==(const Datos& otro) const
{
    return Inicio == otro.Inicio && Negociacion == otro.Negociacion && Tarifa == otro.Tarifa &&
           IVA == otro.IVA && CuantoIVA == otro.CuantoIVA && UltimoTick == otro.UltimoTick;
}

RespaldoLlamada::RespaldoLlamada(const QString& carpeta, const QString& reserva)
    : m_Ruta(QDir(carpeta).filePath(NombreArchivo))
    , m_Reserva(reserva.isEmpty() ? QString() : QDir(reserva).filePath(NombreArchivo))
{}

RespaldoLlamada::~RespaldoLlamada()
{
    Conservar();
}

// ---------------------------------------------------------------- the record

QByteArray RespaldoLlamada::Codificar(const Datos& datos)
{
    QByteArray texto;
    texto.reserve(TamanoRegistro);
    texto += Marca;
    texto += ';';
    texto += QByteArray::number(datos.Inicio.toMSecsSinceEpoch());
    texto += ';';
    texto += QByteArray::number(datos.Negociacion);
    texto += ';';
    texto += QByteArray::number(datos.IVA);
    texto += ';';
    texto += QByteArray::number(datos.CuantoIVA);
    texto += ';';
    texto += datos.Tarifa.toLatin1();
    texto += ';';
    // The sum covers all that comes before it, the last ';' included. That is why the body, once
    // split again, ends in an empty field.
    texto += Suma(texto);
    // An empty array says that the text does not fit; cutting it would lose the checksum at its
    // end.
    if (texto.size() > FinTexto)
        return QByteArray();
    // The padding keeps the line break and the tick at fixed positions, however long the tariff's
    // name is.
    texto.append(FinTexto - texto.size(), ' ');
    texto += '\n';
    // The tick is left out of the checksum, so Anotar can replace these 8 bytes without writing
    // the text again.
    const qint64 ultimo = qToLittleEndian(datos.UltimoTick.toMSecsSinceEpoch());
    texto.append(reinterpret_cast<const char*>(&ultimo), sizeof ultimo);
    return texto;
}

ResultadoDe<RespaldoLlamada::Datos> RespaldoLlamada::Decodificar(const QByteArray& bytes)
{
    // The exact size comes first: the fixed positions read below all lie inside the record only
    // when it holds.
    if (bytes.size() != TamanoRegistro)
        return Fallo(
            QStringLiteral("tiene %1 bytes en lugar de %2").arg(bytes.size()).arg(TamanoRegistro));
    const bool anterior = bytes.startsWith(MarcaAnterior);
    // Written by the version before this one: the whole record is a line of text.
    const int fin = anterior ? TamanoRegistro - 1 : FinTexto;
    if (bytes.at(fin) != '\n')
        return Fallo(QStringLiteral("no es una llamada en curso de Tarimetro"));
    // Trimming takes away the padding spaces, which leaves the four digits of the checksum at the
    // very end.
    const QByteArray texto = bytes.left(fin).trimmed();
    if (texto.size() < 4)
        return Fallo(QStringLiteral("está vacío"));
    const QByteArray cuerpo = texto.chopped(4);
    bool esNumero = false;
    const uint suma = texto.right(4).toUInt(&esNumero, 16);
    if (!esNumero || suma != qChecksum(cuerpo))
        return Fallo(QStringLiteral("tiene una suma de comprobación que no cuadra"));
    const QList<QByteArray> campos = cuerpo.split(';');
    // The current text has the mark, five values and the empty field after the last ';', 7 in all;
    // the older one also carries the last tick, which makes 8.
    const qsizetype esperados = anterior ? 8 : 7;
    if (campos.size() != esperados || campos.at(0) != (anterior ? MarcaAnterior : Marca) ||
        !campos.last().isEmpty())
        return Fallo(QStringLiteral("no es una llamada en curso de Tarimetro"));
    // The older format has no binary tick, so the 0 is only a filler: DatosDe takes the moment
    // from the text instead.
    const qint64 ultimo =
        anterior ? 0 : qFromLittleEndian<qint64>(bytes.constData() + PosicionTick);
    return DatosDe(campos, anterior, ultimo);
}

// ---------------------------------------------------------------- while the call runs

Resultado RespaldoLlamada::Comenzar(const Datos& datos)
{
    // A record still open is closed first. Its file stays, and ComenzarEn moves it aside if it
    // stands in the way.
    Conservar();
    const QString tarifa = datos.Tarifa;
    for (const QChar c : tarifa) {
        // The name is stored as Latin-1 between semicolons. A character above 0xFF would not
        // survive the conversion, a ';' would add a field, and a control character could break the
        // single line of text.
        if (c.unicode() > 0xFF || c.unicode() < 0x20 || c == QLatin1Char(';'))
            return Resultado::Fallo(QStringLiteral("La tarifa «%1» no se puede guardar en el "
                                                   "respaldo de la llamada.")
                                        .arg(tarifa));
    }
    if (tarifa.size() > LargoMaximoTarifa || !datos.Inicio.isValid())
        return Resultado::Fallo(QStringLiteral("La llamada no se puede guardar en su respaldo."));
    m_Datos = datos;
    m_InicioMs = m_Datos.Inicio.toMSecsSinceEpoch();
    // A missing or earlier last tick becomes the start, since Decodificar refuses a record whose
    // tick comes before it.
    if (!m_Datos.UltimoTick.isValid() || m_Datos.UltimoTick.toMSecsSinceEpoch() < m_InicioMs)
        m_Datos.UltimoTick = m_Datos.Inicio;
    m_Escrituras = 0;
    m_Sincronizaciones = 0;
    const Resultado aqui = ComenzarEn(m_Ruta);
    if (aqui.Correcta || m_Reserva.isEmpty())
        return aqui;
    // The data folder refuses it (a full disk): a folder in memory outlives the program.
    const Resultado alli = ComenzarEn(m_Reserva);
    if (alli.Correcta)
        return alli;
    // When both folders fail, the reason given is that of the data folder, the one tried first.
    return aqui;
}

Resultado RespaldoLlamada::ComenzarEn(const QString& ruta)
{
    // A call that could not be stored keeps its file until the next start stores it.
    if (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink()) {
        // Renamed, not overwritten: the old file may be the only copy of its call. If it cannot be
        // moved, the new call goes without a checkpoint in this folder. The new name starts with
        // what Recuperar searches for.
        const Resultado aparte =
            Disco::Renombrar(ruta, NombreLibre(ruta + QStringLiteral(".pendiente")));
        if (!aparte.Correcta)
            return Resultado::Fallo(QStringLiteral("No se puede apartar el respaldo «%1» de una "
                                                   "llamada anterior: %2 La llamada en curso no "
                                                   "tendrá respaldo.")
                                        .arg(Nombre(ruta), aparte.Motivo),
                                    aparte.Error);
    }
    const Resultado creado = m_Registro.Crear(ruta, Codificar(m_Datos));
    if (!creado.Correcta)
        return Resultado::Fallo(
            QStringLiteral("No se puede crear el respaldo de la llamada «%1»: %2")
                .arg(Nombre(ruta), creado.Motivo),
            creado.Error);
    m_Escrituras = 1;
    m_Sincronizaciones = 1;
    // The new file counts as flushed at this moment, so Anotar measures its interval from here. A
    // disk failure of the previous call is forgotten with it.
    m_UltimaSincronizacionMs = m_Datos.UltimoTick.toMSecsSinceEpoch();
    m_FalloDisco.clear();
    m_ErrorDisco = 0;
    return Resultado::Bien();
}

// Writes the tick in place at each call, but asks for a flush only now and then. A failure
// reported by the disk is remembered and returned on each call until the count of flushes has
// moved on.
Resultado RespaldoLlamada::Anotar(qint64 ms)
{
    if (!m_Registro.Abierto())
        return Resultado::Fallo(QStringLiteral("La llamada en curso no tiene respaldo."));
    // A clock set back before the start: the call stays as long as nothing.
    if (ms < m_InicioMs)
        ms = m_InicioMs;
    m_Registro.PonerEntero(PosicionTick, qToLittleEndian(ms));
    ++m_Escrituras;
    const qint64 desde = ms - m_UltimaSincronizacionMs;
    // A negative interval means that the clock was set back. Flushing then moves the reference to
    // the new time; otherwise no flush would be due until the clock had caught up with the old
    // one.
    if (desde >= SegundosEntreSincronizaciones * 1000 || desde < 0) {
        m_Registro.PedirSincronizacion();
        m_UltimaSincronizacionMs = ms;
        ++m_Sincronizaciones;
    }
    const Resultado fallo = m_Registro.FalloPendiente();
    if (!fallo.Correcta) {
        m_FalloDisco = QStringLiteral("No se ha podido llevar al disco el respaldo de la llamada "
                                      "«%1»: %2")
                           .arg(Nombre(m_Registro.Ruta()), fallo.Motivo);
        m_ErrorDisco = fallo.Error;
        // The count at the moment of the failure. While it stays the same no later flush has
        // succeeded, and a new failure takes the count afresh.
        m_SincronizadasAlFallar = m_Registro.Sincronizaciones();
    }
    if (!m_FalloDisco.isEmpty()) {
        // Unprotected until a flush has worked since; asked again at each tick meanwhile.
        if (m_Registro.Sincronizaciones() == m_SincronizadasAlFallar) {
            // Skipped when the interval above has already asked for a flush at this same moment,
            // so that one tick does not ask twice.
            if (desde >= 0 && ms != m_UltimaSincronizacionMs) {
                m_Registro.PedirSincronizacion();
                m_UltimaSincronizacionMs = ms;
            }
            return Resultado::Fallo(m_FalloDisco, m_ErrorDisco);
        }
        m_FalloDisco.clear();
        m_ErrorDisco = 0;
    }
    return Resultado::Bien();
}

Resultado RespaldoLlamada::Terminar()
{
    // The path is taken before the record is closed; with an empty one Quitar has nothing to do
    // and answers well.
    const QString ruta = Ruta();
    Conservar();
    return Quitar(ruta);
}

void RespaldoLlamada::Conservar()
{
    m_Registro.Cerrar();
}

ResultadoDe<QString> RespaldoLlamada::Apartar()
{
    // Without an open record there is nothing to set aside: success with an empty path, which
    // Quitar accepts later.
    if (!m_Registro.Abierto())
        return ResultadoDe<QString>::Bien(QString());
    const QString ruta = m_Registro.Ruta();
    // The stop's moment reaches the disk before the call is stored.
    const Resultado sincronizado = m_Registro.Sincronizar();
    Conservar();
    ResultadoDe<QString> resultado;
    // The path is filled in before anything can fail, so a caller told of a failure still learns
    // where the file stands. It then keeps the name of a running call, which Recuperar looks for
    // as well.
    resultado.Valor = ruta;
    if (!sincronizado.Correcta) {
        resultado.Motivo = sincronizado.Motivo;
        resultado.Error = sincronizado.Error;
        return resultado;
    }
    const QString aparte = NombreLibre(ruta + QStringLiteral(".pendiente"));
    const Resultado renombrado = Disco::Renombrar(ruta, aparte);
    if (!renombrado.Correcta) {
        resultado.Motivo = renombrado.Motivo;
        resultado.Error = renombrado.Error;
        return resultado;
    }
    return ResultadoDe<QString>::Bien(aparte);
}

Resultado RespaldoLlamada::Quitar(const QString& ruta)
{
    if (ruta.isEmpty())
        return Resultado::Bien();
    const Resultado borrado = Disco::Borrar(ruta);
    if (!borrado.Correcta)
        return Resultado::Fallo(QStringLiteral("No se ha podido borrar el respaldo «%1» de una "
                                               "llamada ya guardada: %2")
                                    .arg(Nombre(ruta), borrado.Motivo),
                                borrado.Error);
    return borrado;
}

// ---------------------------------------------------------------- at start-up

Llamada RespaldoLlamada::Registro(const Datos& datos)
{
    // The figures are not in the file: they are worked out again from the start to the last tick,
    // with the tariff, the tax settings and the negotiation that the call began with.
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(datos.Inicio, datos.UltimoTick, datos.Negociacion, datos.Tarifa,
                                 datos.IVA, datos.CuantoIVA);
    // Negative when charging began the day before: a call started at 00:00:03 with 5 seconds of
    // negotiation gives 3 − 5 = −2, still under the date of the start.
    const qint32 inicioLlamada = General::SegundosDelDia(datos.Inicio.time()) - datos.Negociacion;
    return RegistroLlamada::Construir(datos.Inicio.date(), inicioLlamada, estado, datos.Tarifa);
}

bool RespaldoLlamada::SeGuarda(const Datos& datos, const QString& noAceptar)
{
    const Tarifas::EstadoLlamada estado =
        Tarifas::CalcularLlamada(datos.Inicio, datos.UltimoTick, datos.Negociacion, datos.Tarifa,
                                 datos.IVA, datos.CuantoIVA);
    // The length tested is the calculated SegundosLlamada, so a recovered call meets the same
    // NoAceptar rule as RegistroLlamada::SeGuarda describes.
    return RegistroLlamada::SeGuarda(estado.SegundosLlamada, noAceptar);
}

QList<RespaldoLlamada::Recuperacion> RespaldoLlamada::Recuperar(const QString& carpeta,
                                                                const QString& registro,
                                                                const QString& noAceptar)
{
    using Desenlace = Recuperacion::Desenlace;
    QList<Recuperacion> resultados;
    const QDir dir(carpeta);
    // The running call last: the ones set aside are older. Whatever stands under these names,
    // links and FIFOs included, is looked at, and set aside when it is no checkpoint.
    const QDir::Filters todo = QDir::Files | QDir::System | QDir::Hidden;
    QStringList nombres = Rutas::EntradasQueEmpiezan(
        dir, NombreArchivo + QStringLiteral(".pendiente"), -1, todo, QDir::Name);
    // Added apart because the search above only covers names with ".pendiente"; the link test
    // brings in a dangling link too.
    if (QFileInfo::exists(dir.filePath(NombreArchivo)) ||
        QFileInfo(dir.filePath(NombreArchivo)).isSymLink())
        nombres.append(NombreArchivo);

    for (const QString& nombre : std::as_const(nombres)) {
        const QString ruta = dir.filePath(nombre);
        Recuperacion recuperacion;
        const ResultadoDe<QByteArray> leido = LeerRegular(ruta, TamanoRegistro);
        const ResultadoDe<Datos> datos =
            leido.Correcta ? Decodificar(leido.Valor) : Fallo(leido.Motivo);
        if (!datos.Correcta) {
            recuperacion.Estado = Desenlace::Danada;
            // Under ".danada" the file no longer matches the names searched for, so the next start
            // does not report it again. If the rename fails it stays and is looked at again.
            const QString aparte =
                NombreLibre(dir.filePath(NombreArchivo + QStringLiteral(".danada")));
            const bool apartado = Disco::Renombrar(ruta, aparte).Correcta;
            recuperacion.Mensaje =
                QStringLiteral("Tarimetro terminó durante una llamada, pero no se ha podido "
                               "recuperar: el archivo que la guardaba, «%1», %2.\n")
                    .arg(Nombre(ruta), datos.Motivo) +
                (apartado ? QStringLiteral("El archivo se conserva como «%1».").arg(Nombre(aparte))
                          : QStringLiteral("El archivo se deja donde está."));
            resultados.append(recuperacion);
            continue;
        }

        // Built before the length is tested, so that the result carries the call even when it is
        // too short to be stored.
        recuperacion.Registro = Registro(datos.Valor);
        if (!SeGuarda(datos.Valor, noAceptar)) {
            recuperacion.Estado = Desenlace::NoSeGuarda;
            // A call that is too short is dropped with its file, and there is a message only when
            // the file cannot be deleted.
            const Resultado quitado = Quitar(ruta);
            if (!quitado.Correcta)
                recuperacion.Mensaje = quitado.Motivo;
            resultados.append(recuperacion);
            continue;
        }
        const ResultadoDe<QByteArray> linea =
            ArchivoLlamadas::CodificarLinea(recuperacion.Registro);
        {
            // From the look at the log to the append, nobody else writes it.
            const CerrojoRegistro cerrojo(registro);
            const ResultadoDe<QByteArray> actual =
                LeerRegular(registro, ArchivoLlamadas::MaximoBytesArchivo);
            // The call counts as stored only with the lock held, the line encoded and the log
            // read. A log that cannot be read proves nothing, so the append is tried and gives its
            // own result.
            if (cerrojo.Tomado() && linea.Correcta && actual.Correcta &&
                YaEnRegistro(actual.Valor, linea.Valor)) {
                recuperacion.Estado = Desenlace::YaGuardada;
            } else {
                // Without the lock nothing is appended: the lock's reason becomes the failure, and
                // the file stays for the next start.
                const ArchivoLlamadas::Escritura escritura =
                    cerrojo.Tomado()
                        ? ArchivoLlamadas::Anadir(registro, recuperacion.Registro)
                        : ArchivoLlamadas::Escritura{Resultado::Fallo(cerrojo.Motivo()), registro};
                recuperacion.Estado =
                    escritura.Correcta ? Desenlace::Guardada : Desenlace::NoGuardada;
                if (!escritura.Correcta)
                    recuperacion.Mensaje =
                        QStringLiteral("Tarimetro terminó durante una llamada y no ha podido "
                                       "guardarla al arrancar:\n%1\n\nLa llamada se conserva y "
                                       "se volverá a intentar en el próximo arranque.")
                            .arg(escritura.Mensaje(QStringLiteral(
                                "No se ha podido guardar la llamada en el archivo %1")));
            }
        }
        // Only once it is stored: a crash before this leaves a file the next start finds stored.
        const Resultado quitado =
            recuperacion.Estado != Desenlace::NoGuardada ? Quitar(ruta) : Resultado::Bien();
        if (recuperacion.Estado == Desenlace::Guardada) {
            recuperacion.Mensaje =
                QStringLiteral("Tarimetro terminó durante una llamada. Se ha recuperado y "
                               "guardado tal como estaba en su último segundo:\n%1.")
                    .arg(RegistroLlamada::Texto(recuperacion.Registro));
        }
        // Added after any text already there, because a call can be stored and its file still
        // refuse to go. The next start then finds the line in the log and only tries the removal
        // again.
        if (!quitado.Correcta)
            recuperacion.Mensaje +=
                (recuperacion.Mensaje.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                quitado.Motivo;
        resultados.append(recuperacion);
    }
    return resultados;
}
