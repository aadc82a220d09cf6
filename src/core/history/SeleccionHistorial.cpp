// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SeleccionHistorial.h"

#include "calllog/ArchivoLlamadas.h"

#include <QFileInfo>

namespace SeleccionHistorial {

using Periodo = Historial::Periodo;

bool Toca(const Periodo& p, int anio)
{
    if (p.Tipo == Periodo::Estado::Ajeno)
        return false;
    if (p.Tipo == Periodo::Estado::Correcto && p.Figuras.PorAnio.contains(anio))
        return true;
    return p.Inicio.isValid() && p.Final.isValid() && p.Inicio.year() <= anio &&
           p.Final.year() >= anio;
}

QVector<Periodo> DelAnio(const QVector<Periodo>& periodos, int anio)
{
    QVector<Periodo> delAnio;
    for (const Periodo& p : periodos)
        if (Toca(p, anio))
            delAnio.append(p);
    return delAnio;
}

ResumenPeriodo::Suma SumaDelAnio(const QVector<Periodo>& periodos, int anio)
{
    ResumenPeriodo::Suma suma;
    for (const Periodo& p : periodos)
        if (p.Tipo == Periodo::Estado::Correcto)
            suma += p.Figuras.PorAnio.value(anio);
    return suma;
}

QString NombreDe(const Periodo& p)
{
    if (!p.Inicio.isValid() || !p.Final.isValid())
        return p.Nombre;
    QString nombre = Historial::NombrePeriodo(p.Inicio, p.Final, p.Numero);
    nombre.chop(4); // ".rdl"
    return nombre;
}

Seleccion Leer(const QVector<Periodo>& periodos, std::optional<int> anio)
{
    Seleccion s;
    for (const Periodo& p : periodos) {
        if (p.Tipo == Periodo::Estado::Ajeno)
            continue;
        if (p.Tipo == Periodo::Estado::Danado) {
            s.Danados.append(NombreDe(p));
            continue;
        }
        // The summary already tells the calls of each year.
        if (anio && !p.Figuras.PorAnio.contains(*anio))
            continue;
        const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(p.Ruta);
        if (!lectura.Correcta) {
            s.Danados.append(NombreDe(p));
            continue;
        }
        const QString nombre = NombreDe(p);
        for (const Llamada& llamada : lectura.Lista) {
            if (anio && llamada.Fecha.Fecha().year() != *anio)
                continue;
            s.Lista.append(llamada);
            s.PeriodoDe.append(nombre);
        }
    }
    return s;
}

} // namespace SeleccionHistorial
