// SPDX-License-Identifier: GPL-3.0-or-later
// The session bus asked before Qt touches it: a real dbus-daemon answers, a socket that takes
// the connection and never answers is told apart in time, and then the process goes on
// without the bus.
#include "support/core/BusPrivado.h"
#include "support/gui/BandejaDePrueba.h"

#include "platform/BusSesion.h"
#include "platform/NotificacionesEscritorio.h"

#include <QDBusConnection>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The limit handed to every Sondear and Preparar call in these tests.
constexpr int Espera = 500;

/** Puts the environment variable back as it was when the object goes. */
class VariableGuardada
{
public:
    // Reads the variable on construction, so the guard must be declared before the test changes
    // it.
    explicit VariableGuardada(const char* nombre)
        : m_Nombre(nombre)
        , m_Habia(qEnvironmentVariableIsSet(nombre))
        , m_Valor(qgetenv(nombre))
    {}
    ~VariableGuardada()
    {
        if (m_Habia)
            qputenv(m_Nombre, m_Valor);
        else
            qunsetenv(m_Nombre);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* m_Nombre;
    // Kept apart from the value because qgetenv returns an empty array both for an unset variable
    // and for one set to nothing. The destructor needs it to choose between qputenv and qunsetenv.
    bool m_Habia;
    QByteArray m_Valor;
};

} // namespace

// The buses started in initTestCase serve all the tests. Qt Test runs the slots in declaration
// order, which the last one relies on.
class PruebaBusSesion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sondear_data();
    void sondear();
    void colaLlena();
    void prepararConBusQueResponde();
    void prepararSinBus();
    // Last: Qt keeps the session bus it was given for the whole process.
    void prepararConBusMudo();

private:
    QByteArray Direccion(QByteArray plantilla) const;

    // Declared before the buses, so it is destroyed after them and the folder outlasts the mute
    // socket inside it.
    QTemporaryDir m_Carpeta;
    std::unique_ptr<BusPrivado> m_Real;
    std::unique_ptr<BusMudo> m_Mudo;
    std::unique_ptr<BusMudo> m_MudoAbstracto;
};

// Starts the real bus and the two mute ones. A skip here skips the whole class, so without a
// working bus daemon nothing else runs.
void PruebaBusSesion::initTestCase()
{
    QVERIFY(m_Carpeta.isValid());
    m_Real = std::make_unique<BusPrivado>();
    if (!m_Real->Arrancar())
        QSKIP(qPrintable(m_Real->Motivo()));
    m_Mudo = std::make_unique<BusMudo>(m_Carpeta.filePath(QStringLiteral("mudo")));
    QVERIFY(m_Mudo->Escucha());
    // An abstract name lives outside the file system, where the temporary folder cannot keep it
    // apart; the process id stops two simultaneous runs from clashing.
    m_MudoAbstracto =
        std::make_unique<BusMudo>(QStringLiteral("@tarimetro-prueba-mudo-") +
                                  QString::number(QCoreApplication::applicationPid()));
    QVERIFY(m_MudoAbstracto->Escucha());
}

// Fills in a row's placeholders with this run's addresses. The template is taken by value because
// replace edits it in place. For example, "{nada};{real}" becomes the unix:path of a missing file,
// a semicolon and the real bus's address.
QByteArray PruebaBusSesion::Direccion(QByteArray plantilla) const
{
    return plantilla.replace("{real}", m_Real->Direccion())
        .replace("{mudo}", m_Mudo->Direccion())
        .replace("{abstracto}", m_MudoAbstracto->Direccion())
        .replace("{nada}", "unix:path=" + QFile::encodeName(m_Carpeta.filePath("nada")))
        .replace("{carpeta}", QFile::encodeName(m_Carpeta.path()));
}

void PruebaBusSesion::sondear_data()
{
    QTest::addColumn<QByteArray>("direccion");
    // The state travels as an int, which needs no metatype declaration for the enum.
    QTest::addColumn<int>("estado");
    using E = BusSesion::Estado;
    QTest::newRow("a real dbus-daemon answers") << QByteArray("{real}") << int(E::Responde);
    QTest::newRow("a socket that never answers") << QByteArray("{mudo}") << int(E::Mudo);
    QTest::newRow("an abstract socket that never answers")
        << QByteArray("{abstracto}") << int(E::Mudo);
    QTest::newRow("nothing at the path") << QByteArray("{nada}") << int(E::NoHay);
    QTest::newRow("a regular file at the path")
        << QByteArray("unix:path={carpeta}/archivo") << int(E::NoHay);
    // Addresses in a list are tried in order, and one where nothing listens gives way to the next.
    QTest::newRow("nothing first, then the real bus")
        << QByteArray("{nada};{real}") << int(E::Responde);
    QTest::newRow("the mute one first: libdbus would stop at it")
        << QByteArray("{mudo};{real}") << int(E::Mudo);
    // %6d is the escape for "m", so the path decodes to the mute socket "mudo"; the guid after the
    // comma must not end up in the path.
    QTest::newRow("its path written with escapes")
        << QByteArray("unix:path={carpeta}/%6dudo,guid=0123") << int(E::Mudo);
    // This form stands for the socket "bus" under XDG_RUNTIME_DIR, where sondear places a mute
    // listener.
    QTest::newRow("runtime=yes is the runtime folder's bus")
        << QByteArray("unix:runtime=yes") << int(E::Mudo);
    QTest::newRow("empty") << QByteArray() << int(E::NoHay);
}

