#include "RegularFile.h"

#include "FileDescriptor.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(QString *why, const QString &path, const QString &reason)
{
    if (why)
        *why = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    return false;
}

QString systemReason(int error)
{
    return SystemErrorText(error);
}

QString tooLarge(qint64 limit)
{
    constexpr qint64 MB = 1024 * 1024;
    const QString bound = limit >= MB && limit % MB == 0 ? QStringLiteral("%1 MB").arg(limit / MB)
                                                         : QStringLiteral("%1 bytes").arg(limit);
    return QStringLiteral("tem mais de %1; não é lido").arg(bound);
}

// Refuses what is not a regular file of at most `limit` bytes.
bool acceptable(const struct stat &state, const QString &path, qint64 limit, QString *why)
{
    if (S_ISDIR(state.st_mode))
        return refuse(why, path, QStringLiteral("é uma pasta, não um ficheiro"));
    if (!S_ISREG(state.st_mode))
        return refuse(why, path, QStringLiteral("não é um ficheiro normal (dispositivo, FIFO ou socket)"));
    if (state.st_size > limit)
        return refuse(why, path, tooLarge(limit));
    return true;
}

} // namespace

bool ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return refuse(why, path, systemReason(ENOENT));
    // Judged before the open: opening a FIFO waits for a writer, opening a device may act.
    struct stat state
    {
    };
    if (::stat(name.constData(), &state) != 0)
        return refuse(why, path, systemReason(errno));
    if (!acceptable(state, path, limit, why))
        return false;
    // Judged again on what was opened, in case the name changed hands in between; the open
    // itself never waits.
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return refuse(why, path, systemReason(errno));
    if (::fstat(fd.Get(), &state) != 0)
        return refuse(why, path, systemReason(errno));
    if (!acceptable(state, path, limit, why))
        return false;
    // One byte past the bound tells a file that grew after the check.
    QByteArray read(qsizetype(std::min<qint64>(state.st_size, limit) + 1), Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == read.size()) {
            if (done > limit)
                return refuse(why, path, tooLarge(limit));
            read.resize(std::min<qint64>(read.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd.Get(), read.data() + done, size_t(read.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refuse(why, path, systemReason(errno));
        }
        if (n == 0)
            break;
        done += n;
    }
    read.truncate(done);
    bytes = read;
    return true;
}
