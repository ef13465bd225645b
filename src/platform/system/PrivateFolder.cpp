/*
 * Judges from an lstat result whether a folder belongs to this user alone, giving a Portuguese
 * reason or an empty string, and uses that to accept the session's runtime folder.
 */
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace {

QString ownerName(uid_t uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    // Without a password entry, the numeric uid names the owner.
    return QString::number(uid);
}

} // namespace

QString PrivateFolderProblem(const QString &folder, const struct stat &state)
{
    if (S_ISLNK(state.st_mode))
        return folder + QStringLiteral(": é uma ligação simbólica, não uma pasta deste utilizador");
    if (!S_ISDIR(state.st_mode))
        return folder + QStringLiteral(": não é uma pasta");
    if (state.st_uid != ::geteuid())
        return folder +
            QStringLiteral(": a pasta não pertence a este utilizador (pertence a %1)").arg(ownerName(state.st_uid));
    // Any group or other permission bit fails; mode 0750, for example, is reported as "0750", four
    // octal digits.
    if (state.st_mode & (S_IRWXG | S_IRWXO))
        return folder +
            QStringLiteral(": a pasta não é só deste utilizador (modo %1: outros utilizadores têm acesso)")
                .arg(uint(state.st_mode & 07777), 4, 8, QLatin1Char('0'));
    return {};
}

QString PrivateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(runtime))
        return {};
    struct stat state = {};
    // lstat, so a link named by the variable is refused rather than followed.
    if (::lstat(QFile::encodeName(runtime).constData(), &state) != 0 || !PrivateFolderProblem(runtime, state).isEmpty())
        return {};
    return QDir::cleanPath(runtime);
}
