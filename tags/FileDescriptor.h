#pragma once

#include <QByteArray>

namespace sonolux {

// An open file descriptor, closed with its owner, with whole reads and
// writes at an offset (retried on EINTR and short counts).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes the one held and takes `fd`.
    void reset(int fd);
    bool valid() const { return fd_ >= 0; }

    // False, with errno set, unless every byte was read (end of file included).
    bool readAt(char* data, qint64 size, qint64 offset) const;
    // False, with errno set, unless every byte was written.
    bool writeAt(const char* data, qint64 size, qint64 offset) const;
    bool writeAt(const QByteArray& bytes, qint64 offset) const
    {
        return writeAt(bytes.constData(), bytes.size(), offset);
    }

private:
    int fd_;
};

} // namespace sonolux
