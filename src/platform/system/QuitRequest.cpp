/*
 * Records the first quit request and its exit code in process-wide state, and turns termination
 * signals into requests through a pipe. The handler only writes a byte; a notifier on the read end
 * calls Request from the event loop.
 */
#include "QuitRequest.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace QuitRequest {

namespace {

bool g_requested = false;
int g_exitCode = ExitCode;
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int)
{
    const char byte = 1;
    // Nothing to do when the pipe is full: a request is already waiting in it.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void Request(int exitCode)
{
    if (!g_requested) {
        g_requested = true;
        g_exitCode = exitCode;
    }
    // Runs on every request, so loops entered after the first request still return, with the first
    // code.
    QCoreApplication::exit(g_exitCode);
}

bool Requested()
{
    return g_requested;
}

int RequestedExitCode()
{
    return g_exitCode;
}

void InstallSignalHandlers()
{
    if (g_pipe[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        // Drains every waiting byte, so several signals make one request.
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        Request(ExitCode);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by a signal resume.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void Reset()
{
    g_requested = false;
    g_exitCode = ExitCode;
}

} // namespace QuitRequest
