// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ClavesAjustes.h"

#include "common/Formatos.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

namespace ClavesAjustes {

// Answers what default a setting takes and whether a stored text fits it, all from one static
// table. Todas builds that table; De picks a row by its enum value and Buscar by its section and
// name, and both hand out the table's own rows, so nothing has to be freed. ValorPorDefecto and
// Convierte then work from the fields of that row alone. De relies on the rows standing in the
// same order as Ajuste.
QString Clave::ValorPorDefecto(QDate hoy) const
{
    switch (Origen) {
    case Defecto::Hoy:
        return Formatos::EscribirFechaDMA(hoy);
    case Defecto::HoyMas60Dias:
        // The date is worked out from the hoy passed in, not from the clock: 1 January 2000 gives
        // 1 March 2000.
        return Formatos::EscribirFechaDMA(hoy.addDays(60));
    case Defecto::Fijo:
        break;
    }
    return QString::fromLatin1(PorDefecto);
}

// Runs the converter of the key's type and keeps only whether it succeeded; the converted value is
// thrown away.
bool Clave::Convierte(const QString& texto) const
{
    switch (Tipo) {
    case Conversion::Byte:
        return Ajustes::ConvertirByte(texto).has_value();
    case Conversion::Entero16:
        return Ajustes::ConvertirEntero16(texto).has_value();
    case Conversion::Numero:
        return Ajustes::ConvertirNumero(texto).has_value();
    case Conversion::Fecha:
        return Ajustes::ConvertirFecha(texto).has_value();
    case Conversion::Tarifa:
        return Tarifas::EsTarifaValida(texto);
    // Any text will do here, an empty one included, so the answer falls through to true.
    case Conversion::Texto:
        break;
    }
    return true;
}

std::optional<qint64> Clave::Numero(const QString& texto) const
{
    std::optional<qint64> numero;
    switch (Tipo) {
    case Conversion::Byte:
        numero = Ajustes::ConvertirByte(texto);
        break;
    case Conversion::Entero16:
        numero = Ajustes::ConvertirEntero16(texto);
        break;
    case Conversion::Numero:
        numero = Ajustes::ConvertirNumero(texto);
        break;
    case Conversion::Texto:
    case Conversion::Fecha:
    case Conversion::Tarifa:
        break;
    }
    if (!numero || !Valores.Contiene(*numero))
        return std::nullopt;
    return numero;
}

const std::vector<Clave>& Todas()
{
    using C = Conversion;
    using A = Ajuste;
    constexpr qint64 Maximo32 = 2147483647;
    static const std::vector<Clave> tabla = {
        {A::FechaFinal, "Datos", "FechaFinal", C::Fecha, "", {}, {}, Defecto::HoyMas60Dias},
        {A::FechaInicio, "Datos", "FechaInicio", C::Fecha, "", {}, {}, Defecto::Hoy},
        {A::AlAbrir, "Opciones", "AlAbrir", C::Texto, "Mini Icono"},
        {A::AlConectar, "Opciones", "AlConectar", C::Texto, "Minimizado"},
        {A::AutoSINO, "Opciones", "AutoSINO", C::Byte, "0"},
        {A::CuantoIVA, "Opciones", "CuantoIVA", C::Byte, "16", {0, 255}, {1, 30, 1}},
        {A::IVA, "Opciones", "IVA", C::Byte, "0"},
        {A::FontSize, "Opciones", "FontSize", C::Byte, "8", {0, 255}},
        {A::Fuente, "Opciones", "Fuente", C::Texto, "Ms Sans Serif"},
        {A::Negociacion, "Opciones", "Negociacion", C::Byte, "20", {0, 255}, {0, 60, 1}},
        // Stored as any number, but the options window reads it back as a byte: it saves no
        // more, and its arrows offer no more.
        {A::NoAceptar, "Opciones", "NoAceptar", C::Numero, "15", {0, 255}, {0, 255, 1}},
        {A::InicioWindowsSINO, "Opciones", "InicioWindowsSINO", C::Byte, "0"},
        {A::AlertaSINO, "Sonidos", "AlertaSINO", C::Byte, "0"},
        {A::AlertaSonido, "Sonidos", "AlertaSonido", C::Texto, ""},
        {A::FinalSINO, "Sonidos", "FinalSINO", C::Byte, "0"},
        {A::FinalSonido, "Sonidos", "FinalSonido", C::Texto, ""},
        {A::InicioSINO, "Sonidos", "InicioSINO", C::Byte, "0"},
        {A::InicioSonido, "Sonidos", "InicioSonido", C::Texto, ""},
        {A::PasoSINO, "Sonidos", "PasoSINO", C::Byte, "0"},
        {A::PasoSonido, "Sonidos", "PasoSonido", C::Texto, ""},
        {A::Periodo, "Sonidos", "Periodo", C::Texto, "00:30:00"},
        // Minutes (0: no alert); a negative interval means nothing and has no hh:mm:ss.
        {A::Periodo2, "Sonidos", "Periodo2", C::Entero16, "30", {0, 32767}, {0, 540, 1}},
        {A::Importe, "Sonidos", "Importe", C::Entero16, "300", {-32768, 32767}, {10, 9000, 5}},
        {A::Tarifa, "Tarifas", "Tarifa", C::Tarifa, "Metropolitana"},
        {A::FestivosSINO, "Opciones", "FestivosSINO", C::Byte, "0", {}, {}, Defecto::Fijo, true},
        // Whole pesetas, 0 for none: a negative budget would be spent before the first call.
        {A::Presupuesto,
         "Opciones",
         "Presupuesto",
         C::Numero,
         "0",
         {0, Maximo32},
         {},
         Defecto::Fijo,
         true},
        // A notice when a call starts in a band dearer than the next one of the day.
        {A::AvisoFranjaSINO,
         "Opciones",
         "AvisoFranjaSINO",
         C::Byte,
         "0",
         {},
         {},
         Defecto::Fijo,
         true},
        // Notices at 50 % and 80 % of the budget too.
        {A::AvisosPresupuestoSINO,
         "Opciones",
         "AvisosPresupuestoSINO",
         C::Byte,
         "0",
         {},
         {},
         Defecto::Fijo,
         true},
        // The budget notices already given in the period (AvisoPresupuesto::Memoria).
        {A::PresupuestoAvisado,
         "Datos",
         "PresupuestoAvisado",
         C::Texto,
         "",
         {},
         {},
         Defecto::Fijo,
         true},
    };
    return tabla;
}

const Clave& De(Ajuste ajuste)
{
    // The table is in the order of the names: a row is found by its index.
    const Clave& clave = Todas()[static_cast<std::size_t>(ajuste)];
    // Q_ASSERT does nothing in a release build, where a row out of place would go unnoticed and
    // another setting's row would be returned.
    Q_ASSERT(clave.Id == ajuste);
    return clave;
}

const Clave* Buscar(const QString& seccion, const QString& nombre)
{
    // Section and name must both match: "tarifas" with "TARIFA" finds the row, "Datos" with
    // "Tarifa" gives nullptr.
    for (const Clave& clave : Todas()) {
        if (seccion.compare(QLatin1String(clave.Seccion), Qt::CaseInsensitive) == 0 &&
            nombre.compare(QLatin1String(clave.Nombre), Qt::CaseInsensitive) == 0)
            return &clave;
    }
    return nullptr;
}

} // namespace ClavesAjustes
