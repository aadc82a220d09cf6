// SPDX-License-Identifier: GPL-3.0-or-later
#include "period/AvisoPresupuesto.h"

#include "common/Formatos.h"

AvisoPresupuesto::Aviso AvisoPresupuesto::Comprobar(const Presupuesto::Cifras& c)
{
    if (!c.Activo)
        return Aviso::Ninguno;
    if (c.Inicio != m_Inicio || c.Fin != m_Fin || c.Pesetas != m_Pesetas) {
        m_Inicio = c.Inicio;
        m_Fin = c.Fin;
        m_Pesetas = c.Pesetas;
        m_Superado = false;
        m_UltimoAviso = QDate();
    }
    const Dinero presupuesto = Dinero::DesdeEntero(c.Pesetas);
    if (c.Gastado <= presupuesto) {
        // Back under it (a call deleted): passing it again is news again.
        m_Superado = false;
    } else if (!m_Superado) {
        m_Superado = true;
        m_UltimoAviso = c.Hoy;
        return Aviso::Superado;
    }
    const bool enCurso = c.Hoy >= c.Inicio && c.Hoy <= c.Fin;
    if (enCurso && c.Estimado && *c.Estimado > presupuesto && m_UltimoAviso != c.Hoy) {
        m_UltimoAviso = c.Hoy;
        return Aviso::Estimado;
    }
    return Aviso::Ninguno;
}

QString AvisoPresupuesto::Texto(Aviso aviso, const Presupuesto::Cifras& c, const QLocale& local)
{
    switch (aviso) {
    case Aviso::Superado:
        return QStringLiteral("Se ha superado el presupuesto del periodo: gastado %1 de %2 pts.")
            .arg(c.Gastado.TextoFijo(local), QString::number(c.Pesetas));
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
