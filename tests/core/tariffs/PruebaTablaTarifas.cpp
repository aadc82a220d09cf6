// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/ReferenciaTarifas.h"
#include "tariffs/TablaTarifas.h"
#include "tariffs/Tarifas.h"

#include <QTest>

using namespace Tarifas;

// Lets Franja travel in a QVariant, as the "franja" column of Fronteras_data requires.
Q_DECLARE_METATYPE(Tarifas::Franja)

namespace {

// Looks up the band of a second of the day, 0 to 86399. Both ends of an interval belong to it, so
// 28799 falls in one that ends there and 28800 in the next. Only the first Cuantos entries are
// read, as the rest of the array holds no band. -1 means a gap, which can't be mistaken for a band
// when compared.
int BandaEnTabla(const Horario& horario, qint32 segundo)
{
    for (int i = 0; i < horario.Cuantos; ++i) {
        const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
        if (segundo >= intervalo.Desde && segundo <= intervalo.Hasta)
            return static_cast<int>(intervalo.Banda);
    }
    return -1;
}

} // namespace

class PruebaTablaTarifas : public QObject
{
    Q_OBJECT

private slots:
    // Walks the intervals like links of a chain: each must start exactly where the previous one
    // ended plus one. That rules out gaps, overlaps and disorder in a single pass, and lets
    // BandaEnTabla take the first match.
    void IntervalosCubrenElDiaEnOrden()
    {
        for (const DatosTarifa& tarifa : TablaTarifas()) {
            for (const Horario& horario : tarifa.Horarios) {
                // The tariff window has four rows, so a day can't be split into more bands than
                // that.
                QVERIFY(horario.Cuantos >= 1 && horario.Cuantos <= 4);
                qint32 siguiente = 0;
                for (int i = 0; i < horario.Cuantos; ++i) {
                    const Intervalo& intervalo = horario.Intervalos[static_cast<std::size_t>(i)];
                    QCOMPARE(intervalo.Desde, siguiente);
                    // Equality is allowed, since with inclusive ends it stands for a band of one
                    // second.
                    QVERIFY(intervalo.Hasta >= intervalo.Desde);
                    siguiente = intervalo.Hasta + 1;
                }
                // The last Hasta must be 86399, the last second of the day; plus one, that is
                // 86400.
                QCOMPARE(siguiente, 86400);
            }
        }
    }

    void CadaSegundoEnSuFranjaPublicada()
    {
        // The position in this array is also the index into Horarios: 0 for working days, 1 for
        // Saturdays, 2 for Sundays and holidays. The values are weekday numbers starting with
        // Monday as 1, which is what the reference expects.
        const int dias[] = {1, 6, 7}; // one of each kind of day
        for (const DatosTarifa& tarifa : TablaTarifas()) {
            // The reference is searched by name, so the two tables needn't share an order.
            const Referencia::Tarifa* referencia =
                Referencia::Buscar(QString::fromLatin1(tarifa.Nombre));
            QVERIFY(referencia);
            for (int k = 0; k < 3; ++k) {
                const Horario& horario = tarifa.Horarios[static_cast<std::size_t>(k)];
                for (qint32 s = 0; s < 86400; ++s) {
                    // A plain comparison, so that the message is built only for a second that
                    // differs; with 86400 seconds per day and tariff that matters. QFAIL leaves
                    // the function, so the first mismatch is the one reported.
                    if (BandaEnTabla(horario, s) != Referencia::BandaDe(*referencia, dias[k], s))
                        QFAIL(qPrintable(QStringLiteral("%1, day %2, second %3")
                                             .arg(QString::fromLatin1(tarifa.Nombre))
                                             .arg(dias[k])
                                             .arg(s)));
                }
            }
        }
    }

