// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/LineaOrdenes.h"
#include "common/EncajePantalla.h"
#include "common/ErroresArchivo.h"
#include "common/EstiloTarimetro.h"
#include "common/Formatos.h"
#include "common/TeclasRepetidas.h"
#include "common/VigiaPosiciones.h"
#include "meter/Form1.h"
#include "platform/AperturaPantalla.h"
#include "platform/BusSesion.h"
#include "platform/Dialogos.h"
#include "platform/InstanciaUnica.h"
#include "platform/MedicionArranque.h"
#include "platform/RetencionResumenes.h"
#include "settings/InicioSesion.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace {

/**
 * The commands that answer in the terminal (--help, --resumen …): run before any
 * QApplication exists, so they need no display. Empty when the windows are to open.
 */
std::optional<int> AtenderLineaOrdenes(const QStringList& argumentos)
{
    const std::optional<LineaOrdenes::Respuesta> respuesta = LineaOrdenes::Atender(argumentos);
    if (!respuesta)
        return std::nullopt;
    // A terminal gets text read from files with its control characters written out; a pipe
    // or a file gets the bytes as they are (an export is data).
    const QByteArray salida =
        ::isatty(STDOUT_FILENO) ? LineaOrdenes::ParaTerminal(respuesta->Salida) : respuesta->Salida;
    const QByteArray error =
        ::isatty(STDERR_FILENO) ? LineaOrdenes::ParaTerminal(respuesta->Error) : respuesta->Error;
    std::fwrite(salida.constData(), 1, static_cast<size_t>(salida.size()), stdout);
    std::fwrite(error.constData(), 1, static_cast<size_t>(error.size()), stderr);
    if (std::ferror(stdout) || std::fflush(stdout) != 0) {
        std::fputs("tarimetro: no se pudo escribir la salida\n", stderr);
        return EXIT_FAILURE;
    }
    return respuesta->Estado;
}

} // namespace

namespace {

/** One meter per user session: false when another one runs, which has then been asked to
 * show its window. */
bool SerElUnicoContador(InstanciaUnica& instancia)
{
    if (!instancia.Tomar()) {
        if (!instancia.AvisarAlPrimero()) {
            std::fprintf(stderr, "%s\n", qPrintable(instancia.Motivo()));
            // Started from the menu, nobody reads stderr: the user would see nothing at all.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                Dialogos::Actual().Mensaje(nullptr, QMessageBox::Critical, QString(),
                                           instancia.Motivo());
        }
        return false;
    }
    if (!instancia.Motivo().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(instancia.Motivo()));
    return true;
}

/**
 * The autostart entry follows the program when it has moved: the first start of an
 * installation after runs from the build folder makes the entry start the installed one.
 */
void SeguirInicioSesion()
{
    const QString programa = QCoreApplication::applicationFilePath();
    const QString carpeta = QFileInfo(programa).canonicalPath();
    const bool enCompilacion =
        !carpeta.isEmpty() &&
        carpeta == QFileInfo(QString::fromUtf8(TARIMETRO_CARPETA_COMPILACION)).canonicalFilePath();
    const Resultado seguido = InicioSesion::Actual().Seguir(programa, enCompilacion);
    if (!seguido.Correcta)
        std::fprintf(stderr, "%s\n",
                     qPrintable(ErroresArchivo::Mensaje(
                         QStringLiteral("No se ha podido poner al día la entrada de inicio "
                                        "automático %1"),
                         InicioSesion::Archivo(), seguido.Motivo)));
}

} // namespace

int main(int argc, char* argv[])
{
    // Spanish texts also under the C locale of a cron job or a bare ssh session.
    if (const std::optional<QLocale> local = Formatos::LocalEnLugarDe(QLocale::system()))
        QLocale::setDefault(*local);

    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> estado = AtenderLineaOrdenes(argumentos))
        return *estado;

    // Before anything of Qt's waits on it for ever.
    if (const QString sinBus = BusSesion::Preparar(); !sinBus.isEmpty())
        std::fprintf(stderr, "%s\n", sinBus.toLocal8Bit().constData());

    std::optional<AperturaPantalla> apertura(std::in_place, argumentos);
    QApplication aplicacion(argc, argv);
    apertura.reset();
    QApplication::setApplicationName(QStringLiteral("Tarimetro"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new EstiloTarimetro);
    EncajePantalla::Instalar();
    VigiaPosiciones::InstalarSiSePide();
    RetencionResumenes::InstalarSiSePide();
    TeclasRepetidas::Instalar();

    QTranslator traduccionQt;
    if (traduccionQt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduccionQt);

    InstanciaUnica instancia;
    if (!SerElUnicoContador(instancia))
        return EXIT_SUCCESS;
    SeguirInicioSesion();
    Form1 ventana;
    QObject::connect(&instancia, &InstanciaUnica::MostrarPedido, &ventana, &Form1::Restaurar);
    // Asked to end during start-up (SIGTERM, the session's end): that is a clean end.
    if (!ventana.Arrancar())
        return ventana.Terminado() ? EXIT_SUCCESS : EXIT_FAILURE;
    MedicionArranque::ArranqueListo();
    return QApplication::exec();
}
