/*
 * Unit and UI tests for two touch date dialogs. The frmVerMes tests cover its month-stepping
 * helper, with day clamping and range limits, and its button layout, OK, Cancel and Escape, and
 * reuse. The frmDataToutch tests cover its layout, and how its date field, calendar button and
 * OK/Cancel buttons decide the date written back. Modal tests schedule their actions with
 * WhenShown before calling exec() or OpenForm(), because those calls block until the dialog
 * closes. Each test builds its own dialog, so no state carries between tests.
 */
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/ui/frmDataToutch.h"
#include "touch/ui/frmVerMes.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// --- Month stepping -----------------------------------------------------------------------------

struct StepCase
{
    // Used as the generated test-name suffix, so each name must be unique and a valid identifier.
    const char *name;
    QDate from;
    // Passed straight to StepMonth; the cases use only -1 (back) and +1 (forward).
    int direction;
    QDate expected;
};

class MonthStep : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(MonthStep, KeepsTheDayOrTakesTheMonthsLastDay)
{
    // When the day does not exist in the target month, the expected result is that month's last
    // day, e.g. 2024-03-31 stepped -1 gives 2024-02-29 because 2024 is a leap year.
    const StepCase c = GetParam();
    EXPECT_EQ(frmVerMes::StepMonth(c.from, c.direction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    frmVerMes, MonthStep,
    ::testing::Values(StepCase {"March31BackInLeapYear", QDate(2024, 3, 31), -1, QDate(2024, 2, 29)},
                      StepCase {"March31BackInCommonYear", QDate(2023, 3, 31), -1, QDate(2023, 2, 28)},
                      StepCase {"May31Forward", QDate(2024, 5, 31), +1, QDate(2024, 6, 30)},
                      StepCase {"January30ForwardLeap", QDate(2024, 1, 30), +1, QDate(2024, 2, 29)},
                      StepCase {"January30ForwardCommon", QDate(2023, 1, 30), +1, QDate(2023, 2, 28)},
                      StepCase {"December31ForwardIntoNextYear", QDate(2023, 12, 31), +1, QDate(2024, 1, 31)},
                      StepCase {"December15Forward", QDate(2023, 12, 15), +1, QDate(2024, 1, 15)},
                      StepCase {"January1BackIntoPreviousYear", QDate(2024, 1, 1), -1, QDate(2023, 12, 1)},
                      StepCase {"August31Back", QDate(2024, 8, 31), -1, QDate(2024, 7, 31)},
                      StepCase {"InvalidDateStaysInvalid", QDate(), +1, QDate()}),
    [](const ::testing::TestParamInfo<StepCase> &p) { return std::string(p.param.name); });

// With min/max given, a step whose result would fall outside them must return the input unchanged
// rather than clamp it to the limit.
TEST(MonthStepLimits, StepPastTheCalendarsRangeLeavesTheDate)
{
    const QDate min(2020, 1, 10), max(2024, 12, 31);
    // 2024-12-15 +1 would be 2025-01-15, past max, so the date stays.
    EXPECT_EQ(frmVerMes::StepMonth(QDate(2024, 12, 15), +1, min, max), QDate(2024, 12, 15));
    // 2020-02-05 -1 would be 2020-01-05, before min 2020-01-10, so the date stays.
    EXPECT_EQ(frmVerMes::StepMonth(QDate(2020, 2, 5), -1, min, max), QDate(2020, 2, 5));
    // 2020-01-15 is on or after min, so this step is allowed.
    EXPECT_EQ(frmVerMes::StepMonth(QDate(2020, 2, 15), -1, min, max), QDate(2020, 1, 15));
}

// --- frmVerMes -----------------------------------------------------------------------------------

// Runs `act` once the modal dialog is up, so that a test can drive exec().
void WhenShown(QWidget *dialog, std::function<void()> act)
{
    // A zero-delay timer fires only once the event loop runs, which here is the dialog's own
    // exec() loop. Using the dialog as context drops the callback if the dialog is destroyed
    // first.
    QTimer::singleShot(0, dialog, [dialog, act] {
        // A failed wait is recorded, but act still runs so the dialog can be closed and exec()
        // returns.
        if (!QTest::qWaitForWindowExposed(dialog))
            ADD_FAILURE() << "dialog not shown";
        act();
    });
}

TEST(frmVerMes, ShowsTheCallersDateAndStepsWithTheArrowButtons)
{
    frmVerMes f;
    f.CurrentDate = QDate(2024, 3, 31);
    WhenShown(&f, [&] {
        EXPECT_EQ(f.VerMes()->selectedDate(), QDate(2024, 3, 31));
        // The week starts on Monday, whatever the names' locale would start it on.
        EXPECT_EQ(f.VerMes()->firstDayOfWeek(), Qt::Monday);
        // Each step starts from the currently selected date, not the caller's original: 03-31 -1
        // gives 02-29, then +1 twice gives 03-29 and 04-29. The 31st is not restored.
        f.BtMes(0)->click();
        EXPECT_EQ(f.VerMes()->selectedDate(), QDate(2024, 2, 29));
        EXPECT_EQ(f.VerMes()->monthShown(), 2);
        f.BtMes(1)->click();
        f.BtMes(1)->click();
        EXPECT_EQ(f.VerMes()->selectedDate(), QDate(2024, 4, 29));
        f.OkButton()->click();
    });
    f.OpenForm(nullptr);
    EXPECT_TRUE(f.bOk);
    EXPECT_EQ(f.CurrentDate, QDate(2024, 4, 29));
}

TEST(frmVerMes, TappingADayKeepsTheDialogOpenOnlyOkReturnsIt)
{
    frmVerMes f;
    f.CurrentDate = QDate(2024, 6, 10);
    WhenShown(&f, [&] {
        f.VerMes()->setSelectedDate(QDate(2024, 6, 21));
        // setSelectedDate does not emit clicked, so the tap is simulated by emitting the signal
        // directly. processEvents lets any queued reaction run before visibility and focus are
        // checked.
        emit f.VerMes()->clicked(QDate(2024, 6, 21));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.OkButton()->hasFocus());
        f.OkButton()->click();
    });
    f.OpenForm(nullptr);
    EXPECT_TRUE(f.bOk);
    EXPECT_EQ(f.CurrentDate, QDate(2024, 6, 21));
}

TEST(frmVerMes, CancelLeavesTheCallersDate)
{
    frmVerMes f;
    // Starting from true proves that Cancel actively sets bOk to false rather than leaving it as
    // it was.
    f.bOk = true; // a previous showing ended with OK
    f.CurrentDate = QDate(2024, 6, 10);
    WhenShown(&f, [&] {
        f.BtMes(1)->click();
        f.CancelButton()->click();
    });
    f.OpenForm(nullptr);
    EXPECT_FALSE(f.bOk);
    EXPECT_EQ(f.CurrentDate, QDate(2024, 6, 10));
}

TEST(frmVerMes, EscapeCountsAsCancel)
{
    frmVerMes f;
    f.bOk = true;
    f.CurrentDate = QDate(2024, 6, 10);
    WhenShown(&f, [&] { QTest::keyClick(&f, Qt::Key_Escape); });
    f.OpenForm(nullptr);
    EXPECT_FALSE(f.bOk);
    EXPECT_FALSE(f.isVisible());
}

TEST(frmVerMes, AReusedInstanceShowsEachNewDate)
{
    frmVerMes f;
    f.CurrentDate = QDate(2024, 6, 10);
    WhenShown(&f, [&] { f.OkButton()->click(); });
    // exec() is called directly instead of OpenForm(), so the second showing must refresh the
    // calendar from CurrentDate on its own.
    f.exec();
    f.CurrentDate = QDate(2022, 11, 3);
    WhenShown(&f, [&] {
        EXPECT_EQ(f.VerMes()->selectedDate(), QDate(2022, 11, 3));
        f.OkButton()->click();
    });
    f.exec();
    EXPECT_EQ(f.CurrentDate, QDate(2022, 11, 3));
}

TEST(frmVerMes, ArrowButtonsLieOverTheCalendarsTitleRow)
{
    // The rectangle helpers are static, so the layout is checked without building a dialog.
    const QRectF cal = frmVerMes::VerMesRect();
    for (int i = 0; i < 2; ++i) {
        const QRectF b = frmVerMes::BtMesRect(i);
        EXPECT_TRUE(cal.contains(b)) << i;
        // Only the arrow buttons' vertical position is bounded, against a fixed offset from the
        // calendar's top.
        EXPECT_LT(b.bottom(), cal.top() + 1100) << i;
    }
    EXPECT_LT(frmVerMes::BtMesRect(0).right(), frmVerMes::BtMesRect(1).left());
    const QRectF client(0, 0, frmVerMes::ClientWidth, frmVerMes::ClientHeight);
    EXPECT_TRUE(client.contains(frmVerMes::OkButtonRect()));
    EXPECT_TRUE(client.contains(frmVerMes::CancelButtonRect()));
    EXPECT_FALSE(frmVerMes::OkButtonRect().intersects(frmVerMes::CancelButtonRect()));
}

TEST(frmVerMes, Screenshot)
{
    frmVerMes f;
    f.CurrentDate = QDate(2024, 3, 14);
    f.MostraData();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The saved image is only checked to have been written; its content is not compared.
    EXPECT_TRUE(f.grab().save(QStringLiteral("/tmp/frmVerMes.png")));
    // show() was used instead of exec(), so reject() just hides the dialog.
    f.reject();
}

// --- frmDataToutch -------------------------------------------------------------------------------

TEST(frmDataToutch, ArrangementFitsTouchSizedButtonsWithoutOverlap)
{
    // Each of the 10 unordered pairs of the five parts is checked once, because j starts after i.
    const auto a = frmDataToutch::Arrange();
    const QRectF client(QPointF(0, 0), a.client);
    const QRectF parts[] = {a.titulo, a.frData, a.btData, a.botao[0], a.botao[1]};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(client.contains(parts[i])) << i;
        for (int j = i + 1; j < 5; ++j)
            EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " " << j;
    }
    for (const QRectF &b : {a.btData, a.botao[0], a.botao[1]})
        EXPECT_GE(b.height(), 825);
}

