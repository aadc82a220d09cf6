// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Tarifas.h"

#include "tariffs/Festivos.h"
#include "tariffs/TablaTarifas.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <limits>

namespace Tarifas {

QString Tarifa;
quint8 IVA = 0;
quint8 CuantoIVA = 0;
quint8 Negociacion = 0;
QDateTime MomentoInicio;
Dinero SegundosLlamada;
qint32 Facturados = 0;

namespace {

constexpr qint64 SegundosPorDia = 86400;

/** Charged seconds found in each band, indexed by Franja. */
using Cuentas = std::array<qint64, 3>;

/**
 * Adds to the counts the seconds desde … hasta (both included) of one day of
 * that kind. On a Sunday every second counts as reduced, even outside the day;
 * on the other days a second outside 0 … 86399 falls in no band.
 */
void ContarSegundos(const DatosTarifa& tarifa, TipoDia tipo, qint64 desde, qint64 hasta,
                    Cuentas& cuentas)
{
    if (hasta < desde)
        return;
    if (tipo == TipoDia::Festivo) {
        cuentas[static_cast<int>(Franja::Reducida)] += hasta - desde + 1;
        return;
    }
    const Horario& horario = tarifa.Horarios[static_cast<int>(tipo)];
    for (int i = 0; i < horario.Cuantos; ++i) {
        const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
        const qint64 a = std::max<qint64>(desde, intervalo.Desde);
        const qint64 b = std::min<qint64>(hasta, intervalo.Hasta);
        if (b >= a)
            cuentas[static_cast<int>(intervalo.Banda)] += b - a + 1;
    }
}

/** The cost before tax of the counted seconds, evaluated in this order so that the
 *  four-decimal figure is always the same: reduced, initial charge, normal, peak. */
Dinero Importe(const DatosTarifa& tarifa, const Cuentas& cuentas)
{
    const double porSegundoReducida =
        tarifa.PrecioMinuto[static_cast<int>(Franja::Reducida)].ADouble() / 60.0;
    const double porSegundoNormal =
        tarifa.PrecioMinuto[static_cast<int>(Franja::Normal)].ADouble() / 60.0;
    const double porSegundoPunta =
        tarifa.PrecioMinuto[static_cast<int>(Franja::Punta)].ADouble() / 60.0;
    const double total =
        static_cast<double>(cuentas[static_cast<int>(Franja::Reducida)]) * porSegundoReducida +
        tarifa.CosteInicial.ADouble() +
        static_cast<double>(cuentas[static_cast<int>(Franja::Normal)]) * porSegundoNormal +
        static_cast<double>(cuentas[static_cast<int>(Franja::Punta)]) * porSegundoPunta;
    return Dinero::DesdeDouble(total);
}

Dinero ConImpuesto(Dinero coste, quint8 conIVA, quint8 cuantoIVA)
{
    if (conIVA != 1)
        return coste;
    const Dinero impuesto = Dinero::DesdeDouble((coste * cuantoIVA).ADouble() / 100.0);
    return coste + impuesto;
}

bool CubiertoPorCosteInicial(const DatosTarifa& tarifa, Dinero segundos)
{
    return tarifa.SegundosCubiertos > 0 &&
           segundos <= Dinero::DesdeEntero(tarifa.SegundosCubiertos);
}

qint32 AEntero32(qint64 valor)
{
    return static_cast<qint32>(std::clamp<qint64>(valor, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

/** Billed seconds to show; facturados receives those to store. */
qint32 Facturacion(const DatosTarifa* tarifa, Dinero segundos, qint32& facturados)
{
    if (tarifa && tarifa->SegundosCubiertos > 0) {
        const qint64 v =
            (segundos - Dinero::DesdeEntero(tarifa->SegundosCubiertos)).RedondeadoAEntero();
        if (v < 0) {
            facturados = 0;
            return AEntero32(-v);
        }
        facturados = AEntero32(v);
        return facturados;
    }
    facturados = AEntero32(segundos.RedondeadoAEntero());
    return facturados;
}

qint64 DividirHaciaAbajo(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/**
 * A stretch of real seconds [Desde, Hasta) (seconds since the epoch) that keeps
 * one local date and one UTC offset, so that its local second of the day grows
 * by one with every real second.
 */
struct Tramo
{
    qint64 Desde = 0;
    qint64 Hasta = 0;
    qint64 SegundoDelDia = 0; ///< local second of the day at Desde
    TipoDia Tipo = TipoDia::Laborable;
};

int DesplazamientoEn(qint64 segundo)
{
    return QDateTime::fromSecsSinceEpoch(segundo, Qt::LocalTime).offsetFromUtc();
}

Tramo TramoDe(qint64 segundo, bool festivos)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(segundo, Qt::LocalTime);
    Tramo tramo;
    tramo.Desde = segundo;
    tramo.SegundoDelDia = local.time().msecsSinceStartOfDay() / 1000;
    if (!TipoDeDia(Festivos::DiaDeTarifa(local.date(), festivos), tramo.Tipo))
        tramo.Tipo = TipoDia::Laborable;
    tramo.Hasta = segundo + (SegundosPorDia - tramo.SegundoDelDia);
    const int desplazamiento = local.offsetFromUtc();
    if (DesplazamientoEn(tramo.Hasta - 1) != desplazamiento) {
        // The clocks change during the rest of this day: find the first second
        // under the new offset (the old one holds at bajo, not at alto).
        qint64 bajo = segundo;
        qint64 alto = tramo.Hasta - 1;
        while (alto - bajo > 1) {
            const qint64 medio = bajo + (alto - bajo) / 2;
            if (DesplazamientoEn(medio) == desplazamiento)
                bajo = medio;
            else
                alto = medio;
        }
        tramo.Hasta = alto;
    }
    return tramo;
}

void ContarTramo(const DatosTarifa& tarifa, const Tramo& tramo, qint64 desde, qint64 hasta,
                 Cuentas& cuentas)
{
    ContarSegundos(tarifa, tramo.Tipo, tramo.SegundoDelDia + (desde - tramo.Desde),
                   tramo.SegundoDelDia + (hasta - tramo.Desde), cuentas);
}

/**
 * The counts of the real seconds [desde, hasta) of a call. Asking the time zone
 * for local times is slow, so the counts of the finished stretches and the
 * stretch in progress are kept between ticks of the same call; a tick then costs
 * a few additions whatever the length of the call.
 */
class ContadorLlamada
{
public:
    Cuentas Contar(const DatosTarifa& tarifa, qint64 desde, qint64 hasta, bool festivos)
    {
        const qint64 ultimo = hasta - 1;
        if (!m_Valido || m_Tarifa != &tarifa || m_Desde != desde || m_Festivos != festivos ||
            ultimo < m_Tramo.Desde) {
            m_Valido = true;
            m_Tarifa = &tarifa;
            m_Desde = desde;
            m_Festivos = festivos;
            m_Previas = Cuentas{};
            m_Tramo = TramoDe(desde, festivos);
        }
        while (ultimo >= m_Tramo.Hasta) {
            ContarTramo(tarifa, m_Tramo, std::max(m_Desde, m_Tramo.Desde), m_Tramo.Hasta - 1,
                        m_Previas);
            m_Tramo = TramoDe(m_Tramo.Hasta, m_Festivos);
        }
        Cuentas cuentas = m_Previas;
        ContarTramo(tarifa, m_Tramo, std::max(m_Desde, m_Tramo.Desde), ultimo, cuentas);
        return cuentas;
    }

private:
    bool m_Valido = false;
    const DatosTarifa* m_Tarifa = nullptr;
    qint64 m_Desde = 0;
    bool m_Festivos = false;
    Cuentas m_Previas{};
    Tramo m_Tramo;
};

/**
 * Milliseconds since the epoch of a moment. For a local time Qt asks the C
 * library at every conversion, which alone would cost more than the rest of a
 * tick; the UTC offset of a date under standard or summer time is kept instead
 * (a zone changes its offset only when it changes between the two).
 */
class Epoca
{
public:
    qint64 Milisegundos(const QDateTime& momento)
    {
        if (momento.timeSpec() != Qt::LocalTime)
            return momento.toMSecsSinceEpoch();
        const qint64 dia = momento.date().toJulianDay();
        const bool verano = momento.isDaylightTime();
        const qint64 comoUtc = (dia - DiaJulianoDe1970) * SegundosPorDia * 1000 +
                               momento.time().msecsSinceStartOfDay();
        for (const Entrada& entrada : m_Entradas) {
            if (entrada.Valida && entrada.Dia == dia && entrada.Verano == verano)
                return comoUtc - entrada.Desplazamiento * 1000;
        }
        const qint64 desplazamiento = momento.offsetFromUtc();
        m_Entradas[m_Siguiente] = Entrada{true, dia, verano, desplazamiento};
        m_Siguiente = (m_Siguiente + 1) % m_Entradas.size();
        return comoUtc - desplazamiento * 1000;
    }

private:
    static constexpr qint64 DiaJulianoDe1970 = 2440588;

    struct Entrada
    {
        bool Valida = false;
        qint64 Dia = 0;
        bool Verano = false;
        qint64 Desplazamiento = 0;
    };

    // The day the call began and the day of now, each under either offset.
    std::array<Entrada, 4> m_Entradas{};
    std::size_t m_Siguiente = 0;
};

} // namespace

Dinero CosteLlamada(qint32 Inicio, qint32 Fin, quint8 Dia, const QString& Tarifa, quint8 ConIVA)
{
    TipoDia tipo = TipoDia::Laborable;
    const DatosTarifa* tarifa = BuscarTarifa(Tarifa);
    if (!TipoDeDia(Dia, tipo) || !tarifa)
        return Dinero();
    if (CubiertoPorCosteInicial(*tarifa, SegundosLlamada))
        return ConImpuesto(tarifa->CosteInicial, ConIVA, CuantoIVA);
    Cuentas cuentas{};
    ContarSegundos(*tarifa, tipo, static_cast<qint64>(Inicio) + tarifa->SegundosCubiertos,
                   static_cast<qint64>(Fin) - 1, cuentas);
    return ConImpuesto(Importe(*tarifa, cuentas), ConIVA, CuantoIVA);
}

qint32 SegundosFacturados()
{
    return Facturacion(BuscarTarifa(Tarifa), SegundosLlamada, Facturados);
}

quint32 ColorFranja(quint8 Hora, quint8 Dia, const QString& Tarifa)
{
    TipoDia tipo = TipoDia::Laborable;
    const DatosTarifa* tarifa = BuscarTarifa(Tarifa);
    if (!tarifa || !TipoDeDia(Dia, tipo))
        return 0;
    if (tipo == TipoDia::Festivo)
        return ColorReducida;
    if (Hora > 23)
        return 0;
    const qint32 segundo = static_cast<qint32>(Hora) * 3600;
    const Horario& horario = tarifa->Horarios[static_cast<int>(tipo)];
    for (int i = 0; i < horario.Cuantos; ++i) {
        const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
        if (segundo >= intervalo.Desde && segundo <= intervalo.Hasta)
            return ColorDe(intervalo.Banda);
    }
    return 0;
}

EstadoLlamada CalcularLlamada(const QDateTime& inicio, const QDateTime& ahora, quint8 negociacion,
                              const QString& tarifa, quint8 conIVA, quint8 cuantoIVA, bool festivos)
{
    EstadoLlamada estado;
    if (!inicio.isValid() || !ahora.isValid())
        return estado;
    thread_local Epoca epoca;
    const qint64 msInicio = epoca.Milisegundos(inicio);
    const qint64 msAhora = epoca.Milisegundos(ahora);

    estado.SegundosLlamada =
        Dinero::DesdeDiezmilesimas((msAhora - msInicio) * 10) + Dinero::DesdeEntero(negociacion);
    const DatosTarifa* datos = BuscarTarifa(tarifa);
    estado.Mostrados = Facturacion(datos, estado.SegundosLlamada, estado.Facturados);
    if (!datos)
        return estado;
    if (CubiertoPorCosteInicial(*datos, estado.SegundosLlamada)) {
        estado.Coste = ConImpuesto(datos->CosteInicial, conIVA, cuantoIVA);
        return estado;
    }

    // Whole real seconds, each labelled by the wall-clock second it begins in.
    const qint64 desde = DividirHaciaAbajo(msInicio, 1000) - negociacion + datos->SegundosCubiertos;
    const qint64 hasta = DividirHaciaAbajo(msAhora, 1000);
    Cuentas cuentas{};
    if (hasta > desde) {
        thread_local ContadorLlamada contador;
        cuentas = contador.Contar(*datos, desde, hasta, festivos);
    }
    estado.SegundosFranja = cuentas;
    estado.Coste = ConImpuesto(Importe(*datos, cuentas), conIVA, cuantoIVA);
    return estado;
}

bool EsTarifaValida(const QString& nombre)
{
    return BuscarTarifa(nombre) != nullptr;
}

} // namespace Tarifas
