// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/ListadoLlamadas.h"
#include "common/General.h"
#include "support/core/AyudaLlamadas.h"

#include <QTest>

using namespace AyudaLlamadas;

namespace {

// Checks the text lines of the printed call list: the heading block, the column titles and the
// line for a call. ListadoLlamadas returns them as data, and Texto flattens one into a string,
// value@centimetres joined by '|', with [raya] in front when the line carries a rule. A test can
// so compare contents and positions in one QCOMPARE, with no printer or window.
QString Texto(const ListadoLlamadas::Linea& linea)
{
    QStringList partes;
    for (const auto& t : linea.Textos)
        partes << QStringLiteral("%1@%2").arg(t.Valor).arg(t.Centimetros);
    return (linea.Raya ? QStringLiteral("[raya]") : QString()) + partes.join(QLatin1Char('|'));
}

} // namespace

class PruebaListadoLlamadas : public QObject
{
    Q_OBJECT

private slots:
    // Pins the default locale before the first test, so that code formatting through it gives a
    // decimal comma, as in 189,05, on a machine set to another language too.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void cabecera()
    {
        Estadisticas::Totales totales;
        // 1890500 ten-thousandths are 189.05, printed as 189,05 pts. The 3984 seconds below are 1
        // h, 6 min and 24 s, printed as 01:06:24.
        totales.TotalImporte = Dinero::DesdeDiezmilesimas(1890500);
        totales.TotalSegundos = 3984;
        totales.TotalConexion = 3984;
        const auto lineas = ListadoLlamadas::Cabecera(QStringLiteral("/home/ana/llamadas.rdl"),
                                                      QDate(1999, 3, 7), totales, 25);
        QStringList textos;
        for (const auto& l : lineas)
            textos << Texto(l);
        QCOMPARE(textos,
                 QStringList({QString(), General::TituloVersion() + " para Windows 95/98/NT@1.5",
                              "Listado imprimido el día: 07/03/1999@1.5",
                              "Llamadas registradas en el archivo: /home/ana/llamadas.rdl@1.5",
                              "[raya]", "Llamadas efectuadas ...:@1.5|25.@6.5",
                              "Segundos facturados ...:@1.5|3984 \"@6.5",
                              "Tiempo de conexión .....:@1.5|01:06:24@6.5",
                              "Importe total .................:@1.5|189,05 pts@6.5", "[raya]"}));
    }

    void cabeceraDeListaVacia()
    {
        const auto lineas =
            ListadoLlamadas::Cabecera(QStringLiteral("x.rdl"), QDate(1999, 3, 7), {}, 0);
        // Index 5 is the number of calls and index 8 the amount, counted from the empty line at 0.
        // A zero amount prints without decimals.
        QCOMPARE(Texto(lineas.at(5)), QStringLiteral("Llamadas efectuadas ...:@1.5|0.@6.5"));
        QCOMPARE(Texto(lineas.at(8)),
                 QStringLiteral("Importe total .................:@1.5|0 pts@6.5"));
    }

    void titulos()
    {
        const auto lineas = ListadoLlamadas::Titulos();
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(Texto(lineas.at(0)),
                 QStringLiteral(
                     "Nº@1.5|Fecha@4|Hora@6.5|Duracion@9|Segundos@11.5|Importe@14|Tarifa@16.5"));
        QCOMPARE(Texto(lineas.at(1)), QStringLiteral("[raya]"));
    }

    void lineaLlamada_data()
    {
        QTest::addColumn<Llamada>("llamada");
        QTest::addColumn<QString>("texto");
        // A number that is not negative keeps a space where its minus would go. The 12 comes from
        // lineaLlamada, which passes it for both rows.
        QTest::newRow("números con el sitio del signo")
            << Tres().at(0)
            << " 12 @1.5|23/05/1999@4|14:05:03@6.5|0:05:23@9| 323 @11.5| 45,6 @14|Provincial@16.5";
        // The duration stays positive, 61 s or 0:01:01, while the billed seconds and the amount
        // are negative and their minus takes the place of the space.
        QTest::newRow("negativos sin espacio delante")
            << Hacer(QDate(1999, 5, 24), QTime(9, 30), 61, -61, -Dinero::DesdeEntero(20),
                     QStringLiteral("Otra"))
            << " 12 @1.5|24/05/1999@4|9:30:00@6.5|0:01:01@9|-61 @11.5|-20 @14|Otra@16.5";
    }

    void lineaLlamada()
    {
        QFETCH(Llamada, llamada);
        QFETCH(QString, texto);
        QCOMPARE(Texto(ListadoLlamadas::LineaLlamada(llamada, 12)), texto);
    }
};

QTEST_GUILESS_MAIN(PruebaListadoLlamadas)
#include "PruebaListadoLlamadas.moc"
