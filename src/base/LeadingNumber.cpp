#include "LeadingNumber.h"

#include "Currency.h"

#include "platform/system/RuntimeError.h"

#include <QString>

#include <charconv>
#include <string>

namespace {

// Walks a text as the reader sees it: blanks, tabs and line feeds are invisible
// wherever they stand, so "1 234" and "- 12" read like "1234" and "-12".
class Cursor
{
public:
    explicit Cursor(const QString &text)
        : m_text(text)
    {
    }

    char16_t peek()
    {
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos).unicode()))
            ++m_pos;
        return m_pos < m_text.size() ? m_text.at(m_pos).unicode() : u'\0';
    }
    void take() { ++m_pos; }

private:
    static bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

    const QString &m_text;
    qsizetype m_pos = 0;
};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(char16_t c, int base)
{
    int value = -1;
    if (isDigit(c))
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

// "&H" and "&O" numbers are whole numbers of the old 16- and 32-bit integer types, so
// "&HFFFF" is the 16-bit -1 that callers of the old reader got, not 65535.
double readBased(Cursor &in, int base)
{
    quint64 value = 0;
    bool tooLarge = false;
    for (int digit; (digit = digitValue(in.peek(), base)) >= 0; in.take()) {
        value = value * quint64(base) + quint64(digit);
        if (value > 0xFFFFFFFFu) {
            tooLarge = true;
            value = 0; // keeps accumulating harmlessly until the digits end
        }
    }
    if (tooLarge)
        throw RuntimeError::overflow();
    bool wide = false;
    if (in.peek() == u'&') {
        in.take();
        wide = true;
    }
    if (!wide && value <= 0xFFFFu)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

} // namespace

double LeadingNumber(const QString &text)
{
    Cursor in(text);

    if (in.peek() == u'&') {
        in.take();
        const char16_t kind = in.peek();
        if (kind == u'H' || kind == u'h') {
            in.take();
            return readBased(in, 16);
        }
        if (kind == u'O' || kind == u'o') {
            in.take();
            return readBased(in, 8);
        }
        return 0.0;
    }

    std::string number;
    if (in.peek() == u'-' || in.peek() == u'+') {
        if (in.peek() == u'-')
            number += '-';
        in.take();
    }

    // The order of magnitude is tracked only to tell an overflow from an underflow
    // should the conversion below report the number out of range.
    int mantissaDigits = 0;
    int order = 0;
    bool seenDot = false;
    bool seenSignificant = false;
    for (char16_t c = in.peek(); isDigit(c) || (c == u'.' && !seenDot); c = in.peek()) {
        in.take();
        number += char(c);
        if (c == u'.') {
            seenDot = true;
            continue;
        }
        ++mantissaDigits;
        if (c != u'0')
            seenSignificant = true;
        if (seenDot && !seenSignificant)
            --order;
        else if (!seenDot && seenSignificant)
            ++order;
    }
    if (mantissaDigits == 0)
        return 0.0;

    const char16_t marker = in.peek();
    if (marker == u'E' || marker == u'e' || marker == u'D' || marker == u'd') {
        in.take();
        std::string exponent = "e";
        bool negative = false;
        if (in.peek() == u'-' || in.peek() == u'+') {
            negative = in.peek() == u'-';
            exponent += char(in.peek());
            in.take();
        }
        long long exponentValue = 0;
        bool exponentDigits = false;
        for (char16_t c = in.peek(); isDigit(c); c = in.peek()) {
            in.take();
            exponent += char(c);
            exponentDigits = true;
            if (exponentValue < 1'000'000)
                exponentValue = exponentValue * 10 + (c - u'0');
        }
        // A bare "E" with no digits is no exponent at all: "1E" reads as 1.
        if (exponentDigits) {
            number += exponent;
            order += int(negative ? -exponentValue : exponentValue);
        }
    }

    double result = 0.0;
    const std::errc error = std::from_chars(number.data(), number.data() + number.size(), result).ec;
    if (error == std::errc::result_out_of_range) {
        if (order > 0)
            throw RuntimeError::overflow();
        return 0.0;
    }
    return error == std::errc() ? result : 0.0;
}

qint64 RoundedWhole(double value, qint64 min, qint64 max)
{
    const double r = Currency::RoundHalfEven(value);
    if (!(r >= double(min) && r <= double(max)))
        throw RuntimeError::overflow();
    return static_cast<qint64>(r);
}
