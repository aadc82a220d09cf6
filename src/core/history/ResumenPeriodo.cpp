// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ResumenPeriodo.h"

#include "calllog/Estadisticas.h"
#include "disk/Disco.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cmath>

namespace ResumenPeriodo {

namespace {

// Sums a list of calls into a total and figures by year, and keeps them as a small text file
// beside the log. Calcular makes the figures; Codificar writes a summary as a header and key=value
// lines, and Decodificar reads it back, refusing the whole text at the first line it does not
// know. Leer and Escribir join those two to the disk at the path RutaResumen gives. Leer does not
// check that the summary still fits its log: for that, a caller compares its De with what ClaveDe
// returns.
const QByteArray Cabecera = QByteArrayLiteral("Resumen de periodo de Tarimetro 1");
// A summary holds a few lines a year: anything larger is none of ours.
constexpr qint64 MaximoBytes = 64 * 1024;

Suma SumaDe(const Llamadas& lista)
{
    const Estadisticas::Totales t = Estadisticas::CalcularTotales(lista);
    Suma s;
    s.Llamadas = lista.size();
    s.Importe = t.TotalImporte;
    // Rounded to the nearest whole second, halves away from zero (61.5 gives 62): LeerSuma takes
    // only an integer in this field.
    s.Segundos = static_cast<qint64>(std::llround(t.TotalSegundos));
    s.Conexion = t.TotalConexion;
    return s;
}

// LeerSuma finds the fields by position, so their order and number must change in both at once.
QByteArray TextoSuma(const Suma& s)
{
    return QByteArray::number(s.Llamadas) + ';' + s.Importe.TextoArchivo().toLatin1() + ';' +
           QByteArray::number(s.Segundos) + ';' + QByteArray::number(s.Conexion);
}

std::optional<Suma> LeerSuma(const QByteArray& texto)
{
    const QList<QByteArray> partes = texto.split(';');
    if (partes.size() != 4)
        return std::nullopt;
    bool a = false;
    bool b = false;
    bool c = false;
    Suma s;
    s.Llamadas = partes[0].toLongLong(&a);
    const std::optional<Dinero> importe = Dinero::DesdeTextoArchivo(QString::fromLatin1(partes[1]));
    s.Segundos = partes[2].toLongLong(&b);
    s.Conexion = partes[3].toLongLong(&c);
    if (!a || !b || !c || !importe || s.Llamadas < 0 || s.Conexion < 0)
        return std::nullopt;
    s.Importe = *importe;
    return s;
}

} // namespace

Suma& Suma::operator+=(const Suma& otra)
{
    Llamadas += otra.Llamadas;
    Importe += otra.Importe;
    Segundos += otra.Segundos;
    Conexion += otra.Conexion;
    return *this;
}

Cifras Calcular(const Llamadas& lista)
{
    Cifras cifras;
    cifras.Total = SumaDe(lista);
    // Most periods lie within one year: its figures are the total's, with no copy of the calls.
    const auto otroAnio = std::find_if(lista.cbegin(), lista.cend(), [&](const Llamada& llamada) {
        return llamada.Fecha.Fecha().year() != lista.first().Fecha.Fecha().year();
    });
    // With no calls, find_if returns cend without running the lambda, and this test keeps first()
    // from an empty list. The loops below then add no year, and Total stays that of an empty list.
    if (!lista.isEmpty() && otroAnio == lista.cend()) {
        cifras.PorAnio.insert(lista.first().Fecha.Fecha().year(), cifras.Total);
        return cifras;
    }
    // The calls need not be in date order. One of 30 December 2026 and one of 2 January 2027 give
    // two entries, 2026 and 2027.
    QMap<int, Llamadas> porAnio;
    for (const Llamada& llamada : lista)
        porAnio[llamada.Fecha.Fecha().year()].append(llamada);
    for (auto it = porAnio.cbegin(); it != porAnio.cend(); ++it)
        cifras.PorAnio.insert(it.key(), SumaDe(it.value()));
    return cifras;
}

// The size of an existing file is at least 0, so the key never equals a default Clave, whose
// Tamano is -1.
std::optional<Clave> ClaveDe(const QString& rutaRegistro)
{
    const QFileInfo info(rutaRegistro);
    if (!info.isFile())
        return std::nullopt;
    return Clave{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

QString RutaResumen(const QString& rutaRegistro)
{
    QString ruta = rutaRegistro;
    // Only this exact ending is cut: "a.rdl" gives "a.resumen", but "a.RDL" gives "a.RDL.resumen".
    if (ruta.endsWith(QLatin1String(".rdl")))
        ruta.chop(4);
    return ruta + QStringLiteral(".resumen");
}

QByteArray Codificar(const Resumen& r)
{
    QByteArray texto = Cabecera + '\n';
    texto += "Tamano=" + QByteArray::number(r.De.Tamano) + '\n';
    texto += "Modificado=" + QByteArray::number(r.De.Modificado) + '\n';
    texto += "Total=" + TextoSuma(r.Figuras.Total) + '\n';
    for (auto it = r.Figuras.PorAnio.cbegin(); it != r.Figuras.PorAnio.cend(); ++it)
        texto += "Anio=" + QByteArray::number(it.key()) + ';' + TextoSuma(it.value()) + '\n';
    if (r.Presupuesto)
        texto += "Presupuesto=" + QByteArray::number(*r.Presupuesto) + '\n';
    return texto;
}

std::optional<Resumen> Decodificar(const QByteArray& bytes)
{
    QList<QByteArray> lineas = bytes.split('\n');
    if (lineas.isEmpty() || lineas.takeFirst() != Cabecera)
        return std::nullopt;
    // Codificar ends each line with a line feed, so split leaves one empty piece at the end. Just
    // that one is dropped: a further blank line is refused below.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    Resumen r;
    bool tamano = false;
    bool modificado = false;
    bool total = false;
    for (const QByteArray& linea : lineas) {
        const qsizetype igual = linea.indexOf('=');
        // Refuses a line with no '=' (-1) and one with an empty key (0).
        if (igual <= 0)
            return std::nullopt;
        const QByteArray clave = linea.left(igual);
        const QByteArray valor = linea.mid(igual + 1);
        // Stays false for an unknown key, which the test after the chain then refuses.
        bool correcto = false;
        if (clave == "Tamano") {
            r.De.Tamano = valor.toLongLong(&correcto);
            tamano = correcto;
        } else if (clave == "Modificado") {
            r.De.Modificado = valor.toLongLong(&correcto);
            modificado = correcto;
        } else if (clave == "Total") {
            const std::optional<Suma> suma = LeerSuma(valor);
            if (!suma)
                return std::nullopt;
            r.Figuras.Total = *suma;
            total = true;
            correcto = true;
        } else if (clave == "Anio") {
            // Cuts at the first ';' only: the year goes before it, and the four fields LeerSuma
            // needs stay together after it. With no ';' this is -1, and the test below refuses the
            // line.
            const qsizetype punto = valor.indexOf(';');
            const int anio = valor.left(punto).toInt(&correcto);
            const std::optional<Suma> suma = LeerSuma(valor.mid(punto + 1));
            if (punto <= 0 || !correcto || !suma)
                return std::nullopt;
            r.Figuras.PorAnio.insert(anio, *suma);
        } else if (clave == "Presupuesto") {
            const qint32 pesetas = valor.toInt(&correcto);
            // A zero or negative number is accepted as a line but leaves the budget empty, so
            // readers of Presupuesto get a positive value or none.
            if (correcto && pesetas > 0)
                r.Presupuesto = pesetas;
        }
        if (!correcto)
            return std::nullopt;
    }
    // These three may come in any order but must be there; a summary with no year or no budget is
    // valid.
    if (!tamano || !modificado || !total)
        return std::nullopt;
    return r;
}

std::optional<Resumen> Leer(const QString& rutaRegistro)
{
    const QString ruta = RutaResumen(rutaRegistro);
    const QFileInfo info(ruta);
    if (!info.isFile() || info.size() > MaximoBytes)
        return std::nullopt;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read is bounded as well, since the file may grow after its size was checked.
    return Decodificar(archivo.read(MaximoBytes));
}

Resultado Escribir(const QString& rutaRegistro, const Resumen& resumen)
{
    return Disco::Reemplazar(RutaResumen(rutaRegistro), Codificar(resumen));
}

} // namespace ResumenPeriodo
