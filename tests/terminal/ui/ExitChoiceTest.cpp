/*
 * Drives the exit dialog frmStop and the shutdown routine DesligaWindows against a recording power
 * service. PerguntaParagem shows the dialog modally, and PressWhenShown queues clicks that run
 * inside that modal loop. A RecordingSystemPower installed through SystemPower::Install records
 * every power request, while ScriptedPrompter supplies and records the confirmation answers. The
 * dialog tests check that only the shut-down button asks for confirmation and that the dialog
 * itself never requests a power change. The layout test checks the twip arithmetic, and the
 * parameterised and Shutdown tests map each mode to a SystemPower action and each failure status
 * to its message.
 */
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "platform/system/SystemPower.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/ui/frmStop.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Action = SystemPower::Action;
using Status = SystemPower::Result::Status;

// Presses the buttons of the dialog that PerguntaParagem is about to show, in order, once it
// is on screen.
void PressWhenShown(QList<int> buttons)
{
    // A zero-delay timer fires only once an event loop runs, and here that is first inside the
    // modal loop PerguntaParagem starts, so by then the dialog is the active modal widget.
    QTimer::singleShot(0, [buttons] {
        auto *dlg = qobject_cast<frmStop *>(QApplication::activeModalWidget());
        // A failed assertion returns from this lambda only, not from the test.
        ASSERT_NE(dlg, nullptr);
        for (int i : buttons)
            QTest::mouseClick(dlg->Botao(i), Qt::LeftButton);
    });
}

class ExitChoice : public ::testing::Test
{
protected:
    // Each test gets the recording service. TearDown uninstalls it, so tests outside this fixture
    // see no service.
    void SetUp() override { SystemPower::Install(&power); }
    void TearDown() override { SystemPower::Install(nullptr); }

    ScriptedPrompter prompter;
    RecordingSystemPower power;
};

TEST_F(ExitChoice, CancelAnswersZeroAndAsksNothing)
{
    // Button 0 is Cancelar: it answers 0, asks for no confirmation and makes no power request.
    PressWhenShown({0});
    EXPECT_EQ(PerguntaParagem(nullptr), 0);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_TRUE(power.requests.isEmpty());
}

TEST_F(ExitChoice, ReturnToTheSystemAnswersTwoWithoutConfirmation)
{
    PressWhenShown({2});
    EXPECT_EQ(PerguntaParagem(nullptr), 2);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_TRUE(power.requests.isEmpty());
}

TEST_F(ExitChoice, ShutDownConfirmedAnswersOne)
{
    // 6 is the Sim answer of the touch message box, so the shut-down is confirmed.
    prompter.touchAnswers = {6};
    PressWhenShown({1});
    EXPECT_EQ(PerguntaParagem(nullptr), 1);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].kind, QStringLiteral("TouchMessage"));
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("Confirma esta operação?"));
    // Code 4 is the yes/no flag of the touch message box.
    EXPECT_EQ(prompter.asked[0].code, 4);
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("Encerrar Sistema"));
    // The dialog only answers; the caller asks for the shutdown.
    EXPECT_TRUE(power.requests.isEmpty());
}

TEST_F(ExitChoice, ShutDownRefusedKeepsTheDialogOpenForAnotherChoice)
{
    // 7 is Não. The dialog is shown without a modal loop, so each click runs to completion before
    // the next check.
    prompter.touchAnswers = {7};
    frmStop dlg;
    dlg.show();
    QTest::mouseClick(dlg.Botao(1), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    // After a refusal Resposta still holds 1 while the dialog stays open, and the next choice
    // overwrites it.
    EXPECT_EQ(dlg.Resposta, 1);
    QTest::mouseClick(dlg.Botao(2), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Resposta, 2);
}

TEST_F(ExitChoice, EscapeAfterARefusedShutDownIsACancelNotAShutDown)
{
    prompter.touchAnswers = {7};
    // Both input events run in one callback, so Escape reaches the dialog while it is still open
    // after the refusal. The expected 0 shows that Escape does not return the leftover Resposta of
    // 1.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<frmStop *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->Botao(1), Qt::LeftButton);
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(PerguntaParagem(nullptr), 0);
}

TEST_F(ExitChoice, ButtonsAreStackedTopToBottomAndTheHoverBorderIsRed)
{
    frmStop dlg;
    dlg.Carregar();
    EXPECT_EQ(dlg.Botao(1)->text(), QStringLiteral("Encerrar Sistema"));
    EXPECT_EQ(dlg.Botao(2)->text(), QStringLiteral("Regressar ao Windows"));
    EXPECT_EQ(dlg.Botao(0)->text(), QStringLiteral("Cancelar operação"));
    EXPECT_LT(dlg.Botao(1)->y(), dlg.Botao(2)->y());
    EXPECT_LT(dlg.Botao(2)->y(), dlg.Botao(0)->y());
    // QRect::bottom is top + height - 1, so bottom + 1 equal to the next top means the buttons
    // touch with no gap.
    EXPECT_EQ(dlg.Botao(1)->geometry().bottom() + 1, dlg.Botao(2)->y());

    // Emitting the hover signals directly needs no real pointer over the button.
    emit dlg.Botao(2)->hoverEntered();
    EXPECT_TRUE(dlg.Botao(2)->borderVisible());
    EXPECT_EQ(dlg.Botao(2)->borderWidth(), 2);
    EXPECT_EQ(dlg.Botao(2)->borderColor(), QColor(255, 0, 0));
    emit dlg.Botao(2)->hoverLeft();
    EXPECT_FALSE(dlg.Botao(2)->borderVisible());
    EXPECT_EQ(dlg.Botao(2)->borderWidth(), 0);
}

TEST_F(ExitChoice, Screenshot)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    // The picture is taken only when a folder is given.
    if (folder.isEmpty())
        GTEST_SKIP() << "VORTA_SCREENSHOT_DIR not set";
    frmStop dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    emit dlg.Botao(2)->hoverEntered();
    // The short wait lets the hover border be painted before the grab.
    QTest::qWait(20);
    EXPECT_TRUE(dlg.grab().save(QDir(folder).filePath(QStringLiteral("frmStop.png"))));
}

