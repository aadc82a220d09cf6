// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

/** The small sound player of the meter and of the options window. */
class CSSound
{
public:
    QString Filename() const { return m_Filename; }
    void SetFilename(QString newFile) { m_Filename = std::move(newFile); }

    /**
     * Plays pFile (or, when empty, the file played last) without waiting for it.
     * Every failure is ignored.
     */
    void PlayWave(const QString& pFile = QString(), qint32 pFlag = 0);

private:
    QString m_Filename;
};
