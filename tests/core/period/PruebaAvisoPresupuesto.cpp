// SPDX-License-Identifier: GPL-3.0-or-later
#include "calllog/Estadisticas.h"
#include "common/Reloj.h"
#include "period/AvisoPresupuesto.h"
#include "support/core/AyudaLlamadas.h"
#include "support/core/RelojSimulado.h"

#include <QTest>

namespace {

const QLocale Espana(QLocale::Spanish, QLocale::Spain);
using Aviso = AvisoPresupuesto::Aviso;

/** One notice given, and when. */
struct Dado
{
    QDateTime Momento;
    Aviso Tipo;
};

/** A user with a budget of 3000 pts who calls for 150 pts every day at 10:00. */
class Uso
{
public:
    explicit Uso(RelojSimulado& reloj)
        : m_Reloj(reloj)
    {}

    QDate Inicio;
    QDate Fin;
    qint32 Presupuesto = 3000;
    Llamadas Lista;
    AvisoPresupuesto Aviso;
    QVector<Dado> Dados;

    Presupuesto::Cifras Cifras() const
    {
        return Presupuesto::Calcular(Lista, Presupuesto, Inicio, Fin, Reloj::Actual().Hoy());
    }

    bool Parciales = false;

    void Comprobar()
    {
        const Presupuesto::Cifras cifras = Cifras();
        const AvisoPresupuesto::Aviso aviso = Aviso.Comprobar(cifras, Parciales);
        if (aviso != AvisoPresupuesto::Aviso::Ninguno)
            Dados.append({Reloj::Actual().Ahora(), aviso});
    }

    /** One day: a look at 09:00, the call at 10:00, looks at 10:30 and 23:00. */
    void Dia(QDate dia)
    {
        m_Reloj.Poner(QDateTime(dia, QTime(9, 0)));
        Comprobar();
        m_Reloj.Poner(QDateTime(dia, QTime(10, 0)));
        Lista.append(AyudaLlamadas::Hacer(dia, QTime(10, 0), 600, 600, Dinero::DesdeEntero(150)));
        m_Reloj.Avanzar(1800);
        Comprobar();
        m_Reloj.Poner(QDateTime(dia, QTime(23, 0)));
        Comprobar();
    }

private:
    RelojSimulado& m_Reloj;
};

} // namespace

class PruebaAvisoPresupuesto : public QObject
{
    Q_OBJECT

private slots:
    void AtravesDelFinDelPeriodo()
    {
        RelojSimulado reloj;
        Uso uso(reloj);
        // 1 March to 30 April 1999: 61 days, 1 March a Monday.
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        for (QDate dia = uso.Inicio; dia <= QDate(1999, 5, 2); dia = dia.addDays(1))
            uso.Dia(dia);

        // "Estimado" has figures from the seventh day: from then on one notice a day, at the
        // first look of the day, while the period runs; the passing on 21 March (21 × 150 >
        // 3000) at the look after the call, once.
        QVector<QDateTime> estimados;
        QVector<QDateTime> superados;
        for (const Dado& dado : uso.Dados)
            (dado.Tipo == Aviso::Estimado ? estimados : superados).append(dado.Momento);
        QCOMPARE(superados, QVector<QDateTime>{QDateTime(QDate(1999, 3, 21), QTime(10, 30))});
        QCOMPARE(estimados.size(), 55);
        for (int i = 0; i < estimados.size(); ++i)
            QCOMPARE(estimados.at(i), QDateTime(QDate(1999, 3, 7).addDays(i), QTime(9, 0)));
        QCOMPARE(estimados.last().date(), uso.Fin);

        // At rollover the log is emptied and a new period begins: its own notices, afresh.
        uso.Dados.clear();
        uso.Lista.clear();
        uso.Inicio = QDate(1999, 5, 3);
        uso.Fin = QDate(1999, 7, 1);
        for (QDate dia = uso.Inicio; dia <= QDate(1999, 5, 24); dia = dia.addDays(1))
            uso.Dia(dia);
        // 9 to 24 May one estimate a day, and the passing on 23 May after the call.
        QCOMPARE(uso.Dados.size(), 17);
        QCOMPARE(uso.Dados.first().Momento, QDateTime(QDate(1999, 5, 9), QTime(9, 0)));
        QCOMPARE(uso.Dados.first().Tipo, Aviso::Estimado);
        QCOMPARE(uso.Dados.at(14).Momento, QDateTime(QDate(1999, 5, 23), QTime(9, 0)));
        QCOMPARE(uso.Dados.at(15).Momento, QDateTime(QDate(1999, 5, 23), QTime(10, 30)));
        QCOMPARE(uso.Dados.at(15).Tipo, Aviso::Superado);
        QCOMPARE(uso.Dados.last().Momento, QDateTime(QDate(1999, 5, 24), QTime(9, 0)));
        QCOMPARE(uso.Dados.last().Tipo, Aviso::Estimado);
    }

