// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read for what can be read of them: it must agree with the reader of whole
// logs, and the good calls must make a log that reads whole.
#include "calllog/ArchivoLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the same bytes with the tolerant reader and the strict one, and aborts where their answers
// contradict each other. The strict reader then judges the recovered calls once more, after the
// writer has encoded them.
[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "FuzzRecuperacionLlamadas: %s\n", que);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos),
                                                     static_cast<qsizetype>(tamano));
    const RecuperacionLlamadas::Recuperacion recuperacion = RecuperacionLlamadas::Recuperar(bytes);
    const ArchivoLlamadas::Lectura entera = ArchivoLlamadas::LeerBytes(bytes);

    if (!recuperacion.Correcta || recuperacion.Bytes != bytes)
        Fallo("the bytes read are not the bytes given");
    if (recuperacion.Lista.size() > MaximoLlamadas)
        Fallo("more calls than a list holds");
    // Line numbers start at 1 and must rise strictly, so a line listed twice fails too.
    for (qsizetype i = 0; i < recuperacion.LineasDanadas.size(); ++i) {
        if (recuperacion.LineasDanadas.at(i) < 1 ||
            (i > 0 && recuperacion.LineasDanadas.at(i) <= recuperacion.LineasDanadas.at(i - 1)))
            Fallo("damaged lines out of order");
    }
    // The two flags have opposite senses, so equal values are the contradiction: correct yet
    // damaged, or refused yet undamaged.
    if (entera.Correcta == recuperacion.Danado())
        Fallo("the whole read and the tolerant one disagree on whether the log is damaged");
    if (entera.Correcta && recuperacion.Lista != entera.Lista)
        Fallo("a log that reads whole gave other calls");
    // The lines are compared just where Sobrantes is 0. With no damaged line listed, value(0)
    // yields 0 instead of reading outside the list.
    if (!entera.Correcta && recuperacion.Sobrantes == 0 &&
        entera.Linea != recuperacion.LineasDanadas.value(0))
        Fallo("the first damaged line is not the one the reader names");
    if (!RecuperacionLlamadas::CopiaCubre(bytes, bytes))
        Fallo("a copy does not cover the same bytes");

    const ResultadoDe<QByteArray> escritos = ArchivoLlamadas::Codificar(recuperacion.Lista);
    if (!escritos.Correcta) {
        // Only an unquoted tariff can bring a double quote the writer refuses.
        for (const Llamada& llamada : recuperacion.Lista) {
            if (llamada.Tarifa.contains(QLatin1Char('"')))
                return 0;
        }
        Fallo("the writer refused the good calls");
    }
    const ArchivoLlamadas::Lectura reescrita = ArchivoLlamadas::LeerBytes(escritos.Valor);
    // The number of calls is compared, not their contents: the writer may change a call, as it
    // stores a length of a day or more as 23:59:59.
    if (!reescrita.Correcta || reescrita.Lista.size() != recuperacion.Lista.size())
        Fallo("the good calls rewritten do not read whole");
    return 0;
}
