/*
 * Formats numbers, dates, booleans and text with a pattern language of ";"-separated sections,
 * quoted literals and "\" escapes, taking separators from a RegionalSettings and day, month and
 * AM/PM names from its locale. Dates are tied to numbers by a serial that counts days from 30
 * December 1899, with the time of day as its fraction. So a number pattern given a date formats
 * its serial, and a date pattern given a number formats the date its serial names. Number sections
 * are parsed into items that are filled from a digit string rounded a half away from zero. Date
 * patterns are lexed into fields chosen by letter and run length, and FormatValue picks the route
 * from the variant's type.
 */
#include "FormatoPadrao.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <cstdio>

namespace {

const QDate &zeroDate()
{
    // Day zero of the serial: serial 0 is this date at midnight, and serial 1.5 is 31 December
    // 1899 at noon.
    static const QDate date(1899, 12, 30);
    return date;
}

QLocale localeOf(const RegionalSettings &regional)
{
    // Only names and AM/PM texts come from this locale; date, time, decimal and group marks come
    // from the RegionalSettings fields themselves.
    return QLocale(regional.localeName);
}

// ---- sections and lexing shared by both engines --------------------------------------

// Splits on ";" outside quotes and escapes.
QStringList splitSections(const QString &pattern)
{
    // Quotes stay in the section text so that lex can still tell literals later, and an escape
    // pair is copied whole so that an escaped ";" does not split. Example: `0;"a;b"` gives the
    // sections `0` and `"a;b"`. A trailing ";" leaves an empty last section, which FormatNumber
    // treats as absent.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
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

// Calls f(char, literal) for each character; literal is true inside quotes and after "\".
template<typename F>
void lex(const QString &pattern, F f)
{
    // The index given to f is that of the character in the pattern (for an escape, of the escaped
    // character), so callers can look ahead from it. Quote marks are never passed on, and a lone
    // "\" at the end is dropped.
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            f(i, c, true);
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                f(i + 1, pattern.at(i + 1), true);
            ++i;
        } else {
            f(i, c, false);
        }
    }
}

bool isDateLetter(QChar c)
{
    // Letters are matched in either case. "t" is not here: lexDate takes it only as the run
    // "ttttt".
    switch (c.toLower().unicode()) {
    case 'd':
    case 'w':
    case 'm':
    case 'q':
    case 'y':
    case 'h':
    case 'n':
    case 's':
    case 'c': return true;
    default: return false;
    }
}

bool hasDigitPlaceholder(const QString &pattern)
{
    // Only unquoted, unescaped characters count, so `"0"dd` has no placeholder and is a date
    // pattern.
    bool found = false;
    lex(pattern, [&](qsizetype, QChar c, bool literal) {
        if (!literal && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            found = true;
    });
    return found;
}

bool hasDateLetter(const QString &pattern)
{
    bool found = false;
    lex(pattern, [&](qsizetype, QChar c, bool literal) {
        if (!literal && isDateLetter(c))
            found = true;
    });
    return found;
}

// ---- numbers -------------------------------------------------------------------------

// The value's 15 significant digits rounded to `places` decimals, a half away from zero:
// the integer digits without leading zeros ("" for zero) and exactly `places` decimals.
struct Digits
{
    QString integer;
    QString fraction;
    bool isZero() const
    {
        // Tells whether the value rounded to nothing at the section's precision. FormatNumber uses
        // this to leave the minus off a negative that prints as zero.
        return integer.isEmpty() &&
            std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == QLatin1Char('0'); });
    }
};

Digits roundedDigits(double value, int places)
{
    // Only the magnitude is kept; callers add any sign.
    Digits d;
    value = std::fabs(value);
    if (value == 0) {
        d.fraction = QString(places, QLatin1Char('0'));
        return d;
    }
    char buffer[40];
    // "%.14e" gives 15 significant digits and an exponent, which places the decimal point.
    // Example: 0.125 with 2 places gives mantissa "125000000000000" and exponent -1. Then point is
    // 0, the fraction is the whole mantissa, and the dropped digit '5' carries, which gives
    // integer "" and fraction "13".
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const QString text = QString::fromLatin1(buffer);
    const qsizetype ePos = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(ePos);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = text.mid(ePos + 1).toInt();
    const int point = exponent + 1; // digits before the decimal point
    QString integer, fraction;
    // Below 1, zeros go between the point and the first significant digit: 0.005 has exponent -3,
    // so point -2 puts "00" before the mantissa.
    if (point <= 0) {
        fraction = QString(-point, QLatin1Char('0')) + mantissa;
    } else if (point >= mantissa.size()) {
        integer = mantissa + QString(point - mantissa.size(), QLatin1Char('0'));
    } else {
        integer = mantissa.left(point);
        fraction = mantissa.mid(point);
    }
    // Rounding looks only at the first dropped digit. The carry runs through the fraction, then
    // the integer, and can add a new leading digit: 9.996 with 2 places becomes integer "10" and
    // fraction "00".
    bool carry = fraction.size() > places && fraction.at(places) >= QLatin1Char('5');
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    for (qsizetype i = fraction.size() - 1; carry && i >= 0; --i) {
        carry = fraction.at(i) == QLatin1Char('9');
        fraction[i] = carry ? QLatin1Char('0') : QChar(fraction.at(i).unicode() + 1);
    }
    for (qsizetype i = integer.size() - 1; carry && i >= 0; --i) {
        carry = integer.at(i) == QLatin1Char('9');
        integer[i] = carry ? QLatin1Char('0') : QChar(integer.at(i).unicode() + 1);
    }
    if (carry)
        integer.prepend(QLatin1Char('1'));
    while (!integer.isEmpty() && integer.at(0) == QLatin1Char('0'))
        integer.remove(0, 1);
    d.integer = integer;
    d.fraction = fraction;
    return d;
}

struct NumberItem
{
    enum Kind { Literal, IntDigit, FracDigit, Point, Exponent, ExpDigit } kind;
    // For Exponent this is the '+' or '-' that followed the E in the pattern; text is used only by
    // Literal items.
    QChar ch; // the placeholder, or the exponent's sign mode
    QString text;
};

struct NumberSection
{
    // Items keep pattern order. Commas are not items; they become grouping or scale after parsing.
    QList<NumberItem> items;
    bool grouping = false;
    int scale = 0; // divisions by 1000
    int percent = 0; // multiplications by 100
    bool exponent = false;
    QString expLetter;
};

NumberSection parseNumberSection(const QString &section)
{
    NumberSection s;
    bool seenPoint = false;
    QList<qsizetype> commaAt; // index into items at which a comma stood in the integer part
    // Lets the exponent consume the sign character that follows its E.
    qsizetype skipUntil = -1;
    lex(section, [&](qsizetype i, QChar c, bool literal) {
        if (i <= skipUntil)
            return;
        auto addLiteral = [&](const QString &t) {
            if (!s.items.isEmpty() && s.items.last().kind == NumberItem::Literal)
                s.items.last().text += t;
            else
                s.items.append({NumberItem::Literal, QChar(), t});
        };
        if (literal) {
            addLiteral(QString(c));
            return;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // What came before fixes the kind: after the exponent a placeholder is an exponent
            // digit, after the point a fraction digit.
            const auto kind = s.exponent ? NumberItem::ExpDigit
                : seenPoint              ? NumberItem::FracDigit
                                         : NumberItem::IntDigit;
            s.items.append({kind, c, QString()});
        } else if (c == QLatin1Char('.') && !seenPoint && !s.exponent) {
            seenPoint = true;
            s.items.append({NumberItem::Point, c, QString()});
        } else if (c == QLatin1Char(',') && !seenPoint && !s.exponent) {
            commaAt << s.items.size();
        } else if (c == QLatin1Char('%')) {
            // Each "%" scales by 100 and also prints itself.
            ++s.percent;
            addLiteral(QStringLiteral("%"));
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !s.exponent && i + 1 < section.size() &&
                   (section.at(i + 1) == QLatin1Char('+') || section.at(i + 1) == QLatin1Char('-')) &&
                   std::any_of(s.items.begin(), s.items.end(), [](const NumberItem &it) {
                       return it.kind == NumberItem::IntDigit || it.kind == NumberItem::FracDigit;
                   })) {
            s.exponent = true;
            s.expLetter = QString(c);
            s.items.append({NumberItem::Exponent, section.at(i + 1), QString()});
            skipUntil = i + 1;
        } else {
            addLiteral(QString(c));
        }
    });
    // A comma with an integer placeholder after it groups; one after the last divides.
    for (const qsizetype at : commaAt) {
        // Example: in "#,##0" the comma has integer placeholders after it, so it groups. In "0,"
        // it follows the last placeholder and divides by 1000, so 1500 prints "2".
        bool digitAfter = false;
        for (qsizetype k = at; k < s.items.size(); ++k)
            if (s.items.at(k).kind == NumberItem::IntDigit)
                digitAfter = true;
        if (digitAfter)
            s.grouping = true;
        else
            ++s.scale;
    }
    return s;
}

