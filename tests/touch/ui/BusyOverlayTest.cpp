/*
 * Tests the busy overlay MVFundoStar, first through its static geometry on twip values and then as
 * a live control. The star lines and the panel layout are checked as pure functions. A Host screen
 * with a table and the overlay laid over it then drives the control through its setters, its
 * ProgressSink callbacks and BusyScope. Further tests check that input sent while busy is dropped,
 * that nested scopes hold until the outer one ends, and that windows the work opens still take
 * touches. The last two tests have EsperaServidor raise an overlay while a Connection statement
 * runs and drop it on the next event-loop pass.
 */
#include "QtPrinters.h"
#include "TestPace.h"
#include "platform/ui/Twips.h"
#include "platform/db/Connection.h"
#include "touch/ui/EsperaServidor.h"
#include "touch/ui/MVFundoStar.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// --- Star geometry ------------------------------------------------------------------------------

struct StarCase
{
    // Printed as the generated test's name by the naming lambda of the instantiation.
    const char *name;
    // Control size in twips handed to StarLines.
    double width;
    double height;
    double sy; // spacing of lines 0..8 on the left edge
    double sx; // spacing of lines 9..15 on the top edge
};

// Parameterised fixture: each StarCase gives a control size and the spacings the lines must keep.
class StarLines : public ::testing::TestWithParam<StarCase>
{
};

TEST_P(StarLines, SpacingAndEndpoints)
{
    const StarCase c = GetParam();
    const auto lines = MVFundoStar::StarLines(c.width, c.height);
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[size_t(i)], QLineF(0, i * c.sy, c.width, c.height - i * c.sy));
    }
    for (int i = 9; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[size_t(i)], QLineF((i - 8) * c.sx, 0, c.width - (i - 8) * c.sx, c.height));
    }
    // Every line crosses the centre.
    for (const QLineF &l : lines)
        EXPECT_EQ(l.center(), QPointF(c.width / 2, c.height / 2));
}

