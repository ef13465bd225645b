#include "RegionalSettings.h"

#include <QLocale>

#include <optional>

namespace {

std::optional<RegionalSettings> &installed()
{
    static std::optional<RegionalSettings> settings;
    return settings;
}

QChar firstOr(const QString &text, QChar fallback)
{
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
    return settings;
}

RegionalSettings RegionalSettings::Current()
{
    if (!installed())
        installed() = FromLocale(QLocale::system());
    return *installed();
}

void RegionalSettings::SetCurrent(const RegionalSettings &settings)
{
    installed() = settings;
}

void RegionalSettings::ResetToSystem()
{
    installed().reset();
}
