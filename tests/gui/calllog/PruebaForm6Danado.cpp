// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/AyudaLlamadas.h"
#include "support/core/SistemaArchivosPequeno.h"
#include "support/gui/EntornoVentanas.h"

#include "calllog/Form6.h"
#include "calllog/ModeloLlamadas.h"
#include "calllog/RecuperacionLlamadas.h"
#include "common/Rutas.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace AyudaLlamadas;

namespace {

// Checks how a Form6 window treats a call file with lines it cannot read: it offers to recover the
// readable calls, keeps a copy of the damaged file, and rewrites the original only when the list
// is changed or saved. Each test writes chosen bytes, drives the window through its buttons and a
// table cell, then compares the file, its copies, the list and the recorded messages. Dialogs are
// answered from queues, so an answer must be queued before the button that needs it is triggered.
// The test environment supplies both those queues and the clock that goes into the copy names.
const QString Ilegible = QStringLiteral("No es un archivo de llamadas o está dañado");

// How the window meets the damaged file: already there when the window is built, chosen with
// button 2, or met when button 20 goes back to the log.
enum class Lugar { Apertura, Abrir, Inicio };

QByteArray Linea(const Llamada& llamada)
{
    return ArchivoLlamadas::CodificarLinea(llamada).Valor;
}

QByteArray Lineas(const Llamadas& lista)
{
    return ArchivoLlamadas::Codificar(lista).Valor;
}

// Shaped like a call, but hour 25 does not exist, so the line is rejected for its value and not
// for its layout.
const QByteArray Mala("#1999-05-24#,#25:00:00#,#00:01:01#,61,20,\"Metropolitana\"\r\n");

/** Tres() with a bad line after the second call and a last line torn by a crash. */
QByteArray ConCorte()
{
    const QByteArray c = Linea(Tres().at(2));
    // Gives five lines: 1 and 2 are whole, 3 is Mala, 4 is the third call and 5 is only its first
    // 25 bytes. That is where the "3 llamadas" and "líneas 3 y 5" expected by ofrecer() come from.
    return Lineas(Tres().mid(0, 2)) + Mala + c + c.left(25);
}

/** Tres() with a bad line in the middle, every line whole. */
QByteArray ConMalaEnMedio()
{
    return Lineas(Tres().mid(0, 1)) + Mala + Lineas(Tres().mid(1));
}

// Names of the copies lying beside ruta, sorted by name. The pattern matches any "-danado-" file
// in that folder, not just copies of ruta.
QStringList Copias(const QString& ruta)
{
    return QFileInfo(ruta).dir().entryList({QStringLiteral("*-danado-*")}, QDir::Files, QDir::Name);
}

// Row and column count from 0, so (1, 5) is the sixth column of the second call.
void Seleccionar(Form6& ventana, int fila, int columna)
{
    ventana.Tabla()->setCurrentIndex(ventana.Modelo()->index(fila, columna));
}

} // namespace

// QFETCH and addColumn need the enum as a metatype. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(Lugar)

class PruebaForm6Danado : public QObject
{
    Q_OBJECT

private:
    // Exists only between init() and cleanup(); the helpers below dereference it without a check.
    std::unique_ptr<EntornoVentanas> m_Entorno;

    QString Registro() const { return Rutas::ArchivoLlamadas(); }
    DialogosDePrueba& Dialogos() { return m_Entorno->Dialogos(); }
    // The name depends on the test clock at the moment of the call, so the same arguments give
    // another path once the clock has moved. A test that needs the earlier name must store it
    // first.
    QString Copia(const QString& ruta, int numero = 1)
    {
        return RecuperacionLlamadas::NombreCopia(ruta, m_Entorno->Reloj().Ahora(), numero);
    }

