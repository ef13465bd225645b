#pragma once

#include "base/RegionalSettings.h"

#include <QLocale>

// English regional settings in force from before the widgets under test are made (they read
// them then) to after they are gone: a member declared ahead of them.
struct EnglishSettings
{
    EnglishSettings() { RegionalSettings::SetCurrent(RegionalSettings::FromLocale(QLocale(QStringLiteral("en_US")))); }
    ~EnglishSettings() { RegionalSettings::ResetToSystem(); }
};
