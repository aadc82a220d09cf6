// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/InicioSesion.h"

#include "common/ErroresArchivo.h"
#include "disk/Disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null selects the real mechanism in Actual. Only the pointer is held, so an installed object must
// outlive its stay here.
InicioSesion* InicioInstalado = nullptr;

/** Far more than any entry of ours: a bigger file is not one. */
constexpr qint64 TamanoMaximoEntrada = 64 * 1024;

/** The bytes of a regular file of at most TamanoMaximoEntrada; empty for anything else (a
 * FIFO is never waited on). */
QByteArray LeerEntrada(const QString& ruta)
{
    // O_NONBLOCK makes opening a FIFO without a writer return at once, so that the fstat below
    // gets the chance to reject it.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat datos
    {
    };
    // Kind and size are asked of the open descriptor, not of the path, so they belong to the very
    // file that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode) &&
        datos.st_size <= TamanoMaximoEntrada) {
        bytes.resize(static_cast<qsizetype>(datos.st_size));
        qsizetype leidos = 0;
        // One read may give fewer bytes than asked, hence the loop. A call interrupted by a signal
        // is tried again; end of file or another error ends it.
        while (leidos < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + leidos, bytes.size() - leidos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            leidos += n;
        }
        // When the file shrank after fstat or a read failed, this drops the tail that was never
        // filled and keeps what did arrive.
        bytes.truncate(leidos);
    }
    ::close(fd);
    return bytes;
}

/** The value of an entry's string: escapes written out (\s, \n, \t, \r, \\). */
QString SinEscapesDeValor(const QString& valor)
{
    QString texto;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        // A backslash that ends the text has nothing to escape and stays as it is.
        if (c != QLatin1Char('\\') || i + 1 == valor.size()) {
            texto += c;
            continue;
        }
        // Steps over the escaped character, so that the second backslash of a pair does not start
        // another escape. An escape not listed here loses its backslash and keeps its character.
        const QChar siguiente = valor.at(++i);
        if (siguiente == QLatin1Char('s'))
            texto += QLatin1Char(' ');
        else if (siguiente == QLatin1Char('n'))
            texto += QLatin1Char('\n');
        else if (siguiente == QLatin1Char('t'))
            texto += QLatin1Char('\t');
        else if (siguiente == QLatin1Char('r'))
            texto += QLatin1Char('\r');
        else
            texto += siguiente;
    }
    return texto;
}

/** Whether two paths name the same file (through links too), or the same text. */
bool MismoPrograma(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString canonicoA = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; without the first test two
    // different missing programs would pass for the same one.
    return !canonicoA.isEmpty() && canonicoA == QFileInfo(b).canonicalFilePath();
}

} // namespace

InicioSesion::~InicioSesion() = default;

QString InicioSesion::Archivo()
{
    // GenericConfigLocation follows XDG_CONFIG_HOME when it is set, so the folder is not always
    // ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tarimetro.desktop");
}

QString InicioSesion::ValorExec(const QString& programa)
{
    // Inside the double quotes of an Exec argument, " ` $ and \ take a backslash;
    // "%" would start a field code. Then the whole value is escaped as a string
    // value: every backslash doubles and control characters are written out.
    QString argumento;
    // First layer, the quoting of the argument. A path /opt/a$b becomes /opt/a\$b here and
    // /opt/a\\$b after the second loop; a backslash in the path ends up as four.
    for (const QChar c : programa) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            argumento += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            argumento += QLatin1Char('%');
        argumento += c;
    }
    // The enclosing quotes go on after the first loop, which would otherwise have escaped them
    // too.
    const QString citado = QLatin1Char('"') + argumento + QLatin1Char('"');

    QString valor;
    for (const QChar c : citado) {
        if (c == QLatin1Char('\\'))
            valor += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            valor += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            valor += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            valor += QStringLiteral("\\r");
        else
            valor += c;
    }
    return valor;
}

