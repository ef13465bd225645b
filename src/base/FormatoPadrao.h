#pragma once

// The display-pattern language of report columns, grid views and listings: the number
// and date patterns of Visual Basic's Format(), in which the company's formats
// ("#,##0.00", "#,##0.00\" €\"; ; ") and the stored report definitions are written.
// Pure functions of the value, the pattern and the regional settings; they never throw.
//
// Number patterns
//   Up to three sections separated by ";": positive; negative; zero. With one section a
//   negative value prints with a leading "-"; a negative section prints the value without
//   its sign (write the "-" yourself). An empty section takes the first one's place (a
//   negative value then gets its "-"). A section without digit placeholders prints only
//   its literals, so "; ; " prints a blank for negatives and zero.
//   0   a digit, or 0 where the value has none         #   a digit, or nothing
//   .   the regional decimal mark (printed even when no decimal follows: "0." gives "5.")
//   ,   between integer placeholders: group the integer part with the regional group mark;
//       right after the last integer placeholder: divide the value by 1000 (each)
//   %   multiply by 100 and print "%"                  E+ E- e+ e-   scientific notation
//   "text"  and  \c   printed literally; any other character prints as itself.
//   Integer digits that the placeholders cannot hold all print at the leftmost one.
//   Rounding is to the nearest, a half away from zero, on the value's 15 significant
//   digits (0.125 at "0.00" is "0.13", as an operator reads it). A value that rounds to
//   zero prints without a minus sign.
//
// Date patterns (letters in either case)
//   d dd ddd dddd    day, two digits, short and long day name
//   ddddd dddddd     the locale's short and long date
//   w ww             day of the week (1 is Sunday), week of the year (week 1 holds 1 Jan)
//   m mm mmm mmmm    month, two digits, short and long month name; "m"/"mm" right after
//                    an hour (or right before a second) is the minute
//   q                quarter                     y  day of the year
//   yy yyyy          year in two and four digits
//   h hh n nn s ss   hour, minute, second (hours 0-23 unless an AM/PM marker is present)
//   ttttt c          the long time; short date and long time
//   AM/PM am/pm A/P a/p AMPM   twelve-hour clock marker (AMPM: the locale's texts)
//   /  :             the regional date and time separators
//   Sections are not used in date patterns.
//
// Which engine: a date value takes the date rules unless its pattern holds digit
// placeholders and no date letter (it then prints its day serial, days since 30 December
// 1899, as a number); a number takes the number rules unless its pattern holds date
// letters and no digit placeholder (it then prints as the date of that serial).
// An empty pattern prints numbers in general form (up to 15 significant digits, regional
// decimal mark, no grouping) and dates as the locale's short date, plus the time when it
// is not midnight.

#include "base/RegionalSettings.h"

#include <QString>

class QDateTime;
class QVariant;

// The number with the pattern.
QString FormatNumber(double value, const QString &pattern,
                     const RegionalSettings &regional = RegionalSettings::Current());

// The date and time with the pattern. An invalid date-time prints as the empty text.
QString FormatDateTime(const QDateTime &value, const QString &pattern,
                       const RegionalSettings &regional = RegionalSettings::Current());

// Any value a column may hold: numbers and booleans (true is -1) by the number rules;
// QDate, QTime and QDateTime by the date rules; a null or invalid value prints as the
// empty text. A text is trimmed and read as a number in the C locale ("1234.5", as the
// database gives numbers), else with the regional marks ("1.234,5" on a comma machine),
// else, when the pattern is a date pattern, as an ISO date ("2024-03-05", as dates are
// kept in text columns); a text that is none of these prints unchanged.
QString FormatValue(const QVariant &value, const QString &pattern,
                    const RegionalSettings &regional = RegionalSettings::Current());

// True when the pattern holds a date letter (outside quotes) and no digit placeholder.
bool IsDatePattern(const QString &pattern);
