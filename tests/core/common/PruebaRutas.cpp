// SPDX-License-Identifier: GPL-3.0-or-later
// The session's folder for a call the data folder refuses: used only while it is this user's
// own and closed to everyone else, for a call planted there would be stored at the next start.
#include "support/core/EntornoPrueba.h"

#include "common/Rutas.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// Checks two functions of Rutas against a real folder tree that is made anew for each test. One
// test puts the session's folder, or the program's own folder inside it, into a given state and
// asks whether Rutas::CarpetaReserva() accepts it. The other fills a folder with random names and
// compares Rutas::EntradasQueEmpiezan() with QDir's own name filter, order included. init() has to
// run before either, since the paths come from m_Entorno.
class PruebaRutas : public QObject
{
    Q_OBJECT

private:
    // Lives from init() to cleanup(), so no folder, mode or link of one row is handed to the next.
    std::unique_ptr<EntornoPrueba> m_Entorno;

    // chmod sets exactly these bits, whereas the mode of a newly made folder is also cut by the
    // umask. It follows links, so it is used here on real folders.
    static bool Modo(const QString& ruta, mode_t modo)
    {
        return ::chmod(QFile::encodeName(ruta).constData(), modo) == 0;
    }

private slots:
    void init() { m_Entorno = std::make_unique<EntornoPrueba>(); }
    void cleanup() { m_Entorno.reset(); }

    void CarpetaReserva_data()
    {
        // The name of the case picks the branch that prepares the folders; "privada" matches none
        // of them and leaves everything private.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("usada");
        QTest::newRow("privada, 0700") << "privada" << true;
        QTest::newRow("la sesión legible por el grupo, 0750") << "sesion-0750" << false;
        QTest::newRow("la sesión abierta a todos, 0777") << "sesion-0777" << false;
        QTest::newRow("la sesión, un enlace a una carpeta privada") << "sesion-enlace" << false;
        QTest::newRow("la sesión de otro usuario") << "sesion-ajena" << false;
        QTest::newRow("su carpeta abierta a todos, 0777") << "propia-0777" << false;
        QTest::newRow("su carpeta legible por todos, 0755") << "propia-0755" << false;
        QTest::newRow("su carpeta, un archivo") << "propia-archivo" << false;
        QTest::newRow("su carpeta, un enlace a una privada") << "propia-enlace" << false;
        QTest::newRow("su carpeta de otro usuario") << "propia-ajena" << false;
    }

