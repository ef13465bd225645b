#pragma once

#include <QFile>
#include <QString>

#include <optional>

#include <sys/stat.h>

// A file or folder told by what it is (its device and inode), not by a name: where others
// may write a folder, a name can be made to lead elsewhere between a check and its use, an
// identity cannot.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity Of(const struct stat &state) { return {state.st_dev, state.st_ino}; }
    bool operator==(const FileIdentity &) const = default;
};

// What `path` names: where its links lead, or the link itself when `followLinks` is false.
// None when nothing is there.
inline std::optional<FileIdentity> IdentityOf(const QString &path, bool followLinks = true)
{
    struct stat state = {};
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || (followLinks ? ::stat(name.constData(), &state) : ::lstat(name.constData(), &state)) != 0)
        return std::nullopt;
    return FileIdentity::Of(state);
}

// What an open descriptor is; none when the system cannot say.
inline std::optional<FileIdentity> IdentityOf(int descriptor)
{
    struct stat state = {};
    if (::fstat(descriptor, &state) != 0)
        return std::nullopt;
    return FileIdentity::Of(state);
}