// In these cases the size is rounded to whole twips, halves to even, and then divided by 8 with
// the remainder dropped. So 9013 gives 1126, 6007 gives 750, and a height of 7 gives 0, which puts
// every left-edge line on the diagonal.
INSTANTIATE_TEST_SUITE_P(MVFundoStar, StarLines,
                         ::testing::Values(StarCase {"Screen9000x6000", 9000, 6000, 750, 1125},
                                           StarCase {"UnevenSize", 9013, 6007, 750, 1126},
                                           StarCase {"LowerThanEightTwipsAllLeftLinesAreTheDiagonal", 9000, 7, 0, 1125},
                                           StarCase {"NarrowerThanEightTwipsAllTopLinesAreTheDiagonal", 7, 6000, 750,
                                                     0},
                                           StarCase {"HalfTwipRoundsUpToEven", 9000, 15.5, 2, 1125}, // 15.5 -> 16
                                           StarCase {"HalfTwipRoundsDownToEven", 9000, 14.5, 1, 1125}, // 14.5 -> 14
                                           StarCase {"JustUnderEightTwipsRoundsUp", 9000, 7.6, 1, 1125}, // 7.6 -> 8
                                           StarCase {"EmptyControl", 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<StarCase> &p) { return std::string(p.param.name); });

// --- Panel layout ---------------------------------------------------------------------------

MVFundoStar::PanelInput Panel(bool bar, bool barra, double width = 9000, double height = 6000, double label = 4000)
{
    // Defaults to a 9000 x 6000 twip control with a 4000-twip message width, so most tests vary
    // only the two bar flags.
    MVFundoStar::PanelInput in;
    in.width = width;
    in.height = height;
    in.labelWidth = label;
    in.barVisible = bar;
    in.barraVisible = barra;
    return in;
}

TEST(MVFundoStarPanel, BothBarsMakeAnEightHundredTenTwipPanelCentred)
{
    // The rows stack as 255 + 300 + 255 = 810 twips. The panel is centred at x = (9000 - 4000) / 2
    // = 2500 and y = (6000 - 810) / 2 = 2595.
    const auto l = MVFundoStar::LayoutPanel(Panel(true, true));
    EXPECT_EQ(l.bar, QRectF(0, 0, 4000, 255));
    EXPECT_EQ(l.label, QRectF(0, 255, 4000, 300));
    EXPECT_EQ(l.barra, QRectF(0, 555, 4000, 255));
    EXPECT_EQ(l.panel, QRectF(2500, (6000 - 810) / 2, 4000, 810));
}

TEST(MVFundoStarPanel, NoBarsLeaveExactlyTheMessageLine)
{
    // Only the 300-twip message row is left, so y = (6000 - 300) / 2 = 2850.
    const auto l = MVFundoStar::LayoutPanel(Panel(false, false));
    EXPECT_EQ(l.panel, QRectF(2500, 2850, 4000, 300));
    EXPECT_EQ(l.label.top(), 0);
    EXPECT_EQ(l.bar.top(), -255); // above the panel, out of sight
}

TEST(MVFundoStarPanel, WithoutTheTopBarTheMessageMovesToTheTop)
{
    // The bottom bar follows the message, giving a panel of 300 + 255 = 555 twips.
    const auto l = MVFundoStar::LayoutPanel(Panel(false, true));
    EXPECT_EQ(l.bar.top(), -255);
    EXPECT_EQ(l.label, QRectF(0, 0, 4000, 300));
    EXPECT_EQ(l.barra, QRectF(0, 300, 4000, 255));
    EXPECT_EQ(l.panel.height(), 555);
}

TEST(MVFundoStarPanel, CentringRoundsToWholeTwipsThenHalvesTowardZero)
{
    // 9001.5 - 4000 = 5001.5 -> 5002 -> 2501; 6000.5 - 555 = 5445.5 -> 5446 -> 2723.
    auto l = MVFundoStar::LayoutPanel(Panel(false, true, 9001.5, 6000.5));
    EXPECT_EQ(l.panel.topLeft(), QPointF(2501, 2723));
    // A control smaller than the panel: the panel overhangs on both sides alike.
    l = MVFundoStar::LayoutPanel(Panel(true, true, 3001, 500));
    // Across, 3001 - 4000 = -999, which halves toward zero to -499. Down, 500 - 810 = -310, which
    // gives -155.
    EXPECT_EQ(l.panel.topLeft(), QPointF(-499, -155));
}

// --- The control --------------------------------------------------------------------------------

// A screen with a grid and the overlay laid over it, as the work screens place it.
struct Host
{
    // Sizes the screen to 9000 x 6000 twips in pixels and lays the grid and the overlay over all
    // of it. It then waits until the window is exposed, so geometry, paint and grab checks see a
    // real window.
    Host()
    {
        screen.resize(Twips::ToPixels(QSizeF(9000, 6000)));
        grid = new QTableWidget(8, 4, &screen);
        grid->setGeometry(screen.rect());
        overlay = new MVFundoStar(&screen);
        overlay->setGeometry(screen.rect());
        // The default message width for every Host; single tests override it.
        overlay->setMensagemWidth(6000);
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }
    QWidget screen;
    QTableWidget *grid;
    MVFundoStar *overlay;
};

TEST(MVFundoStar, HiddenPanelMovesNothingUntilShownThenLaysOutAtOnce)
{
    // While the panel is hidden, the setters only record their values. Making the message visible
    // applies them all at once.
    Host h;
    MVFundoStar &o = *h.overlay;
    const QRect before = o.frBase()->geometry();
    o.setMensagem(QStringLiteral("REGISTAR"));
    o.setMensagemWidth(3000);
    o.setBarVisible(true);
    o.setBarraVisible(false);
    EXPECT_EQ(o.frBase()->geometry(), before);
    EXPECT_FALSE(o.frBase()->isVisible());

    o.setMensagemVisible(true);
    EXPECT_TRUE(o.frBase()->isVisible());
    const auto l = o.CurrentPanel();
    // The top bar is on and the bottom bar is off, so the panel is 255 + 300 = 555 tall and (9000
    // - 3000) / 2 = 3000 across.
    EXPECT_EQ(l.panel, QRectF(3000, (6000 - 555) / 2 /* 2722.5 -> 2722 */, 3000, 555));
    EXPECT_EQ(o.frBase()->geometry(), Twips::ToPixels(l.panel));
    EXPECT_EQ(o.Bar()->geometry(), Twips::ToPixels(QRectF(0, 0, 3000, 255)));
    EXPECT_TRUE(o.Bar()->isVisible());
    EXPECT_FALSE(o.Barra()->isVisible());
}

TEST(MVFundoStar, ALargerMessageFontKeepsItsWholeLine)
{
    Host h;
    QFont f = h.overlay->MensagemFont();
    f.setPointSize(28);
    h.overlay->setMensagemFont(f);
    // A 28-point font must raise the message row above LabelHeight so that its full line height
    // fits.
    h.overlay->setMensagemVisible(true);
    EXPECT_GE(h.overlay->Label1()->height(), QFontMetrics(f).height());
    EXPECT_GT(h.overlay->CurrentPanel().label.height(), MVFundoStar::LabelHeight);
}

TEST(MVFundoStar, SingleRegistrationStepsTheBottomBarToItsMaximum)
{
    Host h;
    MVFundoStar &o = *h.overlay;
    // The overlay is driven through its ProgressSink interface, as the work reports to it.
    ProgressSink &sink = o;
    // With every flag false, OnComeca still brings up the message and the bottom bar. Each
    // OnExecute then sets the message and steps the bar by one, so five steps end at 5 of 5.
    o.BeginBusy(false, false, false);
    sink.OnComeca(5);
    EXPECT_TRUE(o.MensagemVisible());
    EXPECT_TRUE(o.BarraVisible());
    EXPECT_FALSE(o.BarVisible());
    const QStringList steps {"Ler ordem", "Consumos", "Stock", "Documento", "Fecho"};
    for (const QString &s : steps)
        sink.OnExecute(s);
    EXPECT_EQ(o.Mensagem(), QStringLiteral("Fecho"));
    EXPECT_EQ(o.BarraValor(), 5);
    EXPECT_EQ(o.BarraMaximo(), 5);
    EXPECT_EQ(o.Barra()->value(), 5);
    EXPECT_EQ(o.Barra()->maximum(), 5);
    EXPECT_EQ(o.Label1()->geometry().top(), 0); // no top bar: the message heads the panel
    o.EndBusy();
    // EndBusy hides the whole overlay, not just the panel.
    EXPECT_FALSE(o.isVisible());
}

TEST(MVFundoStar, BatchCountsItemsOnTopAndRestartsTheBottomBarForEachItem)
{
    Host h;
    MVFundoStar &o = *h.overlay;
    ProgressSink &sink = o;
    // All three flags are set. The scope ends at the end of the test, after the checks below.
    BusyScope busy(o, true, true, true);
    // OnGroupBegin sets the top bar's maximum and each OnGroupDo steps it. Each OnComeca resets
    // the bottom bar to 0 for the next item.
    sink.OnGroupBegin(3);
    for (int item = 1; item <= 3; ++item) {
        sink.OnGroupDo(QStringLiteral("Ordem %1").arg(item));
        EXPECT_EQ(o.BarValor(), item);
        sink.OnComeca(5);
        EXPECT_EQ(o.BarraValor(), 0);
        EXPECT_EQ(o.Barra()->value(), 0);
        for (int s = 0; s < 5; ++s)
            sink.OnExecute(QStringLiteral("Passo %1").arg(s));
        EXPECT_EQ(o.Barra()->value(), 5);
    }
    EXPECT_EQ(o.Bar()->value(), 3);
    EXPECT_EQ(o.Bar()->maximum(), 3);
    EXPECT_TRUE(o.Bar()->isVisible());
    // Both bars are shown, so the panel is 255 + 300 + 255 = 810 twips tall.
    EXPECT_EQ(o.CurrentPanel().panel.height(), 810);

    // A smaller maximum after a full bar: the value is reset first, so the bar stays valid.
    sink.OnComeca(2);
    sink.OnExecute(QStringLiteral("x"));
    EXPECT_EQ(o.Barra()->maximum(), 2);
    // After maximum 2 and one step, the bar reads 1 of 2.
    EXPECT_EQ(o.Barra()->value(), 1);
}

// Counts paint events of one widget.
class PaintCounter : public QObject
{
public:
    // Paint events seen since the filter was installed.
    int count = 0;
    // Returns false so the widget still receives and paints each event it counts.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

TEST(MVFundoStar, MessageAndRefreshPaintBeforeReturningWithoutTheEventLoop)
{
    Host h;
    MVFundoStar &o = *h.overlay;
    o.setMensagemVisible(true);
    // Flushes the paints from showing the panel, so the counters below see only what the setters
    // cause.
    QCoreApplication::processEvents();
    PaintCounter label, whole, barra;
    o.Label1()->installEventFilter(&label);
    o.installEventFilter(&whole);
    o.Barra()->installEventFilter(&barra);

    // Each check runs straight after the call, with no processEvents between them, so the paint
    // must happen inside the setter or Refresh itself.
    o.setMensagem(QStringLiteral("A registar"));
    EXPECT_GE(label.count, 1);
    o.setBarraValor(1);
    EXPECT_GE(barra.count, 1);
    o.Refresh();
    EXPECT_GE(whole.count, 1);
}

TEST(MVFundoStar, AnimationBlanksOneLineAtATimeAroundTheStar)
{
    // Neither parented nor shown: the animation state is checked without a window.
    MVFundoStar o;
    o.AnimationTick();
    EXPECT_FALSE(o.LineVisible(0));
    for (int i = 1; i < 16; ++i)
        EXPECT_TRUE(o.LineVisible(i)) << i;
    for (int t = 1; t < 16; ++t)
        o.AnimationTick();
    EXPECT_FALSE(o.LineVisible(15));
    EXPECT_TRUE(o.LineVisible(14));
    o.AnimationTick(); // a full turn: back to line 0
    EXPECT_FALSE(o.LineVisible(0));
    EXPECT_TRUE(o.LineVisible(15));
    int shown = 0;
    for (int i = 0; i < 16; ++i)
        shown += o.LineVisible(i) ? 1 : 0;
    EXPECT_EQ(shown, 15);
}

TEST(MVFundoStar, TimerRunsOnlyWithEffectAndAPositiveInterval)
{
    MVFundoStar o;
    o.setEfeito(true);
    // The interval starts at 0, and the effect alone does not start the timer.
    EXPECT_FALSE(o.AnimationRunning()); // interval 0
    o.setIntervalo(40);
    EXPECT_TRUE(o.AnimationRunning());
    const auto hidden = [&o] {
        int n = 0;
        for (int i = 0; i < 16; ++i)
            n += o.LineVisible(i) ? 0 : 1;
        return n;
    };
    // A few steps of the animation, each hiding the next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hidden() > 0; }, PacedMs(5000))) << "the animation never stepped";
    // Lets a few more ticks run before the effect is switched off.
    QTest::qWait(100);
    o.setEfeito(false);
    EXPECT_FALSE(o.AnimationRunning());
    EXPECT_EQ(hidden(), 1); // switching off leaves the lines as they are
}

TEST(MVFundoStar, SettersNotifyTheHost)
{
    MVFundoStar o;
    // Each setter emits PropertyChanged once, carrying the property's name, in call order.
    QSignalSpy spy(&o, &MVFundoStar::PropertyChanged);
    o.setBorderColor(0x000000FF);
    o.setBarraValor(3);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("BorderColor"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("BarraValor"));
}

TEST(MVFundoStar, TouchesMadeWhileBusyAreDroppedNotRunAfterwards)
{
    Host h;
    auto *button = new QPushButton(QStringLiteral("Registar"), &h.screen);
    button->setGeometry(10, 10, 120, 60);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    {
        // The scope ends at the closing brace, before the posted events are delivered.
        BusyScope busy(*h.overlay, false, true, true);
        EXPECT_TRUE(h.overlay->IsBusy());
        // The operator taps while the work holds the thread: the touch waits in the queue.
        const QPointF at(20, 20);
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    // The press and release arrive only now, after the scope has ended, and still give no click.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(h.overlay->isVisible());
    // A click made after the busy time reaches the button.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1); // input flows again
}

TEST(MVFundoStar, NestedBusyScopesHoldUntilTheOuterEnds)
{
    Host h;
    auto *button = new QPushButton(QStringLiteral("OK"), &h.screen);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    BusyScope outer(*h.overlay, false, true, true);
    {
        // Ending the inner scope leaves the overlay up and input held, because the outer scope is
        // still running.
        BusyScope inner(*h.overlay, true, true, true);
    }
    EXPECT_TRUE(h.overlay->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
}

// The work asks a question in a window of its own (the authorisation, the number pad): the
// operator answers it while the busy screen behind stays held. Held application-wide, the
// question took no touch and the terminal waited for ever.
TEST(MVFundoStar, AWindowTheWorkOpensTakesInputWhileTheBusyScreenStaysHeld)
{
    Host h;
    auto *behind = new QPushButton(QStringLiteral("Registar"), &h.screen);
    behind->show();
    QSignalSpy behindClicked(behind, &QPushButton::clicked);
    BusyScope busy(*h.overlay, false, true, true);
    // The dialog is parented to the held screen but is its own window. Its button must take the
    // click, while the button on the screen behind stays held.
    QDialog question(&h.screen);
    auto *confirm = new QPushButton(QStringLiteral("Confirmar"), &question);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    QSignalSpy confirmed(confirm, &QPushButton::clicked);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(confirmed.count(), 1);
    QTest::mouseClick(behind, Qt::LeftButton);
    EXPECT_EQ(behindClicked.count(), 0);
}

// The work asks a question over the busy screen (the authorisation, a message box): the
// operator must see the list he answers about, so the overlay steps aside while the
// question is up and covers the list again once it is answered and the work goes on.
TEST(MVFundoStar, TheListBehindAQuestionStaysInSight)
{
    Host h;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            h.grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("Móveis %1-%2").arg(r).arg(c)));
    // Hides the overlay so the grab records the bare list as the reference picture.
    h.overlay->hide();
    const QImage list = h.screen.grab().toImage();
    BusyScope busy(*h.overlay, true, true, true);
    ASSERT_NE(h.screen.grab().toImage(), list) << "the overlay covers the list while the work runs";
    QDialog question(&h.screen);
    question.resize(200, 100);
    QImage behind;
    // exec runs its own event loop. This single shot fires inside it, grabs the screen while the
    // question is up, and then accepts the question so exec returns.
    QTimer::singleShot(0, &question, [&] {
        behind = h.screen.grab().toImage();
        question.accept();
    });
    question.exec();
    EXPECT_EQ(behind, list) << "the list shows whole beneath the question";
    // With the question answered and the scope still running, the overlay covers the list again.
    EXPECT_NE(h.screen.grab().toImage(), list) << "the overlay is back once the question is answered";
}

TEST(MVFundoStar, Screenshot)
{
    Host h;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            h.grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("OF%1-%2").arg(2400 + r).arg(c + 1)));
    MVFundoStar &o = *h.overlay;
    // Sets up a sample busy state: item 2 of 4, step 3 of 5, two animation ticks. The picture is
    // saved for a person to look at; the only check is that the save succeeds.
    o.setBackStyle(0);
    o.setBorderColor(qint32(0x80000008));
    o.setBorderWidth(2);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(Twips::FontPoints(9.75));
    f.setBold(true);
    o.setMensagemFont(f);
    o.setMensagem(QStringLiteral("PROCESSAR DADOS"));
    o.BeginBusy(true, true, true);
    o.OnGroupBegin(4);
    o.OnGroupDo(QStringLiteral("Ordem 2401"));
    o.OnGroupDo(QStringLiteral("Ordem 2402"));
    o.OnComeca(5);
    o.OnExecute(QStringLiteral("Registar consumos"));
    o.OnExecute(QStringLiteral("Registar consumos"));
    o.OnExecute(QStringLiteral("Movimentar stock"));
    o.AnimationTick();
    o.AnimationTick();
    EXPECT_TRUE(h.screen.grab().save(QStringLiteral("/tmp/MVFundoStar.png")));
    o.EndBusy();
}

} // namespace

