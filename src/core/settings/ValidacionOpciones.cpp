// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValidacionOpciones.h"

#include "settings/ClavesAjustes.h"

namespace ValidacionOpciones {

namespace {

/** The number of a field within the values of its setting's row, or the message refusing it: the
 *  text's "%1" and "%2" are the row's least and greatest values. */
std::optional<qint64> Numero(Ajuste ajuste, const QString& texto, const char* mensaje, Campo campo,
                             Comprobacion& rechazo)
{
    // Limits and conversion both come from the setting's row, so a change in the key table reaches
    // the check and its message together.
    const ClavesAjustes::Clave& clave = ClavesAjustes::De(ajuste);
    // Empty both for a text that does not convert and for a number out of range; the user gets the
    // same message for either.
    const std::optional<qint64> numero = clave.Numero(texto);
    if (!numero) {
        rechazo.Rechazado = campo;
        // Both limits go in with one arg call. rechazo is written only on refusal, so an accepted
        // field leaves no trace in it.
        rechazo.Mensaje = QString::fromUtf8(mensaje).arg(QString::number(clave.Valores.Minimo),
                                                         QString::number(clave.Valores.Maximo));
    }
    return numero;
}

} // namespace

// Stops at the first refusal and returns with Valores still empty, which is how the caller tells a
// refusal from success.
Comprobacion Comprobar(const Textos& textos)
{
    Comprobacion r;
    Numeros n;

    const auto cuantoIVA =
        Numero(Ajuste::CuantoIVA, textos.CuantoIVA,
               "El porcentaje del IVA debe ser un número entero de %1 a %2.", Campo::CuantoIVA, r);
    if (!cuantoIVA)
        return r;
    // The cast keeps the number only while the row's range fits quint8: with a Maximo of 256, that
    // value would be stored as 0. The same holds for each narrowing below and its own type.
    n.CuantoIVA = static_cast<quint8>(*cuantoIVA);

    const auto negociacion =
        Numero(Ajuste::Negociacion, textos.Negociacion,
               "El tiempo de negociación debe ser un número entero de segundos de %1 a %2.",
               Campo::Negociacion, r);
    if (!negociacion)
        return r;
    n.Negociacion = static_cast<quint8>(*negociacion);

    const auto noAceptar = Numero(Ajuste::NoAceptar, textos.NoAceptar,
                                  "La duración de las llamadas que no se guardan debe ser un "
                                  "número entero de segundos de %1 a %2.",
                                  Campo::NoAceptar, r);
    if (!noAceptar)
        return r;
    // The row's conversion, Numero, does not itself promise a byte, so here the fit rests on the
    // row's Valores alone.
    n.NoAceptar = static_cast<quint8>(*noAceptar);

    const auto periodo2 = Numero(Ajuste::Periodo2, textos.Periodo2,
                                 "Los minutos del aviso \"Mientras está conectado\" deben ser un "
                                 "número entero de %1 a %2.",
                                 Campo::Periodo2, r);
    if (!periodo2)
        return r;
    // From here the fields are wider: qint16 holds up to 32 767.
    n.Periodo2 = static_cast<qint16>(*periodo2);

    const auto importe = Numero(Ajuste::Importe, textos.Importe,
                                "Las pesetas del aviso \"Cuando el importe sea igual a\" deben "
                                "ser un número entero de %1 a %2.",
                                Campo::Importe, r);
    if (!importe)
        return r;
    n.Importe = static_cast<qint16>(*importe);

    // The message offers 0 as the way to use no budget, so the row's Minimo has to admit it.
    const auto presupuesto = Numero(Ajuste::Presupuesto, textos.Presupuesto,
                                    "El presupuesto del periodo debe ser un número entero de "
                                    "pesetas de %1 a %2 (0 para no usarlo).",
                                    Campo::Presupuesto, r);
    if (!presupuesto)
        return r;
    n.Presupuesto = static_cast<qint32>(*presupuesto);

    // The numbers are handed over only once all the fields have passed, so a caller never sees a
    // partly filled set.
    r.Valores = n;
    return r;
}

} // namespace ValidacionOpciones
