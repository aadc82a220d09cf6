// SPDX-License-Identifier: GPL-3.0-or-later
// An ended period's log in the call log window: shown read-only, whichever way it was
// opened, and kept byte for byte whatever command is pressed; "Guardar" takes a copy.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"

#include "calllog/Form6.h"
#include "calllog/ModeloLlamadas.h"
#include "common/Rutas.h"
#include "disk/Disco.h"
#include "history/Historial.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

using namespace AyudaLlamadas;

namespace {

// The dates must match those in Guardar() and in the title that SoloLectura() looks for, or the
// tests would open a file that was not kept.
QString Periodo()
{
    return Historial::RutaPeriodo(QDate(1999, 4, 20), QDate(1999, 5, 19));
}

/** Every file of the history, with its bytes. */
QMap<QString, QByteArray> Historia()
{
    // Keyed by file name, so comparing two maps catches a file added, removed or renamed as well
    // as one whose bytes changed.
    QMap<QString, QByteArray> archivos;
    const QDir carpeta(Historial::Carpeta());
    // Hidden and system files count too, so a leftover written beside the period also breaks the
    // comparison.
    for (const QString& nombre : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        archivos.insert(nombre, Bytes(carpeta.filePath(nombre)));
    return archivos;
}

} // namespace

// Guardar() leaves the calls of Tres() as a kept period, Historia() notes the folder, a Form6 on
// Periodo() is given a command, and the folder is compared with the note. Answers are queued in
// m_Dialogos before the command that asks for them, and what was shown is read from it afterwards.
class PruebaConcluidoForm6 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EntornoPrueba> m_Entorno;
    std::unique_ptr<DialogosDePrueba> m_Dialogos;
    std::unique_ptr<RelojSimulado> m_Reloj;

    /** The period kept as the rollover keeps it, its log since emptied. */
    static void Guardar(const QByteArray& bytes)
    {
        QVERIFY(EscribirBytes(Rutas::ArchivoLlamadas(), bytes));
        QVERIFY(Historial::GuardarPeriodo(Rutas::ArchivoLlamadas(), QDate(1999, 4, 20),
                                          QDate(1999, 5, 19), std::nullopt)
                    .Correcta);
        // With the live log empty, the three calls a window shows later can only come from the
        // period's own file.
        QVERIFY(ArchivoLlamadas::Vaciar(Rutas::ArchivoLlamadas()).Correcta);
        QCOMPARE(Bytes(Periodo()), bytes);
    }

    static QByteArray TresBytes() { return ArchivoLlamadas::Codificar(Tres()).Valor; }

    static void SoloLectura(const Form6& ventana, bool solo)
    {
        QCOMPARE(ventana.SoloLectura(), solo);
        // Nuevo, Modificar celda and Eliminar llamada: the commands that change the shown file.
        for (const int boton : {1, 8, 9})
            QCOMPARE(ventana.Boton(boton)->isEnabled(), !solo);
        // What reads or copies stays.
        for (const int boton : {2, 3, 5, 6, 14, 15, 16, 20})
            QVERIFY(ventana.Boton(boton)->isEnabled());
        if (solo) {
            QVERIFY2(ventana.windowTitle().contains(QStringLiteral("Periodo del 20/04/1999 al "
                                                                   "19/05/1999")),
                     qPrintable(ventana.windowTitle()));
            QVERIFY2(ventana.windowTitle().contains(QStringLiteral("no se puede modificar")),
                     qPrintable(ventana.windowTitle()));
        } else {
            QCOMPARE(ventana.windowTitle(), QStringLiteral("Llamadas registradas"));
        }
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        m_Dialogos = std::make_unique<DialogosDePrueba>();
        // 7 June is past 19 May, the last day of the period under test.
        m_Reloj = std::make_unique<RelojSimulado>(QDateTime(QDate(1999, 6, 7), QTime(12, 0)));
        PonerPeriodo();
        // If this check fails, Qt Test skips the test function, so no test runs without the
        // history folder.
        QVERIFY(Historial::PrepararCarpeta().Correcta);
    }

    void cleanup()
    {
        // The reverse of the order in init(), so the environment outlives the clock and the
        // dialogs made after it.
        m_Reloj.reset();
        m_Dialogos.reset();
        m_Entorno.reset();
    }

