// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Contador.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "meter/DiarioRenovacion.h"
#include "meter/RegistroLlamada.h"
#include "meter/Renovacion.h"
#include "meter/RespaldoLlamada.h"
#include "settings/Ajustes.h"
#include "tariffs/FranjaVigente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

/** The current moment to the whole second. */
QDateTime AhoraEntero()
{
    const QDateTime ahora = Reloj::Actual().Ahora();
    return ahora.addMSecs(-ahora.time().msec());
}

} // namespace

Contador::Contador(QObject* padre)
    : QObject(padre)
{}

// A running call's file stays behind: the next start stores it.
Contador::~Contador() = default;

// ---------------------------------------------------------------------------
// Start-up

bool Contador::Arrancar()
{
    const QDate hoy = Reloj::Actual().Hoy();
    // The repair creates a missing log; a rollover must still know it was missing.
    const bool habiaRegistro = QFileInfo::exists(Rutas::ArchivoLlamadas());
    // A settings "file" that is a FIFO or a device could hang or be destroyed by a write.
    if (const Resultado archivo = Ajustes::ComprobarArchivoAjustes(); !archivo.Correcta) {
        Notificar(TipoAviso::Critico, archivo.Motivo);
        return false;
    }
    const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(hoy);
    m_PrimeraVez = reparacion.PrimeraVez;
    if (!reparacion.Aviso.isEmpty() && !Notificar(TipoAviso::Informacion, reparacion.Aviso))
        return false;

    const std::optional<QDate> inicio = Ajustes::LeerFecha(Ajuste::FechaInicio);
    const std::optional<QDate> final = Ajustes::LeerFecha(Ajuste::FechaFinal);
    const std::optional<quint8> iva = Ajustes::LeerByte(Ajuste::IVA);
    const std::optional<quint8> cuantoIva = Ajustes::LeerByte(Ajuste::CuantoIVA);
    const std::optional<quint8> negociacion = Ajustes::LeerByte(Ajuste::Negociacion);
    if (!inicio || !final || !iva || !cuantoIva || !negociacion) {
        Notificar(TipoAviso::Critico,
                  QStringLiteral("No se han podido leer los ajustes de Tarimetro, ni siquiera "
                                 "después de restablecer sus valores iniciales.\n"
                                 "Compruebe que se puede escribir en el archivo \"%1\".\n\n"
                                 "El programa no puede iniciarse.")
                      .arg(Rutas::ArchivoAjustes()));
        return false;
    }
    Tarifas::IVA = *iva;
    Tarifas::CuantoIVA = *cuantoIva;
    Tarifas::Negociacion = *negociacion;
    Tarifas::Tarifa = Ajustes::Leer(Ajuste::Tarifa);
    m_LargoArranque = inicio->daysTo(*final);

    if (!reparacion.PrimeraVez && !reparacion.Claves.isEmpty() &&
        !Notificar(TipoAviso::Informacion,
                   QStringLiteral("Algunos ajustes guardados no se podían leer y se han "
                                  "restablecido a sus valores iniciales:\n%1")
                       .arg(reparacion.Claves.join(QStringLiteral(", ")))))
        return false;

    // The single-instance lock is held by now: no other meter is rewriting them.
    ArchivoLlamadas::QuitarTemporales(Rutas::ArchivoLlamadas());
    ArchivoLlamadas::QuitarTemporales(Rutas::ArchivoAntiguas());

    // Before anything can replace "antiguas.rdl": at the first start with a history it joins it.
    const Historial::Resultado historial =
        Historial::Arrancar(Rutas::ArchivoAntiguas(), inicio, final);
    if (!historial.Correcta && !Notificar(TipoAviso::Critico, historial.Motivo))
        return false;

    // Before the rollover: a call left on disk belongs to the period it started in. When an
    // unfinished rollover has already copied the log, appending to it now would keep it from
    // being emptied (it no longer matches the copy): the call joins the copy afterwards.
    const ResultadoDe<std::optional<DiarioRenovacion>> diario = DiarioRenovacion::Leer();
    const bool yaCopiadas = diario.Valor && diario.Valor->Copiar &&
                            diario.Valor->Hecho == DiarioRenovacion::Paso::Copiada;
    bool conRegistro = habiaRegistro;
    if (!yaCopiadas && !RecuperarLlamadas(Rutas::ArchivoLlamadas(), conRegistro))
        return false;
    if (!RenovarPeriodo(hoy, *inicio, *final, conRegistro))
        return false;
    if (yaCopiadas && !RecuperarLlamadas(Rutas::ArchivoAntiguas(), conRegistro))
        return false;
    if (m_EstadoContador == Estado::Terminado)
        return false;
    m_EstadoContador = Estado::Reposo;
    return true;
}

