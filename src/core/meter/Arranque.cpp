// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Arranque.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Reloj.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "meter/Renovacion.h"
#include "meter/RespaldoLlamada.h"
#include "settings/Ajustes.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Tipo = Contador::TipoAviso;

} // namespace

Arranque::Arranque(Contador& contador)
    : m_Contador(contador)
{}

Arranque::Avance Arranque::Comunicar(Tipo tipo, const QString& texto, const Resultado& hecho)
{
    return {m_Contador.Notificar(tipo, texto), hecho};
}

Arranque::Avance Arranque::Fallar(const QString& texto)
{
    // Start-up stops here whether or not the meter is ending meanwhile.
    (void)m_Contador.Notificar(Tipo::Critico, texto);
    return Avance::Para(Resultado::Fallo(texto));
}

bool Arranque::Arrancar()
{
    const QDate hoy = Reloj::Actual().Hoy();
    // The repair creates a missing log; a rollover must still know it was missing.
    bool conRegistro = QFileInfo::exists(Rutas::ArchivoLlamadas());
    if (!LeerAjustes(hoy).Seguir)
        return false;

    // The single-instance lock is held by now: no other meter is rewriting them.
    ArchivoLlamadas::QuitarTemporales(Rutas::ArchivoLlamadas());
    ArchivoLlamadas::QuitarTemporales(Rutas::ArchivoAntiguas());

    // Before anything can replace "antiguas.rdl": at the first start with a history it joins it.
    const Historial::Resultado historial =
        Historial::Arrancar(Rutas::ArchivoAntiguas(), m_Inicio, m_Final);
    if (!historial.Correcta && !Comunicar(Tipo::Critico, historial.Motivo, historial).Seguir)
        return false;

    // Before the rollover: a call left on disk belongs to the period it started in. When an
    // unfinished rollover has already copied the log, appending to it now would keep it from
    // being emptied (it no longer matches the copy): the call joins the copy afterwards.
    const ResultadoDe<std::optional<DiarioRenovacion>> diario = DiarioRenovacion::Leer();
    const bool yaCopiadas =
        diario.Valor && diario.Valor->Copiar && diario.Valor->Hecho == Paso::Copiada;
    if (!yaCopiadas && !RecuperarLlamadas(Rutas::ArchivoLlamadas(), conRegistro).Seguir)
        return false;
    // A rollover that failed has told why, and its journal has the next start finish it.
    if (!RenovarPeriodo(hoy, conRegistro).Seguir)
        return false;
    if (yaCopiadas && !RecuperarLlamadas(Rutas::ArchivoAntiguas(), conRegistro).Seguir)
        return false;
    if (m_Contador.Terminando())
        return false;
    m_Contador.Arrancado();
    return true;
}

Arranque::Avance Arranque::LeerAjustes(QDate hoy)
{
    // A settings "file" that is a FIFO or a device could hang or be destroyed by a write.
    if (const Resultado archivo = Ajustes::ComprobarArchivoAjustes(); !archivo.Correcta)
        return Fallar(archivo.Motivo);
    const Ajustes::Reparacion reparacion = Ajustes::RepararAjustes(hoy);
    m_PrimeraVez = reparacion.PrimeraVez;
    if (!reparacion.Aviso.isEmpty()) {
        const Avance avisado = Comunicar(Tipo::Informacion, reparacion.Aviso);
        if (!avisado.Seguir)
            return avisado;
    }

    const QStringList leidos =
        Ajustes::LeerVarios({Ajuste::FechaInicio, Ajuste::FechaFinal, Ajuste::IVA,
                             Ajuste::CuantoIVA, Ajuste::Negociacion, Ajuste::Tarifa});
    const std::optional<QDate> inicio = Ajustes::ConvertirFecha(leidos.at(0));
    const std::optional<QDate> final = Ajustes::ConvertirFecha(leidos.at(1));
    const std::optional<quint8> iva = Ajustes::ConvertirByte(leidos.at(2));
    const std::optional<quint8> cuantoIva = Ajustes::ConvertirByte(leidos.at(3));
    const std::optional<quint8> negociacion = Ajustes::ConvertirByte(leidos.at(4));
    if (!inicio || !final || !iva || !cuantoIva || !negociacion)
        return Fallar(QStringLiteral("No se han podido leer los ajustes de Tarimetro, ni siquiera "
                                     "después de restablecer sus valores iniciales.\n"
                                     "Compruebe que se puede escribir en el archivo \"%1\".\n\n"
                                     "El programa no puede iniciarse.")
                          .arg(Rutas::ArchivoAjustes()));
    m_Contador.PonerCalculo(*iva, *cuantoIva, *negociacion);
    m_Contador.PonerTarifa(leidos.at(5));
    m_Inicio = *inicio;
    m_Final = *final;
    m_LargoArranque = inicio->daysTo(*final);

    if (!reparacion.PrimeraVez && !reparacion.Claves.isEmpty())
        return Comunicar(Tipo::Informacion,
                         QStringLiteral("Algunos ajustes guardados no se podían leer y se han "
                                        "restablecido a sus valores iniciales:\n%1")
                             .arg(reparacion.Claves.join(QStringLiteral(", "))));
    return Avance::Sigue();
}

