// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ReproductorOndas.h"

#include "platform/Dialogos.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

ReproductorOndas* ReproductorInstalado = nullptr;

// One effect for the whole program, so that a new sound cuts off the last one.
QSoundEffect* Efecto()
{
    static QPointer<QSoundEffect> efecto;
    if (!efecto) {
        efecto = new QSoundEffect(qApp);
        QObject::connect(efecto, &QSoundEffect::statusChanged, efecto, [] {
            if (efecto && efecto->status() == QSoundEffect::Error)
                Dialogos::Actual().Pitar();
        });
    }
    return efecto;
}

} // namespace

ReproductorOndas::~ReproductorOndas() = default;

void ReproductorOndas::Reproducir(const QString& archivo)
{
    if (!QFileInfo(archivo).isFile()) {
        Dialogos::Actual().Pitar();
        return;
    }
    QSoundEffect* efecto = Efecto();
    efecto->stop();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath());
    if (efecto->source() == url) {
        efecto->play();
        return;
    }
    efecto->setSource(url);
    efecto->play();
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
