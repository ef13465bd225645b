#pragma once

#include "base/RegionalSettings.h"

// Portuguese marks (decimal comma, grouping dot, short date dd-MM-yyyy) for the life of the
// object.
class ComVirgula
{
public:
    ComVirgula()
    {
        RegionalSettings pt;
        pt.decimalMark = QLatin1Char(',');
        pt.groupMark = QLatin1Char('.');
        pt.dateSeparator = QStringLiteral("-");
        pt.shortDateFormat = QStringLiteral("dd-MM-yyyy");
        RegionalSettings::SetCurrent(pt);
    }
    ~ComVirgula() { RegionalSettings::ResetToSystem(); }
    ComVirgula(const ComVirgula &) = delete;
    ComVirgula &operator=(const ComVirgula &) = delete;
};
