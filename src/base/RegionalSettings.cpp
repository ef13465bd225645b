/*
 * Builds number and date marks either from a QLocale, from a fixed Portuguese set, or from the
 * QSettings keys "Locale" and "ShortDate". One process-wide instance is kept in a function-local
 * optional. Current() fills it on first use from the system locale through ForSystem.
 * LoadConfigured and SetCurrent replace it, and ResetToSystem clears it so the next Current()
 * rebuilds it. Date formats with shortDateFormat, and Number formats in the C locale and then
 * swaps the marks.
 */
#include "RegionalSettings.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <optional>

namespace {

std::optional<RegionalSettings> &installed()
{
    static std::optional<RegionalSettings> settings;
    return settings;
}

QChar firstOr(const QString &text, QChar fallback)
{
    // Only the first character of a mark is kept; an empty mark takes the fallback.
    return text.isEmpty() ? fallback : text.at(0);
}

QString timeSeparatorOf(const QString &format)
{
    // Quoted literals and the am/pm marker come after the minutes in every format Qt
    // ships, so the first gap after the hour letters is the separator.
    qsizetype pos = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (pos < 0)
        return QStringLiteral(":");
    while (pos < format.size() && format.at(pos).toLower() == QLatin1Char('h'))
        ++pos;
    const qsizetype start = pos;
    while (pos < format.size() && format.at(pos) != QLatin1Char('m'))
        ++pos;
    const QString separator = format.mid(start, pos - start);
    return separator.isEmpty() || pos == format.size() ? QStringLiteral(":") : separator;
}

QString dateSeparatorOf(const QString &format)
{
    qsizetype pos = 0;
    // The leading letters are skipped and the non-letters up to the next letter are taken:
    // "dd/MM/yyyy" gives "/" and "d.M.yy" gives ".". When no letter follows, the result is "/".
    while (pos < format.size() && format.at(pos).isLetter())
        ++pos;
    const qsizetype start = pos;
    while (pos < format.size() && !format.at(pos).isLetter())
        ++pos;
    const QString separator = format.mid(start, pos - start);
    return separator.isEmpty() || pos == format.size() ? QStringLiteral("/") : separator;
}

} // namespace

RegionalSettings RegionalSettings::FromLocale(const QLocale &locale)
{
    RegionalSettings settings;
    settings.decimalMark = firstOr(locale.decimalPoint(), QLatin1Char('.'));
    settings.groupMark = firstOr(locale.groupSeparator(), QLatin1Char(','));
    settings.timeSeparator = timeSeparatorOf(locale.timeFormat(QLocale::ShortFormat));
    settings.dateSeparator = dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
    settings.localeName = locale.name();
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, so "dd/MM/yy" becomes "dd/MM/yyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    settings.shortDateFormat = format;
    return settings;
}

RegionalSettings RegionalSettings::Portuguese(const QLocale &names)
{
    RegionalSettings settings;
    settings.decimalMark = QLatin1Char(',');
    // Qt's data for Portugal groups with a blank; the terminals have always grouped with a dot.
    settings.groupMark = QLatin1Char('.');
    settings.timeSeparator = QStringLiteral(":");
    settings.dateSeparator = QStringLiteral("-");
    settings.shortDateFormat = QStringLiteral("dd-MM-yyyy");
    // The name is kept only for a Portuguese locale (pt_BR stays "pt_BR"), but the marks are the
    // fixed ones either way.
    settings.localeName = names.language() == QLocale::Portuguese ? names.name() : QStringLiteral("pt_PT");
    return settings;
}

RegionalSettings RegionalSettings::ForSystem(const QLocale &system)
{
    // A system in any other language still gets pt_PT.
    return Portuguese(system.language() == QLocale::Portuguese ? system
                                                               : QLocale(QLocale::Portuguese, QLocale::Portugal));
}

RegionalSettings RegionalSettings::Configured(const QSettings &settings, const RegionalSettings &fallback)
{
    RegionalSettings chosen = fallback;
    // A missing or blank key keeps the fallback's marks.
    const QString name = settings.value(QStringLiteral("Locale")).toString().trimmed();
    if (!name.isEmpty()) {
        const QLocale locale(name);
        // QLocale answers C for a name it does not know; only "C" itself means C.
        if (locale.language() == QLocale::Portuguese)
            chosen = Portuguese(locale);
        else if (locale.language() != QLocale::C || name.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0)
            chosen = FromLocale(locale);
    }
    const QString format = settings.value(QStringLiteral("ShortDate")).toString().trimmed();
    // ShortDate overrides the format whichever branch chose the marks, the fallback included, and
    // is not checked.
    if (!format.isEmpty())
        chosen.shortDateFormat = format;
    return chosen;
}

QString RegionalSettings::Date(const QDate &date) const
{
    // An invalid date gives "".
    return date.isValid() ? date.toString(shortDateFormat) : QString();
}

QString RegionalSettings::Date(const QDateTime &dateTime) const
{
    return Date(dateTime.date());
}

QString RegionalSettings::Number(double value, int decimals) const
{
    // Formatted by the C locale, whose marks are known, then given these.
    QLocale cLocale = QLocale::c();
    // The C locale omits group separators by default, so the default options bring them back. For
    // example, 1234.5 with 2 decimals gives "1,234.50", which becomes "1.234,50" with the
    // Portuguese marks. Negative decimals count as 0.
    cLocale.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString c = cLocale.toString(value, 'f', std::max(0, decimals));
    QString out;
    out.reserve(c.size());
    // Both marks are swapped in one pass, so a new mark equal to the other C character is not
    // swapped again.
    for (const QChar ch : c) {
        if (ch == QLatin1Char(','))
            out += groupMark;
        else if (ch == QLatin1Char('.'))
            out += decimalMark;
        else
            out += ch;
    }
    return out;
}

QLocale RegionalSettings::Locale() const
{
    return QLocale(localeName);
}

RegionalSettings RegionalSettings::Current()
{
    // The first call fills the instance from the system locale.
    if (!installed())
        installed() = ForSystem(QLocale::system());
    return *installed();
}

void RegionalSettings::LoadConfigured(const QSettings &settings)
{
    // The fallback is the system set, not whatever SetCurrent installed before.
    installed() = Configured(settings, ForSystem(QLocale::system()));
}

void RegionalSettings::SetCurrent(const RegionalSettings &settings)
{
    installed() = settings;
}

void RegionalSettings::ResetToSystem()
{
    installed().reset();
}
