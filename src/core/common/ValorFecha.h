// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

/**
 * A date value: days counted from 30 December 1899, whose fraction is the time
 * of day. A time of day alone has date part zero, a date alone fraction zero.
 * Times are kept to the whole second.
 */
class ValorFecha
{
public:
    static constexpr int SegundosPorDia = 86400;

    constexpr ValorFecha() = default;
    constexpr explicit ValorFecha(double dias)
        : m_Dias(dias)
    {}

    static ValorFecha DesdeFecha(QDate fecha);
    static ValorFecha DesdeHora(QTime hora);
    static ValorFecha DesdeFechaHora(QDate fecha, QTime hora);
    static ValorFecha DesdeQDateTime(const QDateTime& momento);
    /** A time of day given as seconds after midnight (0 … 86399). */
    static constexpr ValorFecha DesdeSegundos(int segundosDelDia)
    {
        return ValorFecha(static_cast<double>(segundosDelDia) / SegundosPorDia);
    }

    constexpr double Dias() const { return m_Dias; }

    /** The date part (30 December 1899 for a time alone). */
    QDate Fecha() const;
    /** The time of day, to the whole second. */
    QTime Hora() const;
    QDateTime FechaHora() const;
    /** Seconds after midnight of the time of day (0 … 86399). */
    int SegundosDelDia() const;

    bool TieneFecha() const { return DiaEntero() != 0; }
    bool TieneHora() const { return SegundosDelDia() != 0; }
    /** 1 = Monday … 7 = Sunday, weeks beginning on Monday. */
    int NumeroDia() const { return Fecha().dayOfWeek(); }

    /** The same value without its time of day. */
    ValorFecha SoloFecha() const;

    static QDate FechaBase() { return QDate(1899, 12, 30); }

    bool operator==(ValorFecha o) const;
    bool operator!=(ValorFecha o) const { return !(*this == o); }

private:
    /** Whole days and seconds of the value, carrying a rounded-up second into the day. */
    void Partes(qint64& dia, int& segundos) const;
    qint64 DiaEntero() const;

    double m_Dias = 0.0;
};