    /** Shows ruta, damaged, through `lugar`, answering the offer with `respuesta`. */
    std::unique_ptr<Form6> Mostrar(Lugar lugar, const QString& ruta, const QByteArray& bytes,
                                   QMessageBox::StandardButton respuesta)
    {
        std::unique_ptr<Form6> ventana;
        // The constructor takes no path and reads the log by itself, so here ruta has to be
        // Registro(), and both the bytes and the answer must be ready before the window is built.
        if (lugar == Lugar::Apertura) {
            // QVERIFY returns without a value, which a function returning a pointer cannot do,
            // hence the lambda. A failure is recorded, but Mostrar() itself carries on.
            [&] { QVERIFY(EscribirBytes(ruta, bytes)); }();
            // NoButton queues nothing, leaving the dialog to its default button.
            if (respuesta != QMessageBox::NoButton)
                Dialogos().Respuestas << respuesta;
            return std::make_unique<Form6>();
        }
        // For the other two places the window first opens on a whole log and must stay silent. The
        // damage is written only afterwards, so the offer can come from nothing but the button.
        [&] { QVERIFY(ArchivoLlamadas::Escribir(Registro(), Tres()).Correcta); }();
        ventana = std::make_unique<Form6>();
        [&] { QVERIFY(Dialogos().Mensajes.isEmpty()); }();
        [&] { QVERIFY(EscribirBytes(ruta, bytes)); }();
        if (respuesta != QMessageBox::NoButton)
            Dialogos().Respuestas << respuesta;
        if (lugar == Lugar::Abrir) {
            Dialogos().Archivos << ruta;
            ventana->Boton(2)->trigger();
        } else {
            ventana->Boton(20)->trigger();
        }
        return ventana;
    }

private slots:
    // Qt Test runs this before each test and each data row. The fixed time makes the copy names
    // predictable.
    void init()
    {
        m_Entorno = std::make_unique<EntornoVentanas>(QDateTime(QDate(1999, 3, 7), QTime(12, 0)));
        PonerPeriodo();
    }

    void cleanup() { m_Entorno.reset(); }

    // Three places with three answers each make nine rows. The third answer is the default button,
    // and must end like No.
    void ofrecer_data()
    {
        QTest::addColumn<Lugar>("lugar");
        QTest::addColumn<QMessageBox::StandardButton>("respuesta");
        const struct
        {
            const char* Nombre;
            Lugar Donde;
        } lugares[] = {{"al abrir la ventana", Lugar::Apertura},
                       {"con Abrir", Lugar::Abrir},
                       {"con Inicio", Lugar::Inicio}};
        for (const auto& l : lugares) {
            QTest::addRow("%s, Sí", l.Nombre) << l.Donde << QMessageBox::Yes;
            QTest::addRow("%s, No", l.Nombre) << l.Donde << QMessageBox::No;
            QTest::addRow("%s, Intro elige No", l.Nombre) << l.Donde << QMessageBox::NoButton;
        }
    }