    void seMuestraSoloLectura_data()
    {
        QTest::addColumn<QString>("camino"); ///< how the file is named
        QTest::addColumn<bool>("porAbrir");
        QTest::newRow("desde el historial") << "directo" << false;
        QTest::newRow("por Abrir") << "directo" << true;
        QTest::newRow("por Abrir, con ..") << "rodeo" << true;
        QTest::newRow("por Abrir, por un enlace") << "enlace" << true;
    }

    void seMuestraSoloLectura()
    {
        QFETCH(QString, camino);
        QFETCH(bool, porAbrir);
        Guardar(TresBytes());
        QString ruta = Periodo();
        if (camino == QLatin1String("rodeo")) {
            // Leaves the history folder and comes back, so the text differs from Periodo() while
            // the file is the same. The folder name is written out, so it must match the last part
            // of Carpeta().
            ruta = Historial::Carpeta() + QStringLiteral("/../historial/") +
                   QFileInfo(Periodo()).fileName();
        } else if (camino == QLatin1String("enlace")) {
            // The link lies outside the history folder and its name holds no dates, so neither its
            // place nor its name tells that it leads to an ended period.
            ruta = Rutas::CarpetaDatos() + QStringLiteral("/mayo.rdl");
            QVERIFY(QFile::link(Periodo(), ruta));
        }
        std::unique_ptr<Form6> ventana;
        if (porAbrir) {
            ventana = std::make_unique<Form6>();
            SoloLectura(*ventana, false);
            m_Dialogos->Archivos << ruta;
            ventana->Boton(2)->trigger();
        } else {
            ventana = std::make_unique<Form6>(nullptr, Tarifas::Tarifa, ruta);
        }
        // The path is kept as it was given, not resolved to Periodo().
        QCOMPARE(ventana->ArchivoActual(), ruta);
        QCOMPARE(ventana->ListaLlamadas(), Tres());
        SoloLectura(*ventana, true);
        QVERIFY(m_Dialogos->Mensajes.isEmpty());

        // "Inicio" is the current period again, which changes as ever.
        ventana->Boton(20)->trigger();
        SoloLectura(*ventana, false);
    }

    void cadaOrdenDejaSusBytes_data()
    {
        using Orden = std::function<void(Form6&, DialogosDePrueba&)>;
        QTest::addColumn<Orden>("orden");
        // A disabled button cannot be pressed: its command, run all the same, meets the disk's
        // refusal, which is told.
        QTest::addColumn<bool>("avisa");
        // Picks the seconds of the second call. The rows below capture it by value because they
        // run after this function has returned, when a reference to it would dangle.
        const auto celda = [](Form6& v) { v.Tabla()->setCurrentIndex(v.Modelo()->index(1, 4)); };
        QTest::newRow("Nuevo") << Orden([](Form6& v, DialogosDePrueba& d) {
            // Without a queued Yes the question would take its default, No, and the command would
            // stop before reaching the disk.
            d.Respuestas << QMessageBox::Yes;
            v.PulsarBoton(1);
        }) << true;
        QTest::newRow("Eliminar llamada") << Orden([](Form6& v, DialogosDePrueba& d) {
            d.Respuestas << QMessageBox::Yes;
            v.PulsarBoton(9);
        }) << true;
        QTest::newRow("Modificar celda") << Orden([=](Form6& v, DialogosDePrueba& d) {
            celda(v);
            d.Entradas << QStringLiteral("99");
            v.PulsarBoton(8);
        }) << true;
        QTest::newRow("doble clic en una celda") << Orden([=](Form6& v, DialogosDePrueba& d) {
            d.Entradas << QStringLiteral("99");
            // The signal is emitted directly, so the slot runs without depending on mouse
            // positions. The queued "99" must stay unasked for.
            emit v.Tabla()->doubleClicked(v.Modelo()->index(1, 4));
        }) << false;
        QTest::newRow("tecla Supr") << Orden([=](Form6& v, DialogosDePrueba& d) {
            d.Respuestas << QMessageBox::Yes;
            celda(v);
            v.Tabla()->setFocus();
            QTest::keyClick(v.Tabla(), Qt::Key_Delete);
        }) << false;
        QTest::newRow("Guardar sobre el mismo nombre") << Orden([](Form6& v, DialogosDePrueba& d) {
            d.Archivos << v.ArchivoActual();
            v.PulsarBoton(3);
        }) << true;
        QTest::newRow("Guardar sobre el mismo nombre sin extensión")
            << Orden([](Form6& v, DialogosDePrueba& d) {
                   // Takes off four characters, the length of ".rdl". With the filter chosen
                   // below, the name must be completed before it is checked, since the row expects
                   // the same refusal as the full name.
                   d.Archivos << v.ArchivoActual().chopped(4);
                   d.FiltrosElegidos << QStringLiteral("Documento de Tarimetro (*.rdl)");
                   v.PulsarBoton(3);
               })
            << true;
    }

