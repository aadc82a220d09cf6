// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/Historial.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"
#include "common/ErroresArchivo.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "settings/Ajustes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace Historial {

namespace {

// Stores the log of each ended period under a name made of its dates, and reads that folder back
// as a sorted list with figures. GuardarPeriodo has Migrar make the folder when it is missing,
// then GuardarEn chooses a name, copies the log and notes its summary. Listar goes the other way:
// LeerEntrada parses the name and takes the figures from the summary if its key fits the log, or
// else from the log. The folder's existence is itself the mark that the migration is done, so
// Migrar builds elsewhere and renames last.
const QString Extension = QStringLiteral(".rdl");
// Goes with PatronNombre, which accepts at most three digits after the dash: a larger limit here
// would make names that FechasDeNombre rejects.
constexpr int MaximoNumero = 999;
/** The logs read at once when a listing reads them: each holds a whole log in memory. */
constexpr int MaximoHilos = 8;

const QRegularExpression& PatronNombre()
{
    // Each number has a single spelling: 1 goes without a suffix, and "-1" or "-02" do not match.
    static const QRegularExpression patron(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})_(\\d{4}-\\d{2}-\\d{2})(?:-([2-9]|[1-9]\\d{1,2}))?\\.rdl$"));
    return patron;
}

/**
 * The files that live beside a period's log and are part of it, not entries:
 * its summary, its lock, and what an interrupted atomic write leaves
 * ("<name>.XXXXXX", six ASCII letters).
 */
bool EsCompanero(const QString& nombre)
{
    // The number is looser here than in PatronNombre: "-1.resumen" after the dates is skipped as a
    // companion, while "-1.rdl" is still listed, as foreign.
    static const QRegularExpression patron(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{4}-\\d{2}-\\d{2}(?:-\\d+)?)"
                       "(\\.resumen|\\.rdl\\.cerrojo|\\.resumen\\.cerrojo|"
                       "\\.rdl\\.[A-Za-z]{6}|\\.resumen\\.[A-Za-z]{6})$"));
    return patron.match(nombre).hasMatch();
}

/** What an interrupted atomic write of a period's log or summary leaves: nothing else. */
bool EsTemporal(const QString& nombre)
{
    // Narrower than EsCompanero because a match leads to a removal: summaries and locks must not
    // match.
    static const QRegularExpression patron(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{4}-\\d{2}-\\d{2}(?:-\\d+)?"
                       "\\.(?:rdl|resumen)\\.[A-Za-z]{6}$"));
    return patron.match(nombre).hasMatch();
}

QString TextoIso(QDate fecha)
{
    // FechasDeNombre parses the same format; the two must change together.
    return fecha.toString(QStringLiteral("yyyy-MM-dd"));
}

QString CarpetaDeDatos()
{
    return QFileInfo(Carpeta()).path();
}

QString CarpetaMigracion()
{
    // Beside the history folder, so that the final rename stays within one parent folder.
    return CarpetaDeDatos() + QStringLiteral("/historial.migracion");
}

Resultado CrearCarpeta(const QString& carpeta)
{
    const Disco::Resultado creada = Disco::CrearCarpeta(carpeta);
    if (!creada.Correcta)
        return Resultado::Fallo(QStringLiteral("No se ha podido crear la carpeta %1: %2")
                                    .arg(ErroresArchivo::Nombre(carpeta), creada.Motivo),
                                creada.Error);
    return creada;
}

QByteArray Contenido(const QString& ruta, bool& leido)
{
    QFile archivo(ruta);
    // Only a regular file is opened, so a folder is reported as not read. An empty file counts as
    // read, with no bytes.
    leido = QFileInfo(ruta).isFile() && archivo.open(QIODevice::ReadOnly);
    if (!leido)
        return QByteArray();
    const QByteArray bytes = archivo.readAll();
    // A read that breaks off halfway still returns its bytes, but with leido false; callers must
    // look at the flag first.
    leido = archivo.error() == QFileDevice::NoError;
    return bytes;
}

/** The log's summary afresh, keeping the budget; a log that does not read keeps the budget
 *  alone, under a key no file has. */
