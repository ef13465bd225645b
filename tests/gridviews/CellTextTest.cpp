/*
 * Checks the text TextoCelula gives a grid cell for a value and a format pattern. The regional
 * settings are built from the C locale, so the machine's own locale plays no part. Each CellCase
 * row is one run of the parameterised test, and the run takes its name from the row's name field.
 */
#include "QtPrinters.h"

#include "gridviews/TextoCelula.h"

#include <QDate>
#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// One row holds the value, the column's format pattern (empty for none) and the exact text
// expected. The format is read as Latin-1 and the expected text as UTF-8.
struct CellCase
{
    const char *name;
    QVariant value;
    const char *format;
    const char *shown;
};

class CellText : public ::testing::TestWithParam<CellCase>
{
};

// What a grid cell shows on a terminal, whatever the machine's own locale.
TEST_P(CellText, ShowsTheValueInTheTerminalsRegionalSettings)
{
    const RegionalSettings pt = RegionalSettings::ForSystem(QLocale::c());
    EXPECT_EQ(TextoCelula(GetParam().value, QString::fromLatin1(GetParam().format), pt),
              QString::fromUtf8(GetParam().shown));
}

// Decimal text from the database loses trailing zeros and takes a comma, so "11.50" gives "11,5".
// Text that only looks numeric or date-like comes back unchanged: "0012", "2026-13-45", or a date
// with a time other than midnight. A null value gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Values, CellText,
    ::testing::Values(CellCase {"decimal_text_from_postgresql", QVariant(QStringLiteral("1.000")), "", "1"},
                      CellCase {"decimal_text_with_a_fraction", QVariant(QStringLiteral("11.50")), "", "11,5"},
                      CellCase {"negative_decimal_text", QVariant(QStringLiteral("-2.25")), "", "-2,25"},
                      CellCase {"double", QVariant(2.5), "", "2,5"},
                      CellCase {"whole_number", QVariant(qlonglong(1234)), "", "1234"},
                      CellCase {"pattern_groups_with_a_dot", QVariant(1234.5), "#,##0.00", "1.234,50"},
                      CellCase {"date_kept_as_text", QVariant(QStringLiteral("2026-12-23")), "", "23-12-2026"},
                      CellCase {"date_text_with_midnight", QVariant(QStringLiteral("2026-12-23 00:00:00")), "",
                                "23-12-2026"},
                      CellCase {"date", QVariant(QDate(2026, 1, 5)), "", "05-01-2026"},
                      CellCase {"code_with_zeros_stays", QVariant(QStringLiteral("0012")), "", "0012"},
                      CellCase {"order_number_stays", QVariant(QStringLiteral("ENC 2026/3")), "", "ENC 2026/3"},
                      CellCase {"not_a_date", QVariant(QStringLiteral("2026-13-45")), "", "2026-13-45"},
                      CellCase {"date_and_a_time_stays", QVariant(QStringLiteral("2026-12-23 14:05:00")), "",
                                "2026-12-23 14:05:00"},
                      CellCase {"null", QVariant(), "", ""}),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace
