// SPDX-License-Identifier: GPL-3.0-or-later
// The logs of a history without summaries, read off the caller's thread: each summary written
// once, the entries handed back in order, a damaged log with its reason, held and stopped.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"

#include "calllog/ArchivoLlamadas.h"
#include "common/Rutas.h"
#include "history/Historial.h"
#include "history/ResumenPeriodo.h"
#include "history/ResumenesPendientes.h"
#include "settings/Ajustes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using Periodo = Historial::Periodo;
using AyudaLlamadas::Hacer;

/** Three months kept by the rollover, their summaries taken away as an older program left them. */
QStringList SinResumenes(int meses = 3)
{
    QStringList rutas;
    const QString llamadas = Rutas::ArchivoLlamadas();
    for (int i = 0; i < meses; ++i) {
        const QDate inicio = QDate(2026, 1, 20).addMonths(i);
        Llamadas lista;
        for (int j = 0; j <= i; ++j)
            lista << Hacer(inicio.addDays(j), QTime(10, j), 60 + j, 60 + j,
                           Dinero::DesdeEntero(10 + j));
        if (!ArchivoLlamadas::Escribir(llamadas, lista).Correcta)
            return {};
        const Historial::Guardado guardado =
            Historial::GuardarPeriodo(llamadas, inicio, inicio.addMonths(1).addDays(-1), 500);
        if (!guardado.Correcta)
            return {};
        rutas << guardado.Ruta;
    }
    for (const QString& ruta : rutas)
        QFile::remove(ResumenPeriodo::RutaResumen(ruta));
    return rutas;
}

QVector<Periodo> TomarTodo(ResumenesPendientes& resumenes)
{
    QVector<Periodo> todos;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 30000) {
        const bool acabado = resumenes.isFinished();
        todos += resumenes.Tomar();
        if (acabado)
            break;
        QTest::qWait(5);
    }
    return todos;
}

} // namespace

class PruebaResumenesPendientes : public QObject
{
    Q_OBJECT

private:
    std::optional<EntornoPrueba> m_Entorno;

private slots:
    void init()
    {
        m_Entorno.emplace();
        QVERIFY(Ajustes::ValoresPorDefecto(QDate(2026, 5, 1)));
    }
    void cleanup()
    {
        ResumenesPendientes::Retener(false);
        m_Entorno.reset();
    }

    void CadaResumenSeEscribeUnaVez()
    {
        const QStringList rutas = SinResumenes();
        QCOMPARE(rutas.size(), 3);
        QVERIFY(AyudaLlamadas::EscribirBytes(
            Historial::Carpeta() + QStringLiteral("/2025-12-20_2026-01-19.rdl"), "basura\r\n"));
        const QVector<Periodo> antes = Historial::Listar(Historial::Resumenes::Aplazar);
        QStringList pendientes;
        for (const Periodo& p : antes) {
            QCOMPARE(p.Tipo, Periodo::Estado::Pendiente);
            pendientes << p.Ruta;
        }
        QCOMPARE(pendientes.size(), 4);

        ResumenesPendientes resumenes(pendientes);
        QSignalSpy avances(&resumenes, &ResumenesPendientes::Avance);
        resumenes.start();
        QVector<Periodo> leidos = TomarTodo(resumenes);
        // Read side by side: in the order of their names again.
        std::sort(leidos.begin(), leidos.end(),
                  [](const Periodo& a, const Periodo& b) { return a.Ruta < b.Ruta; });
        QVERIFY(resumenes.isFinished());
        QVERIFY(!avances.isEmpty());
        QCOMPARE(resumenes.Hechos(), 4);
        QCOMPARE(leidos.size(), 4);
        // Each log once; the damaged one with its reason, the others with their figures.
        QCOMPARE(leidos.at(0).Ruta, pendientes.at(0));
        QCOMPARE(leidos.at(0).Tipo, Periodo::Estado::Danado);
        QVERIFY2(leidos.at(0).Motivo.contains(QStringLiteral("basura")),
                 qPrintable(leidos.at(0).Motivo));
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(leidos.at(i).Ruta, pendientes.at(i));
            QCOMPARE(leidos.at(i).Tipo, Periodo::Estado::Correcto);
            QCOMPARE(leidos.at(i).Figuras.Total.Llamadas, qint64(i));
            QCOMPARE(leidos.at(i).Figuras,
                     Historial::LeerEntrada(pendientes.at(i), Historial::Resumenes::Leer).Figuras);
        }