void PruebaBusSesion::sondear()
{
    QFETCH(QByteArray, direccion);
    QFETCH(int, estado);
    // Saved before the change below and restored on every exit, including a failed QVERIFY.
    const VariableGuardada runtime("XDG_RUNTIME_DIR");
    QTemporaryDir sesion;
    QVERIFY(sesion.isValid());
    const BusMudo mudoDeSesion(sesion.filePath(QStringLiteral("bus")));
    QVERIFY(mudoDeSesion.Escucha());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sesion.path()));
    // Opening for writing and closing leaves an empty regular file, the target of the
    // "{carpeta}/archivo" row.
    QFile archivo(m_Carpeta.filePath(QStringLiteral("archivo")));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.close();

    QCOMPARE(int(BusSesion::Sondear(Direccion(direccion), Espera)), estado);
}

void PruebaBusSesion::colaLlena()
{
    // A listener that never accepts, its queue full: a connection is not even taken.
    const BusMudo mudo(m_Carpeta.filePath(QStringLiteral("lleno")));
    QVERIFY(mudo.Escucha());
    // Zeroed first, so the path copied below without its terminator still ends in a null byte.
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const QByteArray ruta = QFile::encodeName(m_Carpeta.filePath(QStringLiteral("lleno")));
    std::memcpy(direccion.sun_path, ruta.constData(), static_cast<size_t>(ruta.size()));
    std::vector<int> conexiones;
    // Closes the sockets even when a QVERIFY returns early. They have to stay open until Sondear
    // has run, since they are what fills the queue.
    const auto cerrar = qScopeGuard([&conexiones] {
        for (const int fd : conexiones)
            ::close(fd);
    });
    bool llena = false;
    // The bound ends the loop if the queue never fills, and the check after it then fails the
    // test.
    for (int i = 0; i < 256 && !llena; ++i) {
        // Non-blocking, so that connecting to a full queue fails with EAGAIN instead of hanging
        // the test.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        conexiones.push_back(fd);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion) != 0)
            llena = errno == EAGAIN;
    }
    QVERIFY(llena);
    QCOMPARE(BusSesion::Sondear(mudo.Direccion(), Espera), BusSesion::Estado::Mudo);
}

// With a bus that answers, Preparar returns an empty line and leaves both the address and the
// accessibility variable as they were.
void PruebaBusSesion::prepararConBusQueResponde()
{
    const VariableGuardada bus("DBUS_SESSION_BUS_ADDRESS");
    const VariableGuardada accesibilidad("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_Real->Direccion());
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QCOMPARE(BusSesion::Preparar(Espera), QString());
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), m_Real->Direccion());
    QCOMPARE(qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QByteArray("1"));
}

void PruebaBusSesion::prepararSinBus()
{
    // Nothing listens: Qt finds that out at once by itself, and nothing is said.
    const VariableGuardada bus("DBUS_SESSION_BUS_ADDRESS");
    // The address points at a path with no socket, which Sondear reports as NoHay, not Mudo;
    // Preparar must leave it in place.
    const QByteArray nada = Direccion("{nada}");
    qputenv("DBUS_SESSION_BUS_ADDRESS", nada);
    QCOMPARE(BusSesion::Preparar(Espera), QString());
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), nada);
}

// The variables are set without guards, because Qt's connection made here lasts as long as the
// process. A test added after this one would find no session bus.
void PruebaBusSesion::prepararConBusMudo()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_Mudo->Direccion());
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const QString linea = BusSesion::Preparar(Espera);
    // The message has to quote the address that failed and, as checked next, fit on a single line.
    QVERIFY2(linea.contains(QString::fromUtf8("«" + m_Mudo->Direccion() + "» no responde")),
             qPrintable(linea));
    QVERIFY(!linea.contains(QLatin1Char('\n')));
    // Preparar must remove the variable set above, unlike in the case where the bus answers.
    QVERIFY(!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));

    // Qt is then told of no bus, at once, instead of waiting on the mute one for good.
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    // The notices go as balloons beside the icon.
    QMenu menu;
    // Records the balloons in Notificaciones, so the test can read them without a real tray.
    BandejaDePrueba bandeja;
    bandeja.Anadir(QIcon(), QStringLiteral("Esperando conexión"), &menu);
    NotificacionesEscritorio::Aviso aviso;
    aviso.Clase = QStringLiteral("llamada");
    aviso.Titulo = QStringLiteral("Tarimetro");
    aviso.Resumen = QStringLiteral("Llamada terminada");
    aviso.Texto = QStringLiteral("Llamada de 00:01:00");
    NotificacionesEscritorio::Actual().Notificar(aviso);
    // The balloon is recorded as title and text joined by a bar; the summary "Llamada terminada"
    // does not appear in it.
    QCOMPARE(bandeja.Notificaciones, QStringList{"Tarimetro|Llamada de 00:01:00"});
}

QTEST_MAIN(PruebaBusSesion)
#include "PruebaBusSesion.moc"
