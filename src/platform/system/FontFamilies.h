#pragma once

#include <QString>

// The families that stand for the Windows fonts that forms, stored layouts and report
// designs name (Arial, Times New Roman, Courier New, MS Sans Serif, Tahoma...): the
// Liberation family, which the install step installs and whose widths match Arial's,
// Times New Roman's and Courier New's, so that twip layouts keep their widths and pictures
// do not change with whatever other fonts a machine has. Any other name is returned as it
// is. This is the one place where those names are mapped.
QString MetricFontFamily(const QString &family);