Arranque::Avance Arranque::RecuperarLlamadas(const QString& registro, bool& conRegistro)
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
            conRegistro = true;
    }
    for (const RespaldoLlamada::Recuperacion& recuperada : recuperadas) {
        if (recuperada.Mensaje.isEmpty())
            continue;
        const Avance avisado =
            Comunicar(recuperada.EsError() ? Tipo::Critico : Tipo::Informacion, recuperada.Mensaje);
        if (!avisado.Seguir)
            return avisado;
    }
    return Avance::Sigue();
}

Arranque::Avance Arranque::RenovarPeriodo(QDate hoy, bool conRegistro)
{
    const ResultadoDe<std::optional<DiarioRenovacion>> leido = DiarioRenovacion::Leer();
    if (!leido.Correcta) {
        const Avance avisado = Comunicar(
            Tipo::Critico, QStringLiteral("No se ha podido leer el archivo \"%1\", que guarda un "
                                          "cambio de periodo sin terminar: %2\n"
                                          "Se descarta, y el periodo se comprueba de nuevo.")
                               .arg(DiarioRenovacion::Ruta(), leido.Motivo));
        if (!avisado.Seguir)
            return avisado;
        // Left, it would be refused at every start: it goes, or nothing is changed.
        if (const Resultado borrado = DiarioRenovacion::Borrar(); !borrado.Correcta)
            return Comunicar(Tipo::Critico,
                             QStringLiteral("No se ha podido borrar el archivo \"%1\": %2\n"
                                            "El periodo y el registro de llamadas se conservan "
                                            "tal como estaban.")
                                 .arg(DiarioRenovacion::Ruta(), borrado.Motivo),
                             borrado);
    }
    if (leido.Valor) {
        // A rollover the program could not finish: it goes on where it was left.
        DiarioRenovacion diario = *leido.Valor;
        m_LargoArranque = diario.Largo;
        return ContinuarRenovacion(diario, diario.Siguiente());
    }

    const std::optional<Renovacion::Periodo> nuevo =
        Renovacion::PeriodoSiguiente(m_Inicio, m_Final, hoy);
    if (!nuevo)
        return Avance::Sigue();
    DiarioRenovacion decidida;
    decidida.Inicio = nuevo->Inicio;
    decidida.Final = nuevo->Final;
    decidida.Largo = m_Inicio.daysTo(m_Final);
    // With no log to copy, "antiguas.rdl" keeps the period it holds.
    decidida.Copiar = conRegistro;
    return ContinuarRenovacion(decidida, Paso::Decidida);
}

Arranque::Avance Arranque::ContinuarRenovacion(DiarioRenovacion& diario, Paso desde)
{
    for (const DiarioRenovacion::FilaPaso& fila : DiarioRenovacion::Pasos) {
        if (fila.Valor < desde)
            continue;
        // As if the program had ended right here: nothing more is done, nothing is tidied.
        if (m_Interrupcion == fila.Valor)
            return Avance::Para();
        const Avance avance = DarPaso(fila.Valor, diario);
        if (!avance.Seguir || !avance.Hecho.Correcta)
            return avance;
    }
    return Avance::Sigue();
}

