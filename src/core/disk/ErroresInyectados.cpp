// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/ErroresInyectados.h"

#include <QVector>

namespace {

struct Inyectado
{
    ErroresInyectados::Operacion Operacion;
    int Error;
    QString Sufijo;
};

QVector<Inyectado>& Lista()
{
    static QVector<Inyectado> lista;
    return lista;
}

} // namespace

void ErroresInyectados::Inyectar(Operacion operacion, int error, const QString& sufijo)
{
    Lista().append({operacion, error, sufijo});
}

void ErroresInyectados::Quitar()
{
    Lista().clear();
}

int ErroresInyectados::Error(Operacion operacion, const QString& ruta)
{
    for (const Inyectado& i : Lista()) {
        if (i.Operacion == operacion && ruta.endsWith(i.Sufijo))
            return i.Error;
    }
    return 0;
}
