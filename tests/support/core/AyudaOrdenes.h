// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandline/LineaOrdenes.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"

#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QStringList>

#include <optional>

/** What the tests of the terminal's commands share. */
namespace AyudaOrdenes {

inline const QLocale Espanol(QLocale::Spanish, QLocale::Spain);

/** The answer of "tarimetro" with these arguments, in Spanish. */
inline std::optional<LineaOrdenes::Respuesta> Orden(const QStringList& argumentos)
{
    return LineaOrdenes::Atender(QStringList{QStringLiteral("tarimetro")} + argumentos, Espanol);
}

/** Every file and folder under carpeta, sorted: to see that a command left nothing behind. */
inline QStringList Contenido(const QString& carpeta)
{
    QStringList nombres;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        nombres << it.next();
    nombres.sort();
    return nombres;
}

/**
 * Contenido(carpeta) as it is once --historial has run: with the summary of each readable
 * log of the history that has none that fits it (the one thing that command writes).
 */
inline QStringList ConResumenesQueFaltan(const QString& carpeta)
{
    QStringList nombres = Contenido(carpeta);
    for (const Historial::Periodo& p : Historial::Listar(Historial::Resumenes::Aplazar)) {
        if (p.Tipo != Historial::Periodo::Estado::Pendiente ||
            Historial::LeerEntrada(p.Ruta, Historial::Resumenes::Leer).Tipo !=
                Historial::Periodo::Estado::Correcto)
            continue;
        const QString resumen = ResumenPeriodo::RutaResumen(p.Ruta);
        if (!nombres.contains(resumen))
            nombres << resumen;
    }
    nombres.sort();
    return nombres;
}

} // namespace AyudaOrdenes
