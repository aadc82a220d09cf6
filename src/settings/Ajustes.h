// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

/**
 * The per-user settings store: INI text in ~/.config/Tarimetro/Tarimetro.conf,
 * sections "Datos", "Opciones", "Sonidos", "Tarifas", every value a text.
 * Section and key are found whatever their letter case. Each write is flushed
 * and checked.
 */
namespace Ajustes {

/** The stored text, or the empty text when the key or the section does not exist. */
QString Leer(const QString& seccion, const QString& clave);
/** Creates or replaces the value; false when the store could not be written. */
bool Escribir(const QString& seccion, const QString& clave, const QString& valor);

/** Conversions of a stored text; empty on an empty, non-numeric or out-of-range text. */
std::optional<quint8> ConvertirByte(const QString& texto);
std::optional<qint16> ConvertirEntero16(const QString& texto);
/** Day/month/year, with or without leading zeros. */
std::optional<QDate> ConvertirFecha(const QString& texto);

std::optional<quint8> LeerByte(const QString& seccion, const QString& clave);
std::optional<qint16> LeerEntero16(const QString& seccion, const QString& clave);
std::optional<QDate> LeerFecha(const QString& seccion, const QString& clave);
/** A switch is on only when its text converts to exactly the byte 1. */
bool LeerInterruptor(const QString& seccion, const QString& clave);

/** Writes every default (the period from hoy to hoy + 60 days) and empties "llamadas.rdl". */
bool ValoresPorDefecto(QDate hoy);

struct Reparacion
{
    bool Correcta = false;  ///< every write succeeded
    bool PrimeraVez = false; ///< nothing was stored: every default written, the log created empty
    QStringList Claves;     ///< the keys given their defaults
};

/**
 * Start-up repair. With nothing stored, the same as ValoresPorDefecto. Otherwise
 * only the keys whose value cannot be read get their defaults (both period dates
 * together when either is unreadable), and "llamadas.rdl" is never emptied.
 */
Reparacion RepararAjustes(QDate hoy);

} // namespace Ajustes