    void UnEstimadoPorDebajoNoAvisa()
    {
        RelojSimulado reloj;
        Uso uso(reloj);
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        // On 7 March the estimate is 150 × 53 before the Sunday call, 150 × 61 after it:
        // equal to the budget, which it does not exceed.
        uso.Presupuesto = 9150;
        for (QDate dia = uso.Inicio; dia <= QDate(1999, 3, 7); dia = dia.addDays(1))
            uso.Dia(dia);
        QCOMPARE(uso.Cifras().Estimado, std::optional<Dinero>(Dinero::DesdeEntero(9150)));
        QCOMPARE(uso.Dados.size(), 0);
        uso.Presupuesto = 9149;
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        QCOMPARE(uso.Dados.first().Tipo, Aviso::Estimado);
    }

    void VolverPorDebajoYPasarOtraVez()
    {
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 3), QTime(12, 0)));
        Uso uso(reloj);
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        uso.Lista = {AyudaLlamadas::Hacer(QDate(1999, 3, 2), QTime(10, 0), 60, 60,
                                          Dinero::DesdeEntero(3001))};
        uso.Comprobar();
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        QCOMPARE(uso.Dados.first().Tipo, Aviso::Superado);
        QCOMPARE(AvisoPresupuesto::Texto(Aviso::Superado, uso.Cifras(), Espana),
                 QStringLiteral("Se ha superado el presupuesto del periodo: gastado 3001,00 de "
                                "3000 pts."));

        // The call deleted, then another stored: passing it again is told again.
        uso.Lista.clear();
        uso.Comprobar();
        uso.Lista = {AyudaLlamadas::Hacer(QDate(1999, 3, 3), QTime(11, 0), 60, 60,
                                          Dinero::DesdeEntero(3500))};
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        QCOMPARE(uso.Dados.last().Tipo, Aviso::Superado);

        // A new budget is a new question.
        uso.Presupuesto = 3200;
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 3);
        uso.Presupuesto = 0;
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 3);
        QCOMPARE(AvisoPresupuesto::Texto(Aviso::Ninguno, uso.Cifras(), Espana), QString());
    }

    void AvisosAl50YAl80()
    {
        QFETCH(bool, parciales);
        RelojSimulado reloj;
        Uso uso(reloj);
        uso.Parciales = parciales;
        // A period of 61 days: the estimate (150 × 61) is over the budget from the seventh day.
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        for (QDate dia = uso.Inicio; dia <= QDate(1999, 3, 25); dia = dia.addDays(1))
            uso.Dia(dia);
        QVector<Dado> marcas;
        for (const Dado& dado : uso.Dados)
            if (dado.Tipo != Aviso::Estimado)
                marcas.append(dado);
        // 10 × 150 is half of 3000, 16 × 150 = 2400 is 80 % of it, 21 × 150 passes it: each told
        // at the look after that day's call.
        QVector<Dado> esperadas;
        if (parciales)
            esperadas = {{QDateTime(QDate(1999, 3, 10), QTime(10, 30)), Aviso::Cincuenta},
                         {QDateTime(QDate(1999, 3, 16), QTime(10, 30)), Aviso::Ochenta}};
        esperadas.append({QDateTime(QDate(1999, 3, 21), QTime(10, 30)), Aviso::Superado});
        QCOMPARE(marcas.size(), esperadas.size());
        for (int i = 0; i < marcas.size(); ++i) {
            QCOMPARE(marcas[i].Momento, esperadas[i].Momento);
            QCOMPARE(marcas[i].Tipo, esperadas[i].Tipo);
        }
        // The estimate still comes once a day, from the first look of the seventh day.
        int estimados = 0;
        for (const Dado& dado : uso.Dados)
            estimados += dado.Tipo == Aviso::Estimado ? 1 : 0;
        QCOMPARE(estimados, 19);

        uso.Lista = uso.Lista.mid(0, 16);
        QCOMPARE(AvisoPresupuesto::Texto(Aviso::Ochenta, uso.Cifras(), Espana),
                 QStringLiteral("Se ha llegado al 80 % del presupuesto del periodo: gastado "
                                "2400,00 de 3000 pts."));
        uso.Lista = uso.Lista.mid(0, 10);
        QCOMPARE(AvisoPresupuesto::Texto(Aviso::Cincuenta, uso.Cifras(), Espana),
                 QStringLiteral("Se ha llegado al 50 % del presupuesto del periodo: gastado "
                                "1500,00 de 3000 pts."));
    }

    void AvisosAl50YAl80_data()
    {
        QTest::addColumn<bool>("parciales");
        QTest::newRow("50 % and 80 % asked for") << true;
        QTest::newRow("only the passing") << false;
    }

    void UnSaltoDaSoloLaMarcaMasAlta()
    {
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 3), QTime(12, 0)));
        Uso uso(reloj);
        uso.Parciales = true;
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        uso.Lista = {AyudaLlamadas::Hacer(QDate(1999, 3, 2), QTime(10, 0), 60, 60,
                                          Dinero::DesdeEntero(2700))};
        uso.Comprobar();
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        QCOMPARE(uso.Dados[0].Tipo, Aviso::Ochenta);
        // Back under 80 % (a call deleted), then over it again: told again.
        uso.Lista.first().Importe = Dinero::DesdeEntero(2000);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        uso.Lista.first().Importe = Dinero::DesdeEntero(2500);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        QCOMPARE(uso.Dados[1].Tipo, Aviso::Ochenta);
        // Exactly the budget is not over it.
        uso.Lista.first().Importe = Dinero::DesdeEntero(3000);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        uso.Lista.first().Importe = Dinero::DesdeDiezmilesimas(30000001);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 3);
        QCOMPARE(uso.Dados[2].Tipo, Aviso::Superado);
    }

    void FechasCambiadas_data()
    {
        // The period told about is 1 March to 30 April 1999; the dates chosen in "Periodo".
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<bool>("otroPeriodo");
        QTest::newRow("the end put off a month")
            << QDate(1999, 3, 1) << QDate(1999, 5, 31) << false;
        QTest::newRow("the start brought forward a day")
            << QDate(1999, 2, 28) << QDate(1999, 4, 30) << false;
        QTest::newRow("both moved, the days shared")
            << QDate(1999, 3, 15) << QDate(1999, 5, 14) << false;
        QTest::newRow("the end brought in to today")
            << QDate(1999, 3, 1) << QDate(1999, 3, 20) << false;
        QTest::newRow("stored backwards over the same days")
            << QDate(1999, 4, 30) << QDate(1999, 3, 1) << false;
        QTest::newRow("the next period, as the rollover's")
            << QDate(1999, 5, 1) << QDate(1999, 6, 30) << true;
        QTest::newRow("a period before it") << QDate(1999, 1, 1) << QDate(1999, 2, 28) << true;
    }

    void FechasCambiadas()
    {
        // 1510 of 3000 pts spent by 20 March: 50 % told. The same log under other dates of
        // the same period is the same spend: nothing told again, not even the estimate of the
        // day; across a restart neither. A period that shares no day with it starts afresh.
        QFETCH(QDate, inicio);
        QFETCH(QDate, fin);
        QFETCH(bool, otroPeriodo);
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 20), QTime(12, 0)));
        Uso uso(reloj);
        uso.Parciales = true;
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        for (int dia = 1; dia <= 10; ++dia)
            uso.Lista.append(AyudaLlamadas::Hacer(QDate(1999, 3, dia), QTime(10, 0), 600, 600,
                                                  Dinero::DesdeEntero(151)));
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        QCOMPARE(uso.Dados[0].Tipo, Aviso::Cincuenta);

        uso.Inicio = inicio;
        uso.Fin = fin;
        uso.Comprobar();
        uso.Aviso = AvisoPresupuesto::DesdeMemoria(uso.Aviso.Memoria());
        uso.Comprobar();
        if (otroPeriodo) {
            QCOMPARE(uso.Dados.size(), 2);
            QCOMPARE(uso.Dados[1].Tipo, Aviso::Cincuenta);
            return;
        }
        QCOMPARE(uso.Dados.size(), 1);
        // The memory belongs to the dates now stored: the rollover after them is a new period.
        QVERIFY2(uso.Aviso.Memoria().startsWith(inicio.toString(Qt::ISODate) + QLatin1Char(';') +
                                                fin.toString(Qt::ISODate) + QLatin1Char(';')),
                 qPrintable(uso.Aviso.Memoria()));

        // A crossing that is new is still told: 80 %, and 50 % again after falling under it.
        uso.Lista.append(AyudaLlamadas::Hacer(QDate(1999, 3, 20), QTime(10, 0), 600, 600,
                                              Dinero::DesdeEntero(900)));
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        QCOMPARE(uso.Dados[1].Tipo, Aviso::Ochenta);
        uso.Lista = uso.Lista.mid(0, 5);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        uso.Lista.append(AyudaLlamadas::Hacer(QDate(1999, 3, 20), QTime(11, 0), 600, 600,
                                              Dinero::DesdeEntero(800)));
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 3);
        QCOMPARE(uso.Dados[2].Tipo, Aviso::Cincuenta);
    }

    void UnPresupuestoNuevoEmpiezaDeNuevo()
    {
        // A new budget is a new question, whatever the dates do.
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 20), QTime(12, 0)));
        Uso uso(reloj);
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        uso.Lista = {AyudaLlamadas::Hacer(QDate(1999, 3, 2), QTime(10, 0), 60, 60,
                                          Dinero::DesdeEntero(3500))};
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        QCOMPARE(uso.Dados[0].Tipo, Aviso::Superado);
        uso.Presupuesto = 3200;
        uso.Fin = QDate(1999, 5, 31);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        QCOMPARE(uso.Dados[1].Tipo, Aviso::Superado);
    }

    void LasMarcasDeUnaLlamadaEnCurso()
    {
        // Each second of a call: the marks it passes, never the estimate; what the call told
        // is not told again once it is stored. The text says the call was counted.
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 20), QTime(12, 0)));
        Uso uso(reloj);
        uso.Parciales = true;
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        for (int dia = 1; dia <= 9; ++dia)
            uso.Lista.append(AyudaLlamadas::Hacer(QDate(1999, 3, dia), QTime(10, 0), 600, 600,
                                                  Dinero::DesdeEntero(150)));
        uso.Comprobar();
        // Under 50 %, the estimate (150 × 61) above the budget: told at the day's first look.
        QCOMPARE(uso.Dados.size(), 1);
        QCOMPARE(uso.Dados[0].Tipo, Aviso::Estimado);
        const Presupuesto::Cifras registro = uso.Cifras();
        QVector<Aviso> marcas;
        for (int pesetas = 0; pesetas <= 1700; pesetas += 10) {
            const Presupuesto::Cifras cifras =
                Presupuesto::ConLlamada(registro, Dinero::DesdeEntero(pesetas));
            const Aviso aviso = uso.Aviso.ComprobarMarcas(cifras, true);
            if (aviso != Aviso::Ninguno)
                marcas.append(aviso);
            if (pesetas == 150)
                QCOMPARE(AvisoPresupuesto::Texto(aviso, cifras, Espana),
                         QStringLiteral("Se ha llegado al 50 % del presupuesto del periodo: "
                                        "gastado 1500,00 de 3000 pts con la llamada en curso."));
        }
        QCOMPARE(marcas, (QVector<Aviso>{Aviso::Cincuenta, Aviso::Ochenta, Aviso::Superado}));
        QCOMPARE(uso.Aviso.Nivel(), 100);
        uso.Lista.append(AyudaLlamadas::Hacer(QDate(1999, 3, 20), QTime(11, 0), 600, 600,
                                              Dinero::DesdeEntero(1700)));
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
    }

    void LaMemoriaPasaDeUnArranqueAOtro()
    {
        RelojSimulado reloj(QDateTime(QDate(1999, 3, 20), QTime(12, 0)));
        Uso uso(reloj);
        uso.Parciales = true;
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        for (int dia = 1; dia <= 20; ++dia)
            uso.Lista.append(AyudaLlamadas::Hacer(QDate(1999, 3, dia), QTime(10, 0), 600, 600,
                                                  Dinero::DesdeEntero(151)));
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        const QString memoria = uso.Aviso.Memoria();
        QCOMPARE(memoria, QStringLiteral("1999-03-01;1999-04-30;3000;100;1999-03-20"));

        // The next start with what the store kept: nothing to tell the same day.
        uso.Aviso = AvisoPresupuesto::DesdeMemoria(memoria);
        QCOMPARE(uso.Aviso.Memoria(), memoria);
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 1);
        // The next day, the estimate.
        reloj.Poner(QDateTime(QDate(1999, 3, 21), QTime(9, 0)));
        uso.Aviso = AvisoPresupuesto::DesdeMemoria(uso.Aviso.Memoria());
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 2);
        QCOMPARE(uso.Dados[1].Tipo, Aviso::Estimado);

        // A memory that is none starts with nothing told.
        for (const char* roto : {"", "hola", "1999-03-01;1999-04-30;3000;70;",
                                 "1999-03-01;x;3000;0;", "1999-03-01;1999-04-30;3000;100;ayer"}) {
            QCOMPARE(AvisoPresupuesto::DesdeMemoria(QString::fromLatin1(roto)).Memoria(),
                     QString());
        }
        uso.Aviso = AvisoPresupuesto::DesdeMemoria(QStringLiteral("basura"));
        uso.Comprobar();
        QCOMPARE(uso.Dados.size(), 3);
        QCOMPARE(uso.Dados[2].Tipo, Aviso::Superado);
    }

    void ElAvisoDelEstimadoLlevaSuCifra()
    {
        RelojSimulado reloj;
        Uso uso(reloj);
        uso.Inicio = QDate(1999, 3, 1);
        uso.Fin = QDate(1999, 4, 30);
        for (QDate dia = uso.Inicio; dia <= QDate(1999, 3, 7); dia = dia.addDays(1))
            uso.Dia(dia);
        const Presupuesto::Cifras cifras = uso.Cifras();
        const auto estimado =
            Estadisticas::CalcularEstimado(uso.Lista, uso.Inicio, uso.Fin, Reloj::Actual().Hoy());
        QVERIFY(estimado);
        QCOMPARE(estimado->ImporteEstimado, Dinero::DesdeEntero(150 * 61));
        QCOMPARE(AvisoPresupuesto::Texto(Aviso::Estimado, cifras, Espana),
                 QStringLiteral("El importe estimado del periodo hasta el 30/04/1999, 9150,00 pts, "
                                "supera el presupuesto de 3000 pts."));
    }
};

QTEST_GUILESS_MAIN(PruebaAvisoPresupuesto)
#include "PruebaAvisoPresupuesto.moc"
