// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

/**
 * The numbers typed in the options window, checked before anything is applied
 * or saved against the values each setting's row of the key table allows
 * (ClavesAjustes::Clave::Valores), so that every stored number converts back as
 * its setting needs.
 */
namespace ValidacionOpciones {

/** The fields that hold a number, in the order of the window: tabs "General", "Sonidos",
 *  "Presupuesto". */
enum class Campo {
    CuantoIVA,
    Negociacion,
    NoAceptar,
    Periodo2,
    Importe,
    Presupuesto,
};

struct Textos
{
    QString CuantoIVA;
    QString Negociacion;
    QString NoAceptar;
    QString Periodo2; ///< minutes
    QString Importe;
    QString Presupuesto; ///< whole pesetas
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

struct [[nodiscard]] Comprobacion
{
    std::optional<Numeros> Valores;     ///< empty when a field is refused
    Campo Rechazado = Campo::CuantoIVA; ///< the first refused field, when Valores is empty
    QString Mensaje;
};

/** The fields are checked in the order of Campo; the first refused one is answered. */
Comprobacion Comprobar(const Textos& textos);

} // namespace ValidacionOpciones
