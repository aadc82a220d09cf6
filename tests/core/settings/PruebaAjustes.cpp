// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErroresArchivo.h"
#include "common/Rutas.h"
#include "disk/ErroresInyectados.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/SistemaArchivosPequeno.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

#include <QScopeGuard>

#include <cerrno>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Exercises the settings store from end to end: the table of keys, reads and writes through
// Ajustes, the repair done at start, and stores that are unreadable, read-only, full or failing. A
// typical test gets a new EntornoPrueba from init, puts a store on disk with Poner, QSettings or
// Ajustes itself, calls the function it is about, and checks the outcome by another route, such as
// a raw QSettings or the bytes from Contenido. The expected keys and defaults are spelled out in
// helpers instead of being taken from ClavesAjustes, so that a wrong row cannot confirm itself.
// Tests that inject disk errors take them away again with ErroresInyectados::Quitar, on a scope
// guard or right after the call.
Q_DECLARE_METATYPE(Ajuste)

namespace {

// The day handed over as today, so that the default dates do not depend on the clock. The expected
// end of the period follows from it: 60 days after 23 May is 22 July (8 days left in May, 30 in
// June, 22 in July).
const QDate Hoy(1999, 5, 23);

// A second, later day. Passed to a second call, it tells the dates written by that call from those
// left by a first one made with Hoy.
const QDate Despues(1999, 9, 2);

// Reads the bytes directly, without QSettings or Ajustes in between. A file that cannot be opened
// gives a marker text and not an empty array, so it cannot pass for a file that exists and is
// empty.
QByteArray Contenido(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return QByteArray("<no se puede abrir>");
    return archivo.readAll();
}

// Replaces the whole content of the file, creating its folders if needed. True only if the file
// opened and write took every byte, so callers wrap it in QVERIFY to stop before testing against a
// store that is not there.
bool Poner(const QString& ruta, const QByteArray& bytes)
{
    // The result is not looked at: without the folder the open below fails and the function gives
    // false.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           archivo.write(bytes) == bytes.size();
}

/** A folder bound read-only onto itself while the object lives. */
class MontajeSoloLectura
{
public:
    // False when the process is not root or when either mount call is refused. The caller takes
    // that as a reason to skip, not as a failure.
    bool Montar(const QString& carpeta)
    {
        if (::geteuid() != 0)
            return false;
        const QByteArray ruta = QFile::encodeName(carpeta);
        // Two calls are needed: the kernel does not apply MS_RDONLY while it creates a bind mount,
        // so the folder is first bound onto itself and then remounted read-only.
        if (::mount(ruta.constData(), ruta.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        // Kept before the remount is tried, so that the destructor undoes the bind even when the
        // remount is refused.
        m_Ruta = ruta;
        return ::mount(nullptr, ruta.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
    }
    ~MontajeSoloLectura()
    {
        // An empty path means that nothing was mounted. MNT_DETACH takes the mount out of the tree
        // at once, even if some file in it is still open.
        if (!m_Ruta.isEmpty())
            ::umount2(m_Ruta.constData(), MNT_DETACH);
    }

private:
    QByteArray m_Ruta;
};

/** The defaults of the first run, written out here so that the table is checked against them. */
QMap<QString, QString> DefectosEsperados()
{
    // The two dates are the ones for Hoy; a test that repairs with Despues has to get its dates
    // elsewhere. The null texts of the sounds compare equal to an empty text, so a key stored with
    // no value matches them.
    return {
        {QStringLiteral("Datos/FechaInicio"), QStringLiteral("23/05/1999")},
        {QStringLiteral("Datos/FechaFinal"), QStringLiteral("22/07/1999")},
        {QStringLiteral("Opciones/IVA"), QStringLiteral("0")},
        {QStringLiteral("Opciones/CuantoIVA"), QStringLiteral("16")},
        {QStringLiteral("Opciones/Negociacion"), QStringLiteral("20")},
        {QStringLiteral("Opciones/NoAceptar"), QStringLiteral("15")},
        {QStringLiteral("Opciones/AutoSINO"), QStringLiteral("0")},
        {QStringLiteral("Opciones/AlAbrir"), QStringLiteral("Mini Icono")},
        {QStringLiteral("Opciones/AlConectar"), QStringLiteral("Minimizado")},
        {QStringLiteral("Opciones/InicioWindowsSINO"), QStringLiteral("0")},
        {QStringLiteral("Opciones/Fuente"), QStringLiteral("Ms Sans Serif")},
        {QStringLiteral("Opciones/FontSize"), QStringLiteral("8")},
        {QStringLiteral("Sonidos/InicioSINO"), QStringLiteral("0")},
        {QStringLiteral("Sonidos/InicioSonido"), QString()},
        {QStringLiteral("Sonidos/FinalSINO"), QStringLiteral("0")},
        {QStringLiteral("Sonidos/FinalSonido"), QString()},
        {QStringLiteral("Sonidos/PasoSINO"), QStringLiteral("0")},
        {QStringLiteral("Sonidos/PasoSonido"), QString()},
        {QStringLiteral("Sonidos/Importe"), QStringLiteral("300")},
        {QStringLiteral("Sonidos/AlertaSINO"), QStringLiteral("0")},
        {QStringLiteral("Sonidos/AlertaSonido"), QString()},
        {QStringLiteral("Sonidos/Periodo2"), QStringLiteral("30")},
        {QStringLiteral("Sonidos/Periodo"), QStringLiteral("00:30:00")},
        {QStringLiteral("Tarifas/Tarifa"), QStringLiteral("Metropolitana")},
        {QStringLiteral("Opciones/FestivosSINO"), QStringLiteral("0")},
        {QStringLiteral("Opciones/Presupuesto"), QStringLiteral("0")},
        {QStringLiteral("Opciones/AvisoFranjaSINO"), QStringLiteral("0")},
        {QStringLiteral("Opciones/AvisosPresupuestoSINO"), QStringLiteral("0")},
        {QStringLiteral("Datos/PresupuestoAvisado"), QString()},
    };
}

/** A store as the first version left it: every key it knew, none added since. */
QByteArray AjustesDeLaPrimeraVersion()
{
    // Several values differ from the defaults (CuantoIVA is 7 and not 16, Tarifa is Provincial and
    // not Metropolitana), so a test can see that they are kept. The table's keys left out are
    // FestivosSINO, Presupuesto, AvisoFranjaSINO, AvisosPresupuestoSINO and PresupuestoAvisado;
    // adding one here would change what ClavesNuevasQueFaltanNoSeAvisan expects.
    return "[Datos]\nFechaInicio=1/3/1999\nFechaFinal=31/3/1999\n"
           "[Opciones]\nIVA=1\nCuantoIVA=7\nNegociacion=25\nNoAceptar=40\nAutoSINO=0\n"
           "AlAbrir=Normal\nAlConectar=Minimizado\nInicioWindowsSINO=0\nFuente=Arial\n"
           "FontSize=10\n"
           "[Sonidos]\nInicioSINO=0\nInicioSonido=\nFinalSINO=0\nFinalSonido=\nPasoSINO=0\n"
           "PasoSonido=\nImporte=500\nAlertaSINO=0\nAlertaSonido=\nPeriodo2=30\n"
           "Periodo=00:30:00\n"
           "[Tarifas]\nTarifa=Provincial\n";
}

// The part before the slash: "Datos/FechaFinal" gives "Datos".
QString Seccion(const QString& ruta)
{
    return ruta.section(QLatin1Char('/'), 0, 0);
}

// The part after the slash: "Datos/FechaFinal" gives "FechaFinal", and a text with no slash gives
// an empty one. The table's row type has the same name and is written ClavesAjustes::Clave to tell
// them apart.
QString Clave(const QString& ruta)
{
    return ruta.section(QLatin1Char('/'), 1, 1);
}

/** The setting stored under "Seccion/Clave". */
std::optional<Ajuste> AjusteDe(const QString& ruta)
{
    const ClavesAjustes::Clave* clave = ClavesAjustes::Buscar(Seccion(ruta), Clave(ruta));
    // A key that is not in the table comes out as nullopt, so that callers can name it in their
    // message instead of following a null pointer.
    if (!clave)
        return std::nullopt;
    return clave->Id;
}

/** The text of "Seccion/Clave" as the program reads it. */
QString Leido(const QString& ruta)
{
    const std::optional<Ajuste> ajuste = AjusteDe(ruta);
    // For a key outside the table the result is a text that names it. No expected value looks like
    // that, so the comparison fails and shows which key was wrong.
    return ajuste ? Ajustes::Leer(*ajuste) : QStringLiteral("<%1 no está en la tabla>").arg(ruta);
}

/** The key of each setting as it is spelled in the store; a new setting is added here too. */
const char* RutaEsperada(Ajuste ajuste)
{
    // No default: the compiler names a setting missing here.
    switch (ajuste) {
    case Ajuste::FechaFinal:
        return "Datos/FechaFinal";
    case Ajuste::FechaInicio:
        return "Datos/FechaInicio";
    case Ajuste::AlAbrir:
        return "Opciones/AlAbrir";
    case Ajuste::AlConectar:
        return "Opciones/AlConectar";
    case Ajuste::AutoSINO:
        return "Opciones/AutoSINO";
    case Ajuste::CuantoIVA:
        return "Opciones/CuantoIVA";
    case Ajuste::IVA:
        return "Opciones/IVA";
    case Ajuste::FontSize:
        return "Opciones/FontSize";
    case Ajuste::Fuente:
        return "Opciones/Fuente";
    case Ajuste::Negociacion:
        return "Opciones/Negociacion";
    case Ajuste::NoAceptar:
        return "Opciones/NoAceptar";
    case Ajuste::InicioWindowsSINO:
        return "Opciones/InicioWindowsSINO";
    case Ajuste::FestivosSINO:
        return "Opciones/FestivosSINO";
    case Ajuste::Presupuesto:
        return "Opciones/Presupuesto";
    case Ajuste::AvisoFranjaSINO:
        return "Opciones/AvisoFranjaSINO";
    case Ajuste::AvisosPresupuestoSINO:
        return "Opciones/AvisosPresupuestoSINO";
    case Ajuste::PresupuestoAvisado:
        return "Datos/PresupuestoAvisado";
    case Ajuste::AlertaSINO:
        return "Sonidos/AlertaSINO";
    case Ajuste::AlertaSonido:
        return "Sonidos/AlertaSonido";
    case Ajuste::FinalSINO:
        return "Sonidos/FinalSINO";
    case Ajuste::FinalSonido:
        return "Sonidos/FinalSonido";
    case Ajuste::InicioSINO:
        return "Sonidos/InicioSINO";
    case Ajuste::InicioSonido:
        return "Sonidos/InicioSonido";
    case Ajuste::PasoSINO:
        return "Sonidos/PasoSINO";
    case Ajuste::PasoSonido:
        return "Sonidos/PasoSonido";
    case Ajuste::Periodo:
        return "Sonidos/Periodo";
    case Ajuste::Periodo2:
        return "Sonidos/Periodo2";
    case Ajuste::Importe:
        return "Sonidos/Importe";
    case Ajuste::Tarifa:
        return "Tarifas/Tarifa";
    }
    // Reached by a number that belongs to no enumerator. LaTablaSigueAlEnum relies on it: it asks
    // for the number just past the last row and expects null, which shows that the enum does not
    // go on beyond the table.
    return nullptr;
}

/** What the user has chosen, unlike any default. */
const QMap<QString, QString>& Personales()
{
    // Built once and returned by reference, so the begin and end iterators that a loop takes
    // belong to the same map. Keys that are not listed stay at their defaults;
    // SoloSeReponeLoIlegible lays these values over DefectosEsperados to get the store it expects.
    static const QMap<QString, QString> valores = {
        {QStringLiteral("Datos/FechaInicio"), QStringLiteral("1/3/1999")},
        {QStringLiteral("Datos/FechaFinal"), QStringLiteral("31/3/1999")},
        {QStringLiteral("Opciones/IVA"), QStringLiteral("1")},
        {QStringLiteral("Opciones/CuantoIVA"), QStringLiteral("7")},
        {QStringLiteral("Opciones/Negociacion"), QStringLiteral("25")},
        {QStringLiteral("Opciones/NoAceptar"), QStringLiteral("40")},
        {QStringLiteral("Opciones/FontSize"), QStringLiteral("10")},
        {QStringLiteral("Sonidos/InicioSonido"), QStringLiteral("/home/u/ring.wav")},
        {QStringLiteral("Sonidos/Importe"), QStringLiteral("500")},
        {QStringLiteral("Sonidos/Periodo2"), QStringLiteral("45")},
        {QStringLiteral("Tarifas/Tarifa"), QStringLiteral("Provincial")},
    };
    return valores;
}

} // namespace

// Qt Test runs the private slots one after another, with init before and cleanup after each. A
// slot whose name ends in _data supplies rows to the slot with the same name without the ending,
// which then runs once per row, init and cleanup included. A new test therefore has to be a
// private slot, and renaming one means renaming its _data slot as well.
class PruebaAjustes : public QObject
{
    Q_OBJECT

private:
    // Lives for one test or one data row. Several tests count on finding no settings file when
    // they begin, such as those that expect PrimeraVez to be true, so it must not be shared
    // between them.
    std::unique_ptr<EntornoPrueba> m_Entorno;

private slots:
    void init() { m_Entorno = std::make_unique<EntornoPrueba>(); }
    // Qt Test calls this after a failed or skipped test too, so the environment does not outlive
    // the test it was made for.
    void cleanup() { m_Entorno.reset(); }

    // A guard for the other tests: with a path outside the environment's folder they would
    // overwrite the real settings and the real call log of whoever runs them.
    void LasRutasQuedanEnElEntornoDePrueba()
    {
        QVERIFY(Rutas::ArchivoAjustes().startsWith(m_Entorno->Carpeta()));
        QVERIFY(Rutas::ArchivoLlamadas().startsWith(m_Entorno->Carpeta()));
    }

    // Row i of the table must describe the setting whose numeric value is i. A setting put in the
    // middle of the enum but at the end of the table shifts the rows between them, and the first
    // one out of place stops the test here.
    void LaTablaSigueAlEnum()
    {
        const auto& tabla = ClavesAjustes::Todas();
        for (std::size_t i = 0; i < tabla.size(); ++i) {
            const auto ajuste = static_cast<Ajuste>(i);
            const ClavesAjustes::Clave& fila = tabla[i];
            QCOMPARE(fila.Id, ajuste);
            // Addresses are compared, not contents: De has to hand out the table's own row.
            QCOMPARE(&ClavesAjustes::De(ajuste), &fila);
            const char* ruta = RutaEsperada(ajuste);
            // Null means that RutaEsperada knows no enumerator with this number; the message is
            // then the name held by the row.
            QVERIFY2(ruta, fila.Nombre);
            QCOMPARE(fila.SeccionTexto() + QLatin1Char('/') + fila.NombreTexto(),
                     QString::fromLatin1(ruta));
        }
        // No setting past the last row.
        QVERIFY(!RutaEsperada(static_cast<Ajuste>(tabla.size())));
    }

    // Checks each row against itself: the values it accepts must fit the type it is converted to,
    // its default must be among them, and the range of its arrows must lie inside them.
    void LosRangosCabenEnSuConversion()
    {
        using C = ClavesAjustes::Conversion;
        for (const ClavesAjustes::Clave& fila : ClavesAjustes::Todas()) {
            // IVA is a switch like the names that end in SINO, but it lacks the ending and has to
            // be named. A new switch without the ending would need the same, or the check on
            // Valores below fails for it.
            const bool interruptor =
                fila.NombreTexto().endsWith(QLatin1String("SINO")) || fila.Id == Ajuste::IVA;
            const bool numero =
                fila.Tipo == C::Byte || fila.Tipo == C::Entero16 || fila.Tipo == C::Numero;
            // Every number but a switch has its values; nothing else has any.
            QVERIFY2(fila.Valores.Vacio() == (!numero || interruptor), fila.Nombre);
            if (fila.Valores.Vacio()) {
                // With no values of its own a row cannot have arrows either, which a step of 0
                // expresses. Nothing further applies to it.
                QVERIFY2(fila.Arriba.Paso == 0, fila.Nombre);
                continue;
            }
            // The limits of the target type: 0 to 255 for Byte, -32768 to 32767 for Entero16, and
            // the 32-bit range for Numero. They are held in 64 bits so that the comparison with
            // the row's bounds cannot overflow.
            const qint64 menor = fila.Tipo == C::Byte       ? 0
                                 : fila.Tipo == C::Entero16 ? -32768
                                                            : -2147483648LL;
            const qint64 mayor = fila.Tipo == C::Byte       ? 255
                                 : fila.Tipo == C::Entero16 ? 32767
                                                            : 2147483647LL;
            QVERIFY2(menor <= fila.Valores.Minimo && fila.Valores.Maximo <= mayor, fila.Nombre);
            // The default is one of its values, and the arrows offer no other.
            QVERIFY2(fila.Numero(fila.ValorPorDefecto(Hoy)), fila.Nombre);
            // A number may have no arrows (step 0). With arrows, the range must not be empty or a
            // single value, and both of its ends must be accepted values, so that an arrow cannot
            // lead to a number that the next read would refuse.
            if (fila.Arriba.Paso > 0) {
                QVERIFY2(fila.Arriba.Minimo < fila.Arriba.Maximo, fila.Nombre);
                QVERIFY2(fila.Valores.Contiene(fila.Arriba.Minimo) &&
                             fila.Valores.Contiene(fila.Arriba.Maximo),
                         fila.Nombre);
            }
        }
    }

    // Texts at and just past the edges of what a setting accepts. The bounds belong to the row and
    // not just to the type: 32767 is good for Periodo2, but -5 is not, while Importe goes down to
    // -32768. Switches and plain texts have no bounded value at all, so even "1" for IVA reads as
    // none.
    void LecturaAcotada_data()
    {
        QTest::addColumn<Ajuste>("ajuste");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("leido"); // -1000000: none
        // Stands for "no value" in the column of numbers. It works because no row expects this
        // number as a real result.
        const qint64 nada = -1000000;
        QTest::newRow("minutos 0") << Ajuste::Periodo2 << "0" << qint64(0);
        QTest::newRow("minutos 32767") << Ajuste::Periodo2 << "32767" << qint64(32767);
        QTest::newRow("minutos negativos") << Ajuste::Periodo2 << "-5" << nada;
        QTest::newRow("importe -32768") << Ajuste::Importe << "-32768" << qint64(-32768);
        QTest::newRow("importe 32768") << Ajuste::Importe << "32768" << nada;
        QTest::newRow("presupuesto 3000") << Ajuste::Presupuesto << "3000" << qint64(3000);
        QTest::newRow("presupuesto negativo") << Ajuste::Presupuesto << "-1" << nada;
        QTest::newRow("llamada mínima 255") << Ajuste::NoAceptar << "255" << qint64(255);
        // A number the stop of a call still compares with, but no window could have saved.
        QTest::newRow("llamada mínima 600") << Ajuste::NoAceptar << "600" << nada;
        QTest::newRow("IVA con espacios") << Ajuste::CuantoIVA << " 16 " << qint64(16);
        QTest::newRow("IVA con letras") << Ajuste::CuantoIVA << "16%" << nada;
        QTest::newRow("un texto no es un número") << Ajuste::AlAbrir << "5" << nada;
        QTest::newRow("un interruptor tampoco") << Ajuste::IVA << "1" << nada;
    }

    void LecturaAcotada()
    {
        QFETCH(Ajuste, ajuste);
        QFETCH(QString, texto);
        QFETCH(qint64, leido);
        QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        // The write succeeds even for a text such as "16%". The bounds are applied by LeerAcotado
        // when it reads, so a value out of range can be in the store and still never reach its
        // user as a number.
        QVERIFY(Ajustes::Escribir(ajuste, texto).Correcta);
        const std::optional<qint64> valor = Ajustes::LeerAcotado(ajuste);
        // If a value comes back where none was due, the message shows it; value_or lets the same
        // expression stand when there is none.
        if (leido == -1000000)
            QVERIFY2(!valor, qPrintable(QString::number(valor.value_or(0))));
        else
            QCOMPARE(valor, std::optional<qint64>(leido));
    }

    // EscribirVarios returns the settings it could not store, so an empty list means success. The
    // file is then read with a QSettings of its own, which shows that the texts reached the disk
    // under the right section and key.
    void EscribirVariosLosGuardaTodos()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        const std::vector<Ajuste> fallidos =
            Ajustes::EscribirVarios({{Ajuste::Fuente, QStringLiteral("DejaVu Sans")},
                                     {Ajuste::FontSize, QStringLiteral("12")},
                                     {Ajuste::FechaInicio, QStringLiteral("1/3/1999")}});
        QVERIFY(fallidos.empty());
        QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Opciones/Fuente")).toString(),
                 QStringLiteral("DejaVu Sans"));
        QCOMPARE(ini.value(QStringLiteral("Opciones/FontSize")).toString(), QStringLiteral("12"));
        QCOMPARE(ini.value(QStringLiteral("Datos/FechaInicio")).toString(),
                 QStringLiteral("1/3/1999"));
        // The others stay as they were.
        QCOMPARE(ini.value(QStringLiteral("Datos/FechaFinal")).toString(),
                 QStringLiteral("22/07/1999"));
        // Still one key per row of the table: the batch replaced existing entries and added none
        // beside them.
        QCOMPARE(ini.allKeys().size(), int(ClavesAjustes::Todas().size()));
    }

