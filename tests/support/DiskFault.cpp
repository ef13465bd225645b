/*
 * Provides two ways to make writes fail: SmallDisk mounts a 256 KB tmpfs over its temporary
 * folder, only when the process runs as root, and unmounts it on destruction; FileSizeLimit lowers
 * the soft RLIMIT_FSIZE and ignores SIGXFSZ, and its destructor puts both back.
 */
#include "DiskFault.h"

#include <QFile>

#include <csignal>

#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk()
{
    if (!m_dir.isValid() || geteuid() != 0)
        return;
    const QByteArray target = QFile::encodeName(m_dir.path());
    m_mounted = mount("vorta-test", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::Fill()
{
    QFile filler(FilePath(QStringLiteral("filler")));
    // Unbuffered, so each block goes to the file system at once instead of waiting in a Qt buffer,
    // and the loop ends as soon as a write is refused.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) {
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // The kernel also sends SIGXFSZ, which would end the process: the write's error is
    // what the code under test must see.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can raise
    // the soft limit back without root.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
