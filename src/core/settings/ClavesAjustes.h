// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

/**
 * Every setting, by name. Code reads and writes a setting through its name here,
 * never through a text: a mistyped name does not compile. In the order of the
 * table below.
 */
enum class Ajuste {
    FechaFinal,
    FechaInicio,
    AlAbrir,
    AlConectar,
    AutoSINO,
    CuantoIVA,
    IVA,
    FontSize,
    Fuente,
    Negociacion,
    NoAceptar,
    InicioWindowsSINO,
    AlertaSINO,
    AlertaSonido,
    FinalSINO,
    FinalSonido,
    InicioSINO,
    InicioSonido,
    PasoSINO,
    PasoSonido,
    Periodo,
    Periodo2,
    Importe,
    Tarifa,
    FestivosSINO,
    Presupuesto,
    AvisoFranjaSINO,
    AvisosPresupuestoSINO,
    PresupuestoAvisado,
};

/**
 * The table of every settings key: section, key, default, how its text is
 * converted and, for a number, the values it may hold and the arrows that offer
 * them. The defaults writer, the readers, the start-up repair, the options check,
 * the options window and the tests all read this one table.
 */
namespace ClavesAjustes {

enum class Conversion {
    Texto,    ///< used as text; only a missing key is unreadable
    Byte,     ///< whole number 0 … 255
    Entero16, ///< whole number −32 768 … 32 767
    Numero,   ///< whole number compared with a count of seconds (NoAceptar)
    Fecha,    ///< day/month/year
    Tarifa,   ///< one of the three tariff names: any other would make every call cost nothing
};

enum class Defecto {
    Fijo,        ///< the text of the table
    Hoy,         ///< today's date
    HoyMas60Dias ///< today's date plus 60 days
};

/** The whole numbers a numeric key may hold: what the options check accepts and a bounded read
 *  gives. Empty (Minimo above Maximo) for a key that is no number, or a switch. */
struct Rango
{
    qint64 Minimo = 1;
    qint64 Maximo = 0;

    bool Vacio() const { return Minimo > Maximo; }
    bool Contiene(qint64 valor) const { return Minimo <= valor && valor <= Maximo; }
};

/** The arrows beside the key's box in the options window, within the Rango; Paso 0 where no
 *  arrows show the key. */
struct Flechas
{
    int Minimo = 0;
    int Maximo = 0;
    int Paso = 0;
};

struct Clave
{
    Ajuste Id;
    const char* Seccion;
    const char* Nombre;
    Conversion Tipo;
    const char* PorDefecto; ///< the default text when Origen is Fijo
    Rango Valores = {};
    Flechas Arriba = {};
    Defecto Origen = Defecto::Fijo;
    /** Added by a later version: missing from an older store, it takes its default unreported. */
    bool Nueva = false;

    QString SeccionTexto() const { return QString::fromLatin1(Seccion); }
    QString NombreTexto() const { return QString::fromLatin1(Nombre); }
    /** The default text; dates in day/month/year. */
    QString ValorPorDefecto(QDate hoy) const;
    /** Whether a stored text converts as this key requires. */
    bool Convierte(const QString& texto) const;
    /** The number of a text that converts as this key requires and lies within Valores; empty
     *  otherwise, and for a key without a Rango. */
    std::optional<qint64> Numero(const QString& texto) const;
};

/** Every key, in the order in which the defaults are written. */
const std::vector<Clave>& Todas();

/** The row of the table of one setting. */
const Clave& De(Ajuste ajuste);

/** The key of the table with this section and name (letter case ignored), or nullptr. */
const Clave* Buscar(const QString& seccion, const QString& nombre);

} // namespace ClavesAjustes
