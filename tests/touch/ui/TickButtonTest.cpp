/*
 * Tests the tick control: its starting state, setting its value from code, toggling by press, the
 * disabled state and colour, and how the inner button fills the control. Each fixture test builds
 * and shows a fresh control at 360 by 90 pixels, so mouse clicks reach the inner button. Which
 * tick is drawn is checked by comparing the button's rendered picture with a named dialog glyph.
 * The last test paints one unticked and one ticked control side by side into an image file.
 */
#include "QtPrinters.h"
#include "platform/ui/TouchButton.h"
#include "touch/ui/DialogGlyphs.h"
#include "touch/ui/MVVisto3D.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Holds only when the button's picture and the named glyph render to identical 32 by 32 images, so
// a glyph that merely looks alike fails the check.
bool ShowsGlyph(const MVVisto3D &tick, const char *glyph)
{
    const QSize s(32, 32);
    return tick.Botao()->picture().pixmap(s).toImage() ==
        DialogGlyphs::Glyph(QString::fromLatin1(glyph)).pixmap(s).toImage();
}

struct TickFixture : ::testing::Test
{
    TickFixture()
    {
        tick.resize(360, 90);
        tick.show();
    }
    MVVisto3D tick;
};

TEST_F(TickFixture, StartsUntickedWithTheEmptyBox)
{
    EXPECT_EQ(tick.Value(), 0);
    EXPECT_EQ(tick.Caption(), QStringLiteral("IMPRIMIR"));
    EXPECT_TRUE(ShowsGlyph(tick, "tick_empty"));
    EXPECT_FALSE(ShowsGlyph(tick, "tick_checked"));
}

TEST_F(TickFixture, ValueFromCodeShowsTheTickAndRaisesNoClick)
{
    QSignalSpy click(&tick, &MVVisto3D::Click);
    // Setting the value from code changes the tick but must not raise Click; only a press does.
    tick.setValue(1);
    EXPECT_EQ(tick.Value(), 1);
    EXPECT_TRUE(ShowsGlyph(tick, "tick_checked"));
    EXPECT_EQ(click.count(), 0);
}

TEST_F(TickFixture, ValuesOtherThanZeroAndOneAreIgnored)
{
    tick.setValue(1);
    QSignalSpy changed(&tick, &MVVisto3D::PropertyChanged);
    // Each value outside 0 and 1 must leave the earlier 1 in place and raise no PropertyChanged,
    // unlike a repeated valid value in the next test.
    for (int bad : {2, -1, 100}) {
        tick.setValue(bad);
        EXPECT_EQ(tick.Value(), 1) << bad;
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(ShowsGlyph(tick, "tick_checked"));
}

TEST_F(TickFixture, SettingTheSameValueStillNotifiesTheHost)
{
    QSignalSpy changed(&tick, &MVVisto3D::PropertyChanged);
    // The control already holds 0, yet setting 0 again still emits PropertyChanged once, with the
    // property name "Value" as its first argument.
    tick.setValue(0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Value"));
}

TEST_F(TickFixture, EachPressTogglesThenClicksWithTheNewValue)
{
    QList<int> seen;
    // The handler reads Value inside Click, so it records the value after the toggle: the first
    // press gives 0 to 1 and the second 1 to 0, which makes {1, 0}.
    QObject::connect(&tick, &MVVisto3D::Click, [&] { seen.append(tick.Value()); });
    QTest::mouseClick(tick.Botao(), Qt::LeftButton);
    EXPECT_TRUE(ShowsGlyph(tick, "tick_checked"));
    QTest::mouseClick(tick.Botao(), Qt::LeftButton);
    EXPECT_EQ(seen, (QList<int> {1, 0}));
    EXPECT_EQ(tick.Value(), 0);
    EXPECT_TRUE(ShowsGlyph(tick, "tick_empty"));
}

TEST_F(TickFixture, DisabledTakesNoPress)
{
    QSignalSpy click(&tick, &MVVisto3D::Click);
    tick.setEnabled(false);
    EXPECT_FALSE(tick.Botao()->isEnabled());
    // Both a synthesised mouse click and a direct click() call are tried, and neither may toggle
    // the value or raise Click while the control is disabled.
    QTest::mouseClick(tick.Botao(), Qt::LeftButton);
    tick.Botao()->click();
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(tick.Value(), 0);
    tick.setEnabled(true);
    QTest::mouseClick(tick.Botao(), Qt::LeftButton);
    EXPECT_EQ(click.count(), 1);
}

TEST_F(TickFixture, DisabledFaceTakesItsOwnColour)
{
    tick.setBackColor(0x00FFFFFF);
    tick.setBackColorDisable(0x00808080);
    EXPECT_EQ(tick.Botao()->faceColor(), QColor(255, 255, 255));
    tick.setEnabled(false);
    EXPECT_EQ(tick.Botao()->faceColor(), QColor(128, 128, 128));
    tick.setEnabled(true);
    EXPECT_EQ(tick.Botao()->faceColor(), QColor(255, 255, 255));
}

TEST_F(TickFixture, InnerButtonFillsTheControl)
{
    tick.resize(420, 120);
    EXPECT_EQ(tick.Botao()->geometry().size(), QSize(420, 120));
    // Border style 1 insets the inner button by one pixel on each side, so 420 by 120 becomes 418
    // by 118 with its origin at (1, 1).
    tick.setBorderStyle(1);
    EXPECT_EQ(tick.Botao()->mapTo(&tick, QPoint(0, 0)), QPoint(1, 1));
    EXPECT_EQ(tick.Botao()->size(), QSize(418, 118));
}

TEST_F(TickFixture, Screenshot)
{
    QWidget host;
    host.resize(760, 130);
    // Auto-fill paints the host's background, so the grabbed image has no unpainted pixels around
    // the two controls.
    host.setAutoFillBackground(true);
    auto *off = new MVVisto3D(&host);
    off->setGeometry(20, 20, 350, 90);
    off->setCaption(QStringLiteral("Concluir Encomenda"));
    auto *on = new MVVisto3D(&host);
    on->setGeometry(390, 20, 350, 90);
    on->setCaption(QStringLiteral("Concluir Encomenda"));
    on->setValue(1);
    host.show();
    EXPECT_TRUE(host.grab().save(QStringLiteral("/tmp/MVVisto3D.png")));
}

} // namespace
