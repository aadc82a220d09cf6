// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the numbers typed in the options window, without the window.
#include "settings/ValidacionOpciones.h"

#include <QTest>

using ValidacionOpciones::Campo;

// Lets a Campo travel in a QVariant, which is how QTest::addColumn and QFETCH carry the "campo"
// column. The macro specialises a Qt template, so it has to stand outside any namespace and before
// the first use as a column.
Q_DECLARE_METATYPE(ValidacionOpciones::Campo)

namespace {

/** What the window shows when it opens on the first-run defaults. */
ValidacionOpciones::Textos Correctos()
{
    // All six texts are acceptable together, so a test that spoils one of them knows that the
    // refusal comes from that one.
    ValidacionOpciones::Textos t;
    t.CuantoIVA = QStringLiteral("16");
    t.Negociacion = QStringLiteral("20");
    t.NoAceptar = QStringLiteral("15");
    t.Periodo2 = QStringLiteral("30");
    t.Importe = QStringLiteral("300");
    t.Presupuesto = QStringLiteral("0");
    return t;
}

// Hands back a reference into t and not a copy, so that Rechaza can assign the row's text straight
// to the field the row names. The reference is good only while t lives.
QString& TextoDe(ValidacionOpciones::Textos& t, Campo campo)
{
    switch (campo) {
    case Campo::CuantoIVA:
        return t.CuantoIVA;
    case Campo::Negociacion:
        return t.Negociacion;
    case Campo::NoAceptar:
        return t.NoAceptar;
    case Campo::Periodo2:
        return t.Periodo2;
    case Campo::Importe:
        return t.Importe;
    case Campo::Presupuesto:
        return t.Presupuesto;
    }
    // Reached only by a value outside the enumerators above; it gives the function a result on
    // every path.
    return t.CuantoIVA;
}

} // namespace

// Comprobar takes the six texts at once and answers in one of two ways: with Valores filled and no
// message, or with Valores empty, the field refused and its message. The slots cover the accepted
// limits, one bad field at a time, and which field is named when several are bad.
class PruebaValidacionOpciones : public QObject
{
    Q_OBJECT

private slots:
    // Mostly the ends of the ranges, each of which must still be accepted: 0 and 255, 32767,
    // -32768 and 2147483647. "007" and the space before -32768 show that leading zeros and a
    // leading blank do not spoil a number.
    void Acepta()
    {
        ValidacionOpciones::Textos t;
        t.CuantoIVA = QStringLiteral("007");
        t.Negociacion = QStringLiteral("0");
        t.NoAceptar = QStringLiteral("255");
        t.Periodo2 = QStringLiteral("32767");
        t.Importe = QStringLiteral(" -32768");
        t.Presupuesto = QStringLiteral("2147483647");
        const ValidacionOpciones::Comprobacion r = ValidacionOpciones::Comprobar(t);
        // QVERIFY leaves the test when it fails, so Valores is not dereferenced below when it is
        // empty.
        QVERIFY(r.Valores);
        QVERIFY(r.Mensaje.isEmpty());
        QCOMPARE(r.Valores->CuantoIVA, quint8{7});
        QCOMPARE(r.Valores->Negociacion, quint8{0});
        QCOMPARE(r.Valores->NoAceptar, quint8{255});
        QCOMPARE(r.Valores->Periodo2, qint16{32767});
        QCOMPARE(r.Valores->Importe, qint16{-32768});
        QCOMPARE(r.Valores->Presupuesto, qint32{2147483647});
    }

