#pragma once

#include <QChar>
#include <QString>

class QLocale;

// The machine's regional settings as the number and time routines read them.
// Taken from QLocale::system() on first use; tests (or a terminal configured otherwise)
// install their own with SetCurrent. User-interface thread only.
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

    // The marks of a Qt locale; the time separator is the text between the hours and
    // the minutes of its short time format (":" when the format has none), the date
    // separator the text after the first field of its short date format ("/" when none).
    static RegionalSettings FromLocale(const QLocale &locale);

    static RegionalSettings Current();
    static void SetCurrent(const RegionalSettings &settings);
    // Goes back to the system's settings.
    static void ResetToSystem();
};