bool Contador::RecuperarLlamadas(const QString& registro, bool& habiaRegistro)
{
    const QString noAceptar = Ajustes::Leer(Ajuste::NoAceptar);
    QList<RespaldoLlamada::Recuperacion> recuperadas = RespaldoLlamada::Recuperar(
        QFileInfo(Rutas::ArchivoLlamadas()).absolutePath(), registro, noAceptar);
    // A call the data folder could not take waited in the session's folder.
    const QString reserva = Rutas::CarpetaReserva();
    if (!reserva.isEmpty())
        recuperadas += RespaldoLlamada::Recuperar(reserva, registro, noAceptar);
    for (const RespaldoLlamada::Recuperacion& recuperada : recuperadas) {
        // The log now holds a call of the period, even if start-up had to create it.
        if (recuperada.Estado == RespaldoLlamada::Recuperacion::Desenlace::Guardada)
            habiaRegistro = true;
    }
    for (const RespaldoLlamada::Recuperacion& recuperada : recuperadas) {
        if (!recuperada.Mensaje.isEmpty() &&
            !Notificar(recuperada.EsError() ? TipoAviso::Critico : TipoAviso::Informacion,
                       recuperada.Mensaje))
            return false;
    }
    return true;
}

bool Contador::RenovarPeriodo(QDate hoy, QDate inicio, QDate final, bool habiaRegistro)
{
    const ResultadoDe<std::optional<DiarioRenovacion>> diario = DiarioRenovacion::Leer();
    if (!diario.Correcta) {
        if (!Notificar(TipoAviso::Critico,
                       QStringLiteral("No se ha podido leer el archivo \"%1\", que guarda un "
                                      "cambio de periodo sin terminar: %2\n"
                                      "Se descarta, y el periodo se comprueba de nuevo.")
                           .arg(DiarioRenovacion::Ruta(), diario.Motivo)))
            return false;
        // Left, it would be refused at every start: it goes, or nothing is changed.
        if (const Resultado borrado = DiarioRenovacion::Borrar(); !borrado.Correcta)
            return Notificar(TipoAviso::Critico,
                             QStringLiteral("No se ha podido borrar el archivo \"%1\": %2\n"
                                            "El periodo y el registro de llamadas se conservan "
                                            "tal como estaban.")
                                 .arg(DiarioRenovacion::Ruta(), borrado.Motivo));
    }
    if (diario.Valor) {
        // A rollover the program could not finish: it goes on where it was left.
        m_LargoArranque = diario.Valor->Largo;
        return ContinuarRenovacion(*diario.Valor);
    }

    const std::optional<Renovacion::Periodo> nuevo =
        Renovacion::PeriodoSiguiente(inicio, final, hoy);
    if (!nuevo)
        return true;
    DiarioRenovacion decidida;
    decidida.Inicio = nuevo->Inicio;
    decidida.Final = nuevo->Final;
    decidida.Largo = inicio.daysTo(final);
    // With no log to copy, "antiguas.rdl" keeps the period it holds.
    decidida.Copiar = habiaRegistro;
    // A journal that failed is not there (the old file stays whole), or is whole but not yet
    // sure to be on disk: the next start goes on with it then, and nothing has changed yet.
    if (const Resultado escrito = decidida.Escribir(); !escrito.Correcta) {
        return Notificar(
            TipoAviso::Critico,
            QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido preparar el "
                           "cambio de periodo en el archivo \"%1\": %2\n\n"
                           "El periodo y el registro de llamadas se conservan tal como estaban; "
                           "se intentará de nuevo al iniciar Tarimetro otra vez.")
                .arg(DiarioRenovacion::Ruta(), escrito.Motivo));
    }
    return ContinuarRenovacion(decidida);
}

bool Contador::AplazarRenovacion(const QString& texto)
{
    // The journal stays as it is: the next start goes on from its step, and nothing is lost
    // meanwhile, the ended period's calls being in "llamadas.rdl" until it is emptied.
    return Notificar(TipoAviso::Critico,
                     texto + QStringLiteral("\n\nEl cambio de periodo se terminará al iniciar "
                                            "Tarimetro otra vez."));
}

