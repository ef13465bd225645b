/*
 * Checks that a file's folder and the file itself are present and readable, then hands it to a
 * detached opener or printer. Each outcome is answered as a shell result code, and a replaceable
 * starter stands in for QProcess at launch.
 */
#include "ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
// A function-local static: one starter shared by every call, empty until SetStarter fills it.
ShellOpen::Starter &starter()
{
    static ShellOpen::Starter s;
    return s;
}
} // namespace

namespace ShellOpen {

int Execute(Verb verb, const QString &file)
{
    const QFileInfo info(file);
    // The folder is checked first, so a file in a missing folder answers 3 rather than 2.
    if (!info.absoluteDir().exists())
        return 3;
    if (!info.exists() || info.isDir())
        return 2;
    if (!info.isReadable())
        return 5;
    const QString program = verb == Verb::Print ? QStringLiteral("lp") : QStringLiteral("xdg-open");
    const QStringList args {info.absoluteFilePath()};
    const bool started = starter() ? starter()(program, args) : QProcess::startDetached(program, args);
    return started ? 42 : 31;
}

void SetStarter(Starter s)
{
    starter() = std::move(s);
}

} // namespace ShellOpen
