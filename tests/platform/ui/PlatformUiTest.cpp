/*
 * Checks the UI helpers the terminal's screens share. These cover OLE colour numbers converted to
 * and from QColor, including system colours resolved through a QPalette, and twip-to-pixel
 * conversion under a process-wide touch scale. They also cover an icon list keyed
 * case-insensitively, and TouchButton's content layout, clicks and painting. Parameterised suites
 * feed each table of cases through one test body, named after the case's name field. The Twips
 * fixture restores the shared scale after every test.
 */
#include "QtPrinters.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// --- Colour values ------------------------------------------------------------------------------

struct ColorCase
{
    // Becomes the gtest parameter name, so it must be a valid identifier and unique within its
    // suite.
    const char *name;
    // An OLE colour laid out as 0x00BBGGRR: red in the low byte, green in the next, blue in the
    // third.
    qint32 value;
    int red, green, blue;
};

class PlainColor : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(PlainColor, ReadsRedFromTheLowByte)
{
    const ColorCase &c = GetParam();
    const QColor color = OleColor::ToColor(c.value);
    EXPECT_EQ(color, QColor(c.red, c.green, c.blue));
    // FromColor returns only the low 24 bits, hence the mask; e.g. 9590567 is 0x925727, read as
    // red 0x27 = 39, green 0x57 = 87, blue 0x92 = 146.
    EXPECT_EQ(OleColor::FromColor(color), c.value & 0x00FFFFFF);
}

// Orange and navy pin the byte order: 33023 is 0x80FF, red 255 and green 128; 8388608 is 0x800000,
// blue 128.
INSTANTIATE_TEST_SUITE_P(Values, PlainColor,
                         ::testing::Values(ColorCase {"black", 0, 0, 0, 0}, ColorCase {"red", 0x000000FF, 255, 0, 0},
                                           ColorCase {"green", 0x0000FF00, 0, 255, 0},
                                           ColorCase {"blue", 0x00FF0000, 0, 0, 255},
                                           ColorCase {"white", 16777215, 255, 255, 255},
                                           ColorCase {"title_block_blue", 9590567, 39, 87, 146},
                                           ColorCase {"message_box_slate", 0x0064462E, 46, 70, 100},
                                           ColorCase {"orange", 33023, 255, 128, 0},
                                           ColorCase {"navy", 8388608, 0, 0, 128}),
                         [](const auto &p) { return std::string(p.param.name); });

struct SystemCase
{
    const char *name;
    qint32 value;
    // The palette entry the system value must resolve to; grey text reads the Disabled group, the
    // others Active.
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

class SystemColor : public ::testing::TestWithParam<SystemCase>
{
};

TEST_P(SystemColor, ComesFromThePalette)
{
    const SystemCase &c = GetParam();
    // Without this guard a value not taken as a system colour would be read as plain RGB and the
    // palette comparison would prove nothing.
    ASSERT_TRUE(OleColor::IsSystem(c.value));
    QPalette palette;
    // Distinct colours for every role, so that a wrong mapping cannot pass by accident.
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        if (r == QPalette::NoRole)
            continue;
        // Green carries the group (100, 140 or 180 for group values 0, 1 and 2) and red the role,
        // so the right role in the wrong group still fails.
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(g, QPalette::ColorRole(r), QColor(r * 9, 100 + int(g) * 40, 7));
    }
    // The last case, index 0xFE, shows an index with no mapping falling back to the Window role.
    EXPECT_EQ(OleColor::ToColor(c.value, palette), palette.color(c.group, c.role));
}

