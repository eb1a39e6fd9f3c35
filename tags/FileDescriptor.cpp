/*
 * Owns one descriptor and closes it on destruction or reset. pread and pwrite run in loops that
 * retry on EINTR and continue after short counts until every byte is moved.
 */
#include "tags/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace sonolux {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

bool FileDescriptor::readAt(char* data, qint64 size, qint64 offset) const
{
    while (size > 0) {
        const ssize_t n = ::pread(fd_, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return (end of file, or nothing written) is reported as EIO, so errno is set
        // whenever false is returned.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool FileDescriptor::writeAt(const char* data, qint64 size, qint64 offset) const
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

} // namespace sonolux
