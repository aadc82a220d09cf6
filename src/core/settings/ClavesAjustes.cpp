// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ClavesAjustes.h"

#include "common/Formatos.h"
#include "settings/Ajustes.h"
#include "tariffs/Tarifas.h"

namespace ClavesAjustes {

QString Clave::ValorPorDefecto(QDate hoy) const
{
    switch (Origen) {
    case Defecto::Hoy:
        return Formatos::EscribirFechaDMA(hoy);
    case Defecto::HoyMas60Dias:
        return Formatos::EscribirFechaDMA(hoy.addDays(60));
    case Defecto::Fijo:
        break;
    }
    return QString::fromLatin1(PorDefecto);
}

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
    case Conversion::Texto:
        break;
    }
    return true;
}

const std::vector<Clave>& Todas()
{
    using C = Conversion;
    static const std::vector<Clave> tabla = {
        {"Datos", "FechaFinal", C::Fecha, "", Defecto::HoyMas60Dias},
        {"Datos", "FechaInicio", C::Fecha, "", Defecto::Hoy},
        {"Opciones", "AlAbrir", C::Texto, "Mini Icono"},
        {"Opciones", "AlConectar", C::Texto, "Minimizado"},
        {"Opciones", "AutoSINO", C::Byte, "0"},
        {"Opciones", "CuantoIVA", C::Byte, "16"},
        {"Opciones", "IVA", C::Byte, "0"},
        {"Opciones", "FontSize", C::Byte, "8"},
        {"Opciones", "Fuente", C::Texto, "Ms Sans Serif"},
        {"Opciones", "Negociacion", C::Byte, "20"},
        {"Opciones", "NoAceptar", C::Numero, "15"},
        {"Opciones", "InicioWindowsSINO", C::Byte, "0"},
        {"Sonidos", "AlertaSINO", C::Byte, "0"},
        {"Sonidos", "AlertaSonido", C::Texto, ""},
        {"Sonidos", "FinalSINO", C::Byte, "0"},
        {"Sonidos", "FinalSonido", C::Texto, ""},
        {"Sonidos", "InicioSINO", C::Byte, "0"},
        {"Sonidos", "InicioSonido", C::Texto, ""},
        {"Sonidos", "PasoSINO", C::Byte, "0"},
        {"Sonidos", "PasoSonido", C::Texto, ""},
        {"Sonidos", "Periodo", C::Texto, "00:30:00"},
        {"Sonidos", "Periodo2", C::Entero16, "30"},
        {"Sonidos", "Importe", C::Entero16, "300"},
        {"Tarifas", "Tarifa", C::Tarifa, "Metropolitana"},
    };
    return tabla;
}

const Clave* Buscar(const QString& seccion, const QString& nombre)
{
    for (const Clave& clave : Todas()) {
        if (seccion.compare(QLatin1String(clave.Seccion), Qt::CaseInsensitive) == 0 &&
            nombre.compare(QLatin1String(clave.Nombre), Qt::CaseInsensitive) == 0)
            return &clave;
    }
    return nullptr;
}

} // namespace ClavesAjustes