void AnotarResumen(const QString& ruta, std::optional<qint32> presupuesto)
{
    ResumenPeriodo::Resumen resumen;
    resumen.Presupuesto = presupuesto;
    const std::optional<ResumenPeriodo::Clave> clave = ResumenPeriodo::ClaveDe(ruta);
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    // The key is taken before and after the reading. If the two differ, the log changed meanwhile
    // and the figures might belong to neither state.
    if (clave && lectura.Correcta && ResumenPeriodo::ClaveDe(ruta) == clave) {
        resumen.De = *clave;
        resumen.Figuras = ResumenPeriodo::Calcular(lectura.Lista);
    } else if (!presupuesto) {
        // With neither figures nor a budget there is nothing worth writing.
        return;
    }
    // The summary only saves reading the log again: its failure loses nothing.
    (void)ResumenPeriodo::Escribir(ruta, resumen);
}

Guardado GuardarEn(const QString& carpeta, const QString& registro, QDate inicio, QDate final,
                   std::optional<qint32> presupuesto)
{
    if (!inicio.isValid() || !final.isValid() || final < inicio)
        return Guardado{Resultado::Fallo(QStringLiteral("Las fechas del periodo no son válidas.")),
                        QString()};
    const Resultado preparada = CrearCarpeta(carpeta);
    if (!preparada.Correcta)
        return Guardado{preparada, QString()};

    bool leido = false;
    const QByteArray bytes = Contenido(registro, leido);
    QString destino;
    // Takes the first number that is free or that holds an earlier state of this same log. If
    // registro holds "ABC", a file with "AB" is replaced, while one with "ABD" sends the search on
    // to the next number. An empty file counts as an earlier state too.
    for (int numero = 1; numero <= MaximoNumero && destino.isEmpty(); ++numero) {
        const QString ruta = carpeta + QLatin1Char('/') + NombrePeriodo(inicio, final, numero);
        const QFileInfo info(ruta);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to see
        // that the name is taken.
        if (!info.exists() && !info.isSymLink()) {
            destino = ruta;
            break;
        }
        // Its own earlier copy (the same calls, or fewer) is replaced; another log never is.
        bool esteLeido = false;
        const QByteArray anteriores = Contenido(ruta, esteLeido);
        // Both reads must have succeeded: a failed one may give no bytes, and every log starts
        // with those.
        if (leido && esteLeido && bytes.startsWith(anteriores))
            destino = ruta;
    }
    if (destino.isEmpty())
        return Guardado{
            Resultado::Fallo(
                QStringLiteral("Ya hay demasiados periodos del %1 al %2 en el historial.")
                    .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                         final.toString(QStringLiteral("dd/MM/yyyy")))),
            QString()};

    ArchivoLlamadas::QuitarTemporales(destino);
    const ArchivoLlamadas::Escritura copia = ArchivoLlamadas::CopiarConcluido(registro, destino);
    if (!copia.Correcta)
        return Guardado{Resultado::Fallo(copia.Motivo, copia.Error), destino};
    // Comes after the copy, since the summary's key is taken from the file at destino. The outcome
    // does not depend on it.
    AnotarResumen(destino, presupuesto);
    return Guardado{Resultado::Bien(), destino};
}

/** The name antiguas.rdl takes in the history; empty for none at all (nothing to keep). */
std::optional<Fechas> FechasDeAntiguas(const QString& antiguas, std::optional<Fechas> anterior,
                                       bool& conservar)
{
    conservar = true;
    Llamadas lista;
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(antiguas);
    // For a log that does not read, the recovered calls serve only to find the dates; Migrar
    // copies the file itself, not this list.
    if (lectura.Correcta)
        lista = lectura.Lista;
    else
        lista = RecuperacionLlamadas::RecuperarArchivo(antiguas).Lista;

    QDate primera;
    QDate ultima;
    // Looks for the earliest and latest dates without relying on the order of the calls.
    for (const Llamada& llamada : lista) {
        const QDate fecha = llamada.Fecha.Fecha();
        if (!primera.isValid() || fecha < primera)
            primera = fecha;
        if (!ultima.isValid() || fecha > ultima)
            ultima = fecha;
    }
    // With a previous period of 2026-11-20 … 2026-12-19, calls from 11-25 to 12-10 take its dates.
    // A single call on 12-21 makes the file take the dates of its first and last calls instead.
    // Without calls nothing contradicts the known period, so it is used.
    if (anterior && (lista.isEmpty() || (primera >= anterior->Inicio && ultima <= anterior->Final)))
        return anterior;
    if (primera.isValid())
        return Fechas{primera, ultima, 1};
    // Nothing in it tells its dates: an empty log holds nothing to keep, anything else keeps
    // its own name.
    conservar = !(lectura.Correcta && lista.isEmpty());
    return std::nullopt;
}

