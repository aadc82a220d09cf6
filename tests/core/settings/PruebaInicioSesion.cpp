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

namespace {

// Returns the bytes on disk at the moment of the call, so a test has to read again after each
// Poner or Quitar to see the change.
QByteArray Leer(const QString& ruta)
{
    return AyudaLlamadas::ContenidoOAusente(ruta);
}

// Returns what follows the equals sign on the first line that starts with the key. The sign is
// part of the match, so "Name" would not pick up a line such as "NameX=1". A missing key gives
// "<falta>", which keeps it apart from a key with an empty value.
QString ValorDe(const QByteArray& contenido, const QByteArray& clave)
{
    for (const QByteArray& linea : contenido.split('\n')) {
        if (linea.startsWith(clave + '='))
            return QString::fromUtf8(linea.mid(clave.size() + 1));
    }
    return QStringLiteral("<falta>");
}

} // namespace

// Tests that touch the disk build an EntornoPrueba first, so that InicioSesion works under its
// settings folder and no entry passes from one test to the next. Qt Test runs each private slot as
// a test, except those ending in _data, which supply the rows for the slot of the same name.
class PruebaInicioSesion : public QObject
{
    Q_OBJECT

private slots:
    void ponerYQuitar();
    void otrasEntradasIntactas();
    void quitarSinEntrada();
    void valorExec_data();
    void valorExec();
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
    QCOMPARE(ValorDe(contenido, "Exec"), QStringLiteral("\"/usr/bin/tarimetro\""));

    // Writing again replaces our entry with the new path.
    QVERIFY(inicio.Poner(QStringLiteral("/opt/tarimetro/bin/tarimetro")).Correcta);
    QCOMPARE(ValorDe(Leer(esperado), "Exec"), QStringLiteral("\"/opt/tarimetro/bin/tarimetro\""));

    // Quitar must delete the file itself, not just leave Puesto answering false, so both are
    // checked.
    QVERIFY(inicio.Quitar().Correcta);
    QVERIFY(!QFile::exists(esperado));
    QVERIFY(!inicio.Puesto());
}

void PruebaInicioSesion::otrasEntradasIntactas()
{
    EntornoPrueba entorno;
    const QString carpeta = entorno.CarpetaAjustes() + QStringLiteral("/autostart");
    QVERIFY(QDir().mkpath(carpeta));
    const QString otra = carpeta + QStringLiteral("/otro-programa.desktop");
    const QByteArray contenidoOtra = "[Desktop Entry]\nType=Application\nName=Otro\nExec=otro\n";
    {
        // The inner block closes the file before Poner runs, so the bytes are on disk and not
        // waiting in a buffer.
        QFile archivo(otra);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        QCOMPARE(archivo.write(contenidoOtra), contenidoOtra.size());
    }

    InicioSesion inicio;
    QVERIFY(inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    // Sorting by name fixes the order for the comparison. The exact list also shows that writing
    // leaves no extra visible file beside the two entries.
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
    QVERIFY(inicio.Quitar().Correcta);
    // Removing what is not there counts as success, and it must not create the autostart folder on
    // the way.
    QVERIFY(!QDir(entorno.CarpetaAjustes() + QStringLiteral("/autostart")).exists());
}

// Escaping happens in two layers. For a"b the quoting layer gives a\"b, then the string layer
// doubles the backslash to a\\"b. A lone backslash goes through both, from one to two to four. The
// percent sign is doubled because a single one would start a field code. The C++ literals add
// their own escaping on top, so they show twice as many backslashes as the file holds.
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
    // The same value must reach the Exec line of the full entry unchanged, with no second round of
    // escaping.
    QCOMPARE(ValorDe(InicioSesion::Contenido(programa), "Exec"), valor);
}

void PruebaInicioSesion::carpetaImposible()
{
    EntornoPrueba entorno;
    // A file where the autostart folder should be: the entry cannot be written.
    QFile estorbo(entorno.CarpetaAjustes() + QStringLiteral("/autostart"));
    // Opening for writing is enough to create the empty file, and its name then blocks a folder of
    // the same name.
    QVERIFY(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    InicioSesion inicio;
    QVERIFY(!inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    QVERIFY(!inicio.Puesto());
}

// Each row makes one disk step fail. Up to the rename the old entry is still in place, so cambiada
// is false. A folder flush comes after the rename or removal, so the call reports failure although
// the change can already be seen.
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
    // This first write runs before the error is set up, so every row starts with a good entry to
    // keep, replace or remove.
    QVERIFY(inicio.Poner(QStringLiteral("/usr/bin/tarimetro")).Correcta);
    const QByteArray antes = Leer(InicioSesion::Archivo());
    ErroresInyectados::Inyectar(ErroresInyectados::Operacion(operacion), EIO,
                                QStringLiteral("tarimetro.desktop"));
    // A failed QVERIFY or QCOMPARE returns from the function at once, so the guard is what stops
    // the injected error from reaching the next row. Being declared after entorno, it also runs
    // before entorno is destroyed.
    const auto limpieza = qScopeGuard([] { ErroresInyectados::Quitar(); });
    const Resultado resultado =
        poner ? inicio.Poner(QStringLiteral("/opt/tarimetro/bin/tarimetro")) : inicio.Quitar();
    QVERIFY(!resultado.Correcta);
    // EIO has to come through as readable text in the reason, here in its Spanish wording; the
    // whole reason is printed if it does not match.
    QVERIFY2(resultado.Motivo.contains(QStringLiteral("entrada/salida")),
             qPrintable(resultado.Motivo));
    if (!cambiada)
        QCOMPARE(Leer(InicioSesion::Archivo()), antes);
    else if (poner)
        QVERIFY(Leer(InicioSesion::Archivo()).contains("/opt/tarimetro/bin/tarimetro"));
    else
        QVERIFY(!inicio.Puesto());
    // Only a removal that took effect leaves the folder empty. In the other rows exactly one file
    // remains, so a failed write must not leave a visible temporary file behind.
    QCOMPARE(QDir(QFileInfo(InicioSesion::Archivo()).absolutePath()).entryList(QDir::Files),
             cambiada && !poner ? QStringList() : QStringList{"tarimetro.desktop"});
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(PruebaInicioSesion)
#include "PruebaInicioSesion.moc"
