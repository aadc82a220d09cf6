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

    void Comprobar()
    {
        const Presupuesto::Cifras cifras = Cifras();
        const AvisoPresupuesto::Aviso aviso = Aviso.Comprobar(cifras);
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
