// SPDX-License-Identifier: GPL-3.0-or-later
// An ended period's log is written once and never changed: every other way into the disk
// room that would rewrite, cut, append to, remove or rename it is refused with its reason,
// whatever path leads there (a link, "..", a second hard link).
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "disk/ErroresInyectados.h"
#include "history/Historial.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace AyudaLlamadas;

namespace {

// Stores one ended period in a fresh data folder before each test and then tries to change it
// through Disco, ArchivoLlamadas and RecuperacionLlamadas. Each attempt is a function in a table;
// one slot runs it and compares the history folder before and after. Other tests check what may
// still be changed, what Disco::EscribirConcluido() does on a second write, and that a failed
// write leaves nothing behind. These bytes are the period's content, against which the results are
// measured.
const QByteArray Guardados = "#2026-11-21#,#10:00:00#,#00:01:00#,60,15,\"Provincial\"\r\n";

// The path is asked for at each call, so it belongs to the data folder in use at that moment.
QString Periodo()
{
    return Historial::RutaPeriodo(QDate(2026, 11, 20), QDate(2026, 12, 19));
}

/** Every entry of the folder and of the folders in it, by path, with its bytes. */
QMap<QString, QByteArray> Contenido(const QString& carpeta)
{
    QMap<QString, QByteArray> contenido;
    const QFileInfoList entradas = QDir(carpeta).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entrada : entradas) {
        // Linked folders are not entered: a link that led back up would make this recursion
        // endless. A link is recorded by its target, so pointing it elsewhere counts as a change.
        if (entrada.isDir() && !entrada.isSymLink())
            contenido.insert(Contenido(entrada.filePath()));
        // Folders get an entry of their own too, so an empty one that appears or vanishes shows in
        // the comparison.
        contenido.insert(entrada.filePath(), entrada.isSymLink()
                                                 ? entrada.symLinkTarget().toUtf8()
                                                 : ContenidoOAusente(entrada.filePath()));
    }
    return contenido;
}

} // namespace

// The period written by init() is the common starting point. A test that fails halfway still goes
// through cleanup(), so neither its files nor an injected error reach the next one.
class PruebaConcluidos : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;

