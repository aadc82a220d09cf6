// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/LineaOrdenes.h"

#include "calllog/ArchivoLlamadas.h"
#include "commandline/ExportacionLlamadas.h"
#include "commandline/OrdenesHistorial.h"
#include "commandline/ResumenLlamadas.h"
#include "common/Reloj.h"
#include "common/Version.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace LineaOrdenes {

namespace {

const QString Programa = QStringLiteral("tarimetro");

Respuesta Fallo(int estado, const QString& mensaje)
{
    return Respuesta{estado, QByteArray(),
                     (Programa + QStringLiteral(": ") + mensaje).toUtf8() + '\n'};
}

Respuesta Uso(const QString& mensaje)
{
    return Fallo(2, mensaje + QStringLiteral(" (véase «tarimetro --help»)"));
}

QString TextoAyuda()
{
    return QStringLiteral(
               "Uso: tarimetro [opción]\n"
               "Contador del tiempo y del coste de las llamadas de acceso a Internet por la línea\n"
               "telefónica. Sin opciones abre el programa en el área de notificación.\n"
               "\n"
               "Opciones:\n"
               "  -h, --help                 Muestra esta ayuda y termina.\n"
               "  -v, --version              Muestra la versión y termina.\n"
               "  --resumen                  Muestra el cálculo total de \"llamadas.rdl\" y el "
               "estimado\n"
               "                             del periodo de facturación.\n"
               "  --exportar <csv|json>      Escribe las llamadas de \"llamadas.rdl\" en la "
               "salida\n"
               "                             estándar, en CSV o en JSON.\n"
               "  --antiguas                 --resumen y --exportar leen \"antiguas.rdl\", el "
               "registro\n"
               "                             del periodo anterior.\n") +
           OrdenesHistorial::TextoAyuda() +
           QStringLiteral("\nLos registros están en %1.\n")
               .arg(QDir::toNativeSeparators(QFileInfo(RutaLlamadas()).path()));
}

/** Qt's own options, which a desktop session or a user may pass to the windows. */
QList<QCommandLineOption> OpcionesQt()
{
    QList<QCommandLineOption> opciones;
    for (const char* nombre : {"platform", "platformpluginpath", "platformtheme", "plugin",
                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                               "display", "geometry", "style", "stylesheet", "name", "title"})
        opciones.append(QCommandLineOption(QLatin1String(nombre), QString(), QStringLiteral("x")));
    for (const char* nombre : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        opciones.append(QCommandLineOption(QLatin1String(nombre)));
    for (QCommandLineOption& opcion : opciones)
        opcion.setFlags(QCommandLineOption::HiddenFromHelp);
    return opciones;
}

QString RutaEnDatos(const QString& nombre)
{
    // The same place as Rutas, without creating the folder: a command writes nothing.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarimetro/") + nombre;
}

} // namespace

QString RutaLlamadas()
{
    return RutaEnDatos(QStringLiteral("llamadas.rdl"));
}

QString RutaAntiguas()
{
    return RutaEnDatos(QStringLiteral("antiguas.rdl"));
}

std::optional<Respuesta> Atender(const QStringList& argumentos, const QLocale& local)
{
    QCommandLineParser lector;
    lector.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption resumen(QStringLiteral("resumen"), QString());
    const QCommandLineOption exportar(QStringLiteral("exportar"), QString(),
                                      QStringLiteral("formato"));
    const QCommandLineOption antiguas(QStringLiteral("antiguas"), QString());
    lector.addOptions({ayuda, version, resumen, exportar, antiguas});
    lector.addOptions(OpcionesQt());
    lector.addOptions(OrdenesHistorial::Opciones());

    if (!lector.parse(argumentos)) {
        const QStringList desconocidas = lector.unknownOptionNames();
        if (!desconocidas.isEmpty()) {
            const QString nombre = desconocidas.first();
            return Uso(QStringLiteral("opción desconocida: ") +
                       (nombre.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nombre);
        }
        return Uso(QStringLiteral("a una opción le falta su valor"));
    }
    if (!lector.positionalArguments().isEmpty())
        return Uso(QStringLiteral("argumento de más: ") + lector.positionalArguments().first());

    if (lector.isSet(ayuda))
        return Respuesta{0, TextoAyuda().toUtf8(), QByteArray()};
    if (lector.isSet(version))
        return Respuesta{0, QByteArrayLiteral("Tarimetro " TARIMETRO_VERSION_TEXTO "\n"),
                         QByteArray()};

    if (std::optional<Respuesta> historial = OrdenesHistorial::Atender(lector, local))
        return historial;

    const bool pideResumen = lector.isSet(resumen);
    const bool pideExportar = lector.isSet(exportar);
    if (pideResumen && pideExportar)
        return Uso(QStringLiteral("--resumen y --exportar no van juntas"));
    if (!pideResumen && !pideExportar) {
        if (lector.isSet(antiguas))
            return Uso(
                QStringLiteral("--antiguas acompaña a --resumen, a --exportar o a --comparar"));
        return std::nullopt;
    }

    QString formato;
    if (pideExportar) {
        const QStringList formatos = lector.values(exportar);
        formato = formatos.last().toLower();
        if (formatos.size() > 1)
            return Uso(QStringLiteral("--exportar se da una sola vez"));
        if (formato != QLatin1String("csv") && formato != QLatin1String("json"))
            return Uso(QStringLiteral("formato de exportación desconocido: «") + formatos.last() +
                       QStringLiteral("»; use csv o json"));
    }

    const QString ruta = lector.isSet(antiguas) ? RutaAntiguas() : RutaLlamadas();
    const QString rutaVisible = QDir::toNativeSeparators(ruta);
    if (!QFileInfo::exists(ruta))
        return Fallo(1, QStringLiteral("no existe el registro ") + rutaVisible);
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
    if (!lectura.Correcta) {
        QString mensaje = QStringLiteral("no se pudo leer el registro ") + rutaVisible;
        if (!lectura.Motivo.isEmpty())
            mensaje += QStringLiteral(": ") + lectura.Motivo;
        mensaje.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return Fallo(1, mensaje);
    }

    if (formato == QLatin1String("csv"))
        return Respuesta{0, ExportacionLlamadas::Csv(lectura.Lista), QByteArray()};
    if (formato == QLatin1String("json"))
        return Respuesta{0, ExportacionLlamadas::Json(lectura.Lista), QByteArray()};

    // The period as the call log window reads it.
    const std::optional<QDate> inicio = Ajustes::ConvertirFecha(Ajustes::Leer(Ajuste::FechaInicio));
    const std::optional<QDate> fin = Ajustes::LeerFecha(Ajuste::FechaFinal);
    const QString texto = ResumenLlamadas::Texto(rutaVisible, lectura.Lista, inicio, fin,
                                                 Reloj::Actual().Hoy(), local);
    return Respuesta{0, texto.toUtf8(), QByteArray()};
}

} // namespace LineaOrdenes
