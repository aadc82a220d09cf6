// SPDX-License-Identifier: GPL-3.0-or-later
#include "bill/LlamadasGuardadas.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/ErroresArchivo.h"
#include "history/Historial.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

/** What tells one call from another: every field, the date and time to the second. */
struct Clave
{
    // Dates are kept as whole seconds, not as days in a double, so that equality and hash work on
    // exact integers.
    qint64 Fecha;
    int Hora;
    qint64 Duracion;
    qint16 Segundos;
    qint64 Importe;
    QString Tarifa;

    // Days times 86400, rounded to the nearest second: 0.5 days gives 43200, and a tiny error in
    // the double does not make two keys of one call.
    explicit Clave(const Llamada& l)
        : Fecha(qint64(std::llround(l.Fecha.Dias() * 86400.0)))
        , Hora(l.Hora.SegundosDelDia())
        , Duracion(qint64(std::llround(l.Duracion.Dias() * 86400.0)))
        , Segundos(l.Segundos)
        , Importe(l.Importe.Diezmilesimas())
        , Tarifa(l.Tarifa)
    {}

    bool operator==(const Clave& o) const
    {
        return Fecha == o.Fecha && Hora == o.Hora && Duracion == o.Duracion &&
               Segundos == o.Segundos && Importe == o.Importe && Tarifa == o.Tarifa;
    }
};

// Hashes the same six fields that operator== compares; a field added to one must be added to the
// other, or equal calls could land under different hashes.
size_t qHash(const Clave& c, size_t semilla = 0)
{
    return qHashMulti(semilla, c.Fecha, c.Hora, c.Duracion, c.Segundos, c.Importe, c.Tarifa);
}

} // namespace

// The two logs go in without a check that they exist, since Reunir skips missing files. Order
// matters there: the first file that holds a call supplies it.
QStringList LlamadasGuardadas::Archivos(const QString& llamadas, const QString& antiguas,
                                        const QString& historial)
{
    QStringList rutas{llamadas, antiguas};
    const QDir carpeta(historial);
    const QStringList nombres =
        carpeta.entryList({QStringLiteral("*.rdl")}, QDir::Files | QDir::Readable, QDir::Name);
    // An .rdl file whose name FechasDeNombre does not accept is left out, so a stray log in the
    // folder is not counted.
    for (const QString& nombre : nombres)
        if (Historial::FechasDeNombre(nombre))
            rutas << carpeta.filePath(nombre);
    return rutas;
}

// Each call ends up in the list as many times as in the file that holds most copies of it. With
// two copies in one file and three in the next, the later file adds only its third.
LlamadasGuardadas::Reunion LlamadasGuardadas::Reunir(const QStringList& rutas)
{
    Reunion reunion;
    // How many times each call is in the files already read: a later file's copy of one
    // of them is the same call, another copy in the same file is another call.
    QHash<Clave, int> vistas;
    for (const QString& ruta : rutas) {
        if (!QFileInfo::exists(ruta))
            continue;
        const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
        if (!lectura.Correcta) {
            reunion.Avisos << ErroresArchivo::Mensaje(
                QStringLiteral("No se han podido leer las llamadas de %1; no se cuentan."), ruta,
                lectura.Motivo);
            continue;
        }
        QHash<Clave, int> estas;
        for (const Llamada& llamada : lectura.Lista) {
            const Clave clave(llamada);
            // Counted before the comparison, so estas holds which copy within this file this one
            // is: the nth is dropped when an earlier file already had n or more.
            ++estas[clave];
            const auto vista = vistas.find(clave);
            if (vista != vistas.end() && *vista >= estas.value(clave))
                continue;
            reunion.Lista.append(llamada);
        }
        // Merged only once the file is finished, or its own repeated calls would pass for ones
        // already seen. The larger count is kept, not the sum: two copies and then one leave two.
        for (auto it = estas.cbegin(); it != estas.cend(); ++it)
            vistas[it.key()] = std::max(vistas.value(it.key()), it.value());
    }
    return reunion;
}
