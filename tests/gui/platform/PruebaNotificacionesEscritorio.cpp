// SPDX-License-Identifier: GPL-3.0-or-later
// The way a notice takes: the desktop's notification service, the balloon, or nothing;
// what the service is sent, and what it tells back.
#include "support/gui/BandejaDePrueba.h"
#include "support/gui/NotificacionesDePrueba.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Aviso = NotificacionesEscritorio::Aviso;
using Urgencia = NotificacionesEscritorio::Urgencia;

// The summary is built to differ from the text, so a test can tell which of the two reached the
// service or the balloon. By default a notice has normal urgency and offers no action.
Aviso Nuevo(const QString& clase, const QString& texto, Urgencia nivel = Urgencia::Normal,
            bool abrirRegistro = false)
{
    Aviso aviso;
    aviso.Clase = clase;
    aviso.Titulo = QStringLiteral("Tarimetro");
    aviso.Resumen = QStringLiteral("Resumen de ") + texto;
    aviso.Texto = texto;
    aviso.Nivel = nivel;
    aviso.AbrirRegistro = abrirRegistro;
    return aviso;
}

/** A tray with its icon put up, and the notifier; nothing reaches a real desktop. */
struct Banco
{
    // Runs once all three members exist. Menu is declared before Bandeja so that it outlives the
    // tray that is given its address.
    Banco() { Bandeja.Anadir(QIcon(), QStringLiteral("Esperando conexión"), &Menu); }

    QMenu Menu;
    BandejaDePrueba Bandeja;
    NotificacionesDePrueba Notificaciones;
};

} // namespace

// Each test builds its own Banco, sets the switches of the fakes, sends notices through Notificar
// and then reads what was recorded: Metodos for the calls in order, Recibidas for the notices that
// reached the service, and the tray's Notificaciones for the balloons. The switches must be set
// before the call they are meant to affect.
class PruebaNotificacionesEscritorio : public QObject
{
    Q_OBJECT

private slots:
    void camino_data()
    {
        QTest::addColumn<bool>("servicio");
        QTest::addColumn<bool>("bandeja");
        QTest::addColumn<int>("alServicio");
        QTest::addColumn<QStringList>("globos");
        // A balloon is recorded as title and text joined by a bar. The summary has no place in it.
        const QStringList globo{"Tarimetro|Llamada de 00:01:00"};
        QTest::newRow("service and tray: the service, no balloon")
            << true << true << 1 << QStringList{};
        QTest::newRow("service without a tray: the service") << true << false << 1 << QStringList{};
        QTest::newRow("no service: the balloon") << false << true << 0 << globo;
        QTest::newRow("neither: nothing, nothing broken") << false << false << 0 << QStringList{};
    }

    // Covers the four combinations of service and tray. The service wins whenever it is there, so
    // a notice is never shown twice, and the balloon is used only in its absence.
    void camino()
    {
        QFETCH(bool, servicio);
        QFETCH(bool, bandeja);
        QFETCH(int, alServicio);
        QFETCH(QStringList, globos);
        Banco banco;
        banco.Notificaciones.Servicio = servicio;
        // The icon was already put up by Banco's constructor, so this changes only whether a tray
        // is reported to be there.
        banco.Bandeja.HayBandeja = bandeja;
        banco.Notificaciones.Notificar(
            Nuevo(QStringLiteral("llamada"), QStringLiteral("Llamada de 00:01:00")));
        QCOMPARE(banco.Notificaciones.Recibidas.size(), alServicio);
        QCOMPARE(banco.Bandeja.Notificaciones, globos);
    }

    void loQueRecibeElServicio()
    {
        Banco banco;
        banco.Notificaciones.Servicio = true;
        banco.Notificaciones.Notificar(Nuevo(
            QStringLiteral("importe"), QStringLiteral("Pasado el importe"), Urgencia::Normal));
        banco.Notificaciones.Notificar(Nuevo(
            QStringLiteral("llamada"), QStringLiteral("Llamada de 00:01:00"), Urgencia::Baja));
        // The capabilities are asked once, before the first notice.
        QCOMPARE(banco.Notificaciones.Metodos,
                 QStringList({"GetCapabilities", "Notify", "Notify"}));
        QCOMPARE(banco.Notificaciones.Recibidas.size(), 2);
        // A reference into the list, good only while no further notice is sent, since growing the
        // list may move its elements.
        const auto& primera = banco.Notificaciones.Recibidas[0];
        QCOMPARE(primera.Programa, QStringLiteral("Tarimetro"));
        QCOMPARE(primera.Icono, QStringLiteral("tarimetro"));
        QCOMPARE(primera.Resumen, QStringLiteral("Resumen de Pasado el importe"));
        QCOMPARE(primera.Texto, QStringLiteral("Pasado el importe"));
        // Zero asks for a new notice instead of replacing one.
        QCOMPARE(primera.Reemplaza, 0u);
        // Minus one leaves it to the server how long the notice stays.
        QCOMPARE(primera.Caducidad, -1);
        QCOMPARE(primera.Urgencia(), 1);
        // Sent as a byte, as the service reads it.
        QCOMPARE(primera.Pistas.value("urgency").metaType(), QMetaType::fromType<uchar>());
        QCOMPARE(primera.Pistas.value("desktop-entry").toString(), QStringLiteral("tarimetro"));
        // Baja arrives as 0, where Normal above arrived as 1.
        QCOMPARE(banco.Notificaciones.Recibidas[1].Urgencia(), 0);
        QVERIFY(banco.Bandeja.Notificaciones.isEmpty());
    }

