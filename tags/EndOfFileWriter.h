#pragma once

#include "tags/FileDescriptor.h"
#include "tags/TagWriteResult.h"

#include <QByteArray>
#include <QString>

namespace sonolux {

// The smallest file the end-of-file blocks are ever read from or written to.
constexpr qint64 kSmallestTaggableFile = 129;

// A media file opened once to rewrite the blocks at its end (ID3v1 tag,
// Lyrics3 block) in place: the caller reads the tail, plans from it, and
// writes through the same descriptor, which checks just before writing that
// the tail is still the one the plan was made on. A symbolic link is
// followed: the real file is rewritten in place.
//
// The file is never shortened below its length. Any failure puts back the
// bytes and the length it had; a write the program does not live to finish
// is undone at the next start (TagWriteJournal).
class EndOfFileWriter
{
public:
    explicit EndOfFileWriter(const QString& path);

    // Why the file cannot be written, or None.
    TagWriteResult status() const { return status_; }
    qint64 size() const { return size_; }

    // Its last `count` bytes (the whole file when it is shorter); empty with
    // status() set when they cannot be read.
    QByteArray tail(qint64 count);

    // Writes `bytes` at (size - bytesFromEnd), provided the file still ends
    // with `planned` (what tail() gave for the plan) and bytesFromEnd lies
    // within it. `bytes` may not be shorter than bytesFromEnd.
    TagWriteResult replaceEnd(const QByteArray& planned, qint64 bytesFromEnd,
                              const QByteArray& bytes);

private:
    bool sameFileAtPath() const;
    bool stillEndsWith(const QByteArray& planned) const;

    QString path_;
    FileDescriptor fd_;
    TagWriteResult status_;
    qint64 size_ = 0;
    quint64 device_ = 0;
    quint64 inode_ = 0;
};

} // namespace sonolux
