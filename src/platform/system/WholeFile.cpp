#include "WholeFile.h"

#include "SystemErrorText.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

// The device handed to stream writers: every write goes to the file whole, or fails.
class WholeFile::Writer : public QIODevice
{
public:
    explicit Writer(WholeFile &owner)
        : m_owner(owner)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override { return m_owner.writeWhole(data, size); }

private:
    WholeFile &m_owner;
};

QString WholeFile::Target(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // The whole chain of links is followed; a link anywhere on it to nothing refuses.
    const QString target = info.canonicalFilePath();
    if (target.isEmpty()) {
        if (why)
            *why = QStringLiteral("%1: the link points to a missing file (%2)")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget()));
        return {};
    }
    return target;
}

WholeFile::WholeFile(const QString &path)
    : m_path(path)
{
}

WholeFile::~WholeFile()
{
    delete m_writer;
}

bool WholeFile::fail(QString *why, const QString &reason)
{
    if (why)
        *why = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + reason;
    m_file.cancelWriting();
    return false;
}

bool WholeFile::Open(QString *why)
{
    QString linkProblem;
    const QString target = Target(m_path, &linkProblem);
    if (target.isEmpty()) {
        if (why)
            *why = linkProblem;
        return false;
    }
    if (QFileInfo(target).isDir())
        return fail(why, SystemErrorText(EISDIR));
    m_file.setFileName(target);
    // Unbuffered: each write reaches the system at once, so a refusal is seen at the write
    // that met it, with the system's reason.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int systemError = errno;
        return fail(why, SystemErrorText(systemError, m_file));
    }
    return true;
}

QIODevice *WholeFile::Device()
{
    if (!m_writer)
        m_writer = new Writer(*this);
    return m_writer;
}

qint64 WholeFile::writeWhole(const char *data, qint64 size)
{
    if (!m_failure.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < size) {
        // A short write is the disk taking what it had room for; the next one tells why
        // it takes no more.
        errno = 0;
        const qint64 n = m_file.write(data + done, size - done);
        if (n <= 0) {
            const int systemError = errno;
            m_failure = SystemErrorText(systemError, m_file);
            return -1;
        }
        done += n;
    }
    return done;
}

QString WholeFile::Failure() const
{
    if (m_failure.isEmpty())
        return {};
    return QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + m_failure;
}

bool WholeFile::Commit(QString *why)
{
    if (!m_failure.isEmpty())
        return fail(why, m_failure);
    errno = 0;
    if (!m_file.commit()) {
        const int systemError = errno;
        const QString reason = SystemErrorText(systemError, m_file);
        if (why)
            *why = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") +
                (reason.isEmpty() ? QStringLiteral("não foi possível substituir o ficheiro") : reason);
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *why)
{
    WholeFile file(path);
    if (!file.Open(why))
        return false;
    if (file.Device()->write(bytes) != bytes.size()) {
        if (why)
            *why = file.Failure();
        file.Cancel();
        return false;
    }
    return file.Commit(why);
}
