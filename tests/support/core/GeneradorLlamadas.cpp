// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/GeneradorLlamadas.h"

namespace GeneradorLlamadas {

namespace {

// Makes random calls from one generator, drawing the fields in a fixed order so that a seed gives
// the same list again. Adding, removing or reordering a draw changes what every seed produces.
QString TarifaAleatoria(QRandomGenerator& azar)
{
    static const QString nombres[] = {QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                      QStringLiteral("Interprovincial")};
    // Three times in four the tariff is one of the known names.
    if (azar.bounded(4) != 0)
        return nombres[azar.bounded(3)];
    // Any Latin-1 text but a double quote and the line breaks: commas, "#", spaces at the ends.
    QString texto;
    // From 0 to 11 characters, so the empty name comes up too. Refused characters are drawn again
    // and do not shorten it.
    const int largo = azar.bounded(12);
    while (texto.size() < largo) {
        const char16_t c = static_cast<char16_t>(azar.bounded(1, 256));
        if (c != u'"' && c != u'\r' && c != u'\n')
            texto.append(QChar(c));
    }
    return texto;
}

} // namespace

Llamada Aleatoria(QRandomGenerator& azar)
{
    Llamada llamada;
    static const QDate primero(100, 1, 1);
    // Both end dates count, hence the + 1: bounded() excludes its upper limit.
    static const qint64 dias = primero.daysTo(QDate(9999, 12, 31)) + 1;
    const QDate dia = primero.addDays(azar.bounded(dias));
    const QTime hora = QTime::fromMSecsSinceStartOfDay(azar.bounded(86400) * 1000);
    // About one date in three also carries a time of day.
    llamada.Fecha =
        azar.bounded(3) == 0 ? ValorFecha::DesdeFechaHora(dia, hora) : ValorFecha::DesdeFecha(dia);
    llamada.Hora = ValorFecha::DesdeSegundos(azar.bounded(86400));
    llamada.Duracion = ValorFecha::DesdeSegundos(azar.bounded(86400));
    llamada.Segundos = static_cast<qint16>(azar.bounded(-32768, 32768));
    // Half the amounts stay under 1000 units in size (10000000 ten-thousandths); the rest reach up
    // to 100000000000.
    const qint64 limite = azar.bounded(2) ? 10000000 : 1000000000000000;
    llamada.Importe = Dinero::DesdeDiezmilesimas(azar.bounded(-limite, limite));
    llamada.Tarifa = TarifaAleatoria(azar);
    return llamada;
}

Llamadas Lista(quint32 semilla, int cuantas)
{
    QRandomGenerator azar(semilla);
    Llamadas lista;
    lista.reserve(cuantas);
    for (int i = 0; i < cuantas; ++i)
        lista.append(Aleatoria(azar));
    return lista;
}

} // namespace GeneradorLlamadas