TEST(ExitChoiceLayout, FrameCentredWithTheFractionDropped)
{
    // Each offset is the free space halved with the fraction dropped: (9000 - 6195) / 2 = 1402.5
    // gives 1402, and (6000 - 4005) / 2 = 997.5 gives 997. In the last case -195 / 2 = -97.5
    // becomes -97, so negative halves drop toward zero.
    EXPECT_EQ(frmStop::CentraMoldura(QSizeF(9000, 6000), QSizeF(6195, 4005)), QPointF(1402, 997));
    // 2.5 rounds to 2 (halves to even), halved: 1.
    EXPECT_EQ(frmStop::CentraMoldura(QSizeF(6197.5, 4008.5), QSizeF(6195, 4005)), QPointF(1, 2));
    // A dialog smaller than the frame puts it above and left of the corner.
    EXPECT_EQ(frmStop::CentraMoldura(QSizeF(6000, 4000), QSizeF(6195, 4005)), QPointF(-97, -2));
    // Button 1 sits on top, then 2, then 0. Each is ButtonHeight tall, and the three together fill
    // FrameHeight.
    EXPECT_EQ(frmStop::TopoBotao(1), 0);
    EXPECT_EQ(frmStop::TopoBotao(2), frmStop::ButtonHeight);
    EXPECT_EQ(frmStop::TopoBotao(0), 2 * frmStop::ButtonHeight);
    EXPECT_EQ(3 * frmStop::ButtonHeight, frmStop::FrameHeight);
}

// --- DesligaWindows with the fake power service --------------------------------------------

struct ModeCase
{
    const char *name;
    // mode is the integer handed to DesligaWindows, and action is the SystemPower action it must
    // request.
    qint32 mode;
    Action action;
};

// Gives gtest the case's name in failure messages instead of raw bytes.
void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShutdownMode : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(ShutdownMode, AsksTheSystemForTheActionOfTheMode)
{
    RecordingSystemPower power;
    SystemPower::Install(&power);
    QString message = QStringLiteral("untouched");
    // On success DesligaWindows returns true and leaves the message argument as it was.
    EXPECT_TRUE(DesligaWindows(GetParam().mode, message));
    EXPECT_EQ(message, QStringLiteral("untouched"));
    ASSERT_EQ(power.requests.size(), 1);
    EXPECT_EQ(power.requests[0], GetParam().action);
    SystemPower::Install(nullptr);
}

// Modes 3 and 4 both power off. 0 and the unlisted 9 both fall back to logging off.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShutdownMode,
    ::testing::Values(ModeCase {"LogOff", 1, Action::LogOff}, ModeCase {"Restart", 2, Action::Reboot},
                      ModeCase {"ShutDown", 3, Action::PowerOff}, ModeCase {"PowerOff", 4, Action::PowerOff},
                      ModeCase {"UnknownLogsOff", 9, Action::LogOff}, ModeCase {"ZeroLogsOff", 0, Action::LogOff}),
    [](const ::testing::TestParamInfo<ModeCase> &p) { return std::string(p.param.name); });

TEST(Shutdown, ARefusalComesBackAsTheSystemsText)
{
    RecordingSystemPower power;
    // A Refused status puts the service's text after a fixed prefix, with no space after the
    // colon.
    power.answer = {Status::Refused, QStringLiteral("Access denied")};
    SystemPower::Install(&power);
    QString message;
    EXPECT_FALSE(DesligaWindows(3, message));
    EXPECT_EQ(message, QStringLiteral("Falha oa desligar o sistema:Access denied"));
    SystemPower::Install(nullptr);
}

TEST(Shutdown, AnUnreachableServiceIsAGraveFailure)
{
    RecordingSystemPower power;
    // An Unavailable status gives the grave-failure prefix instead, with a space after the colon.
    power.answer = {Status::Unavailable, QStringLiteral("no bus")};
    SystemPower::Install(&power);
    QString message;
    EXPECT_FALSE(DesligaWindows(3, message));
    EXPECT_EQ(message, QStringLiteral("Falha grave: no bus"));
    SystemPower::Install(nullptr);
}

TEST(Shutdown, WithoutAServiceNothingIsSwitchedOff)
{
    // With no service installed the call fails with the grave prefix, and only the prefix is
    // checked.
    SystemPower::Install(nullptr);
    QString message;
    EXPECT_FALSE(DesligaWindows(3, message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Falha grave: "))) << message.toStdString();
}

} // namespace
