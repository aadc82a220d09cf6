// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/DiarioRenovacion.h"

#include "common/Formatos.h"
#include "common/Rutas.h"
#include "disk/Disco.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QByteArray Cabecera = QByteArrayLiteral("Tarimetro: cambio de periodo en curso");
constexpr qint64 TamanoMaximo = 4096;

QByteArray NombrePaso(DiarioRenovacion::Paso paso)
{
    return paso == DiarioRenovacion::Paso::Copiada ? QByteArrayLiteral("Copiada")
                                                   : QByteArrayLiteral("Decidida");
}

} // namespace

QString DiarioRenovacion::Ruta()
{
    return Rutas::CarpetaDatos() + QStringLiteral("/renovacion.diario");
}

std::optional<DiarioRenovacion> DiarioRenovacion::Leer(QString& motivo)
{
    motivo.clear();
    QFile archivo(Ruta());
    if (!archivo.exists())
        return std::nullopt;
    if (!QFileInfo(archivo).isFile() || archivo.size() > TamanoMaximo) {
        motivo = QStringLiteral("no es un archivo de cambio de periodo.");
        return std::nullopt;
    }
    if (!archivo.open(QIODevice::ReadOnly)) {
        motivo = archivo.errorString();
        return std::nullopt;
    }
    const QList<QByteArray> lineas = archivo.readAll().split('\n');
    if (lineas.value(0).trimmed() != Cabecera) {
        motivo = QStringLiteral("no es un archivo de cambio de periodo.");
        return std::nullopt;
    }
    QHash<QByteArray, QByteArray> valores;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray linea = lineas[i].trimmed();
        const qsizetype igual = linea.indexOf('=');
        if (igual > 0)
            valores.insert(linea.left(igual), linea.mid(igual + 1));
    }

    DiarioRenovacion diario;
    const std::optional<QDate> inicio =
        Formatos::LeerFechaDMA(QString::fromLatin1(valores.value("Inicio")));
    const std::optional<QDate> final =
        Formatos::LeerFechaDMA(QString::fromLatin1(valores.value("Final")));
    bool largoCorrecto = false;
    diario.Largo = valores.value("Largo").toLongLong(&largoCorrecto);
    const QByteArray copiar = valores.value("Copiar");
    const QByteArray paso = valores.value("Paso");
    if (!inicio || !final || !largoCorrecto || (copiar != "0" && copiar != "1") ||
        (paso != NombrePaso(Paso::Decidida) && paso != NombrePaso(Paso::Copiada))) {
        motivo = QStringLiteral("le faltan datos o están dañados.");
        return std::nullopt;
    }
    diario.Inicio = *inicio;
    diario.Final = *final;
    diario.Copiar = copiar == "1";
    diario.Hecho = paso == NombrePaso(Paso::Copiada) ? Paso::Copiada : Paso::Decidida;
    return diario;
}

bool DiarioRenovacion::Escribir(QString& motivo) const
{
    const QByteArray bytes =
        Cabecera + '\n' + "Inicio=" + Formatos::EscribirFechaDMA(Inicio).toLatin1() + '\n' +
        "Final=" + Formatos::EscribirFechaDMA(Final).toLatin1() + '\n' +
        "Largo=" + QByteArray::number(Largo) + '\n' + "Copiar=" + (Copiar ? "1" : "0") + '\n' +
        "Paso=" + NombrePaso(Hecho) + '\n';
    QSaveFile archivo(Ruta());
    if (!archivo.open(QIODevice::WriteOnly)) {
        motivo = archivo.errorString();
        return false;
    }
    bool correcto = archivo.write(bytes) == bytes.size() && archivo.flush();
#ifdef Q_OS_UNIX
    correcto = correcto && ::fsync(archivo.handle()) == 0;
#endif
    if (!correcto) {
        motivo = archivo.errorString();
        archivo.cancelWriting();
        return false;
    }
    if (!archivo.commit()) {
        motivo = archivo.errorString();
        return false;
    }
    // The rename that put it in place must reach the disk before the rollover goes on.
    if (!Disco::SincronizarCarpetaDe(Ruta())) {
        motivo = QStringLiteral("no se ha podido asegurar en el disco.");
        return false;
    }
    return true;
}

bool DiarioRenovacion::Borrar(QString& motivo)
{
    QFile archivo(Ruta());
    if (!archivo.exists())
        return true;
    if (!archivo.remove()) {
        motivo = archivo.errorString();
        return false;
    }
    Disco::SincronizarCarpetaDe(Ruta());
    return true;
}
