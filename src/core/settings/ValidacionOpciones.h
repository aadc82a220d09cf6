// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/**
 * The numbers typed in the options window, checked before anything is applied
 * or saved, so that every stored number converts back as its setting needs:
 * bytes for CuantoIVA, Negociacion and NoAceptar, 16-bit numbers for Periodo2
 * and Importe, and for Presupuesto whole pesetas that are not negative.
 */
namespace ValidacionOpciones {

struct Textos
{
    QString Text9;  ///< CuantoIVA
    QString Text7;  ///< Negociacion
    QString Text8;  ///< NoAceptar
    QString Text4;  ///< Periodo2, minutes
    QString Text6;  ///< Importe
    QString Text10; ///< Presupuesto, whole pesetas
};

struct Numeros
{
    quint8 CuantoIVA = 0;
    quint8 Negociacion = 0;
    quint8 NoAceptar = 0;
    qint16 Periodo2 = 0;
    qint16 Importe = 0;
    qint32 Presupuesto = 0;
};

struct Resultado
{
    std::optional<Numeros> Valores; ///< empty when a field is refused
    QString Control;                ///< name of the first refused field
    QString Mensaje;
};

/** The fields are checked in the order of the window: tabs "General", "Sonidos", "Presupuesto". */
Resultado Comprobar(const Textos& textos);

} // namespace ValidacionOpciones