    // The rows sit on both sides of each change of band, where a limit wrong by one second shows.
    // "tipo" is the index into Horarios.
    void Fronteras_data()
    {
        QTest::addColumn<QString>("tarifa");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("segundo");
        QTest::addColumn<Franja>("franja");

        const QString nombres[] = {QStringLiteral("Metropolitana"), QStringLiteral("Provincial"),
                                   QStringLiteral("Interprovincial")};
        for (const QString& n : nombres) {
            // Working days and Saturdays share these limits in the three tariffs: reduced up to
            // 28799 (07:59:59), peak from 28800 (08:00:00), and reduced at both ends of the day.
            for (int tipo : {0, 1}) {
                const char* dia = tipo == 0 ? "working day" : "Saturday";
                QTest::addRow("%s %s 07:59:59 reduced", qPrintable(n), dia)
                    << n << tipo << 28799 << Franja::Reducida;
                QTest::addRow("%s %s 08:00:00 peak", qPrintable(n), dia)
                    << n << tipo << 28800 << Franja::Punta;
                QTest::addRow("%s %s 00:00:00 reduced", qPrintable(n), dia)
                    << n << tipo << 0 << Franja::Reducida;
                QTest::addRow("%s %s 23:59:59 reduced", qPrintable(n), dia)
                    << n << tipo << 86399 << Franja::Reducida;
            }
            // 14 * 3600 is 50400, so 50399 is the last peak second of a Saturday.
            QTest::addRow("%s Saturday 13:59:59 peak", qPrintable(n))
                << n << 1 << 50399 << Franja::Punta;
            QTest::addRow("%s Saturday 14:00:00 reduced", qPrintable(n))
                << n << 1 << 50400 << Franja::Reducida;
            QTest::addRow("%s Sunday 12:00:00 reduced", qPrintable(n))
                << n << 2 << 43200 << Franja::Reducida;
            QTest::addRow("%s working day 22:00:00 reduced", qPrintable(n))
                << n << 0 << 79200 << Franja::Reducida;
        }
        // From here on the tariffs differ: at 61200, which is 17:00:00, Provincial passes to
        // normal while Metropolitana stays in peak until 79199, or 21:59:59.
        QTest::newRow("Provincial 16:59:59 peak") << nombres[1] << 0 << 61199 << Franja::Punta;
        QTest::newRow("Provincial 17:00:00 normal") << nombres[1] << 0 << 61200 << Franja::Normal;
        QTest::newRow("Metropolitana 16:59:59 peak") << nombres[0] << 0 << 61199 << Franja::Punta;
        QTest::newRow("Metropolitana 17:00:00 still peak")
            << nombres[0] << 0 << 61200 << Franja::Punta;
        QTest::newRow("Metropolitana 21:59:59 peak") << nombres[0] << 0 << 79199 << Franja::Punta;
        QTest::newRow("Interprovincial 21:59:59 normal")
            << nombres[2] << 0 << 79199 << Franja::Normal;
    }

    void Fronteras()
    {
        QFETCH(QString, tarifa);
        QFETCH(int, tipo);
        QFETCH(int, segundo);
        QFETCH(Franja, franja);
        // The pointer is null for an unknown name, so it is checked before its schedules are read.
        const DatosTarifa* datos = Tarifas::BuscarTarifa(tarifa);
        QVERIFY(datos);
        QCOMPARE(BandaEnTabla(datos->Horarios[static_cast<std::size_t>(tipo)], segundo),
                 static_cast<int>(franja));
    }

