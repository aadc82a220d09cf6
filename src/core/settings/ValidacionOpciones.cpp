// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValidacionOpciones.h"

#include "settings/Ajustes.h"

namespace ValidacionOpciones {

namespace {

Resultado Rechazo(const char* control, const QString& mensaje)
{
    return Resultado{std::nullopt, QString::fromLatin1(control), mensaje};
}

} // namespace

Resultado Comprobar(const Textos& textos)
{
    Numeros n;

    const auto cuantoIVA = Ajustes::ConvertirByte(textos.Text9);
    if (!cuantoIVA)
        return Rechazo("Text9", QStringLiteral("El porcentaje del IVA debe ser un número entero "
                                               "de 0 a 255."));
    n.CuantoIVA = *cuantoIVA;

    const auto negociacion = Ajustes::ConvertirByte(textos.Text7);
    if (!negociacion)
        return Rechazo("Text7", QStringLiteral("El tiempo de negociación debe ser un número "
                                               "entero de segundos de 0 a 255."));
    n.Negociacion = *negociacion;

    const auto noAceptar = Ajustes::ConvertirByte(textos.Text8);
    if (!noAceptar)
        return Rechazo("Text8", QStringLiteral("La duración de las llamadas que no se guardan "
                                               "debe ser un número entero de segundos de 0 a "
                                               "255."));
    n.NoAceptar = *noAceptar;

    // A negative interval means nothing and could not be written as hh:mm:ss.
    const auto periodo2 = Ajustes::ConvertirEntero16(textos.Text4);
    if (!periodo2 || *periodo2 < 0)
        return Rechazo("Text4", QStringLiteral("Los minutos del aviso \"Mientras está conectado\" "
                                               "deben ser un número entero de 0 a 32767."));
    n.Periodo2 = *periodo2;

    const auto importe = Ajustes::ConvertirEntero16(textos.Text6);
    if (!importe)
        return Rechazo("Text6", QStringLiteral("Las pesetas del aviso \"Cuando el importe sea "
                                               "igual a\" deben ser un número entero de -32768 "
                                               "a 32767."));
    n.Importe = *importe;

    // 0 switches the budget off; a negative one would be spent before the first call.
    const auto presupuesto = Ajustes::ConvertirNumero(textos.Text10);
    if (!presupuesto || *presupuesto < 0)
        return Rechazo("Text10", QStringLiteral("El presupuesto del periodo debe ser un número "
                                                "entero de pesetas de 0 a 2147483647 (0 para no "
                                                "usarlo)."));
    n.Presupuesto = *presupuesto;

    return Resultado{n, QString(), QString()};
}

} // namespace ValidacionOpciones