bool Contador::ContinuarRenovacion(DiarioRenovacion diario)
{
    const QString llamadas = Rutas::ArchivoLlamadas();
    const QString antiguas = Rutas::ArchivoAntiguas();
    if (diario.Hecho == DiarioRenovacion::Paso::Decidida) {
        if (Interrumpida(PasoRenovacion::Aviso))
            return false;
        // Ending while the message waits leaves the journal: the next start shows it again.
        if (!Notificar(
                TipoAviso::Informacion,
                QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo.")))
            return false;

        // The end first: should the start fail, the period stays ended no more, and the logs
        // are not moved twice.
        if (Interrumpida(PasoRenovacion::FechaFinal))
            return false;
        bool guardado = Ajustes::EscribirFecha(Ajuste::FechaFinal, diario.Final);
        if (guardado) {
            if (Interrumpida(PasoRenovacion::FechaInicio))
                return false;
            guardado = Ajustes::EscribirFecha(Ajuste::FechaInicio, diario.Inicio);
        }
        // A write that failed may still have changed the file: only the journal knows.
        if (!guardado)
            return AplazarRenovacion(
                QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido guardar "
                               "el nuevo periodo en el archivo \"%1\".\n"
                               "El registro de llamadas se conserva tal como estaba.")
                    .arg(Rutas::ArchivoAjustes()));

        bool seguir = true;
        if (!CopiarConcluido(diario, seguir))
            return seguir;

        if (Interrumpida(PasoRenovacion::Marca))
            return false;
        diario.Hecho = DiarioRenovacion::Paso::Copiada;
        // Without the mark an interruption after emptying would copy the empty log over the
        // one just set aside: the log is not emptied.
        if (const Resultado marcado = diario.Escribir(); !marcado.Correcta)
            return AplazarRenovacion(
                QStringLiteral("No se ha podido terminar el cambio de periodo en el "
                               "archivo \"%1\": %2\n\n"
                               "Las llamadas del periodo concluido siguen en \"%3\".")
                    .arg(DiarioRenovacion::Ruta(), marcado.Motivo, llamadas));
    } else if (!diario.Copiar) {
        return CerrarRenovacion();
    }

    if (Interrumpida(PasoRenovacion::Vaciado))
        return false;
    // The log still begins with the calls set aside (emptied otherwise): only they go, and
    // calls stored after them, by a session whose emptying failed, stay.
    const ResultadoDe<Llamadas> restantes = LlamadasTrasCopia(llamadas, antiguas);
    if (!restantes.Correcta)
        return CerrarRenovacion();
    const ArchivoLlamadas::Escritura vaciado =
        restantes.Valor.isEmpty() ? ArchivoLlamadas::Vaciar(llamadas)
                                  : ArchivoLlamadas::Escribir(llamadas, restantes.Valor);
    if (!vaciado.Correcta)
        return AplazarRenovacion(
            QStringLiteral("No se ha podido vaciar el archivo \"%1\":\n%2\n\n"
                           "Las llamadas del periodo concluido están a salvo en \"%3\".")
                .arg(llamadas, vaciado.Motivo, antiguas));
    return CerrarRenovacion();
}

bool Contador::CopiarConcluido(const DiarioRenovacion& diario, bool& seguir)
{
    if (!diario.Copiar)
        return true;
    const QString llamadas = Rutas::ArchivoLlamadas();
    const QString antiguas = Rutas::ArchivoAntiguas();
    // The history first: one not made yet takes in the "antiguas.rdl" about to be replaced.
    // Done again after an interruption, it replaces its own copy: no period is doubled.
    if (Interrumpida(PasoRenovacion::Historial)) {
        seguir = false;
        return false;
    }
    const std::optional<qint32> pesetas = Ajustes::LeerNumero(Ajuste::Presupuesto);
    const Historial::Guardado guardado =
        Historial::GuardarPeriodo(llamadas, diario.InicioConcluido(), diario.FinalConcluido(),
                                  pesetas && *pesetas > 0 ? pesetas : std::nullopt);
    if (!guardado.Correcta) {
        // Emptying the log now would lose the calls of the period that has ended.
        seguir = AplazarRenovacion(
            QStringLiteral("No se han podido guardar las llamadas del periodo concluido en el "
                           "historial, \"%1\":\n%2\n\nLas llamadas se conservan en \"%3\".")
                .arg(guardado.Ruta.isEmpty() ? Historial::Carpeta() : guardado.Ruta,
                     guardado.Motivo, llamadas));
        return false;
    }
    if (Interrumpida(PasoRenovacion::Copia)) {
        seguir = false;
        return false;
    }
    const ArchivoLlamadas::Escritura copia = ArchivoLlamadas::Copiar(llamadas, antiguas);
    if (!copia.Correcta) {
        seguir = AplazarRenovacion(
            QStringLiteral("No se han podido copiar las llamadas del periodo concluido en "
                           "\"%1\":\n%2\n\nLas llamadas se conservan en \"%3\".")
                .arg(antiguas, copia.Motivo, llamadas));
        return false;
    }
    return true;
}

bool Contador::CerrarRenovacion()
{
    if (Interrumpida(PasoRenovacion::Cierre))
        return false;
    if (const Resultado borrado = DiarioRenovacion::Borrar(); !borrado.Correcta) {
        return Notificar(TipoAviso::Critico,
                         QStringLiteral("El cambio de periodo ha terminado, pero no se ha podido "
                                        "borrar el archivo \"%1\": %2")
                             .arg(DiarioRenovacion::Ruta(), borrado.Motivo));
    }
    return true;
}

ResultadoDe<Llamadas> Contador::LlamadasTrasCopia(const QString& registro, const QString& copia)
{
    // Both read whole first: neither is a FIFO or a file too large to be a log.
    if (!ArchivoLlamadas::Leer(copia).Correcta || !ArchivoLlamadas::Leer(registro).Correcta)
        return ResultadoDe<Llamadas>::Fallo(QStringLiteral("no se pueden leer"));
    QFile primera(copia);
    QFile segunda(registro);
    if (!primera.open(QIODevice::ReadOnly) || !segunda.open(QIODevice::ReadOnly))
        return ResultadoDe<Llamadas>::Fallo(QStringLiteral("no se pueden leer"));
    const QByteArray antes = primera.read(ArchivoLlamadas::MaximoBytesArchivo);
    const QByteArray ahora = segunda.read(ArchivoLlamadas::MaximoBytesArchivo);
    // What follows must start a line of its own, or the copy's last line has changed.
    if (antes.isEmpty() || !ahora.startsWith(antes) ||
        (ahora.size() > antes.size() && !antes.endsWith('\n')))
        return ResultadoDe<Llamadas>::Fallo(QStringLiteral("ya no empieza por la copia"));
    const ArchivoLlamadas::Lectura despues = ArchivoLlamadas::LeerBytes(ahora.mid(antes.size()));
    if (!despues.Correcta)
        return ResultadoDe<Llamadas>::Fallo(despues.Motivo);
    return ResultadoDe<Llamadas>::Bien(despues.Lista);
}

void Contador::InterrumpirAntesDe(std::optional<PasoRenovacion> paso)
{
    m_Interrupcion = paso;
}

bool Contador::Interrumpida(PasoRenovacion paso)
{
    if (m_Interrupcion != paso)
        return false;
    // As if the program had ended right here: nothing more is done, nothing is tidied.
    m_EstadoContador = Estado::Terminado;
    return true;
}

bool Contador::DeteccionAlArrancar() const
{
    return Ajustes::LeerByte(Ajuste::AutoSINO) == quint8(1);
}

std::optional<double> Contador::ProgresoArranque() const
{
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Ajuste::FechaInicio);
    if (!inicio)
        return std::nullopt;
    return Renovacion::Progreso(*inicio, inicio->addDays(m_LargoArranque), Reloj::Actual().Hoy());
}

