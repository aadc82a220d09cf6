// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a call log: a log that reads must write and read back as the same calls.
#include "calllog/ArchivoLlamadas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "FuzzArchivoLlamadas: %s\n", que);
    std::abort();
}

/** The call as the writer stores it: a length of a day or more becomes 23:59:59. */
Llamada ComoSeEscribe(Llamada llamada)
{
    if (llamada.Duracion.TieneFecha() && llamada.Duracion.Dias() > 0.0)
        llamada.Duracion = ValorFecha::DesdeSegundos(86399);
    return llamada;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos),
                                                     static_cast<qsizetype>(tamano));
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::LeerBytes(bytes);
    if (!lectura.Correcta) {
        if (!lectura.Lista.isEmpty() || lectura.Linea < 1 || lectura.Motivo.isEmpty())
            Fallo("a failed read must give no calls, a line and a reason");
        return 0;
    }
    if (lectura.Lista.size() > MaximoLlamadas)
        Fallo("more calls than a list holds");

    const ResultadoDe<QByteArray> escritos = ArchivoLlamadas::Codificar(lectura.Lista);
    if (!escritos.Correcta) {
        // Only an unquoted tariff can bring a double quote the writer refuses.
        for (const Llamada& llamada : lectura.Lista) {
            if (llamada.Tarifa.contains(QLatin1Char('"')))
                return 0;
        }
        Fallo(
            qPrintable(QStringLiteral("the writer refused calls it had read: ") + escritos.Motivo));
    }
    const ArchivoLlamadas::Lectura segunda = ArchivoLlamadas::LeerBytes(escritos.Valor);
    if (!segunda.Correcta)
        Fallo(qPrintable(QStringLiteral("the reader refused what the writer wrote: ") +
                         segunda.Motivo));
    if (segunda.Lista.size() != lectura.Lista.size())
        Fallo("the written list has another length");
    for (qsizetype i = 0; i < segunda.Lista.size(); ++i) {
        if (segunda.Lista.at(i) != ComoSeEscribe(lectura.Lista.at(i)))
            Fallo("a call changed on the way through the file");
    }
    if (ArchivoLlamadas::Codificar(segunda.Lista).Valor != escritos.Valor)
        Fallo("writing the same calls twice gave other bytes");
    return 0;
}