        // Every readable log has its summary now: listing again reads none of them, and the
        // damaged one, which has none, is read again next time.
        for (int i = 0; i < 3; ++i)
            QVERIFY(QFileInfo(ResumenPeriodo::RutaResumen(rutas.at(i))).isFile());
        QVERIFY(!QFileInfo::exists(ResumenPeriodo::RutaResumen(pendientes.at(0))));
        const QVector<Periodo> despues = Historial::Listar(Historial::Resumenes::Aplazar);
        QCOMPARE(despues.size(), 4);
        QCOMPARE(despues.at(0).Tipo, Periodo::Estado::Pendiente);
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(despues.at(i).Tipo, Periodo::Estado::Correcto);
            QVERIFY(despues.at(i).DelResumen);
            QCOMPARE(despues.at(i).Figuras, leidos.at(i).Figuras);
        }
    }

    void RetenidoNoLeeNadaYSeParaAlMomento()
    {
        const QStringList rutas = SinResumenes();
        QCOMPARE(rutas.size(), 3);
        ResumenesPendientes::Retener(true);
        auto resumenes = std::make_unique<ResumenesPendientes>(rutas);
        resumenes->start();
        QTest::qWait(50);
        QVERIFY(resumenes->isRunning());
        QCOMPARE(resumenes->Hechos(), 0);
        QVERIFY(resumenes->Tomar().isEmpty());
        for (const QString& ruta : rutas)
            QVERIFY(!QFileInfo::exists(ResumenPeriodo::RutaResumen(ruta)));
        // Destroyed while held: it stops without reading, and without waiting for the hold.
        QElapsedTimer reloj;
        reloj.start();
        resumenes.reset();
        QVERIFY(reloj.elapsed() < 5000);
        for (const QString& ruta : rutas)
            QVERIFY(!QFileInfo::exists(ResumenPeriodo::RutaResumen(ruta)));
    }

    void SoltadoSigue()
    {
        const QStringList rutas = SinResumenes();
        ResumenesPendientes::Retener(true);
        ResumenesPendientes resumenes(rutas);
        resumenes.start();
        QTest::qWait(20);
        QCOMPARE(resumenes.Hechos(), 0);
        ResumenesPendientes::Retener(false);
        QVERIFY(resumenes.wait(30000));
        QCOMPARE(resumenes.Tomar().size(), 3);
        for (const QString& ruta : rutas)
            QVERIFY(QFileInfo::exists(ResumenPeriodo::RutaResumen(ruta)));
    }

    void DestruidoMientrasLee()
    {
        // Many logs, and the worker destroyed at once, again and again: it ends cleanly, and
        // what it wrote is a whole summary of its log or nothing.
        const QStringList rutas = SinResumenes(12);
        QCOMPARE(rutas.size(), 12);
        QStringList muchas;
        for (int i = 0; i < 20; ++i)
            muchas += rutas;
        for (int vez = 0; vez < 20; ++vez) {
            ResumenesPendientes resumenes(muchas);
            resumenes.start();
            if (vez % 2)
                QTest::qWait(1);
        }
        for (const QString& ruta : rutas)
            if (QFileInfo::exists(ResumenPeriodo::RutaResumen(ruta)))
                QVERIFY(Historial::LeerEntrada(ruta, Historial::Resumenes::Aplazar).DelResumen);
    }
};

QTEST_GUILESS_MAIN(PruebaResumenesPendientes)
#include "PruebaResumenesPendientes.moc"
