#pragma once

// A request that the program end: the main window closed by the operator or the window
// system, SIGTERM, SIGINT or SIGHUP (which is how a session's end reaches the program), or
// the run command's screenshot. The program runs its screens as nested modal loops, so a
// request both records itself here and makes every running event loop return
// (QCoreApplication::exit); the main loop then ends instead of reading a screen that never
// answered. Once requested, the request stands until the process ends (Reset is for tests).
// User-interface thread only, but the signal handlers are async-signal-safe.
namespace QuitRequest {

// The exit value of a request from the window system or a signal.
inline constexpr int ExitCode = 0;

// Records the request with the exit value the program should end with (the first request
// wins) and makes every running event loop return.
void Request(int exitCode = ExitCode);
bool Requested();
// The exit value of the first request; ExitCode while none was made.
int RequestedExitCode();

// Turns SIGTERM, SIGINT and SIGHUP into a request (through a pipe watched by the event
// loop, so nothing but a write runs in the handler). Needs a QCoreApplication; idempotent.
void InstallSignalHandlers();

// Forgets the request. Tests only: the event loops of the process still return at once
// until QCoreApplication::exec() has run once more (see tests/support).
void Reset();

} // namespace QuitRequest