TEST(frmDataToutch, OkReturnsTheDateChosenOnTheCalendar)
{
    ScriptedPrompter prompter;
    // One answer is queued, and the single btData click is expected to use it.
    prompter.dateAnswers.push_back({true, QDate(2024, 7, 2)});
    frmDataToutch f;
    f.DataIndicada = QDate(2024, 6, 28);
    WhenShown(&f, [&] {
        EXPECT_EQ(f.EcrData()->date(), QDate(2024, 6, 28));
        f.btData()->click();
        EXPECT_EQ(f.EcrData()->date(), QDate(2024, 7, 2));
        f.Botao(0)->click();
    });
    f.exec();
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.DataIndicada, QDate(2024, 7, 2));
    ASSERT_EQ(prompter.Count(QStringLiteral("AskMonthDate")), 1);
    // The prompter's message is expected to be the field's date, in ISO form, at the time the
    // button is pressed.
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("2024-06-28")); // the calendar opened on the field's date
}

TEST(frmDataToutch, CancelAfterChoosingADateKeepsTheCallersDate)
{
    ScriptedPrompter prompter;
    // The calendar answer changes only the field. The dialog's result is set only by the closing
    // button.
    prompter.dateAnswers.push_back({true, QDate(2024, 7, 2)});
    frmDataToutch f;
    f.Ok = true;
    f.DataIndicada = QDate(2024, 6, 28);
    WhenShown(&f, [&] {
        f.btData()->click();
        f.Botao(1)->click();
    });
    f.exec();
    EXPECT_FALSE(f.Ok);
    EXPECT_EQ(f.DataIndicada, QDate(2024, 6, 28));
}

TEST(frmDataToutch, CalendarCancelledLeavesTheField)
{
    ScriptedPrompter prompter;
    // The answer is declined, so its date must be ignored even though it is valid.
    prompter.dateAnswers.push_back({false, QDate(2030, 1, 1)});
    frmDataToutch f;
    f.DataIndicada = QDate(2024, 6, 28);
    WhenShown(&f, [&] {
        f.btData()->click();
        EXPECT_EQ(f.EcrData()->date(), QDate(2024, 6, 28));
        f.Botao(0)->click();
    });
    f.exec();
    EXPECT_TRUE(f.Ok);
    EXPECT_EQ(f.DataIndicada, QDate(2024, 6, 28));
}

TEST(frmDataToutch, FieldTakesNoTyping)
{
    frmDataToutch f;
    f.DataIndicada = QDate(2024, 6, 28);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // If these digits were taken as typing, they would change the date. The field must keep
    // 2024-06-28.
    QTest::keyClicks(f.EcrData(), QStringLiteral("01012020"));
    EXPECT_EQ(f.EcrData()->date(), QDate(2024, 6, 28));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.grab().save(QStringLiteral("/tmp/frmDataToutch.png")));
    f.reject();
}

} // namespace
