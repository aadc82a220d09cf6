// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk/ErroresInyectados.h"

#include <QMutex>
#include <QVector>

namespace {

// Describes one injected failure. Vistas counts the matching calls seen so far, and Desde and
// Veces mark out the stretch of that count in which Error is returned.
struct Inyectado
{
    ErroresInyectados::Operacion Operacion;
    int Error;
    QString Sufijo;
    int Desde;
    int Veces;
    int Vistas = 0;
};

// The checkpoint flushes on a thread of its own.
QMutex& Cerrojo()
{
    static QMutex cerrojo;
    return cerrojo;
}

QVector<Inyectado>& Lista()
{
    static QVector<Inyectado> lista;
    return lista;
}

} // namespace

void ErroresInyectados::Inyectar(Operacion operacion, int error, const QString& sufijo, int desde,
                                 int veces)
{
    const QMutexLocker bloqueo(&Cerrojo());
    Lista().append({operacion, error, sufijo, desde, veces});
}

void ErroresInyectados::Quitar()
{
    const QMutexLocker bloqueo(&Cerrojo());
    Lista().clear();
}

int ErroresInyectados::Error(Operacion operacion, const QString& ruta)
{
    const QMutexLocker bloqueo(&Cerrojo());
    // The first entry whose stretch covers the call answers it, and the entries after it do not
    // count that call.
    for (Inyectado& i : Lista()) {
        if (i.Operacion != operacion || !ruta.endsWith(i.Sufijo))
            continue;
        const int vez = ++i.Vistas;
        // With Desde 2 and Veces 3, matching calls 2, 3 and 4 fail; the others go on to later
        // entries. A negative Veces has no upper end.
        if (vez >= i.Desde && (i.Veces < 0 || vez < i.Desde + i.Veces))
            return i.Error;
    }
    return 0;
}
