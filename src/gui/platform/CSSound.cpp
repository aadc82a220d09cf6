// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CSSound.h"

#include "platform/ReproductorOndas.h"

void CSSound::PlayWave(const QString& pFile, qint32 pFlag)
{
    Q_UNUSED(pFlag) // every caller plays asynchronously, which is all the player does
    if (!pFile.isEmpty())
        m_Filename = pFile;
    if (m_Filename.isEmpty())
        return;
    ReproductorOndas::Actual().Reproducir(m_Filename);
}