    void PreciosYCostesIniciales()
    {
        // The order of the tariffs in the table is part of what is tested, since these three
        // positions are fixed.
        const auto& tabla = TablaTarifas();
        QCOMPARE(QString::fromLatin1(tabla[0].Nombre), QStringLiteral("Metropolitana"));
        QCOMPARE(QString::fromLatin1(tabla[1].Nombre), QStringLiteral("Provincial"));
        QCOMPARE(QString::fromLatin1(tabla[2].Nombre), QStringLiteral("Interprovincial"));
        for (const DatosTarifa& tarifa : tabla) {
            const Referencia::Tarifa* r = Referencia::Buscar(QString::fromLatin1(tarifa.Nombre));
            QVERIFY(r);
            // Prices are stored in the order reduced, normal, peak. The reference holds doubles,
            // so they are converted first and both sides compared as Dinero, not as floating
            // point.
            QCOMPARE(tarifa.PrecioMinuto[0], Dinero::DesdeDouble(r->Reducida));
            QCOMPARE(tarifa.PrecioMinuto[1], Dinero::DesdeDouble(r->Normal));
            QCOMPARE(tarifa.PrecioMinuto[2], Dinero::DesdeDouble(r->Punta));
            QCOMPARE(tarifa.CosteInicial, Dinero::DesdeDouble(r->Inicial));
            QCOMPARE(tarifa.SegundosCubiertos, r->Cubiertos);
            // This flag has to agree with the reference too: a tariff without a normal band still
            // has a price in position 1.
            QCOMPARE(tarifa.TieneNormal, r->ConNormal);
        }
    }

    // Names match only when they are identical. Case, a trailing space or an accent is enough to
    // miss, and an empty name finds nothing.
    void BuscarPorNombre_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("existe");
        QTest::newRow("Metropolitana") << QStringLiteral("Metropolitana") << true;
        QTest::newRow("Provincial") << QStringLiteral("Provincial") << true;
        QTest::newRow("Interprovincial") << QStringLiteral("Interprovincial") << true;
        QTest::newRow("small letters") << QStringLiteral("metropolitana") << false;
        QTest::newRow("capitals") << QStringLiteral("PROVINCIAL") << false;
        QTest::newRow("trailing space") << QStringLiteral("Provincial ") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("accented lookalike") << QStringLiteral("Metropolitána") << false;
    }

    void BuscarPorNombre()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, existe);
        const DatosTarifa* datos = Tarifas::BuscarTarifa(nombre);
        QCOMPARE(datos != nullptr, existe);
        // The yes-or-no answer must agree with the search for the same name, whether found or not.
        QCOMPARE(EsTarifaValida(nombre), existe);
        if (datos)
            QCOMPARE(QString::fromLatin1(datos->Nombre), nombre);
    }

    // Weekdays run from 1 for Monday to 7 for Sunday. Values outside that range, on either side,
    // are refused through the return value.
    void TiposDeDia()
    {
        // Starts as a value other than the first one expected, so the comparison with Laborable
        // passes only if the call really wrote its result.
        TipoDia tipo = TipoDia::Sabado;
        QVERIFY(!TipoDeDia(0, tipo));
        QVERIFY(!TipoDeDia(8, tipo));
        QVERIFY(!TipoDeDia(-1, tipo));
        for (int dia = 1; dia <= 5; ++dia) {
            QVERIFY(TipoDeDia(dia, tipo));
            QCOMPARE(tipo, TipoDia::Laborable);
        }
        QVERIFY(TipoDeDia(6, tipo));
        QCOMPARE(tipo, TipoDia::Sabado);
        QVERIFY(TipoDeDia(7, tipo));
        QCOMPARE(tipo, TipoDia::Festivo);
    }

    void ColoresDeLasFranjas()
    {
        // The suffix makes the literals unsigned, because QCOMPARE wants the same type on both
        // sides. They are the same values that the rows of the tariff window are expected to
        // carry.
        QCOMPARE(ColorDe(Franja::Reducida), 0xC0FFC0u);
        QCOMPARE(ColorDe(Franja::Normal), 0xC0FFFFu);
        QCOMPARE(ColorDe(Franja::Punta), 0xC0C0FFu);
    }
};

// Tables and plain functions need no window, so the test runs without a display.
QTEST_GUILESS_MAIN(PruebaTablaTarifas)
#include "PruebaTablaTarifas.moc"