QString InicioSesion::ProgramaDeExec(const QString& valor)
{
    // The layers come off in the reverse order of ValorExec: the string escapes first, the quoting
    // after. Swapped, the doubled backslashes would be taken for escaped characters of the
    // argument.
    const QString orden = SinEscapesDeValor(valor);
    if (orden.startsWith(QLatin1Char('"'))) {
        QString programa;
        for (qsizetype i = 1; i < orden.size(); ++i) {
            const QChar c = orden.at(i);
            // A bare quote closes the program; whatever follows it, such as arguments, is ignored.
            // An escaped quote never gets here, because the branch below consumes it together with
            // its backslash.
            if (c == QLatin1Char('"'))
                return programa;
            if (c == QLatin1Char('\\') && i + 1 < orden.size())
                programa += orden.at(++i);
            else if (c == QLatin1Char('%') && i + 1 < orden.size() &&
                     orden.at(i + 1) == QLatin1Char('%'))
                programa += orden.at(++i);
            else
                programa += c;
        }
        return {}; // the closing quote is missing
    }
    // Empty sections are skipped, so leading spaces do no harm: "  tarimetro -x" gives
    // "tarimetro".
    const QString palabra = orden.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // A word with a folder is returned without checking that the file exists; Seguir makes that
    // check where it matters.
    if (palabra.isEmpty() || palabra.contains(QLatin1Char('/')))
        return palabra;
    return QStandardPaths::findExecutable(palabra);
}

QByteArray InicioSesion::Contenido(const QString& programa)
{
    // The value is inserted by a single arg call, which does not scan the inserted text again, so
    // percent signs in a program's path stay as ValorExec wrote them.
    const QString texto = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tarimetro\n"
                                         "Comment=Contador del coste de las llamadas por módem\n"
                                         "Exec=%1\n"
                                         "Icon=tarimetro\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(ValorExec(programa));
    return texto.toUtf8();
}

Resultado InicioSesion::Poner(const QString& programa)
{
    const QString archivo = Archivo();
    const QString carpeta = QFileInfo(archivo).absolutePath();
    // The autostart folder may not exist yet. If it cannot be made, nothing is written, and the
    // error code is passed on with a message that names the folder.
    if (const Resultado creada = Disco::CrearCarpeta(carpeta); !creada.Correcta)
        return Resultado::Fallo(QStringLiteral("No se puede crear la carpeta %1: %2")
                                    .arg(ErroresArchivo::Nombre(carpeta), creada.Motivo),
                                creada.Error);
    return Disco::Reemplazar(archivo, Contenido(programa));
}

Resultado InicioSesion::Quitar()
{
    return Disco::Borrar(Archivo());
}

bool InicioSesion::Puesto() const
{
    // Only existence counts: an entry without a usable Exec line is also in place, and Seguir then
    // rewrites it.
    return QFileInfo::exists(Archivo());
}

QString InicioSesion::ProgramaPuesto() const
{
    const QByteArray contenido = LeerEntrada(Archivo());
    bool enEntrada = false;
    for (const QByteArray& linea : contenido.split('\n')) {
        const QByteArray limpia = linea.trimmed();
        // Each group header switches the flag, so an Exec key of another group, such as a desktop
        // action, is not taken for ours. Spaces around the equals sign are accepted, a longer key
        // that merely begins with Exec is not, and the first match wins.
        if (limpia.startsWith('['))
            enEntrada = limpia == "[Desktop Entry]";
        else if (enEntrada && limpia.startsWith("Exec") && limpia.mid(4).trimmed().startsWith('='))
            return ProgramaDeExec(QString::fromUtf8(limpia.mid(limpia.indexOf('=') + 1).trimmed()));
    }
    return {};
}

Resultado InicioSesion::Seguir(const QString& programa, bool enCompilacion)
{
    if (programa.isEmpty() || !Puesto())
        return Resultado::Bien();
    const QString puesto = ProgramaPuesto();
    // A link that leads to programa counts as the same program and keeps the entry untouched.
    if (MismoPrograma(puesto, programa))
        return Resultado::Bien();
    // An empty puesto, from an entry that names no program, falls through to Poner even when
    // running from a build folder.
    if (enCompilacion && !puesto.isEmpty()) {
        const QFileInfo info(puesto);
        if (info.isFile() && info.isExecutable())
            return Resultado::Bien();
    }
    return Poner(programa);
}

InicioSesion& InicioSesion::Actual()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers when nothing is installed.
    static InicioSesion real;
    return InicioInstalado ? *InicioInstalado : real;
}

void InicioSesion::Instalar(InicioSesion* inicio)
{
    InicioInstalado = inicio;
}