void QuitarTemporalesDe(const QString& carpeta)
{
    const QDir dir(carpeta);
    const QStringList nombres =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    QStringList registros;
    for (const QString& nombre : nombres) {
        // Drops the dot and the six letters: "2026-11-20_2026-12-19.rdl.AbCdEf" gives the name of
        // the log it was meant for.
        if (EsTemporal(nombre))
            registros.append(nombre.left(nombre.size() - 7));
    }
    // One log may have left several temporaries, and a single QuitarTemporales call is made for
    // each name.
    registros.removeDuplicates();
    for (const QString& registro : registros)
        ArchivoLlamadas::QuitarTemporales(dir.filePath(registro));
}

bool Antes(const Periodo& a, const Periodo& b)
{
    const bool ajenoA = a.Tipo == Periodo::Estado::Ajeno;
    const bool ajenoB = b.Tipo == Periodo::Estado::Ajeno;
    // When only one of the two is foreign, the period goes first. Foreign entries carry no dates,
    // so among themselves they compare by name alone.
    if (ajenoA != ajenoB)
        return ajenoB;
    if (!ajenoA) {
        if (a.Inicio != b.Inicio)
            return a.Inicio < b.Inicio;
        if (a.Final != b.Final)
            return a.Final < b.Final;
        if (a.Numero != b.Numero)
            return a.Numero < b.Numero;
    }
    return a.Nombre < b.Nombre;
}

} // namespace

QString Carpeta()
{
    return Rutas::CarpetaHistorial();
}

QString NombrePeriodo(QDate inicio, QDate final, int numero)
{
    QString nombre = TextoIso(inicio) + QLatin1Char('_') + TextoIso(final);
    if (numero > 1)
        nombre += QLatin1Char('-') + QString::number(numero);
    return nombre + Extension;
}

QString RutaPeriodo(QDate inicio, QDate final, int numero)
{
    return Carpeta() + QLatin1Char('/') + NombrePeriodo(inicio, final, numero);
}

std::optional<Fechas> FechasDeNombre(const QString& nombre)
{
    const QRegularExpressionMatch encaje = PatronNombre().match(nombre);
    if (!encaje.hasMatch())
        return std::nullopt;
    Fechas fechas;
    fechas.Inicio = QDate::fromString(encaje.captured(1), QStringLiteral("yyyy-MM-dd"));
    fechas.Final = QDate::fromString(encaje.captured(2), QStringLiteral("yyyy-MM-dd"));
    // The counterpart of NombrePeriodo, which writes no suffix for number 1.
    fechas.Numero = encaje.captured(3).isEmpty() ? 1 : encaje.captured(3).toInt();
    // The pattern checks only digits: "2026-13-45" matches it but is no date, so such a file ends
    // up listed as foreign.
    if (!fechas.Inicio.isValid() || !fechas.Final.isValid() || fechas.Final < fechas.Inicio)
        return std::nullopt;
    return fechas;
}

std::optional<Fechas> PeriodoAnterior(QDate inicio, QDate final)
{
    if (!inicio.isValid() || !final.isValid() || final < inicio)
        return std::nullopt;
    const QDate finalAnterior = inicio.addDays(-1);
    // Counted from the old end, not from inicio. For 2026-12-20 … 2027-01-19 the old end is
    // 2026-12-19, largo is 31 and the result is 2026-11-18 … 2026-12-19.
    const qint64 largo = finalAnterior.daysTo(final);
    return Fechas{finalAnterior.addDays(-largo), finalAnterior, 1};
}

