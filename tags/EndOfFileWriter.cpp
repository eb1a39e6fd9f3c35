#include "tags/EndOfFileWriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonolux {
namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool readAll(int fd, char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

} // namespace

bool WriteNearEndOfFile(const QString& path, qint64 bytesFromEnd, const QByteArray& bytes)
{
    if (bytesFromEnd < 0 || path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor fd(::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return false;
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A file nobody may write is read-only, whoever runs the program.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    const qint64 size = st.st_size;
    if (size < kSmallestTaggableFile || bytesFromEnd > size)
        return false;

    const qint64 offset = size - bytesFromEnd;
    const qint64 end = offset + bytes.size();
    const qint64 overlap = std::min(size, end) - offset;
    QByteArray old(overlap, '\0');
    if (!readAll(fd.get(), old.data(), overlap, offset))
        return false;

    // Reserve the room first, so a full disk shows before anything changed.
    if (end > size) {
        const int r = ::posix_fallocate(fd.get(), size, end - size);
        if (r != 0) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), size);
            return false;
        }
    }
    if (!writeAll(fd.get(), bytes.constData(), bytes.size(), offset) ||
        ::fdatasync(fd.get()) != 0) {
        writeAll(fd.get(), old.constData(), old.size(), offset);
        [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), size);
        ::fdatasync(fd.get());
        return false;
    }
    return true;
}

} // namespace sonolux
