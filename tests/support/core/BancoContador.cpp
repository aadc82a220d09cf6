// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/BancoContador.h"

#include "support/core/AyudaLlamadas.h"

#include "common/Rutas.h"
#include "meter/RespaldoLlamada.h"

#include <QDir>
#include <QTest>

BancoPrueba::BancoPrueba(const QDateTime& ahora)
    : Reloj(ahora)
{}

void BancoPrueba::AjustarEn(QDate hoy, const Ajustes::Valores& ajustes)
{
    // The defaults go first, so that the given settings replace them and not the other way round.
    QVERIFY(Ajustes::ValoresPorDefecto(hoy));
    QVERIFY(Ajustes::EscribirVarios(ajustes).empty());
}

QByteArray BancoPrueba::Leer(const QString& ruta)
{
    return AyudaLlamadas::ContenidoOAusente(ruta);
}

void BancoPrueba::EscribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QVERIFY(AyudaLlamadas::EscribirBytes(ruta, bytes));
}

QByteArray BancoPrueba::Registro() const
{
    return Leer(Rutas::ArchivoLlamadas());
}

QString BancoPrueba::Respaldo(const QString& sufijo)
{
    // Without a suffix this is the checkpoint itself; with one, a file beside it whose name begins
    // the same.
    return QDir(Rutas::CarpetaDatos()).filePath(RespaldoLlamada::NombreArchivo + sufijo);
}

QStringList BancoPrueba::Restos()
{
    // The pattern matches the checkpoint's own name too. System and Hidden widen the listing, so
    // that special files such as broken links are not missed.
    return QDir(Rutas::CarpetaDatos())
        .entryList({RespaldoLlamada::NombreArchivo + QLatin1Char('*')},
                   QDir::Files | QDir::System | QDir::Hidden);
}

BancoContador::BancoContador(const QDateTime& ahora)
    : BancoPrueba(ahora)
{
    Nuevo();
}

void BancoContador::Nuevo()
{
    // The start-up was given a reference to the old meter, so it must go before that meter is
    // replaced.
    Arrancador.reset();
    Medidor = std::make_unique<Contador>();
    Arrancador = std::make_unique<Arranque>(*Medidor);
    // The connections end with the meter that emits, so they are made again for each new one. The
    // lists belong to the bench and keep growing across meters.
    QObject::connect(Medidor.get(), &Contador::Avisar,
                     [this](Contador::TipoAviso tipo, const QString& texto) {
                         Avisos.append({tipo, texto});
                     });
    QObject::connect(Medidor.get(), &Contador::Sonar,
                     [this](const QString& archivo) { Sonidos.append(archivo); });
    QObject::connect(Medidor.get(), &Contador::Notificacion,
                     [this](const QString& titulo, const QString& texto) {
                         Notificaciones.append(titulo + QLatin1Char('|') + texto);
                     });
}

bool BancoContador::Rearrancar(const QDateTime& cuando)
{
    // The meter dies before the clock moves, so it cannot see the new time. Sonidos and
    // Notificaciones are not cleared, unlike Avisos.
    Matar();
    Reloj.Poner(cuando);
    Avisos.clear();
    Nuevo();
    return Arrancador->Arrancar();
}

void BancoContador::Segundos(int n)
{
    for (int i = 0; i < n; ++i) {
        // The clock moves before the tick, so the meter finds the new second: Segundos(3) ticks at
        // +1, +2 and +3.
        Reloj.Avanzar(1);
        Medidor->Tick();
    }
}

void BancoContador::Llamada(int segundos)
{
    // The call is left running, with the clock at its last second.
    Medidor->Iniciar();
    Segundos(segundos);
}

int BancoContador::AvisosDe(Contador::TipoAviso tipo) const
{
    int n = 0;
    for (const AvisoDado& aviso : Avisos)
        n += aviso.Tipo == tipo ? 1 : 0;
    return n;
}

bool BancoContador::Avisado(Contador::TipoAviso tipo, const QString& texto) const
{
    for (const AvisoDado& aviso : Avisos) {
        // A partial match is enough, so an empty texto accepts any notice of that kind.
        if (aviso.Tipo == tipo && aviso.Texto.contains(texto))
            return true;
    }
    return false;
}
