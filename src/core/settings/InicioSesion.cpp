// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/InicioSesion.h"

#include "common/ErroresArchivo.h"
#include "disk/Disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Switches the start at logon on and off through one autostart file, whose mere existence is the
// stored state. Poner builds the text with Contenido, which escapes the path through ValorExec,
// and then replaces the file; Quitar deletes it. Callers reach these methods through Actual, which
// prefers the object held in this pointer. The pointer does not own that object, so it must stay
// alive until Instalar is called again.
InicioSesion* InicioInstalado = nullptr;

} // namespace

InicioSesion::~InicioSesion() = default;

QString InicioSesion::Archivo()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tarimetro.desktop");
}

QString InicioSesion::ValorExec(const QString& programa)
{
    // Inside the double quotes of an Exec argument, " ` $ and \ take a backslash;
    // "%" would start a field code. Then the whole value is escaped as a string
    // value: every backslash doubles and control characters are written out.
    QString argumento;
    for (const QChar c : programa) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            argumento += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            argumento += QLatin1Char('%');
        argumento += c;
    }
    const QString citado = QLatin1Char('"') + argumento + QLatin1Char('"');

    // This second pass has to follow the quoting, because it must also double the backslashes
    // added above. The path /a$b becomes "/a\$b" and then "/a\\$b"; a single backslash in the path
    // ends up as four.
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

QByteArray InicioSesion::Contenido(const QString& programa)
{
    // The path goes in with a single arg call, so a percent sequence inside it is not taken for
    // another placeholder.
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
    // The folder comes first because the entry is written inside it. A failure keeps the original
    // error code and adds the folder's name to the reason.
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
    // The contents are not read: an entry that starts another path also counts as set.
    return QFileInfo::exists(Archivo());
}

InicioSesion& InicioSesion::Actual()
{
    static InicioSesion real;
    return InicioInstalado ? *InicioInstalado : real;
}

void InicioSesion::Instalar(InicioSesion* inicio)
{
    InicioInstalado = inicio;
}