    void ofrecer()
    {
        QFETCH(Lugar, lugar);
        QFETCH(QMessageBox::StandardButton, respuesta);
        // Button 2 opens a file other than the log; the other two places can only reach the log
        // itself.
        const QString ruta =
            lugar == Lugar::Abrir ? m_Entorno->Carpeta() + QStringLiteral("/mayo.rdl") : Registro();
        const QByteArray bytes = ConCorte();
        const auto ventana = Mostrar(lugar, ruta, bytes, respuesta);
        QVERIFY(ventana);

        QVERIFY(Dialogos().Mensajes.size() >= 1);
        const auto& pregunta = Dialogos().Mensajes.at(0);
        // The reason is taken from reading the file again, which works because the offer leaves it
        // damaged. The dialog has to quote it word for word.
        const QString motivo = ArchivoLlamadas::Leer(ruta).Motivo;
        QVERIFY(motivo.contains(QStringLiteral("Línea 3")));
        QVERIFY2(
            pregunta.Texto.startsWith(Ilegible + QLatin1Char('\n') + motivo + QLatin1Char('\n')),
            qPrintable(pregunta.Texto));
        QVERIFY2(pregunta.Texto.contains(QStringLiteral(
                     "Se pueden leer 3 llamadas. No se pueden leer las líneas 3 y 5.")),
                 qPrintable(pregunta.Texto));
        QCOMPARE(pregunta.Icono, QMessageBox::Question);
        QCOMPARE(pregunta.Botones, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(pregunta.PorDefecto, QMessageBox::No);
        QCOMPARE(pregunta.Titulo, QStringLiteral("Tarimetro"));
        // The window keeps the damaged file as its current one even after No, which is why the
        // refusal to write is checked below.
        QCOMPARE(ventana->ArchivoActual(), ruta);

        // Whatever the answer, the file itself is not touched yet.
        QCOMPARE(Bytes(ruta), bytes);
        if (respuesta == QMessageBox::Yes) {
            QCOMPARE(ventana->ListaLlamadas(), Tres());
            QCOMPARE(Copias(ruta), QStringList{QFileInfo(Copia(ruta)).fileName()});
            QCOMPARE(Bytes(Copia(ruta)), bytes);
            QCOMPARE(Dialogos().Mensajes.size(), 2);
            QCOMPARE(Dialogos().Mensajes.at(1).Icono, QMessageBox::Information);
            QVERIFY2(
                Dialogos().Mensajes.at(1).Texto.contains(QDir::toNativeSeparators(Copia(ruta))),
                qPrintable(Dialogos().Mensajes.at(1).Texto));
        } else {
            QCOMPARE(ventana->Modelo()->rowCount(), 0);
            QVERIFY(Copias(ruta).isEmpty());
            QCOMPARE(Dialogos().Mensajes.size(), 1);
            // And nothing can write to it.
            Seleccionar(*ventana, 0, 1);
            // A Yes is waiting in case deletion asks for confirmation, so the unchanged file and
            // the single beep show a real refusal and not an unanswered question.
            Dialogos().Respuestas << QMessageBox::Yes;
            ventana->Boton(9)->trigger();
            QCOMPARE(Dialogos().Pitidos, 1);
            QCOMPARE(Bytes(ruta), bytes);
        }
    }

    // Every row acts on the second call: deleting leaves calls 1 and 3, editing sets its amount to
    // 7, and saving keeps all three.
    void cambiarLaLista_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<Llamadas>("quedan");
        Llamada modificada = Tres().at(1);
        modificada.Importe = Dinero::DesdeEntero(7);
        QTest::newRow("Eliminar llamada") << 9 << Llamadas{Tres().at(0), Tres().at(2)};
        QTest::newRow("Modificar celda") << 8 << Llamadas{Tres().at(0), modificada, Tres().at(2)};
        QTest::newRow("Guardar sobre el mismo archivo") << 3 << Tres();
    }

    void cambiarLaLista()
    {
        QFETCH(int, boton);
        QFETCH(Llamadas, quedan);
        const QByteArray bytes = ConCorte();
        const auto ventana = Mostrar(Lugar::Apertura, Registro(), bytes, QMessageBox::Yes);
        QCOMPARE(Dialogos().Mensajes.size(), 2);

        Seleccionar(*ventana, 1, 5);
        // Answers of all three kinds are queued so that one body serves every row; each button
        // takes those it asks for.
        Dialogos().Respuestas << QMessageBox::Yes;
        Dialogos().Entradas << QStringLiteral("7");
        Dialogos().Archivos << Registro();
        ventana->Boton(boton)->trigger();

        // Only now is the file rewritten, with the good calls alone; the copy keeps the rest.
        QCOMPARE(Bytes(Registro()), Lineas(quedan));
        QCOMPARE(ventana->ListaLlamadas(), quedan);
        QCOMPARE(Bytes(Copia(Registro())), bytes);
        QCOMPARE(Copias(Registro()).size(), 1);
        // Messages 0 and 1 are the offer and the notice of the copy. Anything later may only be a
        // question, so a second notice or an error fails the test.
        const int mensajes = Dialogos().Mensajes.size();
        for (int i = 2; i < mensajes; ++i)
            QVERIFY2(Dialogos().Mensajes.at(i).Icono == QMessageBox::Question,
                     qPrintable(Dialogos().Mensajes.at(i).Texto));

        // The file reads whole again: "Inicio" shows it without a word.
        ventana->Boton(20)->trigger();
        QCOMPARE(Dialogos().Mensajes.size(), mensajes);
        QCOMPARE(ventana->ListaLlamadas(), quedan);
    }

