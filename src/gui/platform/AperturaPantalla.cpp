// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AperturaPantalla.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

AperturaPantalla* AperturaPantalla::s_Actual = nullptr;

namespace {

// The xcb platform reads its connection on a thread of its own, which may log too.
std::mutex Cerrojo;
QtMessageHandler Anterior = nullptr; // where a message goes once the display is open

/** A value from the environment or the command line, as a message repeats it. */
QString Corto(const QString& valor)
{
    constexpr qsizetype Maximo = 60;
    QString corto = valor.left(Maximo);
    for (QChar& c : corto)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return corto.size() < valor.size() ? corto + QStringLiteral("…") : corto;
}

/** The platform asked for with Qt's -platform (or --platform, or -platform=name), if any. */
QString PlataformaPedida(const QStringList& argumentos)
{
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos.at(i);
        for (const QString& opcion : {QStringLiteral("-platform"), QStringLiteral("--platform")}) {
            if (argumento == opcion && i + 1 < argumentos.size())
                return argumentos.at(i + 1);
            if (argumento.startsWith(opcion + QLatin1Char('=')))
                return argumento.mid(opcion.size() + 1);
        }
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

} // namespace

AperturaPantalla::AperturaPantalla(const QStringList& argumentos)
    : m_Argumentos(argumentos)
{
    const std::lock_guard<std::mutex> cerrado(Cerrojo);
    s_Actual = this;
    Anterior = qInstallMessageHandler(&AperturaPantalla::Atender);
}

AperturaPantalla::~AperturaPantalla()
{
    qInstallMessageHandler(Anterior);
    {
        const std::lock_guard<std::mutex> cerrado(Cerrojo);
        s_Actual = nullptr;
    }
    for (const Retenido& r : m_Retenidos) {
        const QMessageLogContext contexto(r.Archivo.isNull() ? nullptr : r.Archivo.constData(),
                                          r.Linea,
                                          r.Funcion.isNull() ? nullptr : r.Funcion.constData(),
                                          r.Categoria.isNull() ? nullptr : r.Categoria.constData());
        if (Anterior)
            Anterior(r.Tipo, contexto, r.Texto);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(r.Tipo, contexto, r.Texto)));
    }
}

QString AperturaPantalla::Motivo(const QStringList& argumentos)
{
    const QString remedio = QStringLiteral(": las ventanas de Tarimetro necesitan una sesión "
                                           "gráfica; en una terminal, use «tarimetro --resumen» "
                                           "o «tarimetro --help»");
    const QString plataforma = PlataformaPedida(argumentos);
    if (!plataforma.isEmpty())
        return QStringLiteral("tarimetro: no se puede abrir la plataforma gráfica «") +
               Corto(plataforma) + QStringLiteral("»") + remedio;
    const QString x = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (x.isEmpty() && wayland.isEmpty())
        return QStringLiteral("tarimetro: no hay pantalla (ni DISPLAY ni WAYLAND_DISPLAY)") +
               remedio;
    return QStringLiteral("tarimetro: no se puede abrir la pantalla «") +
           Corto(x.isEmpty() ? wayland : x) + QStringLiteral("»") + remedio;
}

void AperturaPantalla::Atender(QtMsgType tipo, const QMessageLogContext& contexto,
                               const QString& texto)
{
    const std::lock_guard<std::mutex> cerrado(Cerrojo);
    AperturaPantalla* apertura = s_Actual;
    if (!apertura) {
        // Logged on another thread while the handler was being put back.
        if (Anterior)
            Anterior(tipo, contexto, texto);
        return;
    }
    if (tipo == QtFatalMsg) {
        // Qt would abort right after this: nothing is open yet and nothing is written.
        std::fprintf(stderr, "%s\n", Motivo(apertura->m_Argumentos).toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    apertura->m_Retenidos.push_back(Retenido{tipo, QByteArray(contexto.file), contexto.line,
                                             QByteArray(contexto.function),
                                             QByteArray(contexto.category), texto});
}