std::optional<double> Contador::ProgresoPeriodo()
{
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Ajuste::FechaInicio);
    const std::optional<QDate> final = Ajustes::LeerFecha(Ajuste::FechaFinal);
    if (!inicio || !final)
        return std::nullopt;
    return Renovacion::Progreso(*inicio, *final, Reloj::Actual().Hoy());
}

bool Contador::Notificar(TipoAviso tipo, const QString& texto)
{
    emit Avisar(tipo, texto);
    return m_EstadoContador != Estado::Terminado;
}

// ---------------------------------------------------------------------------
// The module variables

void Contador::RecargarCalculo()
{
    if (const std::optional<quint8> negociacion = Ajustes::LeerByte(Ajuste::Negociacion))
        Tarifas::Negociacion = *negociacion;
    if (const std::optional<quint8> cuantoIVA = Ajustes::LeerByte(Ajuste::CuantoIVA))
        Tarifas::CuantoIVA = *cuantoIVA;
    if (const std::optional<quint8> iva = Ajustes::LeerByte(Ajuste::IVA))
        Tarifas::IVA = *iva;
}

void Contador::PonerCalculo(quint8 iva, quint8 cuantoIVA, quint8 negociacion)
{
    Tarifas::IVA = iva;
    Tarifas::CuantoIVA = cuantoIVA;
    Tarifas::Negociacion = negociacion;
}

