// SPDX-License-Identifier: GPL-3.0-or-later
#include "period/AvisoPresupuesto.h"

#include "common/Formatos.h"

#include <QStringList>

#include <algorithm>

namespace {

/** The highest mark the spend has reached: past the budget (100), or at 80 % or 50 % of it. */
int NivelDe(const Presupuesto::Cifras& c)
{
    // Both amounts are compared as whole ten-thousandths, so no rounding can move a mark: a budget
    // of 3000 pts becomes 30,000,000.
    const qint64 gastado = c.Gastado.Diezmilesimas();
    const qint64 presupuesto = Dinero::DesdeEntero(c.Pesetas).Diezmilesimas();
    // Strictly more: spending exactly the budget still gives 80, not 100.
    if (gastado > presupuesto)
        return 100;
    // Multiplying both sides avoids a division that would drop a remainder. With 3000 pts, 2400
    // spent reaches the mark exactly: 24,000,000 * 100 equals 30,000,000 * 80.
    if (gastado * 100 >= presupuesto * 80)
        return 80;
    if (gastado * 100 >= presupuesto * 50)
        return 50;
    return 0;
}

QString TextoIso(QDate fecha)
{
    return fecha.isValid() ? fecha.toString(Qt::ISODate) : QString();
}

} // namespace

void AvisoPresupuesto::TomarPeriodo(const Presupuesto::Cifras& c)
{
    if (c.Inicio == m_Inicio && c.Fin == m_Fin && c.Pesetas == m_Pesetas)
        return;
    // The same log under dates moved in "Periodo" (an end put off, a start brought forward)
    // is the same period, with the same spend: what was told of it stays told. A period that
    // shares no day with it is another one, as the rollover's is.
    // Dates stored backwards are taken as the days between them.
    const bool mismoPeriodo = m_Inicio.isValid() && m_Fin.isValid() &&
                              std::min(c.Inicio, c.Fin) <= std::max(m_Inicio, m_Fin) &&
                              std::max(c.Inicio, c.Fin) >= std::min(m_Inicio, m_Fin);
    if (!mismoPeriodo || c.Pesetas != m_Pesetas) {
        m_Nivel = 0;
        m_UltimoAviso = QDate();
    }
    m_Inicio = c.Inicio;
    m_Fin = c.Fin;
    m_Pesetas = c.Pesetas;
}

AvisoPresupuesto::Aviso AvisoPresupuesto::ComprobarMarcas(const Presupuesto::Cifras& c,
                                                          bool parciales)
{
    if (!c.Activo)
        return Aviso::Ninguno;
    TomarPeriodo(c);
    // A mark is remembered as passed even while its notice is off, so that switching the
    // notices on tells nothing of the past.
    const int nivel = NivelDe(c);
    if (nivel < m_Nivel) {
        // Back under it (a call deleted): passing it again is news again.
        m_Nivel = nivel;
    } else if (nivel > m_Nivel) {
        m_Nivel = nivel;
        if (nivel == 100 || parciales) {
            m_UltimoAviso = c.Hoy;
            return nivel == 100 ? Aviso::Superado : nivel == 80 ? Aviso::Ochenta : Aviso::Cincuenta;
        }
    }
    return Aviso::Ninguno;
}

AvisoPresupuesto::Aviso AvisoPresupuesto::Comprobar(const Presupuesto::Cifras& c, bool parciales)
{
    if (!c.Activo)
        return Aviso::Ninguno;
    if (const Aviso marca = ComprobarMarcas(c, parciales); marca != Aviso::Ninguno)
        return marca;
    const Dinero presupuesto = Dinero::DesdeEntero(c.Pesetas);
    const bool enCurso = c.Hoy >= c.Inicio && c.Hoy <= c.Fin;
    if (enCurso && c.Estimado && *c.Estimado > presupuesto && m_UltimoAviso != c.Hoy) {
        m_UltimoAviso = c.Hoy;
        return Aviso::Estimado;
    }
    return Aviso::Ninguno;
}

QString AvisoPresupuesto::Texto(Aviso aviso, const Presupuesto::Cifras& c, const QLocale& local)
{
    // A spend that counts the running call says so.
    const QString llamada = c.ConLlamada ? QStringLiteral(" con la llamada en curso") : QString();
    switch (aviso) {
    case Aviso::Superado:
        return QStringLiteral("Se ha superado el presupuesto del periodo: gastado %1 de %2 pts%3.")
            .arg(c.Gastado.TextoFijo(local), QString::number(c.Pesetas), llamada);
    case Aviso::Cincuenta:
    case Aviso::Ochenta:
        return QStringLiteral("Se ha llegado al %1 % del presupuesto del periodo: gastado %2 de "
                              "%3 pts%4.")
            .arg(aviso == Aviso::Ochenta ? 80 : 50)
            .arg(c.Gastado.TextoFijo(local), QString::number(c.Pesetas), llamada);
    case Aviso::Estimado:
        return QStringLiteral("El importe estimado del periodo hasta el %1, %2 pts, supera el "
                              "presupuesto de %3 pts.")
            .arg(Formatos::TextoFecha(c.Fin, local),
                 c.Estimado ? c.Estimado->TextoFijo(local) : QString(), QString::number(c.Pesetas));
    case Aviso::Ninguno:
        break;
    }
    return QString();
}

QString AvisoPresupuesto::Memoria() const
{
    // The dates stay null until Comprobar has seen an active budget. The empty text splits into a
    // single part, which DesdeMemoria turns back into a fresh object.
    if (!m_Inicio.isValid())
        return QString();
    // A null last day is written as an empty fifth field, so the line has five parts whether or
    // not a notice was given.
    return QStringList{TextoIso(m_Inicio), TextoIso(m_Fin), QString::number(m_Pesetas),
                       QString::number(m_Nivel), TextoIso(m_UltimoAviso)}
        .join(QLatin1Char(';'));
}

AvisoPresupuesto AvisoPresupuesto::DesdeMemoria(const QString& texto)
{
    AvisoPresupuesto aviso;
    // The split keeps empty parts, so "2026-11-20;2026-12-19;3000;0;" still counts five.
    const QStringList partes = texto.split(QLatin1Char(';'));
    if (partes.size() != 5)
        return aviso;
    const QDate inicio = QDate::fromString(partes[0], Qt::ISODate);
    const QDate fin = QDate::fromString(partes[1], Qt::ISODate);
    bool pesetasLeidas = false;
    bool nivelLeido = false;
    const qint64 pesetas = partes[2].toLongLong(&pesetasLeidas);
    const int nivel = partes[3].toInt(&nivelLeido);
    const QDate ultimo = QDate::fromString(partes[4], Qt::ISODate);
    // Members are assigned only after every field has passed, so a damaged line never leaves half
    // a memory. An empty last field is accepted as no notice yet; a filled one must be a date.
    if (!inicio.isValid() || !fin.isValid() || !pesetasLeidas || !nivelLeido ||
        (nivel != 0 && nivel != 50 && nivel != 80 && nivel != 100) ||
        (!partes[4].isEmpty() && !ultimo.isValid()))
        return aviso;
    aviso.m_Inicio = inicio;
    aviso.m_Fin = fin;
    aviso.m_Pesetas = pesetas;
    aviso.m_Nivel = nivel;
    aviso.m_UltimoAviso = ultimo;
    return aviso;
}
