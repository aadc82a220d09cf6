// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/GeneradorFactura.h"

#include <QHash>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace GeneradorFactura {

namespace {

using Estado = ParCotejo::Estado;

// Makes up a call log, the bill for it as bytes, and the sorted list of results that a check of
// the two must give. Generar lays out the calls, turns them into rows with known changes, sorts
// the rows, writes them in one Dialecto and only then knows the line numbers. Obtenidos puts a
// real check's result in the same terms, so that the lists can be compared directly. Random
// choices all come from the caller's generator, so adding or moving a draw changes the case a seed
// gives.
struct Dialecto
{
    QChar Separador = QLatin1Char(';');
    bool Comillas = false;
    int FormaFecha = 0;    ///< dd/mm/yyyy, dd/mm/yy, dd-mm-yyyy, yyyy-mm-dd
    int FormaDuracion = 0; ///< hh:mm:ss, mm:ss, seconds
    bool FechaYHora = false;
    bool Euros = false;
    bool UnidadEnValor = false;
    bool ComaDecimal = true;
    bool Miles = false;
    int Codificacion = 0; ///< UTF-8, UTF-8 with its mark, Latin-1
    bool Crlf = true;
    bool Titulos = false;
    bool Totales = false;

    // Each arg() fills the lowest marker left, so the calls must stay in the order of %1 to %13. A
    // tab is spelled out, as it could not be seen in a message.
    QString Describir() const
    {
        return QStringLiteral("sep=%1 comillas=%2 fecha=%3 duracion=%4 fechayhora=%5 euros=%6 "
                              "unidadvalor=%7 coma=%8 miles=%9 cod=%10 crlf=%11 titulos=%12 "
                              "totales=%13")
            .arg(Separador == QLatin1Char('\t') ? QStringLiteral("tab") : QString(Separador))
            .arg(Comillas)
            .arg(FormaFecha)
            .arg(FormaDuracion)
            .arg(FechaYHora)
            .arg(Euros)
            .arg(UnidadEnValor)
            .arg(ComaDecimal)
            .arg(Miles)
            .arg(Codificacion)
            .arg(Crlf)
            .arg(Titulos)
            .arg(Totales);
    }
};

Dialecto DialectoAleatorio(QRandomGenerator& azar)
{
    Dialecto d;
    const QChar separadores[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    d.Separador = separadores[azar.bounded(3)];
    d.Comillas = azar.bounded(2);
    d.FormaFecha = azar.bounded(4);
    d.FormaDuracion = azar.bounded(3);
    d.FechaYHora = azar.bounded(2);
    d.Euros = azar.bounded(2);
    d.UnidadEnValor = azar.bounded(2);
    d.ComaDecimal = azar.bounded(2);
    // An unquoted decimal comma cannot stand in a comma-separated line.
    if (d.Separador == QLatin1Char(',') && !d.Comillas)
        d.ComaDecimal = false;
    // The thousands mark is a dot, so it goes only with a decimal comma, as in 1.234,56; with a
    // decimal dot the two could not be told apart.
    d.Miles = d.ComaDecimal && azar.bounded(2);
    d.Codificacion = azar.bounded(3);
    d.Crlf = azar.bounded(2);
    d.Titulos = azar.bounded(2);
    d.Totales = azar.bounded(2);
    return d;
}

QString TextoFecha(const Dialecto& d, QDate fecha)
{
    static const QString formas[] = {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/yy"),
                                     QStringLiteral("dd-MM-yyyy"), QStringLiteral("yyyy-MM-dd")};
    return fecha.toString(formas[d.FormaFecha]);
}

QString TextoHora(int segundos)
{
    return QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss"));
}

QString TextoDuracion(const Dialecto& d, qint64 s)
{
    const auto dos = [](qint64 n) {
        return QString::number(n).rightJustified(2, QLatin1Char('0'));
    };
    // 3725 s gives 01:02:05, 62:05 or 3725: in the second form the minutes simply run past 59.
    switch (d.FormaDuracion) {
    case 0:
        return dos(s / 3600) + QLatin1Char(':') + dos(s % 3600 / 60) + QLatin1Char(':') +
               dos(s % 60);
    case 1:
        return dos(s / 60) + QLatin1Char(':') + dos(s % 60);
    default:
        return QString::number(s);
    }
}

/** An amount in hundredths of the dialect's money. */
QString TextoImporte(const Dialecto& d, qint64 centesimas)
{
    // The sign is put aside first, since -50 / 100 is 0 and would lose it: -50 must give -0,50.
    const bool negativo = centesimas < 0;
    const qint64 valor = std::abs(centesimas);
    QString entera = QString::number(valor / 100);
    // Goes from the right: 12345 gets its dot at position 2 and becomes 12.345, while 123 would
    // start at 0 and gets none.
    if (d.Miles)
        for (qsizetype i = entera.size() - 3; i > 0; i -= 3)
            entera.insert(i, QLatin1Char('.'));
    QString texto = (negativo ? QStringLiteral("-") : QString()) + entera +
                    (d.ComaDecimal ? QLatin1Char(',') : QLatin1Char('.')) +
                    QString::number(valor % 100).rightJustified(2, QLatin1Char('0'));
    if (d.UnidadEnValor)
        texto += d.Euros ? QStringLiteral(" €") : QStringLiteral(" pts");
    return texto;
}

/** The log's amount in hundredths of the bill's money, rounded half away from zero. */
qint64 CentesimasDe(const Dialecto& d, Dinero pesetas)
{
    // Ten-thousandths over 100 are hundredths; the rounding comes first because the integer
    // division would just cut the other digits off.
    if (!d.Euros)
        return pesetas.RedondeadoADos().Diezmilesimas() / 100;
    return std::llround(pesetas.ADouble() / PesetasPorEuro * 100.0);
}

// A billed call before it is written: Hora in seconds of the day, Centesimas already in the bill's
// money. The line in Resultado stays 0 until the row has its place in the text.
struct Fila
{
    QDate Fecha;
    int Hora = 0;
    qint64 Duracion = 0;
    qint64 Centesimas = 0;
    QString Numero;
    GeneradorFactura::Esperado Resultado;
};

} // namespace

Caso Generar(QRandomGenerator& azar, const Opciones& opciones)
{
    Caso caso;
    Dialecto d;
    // Without changes the defaults of Dialecto are the plain dialect, and no random number is
    // spent on it.
    if (opciones.Cambios)
        d = DialectoAleatorio(azar);
    caso.Dialecto = d.Describir();

    // Calls far enough apart that only the right one is in reach of each billed call: each
    // starts at least 400 s after the one before ends, never near midnight.
    QDate dia(1999, 1 + int(azar.bounded(12)), 1 + int(azar.bounded(28)));
    int segundo = 300 + int(azar.bounded(3600));
    for (int i = 0; i < opciones.Llamadas; ++i) {
        const int duracion = 10 + int(azar.bounded(opciones.Cambios ? 3600 : 900));
        // A call at 84000 s lasting 2000 s would reach 86400 with its gap, past 86100, so it moves
        // one or two days on, to between 300 and 899 s. Those 300 s also keep the clock shifts
        // below from carrying a row into another day.
        if (segundo + duracion + 400 > 86400 - 300) {
            dia = dia.addDays(1 + azar.bounded(2));
            segundo = 300 + int(azar.bounded(600));
        }
        Llamada l;
        l.Fecha = ValorFecha::DesdeFecha(dia);
        l.Hora = ValorFecha::DesdeSegundos(segundo);
        l.Duracion = ValorFecha::DesdeSegundos(duracion);
        l.Segundos = qint16(duracion);
        // From 11.40 to 4999.99 pesetas, in whole hundredths, so a bill in pesetas states the
        // log's amount exactly.
        l.Importe = Dinero::DesdeDiezmilesimas(qint64(azar.bounded(1140, 500000)) * 100);
        l.Tarifa = QStringLiteral("Provincial");
        caso.Registro.append(l);
        segundo += duracion + 400 + int(azar.bounded(opciones.Cambios ? 6000 : 200));
    }

    // One shift for the whole bill, up to 60 s either way; each call adds up to 25 s of its own,
    // so a row is at most 85 s off, well within the 400 s gaps.
    const int reloj = opciones.Cambios ? int(azar.bounded(-60, 61)) : 0;
    QVector<Fila> filas;
    QVector<int> fuera; // log calls the bill leaves out
    const int facturadas = opciones.Facturadas < 0 ? opciones.Llamadas : opciones.Facturadas;
    for (int i = 0; i < caso.Registro.size(); ++i) {
        const Llamada& l = caso.Registro.at(i);
        // A bill of fewer calls than the log lists an even spread of them.
        if (facturadas < opciones.Llamadas && qint64(i) * facturadas / opciones.Llamadas ==
                                                  qint64(i + 1) * facturadas / opciones.Llamadas) {
            // The whole part of i * facturadas / Llamadas does not rise after this call. With 5
            // calls and 2 billed it rises after i = 2 and i = 4, which are billed; 0, 1 and 3 end
            // here.
            fuera << i;
            continue;
        }
        Fila f;
        f.Numero = QStringLiteral("9%1").arg(azar.bounded(10000000, 99999999));
        const int desfase = reloj + (opciones.Cambios ? int(azar.bounded(-25, 26)) : 0);
        const qint64 momento =
            l.Fecha.Fecha().toJulianDay() * 86400 + l.Hora.SegundosDelDia() - desfase;
        f.Fecha = QDate::fromJulianDay(momento / 86400);
        f.Hora = int(momento % 86400);
        f.Duracion = Cotejo::SegundosDuracion(l);
        f.Centesimas = CentesimasDe(d, l.Importe);
        f.Resultado = {Estado::Coincide, 0, i};
        // One call in ten each is left out, gets another duration, gets another amount or moves
        // within the tolerance; 4 to 9 leave the row as it is, hence the fixed 9 without changes.
        const int cambio = opciones.Cambios ? int(azar.bounded(10)) : 9;
        if (cambio == 0) {
            fuera << i;
            continue;
        }
        if (cambio == 1) {
            const qint64 mas = 3 + azar.bounded(300);
            // At least 3 s, just over what is tolerated. It is taken off only if something
            // remains: 200 s less 250 s would be negative, so there the 250 s are added.
            f.Duracion += (azar.bounded(2) || f.Duracion <= mas) ? mas : -mas;
            f.Resultado.Estado = Estado::Difiere;
        } else if (cambio == 2) {
            // A peseta and a céntimo, or two euro cents, and more.
            const qint64 mas = (d.Euros ? 2 : 101) + azar.bounded(2000);
            // A cheap call may end below zero: 11.40 pesetas less 21.00 is written as -9,60.
            f.Centesimas += azar.bounded(2) ? mas : -mas;
            f.Resultado.Estado = Estado::Difiere;
        } else if (cambio == 3) {
            // Within what is tolerated: two seconds and a peseta (a euro cent is all the
            // rounding to cents already may take).
            f.Duracion += azar.bounded(-2, 3);
            if (!d.Euros)
                f.Centesimas += azar.bounded(-100, 101);
        }
        filas.append(f);
    }
    // Calls only the bill has, half way between two logged ones.
    const int extras = opciones.Cambios ? int(azar.bounded(4)) : 0;
    for (int e = 0; e < extras && caso.Registro.size() > 1; ++e) {
        const int i = int(azar.bounded(caso.Registro.size() - 1));
        const Llamada& a = caso.Registro.at(i);
        const Llamada& b = caso.Registro.at(i + 1);
        const qint64 finA = Cotejo::Momento(a) + Cotejo::SegundosDuracion(a);
        const qint64 inicioB = Cotejo::Momento(b);
        const qint64 momento = finA + (inicioB - finA) / 2;
        // The row must start over 250 s from both calls' starts, so that neither can be taken for
        // it. A gap of 400 s puts the middle 200 s before b; such a row is dropped, not drawn
        // again, so there may be fewer than extras.
        if (momento - Cotejo::Momento(a) <= 250 || inicioB - momento <= 250)
            continue;
        Fila f;
        f.Fecha = QDate::fromJulianDay(momento / 86400);
        f.Hora = int(momento % 86400);
        f.Duracion = 30 + azar.bounded(600);
        f.Centesimas = d.Euros ? 7 + azar.bounded(300) : 1140 + azar.bounded(50000);
        f.Numero = QStringLiteral("900100200");
        f.Resultado = {Estado::SoloFactura, 0, -1};
        filas.append(f);
    }
    // Must come before the text is written, as a row's place decides its line number. The rows of
    // logged calls are in order already; the extra ones were added at the end.
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        return std::tie(a.Fecha, a.Hora) < std::tie(b.Fecha, b.Hora);
    });

    // The text.
    QStringList lineas;
    if (d.Titulos)
        lineas << QStringLiteral("Telefónica de España, S.A.")
               << QStringLiteral("Detalle de llamadas del periodo") << QString();
    const auto unir = [&d](QStringList campos) {
        if (d.Comillas)
            for (QString& c : campos)
                c = QLatin1Char('"') + c + QLatin1Char('"');
        return campos.join(d.Separador);
    };
    // The money is named once: in the heading when the values do not carry their unit, otherwise
    // in each value.
    const QString unidad = d.UnidadEnValor ? QString()
                           : d.Euros       ? QStringLiteral(" (€)")
                                           : QStringLiteral(" PTAS");
    QStringList cabecera;
    if (d.FechaYHora)
        cabecera << QStringLiteral("Fecha y hora");
    else
        cabecera << QStringLiteral("Fecha") << QStringLiteral("Hora");
    cabecera << QStringLiteral("Número llamado") << QStringLiteral("Duración")
             << QStringLiteral("Importe") + unidad;
    lineas << unir(cabecera);
    qint64 total = 0;
    for (Fila& f : filas) {
        QStringList campos;
        if (d.FechaYHora)
            campos << TextoFecha(d, f.Fecha) + QLatin1Char(' ') + TextoHora(f.Hora);
        else
            campos << TextoFecha(d, f.Fecha) << TextoHora(f.Hora);
        campos << f.Numero << TextoDuracion(d, f.Duracion) << TextoImporte(d, f.Centesimas);
        total += f.Centesimas;
        f.Resultado.Linea = int(lineas.size()) + 1;
        lineas << unir(campos);
    }
    if (d.Totales) {
        lineas << QString();
        // As many fields as the heading, so the amount falls in its column whether date and time
        // share one or not. The total has no expected result: a check that takes it for a call
        // gives one line too many.
        QStringList campos(cabecera.size());
        campos[0] = QStringLiteral("TOTAL");
        campos.back() = TextoImporte(d, total);
        lineas << unir(campos);
    }

    // The bill covers its days: a call left out before its first or after its last is
    // not missing from it.
    QDate primero, ultimo;
    // Without rows both dates stay invalid, and then no call left out is expected. Whole days
    // count: a call left out at 9:00 is expected even if the first billed one, that same day, is
    // at 10:00.
    for (const Fila& f : filas) {
        if (!primero.isValid() || f.Fecha < primero)
            primero = f.Fecha;
        if (!ultimo.isValid() || f.Fecha > ultimo)
            ultimo = f.Fecha;
    }
    for (const Fila& f : filas)
        caso.Esperados.append(f.Resultado);
    for (const int i : fuera) {
        const QDate dia = caso.Registro.at(i).Fecha.Fecha();
        if (primero.isValid() && dia >= primero && dia <= ultimo)
            caso.Esperados.append({Estado::SoloRegistro, 0, i});
    }
    std::sort(caso.Esperados.begin(), caso.Esperados.end());

    const QString texto = lineas.join(d.Crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")) +
                          (d.Crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    if (d.Codificacion == 2) {
        // Latin-1 has no euro sign: such a bill says EUR.
        QString latin = texto;
        // Before the conversion, which would lose the sign for good.
        latin.replace(QStringLiteral("€"), QStringLiteral("EUR"));
        caso.Factura = latin.toLatin1();
    } else {
        caso.Factura =
            (d.Codificacion == 1 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + texto.toUtf8();
    }
    return caso;
}

QVector<Esperado> Obtenidos(const ResultadoCotejo& cotejo, const Llamadas& registro)
{
    QHash<qint64, int> indices;
    // The start identifies a call, as Generar never gives two the same one; in a log with equal
    // starts the later index would replace the earlier.
    for (int i = 0; i < registro.size(); ++i)
        indices.insert(Cotejo::Momento(registro.at(i)), i);
    QVector<Esperado> obtenidos;
    for (const ParCotejo& par : cotejo.Lineas) {
        Esperado e;
        e.Estado = par.Tipo;
        e.Linea = par.Facturada ? par.Facturada->Linea : 0;
        // -1 means the pair has no logged call; -2 means its call is not in this log, which
        // matches no expected result and so makes the comparison fail.
        e.Registro = par.Registrada ? indices.value(Cotejo::Momento(*par.Registrada), -2) : -1;
        obtenidos.append(e);
    }
    std::sort(obtenidos.begin(), obtenidos.end());
    return obtenidos;
}

} // namespace GeneradorFactura