    void EscribirVariosTodosONinguno()
    {
        // The period's two dates go together: a store that refuses one replacement of the file
        // and takes the next must not end with the new start and the old end.
        QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        // Set up before the fault is injected. A failed check returns from the function at once,
        // and without the guard the fault would remain for the tests that follow.
        const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
        // Refuses the first rename of the file and lets the next through. A version that stored
        // one key at a time would fail on FechaInicio and then store FechaFinal, leaving a period
        // from 23/05/1999 to 30/6/1999 that nobody chose.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Renombrado, EIO,
                                    QStringLiteral("Tarimetro.conf"), 1, 1);
        const std::vector<Ajuste> fallidos =
            Ajustes::EscribirVarios({{Ajuste::FechaInicio, QStringLiteral("1/6/1999")},
                                     {Ajuste::FechaFinal, QStringLiteral("30/6/1999")}});
        // Both settings are returned as failed, in the order given, although just one rename was
        // refused. The caller can then say that neither date was stored.
        QCOMPARE(fallidos, (std::vector<Ajuste>{Ajuste::FechaInicio, Ajuste::FechaFinal}));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("23/05/1999"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("22/07/1999"));
        // The store takes writes again: both at once.
        QVERIFY(Ajustes::EscribirVarios({{Ajuste::FechaInicio, QStringLiteral("1/6/1999")},
                                         {Ajuste::FechaFinal, QStringLiteral("30/6/1999")}})
                    .empty());
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("1/6/1999"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("30/6/1999"));
    }

