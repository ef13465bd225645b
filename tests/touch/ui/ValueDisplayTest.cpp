/*
 * Tests number formatting with patterns and regional marks, the value display's layout and the
 * value display widget itself. The formatting cases run through FormatNumber with settings built
 * from a locale, independent of the current settings. The layout cases call the pure Layout
 * function with sizes in twips, and the widget tests check that the control places its boxes by
 * the same rules. The widget fixture sets English regional settings before the control is built,
 * and further tests check its signals and its stored properties.
 */
#include "EnglishSettings.h"
#include "QtMessageGuard.h"
#include "QtPrinters.h"
#include "base/RegionalSettings.h"
#include "platform/ui/Twips.h"
#include "base/FormatoPadrao.h"
#include "touch/ui/MVViewValor.h"

#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// --- Number patterns ------------------------------------------------------------------------

struct FormatCase
{
    const char *name;
    const char *locale;
    double value;
    const char *pattern;
    const char *expected; // "_" stands for the locale's group mark
};

class NumberPatterns : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberPatterns, FormatsWithTheRegionalMarks)
{
    const FormatCase &c = GetParam();
    const RegionalSettings regiao = RegionalSettings::FromLocale(QLocale(QString::fromLatin1(c.locale)));
    QString expected = QString::fromUtf8(c.expected);
    // The group mark comes from the locale, so expected strings do not depend on which character
    // the locale data uses for grouping.
    expected.replace(QLatin1Char('_'), regiao.groupMark);
    EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.pattern), regiao), expected);
}

// Among these cases: 2.675 is rounded as written although the nearest double lies just below it;
// 999.995 carries into a new group; a negative that rounds to zero loses its sign; the third
// section is used only for exact zero; and "#.##" keeps the decimal mark on a whole number.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPatterns,
    ::testing::Values(FormatCase {"DefaultPatternZero_en", "en_US", 0, "#,##0.00", "0.00"},
                      FormatCase {"DefaultPatternGroups_en", "en_US", 123456, "#,##0.00", "123,456.00"},
                      FormatCase {"DefaultPatternZero_pt", "pt_PT", 0, "#,##0.00", "0,00"},
                      FormatCase {"DefaultPatternGroups_pt", "pt_PT", 123456, "#,##0.00", "123_456,00"},
                      FormatCase {"MillionsGetTwoGroupMarks_pt", "pt_PT", 1234567.891, "#,##0.000", "1_234_567,891"},
                      FormatCase {"WholeNumberPattern_en", "en_US", 12, "##0", "12"},
                      FormatCase {"WholeNumberPatternZero_pt", "pt_PT", 0, "##0", "0"},
                      FormatCase {"WholeNumberPatternRoundsHalfUp", "en_US", 12.5, "##0", "13"},
                      FormatCase {"WholeNumberPatternHasNoGroups", "en_US", 1234567, "##0", "1234567"},
                      FormatCase {"RoundsWhatWasTyped", "en_US", 2.675, "#,##0.00", "2.68"},
                      FormatCase {"RoundingCarriesIntoANewGroup", "en_US", 999.995, "#,##0.00", "1,000.00"},
                      FormatCase {"Negative_pt", "pt_PT", -1234.5, "#,##0.00", "-1_234,50"},
                      FormatCase {"NegativeRoundingToZeroHasNoSign", "en_US", -0.001, "#,##0.00", "0.00"},
                      FormatCase {"SmallFraction", "en_US", 0.05, "#,##0.000", "0.050"},
                      FormatCase {"OptionalDecimalsDropTrailingZeros", "en_US", 1.5, "0.0#", "1.5"},
                      FormatCase {"OptionalDecimalsShownWhenSignificant", "en_US", 1.256, "0.0#", "1.26"},
                      FormatCase {"DecimalMarkStaysWithoutDecimals", "en_US", 5, "#.##", "5."},
                      FormatCase {"NegativeSection", "en_US", -2, "0.00;(0.00)", "(2.00)"},
                      FormatCase {"ZeroSectionOnlyForZeroItself", "en_US", 0.001, "0.00;(0.00);\"nada\"", "0.00"},
                      FormatCase {"ZeroSection", "en_US", 0, "0.00;(0.00);\"nada\"", "nada"},
                      FormatCase {"PercentAndLiterals", "pt_PT", 0.256, "0.0%", "25,6%"},
                      FormatCase {"QuotedSuffix", "en_US", 3, "0 \"kg\"", "3 kg"},
                      FormatCase {"LargeValue", "en_US", 1e15, "#,##0", "1,000,000,000,000,000"}),
    [](const ::testing::TestParamInfo<FormatCase> &p) { return std::string(p.param.name); });

