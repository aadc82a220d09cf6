// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/DiarioRenovacion.h"

#include "common/Formatos.h"
#include "common/Rutas.h"
#include "disk/Disco.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <iterator>

namespace {

// Keeps a period rollover's journal as a short text file, one "key=value" line per field under a
// fixed heading. Texto builds the whole text from the object and Escribir hands it to
// Disco::Reemplazar; Leer takes the same lines apart and accepts them only when every field makes
// sense. No file at all is a normal answer, while a file that is damaged or foreign is a failure
// with its reason. The recorded step is stored by its name in the table Pasos.
const QByteArray Cabecera = QByteArrayLiteral("Tarimetro: cambio de periodo en curso");
constexpr qint64 TamanoMaximo = 4096;

// The step of that name among those the journal records.
std::optional<DiarioRenovacion::Paso> PasoAnotado(const QByteArray& nombre)
{
    for (const DiarioRenovacion::FilaPaso& fila : DiarioRenovacion::Pasos) {
        // A name of the table that is not Anotado, such as "Vaciado", is refused like an unknown
        // one.
        if (fila.Anotado && nombre == fila.Nombre)
            return fila.Valor;
    }
    return std::nullopt;
}

using Lectura = ResultadoDe<std::optional<DiarioRenovacion>>;

// Fila uses the value of a Paso as an index into Pasos, so a row out of place would give the wrong
// name.
constexpr bool PasosEnOrden()
{
    for (int i = 0; i < int(std::size(DiarioRenovacion::Pasos)); ++i) {
        if (DiarioRenovacion::Pasos[i].Valor != static_cast<DiarioRenovacion::Paso>(i))
            return false;
    }
    return DiarioRenovacion::Pasos[std::size(DiarioRenovacion::Pasos) - 1].Valor ==
           DiarioRenovacion::Paso::Cierre;
}

static_assert(PasosEnOrden(), "the table of steps follows Paso, one row each");

} // namespace

QString DiarioRenovacion::Ruta()
{
    return Rutas::CarpetaDatos() + QStringLiteral("/renovacion.diario");
}

QByteArray DiarioRenovacion::Texto() const
{
    QByteArray texto = Cabecera + '\n' + "Inicio=" + Formatos::EscribirFechaDMA(Inicio).toLatin1() +
                       '\n' + "Final=" + Formatos::EscribirFechaDMA(Final).toLatin1() + '\n' +
                       "Largo=" + QByteArray::number(Largo) + '\n' +
                       "Copiar=" + (Copiar ? "1" : "0") + '\n';
    texto += QByteArray("Paso=") + Fila(Hecho).Nombre + '\n';
    return texto;
}

Lectura DiarioRenovacion::Leer()
{
    const QString ruta = Ruta();
    const QFileInfo info(ruta);
    // exists() follows links, so a dangling link needs its own test; otherwise it would pass for
    // no journal.
    if (!info.exists() && !info.isSymLink())
        return Lectura::Bien(std::nullopt);
    const QString ajeno = QStringLiteral("no es un archivo de cambio de periodo.");
    if (!info.isFile() || info.size() > TamanoMaximo)
        return Lectura::Fallo(ajeno);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return Lectura::Fallo(archivo.errorString());
    const QList<QByteArray> lineas = archivo.read(TamanoMaximo).split('\n');
    if (lineas.value(0).trimmed() != Cabecera)
        return Lectura::Fallo(ajeno);
    QHash<QByteArray, QByteArray> valores;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray linea = lineas[i].trimmed();
        const qsizetype igual = linea.indexOf('=');
        // Lines without a key are skipped, and a repeated key keeps its last value.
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
    const std::optional<Paso> paso = PasoAnotado(valores.value("Paso"));
    // A missing key reads as an empty value, which fails here too: an empty Copiar is neither "0"
    // nor "1".
    if (!inicio || !final || !largoCorrecto || diario.Largo < 0 ||
        (copiar != "0" && copiar != "1") || !paso)
        return Lectura::Fallo(QStringLiteral("le faltan datos o están dañados."));
    diario.Inicio = *inicio;
    diario.Final = *final;
    diario.Copiar = copiar == "1";
    diario.Hecho = *paso;
    return Lectura::Bien(diario);
}

Resultado DiarioRenovacion::Escribir() const
{
    // Another step would be written, and refused by the next start.
    Q_ASSERT(Fila(Hecho).Anotado);
    return Disco::Reemplazar(Ruta(), Texto());
}

Resultado DiarioRenovacion::Borrar()
{
    return Disco::Borrar(Ruta());
}