// --- Waiting on the database ----------------------------------------------------------------------

namespace {

// The overlay covers the screen in front while a statement runs on its thread, and is gone
// as soon as the event loop runs again.
TEST(ServerWait, OverlayShowsWhileAStatementRunsAndGoesWithTheNextEventLoopPass)
{
    QWidget screen;
    // The overlay is expected on the window in front, so one is shown first for it to cover.
    screen.setWindowModality(Qt::ApplicationModal);
    screen.resize(640, 480);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    EsperaServidor espera;
    // Routes the Connection's activity reports to espera. It is set back to nullptr at the end so
    // later tests run without it.
    Connection::SetActivity(&espera);
    Connection cn(QStringLiteral("Driver=SQLite3;Database=:memory:"));
    cn.Open();
    // Opening is waiting on the database too: the overlay of that burst stands.
    ASSERT_NE(espera.Overlay(), nullptr);
    MVFundoStar *overlay = espera.Overlay();
    EXPECT_EQ(overlay->parentWidget(), &screen);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), screen.rect());
    EXPECT_EQ(overlay->Mensagem(), EsperaServidor::Texto());
    // A statement inside the same burst reuses the overlay that opening raised.
    EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    EXPECT_EQ(espera.Overlay(), overlay) << "one overlay for the whole burst";

    // One event-loop pass ends the burst and removes its overlay.
    QCoreApplication::processEvents();
    EXPECT_EQ(espera.Overlay(), nullptr);
    // The next burst gets its own.
    cn.Scalar(QStringLiteral("SELECT 2"));
    EXPECT_NE(espera.Overlay(), nullptr);
    Connection::SetActivity(nullptr);
    cn.Close();
}

TEST(ServerWait, NothingIsShownWithoutAWindow)
{
    // With no window shown there is nothing to cover, so statements run without any overlay being
    // made.
    EsperaServidor espera;
    Connection::SetActivity(&espera);
    Connection cn(QStringLiteral("Driver=SQLite3;Database=:memory:"));
    cn.Open();
    EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    EXPECT_EQ(espera.Overlay(), nullptr);
    Connection::SetActivity(nullptr);
}

} // namespace