    void SeLeeLoUltimoEscrito()
    {
        // The file changed by another writer, then by the program with a value of the same
        // length right after: a reader must never be given the file it read before, however
        // close the two writes (QSettings takes a file of the same size and time to the
        // millisecond for the same).
        QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        // Repeated many times because the two writes have to fall close together for an old
        // reading to be taken for the new one, and a single round may miss that.
        for (int i = 0; i < 200; ++i) {
            {
                // QSettings writes its changes when it is destroyed, so the block has to end
                // before the file is read again.
                QSettings otro(Rutas::ArchivoAjustes(), QSettings::IniFormat);
                // "-1" has as many characters as "16", so the size of the file is the same after
                // either write and cannot give the change away.
                otro.setValue(QStringLiteral("Opciones/CuantoIVA"), QStringLiteral("-1"));
            }
            QCOMPARE(Ajustes::Leer(Ajuste::CuantoIVA), QStringLiteral("-1"));
            QVERIFY(Ajustes::Escribir(Ajuste::CuantoIVA, QStringLiteral("16")).Correcta);
            QCOMPARE(Ajustes::Leer(Ajuste::CuantoIVA), QStringLiteral("16"));
        }
    }

    // Two routes by which a whole set of defaults is stored, RepararAjustes with no settings file
    // present and ValoresPorDefecto. Both are held to the same rule.
    void UnaSolaSustitucionDelArchivo_data()
    {
        QTest::addColumn<bool>("repararVacio");
        QTest::newRow("the first start's repair") << true;
        QTest::newRow("every default at once") << false;
    }

