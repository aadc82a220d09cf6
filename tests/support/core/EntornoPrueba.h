// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

/**
 * A fresh home for one test: the settings and data folders point into a
 * temporary folder while the object lives, so nothing of the user's is touched.
 */
class EntornoPrueba
{
public:
    EntornoPrueba();
    ~EntornoPrueba();

    QString Carpeta() const { return m_Carpeta.path(); }
    QString CarpetaAjustes() const;
    QString CarpetaDatos() const;
    /** The session's runtime folder, private as a session gives it. */
    QString CarpetaSesion() const;
    /**
     * Puts a folder where the settings file goes: from then on nothing stored
     * can be read and every write of a setting fails, as on a disk that refuses it.
     */
    bool NegarAjustes() const;

private:
    QTemporaryDir m_Carpeta;
    QByteArray m_ConfigAnterior;
    QByteArray m_DatosAnterior;
    QByteArray m_SesionAnterior;
};
