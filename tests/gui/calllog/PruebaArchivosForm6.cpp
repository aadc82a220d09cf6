// SPDX-License-Identifier: GPL-3.0-or-later
// "Abrir" and "Guardar" of the call log window: where their dialogs open, and
// the name "Guardar" writes to with the file type chosen.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"

#include "calllog/Form6.h"
#include "calllog/ModeloLlamadas.h"
#include "common/Rutas.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace AyudaLlamadas;

namespace {
// The two halves of the filter the save dialog offers. The tests queue one of them in
// FiltrosElegidos as the type the user left chosen.
const QString FiltroRegistro = QStringLiteral("Documento de Tarimetro (*.rdl)");
const QString FiltroHoja = QStringLiteral("Documento de Microsoft Excel (*.csv)");
} // namespace

// Covers the paths of "Abrir" (button 2) and "Guardar" (button 3). A test writes a known log,
// builds a Form6 that reads it, queues the dialogs' answers, triggers the button and then checks
// the disk and the recorded messages. Answers have to be queued before trigger(), because the
// command runs to its end inside that call.
class PruebaArchivosForm6 : public QObject
{
    Q_OBJECT

private:
    // The environment is created first and destroyed last, so the dialogs and the clock exist only
    // while it does.
    std::unique_ptr<EntornoPrueba> m_Entorno;
    std::unique_ptr<DialogosDePrueba> m_Dialogos;
    std::unique_ptr<RelojSimulado> m_Reloj;

    static QString Registro() { return Rutas::ArchivoLlamadas(); }

    // The log must be on disk before the window is built, since the constructor of Form6 reads it.
    // The window is not shown, as triggering an action does not need it.
    std::unique_ptr<Form6> Abrir(const Llamadas& lista)
    {
        // QVERIFY leaves with a bare "return;", which a function returning a pointer cannot
        // contain, hence the lambda. A failure is recorded but Abrir still carries on.
        [&] { QVERIFY(ArchivoLlamadas::Escribir(Registro(), lista).Correcta); }();
        return std::make_unique<Form6>();
    }

    /** Every file in the folder, by name. */
    static QStringList Archivos(const QString& carpeta)
    {
        // Hidden files are listed too, so a leftover whose name starts with a dot would also make
        // the comparison fail.
        return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // Runs before each data row, so files, queued answers and recorded messages never pass from
    // one row to the next.
    void init()
    {
        m_Entorno = std::make_unique<EntornoPrueba>();
        m_Dialogos = std::make_unique<DialogosDePrueba>();
        m_Reloj = std::make_unique<RelojSimulado>(QDateTime(QDate(1999, 3, 7), QTime(12, 0)));
        PonerPeriodo();
    }

    // Undoes init() in reverse order, and also runs after a failed test.
    void cleanup()
    {
        m_Reloj.reset();
        m_Dialogos.reset();
        m_Entorno.reset();
    }

    void dialogosEnLaCarpetaDeLosRegistros_data()
    {
        QTest::addColumn<int>("boton");
        QTest::newRow("Abrir") << 2;
        QTest::newRow("Guardar") << 3;
    }

    void dialogosEnLaCarpetaDeLosRegistros()
    {
        QFETCH(int, boton);
        // Started from another folder, as from a launcher or a terminal anywhere.
        const QString anterior = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_Entorno->Carpeta()));
        auto ventana = Abrir(Tres());
        ventana->Boton(boton)->trigger(); // cancelled
        // Restored before the checks: a failing QCOMPARE returns at once and would leave the
        // process in the test's folder.
        QDir::setCurrent(anterior);

