#include "QtPrinters.h"
#include "TestPace.h"

#include "platform/system/Relaunch.h"
#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstance, SecondCopyIsRefusedAndBringsTheFirstForward)
{
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("vorta-test"), folder.path());
    ASSERT_TRUE(first.TryRun());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(QStringLiteral("vorta-test"), folder.path());
    EXPECT_FALSE(second.TryRun());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(second.ActivateRunning());
    EXPECT_TRUE(activated.wait(PacedMs(2000)));
    EXPECT_EQ(activated.count(), 1);
}

TEST(SingleInstance, OtherKeysAndAFinishedCopyDoNotBlock)
{
    QTemporaryDir folder;
    {
        SingleInstance first(QStringLiteral("a"), folder.path());
        ASSERT_TRUE(first.TryRun());
        SingleInstance other(QStringLiteral("b"), folder.path());
        EXPECT_TRUE(other.TryRun());
        EXPECT_FALSE(SingleInstance::WaitUntilFree(QStringLiteral("a"), folder.path(), 200));
    }
    EXPECT_TRUE(SingleInstance::WaitUntilFree(QStringLiteral("a"), folder.path(), 0));
    SingleInstance again(QStringLiteral("a"), folder.path());
    EXPECT_TRUE(again.TryRun());
}

TEST(SingleInstance, ActivationWithoutARunningCopyFailsQuickly)
{
    QTemporaryDir folder;
    SingleInstance alone(QStringLiteral("nobody"), folder.path());
    EXPECT_FALSE(alone.ActivateRunning(300));
}

TEST(SingleInstance, KeyIsPerExecutableAndProgramFolder)
{
    // Two stations on one machine run one executable with two program folders (the demo's
    // main and shipping terminals); each is its own copy. The same pair is one copy.
    const QString exe = QStringLiteral("/opt/plant A/vorta");
    const QString a = SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo"));
    EXPECT_EQ(a, SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/")));
    EXPECT_EQ(a, SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao/..")));
    EXPECT_NE(a, SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao")));
    EXPECT_NE(a, SingleInstance::KeyForExecutable(QStringLiteral("/opt/plant B/vorta"), QStringLiteral("/srv/demo")));
    EXPECT_TRUE(a.startsWith(QStringLiteral("vorta-")));
    EXPECT_FALSE(a.contains(QLatin1Char(' ')));
}

TEST(SingleInstance, TwoProgramFoldersRunSideBySideAndASecondStartInOneIsRefused)
{
    QTemporaryDir locks;
    const QString exe = QStringLiteral("/opt/vorta/vorta");
    SingleInstance main(SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo")), locks.path());
    ASSERT_TRUE(main.TryRun());
    SingleInstance shipping(SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao")), locks.path());
    EXPECT_TRUE(shipping.TryRun());
    SingleInstance again(SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao")), locks.path());
    EXPECT_FALSE(again.TryRun());
}

// --- Relaunch -------------------------------------------------------------------------------

TEST(Relaunch, FolderWithSpacesGivesAnArgumentListWithoutQuotes)
{
    const RelaunchCommand cmd = RelaunchCommandFor(QStringLiteral("/opt/Chão de Fábrica/bin/vorta"),
                                                   {QStringLiteral("--posto"), QStringLiteral("linha 2")});
    EXPECT_EQ(cmd.program, QStringLiteral("/opt/Chão de Fábrica/bin/CallMV"));
    EXPECT_EQ(cmd.arguments,
              (QStringList {QStringLiteral("/opt/Chão de Fábrica/bin/vorta"), QStringLiteral("--posto"),
                            QStringLiteral("linha 2")}));
}

TEST(Relaunch, NoArgumentsGiveOnlyTheExecutable)
{
    const RelaunchCommand cmd = RelaunchCommandFor(QStringLiteral("/opt/vorta/vorta"), {});
    EXPECT_EQ(cmd.arguments, QStringList {QStringLiteral("/opt/vorta/vorta")});
}

struct FakeRelaunch
{
    QStringList events;
    bool ended = true;
    bool starts = true;
    QString program;
    QStringList arguments;
    QStringList reports;

    RelaunchSeams seams()
    {
        RelaunchSeams s;
        s.waitForEnd = [this](const QString &exe) {
            events << QStringLiteral("wait ") + exe;
            return ended;
        };
        s.start = [this](const QString &p, const QStringList &args) {
            events << QStringLiteral("start ") + p;
            program = p;
            arguments = args;
            return starts;
        };
        s.report = [this](const QString &m) { reports << m; };
        return s;
    }
};

TEST(CallMV, WaitsForTheTerminalThenStartsItWithTheSameArguments)
{
    FakeRelaunch fake;
    const QStringList args {QStringLiteral("/opt/my plant/vorta"), QStringLiteral("a b"), QString()};
    EXPECT_EQ(RunRelaunch(args, fake.seams()), 0);
    EXPECT_EQ(fake.events,
              (QStringList {QStringLiteral("wait /opt/my plant/vorta"), QStringLiteral("start /opt/my plant/vorta")}));
    EXPECT_EQ(fake.arguments, (QStringList {QStringLiteral("a b"), QString()}));
    EXPECT_TRUE(fake.reports.isEmpty());
}

TEST(CallMV, TerminalStillRunningIsNotStartedTwice)
{
    FakeRelaunch fake;
    fake.ended = false;
    EXPECT_EQ(RunRelaunch({QStringLiteral("/opt/vorta/vorta")}, fake.seams()), 3);
    EXPECT_EQ(fake.events, QStringList {QStringLiteral("wait /opt/vorta/vorta")});
    EXPECT_EQ(fake.reports.size(), 1);
}

TEST(CallMV, FailedStartIsReported)
{
    FakeRelaunch fake;
    fake.starts = false;
    EXPECT_EQ(RunRelaunch({QStringLiteral("/opt/vorta/vorta")}, fake.seams()), 1);
    EXPECT_EQ(fake.reports.size(), 1);
}

TEST(CallMV, WithoutATerminalNothingHappens)
{
    FakeRelaunch fake;
    EXPECT_EQ(RunRelaunch({}, fake.seams()), 2);
    EXPECT_TRUE(fake.events.isEmpty());
}

TEST(CallMV, DefaultWaitFollowsTheTerminalsLock)
{
    // The real wait is on the terminal's single-instance lock: free once the copy is gone.
    QTemporaryDir folder;
    const QString exe = folder.filePath(QStringLiteral("vorta"));
    const QString key = SingleInstance::KeyForExecutable(exe, folder.path());
    auto running = std::make_unique<SingleInstance>(key, folder.path());
    ASSERT_TRUE(running->TryRun());
    EXPECT_FALSE(SingleInstance::WaitUntilFree(key, folder.path(), 150));
    running.reset();
    EXPECT_TRUE(SingleInstance::WaitUntilFree(key, folder.path(), 150));
}

} // namespace
