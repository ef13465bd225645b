#include "Currency.h"

#include "platform/system/RuntimeError.h"

#include <cmath>

// Written out rather than left to std::nearbyint, whose result would depend on the
// floating-point rounding mode some library might have changed.
double Currency::RoundHalfEven(double x)
{
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

Currency::Currency(double value)
{
    const double scaled = RoundHalfEven(value * double(Scale));
    // 2^63 is exact in double; anything at or beyond it (or NaN) does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled >= -limit && scaled < limit))
        throw RuntimeError::overflow();
    m_raw = qint64(scaled);
}

QString Currency::ToString() const
{
    // Works on the magnitude as unsigned so that the most negative value has one.
    const bool negative = m_raw < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(m_raw) : quint64(m_raw);
    QString text = QString::number(magnitude / quint64(Scale));
    quint64 fraction = magnitude % quint64(Scale);
    if (fraction != 0) {
        int width = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        text += QLatin1Char('.') + QString::number(fraction).rightJustified(width, QLatin1Char('0'));
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::operator-() const
{
    if (m_raw == std::numeric_limits<qint64>::min())
        throw RuntimeError::overflow();
    return FromRaw(-m_raw);
}

Currency &Currency::operator+=(Currency other)
{
    // A failed sum leaves the value as it was.
    qint64 result;
    if (__builtin_add_overflow(m_raw, other.m_raw, &result))
        throw RuntimeError::overflow();
    m_raw = result;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 result;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &result))
        throw RuntimeError::overflow();
    m_raw = result;
    return *this;
}

Currency operator/(Currency a, double divisor)
{
    if (divisor == 0.0)
        throw RuntimeError(11, QStringLiteral("Division by zero"));
    return Currency(a.toDouble() / divisor);
}