    // Qt Test pairs this with Rechaza by the _data suffix and runs that slot once per row. The
    // messages are written out in full because they are compared whole.
    void Rechaza_data()
    {
        QTest::addColumn<Campo>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");

        const QString iva =
            QStringLiteral("El porcentaje del IVA debe ser un número entero de 0 a 255.");
        const QString negociacion = QStringLiteral("El tiempo de negociación debe ser un número "
                                                   "entero de segundos de 0 a 255.");
        const QString noAceptar = QStringLiteral("La duración de las llamadas que no se guardan "
                                                 "debe ser un número entero de segundos de 0 a "
                                                 "255.");
        const QString minutos = QStringLiteral("Los minutos del aviso \"Mientras está "
                                               "conectado\" deben ser un número entero de 0 a "
                                               "32767.");
        const QString importe = QStringLiteral("Las pesetas del aviso \"Cuando el importe sea "
                                               "igual a\" deben ser un número entero de -32768 a "
                                               "32767.");
        // One above the top of the range. Cut down to eight bits, 256 would become 0 and pass for
        // a valid percentage.
        QTest::newRow("IVA 256") << Campo::CuantoIVA << QStringLiteral("256") << iva;
        QTest::newRow("IVA con %") << Campo::CuantoIVA << QStringLiteral("16%") << iva;
        QTest::newRow("negociación negativa")
            << Campo::Negociacion << QStringLiteral("-1") << negociacion;
        // An empty box is refused, not read as 0, although 0 itself is valid here.
        QTest::newRow("negociación vacía") << Campo::Negociacion << QString() << negociacion;
        QTest::newRow("llamada mínima 300")
            << Campo::NoAceptar << QStringLiteral("300") << noAceptar;
        // Minutes and pesetas are both stored in a qint16, but minutes start at 0: -5 is refused
        // here while a negative Importe is accepted.
        QTest::newRow("minutos negativos") << Campo::Periodo2 << QStringLiteral("-5") << minutos;
        QTest::newRow("minutos 32768") << Campo::Periodo2 << QStringLiteral("32768") << minutos;
        QTest::newRow("importe con letras") << Campo::Importe << QStringLiteral("mil") << importe;
        // In sixteen bits 40000 would wrap to -25536, which is inside the range of this field, so
        // the check has to come before the narrowing.
        QTest::newRow("importe 40000") << Campo::Importe << QStringLiteral("40000") << importe;
        const QString presupuesto = QStringLiteral("El presupuesto del periodo debe ser un número "
                                                   "entero de pesetas de 0 a 2147483647 (0 para "
                                                   "no usarlo).");
        QTest::newRow("presupuesto negativo")
            << Campo::Presupuesto << QStringLiteral("-1") << presupuesto;
        QTest::newRow("presupuesto vacío") << Campo::Presupuesto << QString() << presupuesto;
        QTest::newRow("presupuesto con decimales")
            << Campo::Presupuesto << QStringLiteral("3000,50") << presupuesto;
        QTest::newRow("presupuesto 2147483648")
            << Campo::Presupuesto << QStringLiteral("2147483648") << presupuesto;
    }

    void Rechaza()
    {
        QFETCH(Campo, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        ValidacionOpciones::Textos t = Correctos();
        // Only this field differs from the valid set; the other five stay right.
        TextoDe(t, campo) = texto;
        const ValidacionOpciones::Comprobacion r = ValidacionOpciones::Comprobar(t);
        // One bad field withholds all the values, not just its own.
        QVERIFY(!r.Valores);
        QCOMPARE(r.Rechazado, campo);
        QCOMPARE(r.Mensaje, mensaje);
    }

    void AvisaDelPrimeroEnElOrdenDeLaVentana()
    {
        // "Sonidos" comes after "General": its field is answered only once General is right.
        ValidacionOpciones::Textos t = Correctos();
        // Two fields are wrong at once and only one can be named: NoAceptar wins over Importe.
        // Once it is mended, Importe wins over Presupuesto, which is named last.
        t.Importe = QStringLiteral("mil");
        t.NoAceptar = QStringLiteral("300");
        QCOMPARE(ValidacionOpciones::Comprobar(t).Rechazado, Campo::NoAceptar);
        t.NoAceptar = QStringLiteral("30");
        t.Presupuesto = QStringLiteral("-1");
        QCOMPARE(ValidacionOpciones::Comprobar(t).Rechazado, Campo::Importe);
        // "Presupuesto" is the last tab.
        t.Importe = QStringLiteral("300");
        QCOMPARE(ValidacionOpciones::Comprobar(t).Rechazado, Campo::Presupuesto);
    }
};

QTEST_GUILESS_MAIN(PruebaValidacionOpciones)
#include "PruebaValidacionOpciones.moc"
