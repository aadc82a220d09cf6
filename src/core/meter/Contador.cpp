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
    if (const std::optional<QString> motivo = Ajustes::ComprobarArchivoAjustes()) {
        Notificar(TipoAviso::Critico, *motivo);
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
    QString motivo;
    const std::optional<DiarioRenovacion> diario = DiarioRenovacion::Leer(motivo);
    const bool yaCopiadas =
        diario && diario->Copiar && diario->Hecho == DiarioRenovacion::Paso::Copiada;
    bool conRegistro = habiaRegistro;
    if (!yaCopiadas && !RecuperarLlamadas(Rutas::ArchivoLlamadas(), conRegistro))
        return false;
    if (!RenovarPeriodo(hoy, *inicio, *final, conRegistro))
        return false;
    return !yaCopiadas || RecuperarLlamadas(Rutas::ArchivoAntiguas(), conRegistro);
}

bool Contador::RecuperarLlamadas(const QString& registro, bool& habiaRegistro)
{
    const QList<RespaldoLlamada::Recuperacion> recuperadas =
        RespaldoLlamada::Recuperar(QFileInfo(Rutas::ArchivoLlamadas()).absolutePath(), registro,
                                   Ajustes::Leer(Ajuste::NoAceptar));
    for (const RespaldoLlamada::Recuperacion& recuperada : recuperadas) {
        // The log now holds a call of the period, even if start-up had to create it.
        if (recuperada.Estado == RespaldoLlamada::Recuperacion::Resultado::Guardada)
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
    QString motivo;
    std::optional<DiarioRenovacion> diario = DiarioRenovacion::Leer(motivo);
    if (!diario && !motivo.isEmpty()) {
        if (!Notificar(TipoAviso::Critico,
                       QStringLiteral("No se ha podido leer el archivo \"%1\", que guarda un "
                                      "cambio de periodo sin terminar: %2\n"
                                      "Se descarta, y el periodo se comprueba de nuevo.")
                           .arg(DiarioRenovacion::Ruta(), motivo)))
            return false;
        DiarioRenovacion::Borrar(motivo);
    }
    if (diario) {
        // A rollover the program could not finish: it goes on where it was left.
        m_LargoArranque = diario->Largo;
        return ContinuarRenovacion(*diario);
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
    if (!decidida.Escribir(motivo)) {
        return Notificar(
            TipoAviso::Critico,
            QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido preparar el "
                           "cambio de periodo en el archivo \"%1\": %2\n\n"
                           "El periodo y el registro de llamadas se conservan tal como estaban; "
                           "se intentará de nuevo al iniciar Tarimetro otra vez.")
                .arg(DiarioRenovacion::Ruta(), motivo));
    }
    return ContinuarRenovacion(decidida);
}

bool Contador::ContinuarRenovacion(DiarioRenovacion diario)
{
    const QString llamadas = Rutas::ArchivoLlamadas();
    const QString antiguas = Rutas::ArchivoAntiguas();
    QString motivo;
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
        if (!guardado) {
            DiarioRenovacion::Borrar(motivo);
            return Notificar(
                TipoAviso::Critico,
                QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido guardar "
                               "el nuevo periodo en el archivo \"%1\".\n"
                               "El registro de llamadas se conserva tal como estaba.")
                    .arg(Rutas::ArchivoAjustes()));
        }

        if (Interrumpida(PasoRenovacion::Copia))
            return false;
        const ArchivoLlamadas::Escritura copia = diario.Copiar
                                                     ? ArchivoLlamadas::Copiar(llamadas, antiguas)
                                                     : ArchivoLlamadas::Escritura{};
        if (diario.Copiar && !copia.Correcta && QFileInfo(llamadas).size() > 0) {
            // Emptying the log now would lose the calls of the period that has ended.
            DiarioRenovacion::Borrar(motivo);
            return Notificar(
                TipoAviso::Critico,
                QStringLiteral("No se han podido copiar las llamadas del periodo concluido en "
                               "\"%1\":\n%2\n\nLas llamadas se conservan en \"%3\".")
                    .arg(antiguas, copia.Motivo, llamadas));
        }

        if (Interrumpida(PasoRenovacion::Marca))
            return false;
        diario.Hecho = DiarioRenovacion::Paso::Copiada;
        if (!diario.Escribir(motivo)) {
            // Without the mark an interruption after emptying would copy the empty log over
            // the one just set aside: the log is left as it is.
            DiarioRenovacion::Borrar(motivo);
            return Notificar(TipoAviso::Critico,
                             QStringLiteral("No se ha podido terminar el cambio de periodo en el "
                                            "archivo \"%1\": %2\n\n"
                                            "Las llamadas del periodo concluido siguen en \"%3\".")
                                 .arg(DiarioRenovacion::Ruta(), motivo, llamadas));
        }
    } else if (!diario.Copiar || !MismoContenido(llamadas, antiguas)) {
        // Set aside, and the log holds something else by now (emptied, or new calls after a
        // journal that could not be removed): there is nothing left to empty.
        return CerrarRenovacion();
    }

    if (Interrumpida(PasoRenovacion::Vaciado))
        return false;
    const ArchivoLlamadas::Escritura vaciado = ArchivoLlamadas::Vaciar(llamadas);
    if (!vaciado.Correcta) {
        DiarioRenovacion::Borrar(motivo);
        return Notificar(TipoAviso::Critico,
                         QStringLiteral("No se ha podido vaciar el archivo \"%1\":\n%2")
                             .arg(llamadas, vaciado.Motivo));
    }
    return CerrarRenovacion();
}

