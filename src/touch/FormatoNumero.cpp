/*
 * Formats a double by a display pattern. splitSections cuts the pattern into sections at each
 * unquoted, unescaped ";". parseSection reduces a section to placeholder counts and literal text.
 * roundedDigits produces the rounded decimal digits, and formatSection joins prefix, digits, marks
 * and suffix. FormatoNumero picks the section: the zero section when the first section would round
 * the value to zero, then the negative section, and otherwise the first section with a minus sign.
 */
#include "FormatoNumero.h"

#include "base/RegionalSettings.h"

#include <QStringList>

#include <algorithm>

#include <cmath>

namespace {

// One section of a pattern, taken apart.
struct Section
{
    QString prefix;
    QString suffix;
    int integerZeros = 0;   // "0" placeholders before the decimal mark
    int decimals = 0;       // placeholders after the decimal mark
    int decimalZeros = 0;   // decimal places always shown (up to the last "0")
    bool grouping = false;
    bool percent = false;
};

// Quotes only toggle the quoted state and stay in the text, and a backslash is kept together with
// the next character, so "\;" does not split. The result always has at least one entry, and "a;;b"
// gives three, the middle one empty.
QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
            continue;
        } else if (!quoted && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Literal characters go to the prefix until the first placeholder or decimal mark, and to the
// suffix after it. For example, "#,##0.00 €" gives integerZeros 1, decimals 2, decimalZeros 2,
// grouping on and the suffix " €".
Section parseSection(const QString &text)
{
    Section s;
    bool seenDigit = false;
    bool afterMark = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString literal;
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                literal = c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < text.size())
                literal = text.at(++i);
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            if (afterMark) {
                ++s.decimals;
                if (c == QLatin1Char('0'))
                    s.decimalZeros = s.decimals;
            } else if (c == QLatin1Char('0')) {
                ++s.integerZeros;
            }
        } else if (c == QLatin1Char('.') && !afterMark) {
            afterMark = true;
            // The mark counts as a digit, so literals after it go to the suffix even in a pattern
            // such as ".00".
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !afterMark) {
            // Only a comma among the digits groups; one before any placeholder is text.
            if (seenDigit)
                s.grouping = true;
            else
                literal = c;
        } else {
            if (c == QLatin1Char('%'))
                s.percent = true;
            literal = c;
        }
        if (!literal.isEmpty())
            (seenDigit ? s.suffix : s.prefix) += literal;
    }
    return s;
}

// The digits of |value| rounded to `decimals` places: integer digits (no leading zeros,
// "" for zero) and exactly `decimals` fraction digits.
void roundedDigits(double value, int decimals, QString &integer, QString &fraction)
{
    // 15 significant digits first: a value typed as 2.675 is stored just below it, and the
    // operator expects the rounding of what was typed.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();

    // All digits with the decimal mark after position `point`.
    QString digits = mantissa;
    // point is the count of integer digits. For 0.00123 the exponent is -3 and point is -2, so
    // three zeros are prepended and point becomes 1, giving integer "0" and fraction "00123…".
    int point = exponent + 1;
    if (point <= 0) {
        digits.prepend(QString(-point + 1, QLatin1Char('0')));
        point = 1;
    }
    // Pads so that the digit just past the last kept place exists for the rounding test.
    if (digits.size() < point + decimals + 1)
        digits.append(QString(point + decimals + 1 - digits.size(), QLatin1Char('0')));

    // Works on the absolute value, so rounding is half away from zero. For 2.675 with 2 decimals,
    // the digits are "2675…" with point 1, and the digit at index 3 is '5'. "267" therefore
    // becomes "268".
    const bool up = digits.at(point + decimals) >= QLatin1Char('5');
    digits.truncate(point + decimals);
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // A carry out of the leading digit adds a digit: 9.996 with 2 decimals becomes "999", then
        // "000" with a "1" prepended, and point grows to 2, giving "10" and "00".
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    integer = digits.left(point);
    fraction = digits.mid(point);
    qsizetype lead = 0;
    while (lead < integer.size() && integer.at(lead) == QLatin1Char('0'))
        ++lead;
    // A zero integer part becomes the empty string, and integerZeros pads it later.
    integer.remove(0, lead);
}

bool allZero(const QString &integer, const QString &fraction)
{
    const auto zero = [](QChar c) { return c == QLatin1Char('0'); };
    return std::all_of(integer.begin(), integer.end(), zero) && std::all_of(fraction.begin(), fraction.end(), zero);
}

QString formatSection(double value, const Section &s, const RegionalSettings &regiao, bool minus)
{
    if (s.percent)
        value *= 100;
    QString integer;
    QString fraction;
    roundedDigits(value, s.decimals, integer, fraction);
    // Tested before trailing zeros are trimmed, and used only to suppress the minus sign.
    const bool zero = allZero(integer, fraction);

    // Trailing zeros are dropped only past decimalZeros. When nothing is left, the decimal mark is
    // omitted as well.
    while (fraction.size() > s.decimalZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integer.size() < s.integerZeros)
        integer.prepend(QString(s.integerZeros - integer.size(), QLatin1Char('0')));
    if (s.grouping) {
        // Inserts group marks from the right: "1234567" gets a mark at index 4, then at index 1,
        // giving "1 234 567" with a space as groupMark.
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, regiao.groupMark);
    }
    QString text = s.prefix + integer;
    if (!fraction.isEmpty())
        text += regiao.decimalMark + fraction;
    text += s.suffix;
    // -0.001 with "0.00" shows "0.00", with no sign.
    if (minus && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString FormatoNumero(double valor, const QString &padrao, const RegionalSettings &regiao)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    if (padrao.isEmpty()) {
        // A value that 'g' writes with an exponent is rewritten in fixed form with no decimals.
        // 1e20 becomes "100000000000000000000", and 1e-7 becomes "0".
        QString text = QString::number(valor, 'g', 15);
        if (text.contains(QLatin1Char('e')))
            text = QString::number(valor, 'f', 0);
        // Only the decimal mark is localised here. An empty pattern never groups.
        return text.replace(QLatin1Char('.'), regiao.decimalMark);
    }

    const QStringList sections = splitSections(padrao);
    const Section first = parseSection(sections.at(0));
    const bool negative = valor < 0;

    // Uses the first section's decimals and percent. With "0.00;(0.00);nada", both 0.004 and
    // -0.004 round to zero and show "nada", formatted with value 0 and no sign.
    if (sections.size() >= 3) {
        // The zero section serves every value that the first section would show as zero.
        QString integer;
        QString fraction;
        roundedDigits(first.percent ? valor * 100 : valor, first.decimals, integer, fraction);
        if (allZero(integer, fraction))
            return formatSection(0, parseSection(sections.at(2)), regiao, false);
    }
    // An empty negative section, as in "0;;Zero", falls back to the first section with a leading
    // minus. The negative section gets no sign because roundedDigits takes the absolute value.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(valor, parseSection(sections.at(1)), regiao, false);
    return formatSection(valor, first, regiao, negative);
}

QString FormatoNumero(double valor, const QString &padrao)
{
    return FormatoNumero(valor, padrao, RegionalSettings::Current());
}