    // An action is sent only when the notice offers it and the server lists "actions" among its
    // capabilities. The rows take away one condition at a time.
    void accionSegunServidor_data()
    {
        QTest::addColumn<QStringList>("capacidades");
        QTest::addColumn<bool>("abrirRegistro");
        QTest::addColumn<QStringList>("acciones");
        // Actions travel as pairs in a flat list: the key that comes back when chosen, then the
        // label shown to the user.
        const QStringList registro{"registro", "Abrir el registro"};
        QTest::newRow("offered, the server shows actions")
            << QStringList{"body", "actions"} << true << registro;
        QTest::newRow("offered, the server shows none")
            << QStringList{"body"} << true << QStringList{};
        QTest::newRow("not offered") << QStringList{"actions"} << false << QStringList{};
    }

    void accionSegunServidor()
    {
        QFETCH(QStringList, capacidades);
        QFETCH(bool, abrirRegistro);
        QFETCH(QStringList, acciones);
        Banco banco;
        banco.Notificaciones.Servicio = true;
        banco.Notificaciones.Capacidades = capacidades;
        QSignalSpy pedido(&banco.Notificaciones, &NotificacionesEscritorio::RegistroPedido);
        banco.Notificaciones.Notificar(
            Nuevo(QStringLiteral("llamada"), QStringLiteral("Fin"), Urgencia::Baja, abrirRegistro));
        QCOMPARE(banco.Notificaciones.Recibidas.size(), 1);
        QCOMPARE(banco.Notificaciones.Recibidas[0].Acciones, acciones);
        // Only a notice that offered the action opens the log when it is chosen.
        banco.Notificaciones.Elegir(banco.Notificaciones.Recibidas[0].Id);
        // The fake reports a choice in every row, even where no action was sent, so the zero shows
        // that an unexpected choice is ignored.
        QCOMPARE(pedido.count(), acciones.isEmpty() ? 0 : 1);
    }

    // The log is requested only if both the id and the action key match a notice that is still
    // open. Each mismatch is tried alone before the valid choice, so the count goes 0, then 1, and
    // stays at 1 after closing.
    void accionDeOtroAviso()
    {
        Banco banco;
        banco.Notificaciones.Servicio = true;
        QSignalSpy pedido(&banco.Notificaciones, &NotificacionesEscritorio::RegistroPedido);
        banco.Notificaciones.Notificar(
            Nuevo(QStringLiteral("llamada"), QStringLiteral("Fin"), Urgencia::Baja, true));
        const quint32 id = banco.Notificaciones.Recibidas[0].Id;
        // A real id is needed for the checks below, as zero stands for no notice.
        QVERIFY(id != 0);
        // Another program's notice, or another action of ours: nothing.
        banco.Notificaciones.Elegir(id + 100);
        banco.Notificaciones.Elegir(id, QStringLiteral("default"));
        QCOMPARE(pedido.count(), 0);
        banco.Notificaciones.Elegir(id);
        QCOMPARE(pedido.count(), 1);
        // Closed, the notice offers nothing more.
        banco.Notificaciones.Cerrar(id);
        banco.Notificaciones.Elegir(id);
        QCOMPARE(pedido.count(), 1);
    }

