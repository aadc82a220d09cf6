// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/ExportacionLlamadas.h"
#include "common/Formatos.h"

#include "support/core/GeneradorLlamadas.h"

#include <QTest>

namespace {

QString HoraIso(ValorFecha valor)
{
    return valor.Hora().toString(QStringLiteral("HH:mm:ss"));
}

/** The exports written field by field through QString, the plain way. */
QByteArray CsvSencillo(const Llamadas& lista)
{
    QString texto = QStringLiteral("Fecha,Hora,Duracion,Segundos,Importe,Tarifa\r\n");
    for (const Llamada& l : lista)
        texto += ExportacionLlamadas::TextoFechaIso(l.Fecha) + QLatin1Char(',') + HoraIso(l.Hora) +
                 QLatin1Char(',') + HoraIso(l.Duracion) + QLatin1Char(',') +
                 QString::number(l.Segundos) + QLatin1Char(',') + l.Importe.TextoArchivo() +
                 QLatin1Char(',') + ExportacionLlamadas::CampoCsv(l.Tarifa) +
                 QStringLiteral("\r\n");
    return texto.toUtf8();
}

QByteArray JsonSencillo(const Llamadas& lista)
{
    using Formatos::CadenaJson;
    QString texto = QStringLiteral("[");
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Llamada& l = lista.at(i);
        texto += (i == 0 ? QStringLiteral("\n  {") : QStringLiteral(",\n  {")) +
                 QStringLiteral("\"Fecha\": ") +
                 CadenaJson(ExportacionLlamadas::TextoFechaIso(l.Fecha)) +
                 QStringLiteral(", \"Hora\": ") + CadenaJson(HoraIso(l.Hora)) +
                 QStringLiteral(", \"Duracion\": ") + CadenaJson(HoraIso(l.Duracion)) +
                 QStringLiteral(", \"Segundos\": ") + QString::number(l.Segundos) +
                 QStringLiteral(", \"Importe\": ") + l.Importe.TextoArchivo() +
                 QStringLiteral(", \"Tarifa\": ") + CadenaJson(l.Tarifa) + QLatin1Char('}');
    }
    texto += lista.isEmpty() ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
    return texto.toUtf8();
}

} // namespace

/**
 * The exports, written in place digit by digit, say byte for byte what the same
 * fields written one by one through QString say: for random calls over every
 * field's range (dates with a time of day, before 1899 and far ahead, tariffs with
 * commas, quotes, control characters and letters beyond ASCII) and for none.
 */
class PruebaExportacionLlamadas : public QObject
{
    Q_OBJECT

private slots:
    void ComoCampoACampo_data()
    {
        QTest::addColumn<quint32>("semilla");
        QTest::addColumn<int>("cuantas");
        QTest::newRow("no call") << 1u << 0;
        QTest::newRow("one call") << 2u << 1;
        for (quint32 semilla = 3; semilla < 23; ++semilla)
            QTest::addRow("500 calls, seed %u", semilla) << semilla << 500;
    }

    void ComoCampoACampo()
    {
        QFETCH(quint32, semilla);
        QFETCH(int, cuantas);
        Llamadas lista = GeneradorLlamadas::Lista(semilla, cuantas);
        // Fields no log holds but an edit in memory can: a time with the date, odd tariffs.
        QRandomGenerator azar(semilla);
        const QStringList tarifas{QStringLiteral("Metropolitana"),
                                  QStringLiteral("a,b"),
                                  QStringLiteral("\"x\""),
                                  QStringLiteral("año"),
                                  QStringLiteral("tab\there"),
                                  QStringLiteral("c:\\d"),
                                  QString()};
        for (Llamada& llamada : lista) {
            if (azar.bounded(4) == 0)
                llamada.Fecha = ValorFecha(llamada.Fecha.Dias() + azar.bounded(86400) / 86400.0);
            if (azar.bounded(4) == 0)
                llamada.Tarifa = tarifas.at(azar.bounded(tarifas.size()));
        }
        QCOMPARE(ExportacionLlamadas::Csv(lista), CsvSencillo(lista));
        QCOMPARE(ExportacionLlamadas::Json(lista), JsonSencillo(lista));
    }

    void FechasFueraDeLosCuatroDigitos_data()
    {
        QTest::addColumn<double>("dias");
        QTest::newRow("year 10000") << double(QDate(1899, 12, 30).daysTo(QDate(10000, 1, 1)));
        QTest::newRow("year 1") << double(QDate(1899, 12, 30).daysTo(QDate(1, 1, 1))) + 0.5;
        QTest::newRow("before year 1") << -700000.25;
        QTest::newRow("not a number") << std::nan("");
    }

    void FechasFueraDeLosCuatroDigitos()
    {
        QFETCH(double, dias);
        Llamada llamada;
        llamada.Fecha = ValorFecha(dias);
        llamada.Tarifa = QStringLiteral("Provincial");
        const Llamadas lista{llamada};
        QCOMPARE(ExportacionLlamadas::Csv(lista), CsvSencillo(lista));
        QCOMPARE(ExportacionLlamadas::Json(lista), JsonSencillo(lista));
    }
};

QTEST_GUILESS_MAIN(PruebaExportacionLlamadas)
#include "PruebaExportacionLlamadas.moc"
