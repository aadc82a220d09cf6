// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ValorFecha.h"

#include <QLocale>
#include <QString>

#include <optional>

/**
 * The user's regional formats, as the program shows them: the locale's short
 * date with day and month in two digits and a four-digit year, and the locale's
 * long time without a time-zone name.
 */
namespace Formatos {

QString FormatoFechaCorta(const QLocale& local = QLocale());
QString FormatoHoraLarga(const QLocale& local = QLocale());

QString TextoFecha(QDate fecha, const QLocale& local = QLocale());
QString TextoHora(QTime hora, const QLocale& local = QLocale());
/** Date alone, time alone, or date, a space and time, by what the value holds. */
QString TextoValorFecha(ValorFecha valor, const QLocale& local = QLocale());

/** The billing-period dates of the settings: day/month/year, whatever the locale. */
QString EscribirFechaDMA(QDate fecha);
/** Reads day/month/year, with or without leading zeros; a two-digit year means 1930–2029. */
std::optional<QDate> LeerFechaDMA(const QString& texto);

/**
 * The locale to write in instead of the system's: Spain's in place of the C (POSIX)
 * locale, which has no regional formats at all (a cron job, a bare ssh session) and
 * would mix English month names and decimal points into Spanish texts. Empty when the
 * system's locale is a real one: its formats are the user's and are kept.
 */
std::optional<QLocale> LocalEnLugarDe(const QLocale& sistema);

/** Named format "fixed": at least one digit, exactly two decimals, no thousands separator. */
QString FormatoFijo(double valor, const QLocale& local = QLocale());

/** A JSON string, every control character escaped. */
QString CadenaJson(const QString& texto);
/**
 * A number rounded to the given decimals, no thousands separator ("##0.0", "###0"):
 * half away from zero on the decimal value, so 16.115 gives 16,12.
 */
QString FormatoDecimales(double valor, int decimales, const QLocale& local = QLocale());
/** A count of units of 10^-decimales, already rounded, as FormatoDecimales writes it. */
QString FormatoEscalado(qint64 valor, int decimales, const QLocale& local = QLocale());

} // namespace Formatos
