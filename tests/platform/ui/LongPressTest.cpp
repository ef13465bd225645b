/*
 * Tests RightClickOnLongPress. A left press held in place on a widget must reach it as a
 * right-button press at the finger's position, and the lift that follows is no click. A tap, or a
 * finger that moves away, stays as it was. RightPresses counts the right presses through an event
 * filter, and the hold interval from the style hints sets how long each test waits.
 */
#include "platform/ui/LongPress.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the right-button presses a widget receives, as the screens' handlers see them.
class RightPresses : public QObject
{
public:
    int count = 0;
    QPoint at;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::RightButton) {
                ++count;
                at = me->position().toPoint();
            }
        }
        // Returning false lets the press go on to the widget, so the filter only observes.
        return false;
    }
};

int Hold()
{
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}

class LongPress : public ::testing::Test
{
protected:
    LongPress()
    {
        button.resize(200, 80);
        button.show();
        button.installEventFilter(&right);
        RightClickOnLongPress(&button);
    }

    QPushButton button {QStringLiteral("Título")};
    RightPresses right;
    QSignalSpy clicks {&button, &QPushButton::clicked};
};

TEST_F(LongPress, AHeldFingerIsARightClickAndItsLiftIsNoClick)
{
    const QPoint at(30, 40);
    QTest::mousePress(&button, Qt::LeftButton, {}, at);
    // Waits up to five hold intervals for the synthesized right press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return right.count == 1; }, Hold() * 5));
    EXPECT_EQ(right.at, at) << "where the finger is";
    QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button.isDown()) << "the button came up";
    EXPECT_EQ(right.count, 1);
    // The next tap is an ordinary one again.
    QTest::mouseClick(&button, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LongPress, ATapStaysATap)
{
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 40));
    QTest::qWait(Hold() * 2);
    EXPECT_EQ(right.count, 0);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LongPress, AFingerThatMovesAwayIsNoRightClick)
{
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 40));
    // Moving four drag distances away must cancel the pending hold before it runs out.
    QTest::mouseMove(&button, QPoint(10 + 4 * QGuiApplication::styleHints()->startDragDistance(), 40));
    QTest::qWait(Hold() * 2);
    // x 190 is still inside the 200-wide button, so the release lands on it.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(190, 40));
    EXPECT_EQ(right.count, 0);
}

TEST(LongPressOnALabel, TheLiftReachesItThroughTheWindowAndStopsTheHold)
{
    // A label ignores the press, so the moves and the lift go to the window beneath it.
    QWidget window;
    window.resize(300, 200);
    // A plain QWidget ignores mouse presses, so it stands in for a label here.
    auto *label = new QWidget(&window);
    label->setGeometry(10, 10, 200, 50);
    RightPresses right;
    label->installEventFilter(&right);
    RightClickOnLongPress(label);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::qWait(Hold() * 2);
    EXPECT_EQ(right.count, 0) << "a short touch";

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return right.count == 1; }, Hold() * 5));
    // The lift ends the press, so no hold is left pending when the window goes.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(30, 30));
}

} // namespace
