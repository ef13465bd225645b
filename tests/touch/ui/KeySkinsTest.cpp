/*
 * Tests for KeySkins, which styles TouchButton keys. The steps run in a fixed order: a tag text
 * picks a key class, FindTemplate looks up a template by file name, ApplyTemplate shapes the key,
 * ApplyClassColours sets its caption and face colours, and ApplyCommon finishes the key. Glyph
 * tests check that every named glyph has a black and a white icon, and that SetGlyph puts one on a
 * key or clears the key's picture.
 */
#include "QtPrinters.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "touch/ui/KeySkins.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using KeySkins::KeyClass;

// One tag text and the key class that ClassOfTag must return for it.
struct TagCase
{
    const char *tag;
    KeyClass expected;
};

class KeyClassOfTag : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(KeyClassOfTag, TagTextIsReadAsANumber)
{
    // The tag is read from Latin-1 bytes, so each case is plain ASCII text.
    EXPECT_EQ(KeySkins::ClassOfTag(QString::fromLatin1(GetParam().tag)), GetParam().expected);
}

// Only "1" to "4" name a class, and surrounding spaces are allowed (" 3 " gives Letra). Empty
// text, non-numbers, the out-of-range 0 and 5, and a number followed by letters ("3a") all give
// None.
INSTANTIATE_TEST_SUITE_P(Tags, KeyClassOfTag,
                         ::testing::Values(TagCase {"1", KeyClass::Especial}, TagCase {"2", KeyClass::Funcao},
                                           TagCase {" 3 ", KeyClass::Letra}, TagCase {"4", KeyClass::Pontua},
                                           TagCase {"", KeyClass::None}, TagCase {"x", KeyClass::None},
                                           TagCase {"0", KeyClass::None}, TagCase {"5", KeyClass::None},
                                           TagCase {"3a", KeyClass::None}));

TEST(KeyTemplates, TemplatesAreFoundByFileNameWithoutRegardToCaseOrFolder)
{
    // FindTemplate returns an optional. The name it returns keeps the stored spelling rather than
    // the query's, whether the query differs in case or carries a Windows or POSIX folder.
    ASSERT_TRUE(KeySkins::FindTemplate(QStringLiteral("TT01.3bt")).has_value());
    EXPECT_EQ(KeySkins::FindTemplate(QStringLiteral("tt01.3BT"))->Name, QStringLiteral("TT01.3bt"));
    EXPECT_EQ(KeySkins::FindTemplate(QStringLiteral("C:\\MV\\TT03.3bt"))->Name, QStringLiteral("TT03.3bt"));
    EXPECT_EQ(KeySkins::FindTemplate(QStringLiteral("/opt/vorta/TT03.3bt"))->Name, QStringLiteral("TT03.3bt"));
    // Different names must give unequal templates, so the lookup does not return the same entry
    // for every name.
    EXPECT_NE(*KeySkins::FindTemplate(QStringLiteral("TT01.3bt")), *KeySkins::FindTemplate(QStringLiteral("TT03.3bt")));
    // An unknown name and an empty name both give no template instead of a default one.
    EXPECT_FALSE(KeySkins::FindTemplate(QStringLiteral("TT99.3bt")).has_value());
    EXPECT_FALSE(KeySkins::FindTemplate(QString()).has_value());
}

TEST(KeyTemplates, TemplateShapesTheKeyAndLeavesSizeColoursAndFontAlone)
{
    TouchButton key(QStringLiteral("Q"));
    key.resize(77, 55);
    key.setFaceColor(Qt::yellow);
    QFont f = key.font();
    f.setBold(true);
    key.setFont(f);
    // This dereferences without a check, so the character template name must be one that
    // FindTemplate knows.
    const auto look = *KeySkins::FindTemplate(KeySkins::CharacterTemplateName());
    KeySkins::ApplyTemplate(key, look);
    EXPECT_EQ(key.size(), QSize(77, 55));
    EXPECT_EQ(key.faceColor(), QColor(Qt::yellow));
    EXPECT_TRUE(key.font().bold());
    // A depth above zero shows the template did shape the key, while the size, face colour and
    // bold font set above all survive.
    EXPECT_GT(key.depth(), 0);
}

