// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"
#include "calllog/CerrojoRegistro.h"
#include "calllog/ReescrituraLlamadas.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <sys/types.h>

using namespace std::chrono_literals;

namespace {

// The same number goes to the helper's command line and into the expected list, so both follow a
// change here. It must be large enough for the rewriter to print over 100 lines while the calls
// are being appended.
constexpr int Cuantas = 10000;

// The amount of -1 marks the seed: the appending helper numbers its amounts from 1 and the
// rewriting helper edits only the tariff, so this call can still be told apart at the end.
Llamada Semilla()
{
    Llamada llamada;
    llamada.Fecha = ValorFecha::DesdeFecha(QDate(1999, 5, 1));
    llamada.Hora = ValorFecha::DesdeSegundos(3600);
    llamada.Duracion = ValorFecha::DesdeSegundos(10);
    llamada.Segundos = 10;
    llamada.Importe = Dinero::DesdeEntero(-1);
    llamada.Tarifa = QStringLiteral("Metropolitana");
    return llamada;
}

// Gathers output until the text turns up or the process stops running, so a helper that exits
// early ends the wait with false. What is read here is used up: a later read by the caller does
// not see it.
bool Esperar(QProcess& proceso, const QByteArray& linea)
{
    if (!proceso.waitForStarted(10000))
        return false;
    QByteArray salida;
    while (!salida.contains(linea) && proceso.state() == QProcess::Running) {
        proceso.waitForReadyRead(10000);
        salida += proceso.readAllStandardOutput();
    }
    return salida.contains(linea);
}

} // namespace

/** Every writer of a log holds its lock, so that none undoes what another has written. */
class PruebaCerrojoRegistro : public QObject
{
    Q_OBJECT

private slots:
    void UnaReescrituraNoPierdeLoQueOtroAnade()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        // The rewriting helper gives up on an empty log, so one call has to be there before it
        // starts.
        QVERIFY(ArchivoLlamadas::Escribir(ruta, {Semilla()}).Correcta);

        QProcess reescritor;
        reescritor.start(QStringLiteral(AYUDANTE_REGISTRO), {QStringLiteral("reescribir"), ruta});
        // The first finished rewrite is awaited so that the appends start against a rewriter
        // already at work.
        QVERIFY(Esperar(reescritor, "1\n"));
        QProcess anadidor;
        anadidor.start(QStringLiteral(AYUDANTE_REGISTRO),
                       {QStringLiteral("anadir"), ruta, QString::number(Cuantas)});
        QVERIFY(anadidor.waitForFinished(540000));
        const QByteArray informe = anadidor.readAllStandardOutput();
        // Exit code 0 means that each call was reported as stored: failed tries are repeated, and
        // the helper gives up with 1 at the 101st failure.
        QCOMPARE(anadidor.exitCode(), 0);

        // The rewriter must still be running (it stops at its first failure) and must
        // have rewritten the file many times while the calls were being appended.
        QCOMPARE(reescritor.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(reescritor.processId()), SIGKILL);
        // The log is read only after the rewriter is gone. SIGKILL may land in the middle of a
        // rewrite, so the checks below also ask for a readable log after such a death.
        QVERIFY(reescritor.waitForFinished(10000));
        const QList<QByteArray> vueltas = reescritor.readAllStandardOutput().split('\n');
        qInfo("%lld reescrituras durante %d llamadas añadidas; %s", qlonglong(vueltas.size()),
              Cuantas, informe.trimmed().constData());
        QVERIFY2(vueltas.size() > 100, "the rewrites did not overlap the appends");

