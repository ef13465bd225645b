#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Opens or prints a file with the desktop's program for its type, in place of the shell's
// "open"/"print" verbs. Answers in the shell's own result codes so that callers keep their
// message tables: a value above 32 is success; 2 file not found, 3 folder not found,
// 5 access refused, 31 no program for the file. The program does not wait for the viewer.
namespace ShellOpen {

enum class Verb { Open, Print };

int Execute(Verb verb, const QString &file);

// Starts a program detached with its arguments (no shell); true when it started.
using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
// Replaces the starter (tests); an empty function restores QProcess::startDetached.
// Open starts "xdg-open <file>", Print starts "lp <file>" (CUPS).
void SetStarter(Starter starter);

} // namespace ShellOpen