    void anadidaMientrasSeMuestra()
    {
        const QByteArray bytes = ConMalaEnMedio();
        const auto ventana = Mostrar(Lugar::Apertura, Registro(), bytes, QMessageBox::Yes);
        QCOMPARE(ventana->ListaLlamadas(), Tres());
        const Llamada nueva =
            Hacer(QDate(1999, 3, 7), QTime(11, 0), 100, 100, Dinero::DesdeEntero(11));
        // Written straight to the file behind the window's back. The window still lists three
        // calls, so the new one survives the deletion only if the rewrite reads the file again.
        QVERIFY(ArchivoLlamadas::Anadir(Registro(), nueva).Correcta);

        Seleccionar(*ventana, 0, 1);
        Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        const Llamadas quedan = {Tres().at(1), Tres().at(2), nueva};
        QCOMPARE(Bytes(Registro()), Lineas(quedan));
        QCOMPARE(ventana->ListaLlamadas(), quedan);
        // The appended call is whole: the first copy still holds everything dropped.
        QCOMPARE(Copias(Registro()).size(), 1);
        QCOMPARE(Bytes(Copia(Registro())), bytes);
        // The offer, the notice of the copy and the confirmation of the deletion.
        QCOMPARE(Dialogos().Mensajes.size(), 3);
    }

    void otraLineaMalaMientrasSeMuestra()
    {
        const QByteArray bytes = ConMalaEnMedio();
        const auto ventana = Mostrar(Lugar::Apertura, Registro(), bytes, QMessageBox::Yes);
        // Stored before the clock moves, since Copia() would give another name afterwards.
        const QString primera = Copia(Registro());
        // The new bad line is not in the first copy, so rewriting now would lose it unless another
        // copy is made.
        const QByteArray despues = bytes + "otra línea que no es una llamada\r\n";
        QVERIFY(EscribirBytes(Registro(), despues));
        // The 90 seconds give the second copy a later time in its name, and the comparison below
        // expects the older name to sort first.
        m_Entorno->Reloj().Avanzar(90);

        Seleccionar(*ventana, 2, 1);
        Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        // A second copy, of the file as it was just before the rewrite.
        const QString segunda = Copia(Registro());
        QCOMPARE(Copias(Registro()),
                 (QStringList{QFileInfo(primera).fileName(), QFileInfo(segunda).fileName()}));
        QCOMPARE(Bytes(primera), bytes);
        QCOMPARE(Bytes(segunda), despues);
        QCOMPARE(Bytes(Registro()), Lineas(Tres().mid(0, 2)));
        // The offer, the first notice, the confirmation of the deletion and, at index 3, the
        // notice of the second copy.
        QCOMPARE(Dialogos().Mensajes.size(), 4);
        QCOMPARE(Dialogos().Mensajes.at(3).Icono, QMessageBox::Information);
        QVERIFY(Dialogos().Mensajes.at(3).Texto.contains(QDir::toNativeSeparators(segunda)));
    }

    void dosVecesEnElMismoSegundo()
    {
        const QByteArray bytes = ConCorte();
        const auto ventana = Mostrar(Lugar::Apertura, Registro(), bytes, QMessageBox::Yes);
        Dialogos().Respuestas << QMessageBox::Yes;
        // The first Yes did not rewrite the log, so it is still damaged and the offer comes again.
        // With the clock unmoved, only the number keeps the two copy names apart.
        ventana->Boton(20)->trigger();
        QStringList esperadas = {QFileInfo(Copia(Registro(), 1)).fileName(),
                                 QFileInfo(Copia(Registro(), 2)).fileName()};
        // Copias() sorts by name, and number 1 need not sort before number 2.
        esperadas.sort();
        QCOMPARE(Copias(Registro()), esperadas);
        QCOMPARE(Bytes(Copia(Registro(), 1)), bytes);
        QCOMPARE(Bytes(Copia(Registro(), 2)), bytes);
        QCOMPARE(ventana->ListaLlamadas(), Tres());
    }

