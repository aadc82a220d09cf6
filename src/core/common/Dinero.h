// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

/**
 * An amount of pesetas in fixed point: a signed 64-bit count of ten-thousandths.
 * Sums and products stay exact; only the conversion from double rounds
 * (to the nearest ten-thousandth, ties to even).
 */
class Dinero
{
public:
    constexpr Dinero() = default;

    static constexpr Dinero DesdeDiezmilesimas(qint64 d) { return Dinero(d); }
    static constexpr Dinero DesdeEntero(qint64 pesetas) { return Dinero(pesetas * 10000); }
    static Dinero DesdeDouble(double valor);

    constexpr qint64 Diezmilesimas() const { return m_Diezmilesimas; }
    double ADouble() const { return static_cast<double>(m_Diezmilesimas) / 10000.0; }

    /** Rounded to two decimals, half away from zero, in the integer. */
    Dinero RedondeadoADos() const;
    /** This amount divided by divisor (≠ 0), rounded once to two decimals, half away from zero. */
    Dinero DivididoADos(qint64 divisor) const;
    /** Rounded to a whole number, half away from zero. */
    qint64 RedondeadoAEntero() const;
    /**
     * This amount in euro cents, rounded half away from zero: the figure that
     * Formatos::FormatoFijo(ADouble() / PesetasPorEuro) shows, found in the integer. No amount
     * lies on half a cent, so the two agree while the double is close enough (beyond a
     * hundred million euros).
     */
    qint64 CentimosDeEuro() const;

    /** File form: shortest decimal text with ".", no trailing zeros, at most four decimals. */
    QString TextoArchivo() const;
    /** The file form with the decimal separator of the locale. */
    QString TextoPlano(const QLocale& local = QLocale()) const;
    /** Named format "fixed": rounded to exactly two decimals, no thousands separator. */
    QString TextoFijo(const QLocale& local = QLocale()) const;

    /** Reads the file form ("45.6", "100", "0.5", ".5", "-3.25"). */
    static std::optional<Dinero> DesdeTextoArchivo(QStringView texto);
    /** Reads a number typed with the decimal separator of the locale. */
    static std::optional<Dinero> DesdeTextoLocal(QStringView texto,
                                                 const QLocale& local = QLocale());

    constexpr Dinero operator+(Dinero o) const
    {
        return Dinero(m_Diezmilesimas + o.m_Diezmilesimas);
    }
    constexpr Dinero operator-(Dinero o) const
    {
        return Dinero(m_Diezmilesimas - o.m_Diezmilesimas);
    }
    constexpr Dinero operator-() const { return Dinero(-m_Diezmilesimas); }
    constexpr Dinero operator*(qint64 n) const { return Dinero(m_Diezmilesimas * n); }
    Dinero& operator+=(Dinero o)
    {
        m_Diezmilesimas += o.m_Diezmilesimas;
        return *this;
    }
    Dinero& operator-=(Dinero o)
    {
        m_Diezmilesimas -= o.m_Diezmilesimas;
        return *this;
    }

    constexpr bool operator==(Dinero o) const { return m_Diezmilesimas == o.m_Diezmilesimas; }
    constexpr bool operator!=(Dinero o) const { return m_Diezmilesimas != o.m_Diezmilesimas; }
    constexpr bool operator<(Dinero o) const { return m_Diezmilesimas < o.m_Diezmilesimas; }
    constexpr bool operator<=(Dinero o) const { return m_Diezmilesimas <= o.m_Diezmilesimas; }
    constexpr bool operator>(Dinero o) const { return m_Diezmilesimas > o.m_Diezmilesimas; }
    constexpr bool operator>=(Dinero o) const { return m_Diezmilesimas >= o.m_Diezmilesimas; }

private:
    constexpr explicit Dinero(qint64 d)
        : m_Diezmilesimas(d)
    {}

    static std::optional<Dinero> DesdeTexto(QStringView texto, QChar separador);
    QString Texto(QChar separador) const;

    qint64 m_Diezmilesimas = 0;
};

inline constexpr Dinero operator*(qint64 n, Dinero d)
{
    return d * n;
}

/** Pesetas in one euro. */
inline constexpr double PesetasPorEuro = 166.386;
