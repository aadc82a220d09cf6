// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/DesgloseLlamada.h"
#include "calllog/ModeloLlamadas.h"
#include "support/core/AyudaLlamadas.h"
#include "tariffs/Tarifas.h"

#include <QBrush>
#include <QSignalSpy>
#include <QTest>

using namespace AyudaLlamadas;

// Checks the table model of the call log through the calls a view would make: counts, headings,
// text, background and tooltip. No window is needed, since index() and data() give all that is
// compared.
class PruebaModeloLlamadas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void filasYColumnas()
    {
        ModeloLlamadas modelo;
        QCOMPARE(modelo.rowCount(), 0);
        QCOMPARE(modelo.columnCount(), 7);
        // There are no headings until PonerCabeceras supplies them, although the seven columns
        // exist from the start.
        QVERIFY(!modelo.headerData(0, Qt::Horizontal).isValid());
        modelo.PonerCabeceras({"Nº", "Fecha", "Hora", "Duración", "Segundos", "Importe", "Tarifa"});
        QCOMPARE(modelo.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Duración"));
        modelo.PonerLlamadas(Tres());
        QCOMPARE(modelo.rowCount(), 3);
        QCOMPARE(modelo.index(2, 0).data().toString(), QStringLiteral("3"));
        QCOMPARE(modelo.index(2, 5).data().toString(), QStringLiteral("123,45"));
        // Qt asks a table model for 0 rows under a valid index; any other answer would make the
        // cells look like parents of a tree.
        QCOMPARE(modelo.rowCount(modelo.index(0, 0)), 0);
    }

    void colores()
    {
        ModeloLlamadas modelo;
        modelo.PonerLlamadas(Tres());
        // The spy starts after the calls are loaded, so it counts just the signals of
        // PonerColores.
        QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
        // One colour per row, with red in the lowest byte: 0xC0C0FF has FF for red and C0 for
        // green and blue, which is QColor(255, 192, 192).
        modelo.PonerColores({0xC0C0FF, 0, 0xC0FFC0});
        QCOMPARE(cambios.size(), 1); // one notice for the whole table
        QVERIFY(modelo.Coloreado());
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(modelo.index(0, c).data(Qt::BackgroundRole).value<QBrush>().color(),
                     QColor(255, 192, 192));
            QVERIFY2(!modelo.index(1, c).data(Qt::BackgroundRole).isValid(),
                     "colour 0 keeps the default");
            QCOMPARE(modelo.index(2, c).data(Qt::BackgroundRole).value<QBrush>().color(),
                     QColor(192, 255, 192));
        }
        modelo.QuitarColores();
        QVERIFY(!modelo.Coloreado());
        QVERIFY(!modelo.index(0, 0).data(Qt::BackgroundRole).isValid());

        modelo.PonerColores({0xC0FFFF, 0xC0FFFF, 0xC0FFFF});
        // The same three calls are loaded again, so it is the loading itself that must drop the
        // colours, even where the rows have not changed.
        modelo.PonerLlamadas(Tres());
        QVERIFY2(!modelo.index(0, 0).data(Qt::BackgroundRole).isValid(),
                 "a reload comes back uncoloured");
    }

    void DesgloseEnLaAyuda()
    {
        // 12 October 2027, a Tuesday and a national holiday: peak at 10:00, or reduced.
        const Llamada festivo =
            Hacer(QDate(2027, 10, 12), QTime(10, 0), 60, 60, Dinero::DesdeDiezmilesimas(217100));
        ModeloLlamadas modelo;
        modelo.PonerLlamadas(Tres() << festivo);
        // The tax settings are global variables. They must agree with the 0 and 16 passed to
        // Calcular below, or the two texts would differ.
        Tarifas::IVA = 0;
        Tarifas::CuantoIVA = 16;
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(modelo.index(0, c).data(Qt::ToolTipRole).toString(),
                     DesgloseLlamada::Texto(DesgloseLlamada::Calcular(Tres().at(0), 0, 16, false),
                                            Tres().at(0)));
        }
        // The holiday call is row 3, after the three of Tres(). As a working day its 60 seconds
        // come to 15,45 pts, which does not fit the stored amount of 21,71 pts, hence the "no
        // coincide".
        const QString apagado = modelo.index(3, 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(apagado.startsWith(QStringLiteral("Hora punta: 60 segundos, 15,45 pts\n")),
                 qPrintable(apagado));
        QVERIFY(apagado.contains(QStringLiteral("no coincide")));
        modelo.PonerFestivos(true);
        // With holidays on, the same call is a reduced one and the parts add up to the stored
        // amount: 6,71 + 15,00 = 21,71.
        QCOMPARE(modelo.index(3, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Hora reducida: 60 segundos, 6,71 pts\n"
                                "Coste inicial: 15,00 pts\n"
                                "Total: 21,71 pts"));
        // Row 4 lies past the four rows, so index() gives an invalid index and there is no text.
        QVERIFY(!modelo.index(4, 0).data(Qt::ToolTipRole).isValid());
    }
};

QTEST_MAIN(PruebaModeloLlamadas)
#include "PruebaModeloLlamadas.moc"
