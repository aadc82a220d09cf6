// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/CeldasLlamadas.h"

#include <QTest>

namespace {

// The base call of every test here; the data rows change one field of a copy, so the expected
// texts differ from this call's only where the change shows.
Llamada Ejemplo()
{
    Llamada l;
    l.Fecha = ValorFecha::DesdeFecha(QDate(1999, 5, 23));
    l.Hora = ValorFecha::DesdeHora(QTime(14, 5, 3));
    l.Duracion = ValorFecha::DesdeHora(QTime(0, 5, 23));
    // 5 × 60 + 23 = 323, the same length as Duracion. The two are still separate cells: editing
    // one leaves the other as it was.
    l.Segundos = 323;
    // The unit is the ten-thousandth: 456000 / 10000 = 45.6, shown as 45,6 without trailing zeros.
    l.Importe = Dinero::DesdeDiezmilesimas(456000);
    l.Tarifa = QStringLiteral("Provincial");
    return l;
}

// Joins the whole row into one string, so that a single comparison checks the edited cell and also
// that its neighbours did not move. The 7 passed below is the row number, which is why each
// expected text begins with 7.
QString Textos(const Llamada& l)
{
    QStringList textos;
    for (int c = 0; c < CeldasLlamadas::Columnas; ++c)
        textos << CeldasLlamadas::TextoCelda(l, 7, c);
    return textos.join(QLatin1Char('|'));
}

} // namespace

