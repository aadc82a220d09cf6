// SPDX-License-Identifier: GPL-3.0-or-later
// The one piece of the program that needs Qt Multimedia, built as a module of its own and
// loaded by ReproductorOndas at the first sound: a start does not load the audio libraries
// (PulseAudio, the codecs, Qt Network) that most runs never use.
#include "platform/EfectoSonido.h"

#include <QSoundEffect>

extern "C" Q_DECL_EXPORT QObject* TarimetroEfectoSonido(QObject* padre, void (*alFallar)())
{
    auto* efecto = new QSoundEffect(padre);
    QObject::connect(efecto, &QSoundEffect::statusChanged, efecto, [efecto, alFallar] {
        if (efecto->status() == QSoundEffect::Error && alFallar)
            alFallar();
    });
    return efecto;
}
