// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Resultado.h"
#include "history/ResumenPeriodo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

/**
 * Every ended billing period, kept whole in the log format in the folder
 * "historial" of the data folder, one file per period named by its dates:
 * "2026-11-20_2026-12-19.rdl" (a second period with the same dates gets
 * "2026-11-20_2026-12-19-2.rdl"). A file there that is none of these is listed
 * as foreign, one that does not read as damaged; neither stops anything.
 */
namespace Historial {

/** Rutas::CarpetaHistorial(): not created by reading. */
QString Carpeta();
/** "2026-11-20_2026-12-19.rdl"; numero 2 and on "2026-11-20_2026-12-19-2.rdl". */
QString NombrePeriodo(QDate inicio, QDate final, int numero = 1);
/** Carpeta() + NombrePeriodo: where the rollover keeps the period that ends. */
QString RutaPeriodo(QDate inicio, QDate final, int numero = 1);

struct Fechas
{
    QDate Inicio;
    QDate Final;
    int Numero = 1;
};
/** The dates of a period's file name; empty for any other name. */
std::optional<Fechas> FechasDeNombre(const QString& nombre);

using Resultado = ::Resultado;

/** Creates the folder when missing, its entry flushed to disk. */
Resultado PrepararCarpeta();

/** Motivo: why the log could not be kept, for the user. */
struct [[nodiscard]] Guardado : Resultado
{
    QString Ruta; ///< the file that holds the period
};

/**
 * Keeps the log `registro` of the period inicio … final in the history: copied
 * whole and atomically (ArchivoLlamadas::Copiar) to RutaPeriodo, with its summary
 * and the budget it had. A history not made yet is made first, "antiguas.rdl"
 * joining it as Arrancar does (its period the one before inicio … final). Running it again for the
 * same period replaces its own copy (the log as it stands now, the earlier copy being the same
 * calls or fewer); a different log already kept under that name is never replaced: this one takes
 * the next number. A failure changes nothing in the history but a copy of its
 * own, and never touches `registro`.
 */
Guardado GuardarPeriodo(const QString& registro, QDate inicio, QDate final,
                        std::optional<qint32> presupuesto);

/** One entry of the history (or the current period). */
struct Periodo
{
    enum class Estado {
        Correcto,  ///< read whole: its figures are those of its calls
        Danado,    ///< named as a period, but it does not read as a log (Motivo says why)
        Ajeno,     ///< not a period's file
        Pendiente, ///< a period whose summary is missing or out of date: its log is not read yet
    };
    Estado Tipo = Estado::Ajeno;
    QString Ruta;
    QString Nombre;
    QDate Inicio;
    QDate Final;
    int Numero = 1;
    QString Motivo;
    ResumenPeriodo::Cifras Figuras;
    /** The budget the period had, in pesetas, when one was set. */
    std::optional<qint32> Presupuesto;
    bool EnCurso = false;    ///< the current period, from "llamadas.rdl"
    bool DelResumen = false; ///< the figures came from the summary, not from reading the log
    /** The log as it was read, when its figures came from reading it (for GuardarResumenes). */
    std::optional<ResumenPeriodo::Clave> Leido;
};

enum class Resumenes {
    Leer,            ///< use the summaries that still fit their logs; write nothing
    LeerYActualizar, ///< and write a new one for a log read afresh
    Aplazar,         ///< read no log: a period without a summary that fits is Pendiente
};

/**
 * Every entry of the folder, periods by their dates, then foreign files by name. The logs
 * that have to be read are read a few at a time, side by side.
 */
QVector<Periodo> Listar(Resumenes resumenes);
/** One file of the folder, as Listar gives it. */
Periodo LeerEntrada(const QString& ruta, Resumenes resumenes);

/**
 * Writes the summary of each entry whose figures came from reading its log, when
 * the log is still as it was read; the others are left as they are. Returns how
 * many were written.
 */
int GuardarResumenes(const QVector<Periodo>& periodos);

/** The current period: "llamadas.rdl", the period and the budget of the settings. */
Periodo Actual();
/** The same, its log at `registro` (a command names it without creating the data folder). */
Periodo Actual(const QString& registro);

/** The calls of the entries, year by year (by each call's date), readable ones only. */
QMap<int, ResumenPeriodo::Suma> TotalesPorAnio(const QVector<Periodo>& periodos);

/**
 * Start-up. At the first start with no folder "historial", an existing
 * "antiguas.rdl" joins it, named by the dates of its period when they can be told
 * (the period before the current one, by the rollover's rule, when every call of
 * it falls inside), else by the dates of its first and last calls; one that
 * cannot be named by dates keeps its own name. The folder appears whole or not
 * at all, so an interrupted start does it again. Afterwards, what a killed copy
 * left in the folder is removed. A failure is reported and changes nothing.
 */
Resultado Arrancar(const QString& antiguas, std::optional<QDate> inicioActual,
                   std::optional<QDate> finalActual);

/** The first start's step of Arrancar alone, with the period of "antiguas.rdl" when known. */
Resultado Migrar(const QString& antiguas, std::optional<Fechas> anterior);

/** The period before inicio … final by the rollover's rule (inicio = the old end + 1). */
std::optional<Fechas> PeriodoAnterior(QDate inicio, QDate final);

} // namespace Historial