    void cadaOrdenDejaSusBytes()
    {
        QFETCH(std::function<void(Form6&, DialogosDePrueba&)>, orden);
        QFETCH(bool, avisa);
        Guardar(TresBytes());
        const QMap<QString, QByteArray> antes = Historia();
        Form6 ventana(nullptr, Tarifas::Tarifa, Periodo());
        ventana.show();
        // The Supr row needs a window on screen for its focus and key press.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        orden(ventana, *m_Dialogos);

        QCOMPARE(Historia(), antes);
        QCOMPARE(ventana.ListaLlamadas(), Tres());
        if (avisa) {
            QVERIFY(!m_Dialogos->Mensajes.isEmpty());
            // The last message, because a command such as Nuevo asks its question before the
            // refusal is told.
            const DialogosDePrueba::MensajeMostrado& aviso = m_Dialogos->Mensajes.last();
            QCOMPARE(aviso.Icono, QMessageBox::Critical);
            QVERIFY2(aviso.Texto.contains(Disco::MotivoConcluido()), qPrintable(aviso.Texto));
        } else {
            // The grid's own ways in only beep.
            QVERIFY(m_Dialogos->Mensajes.isEmpty());
            QVERIFY(m_Dialogos->EntradasMostradas.isEmpty());
            QCOMPARE(m_Dialogos->Pitidos, 1);
        }
    }

    void guardarConOtroNombreTomaUnaCopia()
    {
        Guardar(TresBytes());
        const QMap<QString, QByteArray> antes = Historia();
        Form6 ventana(nullptr, Tarifas::Tarifa, Periodo());
        const QString copia = Rutas::CarpetaDatos() + QStringLiteral("/copia.rdl");
        m_Dialogos->Archivos << copia;
        ventana.PulsarBoton(3);
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
        QCOMPARE(Bytes(copia), TresBytes());
        QCOMPARE(Historia(), antes);
        // The copy is a log like any other.
        m_Dialogos->Archivos << copia;
        ventana.PulsarBoton(2);
        SoloLectura(ventana, false);
    }

    void unDanadoSeMuestraSinCambiarlo()
    {
        // Its good calls are shown without a copy beside it, for it is never rewritten.
        const QByteArray danado = TresBytes() + "#1999-05-19#,basura\r\n";
        Guardar(danado);
        const QMap<QString, QByteArray> antes = Historia();
        // Queued before the window exists, because its constructor reads the file and asks.
        m_Dialogos->Respuestas << QMessageBox::Yes;
        Form6 ventana(nullptr, Tarifas::Tarifa, Periodo());
        QCOMPARE(m_Dialogos->Mensajes.size(), 1);
        QCOMPARE(m_Dialogos->Mensajes.at(0).Icono, QMessageBox::Question);
        QVERIFY2(m_Dialogos->Mensajes.at(0).Texto.contains(QStringLiteral("no se modificará")),
                 qPrintable(m_Dialogos->Mensajes.at(0).Texto));
        QCOMPARE(ventana.ListaLlamadas(), Tres());
        SoloLectura(ventana, true);
        QCOMPARE(Historia(), antes);
        // The data folder is searched as well, since Historia() only sees the history folder.
        QCOMPARE(QDir(Rutas::CarpetaDatos()).entryList({QStringLiteral("*danado*")}, QDir::Files),
                 QStringList());

        // And a command that would rewrite it with the good calls alone is refused.
        m_Dialogos->Respuestas << QMessageBox::Yes;
        ventana.PulsarBoton(9);
        QCOMPARE(Historia(), antes);
        QCOMPARE(Bytes(Periodo()), danado);
        QVERIFY(m_Dialogos->Mensajes.last().Texto.contains(Disco::MotivoConcluido()));
    }
};

QTEST_MAIN(PruebaConcluidoForm6)
#include "PruebaConcluidoForm6.moc"
