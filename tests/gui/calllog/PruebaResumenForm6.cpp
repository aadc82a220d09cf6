// SPDX-License-Identifier: GPL-3.0-or-later
// "tarimetro --resumen" gives the figures the call log window shows, on a full log.
#include "support/core/AyudaLlamadas.h"
#include "support/core/EntornoPrueba.h"
#include "support/core/RelojSimulado.h"
#include "support/gui/DialogosDePrueba.h"

#include "support/core/LogCompleto.h"
#include "calllog/ArchivoLlamadas.h"
#include "calllog/Form6.h"
#include "commandline/LineaOrdenes.h"
#include "common/Rutas.h"

#include <QAction>
#include <QRegularExpression>
#include <QtTest>

namespace {

/** The value of each "label<tab>value" line of a window's message. */
QStringList Valores(const QString& mensaje)
{
    QStringList valores;
    for (const QString& linea : mensaje.split(QLatin1Char('\n')))
        valores << linea.mid(linea.lastIndexOf(QLatin1Char('\t')) + 1);
    return valores;
}

/** The value column of the cuantos summary lines after the line tras. */
QStringList ValoresResumen(const QString& resumen, const QString& tras, int cuantos)
{
    const QStringList lineas = resumen.split(QLatin1Char('\n'));
    const qsizetype i = lineas.indexOf(tras);
    QStringList valores;
    for (int k = 1; i >= 0 && k <= cuantos && i + k < lineas.size(); ++k)
        valores << lineas.at(i + k).section(QRegularExpression(QStringLiteral(":  +")), 1);
    return valores;
}

} // namespace

class PruebaResumenForm6 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void mismasCifrasQueLaVentana_data()
    {
        QTest::addColumn<bool>("completo");
        QTest::newRow("tres llamadas") << false;
        QTest::newRow("32 766 llamadas") << true;
    }
    void mismasCifrasQueLaVentana()
    {
        QFETCH(bool, completo);
        EntornoPrueba entorno;
        RelojSimulado reloj(QDateTime(QDate(1999, 5, 26), QTime(12, 0)));
        DialogosDePrueba dialogos;
        AyudaLlamadas::PonerPeriodo(QStringLiteral("01/03/1999"), QStringLiteral("30/06/1999"));
        QVERIFY(ArchivoLlamadas::Escribir(Rutas::ArchivoLlamadas(),
                                          completo ? LogCompleto() : AyudaLlamadas::Tres())
                    .Correcta);

        const auto respuesta =
            LineaOrdenes::Atender({QStringLiteral("tarimetro"), QStringLiteral("--resumen")});
        QVERIFY(respuesta);
        QCOMPARE(respuesta->Estado, 0);
        const QString resumen = QString::fromUtf8(respuesta->Salida);

        Form6 ventana;
        ventana.Boton(15)->trigger(); // "Totales"
        ventana.Boton(16)->trigger(); // "Estimado"
        QCOMPARE(dialogos.Mensajes.size(), 2);
        QCOMPARE(dialogos.Pitidos, 0);
        QCOMPARE(ValoresResumen(resumen, QStringLiteral("Cálculo total"), 8),
                 Valores(dialogos.Mensajes.at(0).Texto));
        QCOMPARE(ValoresResumen(resumen,
                                QStringLiteral("  Periodo de facturación:  del 01/03/1999 al "
                                               "30/06/1999"),
                                8),
                 Valores(dialogos.Mensajes.at(1).Texto));
    }
};

QTEST_MAIN(PruebaResumenForm6)
#include "PruebaResumenForm6.moc"
