#pragma once

#include <unistd.h>

#include <utility>

// A POSIX file descriptor closed with its owner, for the reads and writes that go below
// QFile to choose how a name is opened (no link followed, no device blocking the terminal).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_fd(other.Release())
    {
    }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    int Get() const { return m_fd; }
    // Closes what it holds and takes `fd` instead.
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Hands the descriptor to the caller, who closes it and so sees what the close answers.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};