Resultado PrepararCarpeta()
{
    return CrearCarpeta(Carpeta());
}

Guardado GuardarPeriodo(const QString& registro, QDate inicio, QDate final,
                        std::optional<qint32> presupuesto)
{
    // Nothing goes into a history that "antiguas.rdl" has not joined yet: the rollover
    // that follows would replace it.
    if (!QFileInfo(Carpeta()).isDir()) {
        // The period before the one being kept is the one "antiguas.rdl" should hold, so its dates
        // are passed on. If something other than a folder occupies the path, Migrar refuses and
        // nothing is stored.
        const Resultado migrada = Migrar(Rutas::ArchivoAntiguas(), PeriodoAnterior(inicio, final));
        if (!migrada.Correcta)
            return Guardado{migrada, QString()};
    }
    return GuardarEn(Carpeta(), registro, inicio, final, presupuesto);
}

Periodo LeerEntrada(const QString& ruta, Resumenes resumenes)
{
    const QFileInfo info(ruta);
    Periodo p;
    p.Ruta = ruta;
    p.Nombre = info.fileName();
    const std::optional<Fechas> fechas = FechasDeNombre(p.Nombre);
    // The name alone decides whether an entry is a period; foreign files are never opened as logs.
    if (!fechas) {
        p.Tipo = Periodo::Estado::Ajeno;
        p.Motivo = info.isDir() ? QStringLiteral("Es una carpeta, no el registro de un periodo.")
                                : QStringLiteral("Su nombre no es el de ningún periodo.");
        return p;
    }
    p.Inicio = fechas->Inicio;
    p.Final = fechas->Final;
    p.Numero = fechas->Numero;

    const std::optional<ResumenPeriodo::Resumen> guardado = ResumenPeriodo::Leer(ruta);
    // Taken even from a summary whose key no longer fits: its figures may be out of date, but the
    // budget does not come from the calls.
    if (guardado)
        p.Presupuesto = guardado->Presupuesto;
    const std::optional<ResumenPeriodo::Clave> clave = ResumenPeriodo::ClaveDe(ruta);
    // The stored key must equal the log's present one; otherwise the figures describe an earlier
    // content.
    if (clave && guardado && guardado->De == *clave) {
        p.Tipo = Periodo::Estado::Correcto;
        p.Figuras = guardado->Figuras;
        p.DelResumen = true;
        return p;
    }
    // Listar relies on this early return to find out which logs need reading before it reads any.
    if (resumenes == Resumenes::Aplazar) {
        p.Tipo = Periodo::Estado::Pendiente;
        return p;
    }
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    if (!lectura.Correcta) {
        p.Tipo = Periodo::Estado::Danado;
        p.Motivo = lectura.Motivo.isEmpty() ? QStringLiteral("No se puede leer.") : lectura.Motivo;
        return p;
    }
    p.Tipo = Periodo::Estado::Correcto;
    p.Figuras = ResumenPeriodo::Calcular(lectura.Lista);
    // Only when the log did not change while it was read: the summary must be of what it holds.
    if (clave && ResumenPeriodo::ClaveDe(ruta) == clave)
        p.Leido = clave;
    // If the log changed during the reading, Leido is empty and GuardarResumenes passes over the
    // entry.
    if (resumenes == Resumenes::LeerYActualizar)
        GuardarResumenes({p});
    return p;
}

int GuardarResumenes(const QVector<Periodo>& periodos)
{
    int escritos = 0;
    for (const Periodo& p : periodos) {
        // The key is compared once more just before writing, as time may have passed since the
        // reading. Current and damaged entries are left out, as are those whose figures already
        // came from a summary.
        if (p.Tipo != Periodo::Estado::Correcto || p.EnCurso || p.DelResumen || !p.Leido ||
            ResumenPeriodo::ClaveDe(p.Ruta) != p.Leido)
            continue;
        // A summary that cannot be written costs the next opening a read, nothing more.
        if (ResumenPeriodo::Escribir(p.Ruta,
                                     ResumenPeriodo::Resumen{*p.Leido, p.Figuras, p.Presupuesto})
                .Correcta)
            ++escritos;
    }
    return escritos;
}

