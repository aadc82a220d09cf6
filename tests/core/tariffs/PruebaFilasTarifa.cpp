// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the tariff window, written out from the schedule table.
#include "tariffs/FilasTarifa.h"

#include <QtTest>

using Tarifas::TipoDia;

// QVariant has to know this enum before it can serve as a column type: addColumn<TipoDia>() and
// QFETCH(TipoDia, ...) both depend on it. The macro specialises a template of Qt, so it stands at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Tarifas::TipoDia)

namespace {

// The names fit the values only with red in the lowest byte and blue in the highest: 0xC0C0FF is
// then a light red and 0xC0FFFF a light yellow. Read as RRGGBB they would be a light blue and a
// light cyan.
constexpr quint32 Verde = 0xC0FFC0;
constexpr quint32 Amarillo = 0xC0FFFF;
constexpr quint32 Rojo = 0xC0C0FF;
constexpr quint32 Blanco = 0xFFFFFF;

/** One row as the window shows it: "Inicio|Final|Coste Ini|Coste Min". */
QString Unir(const FilasTarifa::Fila& fila)
{
    // A text that is absent and a text that is empty mean different things. Absent becomes
    // "<igual>", the cell keeps what it showed; empty stays empty, the cell is cleared. A cleared
    // row therefore reads "|||".
    const auto t = [](const std::optional<QString>& texto) {
        return texto ? *texto : QStringLiteral("<igual>");
    };
    return QStringList{t(fila.Inicio), t(fila.Final), t(fila.CosteIni), t(fila.CosteMin)}.join(
        QLatin1Char('|'));
}

} // namespace

class PruebaFilasTarifa : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its "_data" twin by name: the twin runs first and the test then
    // runs once per row. Renaming one of the two alone breaks the pair.
    void filas_data();
    void filas();
    void sinTarifa_data();
    void sinTarifa();
    void separadorDelUsuario();
    void horas_data();
    void horas();
};

void PruebaFilasTarifa::filas_data()
{
    // The values streamed into a row must follow the order and the types of these columns, and
    // QFETCH finds them again by these names.
    QTest::addColumn<QString>("tarifa");
    QTest::addColumn<TipoDia>("tipo");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QList<quint32>>("colores");

    // The initial cost is repeated in each filled row, while the cost per minute follows the band.
    // Amounts drop trailing zeros, so 13.40 reads "13,4" and 15.00 reads "15".
    QTest::newRow("Provincial working days: four rows, the third yellow")
        << QStringLiteral("Provincial") << TipoDia::Laborable
        << QStringList{QStringLiteral("00:00|07:59|15 pts|6,71 pts"),
                       QStringLiteral("08:00|16:59|15 pts|15,45 pts"),
                       QStringLiteral("17:00|21:59|15 pts|13,4 pts"),
                       QStringLiteral("22:00|24:00|15 pts|6,71 pts")}
        << QList<quint32>{Verde, Rojo, Amarillo, Verde};
    QTest::newRow("Interprovincial working days")
        << QStringLiteral("Interprovincial") << TipoDia::Laborable
        << QStringList{QStringLiteral("00:00|07:59|15 pts|10,44 pts"),
                       QStringLiteral("08:00|16:59|15 pts|39,45 pts"),
                       QStringLiteral("17:00|21:59|15 pts|25,01 pts"),
                       QStringLiteral("22:00|24:00|15 pts|10,44 pts")}
        << QList<quint32>{Verde, Rojo, Amarillo, Verde};
    // This day has three bands but the window has four rows, so the spare row must come back with
    // empty texts and white. Left absent, it would keep the fourth row of the tariff shown before.
    QTest::newRow("Metropolitana working days: the fourth row empty and white")
        << QStringLiteral("Metropolitana") << TipoDia::Laborable
        << QStringList{QStringLiteral("00:00|07:59|11,4 pts|1,64 pts"),
                       QStringLiteral("08:00|21:59|11,4 pts|4,52 pts"),
                       QStringLiteral("22:00|24:00|11,4 pts|1,64 pts"), QStringLiteral("|||")}
        << QList<quint32>{Verde, Rojo, Verde, Blanco};
    QTest::newRow("Provincial Saturdays")
        << QStringLiteral("Provincial") << TipoDia::Sabado
        << QStringList{QStringLiteral("00:00|07:59|15 pts|6,71 pts"),
                       QStringLiteral("08:00|13:59|15 pts|15,45 pts"),
                       QStringLiteral("14:00|24:00|15 pts|6,71 pts"), QStringLiteral("|||")}
        << QList<quint32>{Verde, Rojo, Verde, Blanco};
    // With a single band the row runs from 00:00 to 24:00 and the other three are cleared.
    QTest::newRow("Metropolitana Sundays: one reduced band all day")
        << QStringLiteral("Metropolitana") << TipoDia::Festivo
        << QStringList{QStringLiteral("00:00|24:00|11,4 pts|1,64 pts"), QStringLiteral("|||"),
                       QStringLiteral("|||"), QStringLiteral("|||")}
        << QList<quint32>{Verde, Blanco, Blanco, Blanco};
}

