#pragma once

class QString;

// Reads the number at the start of a text, the way the system has always read numbers
// typed by operators or kept as text, and stops at the first character that cannot
// continue it. Never looks at the regional settings.
//
// - Blanks, tabs and line feeds are skipped wherever they stand ("1 234.5" is 1234.5).
// - Then an optional sign, digits, at most one dot as the decimal mark, and an optional
//   exponent: E or D (either case), an optional sign, digits ("1.5D2" is 150).
// - "&H" or "&O" at the start reads a hexadecimal or octal whole number instead. A value
//   that fits in 16 bits is read as a signed 16-bit integer ("&HFFFF" is -1,
//   "&O177777" is -1), a larger one as a signed 32-bit integer ("&H10000" is 65536,
//   "&HFFFFFFFF" is -1); leading zeros do not count. A "&" right after the digits asks
//   for 32 bits ("&HFFFF&" is 65535).
// - Nothing readable gives 0 ("abc", "", "-", ".").
//
// Throws RuntimeError::overflow() when the number is beyond the range of a double
// ("1E400") or a hexadecimal or octal number needs more than 32 bits. A number too small
// for a double reads as 0.
double LeadingNumber(const QString &text);

#include <QtGlobal>

#include <limits>

// A number rounded to a whole number, a half going to the even neighbour, as the system
// turns numbers into integers. Throws RuntimeError::overflow() outside [min, max].
qint64 RoundedWhole(double value, qint64 min, qint64 max);

template<typename T>
T RoundedInteger(double value)
{
    return static_cast<T>(RoundedWhole(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The leading number of a text as an integer of type T: how counters, switches and levels
// kept as text are read.
template<typename T>
T LeadingInteger(const QString &text)
{
    return RoundedInteger<T>(LeadingNumber(text));
}

// The switches kept as text are on when their leading number is exactly 1.
inline bool LeadingNumberIsOne(const QString &text)
{
    return LeadingNumber(text) == 1.0;
}