QString formatSection(double value, const QString &sectionText, const RegionalSettings &regional, bool *zero)
{
    const NumberSection s = parseNumberSection(sectionText);
    int nInt = 0, nFrac = 0, nExpForced = 0;
    for (const NumberItem &it : s.items) {
        if (it.kind == NumberItem::IntDigit)
            ++nInt;
        else if (it.kind == NumberItem::FracDigit)
            ++nFrac;
        else if (it.kind == NumberItem::ExpDigit && it.ch == QLatin1Char('0'))
            ++nExpForced;
    }
    // The sign is dropped here; FormatNumber adds it or picks the negative section.
    double v = std::fabs(value) * std::pow(100.0, s.percent) / std::pow(1000.0, s.scale);

    int exp10 = 0;
    Digits digits;
    // The exponent is chosen so that the integer placeholders hold the leading digits: "0.00E+00"
    // with 12345 gives exp10 4 and "1.23E+04". When rounding adds a digit, as 9.999 with "0.0E+0"
    // does, the exponent goes up and the digits are redone, giving "1.0E+1".
    if (s.exponent && v != 0) {
        const int intPlaces = std::max(nInt, 1);
        exp10 = int(std::floor(std::log10(v))) - (intPlaces - 1);
        digits = roundedDigits(v / std::pow(10.0, exp10), nFrac);
        if (digits.integer.size() > intPlaces) {
            ++exp10;
            digits = roundedDigits(v / std::pow(10.0, exp10), nFrac);
        }
    } else {
        digits = roundedDigits(v, nFrac);
    }
    if (zero)
        *zero = digits.isZero();

    // Integer part: padded to the placeholders from the leftmost "0" on.
    int forced = 0;
    {
        int seen = 0;
        for (const NumberItem &it : s.items) {
            if (it.kind != NumberItem::IntDigit)
                continue;
            if (it.ch == QLatin1Char('0') && forced == 0)
                forced = nInt - seen;
            ++seen;
        }
    }
    const QString intText = digits.integer.rightJustified(forced, QLatin1Char('0'));
    const qsizetype len = intText.size();

    // Fraction: trailing "#" places that hold zero are dropped.
    int keepFrac = nFrac;
    {
        // Only trailing "#" places are dropped, stopping at a "0" place or a nonzero digit: "0.0#"
        // with 1.5 prints "1.5", and with 1.25 prints "1.25".
        QList<QChar> placeholders;
        for (const NumberItem &it : s.items)
            if (it.kind == NumberItem::FracDigit)
                placeholders << it.ch;
        while (keepFrac > 0 && placeholders.at(keepFrac - 1) == QLatin1Char('#') &&
               digits.fraction.at(keepFrac - 1) == QLatin1Char('0'))
            --keepFrac;
    }

    // Exponent digits are zero-padded to the number of "0" placeholders after the E. All of them
    // are written at the first exponent placeholder.
    const QString expText = QString::number(std::abs(exp10)).rightJustified(nExpForced, QLatin1Char('0'));
    bool expDigitsDone = false;

    QString out;
    int intIndex = 0, fracIndex = 0;
    // A group mark follows each digit that has a multiple of three digits to its right, counted
    // over the whole integer and not over the placeholders. So "#,#0" with 1234567 prints
    // "1,234,567" when the group mark is ",".
    auto emitInt = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            out += intText.at(k);
            const qsizetype fromRight = len - 1 - k;
            if (s.grouping && fromRight > 0 && fromRight % 3 == 0)
                out += regional.groupMark;
        }
    };
    for (const NumberItem &it : s.items) {
        switch (it.kind) {
        case NumberItem::Literal: out += it.text; break;
        case NumberItem::IntDigit: {
            // The first integer placeholder writes every digit left of and at its own position, so
            // digits that have no placeholder are never lost. Each later one writes the digit
            // aligned to it from the right, or nothing when the number is shorter. Example: "#0"
            // with 1234 writes "123" then "4"; with 5 it writes nothing, then "5".
            const int fromRight = nInt - 1 - intIndex;
            const qsizetype at = len - 1 - fromRight;
            if (intIndex == 0)
                emitInt(0, std::max<qsizetype>(at + 1, 0));
            else if (at >= 0)
                emitInt(at, at + 1);
            ++intIndex;
            break;
        }
        case NumberItem::Point: out += regional.decimalMark; break;
        case NumberItem::FracDigit:
            // Places past keepFrac print nothing. The decimal mark is still printed, so "0.#" of 2
            // gives "2." followed by the mark.
            if (fracIndex < keepFrac)
                out += digits.fraction.at(fracIndex);
            ++fracIndex;
            break;
        case NumberItem::Exponent:
            out += s.expLetter;
            // A "-" mode prints a sign only for a negative exponent. A "+" mode also prints "+"
            // for zero and positive exponents.
            if (exp10 < 0)
                out += QLatin1Char('-');
            else if (it.ch == QLatin1Char('+'))
                out += QLatin1Char('+');
            break;
        case NumberItem::ExpDigit:
            if (!expDigitsDone)
                out += expText;
            expDigitsDone = true;
            break;
        }
    }
    return out;
}