        const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
        QVERIFY2(lectura.Correcta, qPrintable(lectura.Motivo));
        QCOMPARE(lectura.Lista.value(0).Importe, Dinero::DesdeEntero(-1));
        QList<int> numeros;
        for (qsizetype i = 1; i < lectura.Lista.size(); ++i)
            numeros.append(static_cast<int>(lectura.Lista.at(i).Importe.RedondeadoAEntero()));
        QList<int> esperados;
        for (int numero = 1; numero <= Cuantas; ++numero)
            esperados.append(numero);
        // Distinct numbers are counted, so a repeated call cannot hide a missing one: 9998
        // different numbers give 2 losses. Order and repeats are left to the last comparison.
        const int perdidas = Cuantas - QSet<int>(numeros.cbegin(), numeros.cend()).size();
        qInfo("%d perdidas de %d", perdidas, Cuantas);
        QCOMPARE(perdidas, 0);
        QCOMPARE(numeros, esperados);
    }

    // The thread that holds a lock can take it again, as the next test shows, so the holder here
    // has to be another process.
    void UnEscritorOcupadoHaceEsperarYLuegoFallar()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(ArchivoLlamadas::Escribir(ruta, {Semilla()}).Correcta);
        const QByteArray antes = [&] {
            QFile archivo(ruta);
            return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
        }();

        QProcess otro;
        otro.start(QStringLiteral(AYUDANTE_REGISTRO), {QStringLiteral("retener"), ruta});
        QVERIFY(Esperar(otro, "tomado\n"));

        const CerrojoRegistro breve(ruta, 200ms);
        QVERIFY(!breve.Tomado());
        QVERIFY2(breve.Motivo().contains(QStringLiteral("Otro programa está escribiendo")),
                 qPrintable(breve.Motivo()));
        const ArchivoLlamadas::Escritura anadida = ArchivoLlamadas::Anadir(ruta, Semilla());
        QVERIFY(!anadida.Correcta);
        QCOMPARE(anadida.Archivo, ruta);
        QVERIFY2(anadida.Motivo.contains(QStringLiteral("Otro programa está escribiendo")),
                 qPrintable(anadida.Motivo));
        QVERIFY(!ArchivoLlamadas::Vaciar(ruta).Correcta);
        QVERIFY(!ArchivoLlamadas::Escribir(ruta, {}).Correcta);
        QVERIFY(!ArchivoLlamadas::Copiar(ruta, carpeta.filePath(QStringLiteral("antiguas.rdl")))
                     .Correcta);
        // A refused copy must fail before it creates its destination.
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("antiguas.rdl"))));
        QCOMPARE(ReescrituraLlamadas::Reescribir(ruta, {Semilla()}, {}).Estado,
                 ReescrituraLlamadas::Reescritura::Desenlace::NoEscrita);
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), antes);
        archivo.close();

        // Killed while it holds the lock: the next writer takes it at once.
        QVERIFY(QFile::exists(CerrojoRegistro::RutaCerrojo(ruta)));
        ::kill(static_cast<pid_t>(otro.processId()), SIGKILL);
        // Waiting makes sure the holder is dead. It had no chance to clean up, so the lock's file
        // remains, and its presence alone does not mean that the lock is held.
        QVERIFY(otro.waitForFinished(10000));
        QVERIFY(QFile::exists(CerrojoRegistro::RutaCerrojo(ruta)));
        {
            const CerrojoRegistro cerrojo(ruta, 0ms);
            QVERIFY2(cerrojo.Tomado(), qPrintable(cerrojo.Motivo()));
        }
        QVERIFY(ArchivoLlamadas::Anadir(ruta, Semilla()).Correcta);
        // The seed and the call just added; the append refused earlier left nothing behind.
        QCOMPARE(ArchivoLlamadas::Leer(ruta).Lista.size(), 2);
        // Nothing is left beside the log once its writers are done.
        QVERIFY(!QFile::exists(CerrojoRegistro::RutaCerrojo(ruta)));
    }

    void ElCerrojoSeAnidaEnElMismoHilo()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const CerrojoRegistro fuera(ruta, 0ms);
        QVERIFY(fuera.Tomado());
        QVERIFY(ArchivoLlamadas::Anadir(ruta, Semilla()).Correcta);
        QVERIFY(ArchivoLlamadas::Copiar(ruta, ruta + QStringLiteral(".copia")).Correcta);
        // Still held after the inner ones let go.
        QProcess otro;
        otro.start(QStringLiteral(AYUDANTE_REGISTRO), {QStringLiteral("anadir"), ruta, "1"});
        QVERIFY(otro.waitForStarted());
        // The helper ends by itself after its append or after 101 failed ones, so finding it still
        // running a second later shows it waiting for the lock.
        QVERIFY(!otro.waitForFinished(1000));
        QCOMPARE(ArchivoLlamadas::Leer(ruta).Lista.size(), 1);
        otro.kill();
        otro.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(PruebaCerrojoRegistro)
#include "PruebaCerrojoRegistro.moc"
