// SPDX-License-Identifier: GPL-3.0-or-later
// The one room that changes files, failed at each of its steps through the failing device:
// every answer says so, and what was stored before stays as it was.
#include "disk/Disco.h"
#include "disk/ErroresInyectados.h"
#include "disk/RegistroFijo.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Operacion = ErroresInyectados::Operacion;

namespace {

// Gives back the file's bytes, or the marker "<no existe>" when it can't be opened. A missing file
// and an empty one therefore compare differently, and one QCOMPARE checks both presence and
// content.
QByteArray Bytes(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<no existe>");
}

// Prepares files through QFile and not through Disco, so a fixture does not depend on the code
// under test. The local QFile closes on return, so the bytes have left its buffer before the
// caller goes on.
bool Poner(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           archivo.write(bytes) == bytes.size();
}

// Hidden and system entries are listed too. A draft left behind under a dotted name would
// otherwise go unseen by the tests that expect one file only.
QStringList Archivos(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Exercises Disco's file operations, and RegistroFijo on top of them, with real files in a fresh
// temporary folder for each run. The usual path is to write a known file, arm a fault with
// ErroresInyectados::Inyectar, make one call, and then look at three things: the result, the bytes
// on disk and what else lies in the folder. The armed fault is state shared by the whole process,
// so it has to be lifted with Quitar before a call that is meant to succeed. Functions ending in
// _data supply the rows for the test of the same name.
class PruebaDisco : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test row. A failed QVERIFY returns from the test at once and
    // skips its own Quitar, so without this the fault would still be armed in the next row.
    void cleanup() { ErroresInyectados::Quitar(); }

    void Reemplazar_data()
    {
        // The step travels as an int, because this file registers no metatype for the enumeration.
        // The test casts it back to Operacion.
        QTest::addColumn<int>("operacion");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("cambiado"); ///< the new bytes are in place all the same
        QTest::newRow("creation") << int(Operacion::Creacion) << ENOSPC << false;
        QTest::newRow("write, half way") << int(Operacion::Escritura) << ENOSPC << false;
        QTest::newRow("flush") << int(Operacion::Sincronizacion) << EIO << false;
        QTest::newRow("rename") << int(Operacion::Renombrado) << EIO << false;
        // The folder is flushed after the rename, so the new bytes are already in place when this
        // fails. It is the one row where a failed result goes with changed content.
        QTest::newRow("folder flush") << int(Operacion::Carpeta) << EIO << true;
    }

    // Replaces a file while one step fails, then once more with no fault. The second replace shows
    // that the failure left nothing that blocks the path.
    void Reemplazar()
    {
        QFETCH(int, operacion);
        QFETCH(int, error);
        QFETCH(bool, cambiado);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(ruta, "antes\r\n"));
        ErroresInyectados::Inyectar(Operacion(operacion), error, QStringLiteral("llamadas.rdl"));
        const Disco::Resultado resultado = Disco::Reemplazar(ruta, "despues\r\n");
        ErroresInyectados::Quitar();
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, error);
        QVERIFY(!resultado.Motivo.isEmpty());
        // In the "rename" row cambiado is false, so the file must still hold "antes\r\n". In the
        // "folder flush" row it is true and "despues\r\n" is expected, although resultado.Correcta
        // is false in both.
        QCOMPARE(Bytes(ruta), cambiado ? QByteArray("despues\r\n") : QByteArray("antes\r\n"));
        // A failed replace leaves nothing of its own beside the file.
        QCOMPARE(Archivos(carpeta.path()), QStringList{"llamadas.rdl"});
        // And the device works again.
        QVERIFY(Disco::Reemplazar(ruta, "otra\r\n").Correcta);
        QCOMPARE(Bytes(ruta), QByteArray("otra\r\n"));
    }

    // No fault is armed here: the folder standing at the path is reason enough to refuse, and it
    // must still be a folder afterwards.
    void ReemplazarRehusaLoQueNoEsUnArchivo()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("carpeta"));
        QVERIFY(QDir().mkdir(ruta));
        const Disco::Resultado resultado = Disco::Reemplazar(ruta, "x");
        QVERIFY(!resultado.Correcta);
        QVERIFY(QFileInfo(ruta).isDir());
    }

    // The error is ENOSPC in each row, so only the step and the fate of the file vary.
    void CrearNuevo_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<bool>("queda"); ///< the file is there, whole, though not made durable
        QTest::newRow("creation") << int(Operacion::Creacion) << false;
        QTest::newRow("write, half way") << int(Operacion::Escritura) << false;
        // The bytes were written but not flushed, and the file is expected to be gone. CrearNuevo
        // has to remove what it made itself when it fails this far in.
        QTest::newRow("flush") << int(Operacion::Sincronizacion) << false;
        QTest::newRow("folder flush") << int(Operacion::Carpeta) << true;
    }

    // Creates a file that was not there while one step fails. Afterwards the path holds either the
    // whole content or nothing, never a part of it.
    void CrearNuevo()
    {
        QFETCH(int, operacion);
        QFETCH(bool, queda);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("copia.rdl"));
        ErroresInyectados::Inyectar(Operacion(operacion), ENOSPC, QStringLiteral("copia.rdl"));
        const Disco::Resultado resultado = Disco::CrearNuevo(ruta, "linea\r\n");
        ErroresInyectados::Quitar();
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, ENOSPC);
        // For "write, half way" queda is false and Bytes must give its "<no existe>" marker. An
        // empty or cut file would fail the comparison.
        QCOMPARE(Bytes(ruta), queda ? QByteArray("linea\r\n") : QByteArray("<no existe>"));
    }

    // The refusal comes from the existing file and not from a fault, so the error is EEXIST and
    // the user's bytes stay.
    void CrearNuevoNuncaReemplaza()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("copia.rdl"));
        QVERIFY(Poner(ruta, "del usuario"));
        const Disco::Resultado resultado = Disco::CrearNuevo(ruta, "nuevo");
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, EEXIST);
        QCOMPARE(Bytes(ruta), QByteArray("del usuario"));
    }

    void AnadirSeRecortaAlFallar_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::newRow("write, half way") << int(Operacion::Escritura);
        QTest::newRow("flush") << int(Operacion::Sincronizacion);
    }

    // Anadir receives an open file and the length it had before the append, which is where it cuts
    // back to on failure. With "primera\r\n" that length is 9, and after the failed append the
    // file must again be those 9 bytes.
    void AnadirSeRecortaAlFallar()
    {
        QFETCH(int, operacion);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(ruta, "primera\r\n"));
        QFile archivo(ruta);
        // Unbuffered keeps QFile from holding bytes of its own. Buffered ones could be written out
        // by close(), after the file had been cut back.
        QVERIFY(archivo.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered));
        // Only the append fails: the cut-back's own flush works.
        ErroresInyectados::Inyectar(Operacion(operacion), EIO, QStringLiteral("llamadas.rdl"), 1,
                                    1);
        const Disco::Resultado resultado = Disco::Anadir(archivo, "segunda\r\n", archivo.size());
        archivo.close();
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, EIO);
        QCOMPARE(Bytes(ruta), QByteArray("primera\r\n"));
    }

    // Here the fault has no limit on its count, so the flush after the cut-back fails as well as
    // the one after the append. The fault stays armed to the end and cleanup() lifts it.
    void AnadirSinRecorteLoDice()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("llamadas.rdl"));
        QVERIFY(Poner(ruta, "primera\r\n"));
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered));
        // The flush fails for good: the cut-back cannot be made durable either.
        ErroresInyectados::Inyectar(Operacion::Sincronizacion, EIO, QStringLiteral("llamadas.rdl"));
        const Disco::Resultado resultado = Disco::Anadir(archivo, "segunda\r\n", archivo.size());
        QVERIFY(!resultado.Correcta);
        // The reason must mention the second failure too. The file's bytes are not compared, since
        // their state is just what could not be assured.
        QVERIFY2(resultado.Motivo.contains(QStringLiteral("Tampoco")),
                 qPrintable(resultado.Motivo));
    }

    void Borrar_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<bool>("sigue");
        QTest::newRow("removal") << int(Operacion::Borrado) << true;
        // The file is already removed when the folder's flush fails, so the result is a failure
        // and yet the file is gone.
        QTest::newRow("folder flush") << int(Operacion::Carpeta) << false;
    }

    // Removes a file while one step fails, then again without the fault. In the "folder flush" row
    // that second call already finds nothing there and must still succeed.
    void Borrar()
    {
        QFETCH(int, operacion);
        QFETCH(bool, sigue);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("renovacion.diario"));
        QVERIFY(Poner(ruta, "x"));
        ErroresInyectados::Inyectar(Operacion(operacion), EIO, QStringLiteral("renovacion.diario"));
        const Disco::Resultado resultado = Disco::Borrar(ruta);
        ErroresInyectados::Quitar();
        QVERIFY(!resultado.Correcta);
        QCOMPARE(QFile::exists(ruta), sigue);
        QVERIFY(Disco::Borrar(ruta).Correcta);
        QVERIFY(!QFile::exists(ruta));
        // Nothing there is no failure.
        QVERIFY(Disco::Borrar(ruta).Correcta);
    }

    // First a rename onto an existing file is refused with both files intact. Then one to a free
    // name fails by the fault alone.
    void RenombrarNuncaReemplaza()
    {
        QTemporaryDir carpeta;
        const QString origen = carpeta.filePath(QStringLiteral("a"));
        const QString destino = carpeta.filePath(QStringLiteral("b"));
        QVERIFY(Poner(origen, "a"));
        QVERIFY(Poner(destino, "b"));
        const Disco::Resultado resultado = Disco::Renombrar(origen, destino);
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, EEXIST);
        QCOMPARE(Bytes(origen), QByteArray("a"));
        QCOMPARE(Bytes(destino), QByteArray("b"));

        ErroresInyectados::Inyectar(Operacion::Renombrado, EIO, QStringLiteral("/a"));
        QVERIFY(!Disco::Renombrar(origen, carpeta.filePath(QStringLiteral("c"))).Correcta);
        QCOMPARE(Bytes(origen), QByteArray("a"));
        ErroresInyectados::Quitar();
        // The same rename that has just failed now works, so the failure had left the source in
        // place and the name "c" free.
        QVERIFY(Disco::Renombrar(origen, carpeta.filePath(QStringLiteral("c"))).Correcta);
        QCOMPARE(Bytes(carpeta.filePath(QStringLiteral("c"))), QByteArray("a"));
    }

    void BorrarCarpetaNoSigueEnlaces_data()
    {
        QTest::addColumn<QString>("caso");
        // The link lies one level down, inside "dentro", so the removal meets it while walking the
        // tree and not only at the path it was given.
        QTest::newRow("an ordinary folder, a link to a folder in it") << "carpeta";
        QTest::newRow("a link to a folder") << "enlace";
        QTest::newRow("a dangling link") << "colgante";
        QTest::newRow("nothing there") << "nada";
    }

    // Each row puts something different at the path, and for "nada" no branch matches and nothing
    // is made. The outcome is the same in the four: success, the path gone and the foreign folder
    // whole.
    void BorrarCarpetaNoSigueEnlaces()
    {
        // What a link points to is never the program's to remove: only the link goes.
        QFETCH(QString, caso);
        QTemporaryDir dir;
        const QString ajena = dir.filePath(QStringLiteral("ajena"));
        QVERIFY(QDir().mkpath(ajena + QStringLiteral("/sub")));
        QVERIFY(Poner(ajena + QStringLiteral("/sub/dato"), "de otro"));
        const QString ruta = dir.filePath(QStringLiteral("historial.migracion"));
        if (caso == QLatin1String("carpeta")) {
            QVERIFY(QDir().mkpath(ruta + QStringLiteral("/dentro")));
            QVERIFY(Poner(ruta + QStringLiteral("/dentro/propio"), "propio"));
            QVERIFY(QFile::link(ajena, ruta + QStringLiteral("/dentro/enlace")));
        } else if (caso == QLatin1String("enlace")) {
            QVERIFY(QFile::link(ajena, ruta));
        } else if (caso == QLatin1String("colgante")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("no-existe")), ruta));
        }
        const Disco::Resultado borrado = Disco::BorrarCarpeta(ruta);
        QCOMPARE(Bytes(ajena + QStringLiteral("/sub/dato")), QByteArray("de otro"));
        QVERIFY2(borrado.Correcta, qPrintable(borrado.Motivo));
        struct stat datos = {};
        // lstat looks at the entry itself. A check that follows links would report a dangling link
        // as absent even if it had been left there.
        QCOMPARE(::lstat(QFile::encodeName(ruta).constData(), &datos), -1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"ajena"});
    }

    void RenombrarSinRenombradoExclusivo_data()
    {
        QTest::addColumn<bool>("carpeta");
        QTest::addColumn<int>("error"); ///< what the file system answers RENAME_NOREPLACE
        QTest::newRow("archivo, EINVAL") << false << EINVAL;
        QTest::newRow("archivo, ENOSYS") << false << ENOSYS;
        QTest::newRow("carpeta, EINVAL") << true << EINVAL;
    }

    // The fault stays armed through both renames, so neither can rely on the exclusive rename. The
    // first aims at a taken name and the second at a free one.
    void RenombrarSinRenombradoExclusivo()
    {
        // A file system that cannot refuse to replace (an NFS home): the rename is made all the
        // same, and still never over anything already there.
        QFETCH(bool, carpeta);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString origen = dir.filePath(QStringLiteral("a"));
        const QString destino = dir.filePath(QStringLiteral("b"));
        const QString ocupado = dir.filePath(QStringLiteral("c"));
        if (carpeta) {
            QVERIFY(QDir().mkpath(origen));
            QVERIFY(Poner(origen + QStringLiteral("/dentro"), "a"));
        } else {
            QVERIFY(Poner(origen, "a"));
        }
        QVERIFY(Poner(ocupado, "c"));
        ErroresInyectados::Inyectar(Operacion::SinExclusivo, error, QString());

        const Disco::Resultado rehusado = Disco::Renombrar(origen, ocupado);
        QVERIFY(!rehusado.Correcta);
        // The answer must be EEXIST and not the injected EINVAL or ENOSYS. The caller learns that
        // the name is taken, not that the file system lacks a feature.
        QCOMPARE(rehusado.Error, EEXIST);
        QCOMPARE(Bytes(ocupado), QByteArray("c"));
        QVERIFY(QFileInfo::exists(origen));

        const Disco::Resultado hecho = Disco::Renombrar(origen, destino);
        QVERIFY2(hecho.Correcta, qPrintable(hecho.Motivo));
        QVERIFY(!QFileInfo::exists(origen));
        QCOMPARE(Bytes(carpeta ? destino + QStringLiteral("/dentro") : destino), QByteArray("a"));
        // Only the renamed entry and the occupied one remain, so getting by without the exclusive
        // rename leaves no helper entry behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"b", "c"}));
    }

    void GuardarCon_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<int>("error");
        QTest::newRow("the draft's bytes, half way") << int(Operacion::Escritura) << ENOSPC;
        QTest::newRow("the flush") << int(Operacion::Sincronizacion) << EIO;
        QTest::newRow("the rename") << int(Operacion::Renombrado) << EIO;
        QTest::newRow("the library's write, lost") << int(Operacion::Perdida) << EIO;
    }

    // GuardarCon hands a draft's path to the writer, then lets the checker judge the draft before
    // it takes the file's place. With a fault at any of the listed steps the file keeps A=1 and no
    // draft is left.
    void GuardarCon()
    {
        // The library writes a draft; the file is replaced only by what reads back whole.
        QFETCH(int, operacion);
        QFETCH(int, error);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("Tarimetro.conf"));
        QVERIFY(Poner(ruta, "[Datos]\nA=1\n"));
        QString escritoEn;
        // Besides writing, it notes the path it was given and requires the draft to hold the
        // file's present bytes already. A draft handed over empty would make it return false.
        const auto escribir = [&](const QString& borrador) {
            escritoEn = borrador;
            return Bytes(borrador) == "[Datos]\nA=1\n" && Poner(borrador, "[Datos]\nA=2\n");
        };
        const auto comprobar = [](const QString& borrador) {
            return Bytes(borrador) == "[Datos]\nA=2\n";
        };
        ErroresInyectados::Inyectar(Operacion(operacion), error, QStringLiteral(".conf"));
        const Disco::Resultado fallido = Disco::GuardarCon(ruta, escribir, comprobar);
        ErroresInyectados::Quitar();
        QVERIFY(!fallido.Correcta);
        QVERIFY(!fallido.Motivo.isEmpty());
        // It remains empty when the failure comes before the writer is called. That also satisfies
        // the rule that the writer is never given the real path.
        QVERIFY(escritoEn != ruta);
        QCOMPARE(Bytes(ruta), QByteArray("[Datos]\nA=1\n"));
        QCOMPARE(Archivos(carpeta.path()), QStringList{"Tarimetro.conf"});

        // The writer accepts only a draft that starts with A=1, so this success also shows that
        // the failed save left the old content for the new draft to start from.
        QVERIFY(Disco::GuardarCon(ruta, escribir, comprobar).Correcta);
        QCOMPARE(Bytes(ruta), QByteArray("[Datos]\nA=2\n"));
        QCOMPARE(Archivos(carpeta.path()), QStringList{"Tarimetro.conf"});
        // A writer that fails, or whose draft does not read back, changes nothing.
        QVERIFY(!Disco::GuardarCon(
                     ruta, [](const QString&) { return false; }, comprobar)
                     .Correcta);
        QVERIFY(!Disco::GuardarCon(ruta, escribir, [](const QString&) { return false; }).Correcta);
        QCOMPARE(Bytes(ruta), QByteArray("[Datos]\nA=2\n"));
        QCOMPARE(Archivos(carpeta.path()), QStringList{"Tarimetro.conf"});
    }

    // The last two arguments are the match to start from and how many times to fail. With 2 and 1
    // the first look gives 0, the second EIO and the third 0 again; each call to Error counts as
    // one step.
    void InyeccionDesdeLaEnesimaVez()
    {
        ErroresInyectados::Inyectar(Operacion::Escritura, EIO, QStringLiteral("x"), 2, 1);
        QCOMPARE(ErroresInyectados::Error(Operacion::Escritura, QStringLiteral("/x")), 0);
        QCOMPARE(ErroresInyectados::Error(Operacion::Escritura, QStringLiteral("/x")), EIO);
        QCOMPARE(ErroresInyectados::Error(Operacion::Escritura, QStringLiteral("/x")), 0);
    }

    void RegistroFijoSobreviveAlProceso()
    {
        // A child that stores into the record and dies at once, as kill -9 leaves it: no
        // flush, no close. What the store put there is what the next start reads.
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("registro"));
        const QByteArray inicial(128, ' ');
        const pid_t hijo = ::fork();
        // The child leaves by _exit on both paths. A plain return would run the destructors,
        // closing the record and removing the temporary folder that the parent is about to read.
        if (hijo == 0) {
            RegistroFijo registro;
            if (!registro.Crear(ruta, inicial).Correcta)
                ::_exit(2);
            // The value takes bytes 120 to 127, the last eight of the 128. Its eight bytes all
            // differ, so a shifted or partly stored value cannot pass.
            registro.PonerEntero(120, Q_INT64_C(0x0102030405060708));
            ::_exit(0);
        }
        QVERIFY(hijo > 0);
        int estado = 0;
        QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
        // A status of 2 means that the child could not create the record. Without this check that
        // would show up later as wrong bytes.
        QVERIFY(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        const QByteArray bytes = Bytes(ruta);
        QCOMPARE(bytes.size(), 128);
        qint64 valor = 0;
        // Copies the eight bytes back in the machine's own byte order, without needing them to be
        // aligned for a qint64.
        std::memcpy(&valor, bytes.constData() + 120, sizeof valor);
        QCOMPARE(valor, Q_INT64_C(0x0102030405060708));
        QCOMPARE(bytes.left(120), inicial.left(120));
    }

    // Follows one record through a failed creation, a good one, a background flush that fails and
    // a direct flush that fails. The same object is used throughout, so a failed Crear must leave
    // it fit for another try.
    void RegistroFijoCuentaSusFallos()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("registro"));
        RegistroFijo registro;
        ErroresInyectados::Inyectar(Operacion::Sincronizacion, EIO, QStringLiteral("registro"));
        // Created through the disk: its first flush fails, and so does the creation.
        QVERIFY(!registro.Crear(ruta, QByteArray(128, ' ')).Correcta);
        QVERIFY(!registro.Abierto());
        QVERIFY(!QFile::exists(ruta));
        ErroresInyectados::Quitar();
        QVERIFY(registro.Crear(ruta, QByteArray(128, ' ')).Correcta);

        // A flush asked for away from the caller fails: the next look says so, once.
        ErroresInyectados::Inyectar(Operacion::Sincronizacion, EIO, QStringLiteral("registro"));
        registro.PedirSincronizacion();
        bool fallo = false;
        // QTRY_VERIFY evaluates its condition repeatedly, while FalloPendiente hands a failure
        // over only once. Keeping it in fallo stops a later evaluation from losing what an earlier
        // one saw.
        QTRY_VERIFY(fallo || (fallo = !registro.FalloPendiente().Correcta));
        // The fault is still armed, but no new flush was asked for, so there is nothing left to
        // tell.
        QVERIFY(registro.FalloPendiente().Correcta);
        // Flushing now and waiting says it too.
        QCOMPARE(registro.Sincronizar().Error, EIO);
        ErroresInyectados::Quitar();
        QVERIFY(registro.Sincronizar().Correcta);
        registro.Cerrar();
        QVERIFY(QFile::exists(ruta));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(PruebaDisco)
#include "PruebaDisco.moc"