Arranque::Avance Arranque::DarPaso(Paso paso, DiarioRenovacion& diario)
{
    switch (paso) {
    case Paso::Decidida:
    case Paso::Copiada:
        return AnotarDiario(diario, paso);
    case Paso::Aviso:
        // Ending while the message waits leaves the journal: the next start shows it again.
        return Comunicar(
            Tipo::Informacion,
            QStringLiteral("Su periodo de llamadas ha concluido, se ha iniciado uno nuevo."));
    case Paso::FechaFinal:
        // The end first: should the start fail, the period stays ended no more, and the logs
        // are not moved twice.
        return GuardarFecha(Ajuste::FechaFinal, diario.Final);
    case Paso::FechaInicio:
        return GuardarFecha(Ajuste::FechaInicio, diario.Inicio);
    case Paso::Historial:
        return GuardarHistorial(diario);
    case Paso::Copia:
        return CopiarConcluido(diario);
    case Paso::Vaciado:
        return VaciarRegistro(diario);
    case Paso::Cierre:
        return CerrarRenovacion();
    }
    // No such step: nothing is done that the table does not name.
    return Avance::Para(Resultado::Fallo(QStringLiteral("paso desconocido")));
}

Arranque::Avance Arranque::AnotarDiario(DiarioRenovacion& diario, Paso hecho)
{
    diario.Hecho = hecho;
    const Resultado escrito = diario.Escribir();
    if (escrito.Correcta)
        return Avance::Sigue();
    if (hecho == Paso::Decidida) {
        // A journal that failed is not there (the old file stays whole), or is whole but not
        // yet sure to be on disk: the next start goes on with it then, and nothing has changed.
        return Comunicar(
            Tipo::Critico,
            QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido preparar el "
                           "cambio de periodo en el archivo \"%1\": %2\n\n"
                           "El periodo y el registro de llamadas se conservan tal como estaban; "
                           "se intentará de nuevo al iniciar Tarimetro otra vez.")
                .arg(DiarioRenovacion::Ruta(), escrito.Motivo),
            escrito);
    }
    // Without the mark an interruption after emptying would copy the empty log over the
    // one just set aside: the log is not emptied.
    return AplazarRenovacion(
        QStringLiteral("No se ha podido terminar el cambio de periodo en el "
                       "archivo \"%1\": %2\n\n"
                       "Las llamadas del periodo concluido siguen en \"%3\".")
            .arg(DiarioRenovacion::Ruta(), escrito.Motivo, Rutas::ArchivoLlamadas()));
}

Arranque::Avance Arranque::GuardarFecha(Ajuste clave, QDate fecha)
{
    if (Ajustes::EscribirFecha(clave, fecha))
        return Avance::Sigue();
    // A write that failed may still have changed the file: only the journal knows.
    return AplazarRenovacion(
        QStringLiteral("Su periodo de llamadas ha concluido, pero no se ha podido guardar "
                       "el nuevo periodo en el archivo \"%1\".\n"
                       "El registro de llamadas se conserva tal como estaba.")
            .arg(Rutas::ArchivoAjustes()));
}

Arranque::Avance Arranque::GuardarHistorial(const DiarioRenovacion& diario)
{
    if (!diario.Copiar)
        return Avance::Sigue();
    // The history first: one not made yet takes in the "antiguas.rdl" about to be replaced.
    // Done again after an interruption, it replaces its own copy: no period is doubled.
    const QString llamadas = Rutas::ArchivoLlamadas();
    // 0 is no budget.
    const qint64 pesetas = Ajustes::LeerAcotado(Ajuste::Presupuesto).value_or(0);
    const Historial::Guardado guardado = Historial::GuardarPeriodo(
        llamadas, diario.InicioConcluido(), diario.FinalConcluido(),
        pesetas > 0 ? std::optional<qint32>(static_cast<qint32>(pesetas)) : std::nullopt);
    if (guardado.Correcta)
        return Avance::Sigue();
    // Emptying the log now would lose the calls of the period that has ended.
    return AplazarRenovacion(
        QStringLiteral("No se han podido guardar las llamadas del periodo concluido en el "
                       "historial, \"%1\":\n%2\n\nLas llamadas se conservan en \"%3\".")
            .arg(guardado.Ruta.isEmpty() ? Historial::Carpeta() : guardado.Ruta, guardado.Motivo,
                 llamadas));
}