// Checks the cells of a call in both directions: textos goes from a call to its texts,
// modificarCampo from a typed text back into the call, and the last two tests look at the stored
// amount and at reading under another locale.
class PruebaCeldasLlamadas : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests. Textos and the ModificarCampo calls pass no
    // locale, while the expected texts use day-first dates, a decimal comma and a dot for
    // thousands, so the default must be fixed whatever the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // The order of the headings gives the column numbers used further down: 0 is Nº, 1 Fecha, up
    // to 6 Tarifa.
    void cabeceras()
    {
        QCOMPARE(CeldasLlamadas::Cabeceras(),
                 QStringList({"Nº", "Fecha", "Hora", "Duración", "Segundos", "Importe", "Tarifa"}));
    }

    void textos_data()
    {
        QTest::addColumn<Llamada>("llamada");
        QTest::addColumn<QString>("esperado");
        const Llamada base = Ejemplo();
        QTest::newRow("llamada del contador")
            << base << "7|23/05/1999|14:05:03|0:05:23|323|45,6|Provincial";
        Llamada conHora = base;
        // A date that carries a time shows both in the Fecha cell; the Hora cell still shows its
        // own 14:05:03.
        conHora.Fecha = ValorFecha::DesdeFechaHora(QDate(1999, 5, 23), QTime(10, 30));
        QTest::newRow("fecha editada con hora")
            << conHora << "7|23/05/1999 10:30:00|14:05:03|0:05:23|323|45,6|Provincial";
        Llamada negativa = base;
        negativa.Segundos = -5;
        negativa.Importe = Dinero::DesdeEntero(100);
        negativa.Tarifa = QStringLiteral("Otra, con coma");
        QTest::newRow("importe entero y segundos negativos")
            << negativa << "7|23/05/1999|14:05:03|0:05:23|-5|100|Otra, con coma";
        Llamada decimales = base;
        // 123456 / 10000 = 12.3456, so the cell must show all four decimals and not round to two.
        decimales.Importe = Dinero::DesdeDiezmilesimas(123456);
        QTest::newRow("cuatro decimales")
            << decimales << "7|23/05/1999|14:05:03|0:05:23|323|12,3456|Provincial";
    }

    void textos()
    {
        QFETCH(Llamada, llamada);
        QFETCH(QString, esperado);
        QCOMPARE(Textos(llamada), esperado);
    }

    void modificarCampo_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado"); // row texts after the change, or empty when refused

        const QString sinCambio;
        QTest::newRow("fecha con año de dos cifras 99")
            << 1 << "5/6/99"
            << "7|05/06/1999|14:05:03|0:05:23|323|45,6|Provincial";
        // This row and the next pin where two-digit years change century: 29 becomes 2029 and 30
        // becomes 1930.
        QTest::newRow("año 29 es 2029") << 1 << "5/6/29"
                                        << "7|05/06/2029|14:05:03|0:05:23|323|45,6|Provincial";
        // Hyphens are accepted between the parts as well as slashes.
        QTest::newRow("año 30 es 1930") << 1 << "5-6-30"
                                        << "7|05/06/1930|14:05:03|0:05:23|323|45,6|Provincial";
        QTest::newRow("fecha con hora")
            << 1 << "23/05/1999 10:30"
            << "7|23/05/1999 10:30:00|14:05:03|0:05:23|323|45,6|Provincial";
        // A day that does not exist is refused, not carried over into March.
        QTest::newRow("fecha inexistente") << 1 << "31/02/1999" << sinCambio;
        QTest::newRow("fecha que no es fecha") << 1 << "ayer" << sinCambio;
        QTest::newRow("fecha con año de tres cifras") << 1 << "1/1/199" << sinCambio;
        // Missing seconds become 00, and the hour is shown without a leading zero.
        QTest::newRow("hora sin segundos") << 2 << "9:07"
                                           << "7|23/05/1999|9:07:00|0:05:23|323|45,6|Provincial";
        QTest::newRow("hora 24 no existe") << 2 << "24:00:00" << sinCambio;
        QTest::newRow("hora con fecha") << 2 << "23/05/1999" << sinCambio;
        QTest::newRow("duración") << 3 << "1:02:03"
                                  << "7|23/05/1999|14:05:03|1:02:03|323|45,6|Provincial";
        // Sixty minutes are refused, not carried into 1:00:00.
        QTest::newRow("duración con minutos 60") << 3 << "0:60:00" << sinCambio;
        // Segundos takes the range of a signed 16-bit integer. Both ends, 32767 and -32768, are
        // accepted here, and the first value beyond each end is refused below.
        QTest::newRow("segundos") << 4 << "32767"
                                  << "7|23/05/1999|14:05:03|0:05:23|32767|45,6|Provincial";
        QTest::newRow("segundos mínimos") << 4 << "-32768"
                                          << "7|23/05/1999|14:05:03|0:05:23|-32768|45,6|Provincial";
        // Halves go to the even neighbour: 12,5 gives 12 while 13,5 in the next row gives 14.
        // Rounding halves upwards would give 13 and 14.
        QTest::newRow("segundos 12,5 redondea al par")
            << 4 << "12,5"
            << "7|23/05/1999|14:05:03|0:05:23|12|45,6|Provincial";
        QTest::newRow("segundos 13,5 redondea al par")
            << 4 << "13,5"
            << "7|23/05/1999|14:05:03|0:05:23|14|45,6|Provincial";
        // In Spanish the dot groups thousands, so this is ten thousand and not ten.
        QTest::newRow("segundos con separador de miles")
            << 4 << "10.000"
            << "7|23/05/1999|14:05:03|0:05:23|10000|45,6|Provincial";
        QTest::newRow("segundos 32768 fuera de rango") << 4 << "32768" << sinCambio;
        QTest::newRow("segundos -32769 fuera de rango") << 4 << "-32769" << sinCambio;
        QTest::newRow("segundos que no son número") << 4 << "muchos" << sinCambio;
        QTest::newRow("importe 12,5") << 5 << "12,5"
                                      << "7|23/05/1999|14:05:03|0:05:23|323|12,5|Provincial";
        QTest::newRow("importe negativo") << 5 << "-3,25"
                                          << "7|23/05/1999|14:05:03|0:05:23|323|-3,25|Provincial";
        QTest::newRow("importe que no es número") << 5 << "gratis" << sinCambio;
        // With one digit after it the dot cannot be a thousands separator, and the decimal sign is
        // the comma, so the text is refused instead of being read as 125 or 12,5.
        QTest::newRow("importe con punto decimal ambiguo") << 5 << "12.5" << sinCambio;
        QTest::newRow("tarifa cualquiera") << 6 << "Nacional"
                                           << "7|23/05/1999|14:05:03|0:05:23|323|45,6|Nacional";
        QTest::newRow("tarifa con eñe y coma")
            << 6 << "Año, ñandú"
            << "7|23/05/1999|14:05:03|0:05:23|323|45,6|Año, ñandú";
        QTest::newRow("tarifa con comillas") << 6 << "Mi \"tarifa\"" << sinCambio;
        // The euro sign has no code in Latin-1, whereas the ñ of the accepted row above does.
        QTest::newRow("tarifa fuera de Latin-1") << 6 << "Tarifa €" << sinCambio;
        QTest::newRow("tarifa con salto de línea") << 6 << "Dos\r\nlíneas" << sinCambio;
        // The row number belongs to the position in the list and not to the call, so this column
        // refuses an edit even when the text is a valid number.
        QTest::newRow("columna Nº") << 0 << "3" << sinCambio;
    }

    // Each data row edits a fresh Ejemplo. An empty expected text selects the refusal branch; an
    // accepted row can never be empty, as it holds at least its separators.
    void modificarCampo()
    {
        QFETCH(int, columna);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        Llamada llamada = Ejemplo();
        const Resultado modificado = CeldasLlamadas::ModificarCampo(llamada, columna, texto);
        if (esperado.isEmpty()) {
            QVERIFY(!modificado.Correcta);
            QVERIFY2(!modificado.Motivo.isEmpty(), "a refused value gives a reason");
            // A refusal must leave the call whole, with no field half changed.
            QVERIFY(llamada == Ejemplo());
        } else {
            QVERIFY2(modificado.Correcta, qPrintable(modificado.Motivo));
            QCOMPARE(Textos(llamada), esperado);
        }
    }

    void importeExacto()
    {
        Llamada llamada = Ejemplo();
        QVERIFY(CeldasLlamadas::ModificarCampo(llamada, 5, QStringLiteral("12,5")).Correcta);
        // Compares the stored integer and not the text: 12,5 is 12.5 × 10000 = 125000 exactly, and
        // 0,0001 below is the smallest step, 1.
        QCOMPARE(llamada.Importe.Diezmilesimas(), 125000);
        QVERIFY(CeldasLlamadas::ModificarCampo(llamada, 5, QStringLiteral("0,0001")).Correcta);
        QCOMPARE(llamada.Importe.Diezmilesimas(), 1);
    }

    void fechaEnOrdenDelUsuario()
    {
        const QLocale eeuu(QLocale::English, QLocale::UnitedStates);
        // Month first in this locale: 6/5/99 is 5 June, where a day-first reading would give 6
        // May.
        const auto fecha = CeldasLlamadas::LeerFecha(QStringLiteral("6/5/99"), eeuu);
        QVERIFY(fecha.has_value());
        QCOMPARE(fecha->Fecha(), QDate(1999, 6, 5));
        const auto tarde = CeldasLlamadas::LeerHora(QStringLiteral("2:05:03 PM"), eeuu);
        QVERIFY(tarde.has_value());
        QCOMPARE(tarde->Hora(), QTime(14, 5, 3));
        // A time typed alone must not pick up a date.
        QVERIFY(!tarde->TieneFecha());
    }
};

QTEST_GUILESS_MAIN(PruebaCeldasLlamadas)
#include "PruebaCeldasLlamadas.moc"
