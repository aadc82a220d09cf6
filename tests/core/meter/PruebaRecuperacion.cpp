// SPDX-License-Identifier: GPL-3.0-or-later
// A running call that outlives the program: the meter keeps it on disk while it runs, and the
// next start stores it. "Crash" is the meter destroyed mid-call without a stop, which leaves
// the disk exactly as a kill -9 would (the checkpoint is written straight to its descriptor).
#include "support/core/AyudaLlamadas.h"
#include "support/core/BancoContador.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"

#include "common/Rutas.h"
#include "disk/ErroresInyectados.h"
#include "meter/Arranque.h"
#include "meter/Contador.h"
#include "meter/DiarioRenovacion.h"
#include "meter/RespaldoLlamada.h"
#include "settings/Ajustes.h"
#include "settings/ClavesAjustes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>

#include <memory>

namespace {

using Banco = BancoContador;

using Tipo = Contador::TipoAviso;

const QDate Sabado(1999, 5, 22);
const QDate Martes(1999, 5, 25);

/** What a meter that was not killed stores for the same call: the line a recovery must match. */
QByteArray LineaDeUnaParada(const QDateTime& inicio, int segundos, const Ajustes::Valores& ajustes)
{
    Banco banco(inicio);
    banco.Ajustar(ajustes);
    if (!banco.Arrancador->Arrancar())
        return "<no arranca>";
    banco.Llamada(segundos);
    banco.Medidor->Parar(false);
    return banco.Registro();
}

} // namespace

