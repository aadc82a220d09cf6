// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/RegistroLlamada.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "settings/Ajustes.h"

#include <QtGlobal>

namespace RegistroLlamada {

// The callers pass seconds, not a QTime, so a start before midnight can arrive as a negative
// number.
Llamada Construir(QDate diaLlamada, qint32 inicioLlamada, const Tarifas::EstadoLlamada& estado,
                  const QString& tarifa)
{
    constexpr qint32 SegundosDia = 24 * 3600;
    Llamada llamada;
    // A button pressed at 00:00:05 with 10 negotiation seconds gives −5: the call is dated the day
    // before at 86400 − 5 = 86395, which is 23:59:55. Only one day is ever taken back.
    if (inicioLlamada < 0) {
        llamada.Fecha = ValorFecha::DesdeFecha(diaLlamada.addDays(-1));
        llamada.Hora = ValorFecha::DesdeSegundos(SegundosDia + inicioLlamada);
    } else {
        llamada.Fecha = ValorFecha::DesdeFecha(diaLlamada);
        llamada.Hora = ValorFecha::DesdeSegundos(inicioLlamada % SegundosDia);
    }
    // A negative length counts as zero before it is fitted to what the log can hold.
    llamada.Duracion = ArchivoLlamadas::DuracionRegistrable(
        qMax<qint64>(0, estado.SegundosLlamada.RedondeadoAEntero()));
    llamada.Segundos = ArchivoLlamadas::SegundosRegistrables(estado.Facturados);
    llamada.Importe = estado.Coste.RedondeadoADos();
    llamada.Tarifa = tarifa;
    return llamada;
}

// The limit itself is excluded: under a setting of 10, a call of exactly 10 seconds is dropped and
// one of 11 is kept.
bool SeGuarda(Dinero segundosLlamada, const QString& noAceptar)
{
    const std::optional<qint32> minimo = Ajustes::ConvertirNumero(noAceptar);
    if (!minimo)
        return true;
    return segundosLlamada > Dinero::DesdeEntero(*minimo);
}

QString Texto(const Llamada& llamada)
{
    return QStringLiteral("%1 a las %2, duración %3, %4 pesetas")
        .arg(Formatos::TextoFecha(llamada.Fecha.Fecha()), Formatos::TextoHora(llamada.Hora.Hora()),
             General::FormatoHora(General::SegundosDelDia(llamada.Duracion)),
             llamada.Importe.TextoFijo());
}

} // namespace RegistroLlamada
