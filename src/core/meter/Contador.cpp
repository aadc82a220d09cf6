// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Contador.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Formatos.h"
#include "common/General.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "meter/RegistroLlamada.h"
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

bool Contador::Notificar(TipoAviso tipo, const QString& texto)
{
    emit Avisar(tipo, texto);
    return m_EstadoContador != Estado::Terminado;
}

void Contador::Arrancado()
{
    if (m_EstadoContador == Estado::Arrancando)
        m_EstadoContador = Estado::Reposo;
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
    m_AjustesImporte.Leidos = false;
    m_AjustesImporte.Archivo = QFile::encodeName(Rutas::ArchivoAjustes());
    if (Ajustes::LeerInterruptor(Ajuste::AlertaSINO)) {
        // 0 minutes, or none readable: no interval to alert at.
        const qint64 minutos = Ajustes::LeerAcotado(Ajuste::Periodo2).value_or(0);
        if (minutos > 0) {
            m_Llamada.IntervaloAlerta = minutos * 60;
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

    // The ticks count the call into the budget's figures of the last check: taken afresh
    // only when the settings changed since (one look at the file, not one a second).
    m_CifrasConLlamada = Presupuesto::Cifras();
    if (!m_AjustesPresupuesto.Leidos || Ajustes::SelloArchivo() != m_AjustesPresupuesto.Sello)
        ComprobarPresupuesto();
}

void Contador::SonarInicio()
{
    if (EnCurso() && Ajustes::LeerInterruptor(Ajuste::InicioSINO))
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
    ComprobarPresupuestoEnCurso();
    ComprobarAlertaPeriodica();
    ComprobarFranja(m_Llamada.UltimoTick, false);
    return m_Cifras;
}

void Contador::ComprobarPresupuestoEnCurso()
{
    if (!m_CifrasPresupuesto.Activo)
        return;
    // The amount as it will be stored, to the céntimo: it changes less often than each second.
    const Dinero importe = m_Estado.Coste.RedondeadoADos();
    if (m_CifrasConLlamada.Activo &&
        m_CifrasConLlamada.Gastado == m_CifrasPresupuesto.Gastado + importe)
        return;
    m_CifrasConLlamada = Presupuesto::ConLlamada(m_CifrasPresupuesto, importe);
    ++m_RevisionPresupuesto;
    const int antes = m_AvisoPresupuesto.Nivel();
    const AvisoPresupuesto::Aviso aviso =
        m_AvisoPresupuesto.ComprobarMarcas(m_CifrasConLlamada, m_AjustesPresupuesto.Parciales);
    if (m_AvisoPresupuesto.Nivel() != antes || aviso != AvisoPresupuesto::Aviso::Ninguno)
        AvisarPresupuesto(aviso, m_CifrasConLlamada, m_AvisoPresupuesto.Nivel() != antes);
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
    m_Cifras.Euros = Formatos::FormatoEscalado(estado.Coste.RedondeadoADos().CentimosDeEuro(), 2) +
                     QStringLiteral(" €");
}

void Contador::ComprobarImporte()
{
    // Once fired the alert stays quiet until the next call: no need to read the store.
    if (!m_Llamada.AvisoImporte)
        return;
    AjustesImporte& vigentes = m_AjustesImporte;
    if (const Ajustes::Sello sello = Ajustes::SelloArchivo(vigentes.Archivo);
        !vigentes.Leidos || sello != vigentes.Sello) {
        vigentes.Sello = sello;
        vigentes.Leidos = true;
        vigentes.Sonar = Ajustes::LeerInterruptor(Ajuste::PasoSINO);
        vigentes.Sonido = Ajustes::Leer(Ajuste::PasoSonido);
        vigentes.Importe = Ajustes::LeerAcotado(Ajuste::Importe);
    }
    const bool sonar = vigentes.Sonar;
    const QString& sonido = vigentes.Sonido;
    const std::optional<qint64>& importe = vigentes.Importe;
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
        // A file that cannot be removed is met at the next start, which does not store a call
        // too short to keep and removes the file then.
        (void)m_Respaldo->Terminar();
    }
    m_Respaldo.reset();
    CambiarProteccion(true, QString());
    // What is not stored stays kept (told, with avisos) for a later try.
    (void)GuardarPendientes(avisos);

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
    // A file that cannot be removed is met at the next start, which stores the call: more is
    // kept than was asked, nothing is lost.
    if (EnCurso() && m_Respaldo)
        (void)m_Respaldo->Terminar();
    m_Respaldo.reset();
    m_EstadoContador = Estado::Terminado;
}

Resultado Contador::TerminarSesion()
{
    if (EnCurso())
        Parar(false);
    else
        (void)GuardarPendientes(false); // what it leaves unstored is answered below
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
    ++m_RevisionPresupuesto;
    m_CifrasConLlamada = Presupuesto::Cifras();
    AjustesPresupuesto& ajustes = m_AjustesPresupuesto;
    ajustes.Sello = Ajustes::SelloArchivo();
    ajustes.Leidos = true;
    // 0, or none readable: no budget.
    const qint64 pesetas = Ajustes::LeerAcotado(Ajuste::Presupuesto).value_or(0);
    if (pesetas == 0) {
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
    ajustes.Parciales = Ajustes::LeerInterruptor(Ajuste::AvisosPresupuestoSINO);
    ajustes.Sonar = Ajustes::LeerInterruptor(Ajuste::PasoSINO);
    ajustes.Sonido = Ajustes::Leer(Ajuste::PasoSonido);
    // The calls kept until the log takes them were spent all the same: without them a mark
    // told during a call that could not be stored would be told again once it is.
    m_CifrasPresupuesto = Presupuesto::Calcular(
        lectura.Lista + m_Pendientes, static_cast<qint32>(pesetas),
        Ajustes::LeerFecha(Ajuste::FechaInicio), Ajustes::LeerFecha(Ajuste::FechaFinal), hoy);
    // A call that runs counts with its amount so far, as its ticks count it: its stop, once it
    // is stored, then finds the marks it passed told already.
    if (EnCurso() && m_Llamada.ConCifras)
        m_CifrasConLlamada =
            Presupuesto::ConLlamada(m_CifrasPresupuesto, m_Estado.Coste.RedondeadoADos());
    const Presupuesto::Cifras& cifras = CifrasPresupuesto();
    // What was told survives a restart: read from the store once, written back when it changes.
    if (!m_AvisoPresupuestoLeido) {
        m_AvisoPresupuesto =
            AvisoPresupuesto::DesdeMemoria(Ajustes::Leer(Ajuste::PresupuestoAvisado));
        m_AvisoPresupuestoLeido = true;
    }
    const QString antes = m_AvisoPresupuesto.Memoria();
    const AvisoPresupuesto::Aviso aviso = m_AvisoPresupuesto.Comprobar(cifras, ajustes.Parciales);
    AvisarPresupuesto(aviso, cifras, m_AvisoPresupuesto.Memoria() != antes);
}

void Contador::AvisarPresupuesto(AvisoPresupuesto::Aviso aviso, const Presupuesto::Cifras& cifras,
                                 bool guardar)
{
    if (guardar) {
        // A store that refuses it only means the notice may come again at the next start.
        if (!Ajustes::Escribir(Ajuste::PresupuestoAvisado, m_AvisoPresupuesto.Memoria()).Correcta)
            qWarning("No se ha podido guardar qué avisos del presupuesto se han dado.");
        // The meter's own write is no change of the settings to look at again.
        m_AjustesPresupuesto.Sello = Ajustes::SelloArchivo();
    }
    if (aviso == AvisoPresupuesto::Aviso::Ninguno)
        return;
    if (m_AjustesPresupuesto.Sonar)
        emit Sonar(m_AjustesPresupuesto.Sonido);
    emit Notificacion(QStringLiteral("Tarimetro"), AvisoPresupuesto::Texto(aviso, cifras),
                      TipoNotificacion::Presupuesto);
}

bool Contador::ComprobarDia()
{
    // Before the first check there is no day to have changed: that check is start-up's, once
    // the notification area has the icon that shows its notices.
    if (!m_DiaPresupuesto.isValid() || Reloj::Actual().Hoy() == m_DiaPresupuesto)
        return false;
    ComprobarPresupuesto();
    return true;
}