void Contador::PonerTarifa(const QString& tarifa)
{
    Tarifas::Tarifa = tarifa;
}

// ---------------------------------------------------------------------------
// Start, tick and stop

void Contador::Iniciar()
{
    const QDateTime ahora = AhoraEntero();
    Tarifas::MomentoInicio = ahora;
    m_EstadoContador = Estado::EnCurso;
    m_Llamada = LlamadaActual();
    m_Llamada.Dia = ahora.date();
    m_Llamada.Inicio = General::SegundosDelDia(ahora.time()) - Tarifas::Negociacion;
    RecargarFestivos();
    m_Llamada.Festivos = m_Festivos;
    ComprobarFranja(ahora, true);
    m_Llamada.AvisoImporte = true;
    if (Ajustes::LeerInterruptor(Ajuste::AlertaSINO)) {
        const std::optional<qint16> minutos = Ajustes::LeerEntero16(Ajuste::Periodo2);
        if (minutos && *minutos > 0) {
            m_Llamada.IntervaloAlerta = qint64(*minutos) * 60;
            m_Llamada.SiguienteAlerta = m_Llamada.IntervaloAlerta;
            m_Llamada.SonidoAlerta = Ajustes::Leer(Ajuste::AlertaSonido);
        }
    }

    // On disk from its first second, so that a crash does not take the call with it.
    m_Respaldo = std::make_unique<RespaldoLlamada>(
        QFileInfo(Rutas::ArchivoLlamadas()).absolutePath(), Rutas::CarpetaReserva());
    m_Protegida = true;
    m_Llamada.InicioMs = ahora.toMSecsSinceEpoch();
    AnotarRespaldo(ahora, m_Llamada.InicioMs);

    if (Ajustes::LeerInterruptor(Ajuste::InicioSINO))
        emit Sonar(Ajustes::Leer(Ajuste::InicioSonido));
}

void Contador::AnotarRespaldo(const QDateTime& momento, qint64 ms)
{
    Resultado anotado;
    if (m_Respaldo->Activo()) {
        anotado = m_Respaldo->Anotar(ms);
    } else {
        // Not created yet (a full disk): tried again at each tick, from where the call stands.
        RespaldoLlamada::Datos datos;
        datos.Inicio = Tarifas::MomentoInicio;
        datos.Negociacion = Tarifas::Negociacion;
        datos.Tarifa = Tarifas::Tarifa;
        datos.IVA = Tarifas::IVA;
        datos.CuantoIVA = Tarifas::CuantoIVA;
        datos.UltimoTick = momento;
        anotado = m_Respaldo->Comenzar(datos);
    }
    CambiarProteccion(anotado.Correcta, anotado.Motivo);
}

void Contador::CambiarProteccion(bool protegida, const QString& motivo)
{
    if (protegida == m_Protegida)
        return;
    m_Protegida = protegida;
    emit Proteccion(protegida, motivo);
    if (!protegida)
        emit Notificacion(QStringLiteral("Tarimetro"),
                          QStringLiteral("La llamada en curso no se puede guardar en el disco: si "
                                         "Tarimetro termina de repente, se perderá. Se sigue "
                                         "intentando cada segundo.\n%1")
                              .arg(motivo),
                          TipoNotificacion::Respaldo);
}

const Contador::Cifras& Contador::Tick()
{
    if (!EnCurso())
        return m_Cifras;
    CalcularCifras();
    ComprobarImporte();
    ComprobarAlertaPeriodica();
    ComprobarFranja(m_Llamada.UltimoTick, false);
    return m_Cifras;
}

void Contador::ComprobarFranja(const QDateTime& momento, bool alIniciar)
{
    const QString texto =
        alIniciar ? m_AvisoFranja.Iniciar(Ajustes::LeerInterruptor(Ajuste::AvisoFranjaSINO),
                                          Tarifas::Tarifa, momento, m_Llamada.Festivos)
                  : m_AvisoFranja.Tick(momento);
    if (!texto.isEmpty())
        emit Notificacion(QStringLiteral("Tarimetro"), texto, TipoNotificacion::Franja);
}

Tarifas::EstadoLlamada Contador::Calcular(const QDateTime& ahora)
{
    return m_Calculo.Calcular(Tarifas::MomentoInicio, ahora, Tarifas::Negociacion, Tarifas::Tarifa,
                              Tarifas::IVA, Tarifas::CuantoIVA, m_Llamada.Festivos);
}

