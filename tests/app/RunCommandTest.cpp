#include "QtPrinters.h"
#include "TestPace.h"

#include "admin/AdminTool.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The README's run command without a display: the terminal starts on the demo plant, saves
// its screenshot and ends by itself with exit value 0. A program that kept running (the
// screenshot's quit not ending the main loop) is stopped after a generous bound and fails.
TEST(RunCommand, TheTerminalEndsByItselfAfterItsScreenshot)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QStringList out;
    AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { out << s; });
    ASSERT_EQ(tool.Run({QStringLiteral("init-demo"), home.path()}), 0) << out.join(u'\n').toStdString();
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString shot = home.filePath(QStringLiteral("screenshot.png"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORTA_HOME"), home.path());
    env.insert(QStringLiteral("VORTA_SCREENSHOT"), shot);
    env.insert(QStringLiteral("VORTA_SCREENSHOT_DELAY"), QStringLiteral("3000"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own single-instance lock, away from any terminal running on this machine.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess terminal;
    terminal.setProcessEnvironment(env);
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    terminal.start(QStringLiteral(VORTA_PROGRAM), {});
    ASSERT_TRUE(terminal.waitForStarted(PacedMs(30000))) << terminal.errorString().toStdString();
    const bool ended = terminal.waitForFinished(PacedMs(180000));
    if (!ended) {
        terminal.kill();
        terminal.waitForFinished(PacedMs(30000));
    }
    const std::string output = terminal.readAll().toStdString();
    ASSERT_TRUE(ended) << "the terminal kept running after its screenshot\n" << output;
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(terminal.exitCode(), 0) << output;
    EXPECT_TRUE(QFileInfo::exists(shot)) << output;
}

} // namespace
