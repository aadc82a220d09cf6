// SPDX-License-Identifier: GPL-3.0-or-later
// The XDG autostart entry, in a temporary config folder.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"

#include "disk/ErroresInyectados.h"
#include "settings/InicioSesion.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>

namespace {

QByteArray Leer(const QString& ruta)
{
    return AyudaLlamadas::ContenidoOAusente(ruta);
}

// Takes the first line that begins with clave followed by '=', whatever group it stands in, and
// returns the rest undecoded: for "Name" in "Name=Tarimetro" it skips 4 + 1 bytes. Requiring the
// '=' keeps a longer key with the same beginning from matching. Escapes are left in place, so
// callers compare with the escaped form.
QString ValorDe(const QByteArray& contenido, const QByteArray& clave)
{
    for (const QByteArray& linea : contenido.split('\n')) {
        if (linea.startsWith(clave + '='))
            return QString::fromUtf8(linea.mid(clave.size() + 1));
    }
    // A marker instead of an empty string, so a missing key can be told from a key with an empty
    // value.
    return QStringLiteral("<falta>");
}

/** An executable file at ruta, as a program would be. */
void CrearPrograma(const QString& ruta)
{
    // mkpath also succeeds when the folder is already there, so two programs may share one. A
    // failed QVERIFY leaves only this helper: the test is marked as failed, but its caller runs
    // on.
    QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    QVERIFY(archivo.write("#!/bin/sh\n") > 0);
    archivo.close();
    // Adds the owner's execute bit to the permissions the file was created with, rather than
    // replacing them.
    QVERIFY(archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after, which runs once per row. Tests that touch the disk create their own
// EntornoPrueba before asking InicioSesion for anything, so the entry's path falls inside that
// test's folder and no state passes from one test to the next.
class PruebaInicioSesion : public QObject
{
    Q_OBJECT

private slots:
    void ponerYQuitar();
    void otrasEntradasIntactas();
    void quitarSinEntrada();
    void valorExec_data();
    void valorExec();
    void seguir_data();
    void seguir();
    void seguirSinEntrada();
    void entradaQueNoEsArchivo();
    void carpetaImposible();
    void discoQueFalla_data();
    void discoQueFalla();
};

void PruebaInicioSesion::ponerYQuitar()
{
    EntornoPrueba entorno;
    InicioSesion inicio;
    const QString esperado =
        entorno.CarpetaAjustes() + QStringLiteral("/autostart/tarimetro.desktop");
    QCOMPARE(InicioSesion::Archivo(), esperado);
    QVERIFY(!inicio.Puesto());

    QVERIFY(inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    QVERIFY(inicio.Puesto());
    const QByteArray contenido = Leer(esperado);
    QVERIFY(contenido.startsWith("[Desktop Entry]\n"));
    QCOMPARE(ValorDe(contenido, "Type"), QStringLiteral("Application"));
    QCOMPARE(ValorDe(contenido, "Name"), QStringLiteral("Tarimetro"));
    // The program is quoted even when its path has no character that needs it.
    QCOMPARE(ValorDe(contenido, "Exec"), QStringLiteral("\"/usr/bin/tarimetro\""));

    // Writing again replaces our entry with the new path.
    QVERIFY(inicio.Poner(QStringLiteral("/opt/tarimetro/bin/tarimetro")).Correcta);
    QCOMPARE(ValorDe(Leer(esperado), "Exec"), QStringLiteral("\"/opt/tarimetro/bin/tarimetro\""));

    QVERIFY(inicio.Quitar().Correcta);
    QVERIFY(!QFile::exists(esperado));
    QVERIFY(!inicio.Puesto());
}

void PruebaInicioSesion::otrasEntradasIntactas()
{
    EntornoPrueba entorno;
    const QString carpeta = entorno.CarpetaAjustes() + QStringLiteral("/autostart");
    // The folder is made by hand because no entry has been put yet; opening a QFile for writing
    // does not create missing folders.
    QVERIFY(QDir().mkpath(carpeta));
    const QString otra = carpeta + QStringLiteral("/otro-programa.desktop");
    const QByteArray contenidoOtra = "[Desktop Entry]\nType=Application\nName=Otro\nExec=otro\n";
    {
        // The inner block closes the file at its end, so the bytes are on disk before InicioSesion
        // works in the same folder.
        QFile archivo(otra);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        QCOMPARE(archivo.write(contenidoOtra), contenidoOtra.size());
    }

    InicioSesion inicio;
    QVERIFY(inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    // Sorting by name gives the comparison a fixed order. Comparing the whole list also catches
    // any extra visible file left beside the two entries.
    QCOMPARE(QDir(carpeta).entryList(QDir::Files, QDir::Name),
             QStringList(
                 {QStringLiteral("otro-programa.desktop"), QStringLiteral("tarimetro.desktop")}));
    QVERIFY(inicio.Quitar().Correcta);
    QCOMPARE(QDir(carpeta).entryList(QDir::Files),
             QStringList{QStringLiteral("otro-programa.desktop")});
    QCOMPARE(Leer(otra), contenidoOtra);
}

void PruebaInicioSesion::quitarSinEntrada()
{
    EntornoPrueba entorno;
    InicioSesion inicio;
    // Removing an entry that is not there counts as success, and must not create the autostart
    // folder on the way.
    QVERIFY(inicio.Quitar().Correcta);
    QVERIFY(!QDir(entorno.CarpetaAjustes() + QStringLiteral("/autostart")).exists());
}

// The values carry two layers of escaping. Inside the quotes a backslash goes before each double
// quote, dollar, backtick and backslash; then every backslash is doubled. A percent sign is
// doubled as well. The C++ literals add a third layer, so read them unescaped first.
void PruebaInicioSesion::valorExec_data()
{
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("valor");

    QTest::newRow("plain path") << QStringLiteral("/usr/bin/tarimetro")
                                << QStringLiteral("\"/usr/bin/tarimetro\"");
    QTest::newRow("spaces stay inside the quotes")
        << QStringLiteral("/home/ana/Mis programas/tarimetro")
        << QStringLiteral("\"/home/ana/Mis programas/tarimetro\"");
    QTest::newRow("a double quote is escaped, then the backslash doubled")
        << QStringLiteral("/a\"b/tarimetro") << QStringLiteral("\"/a\\\\\"b/tarimetro\"");
    QTest::newRow("dollar and backtick")
        << QStringLiteral("/a$b`c/tarimetro") << QStringLiteral("\"/a\\\\$b\\\\`c/tarimetro\"");
    // Traced without the C++ escaping: a\b becomes a\\b for the quoting, then a\\\\b when each
    // backslash is doubled.
    QTest::newRow("a backslash becomes four")
        << QStringLiteral("/a\\b/tarimetro") << QStringLiteral("\"/a\\\\\\\\b/tarimetro\"");
    QTest::newRow("percent is no field code")
        << QStringLiteral("/100%/tarimetro") << QStringLiteral("\"/100%%/tarimetro\"");
    QTest::newRow("accented letters stay")
        << QStringLiteral("/home/íñigo/tarimetro") << QStringLiteral("\"/home/íñigo/tarimetro\"");
}

void PruebaInicioSesion::valorExec()
{
    QFETCH(QString, programa);
    QFETCH(QString, valor);
    QCOMPARE(InicioSesion::ValorExec(programa), valor);
    QCOMPARE(ValorDe(InicioSesion::Contenido(programa), "Exec"), valor);
    // The way back: undoing both layers must give exactly the path that went in, since the program
    // of an existing entry is read from this value.
    QCOMPARE(InicioSesion::ProgramaDeExec(valor), programa);
}

// Taken together, the rows say that the entry is rewritten when it names another program and
// either the running one is outside its build folder or the named one is gone. A build therefore
// never takes over from an installation that still exists.
void PruebaInicioSesion::seguir_data()
{
    QTest::addColumn<QString>("puesto");     ///< what the entry starts, below the test's folder
    QTest::addColumn<bool>("puestoExiste");  ///< whether that program is still there
    QTest::addColumn<bool>("enCompilacion"); ///< the running program is in its build folder
    QTest::addColumn<bool>("reescrita");     ///< the entry then starts the running program

    QTest::newRow("installed after the build folder: the entry follows")
        << "compilacion/src/tarimetro" << true << false << true;
    QTest::newRow("installed elsewhere, the old installation gone: the entry follows")
        << "viejo/bin/tarimetro" << false << false << true;
    QTest::newRow("from the build folder, the installation still there: kept")
        << "prefijo/bin/tarimetro" << true << true << false;
    QTest::newRow("from the build folder, the entry's program gone: the entry follows")
        << "prefijo/bin/tarimetro" << false << true << true;
    QTest::newRow("the running program itself: untouched")
        << "prefijo/bin/tarimetro" << true << false << false;
}

void PruebaInicioSesion::seguir()
{
    QFETCH(QString, puesto);
    QFETCH(bool, puestoExiste);
    QFETCH(bool, enCompilacion);
    QFETCH(bool, reescrita);
    EntornoPrueba entorno;
    const QString programaPuesto = entorno.Carpeta() + QLatin1Char('/') + puesto;
    // The rows hold paths relative to a folder known only at run time, so the full paths are
    // joined here. The last row is picked by its tag, which must match the name in seguir_data,
    // and reuses puesto so that both paths are equal. Otherwise enCompilacion decides: the first
    // row runs /prefijo/bin/tarimetro, the third /compilacion/src/tarimetro.
    const QString enMarcha =
        entorno.Carpeta() +
        (QTest::currentDataTag() == QByteArrayLiteral("the running program itself: untouched")
             ? QLatin1Char('/') + puesto
         : enCompilacion ? QStringLiteral("/compilacion/src/tarimetro")
                         : QStringLiteral("/prefijo/bin/tarimetro"));
    // For the rows where the old program is gone, its file is simply never created. When both
    // paths are the same, the second call just writes the same file again.
    if (puestoExiste)
        CrearPrograma(programaPuesto);
    CrearPrograma(enMarcha);

    InicioSesion inicio;
    QVERIFY(inicio.Poner(programaPuesto).Correcta);
    QCOMPARE(inicio.ProgramaPuesto(), programaPuesto);
    // Read after the entry is put and before any error is armed, because putting it needs the
    // creation that the error would make fail.
    const QByteArray antes = Leer(InicioSesion::Archivo());
    // An entry that stays is not even written again.
    if (!reescrita)
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion::Creacion, EIO,
                                    QStringLiteral("tarimetro.desktop"));
    // QVERIFY and QCOMPARE return early on failure, so a guard clears the injected error on every
    // way out; otherwise it would reach the following tests.
    const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
    // In the rows that keep the entry, creation is now set to fail with EIO, so a successful
    // result shows that no new entry file was attempted.
    const Resultado seguido = inicio.Seguir(enMarcha, enCompilacion);
    QVERIFY2(seguido.Correcta, qPrintable(seguido.Motivo));
    if (reescrita) {
        QCOMPARE(inicio.ProgramaPuesto(), enMarcha);
        // Compares the whole file, not just Exec, with what Contenido builds for the running
        // program.
        QCOMPARE(Leer(InicioSesion::Archivo()), InicioSesion::Contenido(enMarcha));
    } else {
        QCOMPARE(Leer(InicioSesion::Archivo()), antes);
    }
}

void PruebaInicioSesion::seguirSinEntrada()
{
    // Without an entry the user has not asked for one: none is made.
    EntornoPrueba entorno;
    InicioSesion inicio;
    QVERIFY(inicio.Seguir(QStringLiteral("/usr/bin/tarimetro"), false).Correcta);
    QVERIFY(!inicio.Puesto());
    QVERIFY(!QDir(entorno.CarpetaAjustes() + QStringLiteral("/autostart")).exists());
}

void PruebaInicioSesion::entradaQueNoEsArchivo()
{
    // A FIFO where the entry should be is not waited on, nor replaced by a start.
    EntornoPrueba entorno;
    QVERIFY(QDir().mkpath(QFileInfo(InicioSesion::Archivo()).absolutePath()));
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open in
    // InicioSesion would hang here instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(InicioSesion::Archivo()).constData(), 0600), 0);
    InicioSesion inicio;
    QCOMPARE(inicio.ProgramaPuesto(), QString());
    // Unlike a missing entry, which Seguir accepts as success, something unreadable in its place
    // is reported as a failure.
    QVERIFY(!inicio.Seguir(QStringLiteral("/usr/bin/tarimetro"), false).Correcta);
    QVERIFY(QFileInfo(InicioSesion::Archivo()).exists() &&
            !QFileInfo(InicioSesion::Archivo()).isFile());
}

void PruebaInicioSesion::carpetaImposible()
{
    EntornoPrueba entorno;
    // A file where the autostart folder should be: the entry cannot be written.
    QFile estorbo(entorno.CarpetaAjustes() + QStringLiteral("/autostart"));
    // Opening for writing creates the empty file. A file in the way stops the folder from being
    // made even for root, whom permission bits would not stop.
    QVERIFY(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    InicioSesion inicio;
    QVERIFY(!inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    QVERIFY(!inicio.Puesto());
}

// The steps of each operation are failed one at a time. Up to the rename or the removal, the old
// entry is still in place; when the folder flush fails, the change is already visible, so the
// result is a failure although cambiada is true. The operation travels as an int, which needs no
// metatype registration.
void PruebaInicioSesion::discoQueFalla_data()
{
    QTest::addColumn<bool>("poner");
    QTest::addColumn<int>("operacion");
    QTest::addColumn<bool>("cambiada"); ///< the change is there, though not sure to stay
    using Op = ErroresInyectados::Operacion;
    QTest::newRow("put: create") << true << int(Op::Creacion) << false;
    QTest::newRow("put: write") << true << int(Op::Escritura) << false;
    QTest::newRow("put: flush") << true << int(Op::Sincronizacion) << false;
    QTest::newRow("put: rename") << true << int(Op::Renombrado) << false;
    QTest::newRow("put: folder flush") << true << int(Op::Carpeta) << true;
    QTest::newRow("remove: remove") << false << int(Op::Borrado) << false;
    QTest::newRow("remove: folder flush") << false << int(Op::Carpeta) << true;
}

void PruebaInicioSesion::discoQueFalla()
{
    // A failure is told with its reason, and the entry there before stays as it was.
    QFETCH(bool, poner);
    QFETCH(int, operacion);
    QFETCH(bool, cambiada);
    EntornoPrueba entorno;
    InicioSesion inicio;
    // Both operations start from an existing entry, put before the error is armed, so there is
    // something to preserve or remove.
    QVERIFY(inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    const QByteArray antes = Leer(InicioSesion::Archivo());
    ErroresInyectados::Inyectar(ErroresInyectados::Operacion(operacion), EIO,
                                QStringLiteral("tarimetro.desktop"));
    const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
    const Resultado resultado =
        poner ? inicio.Poner(QStringLiteral("/opt/tarimetro/bin/tarimetro")) : inicio.Quitar();
    QVERIFY(!resultado.Correcta);
    // The reason must carry the text for EIO, the input/output error injected above, and not just
    // say that something failed.
    QVERIFY2(resultado.Motivo.contains(QStringLiteral("entrada/salida")),
             qPrintable(resultado.Motivo));
    if (!cambiada)
        QCOMPARE(Leer(InicioSesion::Archivo()), antes);
    else if (poner)
        QVERIFY(Leer(InicioSesion::Archivo()).contains("/opt/tarimetro/bin/tarimetro"));
    else
        QVERIFY(!inicio.Puesto());
    // The folder is empty only when the removal took place and its flush then failed. In every
    // other row exactly one visible file remains, so a failed put leaves no visible partial file
    // behind.
    QCOMPARE(QDir(QFileInfo(InicioSesion::Archivo()).absolutePath()).entryList(QDir::Files),
             cambiada && !poner ? QStringList() : QStringList{"tarimetro.desktop"});
}

// Builds a main with a QCoreApplication, so the tests need no display. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(PruebaInicioSesion)
#include "PruebaInicioSesion.moc"