Arranque::Avance Arranque::CopiarConcluido(const DiarioRenovacion& diario)
{
    if (!diario.Copiar)
        return Avance::Sigue();
    const QString llamadas = Rutas::ArchivoLlamadas();
    const QString antiguas = Rutas::ArchivoAntiguas();
    const ArchivoLlamadas::Escritura copia = ArchivoLlamadas::Copiar(llamadas, antiguas);
    if (copia.Correcta)
        return Avance::Sigue();
    return AplazarRenovacion(
        QStringLiteral("No se han podido copiar las llamadas del periodo concluido en "
                       "\"%1\":\n%2\n\nLas llamadas se conservan en \"%3\".")
            .arg(antiguas, copia.Motivo, llamadas));
}

Arranque::Avance Arranque::VaciarRegistro(const DiarioRenovacion& diario)
{
    // Nothing was copied: the log holds no call of the ended period.
    if (!diario.Copiar)
        return Avance::Sigue();
    const QString llamadas = Rutas::ArchivoLlamadas();
    const QString antiguas = Rutas::ArchivoAntiguas();
    // The log still begins with the calls set aside (emptied otherwise): only they go, and
    // calls stored after them, by a session whose emptying failed, stay.
    const ResultadoDe<Llamadas> restantes = LlamadasTrasCopia(llamadas, antiguas);
    if (!restantes.Correcta)
        return Avance::Sigue();
    const ArchivoLlamadas::Escritura vaciado =
        restantes.Valor.isEmpty() ? ArchivoLlamadas::Vaciar(llamadas)
                                  : ArchivoLlamadas::Escribir(llamadas, restantes.Valor);
    if (vaciado.Correcta)
        return Avance::Sigue();
    return AplazarRenovacion(
        QStringLiteral("No se ha podido vaciar el archivo \"%1\":\n%2\n\n"
                       "Las llamadas del periodo concluido están a salvo en \"%3\".")
            .arg(llamadas, vaciado.Motivo, antiguas));
}

Arranque::Avance Arranque::CerrarRenovacion()
{
    const Resultado borrado = DiarioRenovacion::Borrar();
    if (borrado.Correcta)
        return Avance::Sigue();
    return Comunicar(Tipo::Critico,
                     QStringLiteral("El cambio de periodo ha terminado, pero no se ha podido "
                                    "borrar el archivo \"%1\": %2")
                         .arg(DiarioRenovacion::Ruta(), borrado.Motivo),
                     borrado);
}

Arranque::Avance Arranque::AplazarRenovacion(const QString& texto)
{
    // The journal stays as it is: the next start goes on from its step, and nothing is lost
    // meanwhile, the ended period's calls being in "llamadas.rdl" until it is emptied.
    return Comunicar(Tipo::Critico,
                     texto + QStringLiteral("\n\nEl cambio de periodo se terminará al iniciar "
                                            "Tarimetro otra vez."),
                     Resultado::Fallo(texto));
}

ResultadoDe<Llamadas> Arranque::LlamadasTrasCopia(const QString& registro, const QString& copia)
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

bool Arranque::DeteccionAlArrancar()
{
    return Ajustes::LeerByte(Ajuste::AutoSINO) == quint8(1);
}

std::optional<double> Arranque::ProgresoArranque() const
{
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Ajuste::FechaInicio);
    if (!inicio)
        return std::nullopt;
    return Renovacion::Progreso(*inicio, inicio->addDays(m_LargoArranque), Reloj::Actual().Hoy());
}

std::optional<double> Arranque::ProgresoPeriodo()
{
    const std::optional<QDate> inicio = Ajustes::LeerFecha(Ajuste::FechaInicio);
    const std::optional<QDate> final = Ajustes::LeerFecha(Ajuste::FechaFinal);
    if (!inicio || !final)
        return std::nullopt;
    return Renovacion::Progreso(*inicio, *final, Reloj::Actual().Hoy());
}

QString Arranque::TextoPrimeraVez()
{
    return QStringLiteral("Tarimetro sigue funcionando en el área de notificación. Haga doble "
                          "clic en su icono para abrir la ventana, o pulse en él con el botón "
                          "derecho para ver sus opciones.");
}