// --- Layout ---------------------------------------------------------------------------------

TEST(ValueDisplayLayout, TheLabelBoxStandsRightOfTheValueBox)
{
    MVViewValor::LayoutInput in;
    in.inner = QSizeF(3000, 705);
    in.valueText = QSizeF(900, 359);
    in.labelText = QSizeF(121, 300);
    const auto g = MVViewValor::Layout(in);
    // The label box keeps the default width of 350 twips at the right end, leaving 3000 - 350 =
    // 2650 to the value box.
    EXPECT_EQ(g.baseV, QRectF(0, 0, 2650, 705));
    EXPECT_EQ(g.baseE, QRectF(2650, 0, 350, 705));
    // Right end 30 twips inside the box; the odd gap of 346 halves to 173.
    EXPECT_DOUBLE_EQ(g.mostra.right(), 2620);
    EXPECT_DOUBLE_EQ(g.mostra.top(), 173);
    // Centred: (350 - 121) = 229 halves to 114.
    EXPECT_DOUBLE_EQ(g.etiq.left(), 2650 + 114);
    // The free height is 705 - 300 = 405, and half of it, 202.5, loses its fraction.
    EXPECT_DOUBLE_EQ(g.etiq.top(), 202);
}

TEST(ValueDisplayLayout, AHiddenLabelLeavesTheWholeAreaToTheValue)
{
    MVViewValor::LayoutInput in;
    in.inner = QSizeF(3675, 705);
    in.etiquetaVisible = false;
    in.valueText = QSizeF(600, 400);
    const auto g = MVViewValor::Layout(in);
    EXPECT_EQ(g.baseV, QRectF(0, 0, 3675, 705));
    EXPECT_DOUBLE_EQ(g.mostra.right(), 3675 - 30);
}

TEST(ValueDisplayLayout, ALabelBoxThatLeavesNoRoomIsPushedOutOfSight)
{
    // Even at 360, which would leave the value box only 10 twips, the label box is moved to the
    // right edge and the value box takes the whole width.
    for (double width : {360.0, 350.0, 200.0}) {
        MVViewValor::LayoutInput in;
        in.inner = QSizeF(width, 500);
        const auto g = MVViewValor::Layout(in);
        EXPECT_EQ(g.baseV, QRectF(0, 0, width, 500)) << width;
        EXPECT_DOUBLE_EQ(g.baseE.left(), width) << width;
    }
}

TEST(ValueDisplayLayout, AWideValueKeepsItsRightEndAndIsCutAtTheLeft)
{
    MVViewValor::LayoutInput in;
    in.inner = QSizeF(1000, 500);
    in.etiquetaVisible = false;
    in.valueText = QSizeF(2000, 300);
    const auto g = MVViewValor::Layout(in);
    EXPECT_DOUBLE_EQ(g.mostra.right(), 970);
    // The value text is 2000 twips wide in a 1000-twip box, so with its right end at 970 its left
    // edge falls at -1030.
    EXPECT_LT(g.mostra.left(), 0);
}

// --- The control ----------------------------------------------------------------------------

class ValueDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(Twips::ToPixels(QSizeF(3675, 705)));
        view.show();
    }

    // Declared before view, so the English settings are in place when the control is built and
    // outlive it.
    EnglishSettings english;
    MVViewValor view;
};

TEST_F(ValueDisplay, ShowsTheValueInItsPatternAndFollowsChanges)
{
    EXPECT_EQ(view.TextoValor(), QStringLiteral("0.00"));
    view.setValor(123456);
    EXPECT_EQ(view.TextoValor(), QStringLiteral("123,456.00"));
    view.setValorFormat(QStringLiteral("##0"));
    EXPECT_EQ(view.TextoValor(), QStringLiteral("123456"));
    // Changing the current regional settings alone does not redraw; setting the pattern again
    // renders with the new marks, a no-break space for grouping and a comma for decimals.
    RegionalSettings::SetCurrent(RegionalSettings::FromLocale(QLocale(QStringLiteral("pt_PT"))));
    view.setValorFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(view.TextoValor(), QString(QStringLiteral("123") + QChar(0xA0) + QStringLiteral("456,00")));
}