void Contador::CalcularCifras()
{
    const QDateTime momento = AhoraEntero();
    const Tarifas::EstadoLlamada estado = Calcular(momento);
    // The checkpoint holds the very moment of these figures: a stop there stores the same call.
    // Its milliseconds come from the figures, which hold them: asking the moment would ask
    // the C library for the offset of local time once more.
    const qint64 transcurridos =
        (estado.SegundosLlamada.Diezmilesimas() - qint64(Tarifas::Negociacion) * 10000) / 10;
    AnotarRespaldo(momento, m_Llamada.InicioMs + transcurridos);
    m_Llamada.UltimoTick = momento;
    Tarifas::SegundosLlamada = estado.SegundosLlamada;
    Tarifas::Facturados = estado.Facturados;
    m_Estado = estado;
    m_Llamada.ConCifras = true;

    const qint64 segundos = qBound(qint64(0), estado.SegundosLlamada.RedondeadoAEntero(),
                                   qint64(std::numeric_limits<qint32>::max()));
    m_Cifras.Duracion = General::FormatoHora(static_cast<qint32>(segundos));
    m_Cifras.Pesetas = estado.Coste.TextoFijo();
    m_Cifras.Facturados = QString::number(estado.Mostrados);
    // The euros come from the pesetas as shown, rounded to two decimals.
    m_Cifras.Euros =
        Formatos::FormatoFijo(estado.Coste.RedondeadoADos().ADouble() / PesetasPorEuro) +
        QStringLiteral(" €");
}

void Contador::ComprobarImporte()
{
    // Once fired the alert stays quiet until the next call: no need to read the store.
    if (!m_Llamada.AvisoImporte)
        return;
    const bool sonar = Ajustes::LeerInterruptor(Ajuste::PasoSINO);
    const QString sonido = Ajustes::Leer(Ajuste::PasoSonido);
    const std::optional<qint16> importe = Ajustes::LeerEntero16(Ajuste::Importe);
    // The amount as shown, as the user reads it.
    const std::optional<Dinero> mostrado = Dinero::DesdeTextoLocal(m_Cifras.Pesetas);
    if (!importe || !mostrado)
        return;
    if (*mostrado > Dinero::DesdeEntero(*importe)) {
        m_Llamada.AvisoImporte = false;
        if (sonar) {
            emit Sonar(sonido);
            emit Notificacion(
                QStringLiteral("Tarimetro"),
                QStringLiteral("La llamada ha superado el importe de %1 pesetas: %2 pts.")
                    .arg(QString::number(*importe), m_Cifras.Pesetas),
                TipoNotificacion::Importe);
        }
    }
}

void Contador::ComprobarAlertaPeriodica()
{
    if (m_Llamada.IntervaloAlerta <= 0)
        return;
    const qint64 transcurridos = Tarifas::MomentoInicio.secsTo(AhoraEntero());
    if (transcurridos < m_Llamada.SiguienteAlerta)
        return;
    // One alert however many intervals went by since the last tick.
    m_Llamada.SiguienteAlerta =
        (transcurridos / m_Llamada.IntervaloAlerta + 1) * m_Llamada.IntervaloAlerta;
    if (!m_Llamada.SonidoAlerta.isEmpty())
        emit Sonar(m_Llamada.SonidoAlerta);
}

void Contador::Parar(bool avisos)
{
    if (!EnCurso())
        return;
    const QString noAceptar = Ajustes::Leer(Ajuste::NoAceptar);

    // Stopped before its first tick: its own figures, not those left by the call before.
    if (!m_Llamada.ConCifras)
        CalcularCifras();
    m_EstadoContador = Estado::Reposo;

    if (RegistroLlamada::SeGuarda(m_Estado.SegundosLlamada, noAceptar)) {
        // A checkpoint that could never be written gets a last try, with the call's last tick.
        if (!m_Respaldo->Activo())
            AnotarRespaldo(m_Llamada.UltimoTick, m_Llamada.UltimoTick.toMSecsSinceEpoch());
        m_Pendientes.append(
            RegistroLlamada::Construir(m_Llamada.Dia, m_Llamada.Inicio, m_Estado, Tarifas::Tarifa));
        // Its file waits beside the log until the call is stored, across any end of the
        // program; where it stayed when it could not be set aside, it is found all the same.
        m_ArchivosPendientes.append(m_Respaldo->Apartar().Valor);
    } else if (m_Respaldo->Activo()) {
        m_Respaldo->Terminar();
    }
    m_Respaldo.reset();
    CambiarProteccion(true, QString());
    GuardarPendientes(avisos);

    if (avisos && Ajustes::LeerInterruptor(Ajuste::FinalSINO))
        emit Sonar(Ajustes::Leer(Ajuste::FinalSonido));
}