QVector<Periodo> Listar(Resumenes resumenes)
{
    QVector<Periodo> periodos;
    const QDir carpeta(Carpeta());
    if (!carpeta.exists())
        return periodos;
    const QFileInfoList entradas = carpeta.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // Positions rather than pointers, because periodos may move its storage while it grows. They
    // hold only until the final sort.
    QVector<int> pendientes;
    for (const QFileInfo& entrada : entradas) {
        if (EsCompanero(entrada.fileName()))
            continue;
        // The first pass reads no log, whatever the caller asked for; the second goes only through
        // the entries left as Pendiente.
        periodos.append(LeerEntrada(entrada.filePath(), Resumenes::Aplazar));
        if (periodos.last().Tipo == Periodo::Estado::Pendiente)
            pendientes.append(static_cast<int>(periodos.size()) - 1);
    }
    // The logs without a summary are read side by side: each one is read and summed alone.
    if (resumenes != Resumenes::Aplazar && !pendientes.isEmpty()) {
        QThreadPool hilos;
        // At most eight threads however many cores there are, which bounds the number of logs held
        // in memory.
        hilos.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, MaximoHilos));
        std::atomic_int siguiente{0};
        // Taken once, before the threads start: data() detaches a shared vector, which must not
        // happen while they write.
        Periodo* const entrada = periodos.data(); // each thread writes entries of its own
        const auto leer = [&] {
            // The atomic counter gives each position to exactly one thread, so no two write the
            // same entry, and a slow log does not hold up the others.
            for (int i = siguiente++; i < pendientes.size(); i = siguiente++) {
                Periodo& p = entrada[pendientes.at(i)];
                p = LeerEntrada(p.Ruta, resumenes);
            }
        };
        // The calling thread takes a share too, hence the loop from 1: three pending logs on a
        // machine with eight cores use two pool threads and this one.
        const int cuantos = std::min(hilos.maxThreadCount(), static_cast<int>(pendientes.size()));
        for (int h = 1; h < cuantos; ++h)
            hilos.start(leer);
        leer();
        // Must come before the sort, which moves the entries the threads are writing to.
        hilos.waitForDone();
    }
    std::stable_sort(periodos.begin(), periodos.end(), Antes);
    return periodos;
}

Periodo Actual()
{
    return Actual(Rutas::ArchivoLlamadas());
}

Periodo Actual(const QString& registro)
{
    Periodo p;
    p.EnCurso = true;
    p.Ruta = registro;
    p.Nombre = QFileInfo(p.Ruta).fileName();
    // A date that is not set stays a null QDate; the period is still returned with its figures.
    p.Inicio = Ajustes::LeerFecha(Ajuste::FechaInicio).value_or(QDate());
    p.Final = Ajustes::LeerFecha(Ajuste::FechaFinal).value_or(QDate());
    // 0 is no budget.
    if (const qint64 presupuesto = Ajustes::LeerAcotado(Ajuste::Presupuesto).value_or(0))
        p.Presupuesto = static_cast<qint32>(presupuesto);
    // Read afresh at each call, with no summary involved: this log still grows, and EnCurso keeps
    // GuardarResumenes from writing one for it.
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(p.Ruta);
    if (!lectura.Correcta) {
        p.Tipo = Periodo::Estado::Danado;
        p.Motivo = lectura.Motivo;
        return p;
    }
    p.Tipo = Periodo::Estado::Correcto;
    p.Figuras = ResumenPeriodo::Calcular(lectura.Lista);
    return p;
}

QMap<int, ResumenPeriodo::Suma> TotalesPorAnio(const QVector<Periodo>& periodos)
{
    QMap<int, ResumenPeriodo::Suma> anios;
    for (const Periodo& periodo : periodos) {
        // Entries still Pendiente are skipped as well, so a list made with Resumenes::Aplazar
        // leaves their calls out of the totals.
        if (periodo.Tipo != Periodo::Estado::Correcto)
            continue;
        // One period may add to two years: 2026-12-20 … 2027-01-19 can have calls in both 2026 and
        // 2027.
        for (auto it = periodo.Figuras.PorAnio.cbegin(); it != periodo.Figuras.PorAnio.cend(); ++it)
            anios[it.key()] += it.value();
    }
    return anios;
}

