#pragma once

#include "mail/ProgramaCorreio.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

// The file a mail program command attaches (the argument after "--attach"); "" for none.
inline QString AttachedFile(const ComandoCorreio &comando)
{
    const qsizetype i = comando.Argumentos.indexOf(QStringLiteral("--attach"));
    return i >= 0 && i + 1 < comando.Argumentos.size() ? comando.Argumentos.at(i + 1) : QString();
}

// The mail program opens what it attaches later, by its path: it must be handed a copy of the
// export under the export's name, in a folder only this user reaches, never the shared name.
inline ::testing::AssertionResult IsPrivateCopyOf(const QString &attached, const QString &shared)
{
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QFileInfo copy(attached);
    struct stat folder
    {
    };
    if (attached.isEmpty())
        return ::testing::AssertionFailure() << "nothing attached";
    if (copy.absolutePath() == QFileInfo(shared).absolutePath())
        return ::testing::AssertionFailure() << attached.toStdString() << " lies in the shared folder";
    if (copy.fileName() != QFileInfo(shared).fileName())
        return ::testing::AssertionFailure() << attached.toStdString() << " is not named as the export";
    if (::lstat(QFile::encodeName(copy.absolutePath()).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        (folder.st_mode & 0777) != 0700 || folder.st_uid != ::getuid())
        return ::testing::AssertionFailure() << copy.absolutePath().toStdString() << " is not a private folder";
    if (bytes(attached) != bytes(shared))
        return ::testing::AssertionFailure() << attached.toStdString() << " does not hold what the export holds";
    return ::testing::AssertionSuccess();
}
