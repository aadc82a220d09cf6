// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/InicioSesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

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

bool InicioSesion::Poner(const QString& programa)
{
    const QString archivo = Archivo();
    if (!QDir().mkpath(QFileInfo(archivo).absolutePath()))
        return false;
    QSaveFile entrada(archivo);
    if (!entrada.open(QIODevice::WriteOnly))
        return false;
    const QByteArray contenido = Contenido(programa);
    if (entrada.write(contenido) != contenido.size())
        return false;
    return entrada.commit();
}

bool InicioSesion::Quitar()
{
    const QString archivo = Archivo();
    const QFileInfo informacion(archivo);
    if (!informacion.exists() && !informacion.isSymLink())
        return true;
    return QFile::remove(archivo);
}

bool InicioSesion::Puesto() const
{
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
