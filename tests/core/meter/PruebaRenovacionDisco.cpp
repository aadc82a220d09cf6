// SPDX-License-Identifier: GPL-3.0-or-later
// The rollover of a billing period on a disk that fails at each of its steps: the user is
// told, nothing of the ended period is lost meanwhile, and the next start finishes it
// without losing or doubling a period.
#include "support/core/BancoContador.h"

#include "commandline/LineaOrdenes.h"
#include "common/Rutas.h"
#include "disk/ErroresInyectados.h"
#include "history/Historial.h"
#include "meter/Arranque.h"
#include "meter/DiarioRenovacion.h"
#include "settings/Ajustes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>

using Banco = BancoContador;
using Tipo = Contador::TipoAviso;
using Operacion = ErroresInyectados::Operacion;

namespace {

const QByteArray Concluidas = "#1999-03-05#,#20:00:00#,#00:05:23#,323,45.6,\"Metropolitana\"\r\n"
                              "#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,\"Metropolitana\"\r\n";
const QByteArray Anteriores = "#1999-02-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
const QString NombreHistorial = QStringLiteral("1999-03-01_1999-03-31.rdl");

QString ArchivoHistorial()
{
    return QDir(Historial::Carpeta()).filePath(NombreHistorial);
}

/** A period from 1 to 31 March with two calls, and the start of 2 April. */
void Preparar(Banco& banco)
{
    banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
    Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), Concluidas);
    Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), Anteriores);
}

/** The rollover done: the ended period once in "antiguas.rdl" and once in the history. */
void ComprobarTerminada(const Banco& banco)
{
    QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), Concluidas);
    QCOMPARE(Banco::Leer(ArchivoHistorial()), Concluidas);
    // Beside the period "antiguas.rdl" held when the history began, and once.
    QStringList nombres;
    for (const Historial::Periodo& periodo : Historial::Listar(Historial::Resumenes::Leer))
        nombres << periodo.Nombre;
    QCOMPARE(nombres.size(), 2);
    QCOMPARE(nombres.last(), NombreHistorial);
    QCOMPARE(banco.Registro(), QByteArray());
    QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
    QCOMPARE(Ajustes::Leer(Ajuste::FechaFinal), QStringLiteral("30/04/1999"));
    QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
}

} // namespace