    void UnaSolaSustitucionDelArchivo()
    {
        // Every key is stored by the first replacement of the file: a disk that refuses the
        // ones after it keeps them all, and nothing is put on disk once a key.
        const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
        // The first rename goes through and those from the second on are refused. Had the keys
        // been stored one by one, the file would hold just what the first rename carried, and the
        // count of keys at the end would fall short.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Renombrado, EIO,
                                    QStringLiteral("Tarimetro.conf"), 2);
        QFETCH(bool, repararVacio);
        if (repararVacio) {
            const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
            QVERIFY(reparacion.Correcta);
            QVERIFY(reparacion.PrimeraVez);
        } else {
            QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        }
        QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
        QCOMPARE(ini.allKeys().size(), int(ClavesAjustes::Todas().size()));
    }

    void PrimeraVezEscribeExactamenteLosValoresPorDefecto()
    {
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(reparacion.Correcta);
        QVERIFY(reparacion.PrimeraVez);

        const QMap<QString, QString> esperados = DefectosEsperados();
        // Here just the set of keys matters, so both lists are sorted. The order in which Claves
        // comes is checked by SoloSeReponeLoIlegible.
        QStringList claves = reparacion.Claves;
        claves.sort();
        QStringList todas = esperados.keys();
        todas.sort();
        QCOMPARE(claves, todas);

        // Nothing but the keys of the table is stored, each with its default.
        QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
        QStringList guardadas = ini.allKeys();
        guardadas.sort();
        QCOMPARE(guardadas, todas);
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            QCOMPARE(Leido(it.key()), it.value());

        QCOMPARE(Ajustes::LeerFecha(Ajuste::FechaInicio), Hoy);
        QCOMPARE(Ajustes::LeerFecha(Ajuste::FechaFinal), Hoy.addDays(60));
        // A first run also leaves a call log, created empty, so that the log exists from then on.
        QVERIFY(QFileInfo(Rutas::ArchivoLlamadas()).isFile());
        QCOMPARE(QFileInfo(Rutas::ArchivoLlamadas()).size(), qint64(0));

        // The table agrees with what was written.
        for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
            QVERIFY(clave.Convierte(clave.ValorPorDefecto(Hoy)));
    }

    // The settings are missing but calls have been recorded already. The repair still counts as a
    // first run, yet it may create the log only when there is none: the existing one must come out
    // byte for byte the same.
    void PrimeraVezNoVaciaUnRegistroQueYaExiste()
    {
        const QByteArray llamada = "#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n";
        QVERIFY(Poner(Rutas::ArchivoLlamadas(), llamada));
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(reparacion.Correcta);
        QVERIFY(reparacion.PrimeraVez);
        QCOMPARE(Contenido(Rutas::ArchivoLlamadas()), llamada);
    }

    // Unlike the repair, ValoresPorDefecto overwrites values that are perfectly readable: the
    // chosen Tarifa goes back to Metropolitana, the period starts on the day passed, and the call
    // log is emptied. Anything that calls it discards the recorded calls.
    void ValoresPorDefectoLoReponeTodo()
    {
        QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        QVERIFY(Ajustes::Escribir(Ajuste::Tarifa, QStringLiteral("Provincial")).Correcta);
        QVERIFY(Poner(Rutas::ArchivoLlamadas(), "#1999-05-23#,#14:05:03#,#00:05:23#,1,1,\"\"\r\n"));

        QVERIFY(Ajustes::ValoresPorDefecto(Despues));
        QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Metropolitana"));
        QCOMPARE(Ajustes::LeerFecha(Ajuste::FechaInicio), Despues);
        QCOMPARE(QFileInfo(Rutas::ArchivoLlamadas()).size(), qint64(0));
    }

    // Each row changes one key in a store full of the user's values and lists the keys that the
    // repair has to put back, in order. An empty list means that the odd value is kept: AlAbrir
    // and Periodo may hold a text the program does not know, while Tarifa must match a known name,
    // capitals included.
    void SoloSeReponeLoIlegible_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("valor"); // a null text removes the key
        QTest::addColumn<QStringList>("repuestas");

        // One bad date replaces both, or else the period would mix a default end with a chosen
        // start. FechaFinal goes first because Claves is compared in order.
        const QStringList fechas{QStringLiteral("Datos/FechaFinal"),
                                 QStringLiteral("Datos/FechaInicio")};
        QTest::newRow("Negociacion 300 no cabe en un byte")
            << QStringLiteral("Opciones/Negociacion") << QStringLiteral("300")
            << QStringList{QStringLiteral("Opciones/Negociacion")};
        QTest::newRow("CuantoIVA negativo")
            << QStringLiteral("Opciones/CuantoIVA") << QStringLiteral("-1")
            << QStringList{QStringLiteral("Opciones/CuantoIVA")};
        // An empty text that is not null: the key stays in the file with nothing after it. The
        // rows that use QString() remove the key instead.
        QTest::newRow("FontSize vacío") << QStringLiteral("Opciones/FontSize") << QStringLiteral("")
                                        << QStringList{QStringLiteral("Opciones/FontSize")};
        QTest::newRow("IVA con letras") << QStringLiteral("Opciones/IVA") << QStringLiteral("sí")
                                        << QStringList{QStringLiteral("Opciones/IVA")};
        QTest::newRow("Importe 32768 no cabe en 16 bits")
            << QStringLiteral("Sonidos/Importe") << QStringLiteral("32768")
            << QStringList{QStringLiteral("Sonidos/Importe")};
        QTest::newRow("Periodo2 con letras")
            << QStringLiteral("Sonidos/Periodo2") << QStringLiteral("media hora")
            << QStringList{QStringLiteral("Sonidos/Periodo2")};
        QTest::newRow("NoAceptar con letras")
            << QStringLiteral("Opciones/NoAceptar") << QStringLiteral("quince")
            << QStringList{QStringLiteral("Opciones/NoAceptar")};
        // A budget out of its row's bounds would be ignored at every read: it is repaired
        // and said once, as what cannot be read.
        for (const char* presupuesto : {"-500", "nan", "1e308", "3000000000"})
            QTest::addRow("Presupuesto %s no es un presupuesto", presupuesto)
                << QStringLiteral("Opciones/Presupuesto") << QString::fromLatin1(presupuesto)
                << QStringList{QStringLiteral("Opciones/Presupuesto")};
        // 31 February has the right form but is no date, so the form alone does not make a value
        // readable.
        QTest::newRow("FechaInicio imposible repone las dos fechas")
            << QStringLiteral("Datos/FechaInicio") << QStringLiteral("31/2/1999") << fechas;
        QTest::newRow("FechaFinal borrada repone las dos fechas")
            << QStringLiteral("Datos/FechaFinal") << QString() << fechas;
        QTest::newRow("Tarifa borrada") << QStringLiteral("Tarifas/Tarifa") << QString()
                                        << QStringList{QStringLiteral("Tarifas/Tarifa")};
        QTest::newRow("Tarifa en minúsculas no es ninguna tarifa")
            << QStringLiteral("Tarifas/Tarifa") << QStringLiteral("provincial")
            << QStringList{QStringLiteral("Tarifas/Tarifa")};
        QTest::newRow("Tarifa con comillas")
            << QStringLiteral("Tarifas/Tarifa") << QStringLiteral("Pro\"vincial")
            << QStringList{QStringLiteral("Tarifas/Tarifa")};
        // A sound may well be empty, but its key has to exist. Removed, it is written again with
        // its empty default and reported.
        QTest::newRow("sonido borrado") << QStringLiteral("Sonidos/FinalSonido") << QString()
                                        << QStringList{QStringLiteral("Sonidos/FinalSonido")};
        QTest::newRow("AlAbrir desconocido se conserva")
            << QStringLiteral("Opciones/AlAbrir") << QStringLiteral("Maximizado") << QStringList{};
        QTest::newRow("Periodo cambiado a mano se conserva")
            << QStringLiteral("Sonidos/Periodo") << QStringLiteral("1:00") << QStringList{};
        // With an empty ruta the store is left as the user had it. This row shows that a sound
        // store is not touched.
        QTest::newRow("todo legible") << QString() << QString() << QStringList{};
    }

    void SoloSeReponeLoIlegible()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, valor);
        QFETCH(QStringList, repuestas);

        // This first repair writes all the keys, so that the change made further down is the only
        // thing wrong with the store when the second repair runs.
        QVERIFY(Ajustes::RepararAjustes(Hoy).PrimeraVez);
        const QMap<QString, QString>& personales = Personales();
        for (auto it = personales.cbegin(); it != personales.cend(); ++it) {
            const std::optional<Ajuste> ajuste = AjusteDe(it.key());
            QVERIFY2(ajuste, qPrintable(it.key()));
            QVERIFY(Ajustes::Escribir(*ajuste, it.value()).Correcta);
        }
        const QByteArray llamadas =
            "#1999-03-02#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n";
        QVERIFY(Poner(Rutas::ArchivoLlamadas(), llamadas));
        if (!ruta.isEmpty()) {
            // The object ends with this block and writes the change to disk then. Kept alive any
            // longer, it could leave the repair reading the file as it was before.
            QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
            if (valor.isNull())
                ini.remove(ruta);
            else
                ini.setValue(ruta, valor);
        }

        // Runs with a later day than the first repair, so that a date put back now starts on 2
        // September and cannot be mistaken for one left from May.
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Despues);
        QVERIFY(reparacion.Correcta);
        QVERIFY(!reparacion.PrimeraVez);
        QCOMPARE(reparacion.Claves, repuestas);

        // The expected store is built in layers, each over the one before: the defaults, the
        // user's values, the text put in by the row, and the defaults again for the repaired keys.
        // In the row with Negociacion 300 the key goes from 20 to 25, then to 300, and ends at 20.
        // A removed key has no third layer, but it is always among the repaired ones.
        QMap<QString, QString> esperados = DefectosEsperados();
        for (auto it = personales.cbegin(); it != personales.cend(); ++it)
            esperados[it.key()] = it.value();
        if (!ruta.isEmpty() && !valor.isNull())
            esperados[ruta] = valor;
        for (const QString& repuesta : repuestas) {
            const ClavesAjustes::Clave* clave =
                ClavesAjustes::Buscar(Seccion(repuesta), Clave(repuesta));
            QVERIFY(clave);
            // Taken from the table because a default date depends on the day passed, and
            // DefectosEsperados holds those for Hoy.
            esperados[repuesta] = clave->ValorPorDefecto(Despues);
        }
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            QCOMPARE(Leido(it.key()), it.value());
        // A repair that is not a first run leaves the call log alone, whatever it had to put back
        // in the settings.
        QCOMPARE(Contenido(Rutas::ArchivoLlamadas()), llamadas);
    }

    // Tells apart the two lists of a repair. Claves holds what the user should hear about: a key
    // that is present but unreadable. Nuevas holds the keys that the first version did not know
    // and that are simply missing, which get their default without a word.
    void ClavesNuevasQueFaltanNoSeAvisan_data()
    {
        QTest::addColumn<QStringList>("anadido"); // "Clave=valor" added to its section Opciones
        QTest::addColumn<QStringList>("repuestas");
        QTest::addColumn<QStringList>("nuevas");

        // Both lists are compared in order, and these two keys come before the ones in despues. A
        // setting added to the table since then belongs in despues as well, as no row's store has
        // it.
        const QString festivos = QStringLiteral("Opciones/FestivosSINO");
        const QString presupuesto = QStringLiteral("Opciones/Presupuesto");
        // The keys of a later version still, missing from every row's store.
        const QStringList despues{QStringLiteral("Opciones/AvisoFranjaSINO"),
                                  QStringLiteral("Opciones/AvisosPresupuestoSINO"),
                                  QStringLiteral("Datos/PresupuestoAvisado")};
        QTest::newRow("both missing: written, not reported")
            << QStringList{} << QStringList{} << QStringList{festivos, presupuesto} + despues;
        QTest::newRow("one stored, the other missing")
            << QStringList{QStringLiteral("Presupuesto=3000")} << QStringList{}
            << QStringList{festivos} + despues;
        QTest::newRow("stored but unreadable: repaired and reported")
            << QStringList{QStringLiteral("FestivosSINO=sí"), QStringLiteral("Presupuesto=mucho")}
            << QStringList{festivos, presupuesto} << despues;
        QTest::newRow("stored empty is unreadable, not missing")
            << QStringList{QStringLiteral("FestivosSINO=")} << QStringList{festivos}
            << QStringList{presupuesto} + despues;
        // "Negociacion=" replaces the 25 of the first version's store with nothing, so it is
        // reported. "FestivosSINO=1" is readable and appears in neither list.
        QTest::newRow("an old key missing is still reported beside them")
            << QStringList{QStringLiteral("FestivosSINO=1"), QStringLiteral("Negociacion=")}
            << QStringList{QStringLiteral("Opciones/Negociacion")}
            << QStringList{presupuesto} + despues;
    }

    void ClavesNuevasQueFaltanNoSeAvisan()
    {
        QFETCH(QStringList, anadido);
        QFETCH(QStringList, repuestas);
        QFETCH(QStringList, nuevas);

        QVERIFY(Poner(Rutas::ArchivoAjustes(), AjustesDeLaPrimeraVersion()));
        {
            QSettings ajustes(Rutas::ArchivoAjustes(), QSettings::IniFormat);
            for (const QString& linea : anadido) {
                // The cut is at the first equals sign: "Presupuesto=3000" gives the key
                // Presupuesto and the text 3000. Whatever follows that sign, further signs
                // included, belongs to the value.
                ajustes.setValue(QStringLiteral("Opciones/") +
                                     linea.section(QLatin1Char('='), 0, 0),
                                 linea.section(QLatin1Char('='), 1));
            }
            // Synchronised by hand so that status can report a failed write. Left to the
            // destructor, a failure would pass unseen and the repair would be tested on the wrong
            // store.
            ajustes.sync();
            QCOMPARE(ajustes.status(), QSettings::NoError);
        }
        const QByteArray llamadas =
            "#1999-03-02#,#14:05:03#,#00:05:23#,323,45.6,\"Provincial\"\r\n";
        QVERIFY(Poner(Rutas::ArchivoLlamadas(), llamadas));

        // Despues would show up in the dates if they were replaced; the check below still finds 1
        // March 1999. No row lists a date among the repaired or new keys, so DefectosEsperados
        // gives the right texts although it was written for Hoy.
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Despues);
        QVERIFY(reparacion.Correcta);
        QVERIFY(!reparacion.PrimeraVez);
        QCOMPARE(reparacion.Claves, repuestas);
        QCOMPARE(reparacion.Nuevas, nuevas);

        // Whatever was given a default holds it now, and the user's choices stay.
        for (const QString& ruta : repuestas + nuevas)
            QCOMPARE(Leido(ruta), DefectosEsperados().value(ruta));
        QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Provincial"));
        QCOMPARE(Ajustes::LeerByte(Ajuste::CuantoIVA), std::optional<quint8>(7));
        QCOMPARE(Ajustes::LeerFecha(Ajuste::FechaInicio), std::optional<QDate>(QDate(1999, 3, 1)));
        if (anadido.contains(QStringLiteral("Presupuesto=3000")))
            QCOMPARE(Ajustes::LeerNumero(Ajuste::Presupuesto), std::optional<qint32>(3000));
        QCOMPARE(Contenido(Rutas::ArchivoLlamadas()), llamadas);

        // The next start finds everything readable: nothing new, nothing to report.
        const Ajustes::Reparacion siguiente = Ajustes::RepararAjustes(Despues);
        QVERIFY(siguiente.Claves.isEmpty());
        QVERIFY(siguiente.Nuevas.isEmpty());
    }

    // A store with other capitals has to be found by reads, writes and the repair alike. If a
    // write did not go to the entry that exists, the file would hold one setting under two
    // spellings, with a different value in each.
    void SeccionesYClavesEnCualquierCaso()
    {
        QVERIFY(Poner(Rutas::ArchivoAjustes(),
                      "[datos]\nfechainicio=1/3/1999\nFECHAFINAL=31/3/1999\n"
                      "[OPCIONES]\nnegociacion=25\n"));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("1/3/1999"));
        QCOMPARE(Ajustes::LeerFecha(Ajuste::FechaFinal), QDate(1999, 3, 31));
        QCOMPARE(Ajustes::LeerByte(Ajuste::Negociacion), std::optional<quint8>(25));
        QVERIFY(Ajustes::Existe(Ajuste::Negociacion));
        QVERIFY(!Ajustes::Existe(Ajuste::IVA));

        // An existing entry keeps its spelling; a new one is written as the program spells it.
        QVERIFY(Ajustes::Escribir(Ajuste::FechaInicio, QStringLiteral("2/3/1999")).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::IVA, QStringLiteral("1")).Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::Tarifa, QStringLiteral("Provincial")).Correcta);
        {
            QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
            // IVA is new but goes into the section that exists, [OPCIONES], and [datos] keeps its
            // name. Tarifas had no section and gets the program's spelling. Capital letters sort
            // before small ones, so "datos" comes last.
            QStringList grupos = ini.childGroups();
            grupos.sort();
            QCOMPARE(grupos, (QStringList{QStringLiteral("OPCIONES"), QStringLiteral("Tarifas"),
                                          QStringLiteral("datos")}));
            QCOMPARE(ini.value(QStringLiteral("datos/fechainicio")).toString(),
                     QStringLiteral("2/3/1999"));
            QCOMPARE(ini.value(QStringLiteral("OPCIONES/IVA")).toString(), QStringLiteral("1"));
        }

        // The repair finds them too: only the missing keys get defaults, nothing twice.
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(reparacion.Correcta);
        QVERIFY(!reparacion.PrimeraVez);
        QVERIFY(!reparacion.Claves.contains(QStringLiteral("Datos/FechaInicio")));
        QVERIFY(!reparacion.Claves.contains(QStringLiteral("Opciones/Negociacion")));
        QVERIFY(reparacion.Claves.contains(QStringLiteral("Opciones/CuantoIVA")));
        QSettings ini(Rutas::ArchivoAjustes(), QSettings::IniFormat);
        // One key per row of the table. A default written under a second spelling would make the
        // total larger.
        QCOMPARE(ini.allKeys().size(), int(ClavesAjustes::Todas().size()));
        QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("31/3/1999"));
    }

    void VariosALaVezComoUnoAUno_data()
    {
        QTest::addColumn<QByteArray>("almacen");
        // A null array means that no file is created. The row after it holds an empty array that
        // is not null, which gives a file of no bytes.
        QTest::newRow("sin archivo") << QByteArray();
        QTest::newRow("vacio") << QByteArray("");
        QTest::newRow("en cualquier caso")
            << QByteArray("[datos]\nfechainicio=1/3/1999\nFECHAFINAL=31/3/1999\n"
                          "[OPCIONES]\nnegociacion=25\nIVA=\n");
        QTest::newRow("una seccion repetida en otro caso")
            << QByteArray("[Opciones]\nIVA=1\n[opciones]\nCuantoIVA=16\n[Tarifas]\n"
                          "Tarifa=Provincial\n");
        QTest::newRow("lista con comas y texto entre comillas")
            << QByteArray("[Datos]\nNoAceptar=1, 2,3\n[Tarifas]\nTarifa=\"Metropolitana\"\n"
                          "[Sonidos]\nPasoSonido=/tmp/a b.wav\n");
    }

    // LeerVarios has to answer for each setting what Leer answers for it alone, whatever the shape
    // of the store. The test does not say what the right text is, just that both ways agree, so a
    // change to how one of them reads has to be made in the other too.
    void VariosALaVezComoUnoAUno()
    {
        QFETCH(QByteArray, almacen);
        if (!almacen.isNull())
            QVERIFY(Poner(Rutas::ArchivoAjustes(), almacen));
        std::vector<Ajuste> todos;
        for (const ClavesAjustes::Clave& clave : ClavesAjustes::Todas())
            todos.push_back(clave.Id);
        // Backwards as well: the order asked is the order given back.
        std::vector<Ajuste> alReves(todos.rbegin(), todos.rend());
        for (const std::vector<Ajuste>* orden : {&todos, &alReves}) {
            const QStringList leidos = Ajustes::LeerVarios(*orden);
            QCOMPARE(leidos.size(), int(orden->size()));
            for (std::size_t i = 0; i < orden->size(); ++i)
                QCOMPARE(leidos.at(int(i)), Ajustes::Leer(orden->at(i)));
        }
        // The comparison above would also hold if both functions read nothing. This store has
        // known values, so here the texts themselves are checked, through a list that names just
        // two settings.
        if (almacen.contains("FECHAFINAL"))
            QCOMPARE(Ajustes::LeerVarios({Ajuste::FechaFinal, Ajuste::Negociacion}),
                     (QStringList{QStringLiteral("31/3/1999"), QStringLiteral("25")}));
    }

    // Each row is a different way for a write not to last, from a path that cannot exist to a disk
    // that accepts the bytes and loses them. The text in caso picks the branch that prepares it.
    void AlmacenQueNoSePuedeEscribir_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("la carpeta de ajustes es un archivo") << QStringLiteral("carpeta");
        QTest::newRow("el archivo de ajustes es una carpeta") << QStringLiteral("archivo");
        QTest::newRow("archivo de solo lectura") << QStringLiteral("permisos");
        QTest::newRow("disco de solo lectura") << QStringLiteral("montaje");
        QTest::newRow("disco que falla al escribir") << QStringLiteral("dispositivo");
        QTest::newRow("disco que no guarda lo que dice guardar") << QStringLiteral("perdida");
        QTest::newRow("disco que falla al asegurar lo escrito") << QStringLiteral("sincronizacion");
    }

    void AlmacenQueNoSePuedeEscribir()
    {
        QFETCH(QString, caso);
        // Declared outside the branches so that the mount lasts until the test returns. It is
        // undone by the destructor on each way out, a skip or a failed check included, and so
        // before cleanup drops the environment.
        MontajeSoloLectura montaje;
        const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
        const QString archivo = Rutas::ArchivoAjustes();
        const QString carpeta = QFileInfo(archivo).absolutePath();
        if (caso == QLatin1String("carpeta")) {
            // Writes a plain file where the folder should be, so that there is no folder to create
            // the settings file in.
            QVERIFY(Poner(carpeta, "no soy una carpeta"));
        } else if (caso == QLatin1String("archivo")) {
            QVERIFY(QDir().mkpath(archivo));
        } else if (caso == QLatin1String("permisos")) {
            if (::geteuid() == 0)
                QSKIP("Los permisos no detienen a root: lo prueban las filas siguientes.");
            QVERIFY(Poner(archivo, "[Tarifas]\nTarifa=Provincial\n"));
            QVERIFY(QFile::setPermissions(archivo, QFile::ReadOwner));
        } else if (caso == QLatin1String("montaje")) {
            // A read-only bind mount stops root too.
            QVERIFY(Poner(archivo, "[Tarifas]\nTarifa=Provincial\n"));
            if (!montaje.Montar(carpeta))
                QSKIP("No se puede montar la carpeta de ajustes de solo lectura aquí (hace falta "
                      "ser root y que el núcleo lo permita).");
        } else {
            // The starting store is written before the fault is injected, so that a good file is
            // in place when the disk begins to fail.
            QVERIFY(Poner(archivo, "[Tarifas]\nTarifa=Provincial\n"));
            // The case named "dispositivo" has no test of its own here and falls to the last
            // choice, Escritura. A new row would land there too unless it gets a branch.
            const auto operacion = caso == QLatin1String("perdida")
                                       ? ErroresInyectados::Operacion::Perdida
                                   : caso == QLatin1String("sincronizacion")
                                       ? ErroresInyectados::Operacion::Sincronizacion
                                       : ErroresInyectados::Operacion::Escritura;
            ErroresInyectados::Inyectar(operacion, EIO, QStringLiteral("Tarimetro.conf"));
        }

        // Told with the file it concerns, once, and why when the system said.
        const Resultado escrito =
            Ajustes::Escribir(Ajuste::Tarifa, QStringLiteral("Interprovincial"));
        QVERIFY(!escrito.Correcta);
        QCOMPARE(escrito.Motivo.count(QDir::toNativeSeparators(archivo)), 1);
        // The text of EIO is asked for just where the system reports that error. A disk that loses
        // data says nothing went wrong, so in that case the message has no such reason to give.
        if (caso == QLatin1String("dispositivo") || caso == QLatin1String("sincronizacion"))
            QVERIFY2(escrito.Motivo.contains(ErroresArchivo::Motivo(EIO)),
                     qPrintable(escrito.Motivo));
        QVERIFY(!Ajustes::ValoresPorDefecto(Hoy));
        // Written but not sure to stay: a failure all the same (a start would trust it). What
        // stands written needs no repair then.
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        // When only the sync fails, the new text may already stand in the file, so neither the
        // repair's result nor the value read back is settled. In the other cases the rejected text
        // must not be readable.
        if (caso != QLatin1String("sincronizacion")) {
            QVERIFY(!reparacion.Correcta);
            QVERIFY(Ajustes::Leer(Ajuste::Tarifa) != QStringLiteral("Interprovincial"));
        }

        // Several at once: each is tried and each failure is named, in the order given.
        const std::vector<Ajuste> fallidos =
            Ajustes::EscribirVarios({{Ajuste::Fuente, QStringLiteral("DejaVu Sans")},
                                     {Ajuste::FontSize, QStringLiteral("12")},
                                     {Ajuste::Tarifa, QStringLiteral("Interprovincial")}});
        QCOMPARE(fallidos, (std::vector<Ajuste>{Ajuste::Fuente, Ajuste::FontSize, Ajuste::Tarifa}));
        if (caso != QLatin1String("sincronizacion"))
            QVERIFY(Ajustes::Leer(Ajuste::Tarifa) != QStringLiteral("Interprovincial"));
    }

    // Things that can stand at the path of the settings and must be refused: a FIFO, directly or
    // behind a link, a folder, and a file far too big to be settings.
    void ArchivoDeAjustesQueNoLoEs_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("una tubería") << QStringLiteral("fifo");
        QTest::newRow("un enlace a una tubería, como a un dispositivo")
            << QStringLiteral("enlace-fifo");
        QTest::newRow("una carpeta") << QStringLiteral("carpeta");
        QTest::newRow("20 MB de bytes al azar") << QStringLiteral("grande");
    }

    void ArchivoDeAjustesQueNoLoEs()
    {
        QFETCH(QString, caso);
        const QString archivo = Rutas::ArchivoAjustes();
        QVERIFY(QDir().mkpath(QFileInfo(archivo).absolutePath()));
        // Made in each case, though just the link uses it. At the end it must still be a FIFO,
        // which shows that nothing was written over the target of the link.
        const QString fifo = m_Entorno->Carpeta() + QStringLiteral("/tuberia");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QByteArray grande;
        if (caso == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(archivo).constData(), 0600) == 0);
        } else if (caso == QLatin1String("enlace-fifo")) {
            QVERIFY(QFile::link(fifo, archivo));
        } else if (caso == QLatin1String("carpeta")) {
            QVERIFY(QDir().mkpath(archivo));
        } else {
            // 20971520 random bytes, kept in memory to compare the file afterwards. The short
            // garbage in ArchivoIlegibleSeConservaYSeAvisa passes the same check, so it is the
            // size that has to be refused here.
            grande = QByteArray(20 * 1024 * 1024, '\0');
            for (char& c : grande)
                c = char(QRandomGenerator::global()->bounded(256));
            QVERIFY(Poner(archivo, grande));
        }

        // Refused before it is read (a FIFO would hang here), with one message naming it.
        const Resultado comprobado = Ajustes::ComprobarArchivoAjustes();
        QVERIFY(!comprobado.Correcta);
        QCOMPARE(comprobado.Motivo.count(QDir::toNativeSeparators(archivo)), 1);

        // Never replaced by the settings.
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(!reparacion.Correcta);
        QVERIFY(!Ajustes::Escribir(Ajuste::Tarifa, QStringLiteral("Provincial")).Correcta);
        QVERIFY(!Ajustes::ValoresPorDefecto(Hoy));
        // A FIFO exists without being a regular file. If the settings had been renamed onto it,
        // isFile would be true. The branches below apply the same idea to the settings path:
        // whatever stood there must still be of its own kind, and the big file must have the same
        // bytes.
        QVERIFY(!QFileInfo(fifo).isFile() && QFileInfo(fifo).exists());
        if (caso == QLatin1String("enlace-fifo"))
            QVERIFY(QFileInfo(archivo).isSymLink());
        else if (caso == QLatin1String("fifo"))
            QVERIFY(QFileInfo(archivo).exists() && !QFileInfo(archivo).isFile());
        else if (caso == QLatin1String("carpeta"))
            QVERIFY(QFileInfo(archivo).isDir());
        else
            QCOMPARE(Contenido(archivo), grande);
    }

    // A link to a regular file is accepted and followed, unlike a link to a FIFO. The new text has
    // to land in the target while the link stays. Renaming a new file onto the link's own path
    // would put a plain file there and leave the target with the old value.
    void ArchivoDeAjustesEnlazadoSeSigue()
    {
        const QString archivo = Rutas::ArchivoAjustes();
        const QString real = m_Entorno->Carpeta() + QStringLiteral("/mis-ajustes/Tarimetro.conf");
        QVERIFY(Poner(real, "[Tarifas]\nTarifa=Provincial\n"));
        QVERIFY(QDir().mkpath(QFileInfo(archivo).absolutePath()));
        QVERIFY(QFile::link(real, archivo));
        QVERIFY(Ajustes::ComprobarArchivoAjustes().Correcta);
        QVERIFY(Ajustes::Escribir(Ajuste::Tarifa, QStringLiteral("Interprovincial")).Correcta);
        QVERIFY(QFileInfo(archivo).isSymLink());
        QVERIFY(Contenido(real).contains("Interprovincial"));
    }

    // Garbage in a regular file passes ComprobarArchivoAjustes, but no key can be read from it, so
    // the repair takes it for a first run. Before writing the defaults it puts the old bytes aside
    // in a file ending in .anterior and names both files in Aviso.
    void ArchivoIlegibleSeConservaYSeAvisa()
    {
        const QString archivo = Rutas::ArchivoAjustes();
        const QByteArray basura =
            QByteArrayLiteral("\x01\x02 no soy un archivo de ajustes \xff\xfe\n");
        QVERIFY(Poner(archivo, basura));
        QVERIFY(Ajustes::ComprobarArchivoAjustes().Correcta);
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(reparacion.Correcta);
        QVERIFY(reparacion.PrimeraVez);
        // The closing quote is counted along with the path because the path of the copy begins
        // with the same characters. Without the quote, "Tarimetro.conf" would be found again
        // inside "Tarimetro.conf.anterior" and the count would be 2.
        QCOMPARE(reparacion.Aviso.count(QDir::toNativeSeparators(archivo) + QLatin1Char('"')), 1);
        const QString copia = archivo + QStringLiteral(".anterior");
        QVERIFY2(reparacion.Aviso.contains(QDir::toNativeSeparators(copia)),
                 qPrintable(reparacion.Aviso));
        QCOMPARE(Contenido(copia), basura);
        QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Metropolitana"));

        // A first run, with no file at all, is no news.
        QVERIFY(QFile::remove(archivo));
        QVERIFY(Ajustes::RepararAjustes(Hoy).Aviso.isEmpty());
        // Nor is a file with the keys in it.
        QVERIFY(Ajustes::RepararAjustes(Hoy).Aviso.isEmpty());
    }

    void SegundoArchivoIlegibleConCopiaAnterior()
    {
        // A copy from an earlier repair is the user's too: the new one goes beside it.
        const QString archivo = Rutas::ArchivoAjustes();
        const QString copia = archivo + QStringLiteral(".anterior");
        QVERIFY(Poner(copia, "primera copia"));
        const QByteArray basura("\x01 otra vez ilegible \xff\n", 22);
        QVERIFY(Poner(archivo, basura));
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(reparacion.Correcta);
        QCOMPARE(Contenido(copia), QByteArray("primera copia"));
        // With the first name taken, the copy gets the ending .anterior.2, and Aviso has to give
        // that name, as the other one leads to older content.
        QCOMPARE(Contenido(copia + QStringLiteral(".2")), basura);
        QVERIFY2(reparacion.Aviso.contains(QDir::toNativeSeparators(copia + QStringLiteral(".2"))),
                 qPrintable(reparacion.Aviso));
        QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Metropolitana"));
    }

    // The kind of fault travels as an int and is cast back in the test, so its enum needs no
    // metatype declaration like the one Ajuste has.
    void CopiaAnteriorFallidaNoVaciaElArchivo_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::newRow("la copia no se crea") << int(ErroresInyectados::Operacion::Creacion);
        QTest::newRow("la copia se escribe a medias")
            << int(ErroresInyectados::Operacion::Escritura);
        QTest::newRow("la copia no llega al disco")
            << int(ErroresInyectados::Operacion::Sincronizacion);
    }

    void CopiaAnteriorFallidaNoVaciaElArchivo()
    {
        // No copy, no emptying: the unreadable file is the user's only copy of it.
        QFETCH(int, operacion);
        const QString archivo = Rutas::ArchivoAjustes();
        const QByteArray basura("\x01 ilegible, y sin copia \xff\n", 27);
        QVERIFY(Poner(archivo, basura));
        // The fault is tied to the name of the copy, not to that of the settings. If the repair
        // went on after losing the copy, nothing would keep it from replacing the user's file, and
        // the comparison of bytes below would show it.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion(operacion), ENOSPC,
                                    QStringLiteral("Tarimetro.conf.anterior"));
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        // Taken away before the checks, since a failed one returns at once. It also keeps the
        // fault from touching what follows the repair.
        ErroresInyectados::Quitar();
        QVERIFY(!reparacion.Correcta);
        QVERIFY2(reparacion.Aviso.contains(QStringLiteral("no se ha sustituido")),
                 qPrintable(reparacion.Aviso));
        QCOMPARE(Contenido(archivo), basura);
        // A copy that was begun and could not be completed is removed. If it stayed, it would look
        // like a whole one and push the next copy to another name.
        QVERIFY(!QFileInfo::exists(archivo + QStringLiteral(".anterior")));
    }

    void DiscoLlenoNoVaciaLosAjustes_data()
    {
        QTest::addColumn<int>("paginas"); ///< the room left, in pages of 4 KB
        for (int paginas = 0; paginas <= 3; ++paginas)
            QTest::newRow(qPrintable(QStringLiteral("%1 páginas libres").arg(paginas))) << paginas;
    }

    void DiscoLlenoNoVaciaLosAjustes()
    {
        // A write of a setting on a full disk either stores it, every other setting kept, or
        // fails, says so and leaves the file byte for byte.
        QFETCH(int, paginas);
        // A file system of its own, so that it can be filled without affecting the rest of the
        // machine. It has to outlive each use of the settings path below.
        SistemaArchivosPequeno disco(64);
        if (!disco.Montado())
            QSKIP("Hace falta ser root para montar un tmpfs pequeño.");
        const QByteArray anterior = qgetenv("XDG_CONFIG_HOME");
        // The path of the settings follows this variable, so pointing it at the small disk moves
        // the store there; the check on archivo confirms it before anything is filled.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disco.Carpeta()));
        // Declared after disco and therefore run before its destructor: the path points back to
        // the environment before the small disk goes away.
        const auto devolver = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", anterior); });
        const QString archivo = Rutas::ArchivoAjustes();
        QVERIFY(archivo.startsWith(disco.Carpeta()));
        QVERIFY(Ajustes::ValoresPorDefecto(Hoy));
        // Taken while there is still room. If the write fails, the file has to match these bytes,
        // so nothing may change the store between here and the write.
        const QByteArray antes = Contenido(archivo);
        QVERIFY(antes.contains("Tarifa=Metropolitana"));
        QVERIFY(disco.Llenar());
        // The file that takes up the free space. Cutting it by paginas times 4096 bytes gives that
        // much room back: 8192 bytes for 2 pages. The max keeps the new size from falling below
        // zero.
        const QString relleno = disco.Carpeta() + QStringLiteral("/relleno");
        QVERIFY(QFile::resize(
            relleno, std::max<qint64>(0, QFileInfo(relleno).size() - qint64(paginas) * 4096)));

        // 3000 digits, nearly three quarters of a 4096-byte page, where the default is an empty
        // text. The new content is much larger than the old, so whether it fits depends on the
        // pages left.
        const QString valor = QStringLiteral("%1").arg(QString(3000, QLatin1Char('9')));
        const Resultado escrito = Ajustes::Escribir(Ajuste::PresupuestoAvisado, valor);
        QVERIFY(QFile::remove(relleno));
        if (escrito.Correcta) {
            QCOMPARE(Ajustes::Leer(Ajuste::PresupuestoAvisado), valor);
            QCOMPARE(Ajustes::Leer(Ajuste::Tarifa), QStringLiteral("Metropolitana"));
        } else {
            QVERIFY2(escrito.Motivo.contains(QDir::toNativeSeparators(archivo)),
                     qPrintable(escrito.Motivo));
            QCOMPARE(Contenido(archivo), antes);
        }
        // Hidden files are listed as well: after a success or a failure, no temporary file may
        // stay behind to take up room on a disk that has none.
        QCOMPARE(QDir(QFileInfo(archivo).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Tarimetro.conf"});
        // The disk had room for no new page: that write could only fail.
        if (paginas == 0)
            QVERIFY(!escrito.Correcta);
    }

    void CopiaAnteriorNuncaSobreLoQueNoEsUnArchivo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("una tubería") << QStringLiteral("fifo");
        QTest::newRow("un enlace a otro archivo") << QStringLiteral("enlace");
    }

    // The name for the copy is taken by something that is not a plain file. Opening a FIFO for
    // writing would block with no reader, and writing through the link would destroy another
    // program's file. Both must be left as they are, and the copy goes to the name ending in
    // .anterior.2.
    void CopiaAnteriorNuncaSobreLoQueNoEsUnArchivo()
    {
        QFETCH(QString, caso);
        const QString archivo = Rutas::ArchivoAjustes();
        const QString copia = archivo + QStringLiteral(".anterior");
        const QString otro = m_Entorno->Carpeta() + QStringLiteral("/otro");
        QVERIFY(Poner(archivo, QByteArray("\x02 ilegible \xfe\n", 14)));
        if (caso == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(copia).constData(), 0600), 0);
        } else {
            QVERIFY(Poner(otro, "de otro programa"));
            QVERIFY(QFile::link(otro, copia));
        }
        const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(Hoy);
        QVERIFY(reparacion.Correcta);
        if (caso == QLatin1String("fifo"))
            QVERIFY(QFileInfo(copia).exists() && !QFileInfo(copia).isFile());
        else
            QCOMPARE(Contenido(otro), QByteArray("de otro programa"));
        QVERIFY(QFileInfo(copia + QStringLiteral(".2")).isFile());
    }

    // The whole text has to be one whole number within the limits of its type: " 16 " converts,
    // while "16a", "1.5" and an empty text do not. The limits are tried on both sides, 255 and
    // 256, 32767 and 32768. The column valor means nothing when convierte is false.
    void Conversiones_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("convierte");
        QTest::addColumn<int>("valor");

        const QString b = QStringLiteral("byte");
        const QString e = QStringLiteral("entero16");
        const QString n = QStringLiteral("numero");
        QTest::newRow("byte 0") << b << QStringLiteral("0") << true << 0;
        QTest::newRow("byte 255") << b << QStringLiteral("255") << true << 255;
        QTest::newRow("byte con espacios") << b << QStringLiteral(" 16 ") << true << 16;
        QTest::newRow("byte 256") << b << QStringLiteral("256") << false << 0;
        QTest::newRow("byte -1") << b << QStringLiteral("-1") << false << 0;
        QTest::newRow("byte vacío") << b << QString() << false << 0;
        QTest::newRow("byte con letras") << b << QStringLiteral("16a") << false << 0;
        QTest::newRow("byte con decimales") << b << QStringLiteral("1.5") << false << 0;
        QTest::newRow("entero16 mínimo") << e << QStringLiteral("-32768") << true << -32768;
        QTest::newRow("entero16 máximo") << e << QStringLiteral("32767") << true << 32767;
        QTest::newRow("entero16 32768") << e << QStringLiteral("32768") << false << 0;
        QTest::newRow("entero16 vacío") << e << QString() << false << 0;
        QTest::newRow("número grande") << n << QStringLiteral("100000") << true << 100000;
        QTest::newRow("número con letras") << n << QStringLiteral("quince") << false << 0;
    }

    void Conversiones()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(bool, convierte);
        QFETCH(int, valor);

        // The three conversions return different types, so each result is widened to int and one
        // comparison serves the whole table. It stays empty when the text does not convert. A tipo
        // other than "byte" and "entero16" goes to ConvertirNumero.
        std::optional<int> resultado;
        if (tipo == QLatin1String("byte")) {
            if (const auto v = Ajustes::ConvertirByte(texto))
                resultado = *v;
        } else if (tipo == QLatin1String("entero16")) {
            if (const auto v = Ajustes::ConvertirEntero16(texto))
                resultado = *v;
        } else if (const auto v = Ajustes::ConvertirNumero(texto)) {
            resultado = *v;
        }
        QCOMPARE(resultado.has_value(), convierte);
        if (convierte)
            QCOMPARE(*resultado, valor);
    }

    void ConversionDeFechas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("fecha"); // null when it does not convert

        // The day comes first and the leading zeros are optional, so this row and the next give
        // the same date, 1 March 1999.
        QTest::newRow("con ceros") << QStringLiteral("01/03/1999") << QDate(1999, 3, 1);
        QTest::newRow("sin ceros, como la ventana del periodo")
            << QStringLiteral("1/3/1999") << QDate(1999, 3, 1);
        QTest::newRow("día que no existe") << QStringLiteral("31/2/1999") << QDate();
        QTest::newRow("vacía") << QString() << QDate();
        QTest::newRow("texto") << QStringLiteral("mañana") << QDate();
    }

    void ConversionDeFechas()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, fecha);
        const auto leida = Ajustes::ConvertirFecha(texto);
        // A null QDate is not valid, so the expected date itself tells whether the text should
        // convert, with no extra column.
        QCOMPARE(leida.has_value(), fecha.isValid());
        if (leida)
            QCOMPARE(*leida, fecha);
    }

    // A switch is on only when its text is the number 1, so "01" is on as well. Any other number,
    // an empty text or a word reads as off and not as an error.
    void Interruptores_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("encendido");
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("01 es el byte 1") << QStringLiteral("01") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("2") << QStringLiteral("2") << false;
        QTest::newRow("vacío") << QString() << false;
        QTest::newRow("texto") << QStringLiteral("sí") << false;
    }

    void Interruptores()
    {
        QFETCH(QString, texto);
        QFETCH(bool, encendido);
        // InicioSINO stands for the switches in general. It is the one key written here, as
        // reading a switch does not need the rest of the store.
        QVERIFY(Ajustes::Escribir(Ajuste::InicioSINO, texto).Correcta);
        QCOMPARE(Ajustes::LeerInterruptor(Ajuste::InicioSINO), encendido);
    }

    // Both characters mean something in an INI file: a backslash starts an escape, and a comma
    // outside quotes separates the items of a list. A path that holds them has to come back
    // exactly as it was written.
    void TextosConComasYBarras()
    {
        const QString sonido = QStringLiteral("C:\\Sonidos\\timbre, largo.wav");
        QVERIFY(Ajustes::Escribir(Ajuste::InicioSonido, sonido).Correcta);
        QCOMPARE(Ajustes::Leer(Ajuste::InicioSonido), sonido);
    }
};

// Makes a main with a QCoreApplication, so that the tests run without a display. The .moc file has
// to be included at the end because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_GUILESS_MAIN(PruebaAjustes)
#include "PruebaAjustes.moc"
