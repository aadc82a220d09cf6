// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ArchivoLlamadas.h"
#include "support/core/GeneradorLlamadas.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {
// The seeds also go to the child on its command line. The lists can be compared after a kill only
// if a seed gives the same list in both processes.
constexpr quint32 SemillaVieja = 11;
constexpr quint32 SemillaNueva = 12;
constexpr int Cuantas = 3000;
constexpr int Muertes = 300;
} // namespace

/** A process killed while it rewrites a log leaves the old list or the new one, whole. */
class PruebaChoque : public QObject
{
    Q_OBJECT

private slots:
    void MuerteEnMitadDeLaReescritura()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        const Llamadas vieja = GeneradorLlamadas::Lista(SemillaVieja, Cuantas);
        // One call longer than the old list, so the two differ in length as well as in content.
        const Llamadas nueva = GeneradorLlamadas::Lista(SemillaNueva, Cuantas + 1);
        QVERIFY(ArchivoLlamadas::Escribir(ruta, vieja).Correcta);

        // A fixed seed repeats the same choices in each run, though where a kill lands still
        // depends on the scheduler.
        QRandomGenerator azar(2024);
        int conLaVieja = 0;
        int conLaNueva = 0;
        for (int muerte = 1; muerte <= Muertes; ++muerte) {
            QProcess hijo;
            hijo.start(QStringLiteral(AYUDANTE_REESCRITURA),
                       {ruta, QString::number(SemillaVieja), QString::number(SemillaNueva),
                        QString::number(Cuantas)});
            QVERIFY2(hijo.waitForStarted(), qPrintable(hijo.errorString()));
            // Kill it after a random number of finished rewrites, and at a random point
            // of the one under way.
            const int lineas = 1 + azar.bounded(3);
            QByteArray salida;
            // Ends early if the child stops by itself; the check before the kill then reports it.
            while (salida.count('\n') < lineas && hijo.state() == QProcess::Running) {
                hijo.waitForReadyRead(10000);
                salida += hijo.readAllStandardOutput();
            }
            // A busy wait gives delays much finer than a sleep would. The volatile counter keeps
            // the compiler from removing the empty loop.
            for (volatile quint32 espera = azar.bounded(2000000u); espera > 0;
                 espera = espera - 1) {
            }
            QCOMPARE(hijo.state(), QProcess::Running);
            ::kill(static_cast<pid_t>(hijo.processId()), SIGKILL);
            QVERIFY(hijo.waitForFinished(10000));
            // QProcess reports an end by signal as a crash, which shows that the child did not
            // exit normally first.
            QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);

            // The log is not restored between rounds, so the next child starts from whatever this
            // kill left. A damaged file would stop the test at the round that caused it.
            const ArchivoLlamadas::Lectura lectura = ArchivoLlamadas::Leer(ruta);
            QVERIFY2(lectura.Correcta,
                     qPrintable(QStringLiteral("muerte %1: %2").arg(muerte).arg(lectura.Motivo)));
            if (lectura.Lista == vieja)
                ++conLaVieja;
            else if (lectura.Lista == nueva)
                ++conLaNueva;
            else
                QFAIL(qPrintable(QStringLiteral("muerte %1: ni la lista vieja ni la nueva, sino "
                                                "%2 llamadas")
                                     .arg(muerte)
                                     .arg(lectura.Lista.size())));
        }
        // Both outcomes must have happened, or the kills did not land during the rewrites.
        qInfo("%d veces la lista vieja, %d la nueva", conLaVieja, conLaNueva);
        // If one outcome never appeared, the test would pass without having cut a rewrite on both
        // sides of the change.
        QVERIFY(conLaVieja > 0);
        QVERIFY(conLaNueva > 0);
    }
};

QTEST_GUILESS_MAIN(PruebaChoque)
#include "PruebaChoque.moc"
