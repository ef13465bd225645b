/*
 * Picks the program folder in order: a path set by SetPath, then VORTA_HOME made absolute, then
 * the executable's folder, then the working folder.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridePath()
{
    static QString s;
    return s;
}
} // namespace

namespace ProgramFolder {

QString Path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QString home = qEnvironmentVariable("VORTA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString File(const QString &name)
{
    return QDir(Path()).filePath(name);
}

void SetPath(const QString &path)
{
    // Stored absolute, so a later change of working folder leaves it unchanged.
    overridePath() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

} // namespace ProgramFolder