bool Contador::CerrarRenovacion()
{
    if (Interrumpida(PasoRenovacion::Cierre))
        return false;
    QString motivo;
    if (!DiarioRenovacion::Borrar(motivo)) {
        return Notificar(TipoAviso::Critico,
                         QStringLiteral("El cambio de periodo ha terminado, pero no se ha podido "
                                        "borrar el archivo \"%1\": %2")
                             .arg(DiarioRenovacion::Ruta(), motivo));
    }
    return true;
}

bool Contador::MismoContenido(const QString& una, const QString& otra)
{
    QFile primera(una);
    QFile segunda(otra);
    if (!primera.open(QIODevice::ReadOnly) || !segunda.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = primera.readAll();
    return !bytes.isEmpty() && bytes == segunda.readAll();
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
    m_Terminando = true;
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
    return !m_Terminando;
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
    m_DiaLlamada = ahora.date();
    m_InicioLlamada = General::SegundosDelDia(ahora.time()) - Tarifas::Negociacion;
    m_EnCurso = true;
    RecargarFestivos();
    m_FestivosLlamada = m_Festivos;
    ComprobarFranja(ahora, true);

    m_AvisoImporte = true;
    m_HayCifras = false;
    m_IntervaloAlerta = 0;
    if (Ajustes::LeerInterruptor(Ajuste::AlertaSINO)) {
        const std::optional<qint16> minutos = Ajustes::LeerEntero16(Ajuste::Periodo2);
        if (minutos && *minutos > 0) {
            m_IntervaloAlerta = qint64(*minutos) * 60;
            m_SiguienteAlerta = m_IntervaloAlerta;
            m_SonidoAlerta = Ajustes::Leer(Ajuste::AlertaSonido);
        }
    }

    // On disk from its first second, so that a crash does not take the call with it.
    m_Respaldo =
        std::make_unique<RespaldoLlamada>(QFileInfo(Rutas::ArchivoLlamadas()).absolutePath());
    RespaldoLlamada::Datos datos;
    datos.Inicio = ahora;
    datos.Negociacion = Tarifas::Negociacion;
    datos.Tarifa = Tarifas::Tarifa;
    datos.IVA = Tarifas::IVA;
    datos.CuantoIVA = Tarifas::CuantoIVA;
    datos.UltimoTick = ahora;
    m_ConRespaldo = m_Respaldo->Comenzar(datos);
    if (!m_ConRespaldo)
        qWarning("%s", qPrintable(m_Respaldo->Motivo()));

    if (Ajustes::LeerInterruptor(Ajuste::InicioSINO))
        emit Sonar(Ajustes::Leer(Ajuste::InicioSonido));
}

const Contador::Cifras& Contador::Tick()
{
    if (!m_EnCurso)
        return m_Cifras;
    CalcularCifras();
    ComprobarImporte();
    ComprobarAlertaPeriodica();
    ComprobarFranja(AhoraEntero(), false);
    return m_Cifras;
}

void Contador::ComprobarFranja(const QDateTime& momento, bool alIniciar)
{
    const QString texto =
        alIniciar ? m_AvisoFranja.Iniciar(Ajustes::LeerInterruptor(Ajuste::AvisoFranjaSINO),
                                          Tarifas::Tarifa, momento, m_FestivosLlamada)
                  : m_AvisoFranja.Tick(momento);
    if (!texto.isEmpty())
        emit Notificacion(QStringLiteral("Tarimetro"), texto);
}

Tarifas::EstadoLlamada Contador::Calcular(const QDateTime& ahora)
{
    return m_Calculo.Calcular(Tarifas::MomentoInicio, ahora, Tarifas::Negociacion, Tarifas::Tarifa,
                              Tarifas::IVA, Tarifas::CuantoIVA, m_FestivosLlamada);
}

void Contador::CalcularCifras()
{
    const QDateTime momento = AhoraEntero();
    const Tarifas::EstadoLlamada estado = Calcular(momento);
    // The checkpoint holds the very moment of these figures: a stop there stores the same call.
    if (m_ConRespaldo)
        m_Respaldo->Anotar(momento);
    Tarifas::SegundosLlamada = estado.SegundosLlamada;
    Tarifas::Facturados = estado.Facturados;
    m_Estado = estado;
    m_HayCifras = true;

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
    if (!m_AvisoImporte)
        return;
    const bool sonar = Ajustes::LeerInterruptor(Ajuste::PasoSINO);
    const QString sonido = Ajustes::Leer(Ajuste::PasoSonido);
    const std::optional<qint16> importe = Ajustes::LeerEntero16(Ajuste::Importe);
    // The amount as shown, as the user reads it.
    const std::optional<Dinero> mostrado = Dinero::DesdeTextoLocal(m_Cifras.Pesetas);
    if (!importe || !mostrado)
        return;
    if (*mostrado > Dinero::DesdeEntero(*importe)) {
        m_AvisoImporte = false;
        if (sonar) {
            emit Sonar(sonido);
            emit Notificacion(
                QStringLiteral("Tarimetro"),
                QStringLiteral("La llamada ha superado el importe de %1 pesetas: %2 pts.")
                    .arg(QString::number(*importe), m_Cifras.Pesetas));
        }
    }
}

void Contador::ComprobarAlertaPeriodica()
{
    if (m_IntervaloAlerta <= 0)
        return;
    const qint64 transcurridos = Tarifas::MomentoInicio.secsTo(AhoraEntero());
    if (transcurridos < m_SiguienteAlerta)
        return;
    // One alert however many intervals went by since the last tick.
    m_SiguienteAlerta = (transcurridos / m_IntervaloAlerta + 1) * m_IntervaloAlerta;
    if (!m_SonidoAlerta.isEmpty())
        emit Sonar(m_SonidoAlerta);
}

void Contador::Parar(bool avisos)
{
    if (!m_EnCurso)
        return;
    const QString noAceptar = Ajustes::Leer(Ajuste::NoAceptar);
    m_EnCurso = false;

    // Stopped before its first tick: its own figures, not those left by the call before.
    if (!m_HayCifras)
        CalcularCifras();

    if (RegistroLlamada::SeGuarda(m_Estado.SegundosLlamada, noAceptar)) {
        m_Pendientes.append(
            RegistroLlamada::Construir(m_DiaLlamada, m_InicioLlamada, m_Estado, Tarifas::Tarifa));
        // Its file waits beside the log until the call is stored, across any end of the program.
        m_ArchivosPendientes.append(m_ConRespaldo ? m_Respaldo->Apartar() : QString());
    } else if (m_ConRespaldo) {
        m_Respaldo->Terminar();
    }
    m_Respaldo.reset();
    m_ConRespaldo = false;
    GuardarPendientes(avisos);

    if (avisos && Ajustes::LeerInterruptor(Ajuste::FinalSINO))
        emit Sonar(Ajustes::Leer(Ajuste::FinalSonido));
}

bool Contador::GuardarPendientes(bool avisos)
{
    const QString ruta = Rutas::ArchivoLlamadas();
    while (!m_Pendientes.isEmpty()) {
        const ArchivoLlamadas::Escritura escritura =
            ArchivoLlamadas::Anadir(ruta, m_Pendientes.first());
        if (!escritura.Correcta) {
            if (avisos) {
                const QString cuales = m_Pendientes.size() == 1
                                           ? QStringLiteral("la llamada")
                                           : QStringLiteral("%1 llamadas").arg(m_Pendientes.size());
                Notificar(TipoAviso::Critico,
                          QStringLiteral("No se ha podido guardar %1 en el archivo \"%2\":\n%3\n\n"
                                         "Tarimetro la conserva y volverá a intentarlo al terminar "
                                         "la próxima llamada.")
                              .arg(cuales, ruta, escritura.Motivo));
            }
            return false;
        }
        m_Pendientes.removeFirst();
        // Only now: a crash before this leaves a file the next start finds already stored.
        const QString archivo = m_ArchivosPendientes.takeFirst();
        if (!archivo.isEmpty())
            QFile::remove(archivo);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Leaving

QList<Contador::Pregunta> Contador::PreguntasDeSalida()
{
    QList<Pregunta> preguntas;
    if (m_EnCurso) {
        preguntas.append(
            {QStringLiteral("En estos momentos tiene lugar una llamada, si sale del programa,\r\n"
                            "dicha llamada no quedará almacenada en la base de datos.\r\n"
                            "¿Esta seguro de que desea salir?"),
             // Enter must not throw the metered call away.
             false});
    }
    if (!m_Pendientes.isEmpty() && !GuardarPendientes(false)) {
        preguntas.append(
            {QStringLiteral("Hay llamadas que todavía no se han podido guardar en el archivo "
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
    if (m_EnCurso && m_ConRespaldo)
        m_Respaldo->Terminar();
    m_Respaldo.reset();
    m_ConRespaldo = false;
    m_EnCurso = false;
    m_Terminando = true;
}

void Contador::TerminarSesion()
{
    if (m_EnCurso)
        Parar(false);
    else
        GuardarPendientes(false);
    m_Terminando = true;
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
        m_EnCurso ? FranjaVigente::Calcular(Tarifas::Tarifa, ahora, m_FestivosLlamada,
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
                      AvisoPresupuesto::Texto(aviso, m_CifrasPresupuesto));
}

bool Contador::ComprobarDia()
{
    if (Reloj::Actual().Hoy() == m_DiaPresupuesto)
        return false;
    ComprobarPresupuesto();
    return true;
}
