/*
 * Turns a grid cell's value into shown text: formatted or non-text values go through the format
 * code, and unformatted text is tested as a database decimal, then as an ISO date, before being
 * shown as stored.
 */
#include "TextoCelula.h"

#include "base/FormatoPadrao.h"
#include "base/MV2004RotinasBaseFormatos.h"

#include <QDate>
#include <QRegularExpression>
#include <QVariant>

QString TextoCelula(const QVariant &value, const QString &format, const RegionalSettings &regional)
{
    // Only an unformatted string reaches the tests below.
    if (!format.trimmed().isEmpty() || value.typeId() != QMetaType::QString)
        return FormatValue(value, FormatoCodigo(format), regional);
    const QString text = value.toString().trimmed();
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    // "11.00" matches and is formatted as a number; "0012" has no point and falls through
    // unchanged.
    if (decimal.match(text).hasMatch())
        return FormatValue(text, QString(), regional);
    // A date column kept as text, with or without a midnight time after it.
    static const QRegularExpression isoDate(
        QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2})(?:[ T]00:00(?::00(?:\\.0+)?)?)?$"));
    if (const QRegularExpressionMatch m = isoDate.match(text); m.hasMatch()) {
        const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
        // "2026-13-01" fits the pattern but is no valid date, so the untrimmed stored text is
        // shown.
        if (date.isValid())
            return regional.Date(date);
    }
    return value.toString();
}