INSTANTIATE_TEST_SUITE_P(
    Values, SystemColor,
    ::testing::Values(SystemCase {"window_background_5", qint32(0x80000005), QPalette::Active, QPalette::Base},
                      SystemCase {"window_text_8", qint32(0x80000008), QPalette::Active, QPalette::Text},
                      SystemCase {"button_face_15", qint32(0x8000000F), QPalette::Active, QPalette::Button},
                      SystemCase {"button_text_18", qint32(0x80000012), QPalette::Active, QPalette::ButtonText},
                      SystemCase {"active_caption_2", qint32(0x80000002), QPalette::Active, QPalette::Highlight},
                      SystemCase {"caption_text_9", qint32(0x80000009), QPalette::Active, QPalette::HighlightedText},
                      SystemCase {"grey_text_17", qint32(0x80000011), QPalette::Disabled, QPalette::Text},
                      SystemCase {"unknown_index_is_window", qint32(0x800000FE), QPalette::Active, QPalette::Window}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(OleColor, StoredSignedDecimalsOfSystemColoursAreRecognised)
{
    // CFGVORTA.txt writes &H80000012 as -2147483630.
    EXPECT_TRUE(OleColor::IsSystem(-2147483630));
    // -2147483630 is 0x80000012 read as a signed 32-bit number: -2147483648 + 18.
    EXPECT_EQ(OleColor::ButtonText, -2147483630);
    // White has the high bit clear, so it is plain RGB.
    EXPECT_FALSE(OleColor::IsSystem(0x00FFFFFF));
    // Rgb packs red lowest: 217 + 108 × 256 = 27865, with blue 0 adding nothing.
    EXPECT_EQ(OleColor::Rgb(217, 108, 0), 27865);
}

// --- Twips ----------------------------------------------------------------------------------------

class TwipsScale : public ::testing::Test
{
protected:
    // The scale is static state shared by every Twips call; resetting it keeps one test's scale
    // from leaking into the next.
    void TearDown() override { Twips::SetScale(1.0); }
};

TEST_F(TwipsScale, FifteenTwipsAPixelAtScaleOne)
{
    // At scale one a pixel is 15 twips: 12000 / 15 = 800, and 1160 / 15 = 77.33 rounds down to 77.
    EXPECT_EQ(Twips::ToPixels(15.0), 1);
    EXPECT_EQ(Twips::ToPixels(12000.0), 800);
    EXPECT_EQ(Twips::ToPixels(1160.0), 77); // 77.33
    EXPECT_EQ(Twips::ToPixels(7.5), 1); // halves away from zero
    EXPECT_EQ(Twips::ToPixels(-7.5), -1);
    EXPECT_DOUBLE_EQ(Twips::FromPixels(800), 12000.0);
}

TEST_F(TwipsScale, TheTouchScaleGrowsEverything)
{
    // SetScale returns true when it accepts the value; pixels then grow by it, 12000 / 15 × 1.5 =
    // 1200, and FromPixels divides the factor back out.
    ASSERT_TRUE(Twips::SetScale(1.5));
    EXPECT_EQ(Twips::ToPixels(12000.0), 1200);
    EXPECT_DOUBLE_EQ(Twips::FromPixels(1200), 12000.0);
    // Font points grow by the same factor: 10 × 1.5 = 15.
    EXPECT_DOUBLE_EQ(Twips::FontPoints(10), 15.0);
}

TEST_F(TwipsScale, AdjacentRectanglesStayAdjacent)
{
    // Two parts of a row meet at 11970 - 1160 twips: neither a gap nor an overlap in pixels.
    const QRect a = Twips::ToPixels(QRectF(0, 0, 10810, 1160));
    const QRect b = Twips::ToPixels(QRectF(10810, 0, 1160, 1160));
    // a ends and b starts at 10810 / 15 ≈ 720.7 pixels, so a's last column must sit directly
    // before b's first.
    EXPECT_EQ(a.right() + 1, b.left());
}

TEST_F(TwipsScale, RefusesAbsurdScalesAndReadsTheSetting)
{
    // Zero, NaN and 40 are all refused, and a refused value leaves the earlier scale of 1.0 in
    // force.
    EXPECT_FALSE(Twips::SetScale(0));
    EXPECT_FALSE(Twips::SetScale(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(Twips::SetScale(40));
    EXPECT_DOUBLE_EQ(Twips::Scale(), 1.0);

    QTemporaryDir dir;
    QSettings s(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // A fresh INI file has no TouchScale key, so LoadScale reports false; a non-number is refused
    // too, while the string 2 is parsed and applied.
    EXPECT_FALSE(Twips::LoadScale(s));
    s.setValue(QStringLiteral("TouchScale"), QStringLiteral("abc"));
    EXPECT_FALSE(Twips::LoadScale(s));
    s.setValue(QStringLiteral("TouchScale"), QStringLiteral("2"));
    EXPECT_TRUE(Twips::LoadScale(s));
    EXPECT_DOUBLE_EQ(Twips::Scale(), 2.0);
}

// --- Image lists ------------------------------------------------------------------------------------

TEST(ImageList, KeysAreUpperCaseAndTrimmed)
{
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    ImageList list;
    // Stored trimmed and upper-cased, and looked up the same way, so " visto ", "Visto" and
    // "VISTO" all reach one entry.
    list.Add(QStringLiteral(" visto "), QIcon(pm));
    EXPECT_TRUE(list.Contains(QStringLiteral("VISTO")));
    EXPECT_TRUE(list.Contains(QStringLiteral("Visto")));
    EXPECT_EQ(list.Keys(), QStringList {QStringLiteral("VISTO")});
    EXPECT_FALSE(list.Icon(QStringLiteral("visto")).isNull());
    // An unknown key gives a null icon and a null pixmap rather than an error.
    EXPECT_TRUE(list.Icon(QStringLiteral("OTHER")).isNull());
    EXPECT_TRUE(list.Pixmap(QStringLiteral("OTHER"), QSize(8, 8)).isNull());
}

// --- Touch button -----------------------------------------------------------------------------------

TEST(TouchButton, ArrangesPictureAboveTheTextsCentred)
{
    // Arguments: inner rectangle, picture, caption and description sizes (an invalid QSize means
    // no such text), the picture's side, then two offsets.
    const QRect inner(0, 0, 200, 100);
    const auto r =
        TouchButton::ArrangeContent(inner, QSize(40, 40), QSize(60, 20), QSize(), TouchButton::PictureSide::Top, 0, 0);
    // 40 + 6 + 20 = 66 high, centred: top at 17.
    EXPECT_EQ(r.picture, QRect(80, 17, 40, 40));
    // The caption follows the picture and the 6-pixel gap: y = 17 + 40 + 6 = 63, x = (200 − 60) /
    // 2 = 70.
    EXPECT_EQ(r.caption, QRect(70, 63, 60, 20));
    // With no description size its rectangle is left null.
    EXPECT_TRUE(r.description.isNull());
}

TEST(TouchButton, APictureAboveItsCaptionShrinksToLeaveBothInsideAShortKey)
{
    struct Case
    {
        int innerHeight;
        QSize picture;
    };
    // 40 + 6 + 20 = 66 do not fit 50: the picture keeps its shape at 24 high; with no room
    // left at all the caption stands alone.
    const Case cases[] = {{50, QSize(24, 24)}, {66, QSize(40, 40)}, {26, QSize(0, 0)}, {20, QSize(0, 0)}};
    // Height 26 leaves 26 − 6 − 20 = 0 for the picture, so it disappears; 20 leaves nothing
    // either.
    for (const Case &c : cases) {
        const QRect inner(0, 10, 80, c.innerHeight);
        const auto r = TouchButton::ArrangeContent(inner, QSize(40, 40), QSize(60, 20), QSize(),
                                                   TouchButton::PictureSide::Top, 0, 0);
        EXPECT_EQ(r.picture.size(), c.picture) << c.innerHeight;
        if (!r.picture.isEmpty()) {
            // Only a non-empty picture is checked, since QRect::contains is false for an empty
            // rectangle.
            EXPECT_TRUE(inner.contains(r.picture)) << c.innerHeight;
        }
        EXPECT_EQ(r.caption.size(), QSize(60, 20)) << c.innerHeight;
        // Every listed height is at least the caption's 20, so here the caption must always lie
        // inside.
        if (c.innerHeight >= 20) {
            EXPECT_TRUE(inner.contains(r.caption)) << c.innerHeight;
        }
    }
}

TEST(TouchButton, ArrangesPictureLeftOfTheTextsAndAppliesOffsets)
{
    const QRect inner(10, 10, 200, 60);
    // The picture is centred vertically at 10 + (60 − 30) / 2 = 25, then the first offset moves it
    // to 19. The description goes at x = 67 + 30 + 6 = 103 and y = 10 + (60 − 20) / 2 = 30, then
    // the second offset moves it to 25.
    const auto r = TouchButton::ArrangeContent(inner, QSize(30, 30), QSize(), QSize(50, 20),
                                               TouchButton::PictureSide::Left, -6, -5);
    // 30 + 6 + 50 = 86 wide, centred: left at 10 + 57.
    EXPECT_EQ(r.picture, QRect(67, 25 - 6, 30, 30));
    EXPECT_EQ(r.description, QRect(103, 30 - 5, 50, 20));
}

TEST(TouchButton, ClicksAndHoverSignals)
{
    TouchButton b(QStringLiteral("&Sim"));
    b.resize(120, 60);
    b.show();
    // Mouse events need a mapped window; clicking before it is exposed could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    QSignalSpy clicked(&b, &TouchButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    b.setEnabled(false);
    // A disabled button must not emit clicked, so the count stays at one.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // The size hint keeps a touch-sized minimum height of 48 pixels.
    EXPECT_GE(b.sizeHint().height(), 48);
}

TEST(TouchButton, DrawsItsFaceColourAndDisabledLook)
{
    TouchButton b;
    b.resize(100, 60);
    b.setFaceColor(QColor(0, 128, 0));
    b.setDepth(0);
    b.setBorderVisible(false);
    // Depth 0, no border and the HotTrack kind leave the centre pixel (50, 30) showing the bare
    // face colour.
    b.setKind(TouchButton::Kind::HotTrack);
    const QImage enabled = b.grab().toImage();
    EXPECT_EQ(enabled.pixelColor(50, 30), QColor(0, 128, 0));
    b.setEnabled(false);
    const QImage disabled = b.grab().toImage();
    EXPECT_NE(disabled.pixelColor(50, 30), QColor(0, 128, 0));
    // With one look for every state, the disabled button paints its enabled face again.
    b.setSameLookInEveryState(true);
    EXPECT_EQ(b.grab().toImage().pixelColor(50, 30), QColor(0, 128, 0));
}

// The piece screen's keys, painted as the terminal paints them (a white face, a black
// description, the key's picture given for both states): disabled, "Concluir" must not look
// like a key to press. Greying a white face and black text changed nothing before.
TEST(TouchButton, ADisabledKeyInTheTerminalsColoursLooksDisabled)
{
    QPixmap red(32, 32);
    red.fill(Qt::red);
    const QIcon picture(red);
    TouchButton b;
    b.resize(140, 110);
    b.setFaceColor(Qt::white);
    b.setDescriptionColor(Qt::black);
    b.setDescriptionText(QStringLiteral("Concluir"));
    b.setPicture(picture);
    b.setPictureDisabled(picture);
    b.setPictureSize(QSize(32, 32));
    // Scans every pixel of a grab: darkest is the lowest grey level found, reddest the largest
    // amount by which red exceeds both green and blue; the face is sampled at x = 8 on the middle
    // row.
    const auto look = [&b] {
        const QImage i = b.grab().toImage();
        int darkest = 255;
        int reddest = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) {
                const QColor c = i.pixelColor(x, y);
                darkest = std::min(darkest, qGray(c.rgb()));
                reddest = std::max(reddest, c.red() - std::max(c.green(), c.blue()));
            }
        return std::tuple {i.pixelColor(8, i.height() / 2), darkest, reddest};
    };
    const auto [faceOn, darkOn, redOn] = look();
    b.setEnabled(false);
    const auto [faceOff, darkOff, redOff] = look();
    // Enabled, the black text gives a near-black pixel and the red picture a strong red. Disabled,
    // the face loses at least 20 grey levels, nothing stays darker than 90 and the red excess
    // falls to 40 or less.
    EXPECT_GE(qGray(faceOn.rgb()) - qGray(faceOff.rgb()), 20) << "the face dims";
    EXPECT_LE(darkOn, 30);
    EXPECT_GE(darkOff, 90) << "the description fades: nothing on the key is black";
    EXPECT_GE(redOn, 200);
    EXPECT_LE(redOff, 40) << "the picture is greyed";
}

} // namespace