class PruebaRecuperacion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanup() { ErroresInyectados::Quitar(); }

    void recuperadaConNegociacion()
    {
        // 20 s of negotiation: the recovered call is as long, and costs as much, as a stop
        // would have stored it.
        const Ajustes::Valores ajustes = {{Ajuste::Negociacion, "20"}};
        const QDateTime inicio(Martes, QTime(10, 0));
        const QByteArray esperada = LineaDeUnaParada(inicio, 60, ajustes);
        QVERIFY2(esperada.startsWith("#1999-05-25#,#09:59:40#,#00:01:20#,"), esperada);
        Banco banco(inicio);
        banco.Ajustar(ajustes);
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Llamada(60);
        QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(11, 0))));
        QCOMPARE(banco.Registro(), esperada);
    }

    void respaldoEnLaCarpetaDeSesion()
    {
        // The data folder refuses the checkpoint and the log refuses the call: the call waits
        // in the session's own folder, so that SIGTERM does not take it, and the next start
        // stores it from there.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QSignalSpy proteccion(banco.Medidor.get(), &Contador::Proteccion);
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Creacion, ENOSPC,
                                    Banco::Respaldo());
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Escritura, ENOSPC,
                                    QStringLiteral("/llamadas.rdl"));
        banco.Llamada(30);
        QCOMPARE(proteccion.count(), 0);
        QVERIFY(banco.Medidor->Protegida());
        const QString reserva =
            QDir(Rutas::CarpetaReserva()).filePath(RespaldoLlamada::NombreArchivo);
        QVERIFY(QFile::exists(reserva));
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Medidor->Pendientes().size(), 1);
        QVERIFY2(banco.Avisado(Tipo::Critico, QStringLiteral("la conserva y volverá a intentarlo")),
                 qPrintable(banco.Avisos.value(0).Texto));
        QVERIFY(banco.Medidor->TerminarSesion().Correcta);

        ErroresInyectados::Quitar();
        QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(11, 0))));
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:30#,0,11.4,\"Metropolitana\"\r\n"));
        QVERIFY(QDir(Rutas::CarpetaReserva()).entryList(QDir::Files).isEmpty());
    }

    void sinRespaldoPosible()
    {
        // Neither folder takes the checkpoint: the user knows at once (no box during the call),
        // it is tried again each second, nothing promises to keep the call, and at the
        // session's end the call that nothing keeps is named.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QSignalSpy proteccion(banco.Medidor.get(), &Contador::Proteccion);
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Creacion, ENOSPC,
                                    RespaldoLlamada::NombreArchivo);
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Escritura, ENOSPC,
                                    QStringLiteral("/llamadas.rdl"));
        banco.Medidor->Iniciar();
        QCOMPARE(proteccion.count(), 1);
        QCOMPARE(proteccion.at(0).at(0).toBool(), false);
        QVERIFY(!proteccion.at(0).at(1).toString().isEmpty());
        QVERIFY(banco.Avisos.isEmpty());
        QCOMPARE(banco.Notificaciones.size(), 1);
        QVERIFY2(banco.Notificaciones.first().contains(QStringLiteral("se perderá")),
                 qPrintable(banco.Notificaciones.first()));
        banco.Segundos(30);
        QCOMPARE(proteccion.count(), 1);
        QVERIFY(!banco.Medidor->Protegida());
        QVERIFY(Banco::Restos().isEmpty());

        banco.Medidor->Parar(true);
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QVERIFY2(banco.Avisado(Tipo::Critico, QStringLiteral("se perderá")),
                 qPrintable(banco.Avisos.value(0).Texto));
        QVERIFY(!banco.Avisado(Tipo::Critico, QStringLiteral("la conserva y volverá")));
        const Resultado fin = banco.Medidor->TerminarSesion();
        QVERIFY(!fin.Correcta);
        QVERIFY2(fin.Motivo.contains(QStringLiteral("10:00:00")) &&
                     fin.Motivo.contains(QStringLiteral("00:00:30")),
                 qPrintable(fin.Motivo));
    }

    void avisoDeVariasLlamadasPendientes()
    {
        // Two calls the log refuses: the notice speaks of both, in the plural.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QDir().mkpath(Rutas::ArchivoLlamadas()));
        banco.Llamada(30);
        banco.Medidor->Parar(true);
        QVERIFY(banco.Avisado(Tipo::Critico, QStringLiteral("No se ha podido guardar la llamada")));
        QVERIFY(banco.Avisado(Tipo::Critico, QStringLiteral("Tarimetro la conserva")));
        banco.Avisos.clear();
        banco.Reloj.Avanzar(60);
        banco.Llamada(40);
        banco.Medidor->Parar(true);
        QVERIFY2(
            banco.Avisado(Tipo::Critico, QStringLiteral("No se han podido guardar 2 llamadas")),
            qPrintable(banco.Avisos.value(0).Texto));
        QVERIFY(banco.Avisado(Tipo::Critico, QStringLiteral("Tarimetro las conserva")));
    }

    void respaldoQueLlegaTarde()
    {
        // Refused at the start and at the first tick, taken at the second: protected again,
        // with the call's own start.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QSignalSpy proteccion(banco.Medidor.get(), &Contador::Proteccion);
        // Each try asks the data folder, then the session's.
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Creacion, ENOSPC,
                                    RespaldoLlamada::NombreArchivo, 1, 4);
        banco.Medidor->Iniciar();
        banco.Segundos(1);
        QVERIFY(!banco.Medidor->Protegida());
        banco.Segundos(1);
        QVERIFY(banco.Medidor->Protegida());
        QCOMPARE(proteccion.count(), 2);
        QCOMPARE(proteccion.at(1).at(0).toBool(), true);
        const ResultadoDe<RespaldoLlamada::Datos> datos =
            RespaldoLlamada::Decodificar(Banco::Leer(Banco::Respaldo()));
        QVERIFY2(datos.Correcta, qPrintable(datos.Motivo));
        QCOMPARE(datos.Valor.Inicio, QDateTime(Martes, QTime(10, 0)));
        QCOMPARE(datos.Valor.UltimoTick, QDateTime(Martes, QTime(10, 0, 2)));
    }

    void respaldoQueFallaDuranteLaLlamada()
    {
        // The minute's flush fails: told at a tick after it, the call goes on, and the flush is
        // asked again each second until the disk takes it.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QSignalSpy proteccion(banco.Medidor.get(), &Contador::Proteccion);
        banco.Medidor->Iniciar();
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Sincronizacion, EIO,
                                    RespaldoLlamada::NombreArchivo);
        banco.Segundos(60);
        // The flush runs on its own thread: ticks of the same second until it has failed.
        QTRY_VERIFY((banco.Medidor->Tick(), !banco.Medidor->Protegida()));
        QCOMPARE(proteccion.count(), 1);
        QCOMPARE(banco.Notificaciones.size(), 1);
        ErroresInyectados::Quitar();
        QTRY_VERIFY((banco.Segundos(1), banco.Medidor->Protegida()));
        banco.Medidor->Parar(true);
        QCOMPARE(banco.Registro().count("\r\n"), 1);
        QVERIFY(Banco::Restos().isEmpty());
    }

    void respaldoMientrasDuraLaLlamada()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Llamada(30);
        QCOMPARE(Banco::Restos(), QStringList{RespaldoLlamada::NombreArchivo});
        const ResultadoDe<RespaldoLlamada::Datos> datos =
            RespaldoLlamada::Decodificar(Banco::Leer(Banco::Respaldo()));
        QVERIFY2(datos.Correcta, qPrintable(datos.Motivo));
        QCOMPARE(datos.Valor.Inicio, QDateTime(Martes, QTime(10, 0)));
        QCOMPARE(datos.Valor.UltimoTick, QDateTime(Martes, QTime(10, 0, 30)));
        banco.Medidor->Parar(false);
        QVERIFY(Banco::Restos().isEmpty());
        QCOMPARE(banco.Registro().count("\r\n"), 1);
    }

    void recuperadaTrasMedianoche()
    {
        // Interprovincial from Saturday 23:59:30 into Sunday, killed after 60 s.
        const Ajustes::Valores ajustes = {{Ajuste::Negociacion, "0"},
                                          {Ajuste::Tarifa, "Interprovincial"}};
        const QDateTime inicio(Sabado, QTime(23, 59, 30));
        const QByteArray esperada = LineaDeUnaParada(inicio, 60, ajustes);
        QVERIFY2(esperada.startsWith("#1999-05-22#,#23:59:30#,#00:01:00#,60,"), esperada);

        Banco banco(inicio);
        banco.Ajustar(ajustes);
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Llamada(60);
        QVERIFY(banco.Rearrancar(QDateTime(Sabado.addDays(1), QTime(9, 0))));
        QCOMPARE(banco.Registro(), esperada);
        QVERIFY(Banco::Restos().isEmpty());
        QCOMPARE(banco.Avisos.size(), 1);
        QCOMPARE(banco.Avisos[0].Tipo, Tipo::Informacion);
        QVERIFY2(banco.Avisos[0].Texto.contains(QStringLiteral("00:01:00")),
                 qPrintable(banco.Avisos[0].Texto));
        QVERIFY2(banco.Avisos[0].Texto.contains(QStringLiteral("23:59:30")),
                 qPrintable(banco.Avisos[0].Texto));
        // Started once more: nothing left to recover, nothing stored twice.
        QVERIFY(banco.Rearrancar(QDateTime(Sabado.addDays(1), QTime(9, 5))));
        QCOMPARE(banco.Registro(), esperada);
        QVERIFY(banco.Avisos.isEmpty());
    }

    void recuperadaAntesDeLaRenovacion_data()
    {
        QTest::addColumn<bool>("habiaLlamadas");
        QTest::newRow("con otras llamadas en el registro") << true;
        // Start-up creates the log it finds missing; the recovered call still goes with the period.
        QTest::newRow("sin registro") << false;
    }

    void recuperadaAntesDeLaRenovacion()
    {
        QFETCH(bool, habiaLlamadas);
        const Ajustes::Valores ajustes = {{Ajuste::Negociacion, "0"},
                                          {Ajuste::FechaInicio, "1/3/1999"},
                                          {Ajuste::FechaFinal, "31/3/1999"}};
        const QDateTime inicio(QDate(1999, 3, 31), QTime(23, 58));
        const QByteArray recuperada = LineaDeUnaParada(inicio, 90, ajustes);
        QVERIFY(recuperada.startsWith("#1999-03-31#,#23:58:00#,#00:01:30#"));
        const QByteArray otra = "#1999-03-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";

        Banco banco(inicio);
        banco.Ajustar(ajustes);
        QVERIFY(banco.Arrancador->Arrancar());
        if (habiaLlamadas)
            Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), otra);
        else
            QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        banco.Llamada(90);
        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 2), QTime(9, 0))));

        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), (habiaLlamadas ? otra : "") + recuperada);
        QCOMPARE(banco.Registro(), QByteArray());
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
        QCOMPARE(banco.AvisosDe(Tipo::Informacion), 2);
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
        QVERIFY(Banco::Restos().isEmpty());
    }

    void recuperadaTrasUnaRenovacionInterrumpida()
    {
        // The last start was cut short after copying the ended period's log, and a call of that
        // period waits on disk: it joins the copy, and the log is still emptied.
        const Ajustes::Valores ajustes = {{Ajuste::Negociacion, "0"},
                                          {Ajuste::FechaInicio, "1/3/1999"},
                                          {Ajuste::FechaFinal, "31/3/1999"}};
        const QDateTime inicio(QDate(1999, 3, 31), QTime(22, 0));
        const QByteArray recuperada = LineaDeUnaParada(inicio, 90, ajustes);
        const QByteArray otra = "#1999-03-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";

        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar(ajustes);
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), otra);
        banco.Arrancador->InterrumpirAntesDe(DiarioRenovacion::Paso::Vaciado);
        QVERIFY(!banco.Arrancador->Arrancar());
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), otra);
        QCOMPARE(banco.Registro(), otra);
        Banco::EscribirArchivo(
            Banco::Respaldo(QStringLiteral(".pendiente")),
            RespaldoLlamada::Codificar(
                {inicio, 0, QStringLiteral("Metropolitana"), *Ajustes::LeerByte(Ajuste::IVA),
                 *Ajustes::LeerByte(Ajuste::CuantoIVA), inicio.addSecs(90)}));

        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 2), QTime(9, 5))));
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), otra + recuperada);
        QCOMPARE(banco.Registro(), QByteArray());
        QVERIFY(Banco::Restos().isEmpty());
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
    }

    void respaldoDanado_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("vacío") << QByteArray();
        QTest::newRow("cortado") << QByteArray("TARIMETRO-LLAMADA-1;9250");
        QByteArray cambiado =
            RespaldoLlamada::Codificar({QDateTime(Martes, QTime(10, 0)), 0, "Metropolitana", 1, 16,
                                        QDateTime(Martes, QTime(10, 5))});
        cambiado[25] = cambiado[25] == '9' ? '8' : '9';
        QTest::newRow("una cifra cambiada") << cambiado;
    }

    void respaldoDanado()
    {
        QFETCH(QByteArray, bytes);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        const QByteArray antes = "#1999-05-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), antes);
        Banco::EscribirArchivo(Banco::Respaldo(), bytes);

        // Start-up goes on; the user is told, and the file is kept aside as it was.
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.Avisos.size(), 1);
        QCOMPARE(banco.Avisos[0].Tipo, Tipo::Critico);
        QVERIFY2(banco.Avisos[0].Texto.contains(QStringLiteral(".danada")),
                 qPrintable(banco.Avisos[0].Texto));
        QCOMPARE(Banco::Restos(), QStringList{RespaldoLlamada::NombreArchivo + ".danada"});
        QCOMPARE(Banco::Leer(Banco::Respaldo(QStringLiteral(".danada"))), bytes);
        QCOMPARE(banco.Registro(), antes);
        // And the next call gets a checkpoint of its own.
        banco.Llamada(20);
        banco.Medidor->Parar(false);
        QCOMPARE(banco.Registro().count("\r\n"), 2);
        QCOMPARE(Banco::Leer(Banco::Respaldo(QStringLiteral(".danada"))), bytes);
    }

    void muertoTrasGuardar_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::newRow("la llamada en curso") << QString();
        QTest::newRow("una llamada que esperaba") << QStringLiteral(".pendiente");
    }

    void muertoTrasGuardar()
    {
        // Killed between the append and the removal of the file: stored once, never twice.
        QFETCH(QString, archivo);
        const Ajustes::Valores ajustes = {{Ajuste::Negociacion, "0"}};
        const QDateTime inicio(Martes, QTime(10, 0));
        Banco banco(inicio);
        banco.Ajustar(ajustes);
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Llamada(75);
        const QByteArray respaldo = Banco::Leer(Banco::Respaldo());
        banco.Medidor->Parar(false);
        const QByteArray guardada = banco.Registro();
        QCOMPARE(guardada.count("\r\n"), 1);
        Banco::EscribirArchivo(Banco::Respaldo(archivo), respaldo);

        QVERIFY(banco.Rearrancar(inicio.addSecs(3600)));
        QCOMPARE(banco.Registro(), guardada);
        QVERIFY(Banco::Restos().isEmpty());
    }

    void sinGuardarHastaElProximoArranque()
    {
        // A folder in the place of the log: it cannot be appended to, not even by root.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QDir().mkpath(Rutas::ArchivoLlamadas()));
        banco.Llamada(30);
        banco.Medidor->Parar(false);
        QCOMPARE(banco.Medidor->Pendientes().size(), 1);
        QCOMPARE(Banco::Restos(), QStringList{RespaldoLlamada::NombreArchivo + ".pendiente"});

        // A second call that cannot be stored either, then SIGTERM: both files stay.
        banco.Reloj.Avanzar(60);
        banco.Llamada(40);
        // Both are kept in a file of their own: nothing is lost, so the end tells no failure.
        QVERIFY(banco.Medidor->TerminarSesion().Correcta);
        QCOMPARE(Banco::Restos().size(), 2);

        // Started while the log still refuses them: told, and the files still stay.
        QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(11, 0))));
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 2);
        QCOMPARE(Banco::Restos().size(), 2);

        QVERIFY(QDir(Rutas::ArchivoLlamadas()).removeRecursively());
        QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(12, 0))));
        QCOMPARE(banco.AvisosDe(Tipo::Informacion), 2);
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
        QCOMPARE(banco.Registro(),
                 QByteArray("#1999-05-25#,#10:00:00#,#00:00:30#,0,11.4,\"Metropolitana\"\r\n"
                            "#1999-05-25#,#10:01:30#,#00:00:40#,0,11.4,\"Metropolitana\"\r\n"));
        QVERIFY(Banco::Restos().isEmpty());
    }

    void sinGuardarHastaLaProximaLlamada()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        QVERIFY(QDir().mkpath(Rutas::ArchivoLlamadas()));
        banco.Llamada(30);
        banco.Medidor->Parar(false);
        QCOMPARE(Banco::Restos().size(), 1);

        QVERIFY(QDir(Rutas::ArchivoLlamadas()).removeRecursively());
        banco.Reloj.Avanzar(60);
        banco.Llamada(40);
        // The new call has a file of its own beside the one that waits.
        QCOMPARE(Banco::Restos().size(), 2);
        banco.Medidor->Parar(false);
        QVERIFY(banco.Medidor->Pendientes().isEmpty());
        QVERIFY(Banco::Restos().isEmpty());
        QCOMPARE(banco.Registro().count("\r\n"), 2);
        // Nothing for the next start to store again.
        QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(12, 0))));
        QCOMPARE(banco.Registro().count("\r\n"), 2);
        QVERIFY(banco.Avisos.isEmpty());
    }

    void demasiadoCorta_data()
    {
        QTest::addColumn<bool>("matado");
        QTest::newRow("parada") << false;
        QTest::newRow("matado durante la llamada") << true;
    }

    void demasiadoCorta()
    {
        // Not longer than NoAceptar: not stored, and its file goes, at the stop or the next start.
        QFETCH(bool, matado);
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}, {Ajuste::NoAceptar, "15"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Llamada(15);
        QCOMPARE(Banco::Restos().size(), 1);
        if (matado)
            QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(11, 0))));
        else
            banco.Medidor->Parar(false);
        QVERIFY(Banco::Restos().isEmpty());
        QCOMPARE(banco.Registro(), QByteArray());
        QVERIFY(banco.Avisos.isEmpty());
    }

    void salirSinGuardar()
    {
        // The user answered that the running call is to be dropped: it does not come back.
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar({{Ajuste::Negociacion, "0"}});
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Llamada(30);
        banco.Medidor->Salir();
        QVERIFY(Banco::Restos().isEmpty());
        QVERIFY(banco.Rearrancar(QDateTime(Martes, QTime(11, 0))));
        QCOMPARE(banco.Registro(), QByteArray());
    }

    void temporalesDeUnaReescrituraMatada()
    {
        Banco banco(QDateTime(Martes, QTime(10, 0)));
        banco.Ajustar();
        const QDir datos(Rutas::CarpetaDatos());
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas() + ".AbCdEf", "#1999-05-10#,#10:0");
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas() + ".ghIJkl", "");
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas() + ".copia", "mía");
        QVERIFY(banco.Arrancador->Arrancar());
        QVERIFY(!QFile::exists(Rutas::ArchivoLlamadas() + ".AbCdEf"));
        QVERIFY(!QFile::exists(Rutas::ArchivoAntiguas() + ".ghIJkl"));
        QCOMPARE(Banco::Leer(Rutas::ArchivoLlamadas() + ".copia"), QByteArray("mía"));
    }
};

QTEST_GUILESS_MAIN(PruebaRecuperacion)
#include "PruebaRecuperacion.moc"
