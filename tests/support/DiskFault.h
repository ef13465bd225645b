#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// A folder on a small disk of its own (a tmpfs of 256 KB mounted over a temporary folder),
// for tests of writes on a full disk. Mounting needs root; where the test may not mount,
// Ready() is false and the test skips. Unmounted again by the destructor.
class SmallDisk
{
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Ready() const { return m_mounted; }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    // Takes every free block: the next write that needs one is refused.
    void Fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// For the life of the object no file that this process writes may grow past `bytes`: a
// write beyond is refused part way ("File too large"), on any machine and without root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};
