// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/EntornoPrueba.h"

#include "platform/InstanciaUnica.h"
#include "platform/PropiedadArchivos.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace {

/** A start of the program, in a session whose runtime folder is `carpeta`. */
std::unique_ptr<QProcess> Arrancar(const QString& carpeta)
{
    // The caller owns the process. The folder goes only into the child's copy of the environment,
    // so this test process keeps its own XDG_RUNTIME_DIR and several starts can use different
    // folders.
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
    // One limit of 20 seconds for the whole wait, however many reads it takes. `salida` is added
    // to and never cleared, so `veces` counts from the beginning of that buffer and not from this
    // call.
    QDeadlineTimer plazo(20000);
    while (salida.count(linea) < veces && !plazo.hasExpired()) {
        // A process still starting gets a second to come up. One that has ended or could not start
        // makes waitForStarted fail, and the loop stops without using up the deadline.
        if (proceso.state() != QProcess::Running && !proceso.waitForStarted(1000))
            break;
        proceso.waitForReadyRead(200);
        salida += proceso.readAllStandardOutput();
    }
    // Counted again here because the loop also ends on the deadline or on a process that is gone.
    return salida.count(linea) >= veces;
}

// SIGKILL can't be handled, so the process gets no chance to remove its lock or its socket. Tests
// rely on that to leave stale files behind.
void Matar(QProcess& proceso)
{
    ::kill(static_cast<pid_t>(proceso.processId()), SIGKILL);
    // Collects the dead child before going on, so that the next start doesn't meet a holder that
    // is still ending.
    proceso.waitForFinished(10000);
}

/**
 * Files and processes of another user, which a test run as root cannot have: the
 * paths listed answer with that owner or those permissions, and the other end of
 * every socket is another user when OtroExtremoAjeno. Installed while it lives.
 */
class PropiedadFingida : public PropiedadArchivos
{
public:
    // Registers this object itself, so it has to stay alive as long as anything may ask. The
    // destructor installs null, which leaves no pointer to a dead object. Two of these alive at
    // once would undo each other.
    PropiedadFingida() { Instalar(this); }
    ~PropiedadFingida() override { Instalar(nullptr); }

    // Any value but the current user's serves, and no such account needs to exist, since the
    // number is only compared.
    static uid_t OtroUsuario() { return Usuario() + 1; }

    Datos De(const QString& ruta) const override
    {
        // The real answer comes first and is changed only for a path that exists, so a fake entry
        // never makes a missing file appear.
        Datos datos = PropiedadArchivos::De(ruta);
        if (datos.Existe && Duenos.contains(ruta))
            datos.Dueno = Duenos.value(ruta);
        // Replaces the twelve permission bits and keeps the file type: a directory with mode
        // 040700 and a fake 0750 answers 040750, still a directory.
        if (datos.Existe && Permisos.contains(ruta))
            datos.Modo = (datos.Modo & ~mode_t(07777)) | Permisos.value(ruta);
        return datos;
    }

    std::optional<uid_t> UsuarioDelOtroExtremo(qintptr descriptor) const override
    {
        // A query that fails stays empty even when OtroExtremoAjeno is set. Only a known user is
        // swapped for another one.
        const std::optional<uid_t> usuario = PropiedadArchivos::UsuarioDelOtroExtremo(descriptor);
        if (usuario && OtroExtremoAjeno)
            return OtroUsuario();
        return usuario;
    }

    // Both tables are keyed by the exact path text, so a test must insert the same spelling that
    // the code under test asks for.
    QHash<QString, uid_t> Duenos;
    QHash<QString, mode_t> Permisos;
    bool OtroExtremoAjeno = false;
};

/** This process's session runtime folder while it lives (none for an empty path). */
class CarpetaDeSesion
{
public:
    // Saves the old value before changing it. Objects of this class must end in the reverse order
    // of their creation, as each one restores what it found.
    explicit CarpetaDeSesion(const QString& carpeta)
        : m_Anterior(qgetenv("XDG_RUNTIME_DIR"))
        , m_Habia(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        if (carpeta.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(carpeta));
    }
    ~CarpetaDeSesion()
    {
        if (m_Habia)
            qputenv("XDG_RUNTIME_DIR", m_Anterior);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QByteArray m_Anterior;
    // Needed beside the value because qgetenv gives an empty array both for an unset variable and
    // for one set to nothing.
    bool m_Habia;
};

} // namespace

