// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValidacionOpciones.h"

#include "settings/Ajustes.h"

namespace ValidacionOpciones {

namespace {

Comprobacion Rechazo(Campo campo, const QString& mensaje)
{
    return Comprobacion{std::nullopt, campo, mensaje};
}

} // namespace

Comprobacion Comprobar(const Textos& textos)
{
    Numeros n;

    const auto cuantoIVA = Ajustes::ConvertirByte(textos.CuantoIVA);
    if (!cuantoIVA)
        return Rechazo(Campo::CuantoIVA, QStringLiteral("El porcentaje del IVA debe ser un número "
                                                        "entero de 0 a 255."));
    n.CuantoIVA = *cuantoIVA;

    const auto negociacion = Ajustes::ConvertirByte(textos.Negociacion);
    if (!negociacion)
        return Rechazo(Campo::Negociacion, QStringLiteral("El tiempo de negociación debe ser un "
                                                          "número entero de segundos de 0 a 255."));
    n.Negociacion = *negociacion;

    const auto noAceptar = Ajustes::ConvertirByte(textos.NoAceptar);
    if (!noAceptar)
        return Rechazo(Campo::NoAceptar, QStringLiteral("La duración de las llamadas que no se "
                                                        "guardan debe ser un número entero de "
                                                        "segundos de 0 a 255."));
    n.NoAceptar = *noAceptar;

    // A negative interval means nothing and could not be written as hh:mm:ss.
    const auto periodo2 = Ajustes::ConvertirEntero16(textos.Periodo2);
    if (!periodo2 || *periodo2 < 0)
        return Rechazo(Campo::Periodo2, QStringLiteral("Los minutos del aviso \"Mientras está "
                                                       "conectado\" deben ser un número entero de "
                                                       "0 a 32767."));
    n.Periodo2 = *periodo2;

    const auto importe = Ajustes::ConvertirEntero16(textos.Importe);
    if (!importe)
        return Rechazo(Campo::Importe, QStringLiteral("Las pesetas del aviso \"Cuando el importe "
                                                      "sea igual a\" deben ser un número entero "
                                                      "de -32768 a 32767."));
    n.Importe = *importe;

    // 0 switches the budget off; a negative one would be spent before the first call.
    const auto presupuesto = Ajustes::ConvertirNumero(textos.Presupuesto);
    if (!presupuesto || *presupuesto < 0)
        return Rechazo(Campo::Presupuesto,
                       QStringLiteral("El presupuesto del periodo debe ser un número "
                                      "entero de pesetas de 0 a 2147483647 (0 para no "
                                      "usarlo)."));
    n.Presupuesto = *presupuesto;

    return Comprobacion{n, Campo::CuantoIVA, QString()};
}

} // namespace ValidacionOpciones
