/*
 * Builds the relaunch command for a terminal and runs the relaunch program's work through
 * replaceable seams: it waits for the named terminal to end, then starts it detached with the
 * remaining arguments. Each failure is reported and ends with its own exit code.
 */
#include "Relaunch.h"

#include "ProgramFolder.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

RelaunchCommand RelaunchCommandFor(const QString &executablePath, const QStringList &arguments)
{
    const QFileInfo exe(executablePath);
    RelaunchCommand cmd;
    // Example: /opt/t/term run with -x gives program /opt/t/CallMV and arguments /opt/t/term, -x.
    cmd.program = exe.absoluteDir().filePath(QString::fromLatin1(RelaunchProgramName));
    cmd.arguments << exe.absoluteFilePath();
    cmd.arguments << arguments;
    return cmd;
}

int RunRelaunch(const QStringList &arguments, const RelaunchSeams &seams)
{
    // report may be empty, in which case messages are dropped.
    auto report = [&](const QString &message) {
        if (seams.report)
            seams.report(message);
    };
    // An empty first argument counts as no terminal named.
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        report(QStringLiteral("usage: CallMV <terminal executable> [arguments...]"));
        return 2;
    }
    const QString program = arguments.first();
    const QStringList rest = arguments.mid(1);
    // start runs only after waitForEnd answers true; a false answer ends with 3 and nothing
    // started.
    if (!seams.waitForEnd(program)) {
        report(QStringLiteral("CallMV: %1 is still running; not started again").arg(program));
        return 3;
    }
    if (!seams.start(program, rest)) {
        report(QStringLiteral("CallMV: cannot start %1").arg(program));
        return 1;
    }
    return 0;
}

RelaunchSeams DefaultRelaunchSeams(int timeoutMs)
{
    RelaunchSeams seams;
    seams.waitForEnd = [timeoutMs](const QString &executable) {
        // The relaunch program sits beside the terminal and inherits its environment, so its
        // program folder is the terminal's.
        return SingleInstance::WaitUntilFree(SingleInstance::KeyForExecutable(executable, ProgramFolder::Path()),
                                             SingleInstance::DefaultFolder(), timeoutMs);
    };
    seams.start = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };
    seams.report = [](const QString &message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    return seams;
}