/** One meter per user session, whatever the order and the timing of the starts. */
class PruebaInstanciaUnica : public QObject
{
    Q_OBJECT

private slots:
    // Starts three processes at once, ten times over in the same folder. From the second round on,
    // they also race over the lock and socket left by a killed meter, which is where two of them
    // could both believe they are first.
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
                // Counted from zero on each pass, otherwise a process that ended early would be
                // added again every time round.
                terminados = 0;
                for (auto& arranque : arranques) {
                    // This test runs no event loop here, so the short wait is also what lets
                    // QProcess notice that the child has ended.
                    arranque->waitForFinished(20);
                    terminados += arranque->state() == QProcess::NotRunning ? 1 : 0;
                }
            }
            QProcess* primero = nullptr;
            for (auto& arranque : arranques) {
                if (arranque->state() == QProcess::NotRunning) {
                    QCOMPARE(arranque->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(arranque->exitCode(), 0);
                    // Exactly this text: a start that got no answer would print its reason and
                    // return 3.
                    QCOMPARE(arranque->readAllStandardOutput(), QByteArray("avisado\n"));
                } else {
                    QVERIFY2(!primero, "two meters are running");
                    primero = arranque.get();
                }
            }
            QCOMPARE(terminados, ALaVez - 1);
            QVERIFY(primero);
            QByteArray salida;
            // Each of the two starts that ended must have reached the meter, so two requests are
            // expected, not one.
            QVERIFY2(Esperar(*primero, salida, "mostrar\n", ALaVez - 1), salida.constData());
            // The helper prints Motivo right after the word, so a line break straight after
            // "primero" means there was no reason to report.
            QVERIFY(salida.startsWith("primero\n"));
            // The next round starts after a kill -9 of this one.
            Matar(*primero);
        }
    }

    // Repeats the request to show that the meter goes on listening after answering once.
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
            // `salida` keeps the line of the earlier round, so the first round waits for one
            // "mostrar" and the second for two in total.
            QVERIFY2(Esperar(*primero, salida, "mostrar\n", vez), salida.constData());
        }
        QCOMPARE(primero->state(), QProcess::Running);
        Matar(*primero);
    }

    // The files of a killed meter must not pass for a running one: the next start has to become
    // the first, and its socket has to work as well.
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
        // The fallback folder lies under the data folder, so this points it at a temporary one and
        // the user's real data stays untouched.
        entorno.insert(QStringLiteral("XDG_DATA_HOME"), datos.path());
        QProcess primero;
        primero.setProcessEnvironment(entorno);
        primero.start(QStringLiteral(AYUDANTE_INSTANCIA), {});
        QByteArray salida;
        QVERIFY2(Esperar(primero, salida, "primero\n"), salida.constData());
        const QFileInfo carpeta(datos.filePath(QStringLiteral("Tarimetro/sesion")));
        QVERIFY(carpeta.isDir());
        // Masks out everything but the group's and the others' bits; an empty result means only
        // the owner can get in.
        QCOMPARE(carpeta.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QProcess segundo;
        // The same environment as the first, since both must arrive at the same fallback folder to
        // find each other.
        segundo.setProcessEnvironment(entorno);
        segundo.start(QStringLiteral(AYUDANTE_INSTANCIA), {});
        QVERIFY(segundo.waitForFinished(15000));
        QCOMPARE(segundo.readAllStandardOutput(), QByteArray("avisado\n"));
        Matar(primero);
    }

    // Each row gives an owner, a mode and whether the folder may be used. Only the user's own
    // folder with exactly 0700 is accepted; 0500 is refused although nobody else can enter,
    // because its owner can't write there.
    void CarpetaDeSesionQueNoEsPrivadaNoSeUsa_data()
    {
        QTest::addColumn<bool>("ajena");
        QTest::addColumn<int>("permisos");
        QTest::addColumn<bool>("privada");
        QTest::newRow("propia, 0700") << false << 0700 << true;
        QTest::newRow("de otro usuario") << true << 0700 << false;
        QTest::newRow("que todos pueden escribir (1777)") << false << 01777 << false;
        QTest::newRow("que el grupo puede abrir (0750)") << false << 0750 << false;
        QTest::newRow("que otros pueden cruzar (0701)") << false << 0701 << false;
        QTest::newRow("sin permiso de escritura (0500)") << false << 0500 << false;
    }
    void CarpetaDeSesionQueNoEsPrivadaNoSeUsa()
    {
        QFETCH(bool, ajena);
        QFETCH(int, permisos);
        QFETCH(bool, privada);
        EntornoPrueba entorno;
        QTemporaryDir sesion;
        // Changes this process's own variable, because here InstanciaUnica runs inside the test
        // and not in a helper.
        CarpetaDeSesion variable(sesion.path());
        PropiedadFingida propiedad;
        if (ajena)
            propiedad.Duenos.insert(sesion.path(), PropiedadFingida::OtroUsuario());
        // Only the answer of PropiedadArchivos changes. The real folder keeps its permissions, so
        // files could still be created in it, and the check for emptiness below means something.
        propiedad.Permisos.insert(sesion.path(), static_cast<mode_t>(permisos));

        const QString propia = entorno.CarpetaDatos() + QStringLiteral("/Tarimetro/sesion");
        QCOMPARE(InstanciaUnica::Carpeta(), privada ? sesion.path() : propia);
        InstanciaUnica instancia;
        QVERIFY(instancia.Tomar());
        // Falling back to the private folder is a normal start, so no reason is given.
        QCOMPARE(instancia.Motivo(), QString());
        const QString usada = privada ? sesion.path() : propia;
        QVERIFY(QFile::exists(usada + QStringLiteral("/tarimetro.cerrojo")));
        QVERIFY(QFile::exists(usada + QStringLiteral("/tarimetro.socket")));
        // System is included because QDir lists sockets under that filter; without it a stray
        // socket would go unseen.
        if (!privada)
            QVERIFY(QDir(sesion.path())
                        .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden |
                                 QDir::NoDotAndDotDot));
    }

    // The target is a folder that would be accepted under its own path, so the link alone is what
    // makes it refused.
    void CarpetaDeSesionEnlazadaNoSeUsa()
    {
        EntornoPrueba entorno;
        QTemporaryDir sesion;
        const QString enlace = entorno.Carpeta() + QStringLiteral("/enlace");
        QVERIFY(QFile::link(sesion.path(), enlace));
        CarpetaDeSesion variable(enlace);
        QCOMPARE(InstanciaUnica::Carpeta(),
                 entorno.CarpetaDatos() + QStringLiteral("/Tarimetro/sesion"));
    }

    void CarpetaPropiaQueOtrosPuedenAbrirSeRechaza_data()
    {
        QTest::addColumn<bool>("ajena");
        QTest::addColumn<int>("permisos");
        QTest::newRow("el grupo puede abrirla (0750)") << false << 0750;
        QTest::newRow("otros pueden cruzarla (0701)") << false << 0701;
        QTest::newRow("todos pueden escribir (0777)") << false << 0777;
        QTest::newRow("de otro usuario") << true << 0700;
    }
    void CarpetaPropiaQueOtrosPuedenAbrirSeRechaza()
    {
        QFETCH(bool, ajena);
        QFETCH(int, permisos);
        EntornoPrueba entorno;
        // An empty path unsets the variable, which leaves the fallback folder as the one to use.
        const CarpetaDeSesion variable{QString()};
        InstanciaUnica instancia;
        const QString carpeta = entorno.CarpetaDatos() + QStringLiteral("/Tarimetro/sesion");
        // The folder has to exist before the fake is filled in, since PropiedadFingida leaves
        // missing paths alone and the row would then test nothing.
        QVERIFY(QFileInfo(carpeta).isDir());
        PropiedadFingida propiedad;
        propiedad.Permisos.insert(carpeta, static_cast<mode_t>(permisos));
        if (ajena)
            propiedad.Duenos.insert(carpeta, PropiedadFingida::OtroUsuario());

        // Still a meter, but one that tells why it cannot know of another one.
        QVERIFY(instancia.Tomar());
        // With no other folder to fall back to, the start goes ahead without lock or socket.
        // Motivo is the only sign of that, so its text is checked.
        QVERIFY2(instancia.Motivo().contains(QStringLiteral("no es privada")),
                 qPrintable(instancia.Motivo()));
        QVERIFY(!QFile::exists(carpeta + QStringLiteral("/tarimetro.cerrojo")));
        QVERIFY(!QFile::exists(carpeta + QStringLiteral("/tarimetro.socket")));
    }

    // A real meter holds the lock, but its file is reported as another user's. Such a lock must
    // not keep this user from starting, so Tomar succeeds and gives no reason, even with the other
    // process alive.
    void CerrojoDeOtroUsuarioNoImpideArrancar()
    {
        QTemporaryDir sesion;
        const auto otro = Arrancar(sesion.path());
        QByteArray salida;
        QVERIFY(Esperar(*otro, salida, "primero\n"));
        CarpetaDeSesion variable(sesion.path());
        PropiedadFingida propiedad;
        propiedad.Duenos.insert(sesion.filePath(QStringLiteral("tarimetro.cerrojo")),
                                PropiedadFingida::OtroUsuario());

        InstanciaUnica instancia;
        QVERIFY(instancia.Tomar());
        QCOMPARE(instancia.Motivo(), QString());
        Matar(*otro);
    }

    // The two rows fail at different points: the first by the owner of the socket file, the second
    // by the user at the other end once connected.
    void SocketDeOtroUsuarioNoRecibePeticiones_data()
    {
        QTest::addColumn<bool>("archivoAjeno");
        QTest::addColumn<bool>("otroExtremoAjeno");
        QTest::newRow("el socket es de otro usuario") << true << false;
        QTest::newRow("escucha un proceso de otro usuario") << false << true;
    }
    void SocketDeOtroUsuarioNoRecibePeticiones()
    {
        QFETCH(bool, archivoAjeno);
        QFETCH(bool, otroExtremoAjeno);
        QTemporaryDir sesion;
        const auto primero = Arrancar(sesion.path());
        QByteArray salida;
        QVERIFY(Esperar(*primero, salida, "primero\n"));
        {
            // This block ends the fake and the instance before the genuine request is sent, so
            // nothing of them is left to affect it.
            CarpetaDeSesion variable(sesion.path());
            PropiedadFingida propiedad;
            if (archivoAjeno)
                propiedad.Duenos.insert(sesion.filePath(QStringLiteral("tarimetro.socket")),
                                        PropiedadFingida::OtroUsuario());
            propiedad.OtroExtremoAjeno = otroExtremoAjeno;
            InstanciaUnica instancia;
            // The lock is still reported as this user's own, so Tomar finds the running meter; the
            // refusal has to come from AvisarAlPrimero.
            QVERIFY(!instancia.Tomar());
            QVERIFY(!instancia.AvisarAlPrimero());
            QVERIFY2(instancia.Motivo().contains(QStringLiteral("no es de este usuario")),
                     qPrintable(instancia.Motivo()));
        }
        // A request of this user's comes after: it must be the first one the meter saw,
        // since an accepted request is answered before AvisarAlPrimero returns.
        const auto segundo = Arrancar(sesion.path());
        QVERIFY(segundo->waitForFinished(15000));
        QCOMPARE(segundo->readAllStandardOutput(), QByteArray("avisado\n"));
        QVERIFY2(Esperar(*primero, salida, "mostrar\n"), salida.constData());
        QCOMPARE(salida.count("mostrar\n"), 1);
        Matar(*primero);
    }

    void PeticionDeOtroUsuarioNoSeAtiende_data()
    {
        QTest::addColumn<bool>("ajeno");
        QTest::newRow("de este usuario") << false;
        QTest::newRow("de otro usuario") << true;
    }
    // The roles are turned round here: the test process is the meter and the helper is the one
    // asking, so the fake acts on the side that receives the request.
    void PeticionDeOtroUsuarioNoSeAtiende()
    {
        QFETCH(bool, ajeno);
        QTemporaryDir sesion;
        CarpetaDeSesion variable(sesion.path());
        PropiedadFingida propiedad;
        propiedad.OtroExtremoAjeno = ajeno;
        InstanciaUnica instancia;
        QVERIFY(instancia.Tomar());
        QSignalSpy pedidos(&instancia, &InstanciaUnica::MostrarPedido);

        const auto segundo = Arrancar(sesion.path());
        // Runs the event loop while waiting. The instance lives in this thread and needs the loop
        // to answer; a blocking waitForFinished would leave the helper without a reply even in the
        // row that expects one.
        QTRY_VERIFY_WITH_TIMEOUT(segundo->state() == QProcess::NotRunning, 20000);
        const QByteArray salida = segundo->readAllStandardOutput();
        if (ajeno) {
            // The helper prints this when AvisarAlPrimero fails. The refused request must not
            // raise the signal either.
            QVERIFY2(salida.startsWith("sin respuesta"), salida.constData());
            QCOMPARE(pedidos.count(), 0);
        } else {
            QCOMPARE(salida, QByteArray("avisado\n"));
            QCOMPARE(pedidos.count(), 1);
        }
    }
};

// A core application is enough: the tests need an event loop and processes, but no window or
// display.
QTEST_GUILESS_MAIN(PruebaInstanciaUnica)
#include "PruebaInstanciaUnica.moc"
