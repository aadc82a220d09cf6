// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ValorFecha.h"

#include <cmath>

ValorFecha ValorFecha::DesdeFecha(QDate fecha)
{
    return ValorFecha(static_cast<double>(FechaBase().daysTo(fecha)));
}

ValorFecha ValorFecha::DesdeHora(QTime hora)
{
    return DesdeSegundos(hora.isValid() ? hora.msecsSinceStartOfDay() / 1000 : 0);
}

ValorFecha ValorFecha::DesdeFechaHora(QDate fecha, QTime hora)
{
    const double dia = static_cast<double>(FechaBase().daysTo(fecha));
    const double fraccion = DesdeHora(hora).m_Dias;
    // Before the base date the fraction still counts forward from midnight.
    return ValorFecha(dia < 0 ? dia - fraccion : dia + fraccion);
}

ValorFecha ValorFecha::DesdeQDateTime(const QDateTime& momento)
{
    return DesdeFechaHora(momento.date(), momento.time());
}

void ValorFecha::Partes(qint64& dia, int& segundos) const
{
    double entero = 0.0;
    const double fraccion = std::modf(m_Dias, &entero);
    dia = static_cast<qint64>(entero);
    qint64 s = std::llround(std::fabs(fraccion) * SegundosPorDia);
    if (s >= SegundosPorDia) {
        // The time of day runs forwards before the base date too, so a second
        // rounded up to midnight is the start of the following day.
        s -= SegundosPorDia;
        dia += 1;
    }
    segundos = static_cast<int>(s);
}

qint64 ValorFecha::DiaEntero() const
{
    qint64 dia = 0;
    int segundos = 0;
    Partes(dia, segundos);
    return dia;
}

QDate ValorFecha::Fecha() const
{
    return FechaBase().addDays(DiaEntero());
}

QTime ValorFecha::Hora() const
{
    return QTime::fromMSecsSinceStartOfDay(SegundosDelDia() * 1000);
}

QDateTime ValorFecha::FechaHora() const
{
    return QDateTime(Fecha(), Hora());
}

int ValorFecha::SegundosDelDia() const
{
    qint64 dia = 0;
    int segundos = 0;
    Partes(dia, segundos);
    return segundos;
}

ValorFecha ValorFecha::SoloFecha() const
{
    return ValorFecha(static_cast<double>(DiaEntero()));
}

bool ValorFecha::operator==(ValorFecha o) const
{
    qint64 d1 = 0, d2 = 0;
    int s1 = 0, s2 = 0;
    Partes(d1, s1);
    o.Partes(d2, s2);
    return d1 == d2 && s1 == s2;
}
