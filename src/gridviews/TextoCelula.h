#pragma once

#include "base/RegionalSettings.h"

#include <QString>

class QVariant;

// The text a grid cell shows for its value and its column's format (one of the company's
// format codes, "FM", "FQ"..., or a pattern), in the regional settings given.
// A column without a format shows numbers in general form with the decimal mark, and
// dates, also dates kept as text ("2026-12-23", as the text columns hold them), in the short
// date form. A text is shown as a number only when it is a decimal the database wrote
// ("1.000", "11.00"): codes that merely look like numbers ("0012") keep their zeros.
QString TextoCelula(const QVariant &value, const QString &format,
                    const RegionalSettings &regional = RegionalSettings::Current());
