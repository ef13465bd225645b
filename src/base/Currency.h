#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <limits>

// Money and rounded quantities: a signed 64-bit fixed-point number with four decimal
// places, kept as a whole number of ten-thousandths.
//
// Every operation that would leave the range (about ±922 337 203 685 477.58) throws
// RuntimeError::overflow(); so does building one from a NaN or an infinity. Dividing by
// zero throws RuntimeError 11 "Division by zero".
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    // Rounds to the nearest ten-thousandth, a tie going to the even neighbour.
    explicit Currency(double value);

    static constexpr Currency FromRaw(qint64 tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static constexpr Currency Max() { return FromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency Min() { return FromRaw(std::numeric_limits<qint64>::min()); }

    // The rounding of every conversion from double: nearest whole number, a tie going to
    // the even neighbour (2.5 is 2, 3.5 is 4).
    static double RoundHalfEven(double x);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }

    // C locale, no grouping, only the decimals that are not zero: "12.5", "-3.5", "0".
    QString ToString() const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    // Scaling goes through double, as the callers' quantities and factors are doubles;
    // the product is rounded back like any double.
    friend Currency operator*(Currency a, double factor) { return Currency(a.toDouble() * factor); }
    friend Currency operator*(double factor, Currency a) { return a * factor; }
    friend Currency operator/(Currency a, double divisor);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) = default;

private:
    qint64 m_raw = 0;
};