TEST_F(ValueDisplay, TheValueTextEndsThirtyTwipsInsideTheValueBox)
{
    view.setEtiquetaVisible(false);
    view.setValor(42);
    const QRect box = view.BaseV()->geometry();
    EXPECT_EQ(box.size(), view.contentsRect().size());
    // QRect's right() is one less than left plus width, hence the + 1; the text ends 30 twips, in
    // pixels, short of the value box's right edge.
    EXPECT_EQ(view.Mostra()->geometry().right() + 1, box.width() - Twips::ToPixels(30));
    EXPECT_FALSE(view.BaseE()->isVisible());
}

TEST_F(ValueDisplay, ALongerLabelIsCentredInTheSameBox)
{
    const QRect before = view.BaseE()->geometry();
    view.setEtiqueta(QStringLiteral("EUR"));
    EXPECT_EQ(view.BaseE()->geometry(), before);
    const QRect label = view.Etiq()->geometry();
    // The label's margins on the left and right of its box may differ by at most a pixel of
    // rounding.
    EXPECT_LE(std::abs((label.left() - before.left()) - (before.right() - label.right())), 1);
}

TEST_F(ValueDisplay, TheLabelBoxRaisesClickButNoMouseDown)
{
    QSignalSpy clicks(&view, &MVViewValor::Click);
    QSignalSpy downs(&view, &MVViewValor::MouseDown);
    QTest::mouseClick(view.BaseE(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs.count(), 0);

    QTest::mouseClick(view.BaseV(), Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(clicks.count(), 2);
    ASSERT_EQ(downs.count(), 1);
    // MouseDown carries the button as a 16-bit value, with 1 for the left button, and the press
    // position in twips at argument positions 2 and 3.
    EXPECT_EQ(downs.at(0).at(0).value<qint16>(), 1);
    EXPECT_FLOAT_EQ(downs.at(0).at(2).toFloat(), float(Twips::FromPixels(4)));
    EXPECT_FLOAT_EQ(downs.at(0).at(3).toFloat(), float(Twips::FromPixels(6)));
}

TEST_F(ValueDisplay, ADisabledDisplayRaisesNothing)
{
    QSignalSpy clicks(&view, &MVViewValor::Click);
    view.setEnabled(false);
    // Qt Test says so when the disabled widget refuses the touch, as it must.
    ExpectedQtMessage refused(QRegularExpression(QStringLiteral("not accepted by receiving widget")));
    QTest::mouseClick(view.BaseV(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    // One message for the press and one for the release that mouseClick sends.
    EXPECT_EQ(refused.Count(), 2);
}

TEST_F(ValueDisplay, StoredSettingsLoadWithDefaultsForMissingKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("host.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue("EtiquetaWidth", 500);
        s.setValue("Valor", 7.5);
    }
    QSettings s(path, QSettings::IniFormat);
    // Keys present in the file replace the properties; missing keys, such as Etiqueta here, keep
    // their defaults.
    view.ReadProperties(s);
    EXPECT_FLOAT_EQ(view.EtiquetaWidth(), 500);
    EXPECT_EQ(view.BaseE()->width(), Twips::ToPixels(500));
    EXPECT_EQ(view.TextoValor(), QStringLiteral("7.50"));
    EXPECT_EQ(view.Etiqueta(), QStringLiteral("€"));

    MVViewValor fresh;
    fresh.ReadProperties(QSettings(dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat));
    // An empty file leaves the label width at its default of 350 twips.
    EXPECT_FLOAT_EQ(fresh.EtiquetaWidth(), 350);

    QSettings out(dir.filePath(QStringLiteral("out.ini")), QSettings::IniFormat);
    view.WriteProperties(out);
    QStringList keys = out.allKeys();
    keys.sort();
    // Keys are sorted before comparing, since the settings' key order is not part of what is
    // checked.
    EXPECT_EQ(keys, (QStringList {"EtiquetaWidth", "Valor"}));
}

} // namespace