class PruebaRenovacionDisco : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ErroresInyectados::Quitar(); }

    void pasoQueFalla_data()
    {
        QTest::addColumn<QString>("sufijo");
        QTest::addColumn<int>("operacion");
        QTest::addColumn<int>("desde");
        QTest::addColumn<QString>("nombrado"); ///< what the notice names

        const QString diario = QStringLiteral("renovacion.diario");
        const QString ajustes = QStringLiteral("Tarimetro.conf");
        const QString antiguas = QStringLiteral("antiguas.rdl");
        const QString historial = NombreHistorial;
        const QString llamadas = QStringLiteral("/llamadas.rdl");
        const struct
        {
            const char* Paso;
            QString Sufijo;
            int Desde;
            QList<Operacion> Operaciones;
        } pasos[] = {
            {"journal decided",
             diario,
             1,
             {Operacion::Creacion, Operacion::Escritura, Operacion::Sincronizacion,
              Operacion::Renombrado, Operacion::Carpeta}},
            {"new end", ajustes, 1, {Operacion::Escritura, Operacion::Sincronizacion}},
            {"new start", ajustes, 2, {Operacion::Escritura, Operacion::Sincronizacion}},
            {"copy to antiguas.rdl",
             antiguas,
             1,
             {Operacion::Creacion, Operacion::Escritura, Operacion::Sincronizacion,
              Operacion::Renombrado, Operacion::Carpeta}},
            {"copy to the history",
             historial,
             1,
             {Operacion::Creacion, Operacion::Escritura, Operacion::Sincronizacion,
              Operacion::Renombrado, Operacion::Carpeta}},
            {"journal marked",
             diario,
             2,
             {Operacion::Creacion, Operacion::Escritura, Operacion::Sincronizacion,
              Operacion::Renombrado, Operacion::Carpeta}},
            {"log emptied",
             llamadas,
             1,
             {Operacion::Creacion, Operacion::Escritura, Operacion::Sincronizacion,
              Operacion::Renombrado, Operacion::Carpeta}},
            {"journal removed", diario, 1, {Operacion::Borrado}},
            {"journal removed, its folder flushed", diario, 3, {Operacion::Carpeta}},
        };
        const char* nombres[] = {"write", "flush", "rename", "create", "remove", "folder flush"};
        for (const auto& paso : pasos) {
            for (const Operacion operacion : paso.Operaciones) {
                const QString nombre = QStringLiteral("%1: %2").arg(
                    QLatin1String(paso.Paso), QLatin1String(nombres[int(operacion)]));
                QTest::newRow(qPrintable(nombre))
                    << paso.Sufijo << int(operacion) << paso.Desde
                    << (paso.Sufijo == llamadas ? QStringLiteral("llamadas.rdl") : paso.Sufijo);
            }
        }
    }

    void pasoQueFalla()
    {
        QFETCH(QString, sufijo);
        QFETCH(int, operacion);
        QFETCH(int, desde);
        QFETCH(QString, nombrado);
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        Preparar(banco);

        ErroresInyectados::Inyectar(Operacion(operacion), EIO, sufijo, desde, 1);
        QVERIFY(banco.Arrancador->Arrancar());
        ErroresInyectados::Quitar();
        // Told, with the file it concerns.
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QVERIFY2(banco.Avisado(Tipo::Critico, nombrado), qPrintable(banco.Avisos.last().Texto));
        // Nothing of the ended period is lost meanwhile.
        QVERIFY(banco.Registro() == Concluidas ||
                (Banco::Leer(Rutas::ArchivoAntiguas()) == Concluidas &&
                 Banco::Leer(ArchivoHistorial()) == Concluidas));
        // "antiguas.rdl" holds the period before, or the one that ended: never anything else.
        QVERIFY(Banco::Leer(Rutas::ArchivoAntiguas()) == Anteriores ||
                Banco::Leer(Rutas::ArchivoAntiguas()) == Concluidas);

        // The next start, on a disk that works again, finishes the rollover.
        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 3), QTime(9, 0))));
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
        ComprobarTerminada(banco);

        // And a start more changes nothing.
        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 4), QTime(9, 0))));
        QVERIFY(banco.Avisos.isEmpty());
        ComprobarTerminada(banco);
    }

    void sinRegistroNadaSeCopiaAlReanudar()
    {
        // The rollover began with no log at all and was cut short: on resuming, the log the
        // repair created empty is not copied over the period "antiguas.rdl" holds.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/3/1999"}, {Ajuste::FechaFinal, "31/3/1999"}});
        QVERIFY(QFile::remove(Rutas::ArchivoLlamadas()));
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), Anteriores);
        banco.Arrancador->InterrumpirAntesDe(DiarioRenovacion::Paso::Copiada);
        QVERIFY(!banco.Arrancador->Arrancar());
        QVERIFY(QFile::exists(DiarioRenovacion::Ruta()));

        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 2), QTime(9, 5))));
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), Anteriores);
        // Only the period "antiguas.rdl" held: no empty one copied from the missing log.
        QCOMPARE(Historial::Listar(Historial::Resumenes::Leer).size(), 1);
        QCOMPARE(Banco::Leer(Historial::Listar(Historial::Resumenes::Leer).first().Ruta),
                 Anteriores);
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("01/04/1999"));
        QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
    }

    void diarioAjenoSeRechaza_data()
    {
        QTest::addColumn<QByteArray>("texto");
        const QByteArray cuerpo = "Inicio=01/04/1999\nFinal=30/04/1999\nLargo=30\n";
        QTest::newRow("another header") << QByteArray(
            "Otro programa: cambio de periodo en curso\n" + cuerpo + "Copiar=1\nPaso=Copiada\n");
        QTest::newRow("a copy flag that is no switch") << QByteArray(
            "Tarimetro: cambio de periodo en curso\n" + cuerpo + "Copiar=si\nPaso=Copiada\n");
        // The journal records two of the rollover's steps; a name of another is no journal's.
        QTest::newRow("a step the journal never records") << QByteArray(
            "Tarimetro: cambio de periodo en curso\n" + cuerpo + "Copiar=1\nPaso=Vaciado\n");
    }

    void diarioAjenoSeRechaza()
    {
        // Taken for a journal it would empty the log, which still holds calls of its own.
        QFETCH(QByteArray, texto);
        Banco banco(QDateTime(QDate(1999, 4, 12), QTime(9, 0)));
        banco.Ajustar({{Ajuste::FechaInicio, "1/4/1999"}, {Ajuste::FechaFinal, "30/4/1999"}});
        const QByteArray nuevas = "#1999-04-10#,#10:00:00#,#00:05:00#,300,55.1,\"Provincial\"\r\n";
        Banco::EscribirArchivo(Rutas::ArchivoLlamadas(), nuevas);
        Banco::EscribirArchivo(Rutas::ArchivoAntiguas(), nuevas);
        Banco::EscribirArchivo(DiarioRenovacion::Ruta(), texto);

        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        QCOMPARE(banco.Registro(), nuevas);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), nuevas);
        QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
    }

    void diarioEnElDisco_data()
    {
        QTest::addColumn<int>("corte");
        QTest::addColumn<QByteArray>("texto");
        const QByteArray cuerpo = "Tarimetro: cambio de periodo en curso\nInicio=01/04/1999\n"
                                  "Final=30/04/1999\nLargo=30\nCopiar=1\n";
        QTest::newRow("decided, before its message")
            << int(DiarioRenovacion::Paso::Aviso) << cuerpo + "Paso=Decidida\n";
        QTest::newRow("the calls set aside, before emptying the log")
            << int(DiarioRenovacion::Paso::Vaciado) << cuerpo + "Paso=Copiada\n";
    }

    void diarioEnElDisco()
    {
        // The journal as it stands on disk at each step it records, byte for byte: a start of
        // any version finds it so, and finishes the rollover from it.
        QFETCH(int, corte);
        QFETCH(QByteArray, texto);
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        Preparar(banco);
        banco.Arrancador->InterrumpirAntesDe(static_cast<DiarioRenovacion::Paso>(corte));
        QVERIFY(!banco.Arrancador->Arrancar());
        QCOMPARE(Banco::Leer(DiarioRenovacion::Ruta()), texto);

        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 2), QTime(9, 5))));
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
        ComprobarTerminada(banco);
    }

    void diarioAjenoQueNoSePuedeBorrar()
    {
        // Neither read nor removed: nothing else is done, and the user knows.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        Preparar(banco);
        Banco::EscribirArchivo(DiarioRenovacion::Ruta(), "basura");
        ErroresInyectados::Inyectar(Operacion::Borrado, EIO, QStringLiteral("renovacion.diario"));
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 2);
        QVERIFY(banco.Avisado(Tipo::Critico, QStringLiteral("No se ha podido borrar")));
        QCOMPARE(banco.Registro(), Concluidas);
        QCOMPARE(Ajustes::Leer(Ajuste::FechaInicio), QStringLiteral("1/3/1999"));
    }

    void dosRenovacionesSeguidas()
    {
        // Two rollovers in a row keep both ended periods, a third start neither loses nor
        // doubles one, and the terminal lists both with their totals.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        Preparar(banco);
        QVERIFY(banco.Arrancador->Arrancar());
        banco.Reloj.Poner(QDateTime(QDate(1999, 4, 12), QTime(20, 0)));
        banco.Llamada(300);
        banco.Medidor->Parar(true);
        const QByteArray abril = banco.Registro();
        QCOMPARE(abril.count("\r\n"), 1);

        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 5, 3), QTime(9, 0))));
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 5, 4), QTime(9, 0))));
        QVERIFY(banco.Avisos.isEmpty());

        const QVector<Historial::Periodo> periodos = Historial::Listar(Historial::Resumenes::Leer);
        QStringList nombres;
        for (const Historial::Periodo& periodo : periodos)
            nombres << periodo.Nombre;
        QCOMPARE(nombres.size(), 3); // the one antiguas.rdl held, March and April
        QCOMPARE(nombres.at(1), NombreHistorial);
        QCOMPARE(nombres.at(2), QStringLiteral("1999-04-01_1999-04-30.rdl"));
        QCOMPARE(Banco::Leer(periodos.at(1).Ruta), Concluidas);
        QCOMPARE(Banco::Leer(periodos.at(2).Ruta), abril);
        QCOMPARE(periodos.at(1).Figuras.Total.Llamadas, qint64(2));
        QCOMPARE(periodos.at(2).Figuras.Total.Llamadas, qint64(1));
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), abril);

        const std::optional<LineaOrdenes::Respuesta> respuesta =
            LineaOrdenes::Atender({QStringLiteral("tarimetro"), QStringLiteral("--historial")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString texto = QString::fromUtf8(respuesta->Salida);
        for (const Historial::Periodo& periodo : periodos.mid(1)) {
            const QString pesetas = periodo.Figuras.Total.Importe.TextoFijo();
            QVERIFY2(texto.contains(pesetas), qPrintable(texto + " / " + pesetas));
        }
        QVERIFY2(texto.contains(QStringLiteral("01/03/1999")) &&
                     texto.contains(QStringLiteral("30/04/1999")),
                 qPrintable(texto));
    }

    void vaciadoFallidoYLlamadasNuevas()
    {
        // The log could not be emptied and the session goes on: a call of the new period is
        // stored after the ended ones. The next start takes out the ended ones only.
        Banco banco(QDateTime(QDate(1999, 4, 2), QTime(9, 0)));
        Preparar(banco);
        ErroresInyectados::Inyectar(Operacion::Escritura, ENOSPC, QStringLiteral("/llamadas.rdl"),
                                    1, 1);
        QVERIFY(banco.Arrancador->Arrancar());
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 1);
        banco.Llamada(120);
        banco.Medidor->Parar(true);
        const QByteArray nueva = banco.Registro().mid(Concluidas.size());
        QCOMPARE(nueva.count("\r\n"), 1);

        QVERIFY(banco.Rearrancar(QDateTime(QDate(1999, 4, 3), QTime(9, 0))));
        QCOMPARE(banco.AvisosDe(Tipo::Critico), 0);
        QCOMPARE(banco.Registro(), nueva);
        QCOMPARE(Banco::Leer(Rutas::ArchivoAntiguas()), Concluidas);
        QCOMPARE(Banco::Leer(ArchivoHistorial()), Concluidas);
        QVERIFY(!QFile::exists(DiarioRenovacion::Ruta()));
    }
};

QTEST_GUILESS_MAIN(PruebaRenovacionDisco)
#include "PruebaRenovacionDisco.moc"