Llamadas Contador::PendientesSinArchivo() const
{
    // What a checkpoint file keeps, the next start stores; the rest would go with the program.
    Llamadas sinArchivo;
    for (qsizetype i = 0; i < m_Pendientes.size(); ++i) {
        const QString archivo = m_ArchivosPendientes.value(i);
        if (archivo.isEmpty() || !QFileInfo::exists(archivo))
            sinArchivo.append(m_Pendientes.at(i));
    }
    return sinArchivo;
}

bool Contador::GuardarPendientes(bool avisos)
{
    const QString ruta = Rutas::ArchivoLlamadas();
    while (!m_Pendientes.isEmpty()) {
        const ArchivoLlamadas::Escritura escritura =
            ArchivoLlamadas::Anadir(ruta, m_Pendientes.first());
        if (!escritura.Correcta) {
            if (avisos) {
                const bool una = m_Pendientes.size() == 1;
                const QString cabecera =
                    una ? QStringLiteral("No se ha podido guardar la llamada en el archivo \"%1\"")
                        : QStringLiteral(
                              "No se han podido guardar %2 llamadas en el archivo \"%1\"")
                              .arg(ruta)
                              .arg(m_Pendientes.size());
                // Only what a file keeps outlives the program: nothing else is promised.
                const QString conserva =
                    !PendientesSinArchivo().isEmpty()
                        ? (una ? QStringLiteral("Tarimetro la conserva mientras siga funcionando y "
                                                "volverá a intentarlo al terminar la próxima "
                                                "llamada; si sale del programa antes, se perderá.")
                               : QStringLiteral("Tarimetro las conserva mientras siga funcionando "
                                                "y volverá a intentarlo al terminar la próxima "
                                                "llamada; si sale del programa antes, se "
                                                "perderán."))
                        : (una ? QStringLiteral("Tarimetro la conserva y volverá a intentarlo al "
                                                "terminar la próxima llamada.")
                               : QStringLiteral("Tarimetro las conserva y volverá a intentarlo al "
                                                "terminar la próxima llamada."));
                Notificar(TipoAviso::Critico, QStringLiteral("%1:\n%2\n\n%3")
                                                  .arg(una ? cabecera.arg(ruta) : cabecera,
                                                       escritura.Motivo, conserva));
            }
            return false;
        }
        m_Pendientes.removeFirst();
        // Only now: a crash before this leaves a file the next start finds already stored.
        const Resultado quitado = RespaldoLlamada::Quitar(m_ArchivosPendientes.takeFirst());
        if (!quitado.Correcta)
            qWarning("%s", qPrintable(quitado.Motivo));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Leaving

QList<Contador::Pregunta> Contador::PreguntasDeSalida()
{
    QList<Pregunta> preguntas;
    if (EnCurso()) {
        preguntas.append(
            {QStringLiteral("En estos momentos tiene lugar una llamada, si sale del programa,\r\n"
                            "dicha llamada no quedará almacenada en la base de datos.\r\n"
                            "¿Esta seguro de que desea salir?"),
             // Enter must not throw the metered call away.
             false});
    }
    if (!m_Pendientes.isEmpty() && !GuardarPendientes(false)) {
        preguntas.append(
            {!PendientesSinArchivo().isEmpty()
                 ? QStringLiteral("Hay llamadas que todavía no se han podido guardar en el archivo "
                                  "\"%1\"; si sale del programa se perderán.\r\n"
                                  "¿Esta seguro de que desea salir?")
                       .arg(Rutas::ArchivoLlamadas())
                 : QStringLiteral("Hay llamadas que todavía no se han podido guardar en el archivo "
                                  "\"%1\"; si sale del programa podrían perderse.\r\n"
                                  "¿Esta seguro de que desea salir?")
                       .arg(Rutas::ArchivoLlamadas()),
             false});
    }
    return preguntas;
}

void Contador::Salir()
{
    // The user chose to leave the running call unstored.
    if (EnCurso() && m_Respaldo)
        m_Respaldo->Terminar();
    m_Respaldo.reset();
    m_EstadoContador = Estado::Terminado;
}

Resultado Contador::TerminarSesion()
{
    if (EnCurso())
        Parar(false);
    else
        GuardarPendientes(false);
    m_EstadoContador = Estado::Terminado;
    const Llamadas sinArchivo = PendientesSinArchivo();
    if (sinArchivo.isEmpty())
        return Resultado::Bien();
    QStringList llamadas;
    for (const Llamada& llamada : sinArchivo)
        llamadas << RegistroLlamada::Texto(llamada);
    return Resultado::Fallo(
        QStringLiteral("Tarimetro termina sin haber podido guardar en \"%1\" "
                       "ni conservar en el disco: %2.")
            .arg(Rutas::ArchivoLlamadas(), llamadas.join(QStringLiteral("; "))));
}

// ---------------------------------------------------------------------------
// Notices of the notification area, the band in force and the budget

QString Contador::TextoPrimeraVez()
{
    return QStringLiteral("Tarimetro sigue funcionando en el área de notificación. Haga doble "
                          "clic en su icono para abrir la ventana, o pulse en él con el botón "
                          "derecho para ver sus opciones.");
}

QString Contador::TextoLlamadaTerminada() const
{
    return QStringLiteral("Llamada de %1: %2 pts (%3)")
        .arg(m_Cifras.Duracion, m_Cifras.Pesetas, m_Cifras.Euros);
}

void Contador::RecargarFestivos()
{
    m_Festivos = Ajustes::LeerInterruptor(Ajuste::FestivosSINO);
}

QString Contador::TextoFranja(const QDateTime& ahora) const
{
    const FranjaVigente::Estado estado =
        EnCurso() ? FranjaVigente::Calcular(Tarifas::Tarifa, ahora, m_Llamada.Festivos,
                                            Tarifas::MomentoInicio, Tarifas::Negociacion)
                  : FranjaVigente::Calcular(Tarifas::Tarifa, ahora, m_Festivos);
    return FranjaVigente::Texto(estado, ahora);
}

void Contador::ComprobarPresupuesto()
{
    const QDate hoy = Reloj::Actual().Hoy();
    m_DiaPresupuesto = hoy;
    const std::optional<qint32> pesetas = Ajustes::LeerNumero(Ajuste::Presupuesto);
    if (!pesetas || *pesetas <= 0) {
        m_CifrasPresupuesto = Presupuesto::Cifras();
        return;
    }
    const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(Rutas::ArchivoLlamadas());
    if (!lectura.Correcta) {
        // Without the whole log the spend would be too low: better no figures than wrong ones.
        m_CifrasPresupuesto = Presupuesto::Cifras();
        m_CifrasPresupuesto.Hoy = hoy;
        return;
    }
    m_CifrasPresupuesto =
        Presupuesto::Calcular(lectura.Lista, pesetas, Ajustes::LeerFecha(Ajuste::FechaInicio),
                              Ajustes::LeerFecha(Ajuste::FechaFinal), hoy);
    // What was told survives a restart: read from the store once, written back when it changes.
    if (!m_AvisoPresupuestoLeido) {
        m_AvisoPresupuesto =
            AvisoPresupuesto::DesdeMemoria(Ajustes::Leer(Ajuste::PresupuestoAvisado));
        m_AvisoPresupuestoLeido = true;
    }
    const QString antes = m_AvisoPresupuesto.Memoria();
    const AvisoPresupuesto::Aviso aviso = m_AvisoPresupuesto.Comprobar(
        m_CifrasPresupuesto, Ajustes::LeerInterruptor(Ajuste::AvisosPresupuestoSINO));
    // A store that refuses it only means the notice may come again at the next start.
    if (m_AvisoPresupuesto.Memoria() != antes &&
        !Ajustes::Escribir(Ajuste::PresupuestoAvisado, m_AvisoPresupuesto.Memoria()))
        qWarning("No se ha podido guardar qué avisos del presupuesto se han dado.");
    if (aviso == AvisoPresupuesto::Aviso::Ninguno)
        return;
    if (Ajustes::LeerInterruptor(Ajuste::PasoSINO))
        emit Sonar(Ajustes::Leer(Ajuste::PasoSonido));
    emit Notificacion(QStringLiteral("Tarimetro"),
                      AvisoPresupuesto::Texto(aviso, m_CifrasPresupuesto),
                      TipoNotificacion::Presupuesto);
}

bool Contador::ComprobarDia()
{
    if (Reloj::Actual().Hoy() == m_DiaPresupuesto)
        return false;
    ComprobarPresupuesto();
    return true;
}