    void masDeLasQueCaben()
    {
        Llamadas lista;
        // Repeats the three calls in turn until there are two more than the list can hold. Every
        // line is readable here, so the excess alone causes the offer.
        for (int i = 0; i < MaximoLlamadas + 2; ++i)
            lista += Tres().at(i % 3);
        QByteArray bytes;
        for (const Llamada& l : lista)
            bytes += Linea(l);
        const auto ventana = Mostrar(Lugar::Apertura, Registro(), bytes, QMessageBox::Yes);
        QVERIFY(Dialogos().Mensajes.at(0).Texto.contains(
            QStringLiteral("Otras 2 llamadas no caben en la lista")));
        QCOMPARE(ventana->ListaLlamadas(), lista.mid(0, MaximoLlamadas));
        // The list is cut to the maximum, but the file keeps every call until something rewrites
        // it.
        QCOMPARE(Bytes(Registro()), bytes);
        QCOMPARE(Bytes(Copia(Registro())), bytes);
    }

    void copiaImposibleAlAbrir()
    {
        SistemaArchivosPequeno disco(64);
        if (!disco.Montado())
            QSKIP("Hace falta ser root para montar un tmpfs pequeño.");
        const QString ruta = disco.Carpeta() + QStringLiteral("/mayo.rdl");
        const QByteArray bytes = ConCorte();
        QVERIFY(ArchivoLlamadas::Escribir(Registro(), Tres()).Correcta);
        // Built by hand because Mostrar() leaves no gap between writing the file and pressing the
        // button, and the disk must be filled exactly there.
        Form6 ventana;
        QVERIFY(EscribirBytes(ruta, bytes));
        // Filled after the damaged file is in place, so that the file is complete and only the
        // copy lacks room.
        QVERIFY(disco.Llenar());
        Dialogos().Respuestas << QMessageBox::Yes;
        Dialogos().Archivos << ruta;
        ventana.Boton(2)->trigger();

        QCOMPARE(Dialogos().Mensajes.size(), 2);
        QCOMPARE(Dialogos().Mensajes.at(1).Icono, QMessageBox::Critical);
        QVERIFY2(Dialogos().Mensajes.at(1).Texto.contains(QStringLiteral("copia")),
                 qPrintable(Dialogos().Mensajes.at(1).Texto));
        // Without a copy the recovery is abandoned despite the Yes: no calls are shown and the
        // file stays as it was.
        QCOMPARE(ventana.Modelo()->rowCount(), 0);
        QCOMPARE(Bytes(ruta), bytes);
        QVERIFY(Copias(ruta).isEmpty());
    }

    void copiaImposibleAlReescribir()
    {
        SistemaArchivosPequeno disco(64);
        if (!disco.Montado())
            QSKIP("Hace falta ser root para montar un tmpfs pequeño.");
        const QString ruta = disco.Carpeta() + QStringLiteral("/mayo.rdl");
        const QByteArray bytes = ConMalaEnMedio();
        const auto ventana = Mostrar(Lugar::Abrir, ruta, bytes, QMessageBox::Yes);
        QCOMPARE(ventana->ListaLlamadas(), Tres());
        // The first copy was made while there was room. The extra line calls for a second one,
        // which the full disk then prevents.
        const QByteArray despues = bytes + "basura\r\n";
        QVERIFY(EscribirBytes(ruta, despues));
        QVERIFY(disco.Llenar());

        Seleccionar(*ventana, 0, 1);
        Dialogos().Respuestas << QMessageBox::Yes;
        ventana->Boton(9)->trigger();
        const auto& aviso = Dialogos().Mensajes.last();
        QCOMPARE(aviso.Icono, QMessageBox::Critical);
        QVERIFY2(aviso.Texto.contains(QStringLiteral("no se ha modificado")),
                 qPrintable(aviso.Texto));
        // The failed copy stops the rewrite, so the file keeps its bad lines, only the first copy
        // exists and the list still has the call that was to be deleted.
        QCOMPARE(Bytes(ruta), despues);
        QCOMPARE(Copias(ruta).size(), 1);
        QCOMPARE(ventana->ListaLlamadas(), Tres());
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(PruebaForm6Danado)
#include "PruebaForm6Danado.moc"