private slots:
    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        // The history folder has to be there before the log is written into it, and both steps
        // must succeed for any test to mean something.
        QVERIFY(Historial::PrepararCarpeta().Correcta);
        QVERIFY(Disco::EscribirConcluido(Periodo(), Guardados).Correcta);
    }

    void cleanup()
    {
        // An injected error left in place would make the next init() or an unrelated write fail.
        ErroresInyectados::Quitar();
        m_Entorno.reset();
    }

    // Qt runs this slot once, before init() prepares the first row. The rows therefore hold
    // functions rather than paths or results: links and files are made when the change runs,
    // inside that row's own folder.
    void CadaCambioSeRehusa_data()
    {
        using Cambio = std::function<Resultado()>;
        QTest::addColumn<Cambio>("cambio");
        const auto periodo = [] { return Periodo(); };
        const auto datos = [] { return Rutas::CarpetaDatos(); };
        // Other names of the same file.
        const auto enlace = [] {
            const QString enlace = Rutas::CarpetaDatos() + QStringLiteral("/enlace.rdl");
            QFile::link(Periodo(), enlace);
            return enlace;
        };
        // Goes into the history folder, out and in again: the same file, but a text that doesn't
        // match its plain path.
        const auto rodeo = [] {
            return Rutas::CarpetaDatos() + QStringLiteral("/historial/../historial/") +
                   QFileInfo(Periodo()).fileName();
        };
        // Here the folder is the link and the file itself is not, so checking the last part of the
        // path would not be enough.
        const auto carpetaEnlazada = [] {
            const QString enlace = Rutas::CarpetaDatos() + QStringLiteral("/pasado");
            QFile::link(Historial::Carpeta(), enlace);
            return enlace + QLatin1Char('/') + QFileInfo(Periodo()).fileName();
        };
        // A hard link is the file itself under a second name. Resolving the path does not lead
        // back to the history folder; only the identity of the file gives it away.
        const auto segundoNombre = [] {
            const QString otro = Rutas::CarpetaDatos() + QStringLiteral("/otro-nombre.rdl");
            ::link(QFile::encodeName(Periodo()).constData(), QFile::encodeName(otro).constData());
            return otro;
        };
        // The file is opened directly, without truncating it, so the refusal has to come from
        // Disco::Anadir() when it is handed an open file. If the opening failed, "no se abre"
        // would lack the expected reason and the row would fail.
        const auto anadir = [](const QString& ruta) {
            QFile archivo(ruta);
            if (!archivo.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
                return Resultado::Fallo(QStringLiteral("no se abre"));
            return Disco::Anadir(archivo, "mas\r\n", archivo.size());
        };
        const auto recortar = [](const QString& ruta) {
            QFile archivo(ruta);
            if (!archivo.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
                return Resultado::Fallo(QStringLiteral("no se abre"));
            return Disco::Recortar(archivo, 0);
        };
        // Puts the outcome of ArchivoLlamadas in the form the table expects. EPERM is filled in
        // here for any failure, so in these rows the text of the reason is what tells a refusal
        // from another error.
        const auto escritura = [](const ArchivoLlamadas::Escritura& e) {
            return Resultado{e.Correcta, e.Motivo, e.Correcta ? 0 : EPERM};
        };

        QTest::newRow("Reemplazar") << Cambio([=] { return Disco::Reemplazar(periodo(), ""); });
        QTest::newRow("Reemplazar por un enlace")
            << Cambio([=] { return Disco::Reemplazar(enlace(), ""); });
        QTest::newRow("Reemplazar con ..")
            << Cambio([=] { return Disco::Reemplazar(rodeo(), ""); });
        QTest::newRow("Reemplazar por una carpeta enlazada")
            << Cambio([=] { return Disco::Reemplazar(carpetaEnlazada(), ""); });
        QTest::newRow("Anadir") << Cambio([=] { return anadir(periodo()); });
        QTest::newRow("Anadir por un enlace") << Cambio([=] { return anadir(enlace()); });
        QTest::newRow("Anadir por otro nombre del archivo")
            << Cambio([=] { return anadir(segundoNombre()); });
        QTest::newRow("Recortar") << Cambio([=] { return recortar(periodo()); });
        QTest::newRow("Recortar por otro nombre del archivo")
            << Cambio([=] { return recortar(segundoNombre()); });
        QTest::newRow("Borrar") << Cambio([=] { return Disco::Borrar(periodo()); });
        QTest::newRow("Borrar con ..") << Cambio([=] { return Disco::Borrar(rodeo()); });
        // This name doesn't exist yet: even a new log may not enter the history by this way.
        QTest::newRow("CrearNuevo en el historial") << Cambio([=] {
            return Disco::CrearNuevo(
                Historial::Carpeta() + QStringLiteral("/2027-01-01_2027-01-31.rdl"), Guardados);
        });
        QTest::newRow("Renombrar desde el historial") << Cambio(
            [=] { return Disco::Renombrar(periodo(), datos() + QStringLiteral("/fuera.rdl")); });
        // The source is written first, so a missing file can't be what makes the renaming fail.
        QTest::newRow("Renombrar al historial") << Cambio([=] {
            const QString fuera = datos() + QStringLiteral("/fuera.rdl");
            EscribirBytes(fuera, Guardados);
            return Disco::Renombrar(fuera, Historial::Carpeta() +
                                               QStringLiteral("/2027-01-01_2027-01-31.rdl"));
        });
        // Moving the folder would take every log with it without touching one of them; the next
        // row tries the same one level higher.
        QTest::newRow("Renombrar la carpeta del historial") << Cambio([=] {
            return Disco::Renombrar(Historial::Carpeta(), datos() + QStringLiteral("/otra"));
        });
        QTest::newRow("Renombrar la carpeta que la guarda")
            << Cambio([=] { return Disco::Renombrar(datos(), datos() + QStringLiteral(".otra")); });
        QTest::newRow("BorrarCarpeta del historial")
            << Cambio([=] { return Disco::BorrarCarpeta(Historial::Carpeta()); });
        QTest::newRow("BorrarCarpeta con ..") << Cambio([=] {
            return Disco::BorrarCarpeta(Historial::Carpeta() + QStringLiteral("/../historial"));
        });
        QTest::newRow("BorrarCarpeta de la que la guarda")
            << Cambio([=] { return Disco::BorrarCarpeta(datos()); });
        // The writer ignores the path it is handed and writes straight to the link. If it ran at
        // all the log would be emptied, so the refusal has to come before it is called.
        QTest::newRow("GuardarCon por un enlace") << Cambio([=] {
            const QString ruta = enlace();
            return Disco::GuardarCon(
                ruta, [ruta](const QString&) { return EscribirBytes(ruta, ""); },
                [](const QString&) { return true; });
        });
        QTest::newRow("ArchivoLlamadas::Anadir") << Cambio([=] {
            return escritura(ArchivoLlamadas::Anadir(
                periodo(), Hacer(QDate(2026, 12, 1), QTime(9, 0), 60, 60, Dinero::DesdeEntero(5))));
        });
        QTest::newRow("ArchivoLlamadas::Escribir")
            << Cambio([=] { return escritura(ArchivoLlamadas::Escribir(periodo(), Llamadas())); });
        QTest::newRow("ArchivoLlamadas::Vaciar")
            << Cambio([=] { return escritura(ArchivoLlamadas::Vaciar(periodo())); });
        // An empty source is put in place so that its absence can't be the reason for the failure.
        QTest::newRow("ArchivoLlamadas::Copiar encima") << Cambio([=] {
            EscribirBytes(Rutas::ArchivoLlamadas(), "");
            return escritura(ArchivoLlamadas::Copiar(Rutas::ArchivoLlamadas(), periodo()));
        });
        // The bytes offered are not a log, but setting a damaged one aside must not add a file to
        // the history either.
        QTest::newRow("copia de un dañado en el historial") << Cambio([=] {
            const RecuperacionLlamadas::Copia copia = RecuperacionLlamadas::GuardarCopia(
                periodo(), "basura", QDateTime(QDate(2027, 1, 2), QTime(12, 0)));
            return Resultado{copia.Correcta, copia.Motivo, copia.Correcta ? 0 : EPERM};
        });
    }

    void CadaCambioSeRehusa()
    {
        QFETCH(std::function<Resultado()>, cambio);
        // Taken before the change. Comparing the whole folder afterwards also catches temporary
        // files or new logs left beside the period.
        const QMap<QString, QByteArray> historial = Contenido(Historial::Carpeta());
        const Resultado resultado = cambio();
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, EPERM);
        // The code alone is not enough, for the system itself may answer EPERM; the reason shows
        // that the rule about ended periods stopped the change.
        QVERIFY2(resultado.Motivo.contains(Disco::MotivoConcluido()), qPrintable(resultado.Motivo));
        QCOMPARE(Bytes(Periodo()), Guardados);
        QCOMPARE(Contenido(Historial::Carpeta()), historial);
        QVERIFY(QFileInfo(Historial::Carpeta()).isDir());
    }

    void LoQueNoEsUnRegistroSeCambia()
    {
        // Its summary, the copies a killed write left: part of it, not the period itself.
        const QString resumen =
            Historial::Carpeta() + QStringLiteral("/2026-11-20_2026-12-19.resumen");
        QVERIFY(Disco::Reemplazar(resumen, "Resumen").Correcta);
        // The second call replaces a file that now exists, which is exactly what is refused for
        // the log beside it.
        QVERIFY(Disco::Reemplazar(resumen, "Otro").Correcta);
        // The name begins with the whole name of the log and goes on after ".rdl", so a check for
        // names that merely contain the extension would wrongly protect it.
        const QString resto = Periodo() + QStringLiteral(".AbCdEf");
        QVERIFY(EscribirBytes(resto, "#20"));
        QVERIFY(Disco::Borrar(resto).Correcta);
        QVERIFY(!QFileInfo::exists(resto));
        // And the logs outside the history as ever.
        QVERIFY(Disco::Reemplazar(Rutas::ArchivoLlamadas(), Guardados).Correcta);
        QVERIFY(Disco::Reemplazar(Rutas::ArchivoAntiguas(), Guardados).Correcta);
        QVERIFY(Disco::Reemplazar(Rutas::ArchivoAntiguas(), "").Correcta);
        QVERIFY(!Disco::EsConcluido(Rutas::ArchivoLlamadas()));
        QVERIFY(!Disco::EsConcluido(Rutas::ArchivoAntiguas()));
        QVERIFY(Disco::EsConcluido(Periodo()));
    }

    void EscribirConcluidoUnaVez_data()
    {
        QTest::addColumn<QByteArray>("nuevos");
        QTest::addColumn<bool>("correcta");
        QTest::addColumn<QByteArray>("quedan");
        const QByteArray mas = "#2026-12-19#,#23:00:00#,#00:01:00#,60,15,\"Provincial\"\r\n";
        // Writing the same bytes again counts as done, so a caller that was interrupted can simply
        // repeat the write.
        QTest::newRow("los mismos: hecho") << Guardados << true << Guardados;
        // The stored bytes are the beginning of the new ones, so nothing already recorded is lost
        // by completing them.
        QTest::newRow("con llamadas después: terminado tras una interrupción")
            << Guardados + mas << true << Guardados + mas;
        QTest::newRow("otros: rehusado") << mas << false << Guardados;
        // Empty content is shorter than what is stored and would drop a call, so it is refused
        // like any other difference.
        QTest::newRow("menos: rehusado") << QByteArray() << false << Guardados;
        // "15" occurs once, in the next to last field. The length stays the same, so comparing
        // sizes would not notice the change.
        QTest::newRow("la última llamada cambiada: rehusado")
            << QByteArray(Guardados).replace("15", "16") << false << Guardados;
    }

    void EscribirConcluidoUnaVez()
    {
        QFETCH(QByteArray, nuevos);
        QFETCH(bool, correcta);
        QFETCH(QByteArray, quedan);
        const Resultado resultado = Disco::EscribirConcluido(Periodo(), nuevos);
        QCOMPARE(resultado.Correcta, correcta);
        if (!correcta) {
            // A second, different write reports EEXIST, unlike the EPERM of the other ways in.
            QCOMPARE(resultado.Error, EEXIST);
            QVERIFY(!resultado.Motivo.isEmpty());
        }
        QCOMPARE(Bytes(Periodo()), quedan);
        // The log must be the one file there, hidden ones included, so neither a success nor a
        // refusal leaves a temporary copy.
        QCOMPARE(QDir(Historial::Carpeta()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(Periodo()).fileName()});
    }

    // One row for each step of the write at which the disk may fail, from creating the file to
    // giving it its final name.
    void EscribirConcluidoFallidoNoDejaNada_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::newRow("creation") << int(ErroresInyectados::Operacion::Creacion);
        QTest::newRow("write") << int(ErroresInyectados::Operacion::Escritura);
        QTest::newRow("flush") << int(ErroresInyectados::Operacion::Sincronizacion);
        QTest::newRow("rename") << int(ErroresInyectados::Operacion::Renombrado);
    }

    void EscribirConcluidoFallidoNoDejaNada()
    {
        QFETCH(int, operacion);
        // A later period than the one init() stored, so there is no earlier content to compare
        // with and the write goes through all its steps.
        const QString nuevo = Historial::RutaPeriodo(QDate(2026, 12, 20), QDate(2027, 1, 18));
        ErroresInyectados::Inyectar(ErroresInyectados::Operacion(operacion), ENOSPC,
                                    QFileInfo(nuevo).fileName());
        const Resultado resultado = Disco::EscribirConcluido(nuevo, Guardados);
        // Taken away before the checks, since the second attempt below has to reach the real disk.
        ErroresInyectados::Quitar();
        QVERIFY(!resultado.Correcta);
        QCOMPARE(resultado.Error, ENOSPC);
        // Only the period from init() remains: neither the new log nor a partial copy of it may be
        // seen.
        QCOMPARE(QDir(Historial::Carpeta()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(Periodo()).fileName()});
        // Not written yet: the next try writes it.
        QVERIFY(Disco::EscribirConcluido(nuevo, Guardados).Correcta);
        QCOMPARE(Bytes(nuevo), Guardados);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(PruebaConcluidos)
#include "PruebaConcluidos.moc"
