// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/EntornoPrueba.h"

#include "common/Rutas.h"

#include <QDir>
#include <QFile>

// Redirects the three XDG folders into a temporary folder and puts the previous values back on
// destruction. Those values are saved in the initialiser list, before the body overwrites them.
// The environment belongs to the whole process, so objects that overlap must be destroyed in
// reverse order.
EntornoPrueba::EntornoPrueba()
    : m_ConfigAnterior(qgetenv("XDG_CONFIG_HOME"))
    , m_DatosAnterior(qgetenv("XDG_DATA_HOME"))
    , m_SesionAnterior(qgetenv("XDG_RUNTIME_DIR"))
{
    QDir(m_Carpeta.path()).mkpath(QStringLiteral("config"));
    QDir(m_Carpeta.path()).mkpath(QStringLiteral("data"));
    QDir(m_Carpeta.path()).mkpath(QStringLiteral("sesion"));
    // The XDG standard asks for a runtime folder that only its owner can use.
    QFile::setPermissions(CarpetaSesion(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", CarpetaAjustes().toLocal8Bit());
    qputenv("XDG_DATA_HOME", CarpetaDatos().toLocal8Bit());
    // Nothing of a real session's (a running meter's checkpoint) is ever looked at.
    qputenv("XDG_RUNTIME_DIR", CarpetaSesion().toLocal8Bit());
}

EntornoPrueba::~EntornoPrueba()
{
    qputenv("XDG_CONFIG_HOME", m_ConfigAnterior);
    qputenv("XDG_DATA_HOME", m_DatosAnterior);
    // qgetenv gives a null array for an unset variable, which is removed again rather than left
    // empty.
    if (m_SesionAnterior.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_SesionAnterior);
}

QString EntornoPrueba::CarpetaAjustes() const
{
    return m_Carpeta.path() + QStringLiteral("/config");
}

QString EntornoPrueba::CarpetaSesion() const
{
    return m_Carpeta.path() + QStringLiteral("/sesion");
}

QString EntornoPrueba::CarpetaDatos() const
{
    return m_Carpeta.path() + QStringLiteral("/data");
}

bool EntornoPrueba::NegarAjustes() const
{
    const QString archivo = Rutas::ArchivoAjustes();
    // A second call returns false: the path is then a folder, which QFile::remove does not delete.
    if (QFile::exists(archivo) && !QFile::remove(archivo))
        return false;
    return QDir().mkpath(archivo);
}
