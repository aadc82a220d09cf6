// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ReproductorOndas.h"

#include "platform/Dialogos.h"
#include "platform/EfectoSonido.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace {

// Plays a wave file through an object made by a module loaded at run time, driven by property and
// method names so that its class need not be known here. Reproducir() beeps when the file or that
// object is missing.
ReproductorOndas* ReproductorInstalado = nullptr;

// One effect for the whole program, so that a new sound cuts off the last one; null when
// the module cannot be loaded (it was not installed, or Qt Multimedia is missing).
QObject* Efecto()
{
    static QPointer<QObject> efecto;
    static bool probado = false;
    // Loading is tried once: after a failure, probado makes later calls return null at once,
    // without a second warning.
    if (efecto || probado)
        return efecto;
    probado = true;
    // QLibrary does not unload the module when it goes out of scope, so the effect's code stays
    // available.
    QLibrary modulo(ReproductorOndas::RutaModulo(QCoreApplication::applicationDirPath()));
    const auto crear = reinterpret_cast<CrearEfectoSonido>(modulo.resolve(NombreCrearEfectoSonido));
    if (!crear) {
        qWarning("Tarimetro no puede reproducir sonidos: %s", qPrintable(modulo.errorString()));
        return nullptr;
    }
    efecto = crear(qApp, [] { Dialogos::Actual().Pitar(); });
    return efecto;
}

} // namespace

ReproductorOndas::~ReproductorOndas() = default;

void ReproductorOndas::Reproducir(const QString& archivo)
{
    QObject* efecto = QFileInfo(archivo).isFile() ? Efecto() : nullptr;
    if (!efecto) {
        Dialogos::Actual().Pitar();
        return;
    }
    // Stopping first makes the same file start again from the beginning.
    QMetaObject::invokeMethod(efecto, "stop");
    const QUrl url = QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath());
    // The source is set only when it changes, so a repeated sound is not loaded again.
    if (efecto->property("source").toUrl() != url)
        efecto->setProperty("source", url);
    QMetaObject::invokeMethod(efecto, "play");
}

ReproductorOndas& ReproductorOndas::Actual()
{
    static ReproductorOndas real;
    return ReproductorInstalado ? *ReproductorInstalado : real;
}

void ReproductorOndas::Instalar(ReproductorOndas* reproductor)
{
    ReproductorInstalado = reproductor;
}

QString ReproductorOndas::RutaModulo(const QString& carpetaPrograma)
{
    return QDir::cleanPath(carpetaPrograma + QLatin1Char('/') +
                           QStringLiteral(TARIMETRO_MODULO_SONIDO));
}
