#include "QuitRequestReset.h"

#include "platform/system/QuitRequest.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// SIGTERM (how the system and a session's end stop the program), SIGINT and SIGHUP become a
// quit request with the plain exit value, which also ends the event loop that was running.
TEST(QuitRequest, SignalsBecomeAQuitRequestThatEndsTheRunningLoop)
{
    QuitRequest::InstallSignalHandlers();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_FALSE(QuitRequest::Requested());
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        // A loop that would otherwise run for ever.
        const int code = QCoreApplication::exec();
        EXPECT_TRUE(QuitRequest::Requested());
        EXPECT_EQ(code, QuitRequest::ExitCode);
        EXPECT_EQ(QuitRequest::RequestedExitCode(), QuitRequest::ExitCode);
        ResetQuitRequest();
    }
}

TEST(QuitRequest, TheFirstRequestSetsTheExitValue)
{
    QuitRequest::Request(1);
    QuitRequest::Request(0);
    EXPECT_EQ(QuitRequest::RequestedExitCode(), 1);
    ResetQuitRequest();
    EXPECT_FALSE(QuitRequest::Requested());
}

} // namespace