void PruebaFilasTarifa::filas()
{
    QFETCH(QString, tarifa);
    QFETCH(TipoDia, tipo);
    QFETCH(QStringList, textos);
    QFETCH(QList<quint32>, colores);

    // The locale is given outright, so the decimal commas expected here don't depend on the
    // settings of the machine.
    const FilasTarifa::Filas filas = FilasTarifa::Calcular(tarifa, tipo, QLocale(QLocale::Spanish));
    for (int i = 0; i < 4; ++i) {
        const FilasTarifa::Fila& fila = filas[static_cast<std::size_t>(i)];
        QCOMPARE(Unir(fila), textos.at(i));
        // This check comes before the dereference below: QVERIFY leaves the function on failure,
        // so an absent colour is never read.
        QVERIFY(fila.Color.has_value());
        QCOMPARE(*fila.Color, colores.at(i));
    }
}

void PruebaFilasTarifa::sinTarifa_data()
{
    QTest::addColumn<QString>("tarifa");
    QTest::addColumn<TipoDia>("tipo");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QList<quint32>>("colores"); // 1 = left as it was

    const QString igual = QStringLiteral("<igual>|<igual>|<igual>|<igual>");
    // Two ways to have no tariff: no name at all, and a name that differs from "Provincial" only
    // in its first letter, since names are matched by exact case.
    const QStringList nombres{QString(), QStringLiteral("provincial")};
    for (const QString& nombre : nombres) {
        const QByteArray cual = nombre.isEmpty() ? "nothing stored" : "name in small letters";
        QTest::newRow(cual + ", working days: the table stays as it was")
            << nombre << TipoDia::Laborable << QStringList{igual, igual, igual, igual}
            << QList<quint32>{1, 1, 1, 1};
        // What depends on the kind of day alone is still written: the colours of the Saturday
        // bands and the cleared fourth row. Hours and costs of rows 1 to 3 stay absent.
        QTest::newRow(cual + ", Saturdays: colours and an empty fourth row")
            << nombre << TipoDia::Sabado << QStringList{igual, igual, igual, QStringLiteral("|||")}
            << QList<quint32>{Verde, Rojo, Verde, Blanco};
        // Here the hours of the first row are written too, but not its costs, which only a tariff
        // could supply.
        QTest::newRow(cual + ", Sundays: the hours of row 1, colours, rows 2 to 4 empty")
            << nombre << TipoDia::Festivo
            << QStringList{QStringLiteral("00:00|24:00|<igual>|<igual>"), QStringLiteral("|||"),
                           QStringLiteral("|||"), QStringLiteral("|||")}
            << QList<quint32>{Verde, Blanco, Blanco, Blanco};
    }
}

void PruebaFilasTarifa::sinTarifa()
{
    QFETCH(QString, tarifa);
    QFETCH(TipoDia, tipo);
    QFETCH(QStringList, textos);
    QFETCH(QList<quint32>, colores);

    const FilasTarifa::Filas filas = FilasTarifa::Calcular(tarifa, tipo, QLocale(QLocale::Spanish));
    for (int i = 0; i < 4; ++i) {
        const FilasTarifa::Fila& fila = filas[static_cast<std::size_t>(i)];
        QCOMPARE(Unir(fila), textos.at(i));
        // 1 can serve as the mark for "no colour" because it is none of the four colours expected
        // in this test.
        if (colores.at(i) == 1)
            QVERIFY(!fila.Color.has_value());
        else
            QCOMPARE(fila.Color.value_or(1), colores.at(i));
    }
}

// Same tariff and day as the first row of filas_data, with the C locale: 13,4 becomes 13.4, so the
// separator comes from the locale passed in and isn't fixed in the text. A whole amount such as 15
// shows none.
void PruebaFilasTarifa::separadorDelUsuario()
{
    const FilasTarifa::Filas filas =
        FilasTarifa::Calcular(QStringLiteral("Provincial"), TipoDia::Laborable, QLocale::c());
    // Indexes count from 0, so this is the third row, 17:00 to 21:59. An absent text would turn
    // into an empty one and fail the comparison.
    QCOMPARE(filas[2].CosteMin.value_or(QString()), QStringLiteral("13.4 pts"));
    QCOMPARE(filas[1].CosteMin.value_or(QString()), QStringLiteral("15.45 pts"));
    QCOMPARE(filas[0].CosteIni.value_or(QString()), QStringLiteral("15 pts"));
}

void PruebaFilasTarifa::horas_data()
{
    QTest::addColumn<qint32>("segundo");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("final");

    QTest::newRow("midnight") << 0 << QStringLiteral("00:00") << QStringLiteral("00:00");
    // 28799 is 7 * 3600 + 59 * 60 + 59. The seconds are cut off, not rounded, or this would read
    // 08:00.
    QTest::newRow("07:59:59") << 28799 << QStringLiteral("07:59") << QStringLiteral("07:59");
    QTest::newRow("17:00:00") << 61200 << QStringLiteral("17:00") << QStringLiteral("17:00");
    // The one second shown differently by the two functions: 86399 is 23:59:59, which reads 23:59
    // as a start but 24:00 as an end, so that a band closing the day visibly reaches midnight.
    QTest::newRow("the last second of the day ends at 24:00")
        << 86399 << QStringLiteral("23:59") << QStringLiteral("24:00");
}

void PruebaFilasTarifa::horas()
{
    QFETCH(qint32, segundo);
    QFETCH(QString, inicio);
    QFETCH(QString, final);
    QCOMPARE(FilasTarifa::TextoInicio(segundo), inicio);
    QCOMPARE(FilasTarifa::TextoFinal(segundo), final);
}

// No window is opened, so the program runs with a QCoreApplication and needs no display. The moc
// include after it is required because a class with Q_OBJECT is defined in a .cpp.
QTEST_GUILESS_MAIN(PruebaFilasTarifa)
#include "PruebaFilasTarifa.moc"
