// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace {

/** A start of the program, in a session whose runtime folder is `carpeta`. */
std::unique_ptr<QProcess> Arrancar(const QString& carpeta)
{
    auto proceso = std::make_unique<QProcess>();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta);
    proceso->setProcessEnvironment(entorno);
    proceso->start(QStringLiteral(AYUDANTE_INSTANCIA), {});
    return proceso;
}

/** Reads the output of a process that keeps running until `linea` has come `veces` times. */
bool Esperar(QProcess& proceso, QByteArray& salida, const QByteArray& linea, int veces = 1)
{
    QDeadlineTimer plazo(20000);
    while (salida.count(linea) < veces && !plazo.hasExpired()) {
        if (proceso.state() != QProcess::Running && !proceso.waitForStarted(1000))
            break;
        proceso.waitForReadyRead(200);
        salida += proceso.readAllStandardOutput();
    }
    return salida.count(linea) >= veces;
}

void Matar(QProcess& proceso)
{
    ::kill(static_cast<pid_t>(proceso.processId()), SIGKILL);
    proceso.waitForFinished(10000);
}

} // namespace

/** One meter per user session, whatever the order and the timing of the starts. */
class PruebaInstanciaUnica : public QObject
{
    Q_OBJECT

private slots:
    void DosArranquesALaVezDanUnSoloContador()
    {
        QTemporaryDir sesion;
        constexpr int Vueltas = 10;
        constexpr int ALaVez = 3;
        for (int vuelta = 1; vuelta <= Vueltas; ++vuelta) {
            std::vector<std::unique_ptr<QProcess>> arranques;
            for (int i = 0; i < ALaVez; ++i)
                arranques.push_back(Arrancar(sesion.path()));
            // Every start but one ends at once; the one left is the meter.
            QDeadlineTimer plazo(15000);
            int terminados = 0;
            while (terminados < ALaVez - 1 && !plazo.hasExpired()) {
                terminados = 0;
                for (auto& arranque : arranques) {
                    arranque->waitForFinished(20);
                    terminados += arranque->state() == QProcess::NotRunning ? 1 : 0;
                }
            }
            QProcess* primero = nullptr;
            for (auto& arranque : arranques) {
                if (arranque->state() == QProcess::NotRunning) {
                    QCOMPARE(arranque->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(arranque->exitCode(), 0);
                    QCOMPARE(arranque->readAllStandardOutput(), QByteArray("avisado\n"));
                } else {
                    QVERIFY2(!primero, "two meters are running");
                    primero = arranque.get();
                }
            }
            QCOMPARE(terminados, ALaVez - 1);
            QVERIFY(primero);
            QByteArray salida;
            QVERIFY2(Esperar(*primero, salida, "mostrar\n", ALaVez - 1), salida.constData());
            QVERIFY(salida.startsWith("primero\n"));
            // The next round starts after a kill -9 of this one.
            Matar(*primero);
        }
    }

    void UnSegundoArranquePideAlPrimeroSuVentana()
    {
        QTemporaryDir sesion;
        const auto primero = Arrancar(sesion.path());
        QByteArray salida;
        QVERIFY(Esperar(*primero, salida, "primero\n"));
        for (int vez = 1; vez <= 2; ++vez) {
            const auto segundo = Arrancar(sesion.path());
            QVERIFY(segundo->waitForFinished(15000));
            QCOMPARE(segundo->exitCode(), 0);
            QCOMPARE(segundo->readAllStandardOutput(), QByteArray("avisado\n"));
            QVERIFY2(Esperar(*primero, salida, "mostrar\n", vez), salida.constData());
        }
        QCOMPARE(primero->state(), QProcess::Running);
        Matar(*primero);
    }

    void TrasMatarAlPrimeroElSiguienteArrancaNormalmente()
    {
        QTemporaryDir sesion;
        const auto primero = Arrancar(sesion.path());
        QByteArray salida;
        QVERIFY(Esperar(*primero, salida, "primero\n"));
        Matar(*primero);
        // What the killed one left behind.
        QVERIFY(QFile::exists(sesion.filePath(QStringLiteral("tarimetro.cerrojo"))));
        QVERIFY(QFile::exists(sesion.filePath(QStringLiteral("tarimetro.socket"))));

        const auto siguiente = Arrancar(sesion.path());
        QByteArray otra;
        QVERIFY2(Esperar(*siguiente, otra, "primero\n"), otra.constData());
        // And it answers the starts after it.
        const auto tercero = Arrancar(sesion.path());
        QVERIFY(tercero->waitForFinished(15000));
        QCOMPARE(tercero->readAllStandardOutput(), QByteArray("avisado\n"));
        QVERIFY(Esperar(*siguiente, otra, "mostrar\n"));
        Matar(*siguiente);
    }

    void SinCarpetaDeSesionUsaUnaPropiaYPrivada()
    {
        QTemporaryDir datos;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        entorno.insert(QStringLiteral("XDG_DATA_HOME"), datos.path());
        QProcess primero;
        primero.setProcessEnvironment(entorno);
        primero.start(QStringLiteral(AYUDANTE_INSTANCIA), {});
        QByteArray salida;
        QVERIFY2(Esperar(primero, salida, "primero\n"), salida.constData());
        const QFileInfo carpeta(datos.filePath(QStringLiteral("Tarimetro/sesion")));
        QVERIFY(carpeta.isDir());
        QCOMPARE(carpeta.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QProcess segundo;
        segundo.setProcessEnvironment(entorno);
        segundo.start(QStringLiteral(AYUDANTE_INSTANCIA), {});
        QVERIFY(segundo.waitForFinished(15000));
        QCOMPARE(segundo.readAllStandardOutput(), QByteArray("avisado\n"));
        Matar(primero);
    }
};

QTEST_GUILESS_MAIN(PruebaInstanciaUnica)
#include "PruebaInstanciaUnica.moc"
