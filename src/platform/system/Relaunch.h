#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The relaunch after a lost server. The terminal, as it ends, starts the relaunch program
// CallMV (beside its own executable) with an argument list: the terminal's executable
// followed by the terminal's own arguments, each one argument, never a quoted command
// line, so folders with spaces need no quoting. CallMV waits until that terminal has ended
// and starts it again with the same arguments.

struct RelaunchCommand
{
    QString program; // the relaunch program
    QStringList arguments; // the terminal's executable, then its arguments unchanged
};

// The name of the relaunch program's executable.
inline constexpr auto RelaunchProgramName = "CallMV";

// What the terminal at `executablePath` started with `arguments` runs to be started again.
// The relaunch program sits in the terminal executable's folder.
RelaunchCommand RelaunchCommandFor(const QString &executablePath, const QStringList &arguments);

// The relaunch program's work, given its arguments (without its own name).
// `waitForEnd` gets the terminal's executable and answers when that terminal has ended
// (false: it was still running when the wait gave up); `start` starts a program with an
// argument list without waiting for it and answers whether it started. Messages go to
// `report`. Exit code: 0 the terminal was started again; 1 it could not be started;
// 2 no terminal was named; 3 the terminal did not end in time (not started, since the
// running copy would refuse the new one).
struct RelaunchSeams
{
    std::function<bool(const QString &executable)> waitForEnd;
    std::function<bool(const QString &program, const QStringList &arguments)> start;
    std::function<void(const QString &message)> report;
};
int RunRelaunch(const QStringList &arguments, const RelaunchSeams &seams);

// The real seams: wait on the terminal's single-instance lock for at most `timeoutMs`,
// start with QProcess::startDetached, report on standard error.
RelaunchSeams DefaultRelaunchSeams(int timeoutMs = 120000);
