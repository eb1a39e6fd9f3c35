/*
 * Opens a media file once and rewrites bytes at its end in place. The constructor accepts only a
 * regular, writable file of at least kSmallestTaggableFile bytes and records its size, device and
 * inode; any problem is kept in status_ instead. tail() reads through that descriptor.
 * replaceEnd() journals the change, confirms the path still names the same file and the tail is
 * unchanged, then writes and syncs, putting the old bytes back on failure.
 */
#include "tags/EndOfFileWriter.h"

#include "tags/TagWriteJournal.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonolux {
namespace {

TagWriteResult failure(TagWriteError error, int systemError = 0)
{
    return {error, systemError};
}

// Permission, read-only file system and busy-executable errors become ReadOnly. A directory
// becomes NotAFile with no errno. Anything else is CannotOpen.
TagWriteResult openFailure(int systemError)
{
    if (systemError == EACCES || systemError == EPERM || systemError == EROFS ||
        systemError == ETXTBSY)
        return failure(TagWriteError::ReadOnly, systemError);
    if (systemError == EISDIR)
        return failure(TagWriteError::NotAFile);
    return failure(TagWriteError::CannotOpen, systemError);
}

} // namespace

EndOfFileWriter::EndOfFileWriter(const QString& path)
    : path_(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())
{
    if (path_.isEmpty()) {
        status_ = failure(TagWriteError::CannotOpen, ENOENT);
        return;
    }
    // O_NONBLOCK: a FIFO given by mistake must not hang the window.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        status_ = openFailure(errno);
        return;
    }
    fd_.reset(fd);
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        status_ = failure(TagWriteError::CannotOpen, errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        status_ = failure(TagWriteError::NotAFile);
        return;
    }
    // A file nobody may write is read-only, whoever runs the program.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        status_ = failure(TagWriteError::ReadOnly);
        return;
    }
    size_ = st.st_size;
    if (size_ < kSmallestTaggableFile) {
        status_ = failure(TagWriteError::TooShort);
        return;
    }
    // Device and inode identify the opened file, so replaceEnd can tell when the path later names
    // another one.
    device_ = st.st_dev;
    inode_ = st.st_ino;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

QByteArray EndOfFileWriter::tail(qint64 count)
{
    if (!status_.ok())
        return {};
    // A count of 300 on a 200-byte file reads all 200 bytes from offset 0; a count of 128 reads
    // from offset 72.
    const qint64 n = std::min(count, size_);
    QByteArray bytes(n, '\0');
    if (!fd_.readAt(bytes.data(), n, size_ - n)) {
        status_ = failure(TagWriteError::CannotOpen, errno);
        return {};
    }
    return bytes;
}

bool EndOfFileWriter::sameFileAtPath() const
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path_).constData(), &st) == 0 &&
           static_cast<quint64>(st.st_dev) == device_ && static_cast<quint64>(st.st_ino) == inode_;
}

bool EndOfFileWriter::stillEndsWith(const QByteArray& planned) const
{
    struct stat st = {};
    // A changed length counts as changed before any bytes are compared.
    if (::fstat(fd_.get(), &st) != 0 || st.st_size != size_)
        return false;
    QByteArray now(planned.size(), '\0');
    return fd_.readAt(now.data(), now.size(), size_ - now.size()) && now == planned;
}

TagWriteResult EndOfFileWriter::replaceEnd(const QByteArray& planned, qint64 bytesFromEnd,
                                           const QByteArray& bytes)
{
    if (!status_.ok())
        return status_;
    // bytesFromEnd must lie within planned, and the new bytes must at least cover the replaced
    // region, so the file never shrinks.
    if (bytesFromEnd < 0 || bytesFromEnd > planned.size() || bytes.size() < bytesFromEnd)
        return failure(TagWriteError::BadRequest);

    TagWriteRecord record;
    record.path = path_;
    record.device = device_;
    record.inode = inode_;
    record.oldSize = size_;
    // Example: size 1000, bytesFromEnd 128 and 200 new bytes give offset 872, the last 128 planned
    // bytes as before, and newSize 1072.
    record.offset = size_ - bytesFromEnd;
    record.before = planned.right(bytesFromEnd);
    record.after = bytes;
    const qint64 newSize = record.offset + bytes.size();

    // Room first, without changing the file, so a full disk shows before
    // anything is written.
    if (newSize > size_) {
        const int r = ::fallocate(fd_.get(), FALLOC_FL_KEEP_SIZE, size_, newSize - size_);
        // When the file system does not support fallocate, the write goes ahead without the
        // reservation.
        if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
            return failure(TagWriteError::WriteFailed, errno);
    }
    // The record is on disk before any byte changes, so an interrupted write can be undone at the
    // next start.
    const QString recordFile = KeepTagWriteRecord(record);
    if (recordFile.isEmpty())
        return failure(TagWriteError::NoRecovery);

    // Another program may have rewritten or replaced the file since it was
    // read: the plan would then land on its audio.
    if (!sameFileAtPath()) {
        DropTagWriteRecord(recordFile);
        return failure(TagWriteError::Replaced);
    }
    if (!stillEndsWith(planned)) {
        DropTagWriteRecord(recordFile);
        return failure(TagWriteError::Changed);
    }

    if (!fd_.writeAt(bytes, record.offset) || ::fdatasync(fd_.get()) != 0) {
        const int error = errno;
        // Restoring writes back the old bytes, truncates any growth and syncs. The record is
        // dropped only when all three succeed.
        const bool restored = fd_.writeAt(record.before, record.offset) &&
                              (newSize <= size_ || ::ftruncate(fd_.get(), size_) == 0) &&
                              ::fdatasync(fd_.get()) == 0;
        // Kept when the old bytes could not be put back: the next start tries again.
        if (restored)
            DropTagWriteRecord(recordFile);
        return failure(TagWriteError::WriteFailed, error);
    }
    DropTagWriteRecord(recordFile);
    // size_ follows the new length for any later call on this writer.
    size_ = std::max(size_, newSize);
    // This check comes after the write, so when it reports Replaced the new bytes are already in
    // the file.
    if (!sameFileAtPath())
        return failure(TagWriteError::Replaced);
    return {};
}

} // namespace sonolux
