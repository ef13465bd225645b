#pragma once

#include <QChar>
#include <QString>

class QDate;
class QDateTime;
class QLocale;
class QSettings;

// The regional settings every date and number shown or printed goes through (numbers
// written into SQL never do: they stay in the C locale).
// The terminals use Portuguese settings: short date dd-MM-yyyy, decimal comma, dot for
// grouping, Portuguese month and day names. They come from the system when it is set to a
// Portuguese locale (its names), else they are the program's own (Portugal's names, from
// Qt's own locale data, so a bare C machine needs nothing installed); an installation may
// choose another locale or short date form in its settings store (LoadConfigured).
// Current() is taken on first use; tests install their own with SetCurrent.
// User-interface thread only.
struct RegionalSettings
{
    QChar decimalMark = QLatin1Char('.');
    QChar groupMark = QLatin1Char(',');
    QString timeSeparator = QStringLiteral(":");
    // What "/" of a date pattern prints.
    QString dateSeparator = QStringLiteral("/");
    // The Qt locale whose month and day names and date forms the patterns print ("C" is
    // English).
    QString localeName = QStringLiteral("C");
    // The one short date form (QDate::toString pattern) of every date shown or printed.
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");

    // The date in the short date form; an invalid date is the empty text.
    QString Date(const QDate &date) const;
    QString Date(const QDateTime &dateTime) const;
    // The number with `decimals` places, the decimal mark and the group mark.
    QString Number(double value, int decimals) const;
    // The Qt locale of the month and day names.
    QLocale Locale() const;

    // The marks of a Qt locale; the time separator is the text between the hours and
    // the minutes of its short time format (":" when the format has none), the date
    // separator the text after the first field of its short date format ("/" when none),
    // the short date form its short date format with a four-digit year.
    static RegionalSettings FromLocale(const QLocale &locale);
    // The terminals' Portuguese settings with the month and day names of `names` (a
    // Portuguese locale; Portugal's for any other).
    static RegionalSettings Portuguese(const QLocale &names);
    // What a machine whose own locale is `system` uses: Portuguese settings with the
    // system's names when it is set to Portuguese, else with Portugal's.
    static RegionalSettings ForSystem(const QLocale &system);
    // The installation's choice in the settings store: "Locale" (a locale name whose marks,
    // names and short date form are taken; a Portuguese one gives the Portuguese settings
    // with its names) and "ShortDate" (a QDate::toString pattern), each optional; `fallback`
    // where neither is given. A locale name Qt does not know is passed over.
    static RegionalSettings Configured(const QSettings &settings, const RegionalSettings &fallback);

    static RegionalSettings Current();
    static void SetCurrent(const RegionalSettings &settings);
    // Installs the installation's choice over what the machine uses by itself.
    static void LoadConfigured(const QSettings &settings);
    // Goes back to what the machine uses by itself (ForSystem of the system's locale).
    static void ResetToSystem();
};