        QCOMPARE(m_Dialogos->ArchivosPedidos.size(), 1);
        const QString carpeta = m_Dialogos->ArchivosPedidos.at(0).Carpeta;
        QVERIFY(!carpeta.isEmpty());
        // Canonical paths resolve links and "..", so two spellings of one folder compare equal.
        QCOMPARE(QFileInfo(carpeta).canonicalFilePath(), QFileInfo(Registro()).canonicalPath());
        // The previous period's log need not exist, and a missing file has no canonical path; its
        // folder does, so the folder is asked instead.
        QCOMPARE(QFileInfo(carpeta).canonicalFilePath(),
                 QFileInfo(Rutas::ArchivoAntiguas()).absoluteDir().canonicalPath());
        // Without this the test would pass by chance if the logs' folder were the working one.
        QVERIFY(QFileInfo(carpeta).canonicalFilePath() !=
                QFileInfo(m_Entorno->Carpeta()).canonicalFilePath());
        // A cancelled dialog changes nothing.
        QCOMPARE(ventana->ArchivoActual(), Registro());
        QCOMPARE(LeerLista(Registro()), Tres());
        QVERIFY(m_Dialogos->Mensajes.isEmpty());
    }

    // The extension is added only to a name that has none, and only when a type is known:
    // "exportado" becomes "exportado.csv" with the sheet type, but "mayo.txt" stays as typed.
    void guardarAnadeLaExtensionDelTipo_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("hoja sin extensión") << "exportado" << FiltroHoja << "exportado.csv";
        QTest::newRow("registro sin extensión") << "copia" << FiltroRegistro << "copia.rdl";
        QTest::newRow("hoja con su extensión") << "mayo.csv" << FiltroHoja << "mayo.csv";
        QTest::newRow("registro escrito con tipo hoja") << "copia.rdl" << FiltroHoja << "copia.rdl";
        QTest::newRow("otra extensión se respeta") << "mayo.txt" << FiltroRegistro << "mayo.txt";
        QTest::newRow("tipo no informado, como se escribió")
            << "exportado" << QString() << "exportado";
    }

    void guardarAnadeLaExtensionDelTipo()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, filtro);
        QFETCH(QString, guardado);
        auto ventana = Abrir(Tres());
        // A folder of its own, so that the listing below shows just what "Guardar" wrote.
        const QString carpeta = m_Entorno->Carpeta() + QStringLiteral("/destino");
        QVERIFY(QDir().mkpath(carpeta));
        m_Dialogos->Archivos << carpeta + QLatin1Char('/') + escrito;
        m_Dialogos->FiltrosElegidos << filtro;
        ventana->Boton(3)->trigger();

        QVERIFY(m_Dialogos->Mensajes.isEmpty());
        // Comparing the whole listing also proves that no second file was left under the name as
        // typed.
        QCOMPARE(Archivos(carpeta), QStringList{guardado});
        // The same bytes whatever the type: a ".csv" export is in the log's syntax.
        QCOMPARE(Bytes(carpeta + QLatin1Char('/') + guardado), Bytes(Registro()));
        QCOMPARE(ventana->ArchivoActual(), Registro());
    }

    void guardarSobreElMostradoPorElNombreCompletado()
    {
        // "llamadas" typed in the logs' folder with the log type is "llamadas.rdl": the
        // file shown, which must keep the call the meter appended meanwhile.
        auto ventana = Abrir(Tres());
        const Llamada nueva =
            Hacer(QDate(1999, 3, 7), QTime(11, 0), 90, 90, Dinero::DesdeEntero(15));
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), nueva).Correcta);
        m_Dialogos->Archivos << Rutas::CarpetaDatos() + QStringLiteral("/llamadas");
        m_Dialogos->FiltrosElegidos << FiltroRegistro;
        ventana->Boton(3)->trigger();

        QVERIFY(m_Dialogos->Mensajes.isEmpty());
        QCOMPARE(LeerLista(Registro()), Tres() + Llamadas{nueva});
        QVERIFY(!QFileInfo::exists(Rutas::CarpetaDatos() + QStringLiteral("/llamadas")));
        // The window held three rows; the fourth shows that saving over the shown file also
        // brought the appended call into the grid.
        QCOMPARE(ventana->Modelo()->rowCount(), 4);
    }

    void guardarPreguntaAntesDeReemplazarElNombreCompletado_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("respuesta");
        QTest::addColumn<bool>("reemplazado");
        QTest::newRow("Sí reemplaza") << QMessageBox::Yes << true;
        QTest::newRow("No conserva") << QMessageBox::No << false;
    }

    void guardarPreguntaAntesDeReemplazarElNombreCompletado()
    {
        // "antiguas" with the log type is the previous period's log: the dialog could not
        // ask about a name it did not see.
        QFETCH(QMessageBox::StandardButton, respuesta);
        QFETCH(bool, reemplazado);
        const Llamadas antiguas{
            Hacer(QDate(1999, 2, 1), QTime(9, 0), 60, 60, Dinero::DesdeEntero(5))};
        // The file must already exist when "Guardar" runs, otherwise there would be nothing to ask
        // about.
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoAntiguas(), antiguas).Correcta);
        auto ventana = Abrir(Tres());
        m_Dialogos->Archivos << Rutas::CarpetaDatos() + QStringLiteral("/antiguas");
        m_Dialogos->FiltrosElegidos << FiltroRegistro;
        m_Dialogos->Respuestas << respuesta;
        ventana->Boton(3)->trigger();

        QCOMPARE(m_Dialogos->Mensajes.size(), 1);
        QCOMPARE(m_Dialogos->Mensajes.at(0).Icono, QMessageBox::Question);
        QCOMPARE(m_Dialogos->Mensajes.at(0).PorDefecto, QMessageBox::No);
        QVERIFY(m_Dialogos->Mensajes.at(0).Texto.contains(
            QDir::toNativeSeparators(Rutas::ArchivoAntiguas())));
        // With Yes the old log holds the three calls shown; with No it keeps its single call.
        QCOMPARE(LeerLista(Rutas::ArchivoAntiguas()), reemplazado ? Tres() : antiguas);
    }

    void guardarQueFallaNombraElArchivoCompletado()
    {
        auto ventana = Abrir(Tres());
        // A plain file stands where a folder is needed, so the write fails whatever permissions
        // the user has.
        const QString archivo = m_Entorno->Carpeta() + QStringLiteral("/soy-un-archivo");
        QVERIFY(EscribirBytes(archivo, "x"));
        m_Dialogos->Archivos << archivo + QStringLiteral("/exportado");
        m_Dialogos->FiltrosElegidos << FiltroHoja;
        ventana->Boton(3)->trigger();

        QCOMPARE(m_Dialogos->Mensajes.size(), 1);
        QCOMPARE(m_Dialogos->Mensajes.at(0).Icono, QMessageBox::Critical);
        QVERIFY2(m_Dialogos->Mensajes.at(0).Texto.contains(
                     QDir::toNativeSeparators(archivo + QStringLiteral("/exportado.csv"))),
                 qPrintable(m_Dialogos->Mensajes.at(0).Texto));
        QCOMPARE(Bytes(archivo), QByteArray("x"));
        QCOMPARE(LeerLista(Registro()), Tres());
    }
};

QTEST_MAIN(PruebaArchivosForm6)
#include "PruebaArchivosForm6.moc"
