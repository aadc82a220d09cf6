// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"
#include "settings/ClavesAjustes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

/**
 * The per-user settings store: INI text in ~/.config/Tarimetro/Tarimetro.conf,
 * sections "Datos", "Opciones", "Sonidos", "Tarifas", every value a text.
 * Section and key are found whatever their letter case. Each write is flushed
 * and checked.
 */
namespace Ajustes {

/** The stored text, or the empty text when the key or the section does not exist. */
QString Leer(Ajuste ajuste);

/**
 * What Leer gives for each setting, in the order given, from one read of the store: for
 * a reader that needs several settings at the same moment.
 */
QStringList LeerVarios(const std::vector<Ajuste>& ajustes);

/**
 * One state of the settings file: every write, by this program or another, gives
 * another. It costs one look at the file, not a read of it, so what reads the same
 * settings every second keeps them and reads them again only when the seal changes.
 */
struct Sello
{
    qint64 Inodo = -1;
    qint64 Tamano = -1;
    qint64 Modificado = -1; ///< nanoseconds
    qint64 Cambiado = -1;   ///< nanoseconds, of the entry's last change
    bool operator==(const Sello& otro) const
    {
        return Inodo == otro.Inodo && Tamano == otro.Tamano && Modificado == otro.Modificado &&
               Cambiado == otro.Cambiado;
    }
    bool operator!=(const Sello& otro) const { return !(*this == otro); }
};
/** The settings file's seal now (all -1 while there is none). */
Sello SelloArchivo();
/**
 * The seal of the settings file at ruta, the file's name as QFile::encodeName gives it: for
 * a reader that looks every second, which finds the file's name once and keeps it.
 */
Sello SelloArchivo(const QByteArray& ruta);
/** Whether the key exists (an empty value exists). */
bool Existe(Ajuste ajuste);
/** Creates or replaces the value; fails, naming the file, when the store could not be written. */
Resultado Escribir(Ajuste ajuste, const QString& valor);

/** Conversions of a stored text; empty on an empty, non-numeric or out-of-range text. */
std::optional<quint8> ConvertirByte(const QString& texto);
std::optional<qint16> ConvertirEntero16(const QString& texto);
/** A whole number of 32 bits (NoAceptar, Presupuesto). */
std::optional<qint32> ConvertirNumero(const QString& texto);
/** Day/month/year, with or without leading zeros. */
std::optional<QDate> ConvertirFecha(const QString& texto);

std::optional<quint8> LeerByte(Ajuste ajuste);
std::optional<qint16> LeerEntero16(Ajuste ajuste);
std::optional<qint32> LeerNumero(Ajuste ajuste);
/** A number within the values its row of the key table allows (ClavesAjustes::Clave::Numero);
 *  empty when it does not convert or lies outside them. */
std::optional<qint64> LeerAcotado(Ajuste ajuste);
std::optional<QDate> LeerFecha(Ajuste ajuste);
/** A switch is on only when its text converts to exactly the byte 1. */
bool LeerInterruptor(Ajuste ajuste);
/** Writes a period date as day/month/year; false when the store could not be written. */
[[nodiscard]] bool EscribirFecha(Ajuste ajuste, QDate fecha);

/** Several settings with the texts to store. */
using Valores = std::vector<std::pair<Ajuste, QString>>;

/**
 * Writes every value in one replacement of the file, so that settings that go
 * together (the period's two dates) never stand half written; returns the
 * settings that could not be written, in the order given: empty when all were,
 * all of them when the file could not be replaced.
 */
[[nodiscard]] std::vector<Ajuste> EscribirVarios(const Valores& valores);

/**
 * Writes every default (the period from hoy to hoy + 60 days) and empties
 * "llamadas.rdl"; false when a write failed.
 */
[[nodiscard]] bool ValoresPorDefecto(QDate hoy);

/** Correcta: every write succeeded. */
struct [[nodiscard]] Reparacion : Resultado
{
    bool PrimeraVez = false; ///< nothing was stored: every default written
    QStringList Claves;      ///< the keys given their defaults, as "Seccion/Clave"
    /** For the user, when an existing settings file held nothing readable and was replaced. */
    QString Aviso;
    /** Keys of a later version missing from an older store: given their defaults, not in Claves. */
    QStringList Nuevas;
};

/** The largest settings file taken for one: the store holds a few hundred bytes. */
inline constexpr qint64 MaximoBytesAjustes = 1024 * 1024;

/**
 * Checks the settings file before anything reads it. Correcta when it is missing
 * or a regular file (through its links) of at most MaximoBytesAjustes; otherwise
 * Motivo is the message for the user, naming the file: a FIFO or a device would
 * hang start-up, and writing the settings would replace it.
 */
Resultado ComprobarArchivoAjustes();

/**
 * Start-up repair. With nothing stored, every default is written and
 * "llamadas.rdl" is created empty when it does not exist. Otherwise only the
 * keys whose value cannot be read get their defaults (both period dates
 * together when either is unreadable). An existing "llamadas.rdl" is never
 * emptied here: it holds the user's calls. An existing settings file with
 * nothing readable in it is kept beside as "Tarimetro.conf.anterior" (or
 * "Tarimetro.conf.anterior.2" … when an earlier copy is there: none is ever
 * replaced) before it is emptied, and Aviso says so. Nothing is written to a
 * settings file that ComprobarArchivoAjustes refuses. A key that a later version added and
 * the store does not hold yet gets its default too, but counts in Nuevas, not
 * in Claves: upgrading is no damage to report.
 */
Reparacion RepararAjustes(QDate hoy);

} // namespace Ajustes