    void reemplazo()
    {
        Banco banco;
        banco.Notificaciones.Servicio = true;
        // Refers to the list itself, so it stays good as the list grows. The order is Primera 0,
        // Importe 1, Segunda 2, Tercera 3, Otra 4, the two Suelta 5 and 6, and Nueva 7.
        auto& recibidas = banco.Notificaciones.Recibidas;
        QSignalSpy pedido(&banco.Notificaciones, &NotificacionesEscritorio::RegistroPedido);
        banco.Notificaciones.Notificar(
            Nuevo(QStringLiteral("llamada"), QStringLiteral("Primera"), Urgencia::Baja, true));
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("importe"), QStringLiteral("Importe")));
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("llamada"), QStringLiteral("Segunda")));
        QCOMPARE(recibidas.size(), 3);
        // Another class is still on show, but classes don't replace each other.
        QCOMPARE(recibidas[1].Reemplaza, 0u);
        QVERIFY(recibidas[1].Id != recibidas[0].Id);
        // The same class takes the place of the notice still shown.
        QCOMPARE(recibidas[2].Reemplaza, recibidas[0].Id);
        // The second offers no action: the first one's action went with it.
        banco.Notificaciones.Elegir(recibidas[0].Id);
        QCOMPARE(pedido.count(), 0);

        // A closed notice is not replaced: a new one is shown.
        banco.Notificaciones.Cerrar(recibidas[2].Id);
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("llamada"), QStringLiteral("Tercera")));
        QCOMPARE(recibidas[3].Reemplaza, 0u);
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("importe"), QStringLiteral("Otra")));
        // Closing the "llamada" notice left the id kept for "importe" alone, so this one still
        // replaces number 1.
        QCOMPARE(recibidas[4].Reemplaza, recibidas[1].Id);
        // A notice without a class never replaces one.
        banco.Notificaciones.Notificar(Nuevo(QString(), QStringLiteral("Suelta")));
        banco.Notificaciones.Notificar(Nuevo(QString(), QStringLiteral("Suelta")));
        QCOMPARE(recibidas[5].Reemplaza, 0u);
        QCOMPARE(recibidas[6].Reemplaza, 0u);

        // Another server knows nothing of the old ids; its capabilities are asked again.
        banco.Notificaciones.Metodos.clear();
        // The record was emptied just before, so the last check sees only the calls made to the
        // new server.
        banco.Notificaciones.CambiarServidor();
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("importe"), QStringLiteral("Nueva")));
        // With the same server this would have replaced number 4, the last "importe" notice.
        QCOMPARE(recibidas[7].Reemplaza, 0u);
        QCOMPARE(banco.Notificaciones.Metodos, QStringList({"GetCapabilities", "Notify"}));
    }

    void unaLlamadaCadaVez()
    {
        // The second notice of a class waits for the id of the first, which it replaces.
        Banco banco;
        banco.Notificaciones.Servicio = true;
        // Holds back the replies, so the test decides when each call ends and can look at what was
        // sent in between.
        banco.Notificaciones.Retener = true;
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("importe"), QStringLiteral("Una")));
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("importe"), QStringLiteral("Dos")));
        // Both notices are waiting: neither can go out until the capabilities are known.
        QCOMPARE(banco.Notificaciones.Metodos, QStringList{"GetCapabilities"});
        banco.Notificaciones.Contestar();
        QCOMPARE(banco.Notificaciones.Metodos, QStringList({"GetCapabilities", "Notify"}));
        // Answers the Notify of the first notice, which provides the id that the second one needs
        // before it can be sent.
        banco.Notificaciones.Contestar();
        QCOMPARE(banco.Notificaciones.Metodos,
                 QStringList({"GetCapabilities", "Notify", "Notify"}));
        banco.Notificaciones.Contestar();
        const auto& recibidas = banco.Notificaciones.Recibidas;
        QCOMPARE(recibidas.size(), 2);
        QVERIFY(recibidas[0].Id != 0);
        QCOMPARE(recibidas[1].Reemplaza, recibidas[0].Id);
        QCOMPARE(recibidas[1].Texto, QStringLiteral("Dos"));
    }

    // A failure must cost neither the notice nor the service: the first goes to the balloon, and
    // the next one tries the service again.
    void servicioQueFalla()
    {
        // Listed on the bus but failing: the notice goes to the balloon, and is not lost.
        Banco banco;
        banco.Notificaciones.Servicio = true;
        banco.Notificaciones.Rechazar = true;
        banco.Notificaciones.Notificar(Nuevo(QStringLiteral("importe"), QStringLiteral("Una")));
        // A refused GetCapabilities doesn't stop the attempt; Notify is still tried, and only its
        // failure leads to the balloon.
        QCOMPARE(banco.Notificaciones.Metodos, QStringList({"GetCapabilities", "Notify"}));
        QCOMPARE(banco.Bandeja.Notificaciones, QStringList{"Tarimetro|Una"});

        // Working again: the failed notice left no id to replace, the capabilities are asked.
        banco.Notificaciones.Rechazar = false;
        banco.Notificaciones.Notificar(
            Nuevo(QStringLiteral("importe"), QStringLiteral("Dos"), Urgencia::Normal, true));
        QCOMPARE(banco.Notificaciones.Metodos,
                 QStringList({"GetCapabilities", "Notify", "GetCapabilities", "Notify"}));
        QCOMPARE(banco.Notificaciones.Recibidas.last().Reemplaza, 0u);
        // The action is sent only if the capabilities asked for the second time were taken in.
        QCOMPARE(banco.Notificaciones.Recibidas.last().Acciones,
                 QStringList({"registro", "Abrir el registro"}));
        // Still the single balloon of the failed notice, so the second went to the service alone.
        QCOMPARE(banco.Bandeja.Notificaciones.size(), 1);
    }
};

// Banco holds a QMenu, which is a widget and needs a full application object, so the variant
// without a GUI won't do here.
QTEST_MAIN(PruebaNotificacionesEscritorio)
#include "PruebaNotificacionesEscritorio.moc"