// The key starts disabled and bold. After one pass it is enabled and not bold, so ApplyCommon
// resets those two. A second pass must draw identical pixels, so running the steps twice changes
// nothing more.
TEST(KeySkinSteps, ClassColoursCommonStepAndSecondPassGiveTheSameLook)
{
    TouchButton key(QStringLiteral("Esc"));
    key.resize(60, 50);
    key.setEnabled(false);
    QFont f = key.font();
    f.setBold(true);
    key.setFont(f);
    auto pass = [&] {
        KeySkins::ApplyTemplate(key, *KeySkins::FindTemplate(KeySkins::DefaultTemplateName()));
        // With its flag false, SymbolColor gives the white caption checked below, and the blue
        // becomes the face.
        KeySkins::ApplyClassColours(key, KeySkins::SymbolColor(false), OleColor::Rgb(0, 0, 255));
        KeySkins::ApplyCommon(key, OleColor::Rgb(10, 20, 30), true, true);
    };
    pass();
    EXPECT_EQ(key.textColor(), QColor(Qt::white));
    EXPECT_EQ(key.faceColor(), QColor(0, 0, 255));
    EXPECT_EQ(key.backgroundColor(), QColor(10, 20, 30));
    EXPECT_TRUE(key.isEnabled());
    EXPECT_FALSE(key.font().bold());
    // Grabbed images are compared pixel for pixel, so any drift between passes fails.
    const QImage once = key.grab().toImage();
    pass();
    EXPECT_EQ(key.grab().toImage(), once);
}

TEST(KeySkinSteps, SystemColoursComeFromThePalette)
{
    TouchButton key;
    // System colours are resolved against the key's own palette. The test expects these two to
    // give its ButtonText and Button roles.
    KeySkins::ApplyClassColours(key, OleColor::System(18), OleColor::System(15));
    EXPECT_EQ(key.textColor(), key.palette().color(QPalette::ButtonText));
    EXPECT_EQ(key.faceColor(), key.palette().color(QPalette::Button));
}

// The colour of the most opaque pixel of a glyph drawn at 32 x 32.
QColor InkOf(const QIcon &icon)
{
    // Converting to ARGB32 gives pixelColor a real alpha whatever format the pixmap had.
    const QImage img = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // Starting at alpha 0 means a fully transparent image returns transparent black. Because the
    // test is strictly greater, ties keep the first such pixel in row order.
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > best.alpha())
                best = img.pixelColor(x, y);
    return best;
}

TEST(KeyGlyphs, EveryGlyphExistsInABlackAndAWhiteVersion)
{
    const QStringList names {"ENTER", "LEFT", "RIGHT", "UP", "DOWN", "TAB", "STAB", "DEL", "CLOSE"};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // GlyphKey upper-cases the name and appends '1' for the black version and '2' for the
        // white one. For example, "enter" with false gives "ENTER2".
        EXPECT_EQ(KeySkins::GlyphKey(name, true), name + QLatin1Char('1'));
        EXPECT_EQ(KeySkins::GlyphKey(name.toLower(), false), name + QLatin1Char('2'));
        const QColor black = InkOf(KeySkins::KeyGlyphs().Icon(name + QLatin1Char('1')));
        const QColor white = InkOf(KeySkins::KeyGlyphs().Icon(name + QLatin1Char('2')));
        // The most opaque pixel must be fully opaque and pure black or pure white, not antialiased
        // grey.
        EXPECT_EQ(black.alpha(), 255);
        EXPECT_EQ(black.rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(white.alpha(), 255);
        EXPECT_EQ(white.rgb(), QColor(Qt::white).rgb());
    }
    // The set holds exactly the two versions of each of the nine names, 18 icons in all.
    EXPECT_EQ(KeySkins::KeyGlyphs().Count(), 2 * names.size());
}

TEST(KeyGlyphs, GlyphReplacesThePictureAndAnUnknownNameClearsIt)
{
    TouchButton key;
    // A known glyph name sets the key's picture. An unknown name such as "lt" then clears it,
    // rather than leaving the old picture in place.
    KeySkins::SetGlyph(key, QStringLiteral("ENTER"), true);
    EXPECT_FALSE(key.picture().isNull());
    KeySkins::SetGlyph(key, QStringLiteral("lt"), true);
    EXPECT_TRUE(key.picture().isNull());
}

} // namespace