Resultado Migrar(const QString& antiguas, std::optional<Fechas> anterior)
{
    const QString carpeta = Carpeta();
    const QFileInfo info(carpeta);
    // A folder already in place means there is nothing to migrate, which makes repeated calls
    // harmless.
    if (info.isDir())
        return Resultado{true, QString()};
    if (info.exists() || info.isSymLink())
        return Resultado{false, QStringLiteral("%1 existe y no es una carpeta: el historial de "
                                               "periodos no se puede guardar.")
                                    .arg(ErroresArchivo::Nombre(carpeta))};

    // Everything is made in a folder of its own and then renamed into place, in one step.
    const QString migracion = CarpetaMigracion();
    // Whatever an interrupted run left must go first, or its files would be renamed into the
    // history along with the new ones.
    if (!Disco::BorrarCarpeta(migracion).Correcta)
        return Resultado{false, QStringLiteral("No se ha podido quitar la carpeta %1 que dejó un "
                                               "arranque anterior.")
                                    .arg(ErroresArchivo::Nombre(migracion))};
    const auto fallo = [&](const QString& motivo) {
        // What is left of it goes at the next start, before it is made again.
        (void)Disco::BorrarCarpeta(migracion);
        return Resultado{false, QStringLiteral("No se ha podido guardar %1 en el historial de "
                                               "periodos.\n%2\nSe intentará de nuevo al iniciar "
                                               "Tarimetro otra vez.")
                                    .arg(ErroresArchivo::Nombre(antiguas), motivo)};
    };

    const Resultado creada = CrearCarpeta(migracion);
    if (!creada.Correcta)
        return fallo(creada.Motivo);
    // Without an "antiguas.rdl" the empty folder is still put in place, so later starts find the
    // migration done.
    if (QFileInfo(antiguas).isFile()) {
        bool conservar = true;
        const std::optional<Fechas> fechas = FechasDeAntiguas(antiguas, anterior, conservar);
        if (fechas) {
            // No budget is passed because none is known for that period.
            const Guardado guardado =
                GuardarEn(migracion, antiguas, fechas->Inicio, fechas->Final, std::nullopt);
            if (!guardado.Correcta)
                return fallo(guardado.Motivo);
        } else if (conservar) {
            // Reached when the file holds something but no dates could be told. The copy keeps its
            // own name, so Listar shows "antiguas.rdl" as foreign.
            const ArchivoLlamadas::Escritura copia = ArchivoLlamadas::CopiarConcluido(
                antiguas, migracion + QLatin1Char('/') + QFileInfo(antiguas).fileName());
            if (!copia.Correcta)
                return fallo(copia.Motivo);
        }
    }
    // The step that makes the migration count: before it, a failure leaves no history folder and
    // the next attempt starts over. The original at antiguas is not removed here.
    const Disco::Resultado puesta = Disco::Renombrar(migracion, carpeta);
    if (!puesta.Correcta)
        return fallo(QStringLiteral("No se ha podido crear la carpeta %1: %2")
                         .arg(ErroresArchivo::Nombre(carpeta), puesta.Motivo));
    return Resultado{true, QString()};
}

Resultado Arrancar(const QString& antiguas, std::optional<QDate> inicioActual,
                   std::optional<QDate> finalActual)
{
    const QFileInfo info(Carpeta());
    // Leftovers are looked for only in an existing folder; one that Migrar has just made starts
    // from a clean migration folder.
    if (info.isDir()) {
        QuitarTemporalesDe(Carpeta());
        return Resultado{true, QString()};
    }
    std::optional<Fechas> anterior;
    // Both dates are needed to work out the period before. Lacking either, "antiguas.rdl" is named
    // from its own calls.
    if (inicioActual && finalActual)
        anterior = PeriodoAnterior(*inicioActual, *finalActual);
    return Migrar(antiguas, anterior);
}

} // namespace Historial