    void CarpetaReserva()
    {
        QFETCH(QString, caso);
        QFETCH(bool, usada);
        const QString sesion = m_Entorno->CarpetaSesion();
        const QString propia = sesion + QStringLiteral("/tarimetro");
        const QString otra = m_Entorno->Carpeta() + QStringLiteral("/otra");
        QVERIFY(QDir().mkpath(otra));
        // The target of the links is itself private, so in the link cases the link is the one
        // thing that can cause the refusal.
        QVERIFY(Modo(otra, 0700));
        // Each case starts from a private session folder and then changes one thing.
        QVERIFY(Modo(sesion, 0700));
        if (caso == QLatin1String("sesion-0750")) {
            QVERIFY(Modo(sesion, 0750));
        } else if (caso == QLatin1String("sesion-0777")) {
            QVERIFY(Modo(sesion, 0777));
        } else if (caso == QLatin1String("sesion-enlace")) {
            const QString enlace = m_Entorno->Carpeta() + QStringLiteral("/enlace");
            QVERIFY(QFile::link(otra, enlace));
            // The session's folder is now reached through a link, although what it leads to would
            // pass.
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(enlace));
        } else if (caso.endsWith(QLatin1String("ajena"))) {
            // Only root may give a folder away, so the two cases of another owner are skipped for
            // other users.
            if (::geteuid() != 0)
                QSKIP("Dar una carpeta a otro usuario necesita ser root.");
            if (caso.startsWith(QLatin1String("propia"))) {
                QVERIFY(QDir().mkpath(propia));
                // With the mode already right, the owner is all that is wrong.
                QVERIFY(Modo(propia, 0700));
            }
            const QString ajena = caso.startsWith(QLatin1String("propia")) ? propia : sesion;
            // The test runs as root here, so this id is another user's. Root can still enter the
            // folder, so trying to use it would not reveal the problem: the owner has to be looked
            // at.
            QCOMPARE(::chown(QFile::encodeName(ajena).constData(), 65534, 65534), 0);
        } else if (caso == QLatin1String("propia-0777") || caso == QLatin1String("propia-0755")) {
            QVERIFY(QDir().mkpath(propia));
            QVERIFY(Modo(propia, caso.endsWith(QLatin1String("0777")) ? 0777 : 0755));
        } else if (caso == QLatin1String("propia-archivo")) {
            QFile archivo(propia);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("propia-enlace")) {
            QVERIFY(QFile::link(otra, propia));
        }
        const QString reserva = Rutas::CarpetaReserva();
        // An empty path is how the function says that the folder can't be used.
        QCOMPARE(!reserva.isEmpty(), usada);
        if (usada) {
            QCOMPARE(reserva, propia);
            struct stat datos = {};
            // lstat looks at the entry itself, where stat would follow a link and report its
            // target. In the accepted case no branch above made this folder, yet it must exist
            // with mode 0700.
            QCOMPARE(::lstat(QFile::encodeName(reserva).constData(), &datos), 0);
            QVERIFY(S_ISDIR(datos.st_mode));
            // The mask drops the file type bits that st_mode also carries.
            QCOMPARE(datos.st_mode & 0777, mode_t(0700));
        }
    }

    // The start-up lists the folders of the logs and of the running call for files that a
    // crash left behind by these name filters: what it finds must be what the filter finds.
    void EntradasQueEmpiezan_data()
    {
        QTest::addColumn<QString>("comienzo");
        // How many characters must follow the prefix; -1 stands for any number, none included.
        QTest::addColumn<qsizetype>("resto");
        QTest::addColumn<int>("filtros");
        QTest::addColumn<int>("orden");
        const int archivos = int(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        const int todo = int(QDir::Files | QDir::Hidden | QDir::System);
        QTest::newRow("temporales de un registro, \"llamadas.rdl.??????\"")
            << QStringLiteral("llamadas.rdl.") << qsizetype(6) << archivos << int(QDir::NoSort);
        // With QDir::System and without NoSymLinks, QDir also lists links whose target is missing,
        // and the links made below are such links.
        QTest::newRow("llamadas pendientes, \"llamada-en-curso.pendiente*\" por nombre")
            << QStringLiteral("llamada-en-curso.pendiente") << qsizetype(-1) << todo
            << int(QDir::Name);
        // QDir's name filters ignore case unless CaseSensitive is given, so "LLAMADAS.RDL." counts
        // as the prefix in the first row but not in this one.
        QTest::newRow("con mayúsculas y minúsculas distintas")
            << QStringLiteral("llamadas.rdl.") << qsizetype(6)
            << int(QDir::Files | QDir::CaseSensitive) << int(QDir::Name | QDir::Reversed);
        QTest::newRow("carpetas también, ocultas no")
            << QStringLiteral("a") << qsizetype(-1) << int(QDir::AllEntries) << int(QDir::NoSort);
    }

    void EntradasQueEmpiezan()
    {
        QFETCH(QString, comienzo);
        QFETCH(qsizetype, resto);
        QFETCH(int, filtros);
        QFETCH(int, orden);
        const QDir carpeta(m_Entorno->Carpeta() + QStringLiteral("/nombres"));
        QVERIFY(carpeta.mkpath(QStringLiteral(".")));
        // Names around the prefix: other letter cases, one character short or long, dots,
        // hidden files, folders and links.
        const QStringList piezas = {comienzo,
                                    comienzo.toUpper(),
                                    comienzo.left(comienzo.size() - 1),
                                    QStringLiteral("x") + comienzo,
                                    QStringLiteral("."),
                                    QStringLiteral("a"),
                                    QStringLiteral("Zq"),
                                    QStringLiteral("é"),
                                    QStringLiteral("abcdef"),
                                    QStringLiteral("ABCDEFG"),
                                    QStringLiteral("12345"),
                                    QStringLiteral(".a")};
        // The seed is fixed, so each run makes the same names.
        QRandomGenerator azar(2027);
        QSet<QString> hechos;
        for (int i = 0; i < 400; ++i) {
            QString nombre;
            for (int n = 1 + int(azar.bounded(3)); n > 0; --n)
                nombre += piezas.at(int(azar.bounded(qsizetype(piezas.size()))));
            // These names can't be created: two "." pieces make "..", and for the prefix "a" the
            // piece one character short is empty. Of names that differ just in case, the first one
            // drawn is kept.
            if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..") ||
                hechos.contains(nombre.toLower()))
                continue;
            hechos.insert(nombre.toLower());
            const QString ruta = carpeta.filePath(nombre);
            // About one in five is a folder, one in five a link to nothing, and the rest empty
            // files.
            switch (azar.bounded(5)) {
            case 0:
                QVERIFY(carpeta.mkdir(nombre));
                break;
            case 1:
                QVERIFY(QFile::link(carpeta.filePath(QStringLiteral("nada")), ruta));
                break;
            default: {
                QFile archivo(ruta);
                QVERIFY2(archivo.open(QIODevice::WriteOnly), qPrintable(ruta));
            }
            }
        }
        const QDir::Filters comoFiltros(filtros);
        const QDir::SortFlags comoOrden(orden);
        const QString filtro =
            comienzo + (resto < 0 ? QStringLiteral("*") : QString(resto, QLatin1Char('?')));
        const QStringList esperadas = carpeta.entryList({filtro}, comoFiltros, comoOrden);
        // Two empty lists would agree without proving anything.
        QVERIFY(!esperadas.isEmpty());
        // The lists are compared entry by entry, so the order must match too, even where NoSort
        // leaves it to the folder.
        QCOMPARE(Rutas::EntradasQueEmpiezan(carpeta, comienzo, resto, comoFiltros, comoOrden),
                 esperadas);
    }
};

QTEST_GUILESS_MAIN(PruebaRutas)
#include "PruebaRutas.moc"