QString generalNumber(double value, const RegionalSettings &regional)
{
    // Up to 15 significant digits in the shortest form, with an upper-case exponent (1e20 gives
    // "1E+20"). Only the decimal mark is regional; no group marks are added.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), regional.decimalMark);
    return text;
}

// ---- dates ---------------------------------------------------------------------------

double serialOf(const QDateTime &value)
{
    // Whole days count from day zero and the time of day adds its fraction: 31 December 1899 at
    // 06:00 gives 1.25.
    return double(zeroDate().daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime dateOfSerial(double serial)
{
    // The fraction is the time of day whatever the sign, as the serial has always read.
    const double days = std::trunc(serial);
    // The fraction is taken by magnitude, so -1.25 names 29 December 1899 at 06:00.
    const double fraction = std::fabs(serial - days);
    const QDate date = zeroDate().addDays(qint64(days));
    // Rounding to the millisecond can reach a whole day; the modulo turns that into midnight of
    // the same date rather than an invalid time.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(std::llround(fraction * 86400000.0)) % 86400000));
}

QString two(int n)
{
    // Pads to two digits; larger numbers are left as they are.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString shortDate(const QDate &date, const RegionalSettings &regional)
{
    return regional.Date(date);
}

QString longTime(const QTime &time, const RegionalSettings &regional)
{
    // Always a 24-hour clock with seconds, whatever the pattern's AM/PM.
    return two(time.hour()) + regional.timeSeparator + two(time.minute()) + regional.timeSeparator + two(time.second());
}

struct DateToken
{
    // A Literal whose letter is '/' or ':' stands for the regional date or time separator, and its
    // text is unused. Other literals carry text.
    enum Kind { Literal, Field, AmPm } kind;
    QChar letter; // lower case
    int count = 0;
    QString text; // literal text, or the AM/PM form
    // Set by lexDate for "m" and "mm" fields that read as minutes instead of months.
    bool minute = false;
};

QList<DateToken> lexDate(const QString &pattern)
{
    QList<DateToken> tokens;
    auto addLiteral = [&](const QString &t) {
        if (!tokens.isEmpty() && tokens.last().kind == DateToken::Literal)
            tokens.last().text += t;
        else
            tokens.append({DateToken::Literal, QChar(), 0, t});
    };
    qsizetype skipUntil = -1;
    lex(pattern, [&](qsizetype i, QChar c, bool literal) {
        if (i <= skipUntil)
            return;
        if (literal) {
            addLiteral(QString(c));
            return;
        }
        // These four spellings are matched with their case, before any letter, so their "m" never
        // becomes a month field. The token keeps the spelling so the output follows its case.
        for (const char *form : {"AM/PM", "am/pm", "A/P", "a/p"}) {
            const QString f = QString::fromLatin1(form);
            if (pattern.mid(i, f.size()) == f) {
                tokens.append({DateToken::AmPm, QChar(), 0, f});
                skipUntil = i + f.size() - 1;
                return;
            }
        }
        // "AMPM" in any case prints the locale's own AM/PM texts.
        if (pattern.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            tokens.append({DateToken::AmPm, QChar(), 0, QStringLiteral("AMPM")});
            skipUntil = i + 3;
            return;
        }
        const QChar lower = c.toLower();
        // A run shorter than five "t" is plain text, since "t" is not a date letter.
        if (lower == QLatin1Char('t') && pattern.mid(i, 5).compare(QLatin1String("ttttt"), Qt::CaseInsensitive) == 0) {
            tokens.append({DateToken::Field, lower, 5, QString()});
            skipUntil = i + 4;
            return;
        }
        if (isDateLetter(c)) {
            // A run of one letter is one field; a quoted or escaped letter in between ends it.
            if (!tokens.isEmpty() && tokens.last().kind == DateToken::Field && tokens.last().letter == lower &&
                pattern.at(i - 1).toLower() == lower)
                ++tokens.last().count;
            else
                tokens.append({DateToken::Field, lower, 1, QString()});
            return;
        }
        // Each separator stays its own token, not merged into neighbouring text, so formatDate can
        // swap it for the regional one.
        if (c == QLatin1Char('/'))
            tokens.append({DateToken::Literal, QLatin1Char('/'), 0, QString()});
        else if (c == QLatin1Char(':'))
            tokens.append({DateToken::Literal, QLatin1Char(':'), 0, QString()});
        else
            addLiteral(QString(c));
    });
    // "m" is the minute right after an hour or right before a second.
    auto neighbourField = [&](qsizetype from, int step) -> QChar {
        // The search skips literals but stops at an AM/PM token. "hh:mm" and "mm:ss" read minutes,
        // while "mm/dd" reads the month. Runs of three or more "m" are always month names.
        for (qsizetype k = from + step; k >= 0 && k < tokens.size(); k += step) {
            if (tokens.at(k).kind == DateToken::Field)
                return tokens.at(k).letter;
            if (tokens.at(k).kind == DateToken::AmPm)
                return QChar();
        }
        return QChar();
    };
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        DateToken &t = tokens[k];
        if (t.kind == DateToken::Field && t.letter == QLatin1Char('m') && t.count <= 2)
            t.minute = neighbourField(k, -1) == QLatin1Char('h') || neighbourField(k, +1) == QLatin1Char('s');
    }
    return tokens;
}

QString formatDate(const QDateTime &value, const QString &pattern, const RegionalSettings &regional)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale locale = localeOf(regional);
    const QList<DateToken> tokens = lexDate(pattern);
    const bool twelve =
        std::any_of(tokens.begin(), tokens.end(), [](const DateToken &t) { return t.kind == DateToken::AmPm; });
    // Any AM/PM token anywhere makes every hour field 12-hour, with 0 and 12 both shown as 12.
    const int hour = twelve ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    const bool pm = time.hour() >= 12;
    // Qt numbers Monday 1 to Sunday 7.
    const int qtDay = date.dayOfWeek();

    QString out;
    for (const DateToken &t : tokens) {
        if (t.kind == DateToken::Literal) {
            if (t.letter == QLatin1Char('/'))
                out += regional.dateSeparator;
            else if (t.letter == QLatin1Char(':'))
                out += regional.timeSeparator;
            else
                out += t.text;
            continue;
        }
        if (t.kind == DateToken::AmPm) {
            // "AM/PM" prints "AM" or "PM", and "A/P" prints "A" or "P", each in the pattern's
            // case.
            if (t.text == QLatin1String("AMPM"))
                out += pm ? locale.pmText() : locale.amText();
            else if (t.text.size() == 5)
                out += pm ? t.text.mid(3) : t.text.left(2);
            else
                out += pm ? t.text.mid(2) : t.text.left(1);
            continue;
        }
        switch (t.letter.unicode()) {
        case 'd':
            // One or two "d" print the day number, three or four the day name. Five print the
            // regional short date, and six or more the locale's long date.
            if (t.count == 1)
                out += QString::number(date.day());
            else if (t.count == 2)
                out += two(date.day());
            else if (t.count == 3)
                out += locale.dayName(qtDay, QLocale::ShortFormat);
            else if (t.count == 4)
                out += locale.dayName(qtDay, QLocale::LongFormat);
            else if (t.count == 5)
                out += shortDate(date, regional);
            else
                out += locale.toString(date, QLocale::LongFormat);
            break;
        case 'w':
            if (t.count == 1) {
                // Turns Qt's numbering into Sunday 1 through Saturday 7.
                out += QString::number(qtDay % 7 + 1);
            } else {
                // Weeks start on Sunday, and the week holding 1 January is week 1. Example: when 1
                // January is a Saturday (jan1 6), 2 January gives (1 + 6) / 7 + 1 = 2.
                const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7; // 0 is Sunday
                out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            break;
        case 'm':
            if (t.minute)
                out += t.count == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (t.count == 1)
                out += QString::number(date.month());
            else if (t.count == 2)
                out += two(date.month());
            else if (t.count == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case 'q':
            // Each "q" prints the quarter once, so "qq" in May gives "22".
            for (int k = 0; k < t.count; ++k)
                out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case 'y':
            // A single "y" is the day of the year. "yyy" is the two-digit year followed by the day
            // of the year, and four or more give a four-digit year.
            if (t.count == 1)
                out += QString::number(date.dayOfYear());
            else if (t.count == 2)
                out += two(date.year() % 100);
            else if (t.count == 3)
                out += two(date.year() % 100) + QString::number(date.dayOfYear());
            else
                out += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'h': out += t.count == 1 ? QString::number(hour) : two(hour); break;
        case 'n': out += t.count == 1 ? QString::number(time.minute()) : two(time.minute()); break;
        case 's': out += t.count == 1 ? QString::number(time.second()) : two(time.second()); break;
        case 't': out += longTime(time, regional); break;
        case 'c':
            // Like generalDate, the time is left out at midnight.
            out += shortDate(date, regional);
            if (time != QTime(0, 0))
                out += QLatin1Char(' ') + longTime(time, regional);
            break;
        default: break;
        }
    }
    return out;
}

QString generalDate(const QDateTime &value, const RegionalSettings &regional)
{
    QString text = shortDate(value.date(), regional);
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + longTime(value.time(), regional);
    return text;
}

bool readNumber(const QString &text, const RegionalSettings &regional, double *value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    if (ok)
        return true;
    QString local = text;
    if (regional.groupMark != regional.decimalMark)
        local.remove(regional.groupMark);
    local.replace(regional.decimalMark, QLatin1Char('.'));
    *value = local.toDouble(&ok);
    return ok;
}

QDateTime readIsoDate(const QString &text)
{
    // Only a "yyyy-MM-dd" start is read. It may be followed by a space or "T" and then "HH:mm:ss"
    // or "HH:mm"; anything after the clock is ignored. A clock that cannot be read makes the whole
    // result invalid.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    const QString rest = text.mid(10).trimmed();
    if (rest.isEmpty())
        return QDateTime(date, QTime(0, 0));
    const QString clock = rest.startsWith(QLatin1Char('T')) ? rest.mid(1) : rest;
    QTime time = QTime::fromString(clock.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock.left(5), QStringLiteral("HH:mm"));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

bool IsDatePattern(const QString &pattern)
{
    // Only unquoted, unescaped characters count: "dd/mm" is a date pattern, but "0 dd" is a number
    // pattern.
    return hasDateLetter(pattern) && !hasDigitPlaceholder(pattern);
}

QString FormatNumber(double value, const QString &pattern, const RegionalSettings &regional)
{
    // NaN and infinities print nothing.
    if (!std::isfinite(value))
        return QString();
    if (pattern.isEmpty())
        return generalNumber(value, regional);
    // A date pattern is used whole: its ";" does not split sections.
    if (IsDatePattern(pattern))
        return formatDate(dateOfSerial(value), pattern, regional);

    const QStringList sections = splitSections(pattern);
    const QString first = sections.at(0);
    const auto signedWithFirst = [&]() {
        bool zero = false;
        const QString text = formatSection(value, first, regional, &zero);
        return value < 0 && !zero ? QLatin1Char('-') + text : text;
    };
    // The first section serves positives, the second negatives without a minus, and the third
    // zero. Example: "0;(0);-" prints -5 as "(5)" and 0 as "-". An empty section counts as absent.
    // A positive that rounds to zero still uses the first section.
    if (value > 0)
        return formatSection(value, first, regional, nullptr);
    if (value < 0) {
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            return formatSection(value, sections.at(1), regional, nullptr);
        return signedWithFirst();
    }
    if (sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(0, sections.at(2), regional, nullptr);
    return formatSection(0, first, regional, nullptr);
}

QString FormatDateTime(const QDateTime &value, const QString &pattern, const RegionalSettings &regional)
{
    if (!value.isValid())
        return QString();
    if (pattern.isEmpty())
        return generalDate(value, regional);
    // A pure number pattern formats the serial: "0.00" of 31 December 1899 at 12:00 gives "1.50"
    // with a "." decimal mark.
    if (hasDigitPlaceholder(pattern) && !hasDateLetter(pattern))
        return FormatNumber(serialOf(value), pattern, regional);
    return formatDate(value, pattern, regional);
}

QString FormatValue(const QVariant &value, const QString &pattern, const RegionalSettings &regional)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate: return FormatDateTime(QDateTime(value.toDate(), QTime(0, 0)), pattern, regional);
    // A time alone sits on day zero, so its serial is just the fraction of the day.
    case QMetaType::QTime: return FormatDateTime(QDateTime(zeroDate(), value.toTime()), pattern, regional);
    case QMetaType::QDateTime: return FormatDateTime(value.toDateTime(), pattern, regional);
    // True counts as -1 and false as 0.
    case QMetaType::Bool: return FormatNumber(value.toBool() ? -1.0 : 0.0, pattern, regional);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Text that reads as a number is formatted as one, even under a date pattern, where it is
        // taken as a serial. A date is tried only for date or empty patterns. Anything else
        // returns the text as given, untrimmed.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QString();
        double number = 0;
        if (readNumber(text, regional, &number))
            return FormatNumber(number, pattern, regional);
        if (IsDatePattern(pattern) || pattern.isEmpty()) {
            const QDateTime date = readIsoDate(text);
            if (date.isValid())
                return FormatDateTime(date, pattern, regional);
        }
        return value.toString();
    }
    default: break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? FormatNumber(number, pattern, regional) : value.toString();
}
