// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as the operator's bill, and checked against a small log: what is read is
// well formed, every line is accounted for once, and the export is valid JSON.
#include "bill/Cotejo.h"
#include "bill/ExportacionCotejo.h"
#include "bill/LectorFactura.h"

#include <QJsonDocument>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Passes arbitrary bytes through the bill reader and, where they are accepted, through the
// comparison with a fixed log and its JSON export. Each broken property ends in Fallo, whose abort
// makes the fuzzer keep the input as a crash. One set of line numbers is shared by the calls read
// and the unreadable lines, so a line claimed by both is caught.
[[noreturn]] void Fallo(const char* que)
{
    std::fprintf(stderr, "FuzzFactura: %s\n", que);
    std::abort();
}

// Rejects control characters, line breaks and tabs among them. An empty text passes, which is why
// the caller tests for emptiness apart.
bool Imprimible(const QString& texto)
{
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

const Llamadas& Registro()
{
    // Built at the first input and kept for the rest, so the log is the same for each. Eight calls
    // a day start every two hours from 01:00 to 15:00, on 20 to 24 May 1999: call 9 falls on the
    // 21st at 03:00. No two share a start.
    static const Llamadas registro = [] {
        Llamadas lista;
        for (int i = 0; i < 40; ++i) {
            Llamada l;
            l.Fecha = ValorFecha::DesdeFecha(QDate(1999, 5, 20 + i / 8));
            l.Hora = ValorFecha::DesdeSegundos(3600 + (i % 8) * 7200);
            l.Duracion = ValorFecha::DesdeSegundos(60 + i);
            l.Segundos = qint16(60 + i);
            l.Importe = Dinero::DesdeDiezmilesimas(114000 + i * 10000);
            l.Tarifa = QStringLiteral("Provincial");
            lista.append(l);
        }
        return lista;
    }();
    return registro;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    // fromRawData copies nothing: bytes points into datos and must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos),
                                                     static_cast<qsizetype>(tamano));
    const ResultadoDe<Factura> leida = LectorFactura::LeerBytes(bytes);
    if (!leida.Correcta) {
        if (leida.Motivo.isEmpty())
            Fallo("a bill refused without a reason");
        return 0;
    }
    const Factura& factura = leida.Valor;
    const int lineas = int(bytes.count('\n')) + 1;
    QSet<int> vistas;
    for (const LlamadaFactura& l : factura.Llamadas) {
        if (!l.Fecha.isValid() || l.Hora < 0 || l.Hora >= 86400 || l.Duracion < 0)
            Fallo("a call read with an impossible date, time or duration");
        if (l.Otros.size() != factura.Otras.size())
            Fallo("a call with another number of other columns than the header");
        if (l.Linea < 1 || l.Linea > lineas || vistas.contains(l.Linea))
            Fallo("a call's line is out of the file or taken twice");
        vistas.insert(l.Linea);
    }
    for (const LineaIlegible& l : factura.Ilegibles) {
        if (l.Linea < 1 || l.Linea > lineas || vistas.contains(l.Linea))
            Fallo("an unreadable line is out of the file or also read");
        if (l.Motivo.isEmpty() || !Imprimible(l.Motivo))
            Fallo("an unreadable line without a printable reason");
        vistas.insert(l.Linea);
    }

    const ResultadoCotejo cotejo = Cotejo::Cotejar(factura, Registro());
    const TotalesCotejo& t = cotejo.Totales;
    if (t.Coinciden + t.Difieren + t.SoloFactura != factura.Llamadas.size())
        Fallo("a billed call is not accounted for exactly once");
    if (t.Coinciden + t.Difieren + t.SoloFactura + t.SoloRegistro != cotejo.Lineas.size())
        Fallo("the totals do not count the lines");
    QSet<qint64> usadas;
    for (const ParCotejo& par : cotejo.Lineas) {
        if (!par.Registrada)
            continue;
        // The start is enough to tell one stored call from another, because those of Registro all
        // differ in it.
        const qint64 momento = Cotejo::Momento(*par.Registrada);
        if (usadas.contains(momento))
            Fallo("a stored call used twice");
        usadas.insert(momento);
        if (par.Facturada && std::abs(par.Desfase()) > Cotejo::MaximoDesfase)
            Fallo("a pair beyond reach");
    }
    QJsonParseError error;
    QJsonDocument::fromJson(ExportacionCotejo::Json(cotejo), &error);
    if (error.error != QJsonParseError::NoError)
        Fallo("the export is no valid JSON");
    return 0;
}
